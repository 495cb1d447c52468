#pragma once
// Use cases from a file into a project's list, every row judged by the
// estimation sheet's own checks and messages and stored whole or not at all,
// in one transaction ending in one full recount. A spreadsheet's rows are all
// new use cases; a model's rows may instead name use cases already stored
// (letter case aside, as the sheet's duplicate rule compares), which they
// then change.

#include "estimation/estimate.h"
#include "estimation/sheet_checks.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace tervox::interchange {

// What the sheet's boxes can hold at all: the use case name box takes 25
// characters, an actor count box 3 digits or points.
inline constexpr int kUseCaseNameLength = 25;
inline constexpr int kActorCountLength = 3;

struct UseCaseRow {
    // What an accepted row does to the list.
    enum class Outcome { New, Same, Changed };
    int line = 0;                 // line of the file the row starts on
    estimation::EntryTexts entry; // as read; an empty count reads "0"
    QString complexity;           // "Simple", "Average", "Complex" or empty
    QString complexityRead;       // the complexity as the file gives it
    QString verdict;              // empty when accepted, else why not
    QString fileProblem;          // what reading the file found wrong with the row
    Outcome outcome = Outcome::New;
    estimation::StoredUseCase stored; // the use case a Same or Changed row names
    bool accepted() const { return verdict.isEmpty(); }
};

struct UseCaseFile {
    QList<UseCaseRow> rows;
    QString error; // why the file cannot be imported at all; empty when it can
    // Matched by name: the stored use cases no row names, in list order
    // (deleted by a replace).
    QList<estimation::StoredUseCase> unmatched;
    int refused() const;
    // The refused rows as "Line N: verdict", one per line, the first `max`.
    QString refusals(int max = 10) const;
};

struct UseCaseTarget {
    QString projectId;
    // Spreadsheet rows: empty the project's list first. Rows matched by
    // name: delete the stored use cases that no row names.
    bool replace = false;
    // A row naming a stored use case changes it (or leaves it, when it is
    // the same) instead of being refused as a duplicate.
    bool matchByName = false;
    QString productivity;        // the productivity text written into the project's use cases
    estimation::Factors factors; // TCF and EF for the recount
    // More to store in the same transaction when the rows are stored.
    std::function<Result<>()> alsoStore;
};

// Gives every row of `file` its verdict: the sheet's checks for a new use
// case (for a changed one, those of a change), in order, with its messages,
// the duplicate rule seeing the project's stored use cases and the rows
// accepted before it. With `store` and no row refused, the accepted rows are
// stored in one transaction that ends in one full recount (given back);
// otherwise nothing is written. Fails only when the database fails.
Result<std::optional<estimation::Recount>>
importUseCases(const QSqlDatabase& db, const UseCaseTarget& target, bool store, UseCaseFile* file);

} // namespace tervox::interchange
