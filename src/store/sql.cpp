#include "sql.h"

#include <QSqlDriver>
#include <QVariant>

namespace tervox {

namespace {

const QString kReadOnlyText = QStringLiteral("The database can only be read here (its file or "
                                             "folder is read-only); nothing can be stored.");
const QString kBusyText = QStringLiteral("The database is busy: another window, program or user "
                                         "is writing to it. Nothing was stored; try again.");

// A server's message without its severity word, its position marker and the
// code in brackets that the driver appends: its first line.
QString serverText(const QString& text)
{
    QString line = text.trimmed().section(u'\n', 0, 0).trimmed();
    for (const QString& severity :
         {QStringLiteral("ERROR:"), QStringLiteral("FATAL:"), QStringLiteral("PANIC:")})
        if (line.startsWith(severity)) line = line.mid(severity.size()).trimmed();
    return line;
}

// A file's rows are read as they are found. A server's driver would stream
// a forward-only query's rows and drop those not yet read as soon as another
// statement runs on the connection (a rebuild that writes while it reads
// would lose all but its first rows); its results are taken whole instead.
void readWhole(QSqlQuery& q, const QSqlDatabase& db)
{
    q.setForwardOnly(!onServer(db));
}

} // namespace

Engine engineOf(const QSqlDatabase& db)
{
    return db.driverName() == QStringLiteral("QPSQL") ? Engine::PostgreSQL : Engine::SQLite;
}

bool onServer(const QSqlDatabase& db)
{
    return engineOf(db) == Engine::PostgreSQL;
}

Failure failureOf(const QSqlError& e)
{
    const QString code = e.nativeErrorCode();
    // SQLite: 5 busy, 6 locked, 8 read-only. PostgreSQL: 55P03 lock not
    // available (the lock timeout ran out), 40001 serialisation failure,
    // 40P01 deadlock.
    if (code == QStringLiteral("8")) return {kReadOnlyText};
    if (code == QStringLiteral("5") || code == QStringLiteral("6") ||
        code == QStringLiteral("55P03"))
        return {kBusyText};
    // SQLite's 11: the file's pages or indexes do not hold together (its
    // extended codes keep 11 in their low byte; a server's codes have five
    // characters).
    bool numeric = false;
    const int engineCode = code.toInt(&numeric);
    if (numeric && code.size() < 5 && (engineCode & 0xff) == 11)
        return damageFailure(e.databaseText().trimmed());
    if (code == QStringLiteral("40001") || code == QStringLiteral("40P01"))
        return {QStringLiteral("Another user changed the same data at the same moment; nothing "
                               "was stored. Try again."),
                true};
    const QString db = e.databaseText().trimmed();
    if (db.contains(QStringLiteral("ERROR:")) || db.contains(QStringLiteral("FATAL:")))
        return {serverText(db)};
    return {db.isEmpty() ? e.text().trimmed() : db};
}

Failure damageFailure(const QString& problem)
{
    return {QStringLiteral("The database file is damaged (%1).")
                .arg(problem.isEmpty() ? QStringLiteral("no answer") : problem),
            false, true};
}

Result<QSqlQuery> runSql(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q(db);
    readWhole(q, db);
    // A server prepares only queries and data changes, not table
    // definitions; a statement without values is run as it is there.
    if (values.isEmpty() && onServer(db)) {
        if (!q.exec(sql)) return failureOf(q.lastError());
        return q;
    }
    if (!q.prepare(sql)) return failureOf(q.lastError());
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec()) return failureOf(q.lastError());
    return q;
}

Result<> runCommand(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) return failureOf(q.lastError());
    return {};
}

Result<QVariant> scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    Result<QSqlQuery> q = runSql(db, sql, values);
    if (!q) return q.failure();
    return q->next() ? q->value(0) : QVariant();
}

Result<qint64> changedRows(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    Result<QSqlQuery> q = runSql(db, sql, values);
    if (!q) return q.failure();
    return qint64(q->numRowsAffected());
}

Result<Statement> Statement::prepare(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    readWhole(q, db);
    if (!q.prepare(sql)) return failureOf(q.lastError());
    return Statement(std::move(q));
}

Result<> Statement::run(const QVariantList& values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        query_.bindValue(int(i), values.at(i));
    if (!query_.exec()) return failureOf(query_.lastError());
    return {};
}

QString quotedName(const QSqlDatabase& db, const QString& name)
{
    return db.driver()->escapeIdentifier(name, QSqlDriver::TableName);
}

QVariant nullDouble()
{
    return QVariant(QMetaType::fromType<double>());
}

QVariant nullText()
{
    return QVariant(QMetaType::fromType<QString>());
}

} // namespace tervox
