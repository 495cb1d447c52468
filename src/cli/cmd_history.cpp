// tervox-cli history import: projects estimated elsewhere, with their size
// and actual effort, from a CSV file into the calibration history.

#include "cli_command.h"
#include "evidence/history_import.h"
#include "store/con_class.h"

#include <QJsonObject>

namespace tervox::cli {
namespace {

// The positional FILE is read as given, with no path resolution.
int runHistoryImport(Context& ctx)
{
    const QString file = ctx.positional(0);
    const auto con = openDatabase(ctx);
    const evidence::ImportOutcome outcome = evidence::importHistoryFile(con->cn(), file);
    // A database failure is thrown, while a bad file returns kExitBadInput with its lines on the
    // error stream and nothing on standard output.
    if (outcome.databaseFailed) throw DatabaseError(outcome.message);
    if (!outcome.ok) {
        // Every bad line on a line of its own, after the one-line summary.
        QStringList lines = outcome.message.split(u'\n');
        ctx.err << "tervox-cli: " << file << ": " << lines.takeFirst() << "\n";
        for (const QString& line : lines)
            ctx.err << "  " << line << "\n";
        return kExitBadInput;
    }
    // JSON reports the counts of imported and replaced projects; text prints the outcome's own
    // message.
    if (ctx.json)
        ctx.printJson(QJsonObject{{QStringLiteral("file"), file},
                                  {QStringLiteral("imported"), outcome.imported},
                                  {QStringLiteral("replaced"), outcome.replaced}});
    else
        ctx.out << outcome.message << "\n";
    return kExitOk;
}

} // namespace

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("history import"),
    .summary = QStringLiteral("import projects estimated elsewhere, with their actual effort, "
                              "from a CSV file"),
    .positionals = {{QStringLiteral("FILE"), QStringLiteral("the CSV file")}},
    .run = runHistoryImport,
    .details = QStringLiteral(
        "The header names the columns, in any order and case: name; aucp, or all of uaw, uucw, "
        "tcf and ecf; actual_days or actual_hours; optionally type and completed (YYYY-MM-DD). "
        "Fields are separated by ',' or ';' (then a decimal comma is allowed too). A file with "
        "any bad row imports nothing and every bad line is listed; a file names each project once "
        "(letter case ignored), and a name imported before is replaced."),
});

} // namespace tervox::cli
