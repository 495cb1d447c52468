#pragma once
// The folder chooser of the backup window: a separate, non-modal window with
// the mounted volumes, the folders of the chosen volume and, when a restore
// file is sought, the files of the chosen folder. It proposes
// "<folder>/tervox.mdb" and hands the path back on Ok.

#include "ui/task_window.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeView;

namespace tervox {

class FolderChooser;

class frm_changedir : public TaskWindow {
    Q_OBJECT
public:
    enum class Mode { Backup, Restore };

    explicit frm_changedir(const AppContext& context, QWidget* parent = nullptr);

    // Empty path, lists at the current folder: how every opening starts.
    void startAfresh();
    // Backup mode hides the file list and its label; restore mode shows them.
    void setMode(Mode mode);
    Mode mode() const { return mode_; }
    QString chosenFolder() const { return folder_; }

    // A folder chosen in the folder list.
    void change_folder(const QString& folder);
    // A file clicked in the file list: proposes the database file's name in
    // that folder, whatever file was clicked.
    void pick_file();
    void confirm_path();
    void cancel_path();

Q_SIGNALS:
    void pathChosen(frm_changedir::Mode mode, const QString& path);
    void cancelled();

private:
    void fillFiles();

    Mode mode_ = Mode::Backup;
    QString folder_;
    FolderChooser* chooser_;

    QLineEdit* txt_destname;
    QTreeView* Dir1;
    QLabel* lbl_file;
    QListWidget* File1;
    QComboBox* Drive1;
    QPushButton* cmd_ok;
    QPushButton* cmd_cancel;
};

} // namespace tervox
