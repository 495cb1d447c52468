/*
 * Shows that the main window's database file is damaged, or carries a notice about it, through one
 * banner tool bar and a line in the status bar. showDamage and showFileNotice go through bannerOf,
 * which builds the DamageBanner on first use and finds it by object name afterwards. setDamage or
 * setNotice keeps the text in damage_, so each later salvage message is shown below it. The
 * Recover button runs the sqlite3 program on the database into a new file named by salvageTarget,
 * reports the counts from salvageReport, and opens the backup window with that file offered. A
 * databaseReplaced event calls showDamage with an empty text, which hides the banner and clears
 * the status line.
 */
#include "damage_banner.h"

#include "estimator.h"
#include "maintenance/frm_backup.h"
#include "maintenance/recover.h"
#include "store/database.h"
#include "ui/widgets.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>

namespace tervox {

namespace {

// The banner's object name, set in its constructor; bannerOf and showDamage find the banner among
// the window's children by it.
const QString kBannerName = QStringLiteral("tbDamage");

// A new file beside the database for what a salvage finds.
QString salvageTarget(const AppContext& context)
{
    const QFileInfo db(context.databasePath);
    // completeBaseName drops only the last suffix, so /data/est.v2.mdb gives
    // /data/est.v2-recovered.mdb in the same folder.
    QString target = db.absoluteDir().filePath(db.completeBaseName() +
                                               QStringLiteral("-recovered.mdb"));
    // An earlier salvage result is not overwritten: the name then takes the clock's time in
    // yyyy-MM-dd-HHmmss form after "-recovered-".
    if (QFileInfo::exists(target))
        target = db.absoluteDir().filePath(
            db.completeBaseName() + QStringLiteral("-recovered-") +
            context.clock->now().toString(QStringLiteral("yyyy-MM-dd-HHmmss")) +
            QStringLiteral(".mdb"));
    return target;
}

// The banner's words after a salvage: what came back and what is next.
QString salvageReport(const Recovery& r, const QString& target)
{
    qint64 recovered = 0;
    qint64 lost = 0;
    bool unknown = false;
    // Tables with before 10, recovered 7 and with before -1, recovered 3 give 10 recovered, 3 lost
    // and unknown set, so the text reads "10 rows were salvaged into … (3 rows lost, more where
    // the damaged file cannot be counted)".
    for (const RecoveredTable& t : r.tables) {
        recovered += t.recovered;
        // A negative before marks a table whose original row count could not be read; max keeps a
        // table that yielded more rows than it counted from lowering the loss.
        if (t.before < 0)
            unknown = true;
        else
            lost += std::max<qint64>(0, t.before - t.recovered);
    }
    return QStringLiteral("%1 rows were salvaged into %2 (%3 rows lost%4). Check it, then press "
                          "Restore in the backup window to use it.")
        .arg(recovered)
        .arg(QDir::toNativeSeparators(target))
        .arg(lost)
        .arg(unknown ? QStringLiteral(", more where the damaged file cannot be counted")
                     : QString());
}

class DamageBanner : public QToolBar {
public:
    // Builds the message label and the Restore and Recover buttons in one row; the banner cannot
    // be moved or floated, and its toggle action is hidden so it is not offered in the tool-bar
    // context menu.
    DamageBanner(Estimator& window, const AppContext& context)
        : QToolBar(&window), window_(window), context_(context)
    {
        setObjectName(kBannerName);
        setMovable(false);
        setFloatable(false);
        toggleViewAction()->setVisible(false);
        auto* body = new QWidget(this);
        auto* row = new QHBoxLayout(body);
        message_ = new QLabel(body);
        message_->setObjectName(QStringLiteral("lbl_damage"));
        message_->setWordWrap(true);
        message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        message_->setStyleSheet(QStringLiteral("color: #a00000;"));
        auto* restore = makeButton(QStringLiteral("cmd_damage_restore"),
                                   QStringLiteral("&Restore..."), body);
        restore->setToolTip(QStringLiteral("Put a backup or a daily snapshot in place of the "
                                           "damaged database"));
        auto* recover = makeButton(QStringLiteral("cmd_damage_recover"),
                                   QStringLiteral("Re&cover..."), body);
        recover->setToolTip(QStringLiteral("Salvage what can still be read into a new file"));
        // Salvaging reads a file, which a server does not have here.
        recover->setEnabled(!context.databasePath.isEmpty());
        row->addWidget(message_, 1);
        row->addWidget(restore);
        row->addWidget(recover);
        addWidget(body);
        connect(restore, &QPushButton::clicked, this,
                [this] { window_.showWindow(QStringLiteral("frm_backup")); });
        connect(recover, &QPushButton::clicked, this, [this] { salvage(); });
        // Once the file is replaced, showDamage with an empty text hides the banner and clears the
        // status line; the lambda reads window_ and context_ through this, so the banner's own
        // copy of the context is used.
        if (context.databaseEvents)
            connect(context.databaseEvents, &DatabaseEvents::databaseReplaced, this,
                    [this] { showDamage(window_, context_, QString()); });
    }

