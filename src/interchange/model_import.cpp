/*
 * Turns a model's derived use cases into rows in the spreadsheet import's shape, counts their
 * outcomes and words their verdicts. importModel derives the use cases with the choices, builds
 * the rows with rowsOf, forces matching by name and attaches the storing of the actor classes to
 * the target. It then hands the rows to importUseCases, which judges them in preview->file. The
 * counts and verdictText read that judged file afterwards.
 */
#include "model_import.h"

#include "actor_class_store.h"
#include "common/numbers.h"

namespace tervox::interchange {

namespace {

// Only accepted rows are counted, so a refused row never adds to New, Same or Changed, whatever
// its outcome holds.
int countOf(const UseCaseFile& file, UseCaseRow::Outcome outcome)
{
    int n = 0;
    for (const UseCaseRow& r : file.rows)
        if (r.accepted() && r.outcome == outcome) ++n;
    return n;
}

// Joins the three counts with slashes, each written by textOf. Stored and entered counts are
// compared as this text, so equal values compare equal however they were typed.
QString actorsText(double simple, double average, double complex)
{
    return QStringLiteral("%1/%2/%3").arg(textOf(simple), textOf(average), textOf(complex));
}

} // namespace

int ModelPreview::added() const
{
    return countOf(file, UseCaseRow::Outcome::New);
}

int ModelPreview::same() const
{
    return countOf(file, UseCaseRow::Outcome::Same);
}

int ModelPreview::changed() const
{
    return countOf(file, UseCaseRow::Outcome::Changed);
}

UseCaseFile rowsOf(const ModelDerivation& derived)
{
    UseCaseFile file;
    for (const DerivedUseCase& u : derived.useCases) {
        UseCaseRow row;
        row.line = u.line;
        // The counts become text with QString::number because the entry holds text, as a sheet row
        // does; 2.5 actors becomes "2.5".
        row.entry = {u.module, u.name, QString::number(u.actorsSimple),
                     QString::number(u.actorsAverage), QString::number(u.actorsComplex)};
        row.complexity = u.complexity;
        // The sheet's own checks speak first; a missing complexity only
        // when they pass.
        if (u.complexity.isEmpty() && !estimation::entryProblem(row.entry))
            row.fileProblem = kChooseComplexity;
        file.rows << row;
    }
    return file;
}

QString verdictText(const UseCaseRow& row)
{
    // A refused row shows its verdict unchanged.
    if (!row.accepted()) return row.verdict;
    switch (row.outcome) {
    case UseCaseRow::Outcome::New:
        return QStringLiteral("New");
    case UseCaseRow::Outcome::Same:
        return QStringLiteral("Same as stored");
    case UseCaseRow::Outcome::Changed:
        break;
    }
    // Each field that differs is named with its stored value, so the text reads as what the use
    // case was before the import.
    const estimation::StoredUseCase& s = row.stored;
    QStringList changes;
    if (s.description != row.entry.name) changes << QStringLiteral("name %1").arg(s.description);
    // The entry's module is upper-cased before comparing, so an entry "crm" against a stored "CRM"
    // is not counted as a change.
    if (s.module != row.entry.module.toUpper())
        changes << QStringLiteral("module %1").arg(s.module);
    if (s.complexity != row.complexity)
        changes << QStringLiteral("complexity %1")
                       .arg(s.complexity.isEmpty() ? QStringLiteral("none") : s.complexity);
    const QString actors = actorsText(s.actorsSimple, s.actorsAverage, s.actorsComplex);
    // Both sides go through valueOf and textOf, so an entry of "2" and a stored 2.0 give the same
    // text and raise no change.
    if (actors != actorsText(valueOf(row.entry.actorsSimple), valueOf(row.entry.actorsAverage),
                             valueOf(row.entry.actorsComplex)))
        changes << QStringLiteral("actors %1").arg(actors);
    return QStringLiteral("Changed (was %1)").arg(changes.join(QStringLiteral(", ")));
}

Result<std::optional<estimation::Recount>> importModel(const QSqlDatabase& db, UseCaseTarget target,
                                                       const UseCaseModel& model,
                                                       const DerivationChoices& choices, bool store,
                                                       ModelPreview* preview)
{
    preview->derived = deriveUseCases(model, choices);
    preview->file = {};
    // A derivation error returns an empty optional as a successful result with an empty
    // preview->file; the error itself stays in preview->derived.
    if (!preview->derived.ok()) return std::optional<estimation::Recount>();
    preview->file = rowsOf(preview->derived);
    // Matching by name is set here, whatever the caller's target asked for.
    target.matchByName = true;
    // The actors are copied into the closure, but db is captured by reference, so alsoStore must
    // run while that database object still exists.
    const QList<DerivedActor> actors = preview->derived.actors;
    target.alsoStore = [&db, projectId = target.projectId, actors] {
        return storeActorClasses(db, projectId, actors);
    };
    return importUseCases(db, target, store, &preview->file);
}

} // namespace tervox::interchange
