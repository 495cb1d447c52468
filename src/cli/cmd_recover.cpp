// tervox-cli recover FILE: salvages what can still be read of a damaged
// database into a new Tervox database and says, table by table, what was lost.

#include "cli_command.h"
#include "maintenance/recover.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>

namespace tervox::cli {
namespace {

// Salvages a damaged database into a new file and reports what was lost. FILE must exist. The
// target is --output, or else FILE's complete base name plus "-recovered.mdb" in the same folder.
// The sqlite3 program must be found on the search path. recoverDatabase then does the copying, and
// its error text decides between a usage error and a database error. The result is listed per
// table, either as JSON or as a text table with a lost-row total. In both forms a negative count
// means the row count is unknown: countText renders it as "?", and JSON renders it as null.
QString countText(qint64 rows)
{
    return rows < 0 ? QStringLiteral("?") : QString::number(rows);
}

int runRecover(Context& ctx)
{
    const QFileInfo file(ctx.positional(0));
    if (!file.isFile())
        throw UsageError(QStringLiteral("recover: the file %1 does not exist")
                             .arg(QDir::toNativeSeparators(file.absoluteFilePath())));
    // For example, /data/acme.old.mdb without --output gives /data/acme.old-recovered.mdb, because
    // completeBaseName keeps everything before the last dot.
    const QString target = ctx.isSet(QStringLiteral("output"))
                               ? QFileInfo(ctx.value(QStringLiteral("output"))).absoluteFilePath()
                               : file.absoluteDir().filePath(file.completeBaseName() +
                                                             QStringLiteral("-recovered.mdb"));
    // findExecutable searches the PATH; an empty result means sqlite3 is not installed or not
    // reachable.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (program.isEmpty())
        throw DatabaseError(QStringLiteral("recover needs the sqlite3 program (Debian package "
                                           "sqlite3)"));
    const Result<Recovery> recovered =
        recoverDatabase(file.absoluteFilePath(), target, ctx.databasePath, program);
    if (!recovered) {
        // A target that cannot be written is treated as a usage error; every other failure counts
        // as a database error.
        if (recovered.error().contains(QStringLiteral("cannot be written")))
            throw UsageError(QStringLiteral("recover: ") + recovered.error());
        throw DatabaseError(QStringLiteral("recover: ") + recovered.error());
    }
    const Recovery& r = *recovered;

    if (ctx.json) {
        QJsonArray tables;
        // JSON lists every table, including those with no rows before and none recovered, which
        // the text form skips.
        for (const RecoveredTable& t : r.tables)
            tables.append(QJsonObject{
                {QStringLiteral("table"), t.table},
                {QStringLiteral("before"), t.before < 0 ? QJsonValue() : QJsonValue(t.before)},
                {QStringLiteral("recovered"), t.recovered}});
        ctx.printJson(QJsonObject{{QStringLiteral("recovered"), target},
                                  {QStringLiteral("read_with"), r.method},
                                  {QStringLiteral("tables"), tables}});
        return kExitOk;
    }
    // The tables that held or gave rows; "?" where the damaged file cannot
    // tell how many rows it held.
    QList<QStringList> lines{{QStringLiteral("table"), QStringLiteral("in the file"),
                              QStringLiteral("recovered"), QStringLiteral("lost")}};
    qint64 lost = 0;
    bool unknown = false;
    for (const RecoveredTable& t : r.tables) {
        if (t.before == 0 && t.recovered == 0) continue;
        // Before 120 and recovered 115 gives 5 lost. Recovering more than before is clamped to 0.
        // An unknown before gives -1, which prints as "?" and adds nothing to the total.
        const qint64 gone = t.before < 0 ? -1 : std::max<qint64>(0, t.before - t.recovered);
        if (gone < 0) unknown = true;
        lost += std::max<qint64>(0, gone);
        lines.append({t.table, countText(t.before), QString::number(t.recovered), countText(gone)});
    }
    // Column widths cover the header and every row; the first column is left-aligned and the
    // counts are right-aligned.
    QList<qsizetype> widths(4, 0);
    for (const QStringList& line : lines)
        for (qsizetype i = 0; i < line.size(); ++i)
            widths[i] = std::max(widths[i], line.at(i).size());
    ctx.out << aligned({{QStringLiteral("recovered into"), target},
                        {QStringLiteral("read with"), QStringLiteral("sqlite3 ") + r.method}});
    for (const QStringList& line : lines) {
        QString text = line.at(0).leftJustified(widths[0]);
        for (qsizetype i = 1; i < line.size(); ++i)
            text += QStringLiteral("  ") + line.at(i).rightJustified(widths[i]);
        ctx.out << text << "\n";
    }
    // The summary line says nothing was lost only when the total is 0 and no table had an unknown
    // count.
    ctx.out << (lost == 0 && !unknown
                    ? QStringLiteral("nothing was lost")
                    : QStringLiteral("%1 rows lost%2")
                          .arg(lost)
                          .arg(unknown ? QStringLiteral(", and an unknown number where the file "
                                                        "cannot be counted")
                                       : QString()))
            << "\n"
            << "to use it: tervox-cli restore " << target << "\n";
    return kExitOk;
}

} // namespace

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("recover"),
    .summary = QStringLiteral("salvage what can be read of a damaged database into a new one and "
                              "say what was lost"),
    .options = {{QStringLiteral("output"), QStringLiteral("NEW"),
                 QStringLiteral("the new database (default: FILE's name with -recovered, beside "
                                "it)")}},
    .positionals = {{QStringLiteral("FILE"), QStringLiteral("the damaged database")}},
    .run = runRecover,
    .details = QStringLiteral("The damaged file is only read, with the sqlite3 program. Only the "
                              "rows of Tervox's tables enter the new database; restore it with "
                              "\"tervox-cli restore NEW\"."),
    .ownConnections = true,
});

} // namespace tervox::cli
