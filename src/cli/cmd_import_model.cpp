// tervox-cli import-model: a project's use cases from a use case model (a
// PlantUML diagram, an XMI file or a use case text), every use case judged by
// the estimation sheet's checks, matched to the stored ones by name, and
// stored with one recount; or, with --dry-run, only the preview.

#include "cli_command.h"
#include "file_refusal.h"
#include "sheet_state.h"

#include "interchange/actor_class_store.h"
#include "interchange/model_file.h"
#include "interchange/model_import.h"
#include "store/con_class.h"

#include <QJsonArray>
#include <QJsonObject>

#include <limits>

namespace tervox::cli {
namespace {

using interchange::DerivedActor;
using interchange::DerivedUseCase;
using interchange::UseCaseRow;

// Turns a class named on the command line into the form complexityClassOf returns. An empty result
// means the text names no class, and it is refused as bad input quoting both the option and the
// text. For --default-complexity this happens before the model file is read.
QString classArgument(const QString& option, const QString& value)
{
    const QString c = interchange::complexityClassOf(value);
    if (c.isEmpty())
        throw UsageError(
            QStringLiteral("%1 needs Simple, Average or Complex, not \"%2\"").arg(option, value));
    return c;
}

// --actor-class NAME=CLASS for actors of the model, by name in capitals.
void takeActorClasses(const Context& ctx, const interchange::UseCaseModel& model,
                      interchange::DerivationChoices* choices)
{
    // Each value of the repeatable option is handled in the order given. The split is at the last
    // '=', so "Web=Shop=Average" names the actor "Web=Shop". eq is -1 when there is no '=' and 0
    // for "=Average", and both are refused.
    for (const QString& given : ctx.values(QStringLiteral("actor-class"))) {
        const qsizetype eq = given.lastIndexOf(u'=');
        if (eq <= 0) throw UsageError(QStringLiteral("--actor-class needs NAME=CLASS"));
        // Only the name is trimmed here; the class text goes to classArgument as typed.
        const QString name = given.left(eq).trimmed();
        const QString cls = classArgument(QStringLiteral("--actor-class"), given.mid(eq + 1));
        // Names are compared with the model's actors letter case aside, so a name the model lacks
        // is refused rather than stored.
        const bool known = std::any_of(model.actors.cbegin(), model.actors.cend(),
                                       [&](const interchange::ModelActor& a) {
                                           return a.name.compare(name, Qt::CaseInsensitive) == 0;
                                       });
        if (!known)
            throw UsageError(
                QStringLiteral("--actor-class: the model has no actor named \"%1\"").arg(name));
        // The key is the name in capitals, so any letter case on the command line reaches the same
        // entry. runImportModel loads the stored classes into this map before calling here.
        choices->actorClasses.insert(name.toUpper(), cls);
    }
}

// A refused row reads "refused" whatever its outcome. Changed leaves the switch and falls to the
// final return, so every path returns a word.
QString outcomeWord(const UseCaseRow& r)
{
    if (!r.accepted()) return QStringLiteral("refused");
    switch (r.outcome) {
    case UseCaseRow::Outcome::New:
        return QStringLiteral("new");
    case UseCaseRow::Outcome::Same:
        return QStringLiteral("same");
    case UseCaseRow::Outcome::Changed:
        break;
    }
    return QStringLiteral("changed");
}

// The descriptions of stored use cases that matched no use case of the model, in the order the
// preview holds them.
QStringList unmatchedNames(const interchange::ModelPreview& p)
{
    QStringList names;
    for (const estimation::StoredUseCase& u : p.file.unmatched)
        names << u.description;
    return names;
}

// Example: 10 rows with 6 new, 2 changed, 1 same and 1 refused give "10 use cases: 6 new, 2
// changed, 1 same, 1 refused". Three unmatched stored use cases then add "; 3 stored use cases not
// in the model are removed" with replace, or "are kept" without it.
QString countsLine(const interchange::ModelPreview& p, bool replace)
{
    QString line = QStringLiteral("%1 use cases: %2 new, %3 changed, %4 same, %5 refused")
                       .arg(p.file.rows.size())
                       .arg(p.added())
                       .arg(p.changed())
                       .arg(p.same())
                       .arg(p.file.refused());
    if (!p.file.unmatched.isEmpty())
        line += QStringLiteral("; %1 stored use cases not in the model %2")
                    .arg(p.file.unmatched.size())
                    .arg(replace ? QStringLiteral("are removed") : QStringLiteral("are kept"));
    return line;
}

// Derived use case i and row i are read together: the loop counts derived use cases and indexes
// rows by the same i. The preview must therefore hold one row per derived use case, in the same
// order. JSON mode prints one object and returns; text mode prints two tables and the notes.
void printPreview(Context& ctx, const QString& file, const interchange::UseCaseModel& model,
                  const interchange::ModelPreview& p, bool replace)
{
    const QList<DerivedUseCase>& derived = p.derived.useCases;
    if (ctx.json) {
        QJsonArray useCases;
        for (qsizetype i = 0; i < derived.size(); ++i) {
            const DerivedUseCase& u = derived[i];
            const UseCaseRow& r = p.file.rows[i];
            // Missing steps and an empty complexity become JSON null rather than 0 or an empty
            // string, so a reader can tell a value that was not derived from a real one.
            useCases.append(QJsonObject{
                {QStringLiteral("line"), u.line},
                {QStringLiteral("module"), r.entry.module},
                {QStringLiteral("name"), u.name},
                {QStringLiteral("steps"), u.steps ? QJsonValue(*u.steps) : QJsonValue()},
                {QStringLiteral("complexity"),
                 u.complexity.isEmpty() ? QJsonValue() : QJsonValue(u.complexity)},
                {QStringLiteral("actors_simple"), r.entry.actorsSimple},
                {QStringLiteral("actors_average"), r.entry.actorsAverage},
                {QStringLiteral("actors_complex"), r.entry.actorsComplex},
                {QStringLiteral("actors"), QJsonArray::fromStringList(u.actors)},
                {QStringLiteral("verdict"), outcomeWord(r)},
                {QStringLiteral("message"), interchange::verdictText(r)}});
        }
        // One object per derived actor, carrying both the class its stereotypes give and the class
        // it is counted as, so the two can be compared.
        QJsonArray actors;
        for (const DerivedActor& a : p.derived.actors)
            actors.append(QJsonObject{
                {QStringLiteral("name"), a.name},
                {QStringLiteral("stereotypes"), QJsonArray::fromStringList(a.stereotypes)},
                {QStringLiteral("stereotype_class"), a.stereotypeClass},
                {QStringLiteral("class"), a.actorClass},
                {QStringLiteral("use_cases"), a.useCases}});
        // Line numbers of the model file that were left out when it was read.
        QJsonArray skipped;
        for (int line : model.skippedLines)
            skipped.append(line);
        ctx.printJson(QJsonObject{
            {QStringLiteral("file"), file},
            {QStringLiteral("format"), model.format},
            {QStringLiteral("use_cases"), useCases},
            {QStringLiteral("actors"), actors},
            {QStringLiteral("not_in_model"), QJsonArray::fromStringList(unmatchedNames(p))},
            {QStringLiteral("replace"), replace},
            {QStringLiteral("lines_left_out"), skipped},
            {QStringLiteral("new"), p.added()},
            {QStringLiteral("changed"), p.changed()},
            {QStringLiteral("same"), p.same()},
            {QStringLiteral("refused"), p.file.refused()}});
        return;
    }
    // The first row is the header. In each use case row, "-" stands for no steps and "?" for no
    // complexity, matching the nulls of the JSON form.
    QList<QStringList> rows{{QStringLiteral("Line"), QStringLiteral("Module"),
                             QStringLiteral("Use case"), QStringLiteral("Steps"),
                             QStringLiteral("Complexity"), QStringLiteral("Simple"),
                             QStringLiteral("Average"), QStringLiteral("Complex"),
                             QStringLiteral("Actors"), QStringLiteral("Verdict")}};
    for (qsizetype i = 0; i < derived.size(); ++i) {
        const DerivedUseCase& u = derived[i];
        const UseCaseRow& r = p.file.rows[i];
        rows.append({QString::number(u.line), r.entry.module, u.name,
                     u.steps ? QString::number(*u.steps) : QStringLiteral("-"),
                     u.complexity.isEmpty() ? QStringLiteral("?") : u.complexity,
                     r.entry.actorsSimple, r.entry.actorsAverage, r.entry.actorsComplex,
                     u.actors.join(QStringLiteral(", ")), interchange::verdictText(r)});
    }
    // Indexes 0, 3, 5, 6 and 7 are the numeric columns: line, steps and the three actor counts.
    ctx.out << textTable(rows, {0, 3, 5, 6, 7}) << "\n";
    QList<QStringList> actors{{QStringLiteral("Actor"), QStringLiteral("Stereotypes"),
                               QStringLiteral("Class"), QStringLiteral("Use cases")}};
    for (const DerivedActor& a : p.derived.actors)
        actors.append({a.name, a.stereotypes.join(QStringLiteral(", ")), a.actorClass,
                       QString::number(a.useCases)});
    // Index 3 is the column counting each actor's use cases.
    ctx.out << textTable(actors, {3}) << "\n";
    // The note follows --replace: the stored use cases not in the model are named as removed with
    // it and as kept without it.
    if (!p.file.unmatched.isEmpty())
        ctx.out << (replace ? QStringLiteral("Removed: ")
                            : QStringLiteral("Not in the model, kept (removed with --replace): "))
                << unmatchedNames(p).join(QStringLiteral(", ")) << "\n";
    if (!model.skippedLines.isEmpty()) {
        QStringList lines;
        for (int line : model.skippedLines)
            lines << QString::number(line);
        ctx.out << QStringLiteral("Lines not understood and left out: ") << lines.join(", ")
                << "\n";
    }
    ctx.out << countsLine(p, replace) << "\n";
}

// The steps run in this order: options checked, model read, database opened, actor classes
// gathered. Then one importModel call fills the preview and, unless --dry-run is given, stores.
// Only after that call are refusals and the output decided.
int runImportModel(Context& ctx)
{
    const QString file = ctx.positional(0);
    const bool dryRun = ctx.isSet(QStringLiteral("dry-run"));
    interchange::DerivationChoices choices;
    // The default complexity is checked only when the option is given; otherwise choices keep
    // their own default.
    if (ctx.isSet(QStringLiteral("default-complexity")))
        choices.defaultComplexity = classArgument(QStringLiteral("--default-complexity"),
                                                  ctx.value(QStringLiteral("default-complexity")));
    choices.defaultModule = ctx.value(QStringLiteral("module"));

    // The file is read and its error reported before any database is opened, so an unreadable
    // model fails as bad input without a connection.
    const interchange::UseCaseModel model = interchange::readModelFile(file);
    if (!model.ok()) throw UsageError(file + QStringLiteral(": ") + model.error);
    const auto con = openDatabase(ctx);
    QSqlDatabase db = con->cn();
    const QString project = projectName(ctx, db);
    const SheetState state = sheetState(db, project);
    // This assignment replaces the whole map, so it must come before takeActorClasses; in the
    // other order the classes given on the command line would be lost.
    choices.actorClasses = checked(interchange::storedActorClasses(db, state.projectId));
    takeActorClasses(ctx, model, &choices);

    interchange::UseCaseTarget target;
    target.projectId = state.projectId;
    target.replace = ctx.isSet(QStringLiteral("replace"));
    // The sheet's factors and productivity read by sheetState travel with the target into
    // importModel.
    target.factors = state.factors;
    target.productivity = state.productivity;
    interchange::ModelPreview preview;
    // The last argument asks importModel to store only when this is not a dry run. The preview is
    // filled in both cases, and the optional Recount is read only on the storing path below.
    const std::optional<estimation::Recount> stored =
        checked(interchange::importModel(db, target, model, choices, !dryRun, &preview));
    // A model whose use cases could not be derived is reported as bad input, with the derivation's
    // own error after the file name.
    if (!preview.derived.ok())
        throw UsageError(file + QStringLiteral(": ") + preview.derived.error);

    const int refused = preview.file.refused();
    const QString summary = QStringLiteral("%1 of %2 use cases refused; nothing was imported")
                                .arg(refused)
                                .arg(preview.file.rows.size());
    // The limit passed to refusals is the largest value an int can hold.
    const QString refusals = preview.file.refusals(std::numeric_limits<int>::max());
    // A dry run prints the preview first, refused rows included. Only then, if any row was
    // refused, does it end through refuseFile, so the table of verdicts is shown before the
    // refusal.
    if (dryRun) {
        printPreview(ctx, file, model, preview, target.replace);
        return refused > 0 ? refuseFile(ctx, file, summary, refusals) : kExitOk;
    }
    // Outside a dry run, any refused row ends the command through refuseFile before anything else
    // is printed.
    if (refused > 0) return refuseFile(ctx, file, summary, refusals);
    // An empty optional gives a default-constructed Recount, so the figures below read its
    // defaults.
    const estimation::Recount recount = stored.value_or(estimation::Recount{});
    // Example: 3 unmatched stored use cases give removed 3 and kept 0 with --replace, and removed
    // 0 and kept 3 without it.
    const int removed = target.replace ? static_cast<int>(preview.file.unmatched.size()) : 0;
    if (ctx.json)
        ctx.printJson(QJsonObject{
            {QStringLiteral("file"), file},
            {QStringLiteral("new"), preview.added()},
            {QStringLiteral("changed"), preview.changed()},
            {QStringLiteral("same"), preview.same()},
            {QStringLiteral("removed"), removed},
            {QStringLiteral("kept"), static_cast<int>(preview.file.unmatched.size()) - removed},
            {QStringLiteral("aucp"), recount.figures.aucp},
            {QStringLiteral("effort"),
             recount.figures.effort ? QJsonValue(*recount.figures.effort) : QJsonValue()}});
    else
        ctx.out << QStringLiteral("Imported into %1: ").arg(project)
                << countsLine(preview, target.replace) << "\n";
    return kExitOk;
}

} // namespace

// Registers import-model with runImportModel as its run hook; the options, positional and help
// text here are what the command line accepts and shows.
TERVOX_CLI_COMMAND({
    .name = QStringLiteral("import-model"),
    .summary = QStringLiteral("add or update a project's use cases from a use case model"),
    .options = {{QStringLiteral("project"), QStringLiteral("NAME"),
                 QStringLiteral("the project's name"), true},
                {QStringLiteral("replace"),
                 {},
                 QStringLiteral("remove the stored use cases the model does not hold")},
                {QStringLiteral("actor-class"), QStringLiteral("NAME=CLASS"),
                 QStringLiteral("count the actor as Simple, Average or Complex (kept for the "
                                "next import)"),
                 false, true, Entered::Name},
                {QStringLiteral("default-complexity"), QStringLiteral("CLASS"),
                 QStringLiteral("the complexity of use cases without steps to count")},
                {QStringLiteral("module"), QStringLiteral("NAME"),
                 QStringLiteral("the module of use cases outside every package"), false, false,
                 Entered::Name},
                {QStringLiteral("dry-run"), {}, QStringLiteral("only show what would be done")}},
    .positionals = {{QStringLiteral("FILE"),
                     QStringLiteral("a PlantUML diagram, an XMI file or a use case text")}},
    .run = runImportModel,
    .details = QStringLiteral(
        "Reads PlantUML use case diagrams (.puml), UML 1.x and 2.x XMI models and use case "
        "texts (Markdown or plain, one use case under each # or ## heading), at most 100 MB. "
        "Each use case counts the actors linked to it, and those that specialise them, never "
        "through include or extend; an actor's class comes from its stereotype (system, api, "
        "external system: Simple; protocol, interface, terminal: Average; else Complex) unless "
        "chosen with --actor-class; the complexity from the steps of its main and alternative "
        "flows (up to 3 Simple, 4 to 7 Average, 8 or more Complex), from a stereotype naming "
        "a class, or --default-complexity; the module from its innermost package or "
        "rectangle, or --module. A use case whose name is stored already (letter case aside) "
        "is changed; every use case goes through the estimation sheet's checks, and a model "
        "with any refused use case imports nothing. The use cases are stored in one "
        "transaction followed by one full recount. --dry-run prints every use case with its "
        "counts and verdict, and the actors with their classes."),
});

} // namespace tervox::cli
