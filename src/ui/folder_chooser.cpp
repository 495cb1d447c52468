/*
 * Builds a combo of mounted volumes and a single-column tree over a QFileSystemModel rooted at the
 * selected volume. Picking a drive checks it and re-roots the tree; a current-item change in the
 * tree emits folderChosen. settingUp_ is raised around every programmatic change of the drive
 * index or of the tree's current index, so the connected slots ignore those changes and emit
 * nothing.
 */
#include "folder_chooser.h"

#include <QComboBox>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QStorageInfo>
#include <QTreeView>

namespace tervox {

FolderChooser::FolderChooser(Prompter* prompter, const Options& options, QWidget* parent)
    : QObject(parent), prompter_(prompter), options_(options)
{
    drives_ = new QComboBox(parent);
    drives_->setObjectName(QStringLiteral("Drive1"));
    folders_ = new QFileSystemModel(this);
    folders_->setFilter(options.filters);
    tree_ = new QTreeView(parent);
    tree_->setObjectName(QStringLiteral("Dir1"));
    tree_->setModel(folders_);
    // Only the name column stays; the size, type and date columns are hidden.
    for (int column = 1; column < folders_->columnCount(); ++column)
        tree_->hideColumn(column);
    tree_->setHeaderHidden(true);
    fillDrives();

    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // Moves made by showFolder arrive while settingUp_ is set and are not reported as
                // the user's choice.
                if (!settingUp_ && current.isValid())
                    Q_EMIT folderChosen(folders_->filePath(current));
            });
    // The folders come in the background: keep the chosen one in sight.
    connect(folders_, &QFileSystemModel::directoryLoaded, this,
            [this] { tree_->scrollTo(tree_->currentIndex()); });
    // currentIndexChanged also fires when the arrow keys step through the list; activated fires
    // only on a user's pick.
    if (options.checkEveryChange)
        connect(drives_, &QComboBox::currentIndexChanged, this, &FolderChooser::driveChosen);
    else
        connect(drives_, &QComboBox::activated, this, &FolderChooser::driveChosen);
}

void FolderChooser::fillDrives()
{
    settingUp_ = true;
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid()) continue;
        // With eachVolumeOnce false, a root mounted twice is listed twice. The item data keeps the
        // raw root path, while the shown text uses native separators.
        if (options_.eachVolumeOnce && roots.contains(volume.rootPath())) continue;
        roots << volume.rootPath();
        drives_->addItem(QDir::toNativeSeparators(volume.rootPath()), volume.rootPath());
    }
    settingUp_ = false;
}

void FolderChooser::startAt(const QString& folder)
{
    // The volume holding the folder; the last one listed when it is mounted twice.
    const QString root = QStorageInfo(folder).rootPath();
    int drive = -1;
    // The loop does not stop at the first match, so the last duplicate wins. A folder on no listed
    // volume falls back to the first entry.
    for (int i = 0; i < drives_->count(); ++i)
        if (drives_->itemData(i).toString() == root) drive = i;
    settingUp_ = true;
    drives_->setCurrentIndex(drive >= 0 ? drive : 0);
    settingUp_ = false;
    // Selecting the root first leaves it current when `folder` has no index in the model.
    showFolder(driveRoot());
    showFolder(folder);
}

QString FolderChooser::driveRoot() const
{
    return drives_->currentData().toString();
}

QString FolderChooser::chosenFolder() const
{
    const QModelIndex current = tree_->currentIndex();
    // With no current item, the drive's top folder is reported.
    return current.isValid() ? folders_->filePath(current) : driveRoot();
}

void FolderChooser::driveChosen()
{
    if (settingUp_) return;
    const QString root = driveRoot();
    const QStorageInfo volume(root);
    // needReadable adds a read check on the top folder on top of the volume being ready.
    const bool available =
        volume.isValid() && volume.isReady() && (!options_.needReadable || QDir(root).isReadable());
    if (!available) {
        if (prompter_) prompter_->information(kAppTitle, QStringLiteral("Wrong Drive Selected"));
        settingUp_ = true;
        // A refused drive resets to the first entry; driveChanged(false) still follows, and
        // folderChosen reports that entry's root.
        drives_->setCurrentIndex(0);
        settingUp_ = false;
    }
    const QString shown = driveRoot();
    showFolder(shown);
    Q_EMIT driveChanged(available);
    Q_EMIT folderChosen(shown);
}

void FolderChooser::showFolder(const QString& folder)
{
    const QString root = driveRoot();
    folders_->setRootPath(root);
    tree_->setRootIndex(folders_->index(root));
    settingUp_ = true;
    // An invalid index, for example for an empty path, leaves the tree's current item as it was.
    const QModelIndex at = folders_->index(folder);
    if (at.isValid()) {
        tree_->setCurrentIndex(at);
        tree_->scrollTo(at);
        if (options_.expandChosen) tree_->expand(at);
    }
    settingUp_ = false;
}

} // namespace tervox
