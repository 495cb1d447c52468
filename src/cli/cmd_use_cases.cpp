// tervox-cli import-use-cases and export-use-cases: a project's use case list
// from and to a CSV file, every row checked as the estimation sheet checks it.

#include "cli_command.h"
#include "common/numbers.h"
#include "file_refusal.h"
#include "interchange/output_file.h"
#include "interchange/use_case_csv.h"
#include "store/con_class.h"

#include <QFileInfo>
#include <QJsonObject>

#include <limits>

namespace tervox::cli {
namespace {

QString projectIdOf(Context& ctx, QSqlDatabase db)
{
    const QString name = ctx.value(QStringLiteral("project"));
    std::optional<QString> id;
    QString error;
    if (!estimation::projectIdOf(db, name, &id, &error)) throw DatabaseError(error);
    if (!id) throw UsageError(QStringLiteral("no project named \"%1\"").arg(name));
    return *id;
}

int runImportUseCases(Context& ctx)
{
    const QString file = ctx.positional(0);
    const auto con = openDatabase(ctx);
    QSqlDatabase db = con->cn();
    interchange::UseCaseTarget target;
    target.projectId = projectIdOf(ctx, db);
    target.replace = ctx.isSet(QStringLiteral("replace"));
    QString error;
    // The project as the sheet shows it when chosen: its stored factors and
    // the productivity of its summary.
    if (!estimation::storedFactors(db, target.projectId, &target.factors, &error))
        throw DatabaseError(error);
    std::optional<double> product;
    if (!estimation::summaryProduct(db, target.projectId, &product, &error))
        throw DatabaseError(error);
    if (product) target.productivity = textOf(*product);

    interchange::UseCaseFile rows = interchange::readUseCaseFile(file);
    if (!rows.error.isEmpty()) throw UsageError(file + QStringLiteral(": ") + rows.error);
    estimation::Recount recount;
    if (!interchange::importUseCases(db, target, true, &rows, &recount, &error))
        throw DatabaseError(error);
    if (const int refused = rows.refused(); refused > 0)
        return refuseFile(ctx, file,
                          QStringLiteral("%1 of %2 rows refused; nothing was imported")
                              .arg(refused)
                              .arg(rows.rows.size()),
                          rows.refusals(std::numeric_limits<int>::max()));
    const int imported = static_cast<int>(rows.rows.size());
    if (ctx.json)
        ctx.printJson(QJsonObject{
            {QStringLiteral("file"), file},
            {QStringLiteral("imported"), imported},
            {QStringLiteral("replaced"), target.replace},
            {QStringLiteral("aucp"), recount.figures.aucp},
            {QStringLiteral("effort"),
             recount.figures.effort ? QJsonValue(*recount.figures.effort) : QJsonValue()}});
    else
        ctx.out << QStringLiteral("%1 use cases imported into %2")
                       .arg(imported)
                       .arg(ctx.value(QStringLiteral("project")))
                << "\n";
    return kExitOk;
}

int runExportUseCases(Context& ctx)
{
    const QString file = QFileInfo(ctx.positional(0)).absoluteFilePath();
    const auto con = openDatabase(ctx);
    QSqlDatabase db = con->cn();
    const QString id = projectIdOf(ctx, db);
    QList<estimation::StoredUseCase> rows;
    QString error;
    if (!estimation::useCases(db, id, &rows, &error)) throw DatabaseError(error);
    error = interchange::writeOutputFile(file, ctx.databasePath, interchange::writeUseCases(rows));
    if (!error.isEmpty()) throw UsageError(error);
    if (ctx.json)
        ctx.printJson(
            QJsonObject{{QStringLiteral("file"), file}, {QStringLiteral("exported"), rows.size()}});
    else
        ctx.out << file << "\n";
    return kExitOk;
}

const CommandOption kProject{QStringLiteral("project"), QStringLiteral("NAME"),
                             QStringLiteral("the project's name"), true};

} // namespace

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("import-use-cases"),
    .summary = QStringLiteral("add use cases from a CSV file to a project"),
    .options = {kProject,
                {QStringLiteral("replace"), {}, QStringLiteral("empty the project's list first")}},
    .positionals = {{QStringLiteral("FILE"), QStringLiteral("the CSV file")}},
    .run = runImportUseCases,
    .details = QStringLiteral(
        "The header names the columns, in any order and case: module, use case (or name), "
        "complexity (Simple, Average or Complex), simple actors, average actors, complex actors "
        "(empty is 0). Fields are separated by ',', ';' or tab; UTF-8 with or without a byte "
        "order mark. Every row goes through the estimation sheet's checks; a file with any "
        "refused row imports nothing and every refused line is listed. The rows are stored in "
        "one transaction followed by one full recount."),
});

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("export-use-cases"),
    .summary = QStringLiteral("write a project's use case list to a CSV file"),
    .options = {kProject},
    .positionals = {{QStringLiteral("FILE"), QStringLiteral("the CSV file to write")}},
    .run = runExportUseCases,
});

} // namespace tervox::cli
