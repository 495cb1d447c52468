/*
 * The Database Backup window: a Backup frame and a Restore frame, each with a path field, a Browse
 * button and a command, plus a list of the daily snapshots offered as restore sources. Both Browse
 * buttons share one lazily made chooser window, whose chosen path lands in the field matching its
 * mode. backup_now hands the typed path to backupDatabase. restore_now calls planRestore, asks the
 * user with restoreQuestion, then calls carryOutRestore. After either succeeds, a timer steps a
 * progress bar to its maximum and hides it again.
 */
#include "frm_backup.h"

#include "backup_restore.h"
#include "frm_changedir.h"
#include "snapshots.h"
#include "store/database.h"
#include "store/database_events.h"
#include "ui/default_button.h"
#include "ui/key_filter.h"
#include "ui/widgets.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tervox {

namespace {

// Title of every message box this window shows.
const QString kInformationTitle = QStringLiteral("information");

// A frame's caption in bold blue.
QString frameStyle(const QString& caption)
{
    // The id selector limits the rule to the one group box whose object name makeSection sets to
    // "Frame_<caption>", so child widgets don't inherit it; "Backup" gives QGroupBox#Frame_Backup.
    return QStringLiteral("QGroupBox#Frame_%1 { font-weight: bold; } "
                          "QGroupBox#Frame_%1::title { color: blue; }")
        .arg(caption);
}

// One of the two frames: a blue caption, a line of explanation, the path
// field with its Browse button, and the command.
struct Section {
    QGroupBox* frame;
    QLineEdit* field;
    QPushButton* browse;
    QPushButton* command;
};

// `field`, `browse` and `command` are object names and `commandCaption` is the command's text; the
// Browse button's caption is always "Browse". Every widget is parented to the frame, so Qt owns
// them and the returned Section only carries pointers.
Section makeSection(const QString& caption, const QString& explanation, const QString& label,
                    const QString& field, const QString& browse, const QString& command,
                    const QString& commandCaption, QWidget* parent)
{
    Section s;
    s.frame = new QGroupBox(caption, parent);
    // Must match the selector built by frameStyle, or the bold blue caption is lost.
    s.frame->setObjectName(QStringLiteral("Frame_") + caption);
    s.frame->setStyleSheet(frameStyle(caption));
    s.field = new QLineEdit(s.frame);
    s.field->setObjectName(field);
    s.browse = makeButton(browse, QStringLiteral("Browse"), s.frame);
    s.command = makeButton(command, commandCaption, s.frame);
    auto* grid = new QGridLayout(s.frame);
    // Row 0 holds the explanation across all three columns, row 1 the label, field and Browse, row
    // 2 the command alone under Browse.
    grid->addWidget(new QLabel(explanation, s.frame), 0, 0, 1, 3);
    grid->addWidget(new QLabel(label, s.frame), 1, 0);
    grid->addWidget(s.field, 1, 1);
    grid->addWidget(s.browse, 1, 2);
    grid->addWidget(s.command, 2, 2);
    return s;
}

} // namespace

frm_backup::frm_backup(const AppContext& appContext, QWidget* parent)
    : TaskWindow(appContext, parent)
{
    setWindowTitle(QStringLiteral("Database Backup"));
    auto* outer = new QFrame(this);
    outer->setFrameShape(QFrame::StyledPanel);

    const Section backup = makeSection(
        QStringLiteral("Backup"), QStringLiteral("This Option Will BackUp Your DataBase"),
        QStringLiteral("Destination DataBase"), QStringLiteral("txt_destname"),
        QStringLiteral("cmd_browse_backup"), QStringLiteral("cmd_backup"),
        QStringLiteral("BackUp Now....."), outer);
    const Section restore = makeSection(
        QStringLiteral("Restore"), QStringLiteral("This Option Will Restore Your DataBase"),
        QStringLiteral("Source DataBase"), QStringLiteral("txt_restore"),
        QStringLiteral("cmd_browse_restore"), QStringLiteral("cmd_restore"),
        QStringLiteral("Restore"), outer);
    // The slots reach the widgets only through these members, so they are copied out before
    // connectControls runs.
    txt_destname = backup.field;
    cmd_browse_backup = backup.browse;
    cmd_backup = backup.command;
    txt_restore = restore.field;
    cmd_browse_restore = restore.browse;
    cmd_restore = restore.command;

    QGroupBox* snapshots = buildSnapshotFrame(outer);

    // Despite its name, this is the Cancel button that closes the window (see connectControls).
    Command1 = makeButton(QStringLiteral("Command1"), QStringLiteral("Cancel"), outer);
    prog_save = new QProgressBar(outer);
    prog_save->setObjectName(QStringLiteral("prog_save"));
    // Parented to the window so it stops with it; each timeout calls progress_tick.
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(prog_save, 1);
    bottom->addStretch();
    bottom->addWidget(Command1);
    auto* inner = new QVBoxLayout(outer);
    inner->addWidget(backup.frame);
    inner->addWidget(restore.frame);
    inner->addWidget(snapshots);
    inner->addLayout(bottom);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(outer);

    // Needs every widget built first, lvw_snapshots included.
    connectControls();
    flat_buttons(this);
    // The window never shrinks below 560×300: a size hint of 500×420 becomes 560×420.
    setFixedSize(sizeHint().expandedTo(QSize(560, 300)));

    // Runs last, once the widgets and connections exist, to hide the bar and fill the snapshot
    // list.
    open_backup_window();
}

