#pragma once
// The backup window: backs the database up to a file the user names, and
// restores it from one. A progress bar runs briefly after each copy to show
// that it has finished.

#include "ui/task_window.h"

class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;

namespace tervox {

class frm_changedir;

class frm_backup : public TaskWindow {
    Q_OBJECT
public:
    explicit frm_backup(const AppContext& context, QWidget* parent = nullptr);

    void open_backup_window();
    void browse_for_backup();
    void browse_for_restore();
    void backup_now();
    void restore_now();
    void show_progress();
    // One tick of the progress timer.
    void progress_tick();
    void close_backup_window();

    // The folder chooser, created on first use.
    frm_changedir* chooser();
    // Fills the list of daily snapshots, newest first.
    void list_snapshots();
    // A snapshot chosen in the list becomes the restore source.
    void choose_snapshot();
    // Puts `path` in the restore source field and makes Restore the default
    // button (a salvaged file offered for restore).
    void offer_restore_source(const QString& path);

private:
    QGroupBox* buildSnapshotFrame(QWidget* parent);
    void connectControls();

    int counter_ = 1;
    frm_changedir* chooser_ = nullptr;

    QLineEdit* txt_destname;
    QPushButton* cmd_browse_backup;
    QPushButton* cmd_backup;
    QLineEdit* txt_restore;
    QPushButton* cmd_browse_restore;
    QPushButton* cmd_restore;
    QPushButton* Command1;
    QProgressBar* prog_save;
    QTimer* Timer;
    QTreeWidget* lvw_snapshots;
};

} // namespace tervox
