#pragma once
// The one way a statement is run: prepared, every value bound in order, run,
// and its failure turned into a Result with the engine's reason in plain
// words. No other code prepares or runs SQL, so none is ever left unchecked.

#include "location.h"
#include "result.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace tervox {

// The engine behind a connection.
Engine engineOf(const QSqlDatabase& db);
bool onServer(const QSqlDatabase& db);

// The engine's reason for a failure, said plainly where the user can act on
// it; a lost race (serialisation failure, deadlock) is marked as one.
Failure failureOf(const QSqlError& error);
// "The database file is damaged (`problem`).", marked as damage: what every
// finding of damage, by the engine or by a check, says.
Failure damageFailure(const QString& problem);

// Prepares `sql` on `db`, binds `values` in order and runs it. The query
// stands before its first row; read it forward. Other statements may run on
// the connection while it is read: none of its rows is lost.
Result<QSqlQuery> runSql(const QSqlDatabase& db, const QString& sql,
                         const QVariantList& values = {});

// Runs a command of the engine's own that takes no values and that a server
// refuses to prepare (SET, BEGIN): its text is fixed by the program.
Result<> runCommand(const QSqlDatabase& db, const QString& sql);

// The first column of the first row of `sql`; an invalid QVariant when it
// gives no row.
Result<QVariant> scalar(const QSqlDatabase& db, const QString& sql,
                        const QVariantList& values = {});

// How many rows the statement changed.
Result<qint64> changedRows(const QSqlDatabase& db, const QString& sql,
                           const QVariantList& values = {});

// A statement prepared once and run for many rows (bulk copies and imports).
class Statement {
public:
    static Result<Statement> prepare(const QSqlDatabase& db, const QString& sql);
    // Binds `values` in order and runs the statement once more.
    Result<> run(const QVariantList& values);
    // The rows of the last run.
    QSqlQuery& query() { return query_; }

private:
    explicit Statement(QSqlQuery query) : query_(std::move(query)) {}
    QSqlQuery query_;
};

// The name of a table or column for SQL text, quoted when it needs to be.
QString quotedName(const QSqlDatabase& db, const QString& name);

// A null value of a double or text column, for binding.
QVariant nullDouble();
QVariant nullText();

} // namespace tervox