// The daily snapshots Tervox keeps, offered as restore sources.
QGroupBox* frm_backup::buildSnapshotFrame(QWidget* outer)
{
    auto* snapshots = new QGroupBox(QStringLiteral("Snapshots"), outer);
    snapshots->setObjectName(QStringLiteral("Frame_Snapshots"));
    snapshots->setStyleSheet(frameStyle(QStringLiteral("Snapshots")));
    lvw_snapshots = new QTreeWidget(snapshots);
    lvw_snapshots->setObjectName(QStringLiteral("lvw_snapshots"));
    lvw_snapshots->setHeaderLabels(
        {QStringLiteral("Day"), QStringLiteral("Size"), QStringLiteral("Projects")});
    lvw_snapshots->setRootIsDecorated(false);
    lvw_snapshots->setFixedHeight(110);
    lvw_snapshots->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    auto* snapshotLayout = new QVBoxLayout(snapshots);
    snapshotLayout->addWidget(new QLabel(QStringLiteral("A copy of your DataBase from the first "
                                                        "start of each day: choose one to "
                                                        "restore it"),
                                         snapshots));
    // The tooltip shows the folder the snapshots are read from.
    snapshots->setToolTip(QDir::toNativeSeparators(snapshotFolder(context().databasePath)));
    snapshotLayout->addWidget(lvw_snapshots);
    return snapshots;
}

void frm_backup::connectControls()
{
    connect(cmd_browse_backup, &QPushButton::clicked, this, &frm_backup::browse_for_backup);
    connect(cmd_backup, &QPushButton::clicked, this, &frm_backup::backup_now);
    connect(cmd_browse_restore, &QPushButton::clicked, this, &frm_backup::browse_for_restore);
    connect(cmd_restore, &QPushButton::clicked, this, &frm_backup::restore_now);
    connect(Command1, &QPushButton::clicked, this, &frm_backup::close_backup_window);
    connect(Timer, &QTimer::timeout, this, &frm_backup::progress_tick);
    // list_snapshots blocks this signal while it rebuilds the list.
    connect(lvw_snapshots, &QTreeWidget::itemSelectionChanged, this, &frm_backup::choose_snapshot);
    selectAllOnFocus(txt_destname);
    selectAllOnFocus(txt_restore);
    // Focusing a field makes its own command the default, so Enter runs the backup or the restore
    // that matches the field being typed in.
    onFocusIn(txt_destname, [this] { makeDefault(cmd_backup); });
    onFocusIn(txt_restore, [this] { makeDefault(cmd_restore); });
    enterPressesDefault();
}

void frm_backup::open_backup_window()
{
    openConnection();
    prog_save->hide();
    prog_save->setMaximum(100);
    // With a maximum of 100 and a 10 ms tick, a run that starts from 1 takes about a second.
    Timer->setInterval(10);
    list_snapshots();
}