    // The notice goes into damage_ too, so a later salvage message is shown below the notice.
    void setNotice(const QString& notice)
    {
        damage_ = notice;
        message_->setText(notice);
    }

    void setDamage(const QString& damage)
    {
        damage_ = damage;
        // Names the database the way the open database shows itself, or as the file path with
        // native separators when none is open.
        const QString where = context_.database ? context_.database->shown()
                                                : QDir::toNativeSeparators(context_.databasePath);
        message_->setText(damage + u'\n' + where +
                          QStringLiteral("\nNothing can be stored until it is replaced: restore a "
                                         "backup or a daily snapshot, or salvage what can still be "
                                         "read."));
    }

private:
    // Each outcome sets the label to damage_ plus one line about that outcome, so repeated presses
    // replace the last message rather than adding to it.
    void salvage()
    {
        // Searched for on the PATH at each press, so a program installed later is found without a
        // restart.
        const QString program = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        if (program.isEmpty()) {
            message_->setText(damage_ + QStringLiteral("\nSalvaging needs the sqlite3 program "
                                                       "(Debian package sqlite3)."));
            return;
        }
        const QString target = salvageTarget(context_);
        const Result<Recovery> recovered =
            recoverDatabase(context_.databasePath, target, context_.databasePath, program);
        if (!recovered) {
            message_->setText(damage_ + QStringLiteral("\nNothing was salvaged: ") +
                              recovered.error());
            return;
        }
        message_->setText(damage_ + u'\n' + salvageReport(*recovered, target));
        // The backup window is shown or brought forward and offered the new file as a restore
        // source; if showWindow returns null or another type, qobject_cast gives null and only the
        // report is left.
        if (auto* backup =
                qobject_cast<frm_backup*>(window_.showWindow(QStringLiteral("frm_backup"))))
            backup->offer_restore_source(target);
    }

    Estimator& window_;
    // Held by value, copied from the context given when the banner was built.
    AppContext context_;
    QLabel* message_ = nullptr;
    QString damage_;
};

} // namespace

// Finds the sbFileCheck label or creates it once as a permanent status-bar widget, which
// showMessage texts do not cover; repeated calls return the same label.
QLabel* fileStatusLine(Estimator& window)
{
    auto* line = window.statusBar()->findChild<QLabel*>(QStringLiteral("sbFileCheck"));
    if (line) return line;
    line = new QLabel(window.statusBar());
    line->setObjectName(QStringLiteral("sbFileCheck"));
    line->setStyleSheet(QStringLiteral("color: #a00000;"));
    window.statusBar()->addPermanentWidget(line);
    return line;
}

namespace {

// Creates the banner on the first call only, after a tool-bar break so it sits on a row of its
// own; later calls return that banner and do not use their context argument.
DamageBanner* bannerOf(Estimator& window, const AppContext& context)
{
    // Only this file makes a tool bar of that name.
    auto* banner = static_cast<DamageBanner*>(window.findChild<QToolBar*>(kBannerName));
    if (!banner) {
        banner = new DamageBanner(window, context);
        window.addToolBarBreak(Qt::TopToolBarArea);
        window.addToolBar(Qt::TopToolBarArea, banner);
    }
    return banner;
}

} // namespace

void showFileNotice(Estimator& window, const AppContext& context, const QString& notice)
{
    DamageBanner* banner = bannerOf(window, context);
    banner->setNotice(notice);
    banner->show();
}

void showDamage(Estimator& window, const AppContext& context, const QString& damage)
{
    QLabel* status = fileStatusLine(window);
    if (damage.isEmpty()) {
        // findChild instead of bannerOf, so clearing when no damage was ever shown does not create
        // a banner.
        if (auto* banner = window.findChild<QToolBar*>(kBannerName)) banner->hide();
        status->clear();
        status->hide();
        return;
    }
    DamageBanner* banner = bannerOf(window, context);
    banner->setDamage(damage);
    banner->show();
    // The status text stays short; the full check message is in its tool tip.
    status->setText(QStringLiteral("The database file is damaged"));
    status->setToolTip(damage);
    status->show();
}

} // namespace tervox
