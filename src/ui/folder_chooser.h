#pragma once
// The drive list and folder tree a window offers for choosing a folder: the
// mounted volumes, and the folders of the chosen one from the file system.
// A volume that is not ready is refused with "Wrong Drive Selected" and the
// first one is shown instead. The window places the two controls where it
// wants them; what differs between its users is in the options.

#include "common/prompter.h"

#include <QDir>
#include <QObject>

class QComboBox;
class QFileSystemModel;
class QTreeView;
class QWidget;

namespace tervox {

class FolderChooser : public QObject {
    Q_OBJECT
public:
    struct Options {
        QDir::Filters filters = QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives;
        bool eachVolumeOnce = false; // a volume mounted twice is listed once
        bool needReadable = false;   // a volume whose top folder cannot be read is refused
        // The drive is checked on every change of the list (also the keyboard
        // stepping through it), not only when the user picks one.
        bool checkEveryChange = false;
        bool expandChosen = false; // the chosen folder is shown open
    };

    // The drive list and the tree get the names "Drive1" and "Dir1".
    FolderChooser(Prompter* prompter, const Options& options, QWidget* parent);

    QComboBox* driveList() const { return drives_; }
    QTreeView* folderTree() const { return tree_; }

    // Shows the volume of `folder` with `folder` chosen in its tree.
    void startAt(const QString& folder);
    // The top folder of the drive shown.
    QString driveRoot() const;
    // The folder chosen in the tree, else the drive's top folder.
    QString chosenFolder() const;

Q_SIGNALS:
    // The user chose a folder: in the tree, or a drive (its top folder).
    void folderChosen(const QString& folder);
    // A drive was chosen; `available` is false when it was refused.
    void driveChanged(bool available);

private:
    void fillDrives();
    void driveChosen();
    void showFolder(const QString& folder);

    Prompter* prompter_;
    Options options_;
    QComboBox* drives_;
    QFileSystemModel* folders_;
    QTreeView* tree_;
    bool settingUp_ = false;
};

} // namespace tervox
