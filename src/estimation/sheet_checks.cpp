/*
 * Checks use case entries, factor ratings and productivity, and returns the first problem found
 * with its message and the field to focus. entryProblem runs its checks in a fixed order.
 * checkEntry adds a duplicate name lookup for new use cases only, reading from a given name set or
 * else the database.
 */
#include "sheet_checks.h"

#include "common/numbers.h"
#include "ucp.h"
#include "usecase_store.h"

namespace tervox::estimation {

bool fitsActorCountBox(const QString& count)
{
    // The length test comes first, and there is no minimum, so an empty text passes.
    if (count.size() > kActorCountLength) return false;
    for (const QChar c : count)
        if (!(c >= u'0' && c <= u'9') && c != u'.') return false;
    return true;
}

std::optional<EntryProblem> moduleLengthProblem(const QString& module)
{
    // Length is counted on the trimmed text, so surrounding whitespace never counts toward the 50.
    if (module.trimmed().size() > kModuleLength)
        return EntryProblem{kModuleTooLong, EntryField::Module, false, true};
    return std::nullopt;
}

std::optional<EntryProblem> entryProblem(const EntryTexts& e)
{
    if (auto tooLong = moduleLengthProblem(e.module)) return tooLong;
    if (e.module.trimmed().isEmpty()) return EntryProblem{kModuleBlank, EntryField::Module};
    if (e.name.trimmed().isEmpty()) return EntryProblem{kNameBlank, EntryField::Name};
    return actorCountsProblem(e);
}

std::optional<EntryProblem> actorCountsProblem(const EntryTexts& e)
{
    const std::pair<const QString&, EntryField> counts[] = {
        {e.actorsSimple, EntryField::ActorsSimple},
        {e.actorsAverage, EntryField::ActorsAverage},
        {e.actorsComplex, EntryField::ActorsComplex}};
    // All three counts must be numeric before the zero and whole-number tests run, so "a", "0",
    // "0" is reported on ActorsSimple as not integers.
    for (const auto& [text, field] : counts)
        if (!isNumeric(text)) return EntryProblem{ucp::kEnterIntegers, field};
    if (valueOf(e.actorsSimple) <= 0 && valueOf(e.actorsAverage) <= 0 &&
        valueOf(e.actorsComplex) <= 0)
        return EntryProblem{kAllActorsZero, EntryField::ActorsSimple};
    // This is reached only once some count is above zero, and it names the first count holding a
    // point.
    for (const auto& [text, field] : counts)
        if (text.contains(u'.')) return EntryProblem{kWholeActors, field};
    return std::nullopt;
}

Result<std::optional<EntryProblem>> checkEntry(const QSqlDatabase& db, const QString& projectId,
                                               const EntryTexts& entry, bool adding,
                                               UseCaseNames* known)
{
    const std::optional<EntryProblem> problem = entryProblem(entry);
    // An update skips the duplicate lookup, so an edited use case may keep its own name.
    if (problem || !adding) return problem;
    const QString name = entry.name.trimmed();
    bool taken = false;
    // When a name set is given, the database is not read. A failed read comes back as the Result's
    // failure, not as an EntryProblem.
    if (known) {
        taken = known->contains(name);
    } else {
        const Result<bool> stored = useCaseNameTaken(db, projectId, name);
        if (!stored) return stored.failure();
        taken = *stored;
    }
    if (taken)
        return std::optional<EntryProblem>(EntryProblem{kNameTaken, EntryField::Name, true, false});
    return std::optional<EntryProblem>();
}

std::optional<RatingSaveProblem> ratingSaveProblem(FactorKind kind, const QStringList& ratings)
{
    for (int row = 0; row < ratings.size(); ++row)
        if (ucp::ratingTooHigh(ratings.at(row)))
            return RatingSaveProblem{ucp::kLessThanFive, kind == FactorKind::Technical ? 0 : row};
    return std::nullopt;
}

QString productivityProblem(const QString& productivity)
{
    // A blank text skips the number test and goes straight to the zero check that saving uses.
    if (!productivity.trimmed().isEmpty() && !isNumeric(productivity)) return kProductivityNumber;
    return saveProjectProblem(productivity);
}

QString saveProjectProblem(const QString& productivity)
{
    return valueOf(productivity) == 0 ? kProductivityZero : QString();
}

} // namespace tervox::estimation
