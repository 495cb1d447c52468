// tervox-cli use-case add | change | delete | list: a project's use cases,
// entered, changed and deleted with the estimation sheet's checks and writes,
// each ending in the sheet's full recount.

#include "cli_command.h"
#include "sheet_state.h"
#include "use_case_arguments.h"

#include "common/numbers.h"
#include "estimation/sheet_checks.h"
#include "store/con_class.h"

#include <QJsonArray>
#include <QJsonObject>

namespace tervox::cli {
namespace {

// --number is the 1-based position the list prints as S.No; both options are required on every
// command that takes them.
const CommandOption kProject{QStringLiteral("project"), QStringLiteral("NAME"),
                             QStringLiteral("the project's name"), true};
const CommandOption kNumber{QStringLiteral("number"), QStringLiteral("N"),
                            QStringLiteral("the use case's S.No in use-case list"), true};

// The sheet's entry: module, name, complexity and the three actor counts.
struct Entry {
    // The actor counts stay texts here, as typed, so the sheet's checks see them as the sheet
    // would; fieldsOf turns them into numbers.
    estimation::EntryTexts texts;
    // Empty when no class is known, as on change for a stored class outside ucp::kClasses.
    QString complexity;
};

// Fills the entry from the options given, leaving the others as they are.
void takeOptions(const Context& ctx, Entry* entry)
{
    // Only the options given overwrite the entry. add requires all four, so its entry is filled;
    // on change the rest keep the stored values.
    if (ctx.isSet(QStringLiteral("module")))
        entry->texts.module = ctx.value(QStringLiteral("module"));
    if (ctx.isSet(QStringLiteral("name"))) {
        entry->texts.name = ctx.value(QStringLiteral("name"));
        // A name that is too long is refused here, before any database check; a name of exactly
        // kUseCaseNameLength characters passes.
        if (entry->texts.name.size() > estimation::kUseCaseNameLength)
            throw UsageError(QStringLiteral("--name takes at most %1 characters")
                                 .arg(estimation::kUseCaseNameLength));
    }
    if (ctx.isSet(QStringLiteral("complexity")))
        entry->complexity =
            complexityArgument(ctx.value(QStringLiteral("complexity")), QStringLiteral("--complexity"));
    if (ctx.isSet(QStringLiteral("actors")))
        takeActorCounts(ctx.value(QStringLiteral("actors")), QStringLiteral("--actors"),
                        &entry->texts);
}

// The sheet's checks of the entry, in its order and words.
void checkEntry(QSqlDatabase db, const QString& projectId, const Entry& entry, bool adding)
{
    // adding tells the sheet's check whether this is a new entry or a change of a stored one.
    const std::optional<estimation::EntryProblem> problem =
        checked(estimation::checkEntry(db, projectId, entry.texts, adding));
    if (problem) throw UsageError(problem->message);
}

// The recount of a stored write; a write refused because another user got
// there first: the same name added (bad input now), the use case changed.
void printWrite(const Context& ctx, const estimation::ListWrite& write)
{
    // A name another user took first is a usage error; any other refusal of a write that was not
    // stored is a database error. Only a stored write prints the recount.
    if (write.refusal == estimation::kNameTaken) throw UsageError(write.refusal);
    if (!write.stored()) throw DatabaseError(write.refusal);
    printRecount(ctx, write.recount);
}

estimation::UseCaseFields fieldsOf(const Entry& entry)
{
    // The module is stored in capitals, as the --module help says, and the three count texts
    // become numbers.
    return {entry.texts.module.toUpper(),
            entry.texts.name,
            entry.complexity,
            valueOf(entry.texts.actorsSimple),
            valueOf(entry.texts.actorsAverage),
            valueOf(entry.texts.actorsComplex)};
}

// The use case at the list position given with --number.
estimation::StoredUseCase useCaseAt(const Context& ctx, QSqlDatabase db, const QString& projectId)
{
    const QString text = ctx.value(QStringLiteral("number"));
    bool whole = false;
    // Only a whole number above 0 reaches the database: "0", "-1", "2.5" and "x" give the same
    // no-use-case message as a number past the end of the list.
    const qint64 number = text.toLongLong(&whole);
    std::optional<estimation::StoredUseCase> row;
    if (whole && number > 0) row = checked(estimation::useCaseAt(db, projectId, number));
    if (!row)
        throw UsageError(QStringLiteral("no use case number \"") + text +
                         QStringLiteral("\" in the project; see use-case list"));
    return *row;
}

int runAdd(Context& ctx)
{
    Entry entry;
    // On add the options are read and checked before the database is opened, so a name that is too
    // long is refused without a connection.
    takeOptions(ctx, &entry);
    const auto con = openDatabase(ctx);
    // sheetState gives the project's id, productivity and factors, which the write and its recount
    // use.
    const SheetState state = sheetState(con->cn(), projectName(ctx, con->cn()));
    checkEntry(con->cn(), state.projectId, entry, true);
    printWrite(ctx, checked(estimation::storeUseCase(con->cn(), state.projectId, fieldsOf(entry),
                                                     state.productivity, state.factors)));
    return 0;
}

int runChange(Context& ctx)
{
    const auto con = openDatabase(ctx);
    const SheetState state = sheetState(con->cn(), projectName(ctx, con->cn()));
    // As Edit shows it: the stored use case with its productivity.
    const estimation::StoredUseCase row = useCaseAt(ctx, con->cn(), state.projectId);
    // The entry starts as the stored use case, with its counts turned to text, so options not
    // given keep what Edit would show.
    Entry entry{{row.module, row.description, textOf(row.actorsSimple), textOf(row.actorsAverage),
                 textOf(row.actorsComplex)},
                ucp::kClasses.contains(row.complexity) ? row.complexity : QString()};
    takeOptions(ctx, &entry);
    checkEntry(con->cn(), state.projectId, entry, false);
    // row.productivity goes to the write here, where add and delete pass state.productivity.
    printWrite(ctx,
               checked(estimation::changeUseCase(con->cn(), state.projectId, row, fieldsOf(entry),
                                                 row.productivity, state.factors, true)));
    return 0;
}

int runDelete(Context& ctx)
{
    const auto con = openDatabase(ctx);
    const SheetState state = sheetState(con->cn(), projectName(ctx, con->cn()));
    const estimation::StoredUseCase row = useCaseAt(ctx, con->cn(), state.projectId);
    // Delete runs no entry check: the use case found at --number is removed and the sheet
    // recounted.
    printWrite(ctx, checked(estimation::removeUseCase(con->cn(), state.projectId, row,
                                                      state.factors, state.productivity)));
    return 0;
}

int runList(Context& ctx)
{
    const auto con = openDatabase(ctx);
    const SheetState state = sheetState(con->cn(), projectName(ctx, con->cn()));
    // Rows are numbered from 1 in the order useCases returns them, the same S.No that --number
    // takes.
    const QList<estimation::StoredUseCase> rows =
        checked(estimation::useCases(con->cn(), state.projectId));
    if (ctx.json) {
        QJsonArray array;
        int number = 0;
        for (const estimation::StoredUseCase& u : rows)
            array.append(QJsonObject{{QStringLiteral("s_no"), ++number},
                                     {QStringLiteral("module"), u.module},
                                     {QStringLiteral("description"), u.description},
                                     {QStringLiteral("complexity"), u.complexity},
                                     {QStringLiteral("actors_simple"), textOf(u.actorsSimple)},
                                     {QStringLiteral("actors_average"), textOf(u.actorsAverage)},
                                     {QStringLiteral("actors_complex"), textOf(u.actorsComplex)}});
        ctx.printJson(array);
        return 0;
    }
    // The heading row comes first; indices 4, 5 and 6, the three actor count columns, are passed
    // to textTable apart from the text columns.
    QList<QStringList> lines{{QStringLiteral("S.No"), QStringLiteral("Module"),
                              QStringLiteral("Description"), QStringLiteral("Complexity"),
                              QStringLiteral("Actors(Simple)"), QStringLiteral("Actors(Average)"),
                              QStringLiteral("Actors(Complex)")}};
    int number = 0;
    for (const estimation::StoredUseCase& u : rows)
        lines.append({QString::number(++number), u.module, u.description, u.complexity,
                      textOf(u.actorsSimple), textOf(u.actorsAverage), textOf(u.actorsComplex)});
    ctx.out << textTable(lines, {4, 5, 6});
    return 0;
}

// These options are optional as declared, which use-case change relies on; add makes them required
// through required.
const CommandOption kModule{
    QStringLiteral("module"), QStringLiteral("MODULE"),
    QStringLiteral("the module, stored in capitals (at most 50 characters)"), false, false,
    Entered::Name};
const CommandOption kName{QStringLiteral("name"), QStringLiteral("NAME"),
                          QStringLiteral("the use case's name, new within the project (at most 25 "
                                         "characters)"),
                          false, false, Entered::Name};
const CommandOption kComplexity{QStringLiteral("complexity"), QStringLiteral("CLASS"),
                                QStringLiteral("Simple, Average or Complex")};
const CommandOption kActors{QStringLiteral("actors"), QStringLiteral("S,A,C"),
                            QStringLiteral("the numbers of simple, average and complex actors, "
                                           "whole numbers up to 999, not all 0")};

// Takes the option by value, so the shared constants stay optional for use-case change.
CommandOption required(CommandOption o)
{
    o.required = true;
    return o;
}

} // namespace

// Add needs every field of the entry; change needs only the project and the number.
TERVOX_CLI_COMMAND({
    .name = QStringLiteral("use-case add"),
    .summary = QStringLiteral("add a use case to a project and recount its estimate"),
    .options = {kProject, required(kModule), required(kName), required(kComplexity),
                required(kActors)},
    .run = runAdd,
    .details = QStringLiteral("Checked and stored as the estimation sheet's Save does; prints the "
                              "recounted figures as estimate does."),
});

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("use-case change"),
    .summary = QStringLiteral("change a project's use case and recount its estimate"),
    .options = {kProject, kNumber, kModule, kName, kComplexity, kActors},
    .run = runChange,
    .details = QStringLiteral("What is not given stays as stored, as Edit shows it. The name "
                              "stays unique within the project, letter case aside, as on add."),
});

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("use-case delete"),
    .summary = QStringLiteral("delete a project's use case and recount its estimate"),
    .options = {kProject, kNumber},
    .run = runDelete,
});

// List takes only the project; its numbering is the one change and delete expect with --number.
TERVOX_CLI_COMMAND({
    .name = QStringLiteral("use-case list"),
    .summary = QStringLiteral("a project's use cases, numbered as the sheet's list numbers them"),
    .options = {kProject},
    .run = runList,
});

} // namespace tervox::cli