void frm_backup::list_snapshots()
{
    // Keeps the clear-and-refill from emitting itemSelectionChanged into choose_snapshot.
    const QSignalBlocker quiet(lvw_snapshots);
    lvw_snapshots->clear();
    const QLocale locale;
    // Today comes from the context's clock, not straight from the system, so the future check
    // follows the same clock as the rest of the program.
    const QDate today = context().clock->today();
    for (const Snapshot& s : listSnapshots(context().databasePath)) {
        QString day = locale.toString(s.day, QLocale::LongFormat);
        // Kept, never counted among the newest: a clock was once wrong.
        if (s.day > today) day += QStringLiteral(" (dated in the future)");
        // A negative count means the snapshot could not be read; the column then shows "?".
        const qint64 projects = projectCountOf(s.path);
        auto* item = new QTreeWidgetItem(
            lvw_snapshots,
            {day, locale.formattedDataSize(s.bytes, 1, QLocale::DataSizeSIFormat),
             projects < 0 ? QStringLiteral("?") : locale.toString(projects)});
        // The full path rides in column 0's user data; choose_snapshot reads it back from there.
        item->setData(0, Qt::UserRole, s.path);
        item->setToolTip(0, QDir::toNativeSeparators(s.path));
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
}

void frm_backup::choose_snapshot()
{
    const QTreeWidgetItem* chosen = selectedLine(lvw_snapshots);
    // Selection cleared: the restore field keeps what it had.
    if (!chosen) return;
    txt_restore->setText(QDir::toNativeSeparators(chosen->data(0, Qt::UserRole).toString()));
    makeDefault(cmd_restore);
}

// Fills the restore field from a path given by other code, exactly as choosing a snapshot does.
void frm_backup::offer_restore_source(const QString& path)
{
    txt_restore->setText(QDir::toNativeSeparators(path));
    makeDefault(cmd_restore);
}

frm_changedir* frm_backup::chooser()
{
    // Made once and parented to this window, so the connections below are never doubled.
    if (!chooser_) {
        chooser_ = new frm_changedir(context(), this);
        connect(
            chooser_, &frm_changedir::pathChosen, this,
            [this](frm_changedir::Mode mode, const QString& path) {
                (mode == frm_changedir::Mode::Restore ? txt_restore : txt_destname)->setText(path);
            });
        // Cancelling clears only the backup field, whichever mode the chooser was in.
        connect(chooser_, &frm_changedir::cancelled, txt_destname, &QLineEdit::clear);
    }
    return chooser_;
}

void frm_backup::browse_for_backup()
{
    // Opened again after it was closed, the chooser starts afresh.
    if (!chooser()->isVisible()) chooser_->startAfresh();
    chooser_->setMode(frm_changedir::Mode::Backup);
    chooser_->show();
    chooser_->raise();
}

void frm_backup::browse_for_restore()
{
    // Opened again after it was closed, the chooser starts afresh.
    if (!chooser()->isVisible()) chooser_->startAfresh();
    chooser_->setMode(frm_changedir::Mode::Restore);
    chooser_->show();
    chooser_->raise();
}

void frm_backup::backup_now()
{
    // Only an empty field is caught here; whitespace or a bad path is left to backupDatabase to
    // refuse.
    if (txt_destname->text().isEmpty()) {
        prompter()->information(kInformationTitle, QStringLiteral("Select destination file"));
        return;
    }
    // An empty error means the backup succeeded.
    const QString error = backupDatabase(*context().database, txt_destname->text()).error();
    if (!error.isEmpty()) {
        prompter()->information(kInformationTitle,
                                QStringLiteral("The backup was not made. ") + error);
        return;
    }
    show_progress();
    // Say where the copy went: the typed path may be relative or abbreviated.
    prompter()->information(
        kInformationTitle,
        QStringLiteral("The database was backed up to ") +
            QDir::toNativeSeparators(QFileInfo(txt_destname->text()).absoluteFilePath()));
    // Cleared only after the message, which still needs the typed text to build the absolute path.
    txt_destname->clear();
}

void frm_backup::restore_now()
{
    if (txt_restore->text().isEmpty()) {
        prompter()->information(kInformationTitle, QStringLiteral("Select restore file"));
        return;
    }
    // The source is read, checked and built into a fresh database first; the
    // question comes only for a restore that can be done.
    Database& database = *context().database;
    Result<RestorePlan> plan = planRestore(database, txt_restore->text());
    if (!plan) {
        prompter()->information(kInformationTitle,
                                QStringLiteral("The database was not restored. ") + plan.error());
        return;
    }
    // Answering No drops the plan, which leaves the database untouched.
    if (!prompter()->yesNo(kInformationTitle, restoreQuestion(database, *plan))) return;
    // Every window hears of the replaced database from the restore itself.
    const Result<QString> done =
        carryOutRestore(database, *plan, context().dataDir, context().clock->now());
    if (!done) {
        prompter()->information(kInformationTitle,
                                QStringLiteral("The database was not restored. ") + done.error());
        return;
    }
    show_progress();
    txt_restore->clear();
    // Listed again so the snapshot rows and their project counts are read afresh after the
    // restore.
    list_snapshots();
    // For example, "The database was restored from C:\backups\tervox.mdb (12 projects)."
    QString told = QStringLiteral("The database was restored from %1 (%2 projects).")
                       .arg(QDir::toNativeSeparators(plan->source))
                       .arg(plan->backupProjects);
    // The returned path is empty when no database was replaced, and then no safety copy is
    // mentioned.
    if (!done->isEmpty())
        told += QStringLiteral(" The data it replaced is kept in %1.")
                    .arg(QDir::toNativeSeparators(*done));
    if (!plan->leftOut.isEmpty())
        told += QStringLiteral("\nLeft out: ") + plan->leftOut.join(QStringLiteral("; ")) +
                u'.';
    prompter()->information(kInformationTitle, told);
}

void frm_backup::show_progress()
{
    prog_save->show();
    prog_save->setEnabled(true);
    Timer->start();
}

// Shows counter_, then steps it by one each tick. On reaching the maximum it stops the timer,
// hides the bar, and resets counter_ to 1 and the bar to its minimum, ready for the next run.
void frm_backup::progress_tick()
{
    prog_save->setValue(counter_);
    if (counter_ == prog_save->maximum()) {
        Timer->stop();
        prog_save->hide();
        counter_ = 1;
        prog_save->setValue(prog_save->minimum());
        return;
    }
    ++counter_;
}

// Bound to the Cancel button (Command1).
void frm_backup::close_backup_window()
{
    closeWindow();
}

} // namespace tervox
