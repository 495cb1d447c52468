#pragma once
// The rules of one row of the estimation summary, shared by the full rebuild
// and by the refresh of the projects that changed: which technique a text
// names, where each technique keeps its figures, how one project's result
// rows fold into a size and an effort, and where the row stands in the
// summary. Both write a row by the same statements, so a project's row is the
// same whichever of them wrote it.

#include "store/result.h"
#include "store/sql.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

namespace tervox::summary {

enum class Technique {
    None,
    ObjectPoints,
    FunctionPoints,
    TaskBased,
    UseCasePoints,
    Loc,
    Cocomo,
    Fpa2
};

// Exact, letter case included; an empty or unknown text matches none.
Technique techniqueOf(const QVariant& tech);

// Summary rows are grouped by technique text in ascending order, letter case
// aside as the database's text order has it (an empty technique first), and
// in insertion order within one technique: whether `a`'s group comes before
// `b`'s.
bool groupBefore(const QVariant& a, const QVariant& b);

// Lines of code and Mark II take the productivity of the first project row
// with the project's key, which may belong to any technique.
bool waitsForProductivity(Technique technique);

// The result table of a technique that has one, with the names of its key
// column and of its figure columns in the order they are checked.
struct Source {
    Technique technique;
    const char* table;
    const char* key;
    const char* columns[2];
};
const QList<Source>& sources();
const Source* sourceOf(Technique technique);
// The key and figures of every row of the table, in insertion order; with
// `oneKey`, of the rows whose key is the value bound (letter case aside as
// far as the engine's upper() goes: the caller compares textKey()s).
QString sourceSql(const Source& source, bool oneKey);

QString tableError(const QString& table, const QString& engineText);

using Figure = std::optional<double>; // empty is an empty value

// A figure read from a technique table: Null and empty text stay empty,
// numbers and numeric texts give their value; anything else is refused.
bool readFigure(const QVariant& value, Figure* out);
// Two decimals, ties to even; an empty value stays empty.
Figure r2(Figure value);
QVariant variantOf(Figure value);
// Whether a stored value already holds the figure.
bool sameValue(const QVariant& stored, const Figure& wanted);

// The first value of a project's result rows that is not a number: it stops
// the summary, reported against the project.
struct BadValue {
    const char* column = nullptr;
    QVariant value;
};

// What one technique table says about one project key, folded row by row as
// the table is read, so that only this and not the rows is held.
struct KeyFigures {
    std::optional<BadValue> bad;
    Figure size;
    Figure effort;
    float lines = 0; // lines of code, summed in single precision
};

// Folds the result row `q` stands on (the key first, then the figures) into
// `f`, the figures of its key so far; `first` when it is the key's first row.
void foldResultRow(const Source& source, const QSqlQuery& q, int figureColumns, KeyFigures& f,
                   bool first);

// What a project's branch produces: its summary row's figures and, when the
// branch writes it, the project's new effort.
struct Outcome {
    Figure size;
    Figure pd;
    std::optional<Figure> estime;
};

// "project "ID" (TECH): COLUMN is VALUE, not a number".
QString badValueText(const QVariant& id, const QVariant& tech, const char* column,
                     const QVariant& value);

// The outcome of a project of every technique but Mark II, from the figures
// of its key in its technique's table (null when the table has no row of
// it) and the productivity of its key; the failure text when a value is not
// a number.
QString outcomeOf(Technique technique, const QVariant& id, const QVariant& tech,
                  const KeyFigures* found, const QVariant& productivity, Outcome* out);

// Writes summary rows at their places: (place, project row key, outcome)
// each, the texts copied from the project row. A row already there is
// written only when it changes.
class SummaryWriter {
public:
    explicit SummaryWriter(QSqlDatabase db) : db_(std::move(db)) {}
    // Rows placed one after the other from `firstPlace`.
    QString write(qint64 firstPlace, const QList<std::pair<qint64, Outcome>>& rows);
    // Project efforts: (project row key, effort) each.
    QString writeEfforts(const QList<std::pair<qint64, Figure>>& efforts);

private:
    QSqlDatabase db_;
    std::optional<Statement> insert_;
    int preparedRows_ = 0;
};

// Rows written by one statement.
inline constexpr int kRowsPerInsert = 100;

} // namespace tervox::summary
