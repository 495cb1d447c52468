/*
 * Judges imported use case rows and stores them inside one transaction run by
 * estimation::writeAndRecount. The callback in importUseCases makes every write the rows call for:
 * emptying the list, updating matched use cases, inserting new ones and deleting unmatched ones.
 * It then returns a non-empty text, which rolls all of it back, for a preview or when any row is
 * refused. Otherwise it writes the productivity and returns an empty one. StoredByName pairs rows
 * with stored use cases by name in capitals, while boxProblem and fieldsOf supply the checks and
 * conversions the sheet's boxes would make.
 */
#include "use_case_import.h"

#include "common/control_characters.h"
#include "common/numbers.h"
#include "estimation/usecase_store.h"
#include "verdicts.h"

#include <QHash>

namespace tervox::interchange {

namespace {

using estimation::EntryTexts;
using estimation::StoredUseCase;

// What the sheet's boxes and typing filters keep out, and its own checks
// therefore never see: control characters, a name longer than its box, and
// actor counts other than up to three digits and points.
QString boxProblem(const EntryTexts& e)
{
    if (hasControlCharacter(e.module) || hasControlCharacter(e.name))
        return QStringLiteral("The module or use case name holds a control character (such as a "
                              "line break).");
    if (e.name.size() > kUseCaseNameLength)
        return QStringLiteral("The use case name is longer than %1 characters.")
            .arg(kUseCaseNameLength);
    // The counts are the texts as read, in which an empty cell already reads "0".
    for (const QString& count : {e.actorsSimple, e.actorsAverage, e.actorsComplex})
        if (!estimation::fitsActorCountBox(count))
            return QStringLiteral("Actor counts are whole numbers of at most %1 digits.")
                .arg(kActorCountLength);
    return {};
}

// Empties the project's use case list, one row after the other.
Result<> removeAll(const QSqlDatabase& db, const QList<StoredUseCase>& rows)
{
    // Stops at the first failed delete and returns its failure; the flag each delete gives back is
    // not looked at.
    for (const StoredUseCase& r : rows) {
        const Result<bool> removed = estimation::deleteUseCase(db, r);
        if (!removed) return removed.failure();
    }
    return {};
}

estimation::UseCaseFields fieldsOf(const UseCaseRow& row)
{
    // The module goes in capitals and the counts as numbers, the form holds compares against a
    // stored use case.
    return {row.entry.module.toUpper(),
            row.entry.name,
            row.complexity,
            valueOf(row.entry.actorsSimple),
            valueOf(row.entry.actorsAverage),
            valueOf(row.entry.actorsComplex)};
}

bool holds(const StoredUseCase& s, const estimation::UseCaseFields& f)
{
    // All six fields must be equal for a matched row to be Same and write nothing; any difference
    // makes it Changed.
    return s.module == f.module && s.description == f.description && s.complexity == f.complexity &&
           s.actorsSimple == f.actorsSimple && s.actorsAverage == f.actorsAverage &&
           s.actorsComplex == f.actorsComplex;
}

// Rows that name a stored use case: the stored ones by name in capitals,
// each matched once.
class StoredByName {
public:
    explicit StoredByName(const QList<StoredUseCase>& rows) : rows_(rows), matched_(rows.size())
    {
        // Keys are trimmed and in capitals; if two stored use cases share a key, QHash::insert
        // keeps the later index, so only that one can be matched.
        for (int i = 0; i < rows.size(); ++i)
            at_.insert(rows[i].description.trimmed().toUpper(), i);
    }
    // The stored use case the name matches: none, or taken by an earlier row (-2).
    int match(const QString& name)
    {
        const int i = at_.value(name.trimmed().toUpper(), -1);
        if (i < 0) return -1;
        // A second row naming the same stored use case gets -2 and is refused as a taken name
        // instead of changing it twice.
        if (matched_[i]) return -2;
        matched_[i] = true;
        return i;
    }
    QList<StoredUseCase> unmatched() const
    {
        QList<StoredUseCase> out;
        for (int i = 0; i < rows_.size(); ++i)
            if (!matched_[i]) out << rows_[i];
        return out;
    }

private:
    const QList<StoredUseCase>& rows_;
    QList<bool> matched_;
    QHash<QString, int> at_;
};

} // namespace

int UseCaseFile::refused() const
{
    return refusedIn(rows);
}

QString UseCaseFile::refusals(int max) const
{
    return refusalsIn(rows, max);
}

Result<std::optional<estimation::Recount>>
importUseCases(const QSqlDatabase& db, const UseCaseTarget& target, bool store, UseCaseFile* file)
{
    const Result<estimation::ListWrite> written = estimation::writeAndRecount(
        db, target.projectId, target.factors, target.productivity, [&]() -> Result<QString> {
            // A preview, or a file with a refused row, writes nothing: the
            // refusal text only rolls the transaction back.
            const QString writeNothing = QStringLiteral("not stored");
            const Result<QList<StoredUseCase>> stored = estimation::useCases(db, target.projectId);
            if (!stored) return stored.failure();
            // With spreadsheet rows and replace, the list is emptied before the names are read
            // below, so the duplicate rule sees only the rows of this file.
            if (target.replace && !target.matchByName) {
                const Result<> emptied = removeAll(db, *stored);
                if (!emptied) return emptied.failure();
            }
            // Without matching by name the index is empty, every match gives -1, and each row
            // takes the new use case path.
            StoredByName byName(target.matchByName ? *stored : QList<StoredUseCase>());
            // The names stored and those accepted before each row, read once.
            Result<estimation::UseCaseNames> names =
                estimation::UseCaseNames::read(db, target.projectId);
            if (!names) return names.failure();
            for (UseCaseRow& row : file->rows) {
                // Each run starts a row afresh from its file problem, so the same UseCaseFile can
                // be previewed and then stored without stale verdicts or outcomes.
                row.verdict = row.fileProblem;
                row.outcome = UseCaseRow::Outcome::New;
                row.stored = {};
                if (!row.accepted()) continue;
                // The checks that need no database come first, then the box limits; a row failing
                // either never reaches a write.
                if (const auto problem = estimation::entryProblem(row.entry)) {
                    row.verdict = problem->message;
                    continue;
                }
                row.verdict = boxProblem(row.entry);
                if (!row.accepted()) continue;
                const estimation::UseCaseFields fields = fieldsOf(row);
                if (const int at = byName.match(row.entry.name); at == -2) {
                    row.verdict = estimation::kNameTaken;
                    continue;
                } else if (at >= 0) {
                    row.stored = (*stored)[at];
                    if (holds(row.stored, fields)) {
                        row.outcome = UseCaseRow::Outcome::Same;
                        continue;
                    }
                    row.outcome = UseCaseRow::Outcome::Changed;
                    const Result<bool> changed = estimation::updateUseCase(db, row.stored, fields);
                    if (!changed) return changed.failure();
                    // An update that reports false refuses the row with the sheet's
                    // changed-meanwhile message while its outcome stays Changed.
                    if (!*changed) row.verdict = estimation::kChangedMeanwhile;
                    continue;
                }
                // The duplicate rule, with names holding the stored names and those of rows
                // accepted so far; the insert's name is then added so a later row of the same name
                // is refused.
                const Result<std::optional<estimation::EntryProblem>> problem =
                    estimation::checkEntry(db, target.projectId, row.entry, true, &*names);
                if (!problem) return problem.failure();
                if (*problem) {
                    row.verdict = (*problem)->message;
                    continue;
                }
                const Result<> added = estimation::insertUseCase(db, target.projectId, fields);
                if (!added) return added.failure();
                names->add(row.entry.name);
            }
            // Unmatched is filled for a preview too, so the stored use cases a replace would
            // delete can be shown before storing.
            if (target.matchByName) {
                file->unmatched = byName.unmatched();
                if (target.replace) {
                    const Result<> removed = removeAll(db, file->unmatched);
                    if (!removed) return removed.failure();
                }
            }
            // The row writes above already ran inside the transaction; returning this text rolls
            // them back, so a preview's verdicts come from the same writes a store would make.
            if (!store || file->refused() > 0) return writeNothing;
            Result<> r =
                estimation::setUseCaseProductivity(db, target.projectId, target.productivity);
            // Each further write runs only while the one before succeeded, so the first failure is
            // the one returned.
            if (r)
                r = estimation::setSummaryProduct(db, target.projectId,
                                                  valueOf(target.productivity));
            if (r && target.alsoStore) r = target.alsoStore();
            if (!r) return r.failure();
            return QString();
        });
    if (!written) return written.failure();
    // A rolled-back run is no failure: it gives an empty optional.
    if (!written->stored()) return std::optional<estimation::Recount>();
    return std::optional<estimation::Recount>(written->recount);
}

} // namespace tervox::interchange
