// tervox-cli import-use-cases and export-use-cases: a project's use case list
// from and to a CSV file, every row checked as the estimation sheet checks it,
// and out as a use case diagram.

#include "cli_command.h"
#include "common/numbers.h"
#include "file_refusal.h"
#include "interchange/output_file.h"
#include "interchange/plantuml_writer.h"
#include "interchange/use_case_csv.h"
#include "store/con_class.h"

#include <QFileInfo>
#include <QJsonObject>

#include <limits>

namespace tervox::cli {
namespace {

// Resolves the --project name to the project's identifier; an unknown name is bad input and is
// thrown before anything is read or written.
QString projectIdNamed(Context& ctx, QSqlDatabase db)
{
    const QString name = projectName(ctx, db);
    const std::optional<QString> id = tervox::cli::projectIdOf(db, name);
    if (!id) throw UsageError(QStringLiteral("no project named \"%1\"").arg(name));
    return *id;
}

// The project and its sheet state are gathered before the file is read. Refusals are read from
// rows only after importUseCases has gone through them, which is why rows is passed by pointer.
int runImportUseCases(Context& ctx)
{
    const QString file = ctx.positional(0);
    const auto con = openDatabase(ctx);
    QSqlDatabase db = con->cn();
    interchange::UseCaseTarget target;
    target.projectId = projectIdNamed(ctx, db);
    target.replace = ctx.isSet(QStringLiteral("replace"));
    // The project as the sheet shows it when chosen: its stored factors and
    // the productivity of its summary.
    target.factors = checked(estimation::storedFactors(db, target.projectId));
    // A project without a summary row leaves target.productivity as UseCaseTarget sets it. A
    // stored product is turned into the sheet's text form.
    const std::optional<double> product = checked(estimation::summaryProduct(db, target.projectId));
    if (product) target.productivity = textOf(*product);

    // A file that cannot be read as a use case list fails here, with the file name in front of the
    // reason, before any import is tried.
    interchange::UseCaseFile rows = interchange::readUseCaseFile(file);
    if (!rows.error.isEmpty()) throw UsageError(file + QStringLiteral(": ") + rows.error);
    const std::optional<estimation::Recount> stored =
        checked(interchange::importUseCases(db, target, true, &rows));
    // value_or gives a default-constructed Recount when importUseCases returns none, so the JSON
    // below always has figures to read.
    const estimation::Recount recount = stored.value_or(estimation::Recount{});
    // Any refused row makes the whole file count as bad input, for example "3 of 10 rows refused;
    // nothing was imported". Passing the largest int to refusals lists every refused line without
    // a cap. The function returns before the success output.
    if (const int refused = rows.refused(); refused > 0)
        return refuseFile(ctx, file,
                          QStringLiteral("%1 of %2 rows refused; nothing was imported")
                              .arg(refused)
                              .arg(rows.rows.size()),
                          rows.refusals(std::numeric_limits<int>::max()));
    // Every row of the file is counted, because a file reaching here had no refused row.
    const int imported = static_cast<int>(rows.rows.size());
    // The JSON effort is null when the recount has no effort.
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
                       .arg(projectName(ctx, db))
                << "\n";
    return kExitOk;
}

// csv or puml: as given, else by the file's suffix (.puml and .plantuml are diagrams).
bool writesDiagram(const Context& ctx, const QString& file)
{
    // Without --format the suffix decides, in any case: "plan.PUML" is a diagram, while "list.csv"
    // or a name with no suffix is written as CSV.
    if (!ctx.isSet(QStringLiteral("format"))) {
        const QString suffix = QFileInfo(file).suffix().toLower();
        return suffix == QLatin1String("puml") || suffix == QLatin1String("plantuml");
    }
    // The value is lowercased, so "PUML" is accepted. Anything other than csv or puml is bad
    // input, even when the suffix would have chosen.
    const QString format = ctx.value(QStringLiteral("format")).toLower();
    if (format != QLatin1String("csv") && format != QLatin1String("puml"))
        throw UsageError(QStringLiteral("--format needs csv or puml"));
    return format == QLatin1String("puml");
}

int runExportUseCases(Context& ctx)
{
    // The absolute path is what gets printed and put in the JSON, and what is handed to
    // writeOutputFile together with the database path.
    const QString file = QFileInfo(ctx.positional(0)).absoluteFilePath();
    // The format is settled before the database is opened, so a bad --format fails without
    // touching it.
    const bool diagram = writesDiagram(ctx, file);
    const auto con = openDatabase(ctx);
    QSqlDatabase db = con->cn();
    const QString id = projectIdNamed(ctx, db);
    const QList<estimation::StoredUseCase> rows = checked(estimation::useCases(db, id));
    // One of the two writers produces the content. writeOutputFile reports a failure as text, and
    // an empty text means the file was written.
    const QString error = interchange::writeOutputFile(file, ctx.databasePath,
                                                       diagram ? interchange::writePlantUml(rows)
                                                               : interchange::writeUseCases(rows));
    if (!error.isEmpty()) throw UsageError(error);
    if (ctx.json)
        ctx.printJson(
            QJsonObject{{QStringLiteral("file"), file}, {QStringLiteral("exported"), rows.size()}});
    else
        ctx.out << file << "\n";
    return kExitOk;
}

// The --project option is defined once and shared by both commands.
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
    .summary = QStringLiteral("write a project's use case list to a CSV file or a diagram"),
    .options = {kProject,
                {QStringLiteral("format"), QStringLiteral("csv|puml"),
                 QStringLiteral("a spreadsheet (CSV) or a PlantUML use case diagram; by "
                                "default .puml and .plantuml files are diagrams")}},
    .positionals = {{QStringLiteral("FILE"), QStringLiteral("the file to write")}},
    .run = runExportUseCases,
    .details = QStringLiteral(
        "A diagram holds each module as a rectangle, each use case with its class as a "
        "stereotype, and as many actors of each class as it counts, named by their class; "
        "import-model reads it back to the same list."),
});

} // namespace tervox::cli
