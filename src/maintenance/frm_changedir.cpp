/*
 * Builds the non-modal folder window of the backup window and turns the user's folder and file
 * choices into a path, which it hands back by signal. A FolderChooser supplies the drive list and
 * the folder tree, and each folder it reports goes to change_folder. In restore mode that refills
 * the file list; in backup mode it writes a proposed backup path into the path field. The chosen
 * folder is kept in folder_, which fillFiles and pick_file read. Ok emits pathChosen with the
 * current mode and the field's text, Cancel emits cancelled, and both then close the window.
 */
#include "frm_changedir.h"

#include "backup_restore.h"
#include "ui/folder_chooser.h"
#include "ui/widgets.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace tervox {

frm_changedir::frm_changedir(const AppContext& context, QWidget* parent)
    : TaskWindow(context, parent,
                 Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                     Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frm_changedir"));
    setWindowTitle(QStringLiteral("Select Folder"));
    setNoticeTitle(QStringLiteral("information"));

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    txt_destname = new QLineEdit(frame);
    txt_destname->setObjectName(QStringLiteral("txt_destname"));

    FolderChooser::Options where;
    where.eachVolumeOnce = true;
    where.expandChosen = true;
    chooser_ = new FolderChooser(prompter(), where, frame);
    // The tree and the drive list belong to the chooser; they are only placed in the grid below.
    Dir1 = chooser_->folderTree();
    Drive1 = chooser_->driveList();
    connect(chooser_, &FolderChooser::folderChosen, this, &frm_changedir::change_folder);

    lbl_file = makeLabel(QStringLiteral("Files:"), frame);
    lbl_file->setObjectName(QStringLiteral("lbl_file"));
    File1 = new QListWidget(frame);
    File1->setObjectName(QStringLiteral("File1"));
    // A click on any file proposes the database name in the current folder, not the name of the
    // clicked file (see pick_file).
    connect(File1, &QListWidget::itemClicked, this, &frm_changedir::pick_file);

    cmd_ok = makeButton(QStringLiteral("cmd_ok"), QStringLiteral("Ok"), frame);
    cmd_cancel = makeButton(QStringLiteral("cmd_cancel"), QStringLiteral("Cancel"), frame);
    connect(cmd_ok, &QPushButton::clicked, this, &frm_changedir::confirm_path);
    connect(cmd_cancel, &QPushButton::clicked, this, &frm_changedir::cancel_path);
    enterPressesDefault(cmd_ok);

    auto* grid = new QGridLayout(frame);
    grid->addWidget(makeLabel(QStringLiteral("Enter or select a destination directory"), frame), 0,
                    0, 1, 2);
    grid->addWidget(makeLabel(QStringLiteral("Path:"), frame), 1, 0, 1, 2);
    grid->addWidget(txt_destname, 2, 0, 1, 2);
    grid->addWidget(makeLabel(QStringLiteral("Directories:"), frame), 3, 0);
    grid->addWidget(lbl_file, 3, 1);
    grid->addWidget(Dir1, 4, 0);
    grid->addWidget(File1, 4, 1);
    grid->addWidget(makeLabel(QStringLiteral("Drives:"), frame), 5, 0, 1, 2);
    grid->addWidget(Drive1, 6, 0, 1, 2);
    grid->addLayout(buttonRow({cmd_ok, cmd_cancel}), 7, 0, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    flat_buttons(this);

    // startAfresh sets folder_ before setMode runs, so restore mode would list the current
    // folder's files. The constructor ends in backup mode, with the file list hidden.
    startAfresh();
    setMode(Mode::Backup);
    setFixedSize(560, 420);
}

void frm_changedir::startAfresh()
{
    // The lists start at the current folder and its volume; the path waits
    // for a choice.
    txt_destname->clear();
    const QString start = QDir::currentPath();
    folder_ = start;
    chooser_->startAt(start);
}

void frm_changedir::setMode(Mode mode)
{
    mode_ = mode;
    const bool restore = mode == Mode::Restore;
    lbl_file->setVisible(restore);
    File1->setVisible(restore);
    // Entering restore mode refills the file list at once from folder_, which may still hold the
    // folder from an earlier opening.
    if (restore) fillFiles();
}

void frm_changedir::change_folder(const QString& folder)
{
    folder_ = folder;
    // Restore mode leaves the path field alone until a file is clicked. Backup mode overwrites any
    // typed text with the proposal for the new folder.
    if (mode_ == Mode::Restore)
        fillFiles();
    else
        txt_destname->setText(proposedBackupPath(folder));
}

void frm_changedir::fillFiles()
{
    File1->clear();
    // An empty folder_ leaves the list empty, instead of letting QDir treat the empty path as the
    // working folder.
    if (folder_.isEmpty()) return;
    // Hidden and system files are listed as well, sorted by name; subfolders are not.
    File1->addItems(QDir(folder_).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name));
}

void frm_changedir::pick_file()
{
    if (!folder_.isEmpty()) txt_destname->setText(proposedBackupPath(folder_));
}

void frm_changedir::confirm_path()
{
    // Only an empty field is refused; any typed text is passed on as it stands.
    if (txt_destname->text().isEmpty()) {
        inform(QStringLiteral("select the Destination Path"));
        return;
    }
    // The mode travels with the path, so the receiver can tell a backup target from a restore
    // source.
    Q_EMIT pathChosen(mode_, txt_destname->text());
    close();
}

void frm_changedir::cancel_path()
{
    Q_EMIT cancelled();
    close();
}

} // namespace tervox
