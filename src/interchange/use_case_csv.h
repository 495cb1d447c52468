#pragma once
// A project's use case list as CSV: read from a spreadsheet's file, every row
// checked as the estimation sheet checks a use case typed into it, and
// stored whole or not at all; and written back in the same form, so that an
// export imported into an empty project gives the same list and figures.

#include "common/csv.h"
#include "estimation/estimate.h"
#include "estimation/sheet_checks.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace tervox::interchange {

// The header an export writes; an import matches columns by these names
// without regard to case ("name" for "use case" too).
inline const QStringList kUseCaseColumns = {
    QStringLiteral("module"),         QStringLiteral("use case"),
    QStringLiteral("complexity"),     QStringLiteral("simple actors"),
    QStringLiteral("average actors"), QStringLiteral("complex actors")};

// What the sheet's boxes can hold at all: the use case name box takes 25
// characters, an actor count box 3 digits or points.
inline constexpr int kUseCaseNameLength = 25;
inline constexpr int kActorCountLength = 3;

struct UseCaseRow {
    int line = 0;                 // line of the file the row starts on
    estimation::EntryTexts entry; // as read; an empty count reads "0"
    QString complexity;           // "Simple", "Average", "Complex" or empty
    QString complexityRead;       // the complexity as the file gives it
    QString verdict;              // empty when accepted, else why not
    QString fileProblem;          // what reading the file found wrong with the row
    bool accepted() const { return verdict.isEmpty(); }
};

struct UseCaseFile {
    QList<UseCaseRow> rows;
    QString error; // why the file cannot be imported at all; empty when it can
    int refused() const;
    // The refused rows as "Line N: verdict", one per line, the first `max`.
    QString refusals(int max = 10) const;
};

// The rows of a CSV text with the checks that need no database: the
// columns, the shape of each row, the complexity and what the boxes hold.
UseCaseFile readUseCases(const csv::Table& table);
UseCaseFile readUseCaseFile(const QString& path);

struct UseCaseTarget {
    QString projectId;
    bool replace = false;        // empty the project's list first
    QString productivity;        // the productivity text written into the project's use cases
    estimation::Factors factors; // TCF and EF for the recount
};

// Gives every row of `file` its verdict: the sheet's checks for a new use
// case, in order, with its messages, the duplicate rule seeing the project's
// stored use cases (none with `replace`) and the rows accepted before it.
// With `store` and no row refused, the accepted rows are added in one
// transaction that ends in one full recount (given back); otherwise nothing
// is written. Fails only when the database fails.
Result<std::optional<estimation::Recount>>
importUseCases(const QSqlDatabase& db, const UseCaseTarget& target, bool store, UseCaseFile* file);

// The project's use cases as CSV: the header above, then one row each in
// list order; UTF-8 with a byte order mark, commas, CR LF.
QByteArray writeUseCases(const QList<estimation::StoredUseCase>& rows);

} // namespace tervox::interchange
