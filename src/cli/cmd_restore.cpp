// tervox-cli restore FILE: replaces the database by the Tervox database FILE,
// keeping the replaced one as a dated safety copy beside it.

#include "cli_command.h"
#include "maintenance/backup_restore.h"
#include "store/database.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>
#include <unistd.h>

namespace tervox::cli {
namespace {

// Someone at a terminal is asked before all data is replaced; a script (its
// input not a terminal) and --yes are not.
bool confirmed(Context& ctx, const QString& question)
{
    if (ctx.isSet(QStringLiteral("yes")) || !::isatty(STDIN_FILENO)) return true;
    // The question goes to ctx.err, not ctx.out, so it never mixes into the command's printed
    // result or JSON. The flush makes it show before fgets waits, since it ends without a newline.
    ctx.err << question << " [y/N] ";
    ctx.err.flush();
    char line[64] = {};
    // End of input, such as a closed standard input, counts as no. fgets reads at most 63
    // characters of the line.
    if (!std::fgets(line, sizeof line, stdin)) return false;
    // The line is trimmed of its newline and spaces and lowered, so " Yes" counts as yes; any
    // other answer, a bare Enter included, is no.
    const QString answer = QString::fromLocal8Bit(line).trimmed().toLower();
    return answer == QStringLiteral("y") || answer == QStringLiteral("yes");
}

int runRestore(Context& ctx)
{
    // A relative FILE is resolved against the current directory here, so planning, the messages
    // and the printed restored path all use the same absolute path.
    const QString source = QFileInfo(ctx.positional(0)).absoluteFilePath();
    Database& database = ctx.database();
    // A server's database is restored into only when it is one of Tervox's.
    if (database.onServer()) ensureDatabase(ctx);
    // The plan is checked before the question is asked and before anything is written. A damaged
    // backup is reported as a database error with recovery advice for the file; any other refusal
    // is a usage error.
    Result<RestorePlan> plan = planRestore(database, source);
    if (plan.damaged())
        throw DatabaseError(QStringLiteral("restore refused: ") + plan.error() + u' ' +
                            recoveryAdvice(source));
    if (!plan) throw UsageError(QStringLiteral("restore refused: ") + plan.error());
    // Cancelling throws before carryOutRestore, so answering no leaves the database as it was.
    if (!confirmed(ctx, restoreQuestion(database, *plan)))
        throw UsageError(QStringLiteral("restore cancelled: nothing was changed"));
    // On success done holds the safety copy's path; the text output shows it as (none) when empty,
    // and JSON gives it as it is.
    const Result<QString> done =
        carryOutRestore(database, *plan, ctx.dataDir, QDateTime::currentDateTime());
    if (!done) throw UsageError(QStringLiteral("restore refused: ") + done.error());
    if (ctx.json) {
        ctx.printJson(QJsonObject{{QStringLiteral("database"), database.shown()},
                                  {QStringLiteral("restored"), source},
                                  {QStringLiteral("projects"), plan->backupProjects},
                                  {QStringLiteral("safety_copy"), *done},
                                  {QStringLiteral("left_out"),
                                   QJsonArray::fromStringList(plan->leftOut)}});
        return kExitOk;
    }
    QList<QPair<QString, QString>> lines{
        {QStringLiteral("database"), database.shown()},
        {QStringLiteral("restored"), source},
        {QStringLiteral("projects"), QString::number(plan->backupProjects)},
        {QStringLiteral("safety copy"), done->isEmpty() ? QStringLiteral("(none)") : *done}};
    // Each entry the plan left out of the backup is printed on its own left out line.
    for (const QString& line : std::as_const(plan->leftOut))
        lines.append({QStringLiteral("left out"), line});
    ctx.out << aligned(lines);
    return kExitOk;
}

} // namespace

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("restore"),
    .summary = QStringLiteral("replace the database by the backup FILE, keeping the replaced one "
                              "as Tervox.mdb.before-restore-DATE-TIME"),
    .options = {{QStringLiteral("yes"), QString(),
                 QStringLiteral("replace without asking (at a terminal the command asks first)")}},
    .positionals = {{QStringLiteral("FILE"), QStringLiteral("a Tervox database file")}},
    .run = runRestore,
    .details = QStringLiteral(
        "The backup is read from a private copy (nothing is written beside it) and refused when "
        "it is damaged, holds more rows than Tervox works with or values the windows would not "
        "store; rows of projects that do not exist and holidays held twice are left out and "
        "named. The five newest safety copies are kept. On a server the replaced database is "
        "kept as a backup file in the data folder (server-NAME.mdb.before-restore-DATE-TIME) and "
        "the backup's rows are written in one transaction; every user's windows show them."),
    .ownConnections = true,
});

} // namespace tervox::cli
