/*
 * Gives one window its own named database connection: each instance takes a process-unique name
 * from an atomic counter, registers with its Database on construction and unregisters before
 * closing on destruction.
 */
#include "con_class.h"

#include "database.h"

#include <QAtomicInteger>

namespace tervox {

namespace {
QAtomicInteger<quint64> connectionCounter;
} // namespace

ConClass::ConClass(Database* database)
    : database_(database),
      name_(QStringLiteral("tervox-cn-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
    if (database_) database_->attach(this);
}

ConClass::~ConClass()
{
    if (database_) database_->detach(this);
    conclose();
}

Result<> ConClass::conopen(Prompter* prompter)
{
    // The connection is closed before opening and again after a failure, so the name never keeps a
    // half-open connection.
    conclose();
    Result<QSqlDatabase> db =
        database_ ? database_->open(name_)
                  : Result<QSqlDatabase>(Failure{QStringLiteral("No database is open.")});
    if (db) return {};
    conclose();
    if (prompter) prompter->plain(kAppTitle, db.error());
    return db.failure();
}

void ConClass::conclose()
{
    closeConnection(name_);
}

QSqlDatabase ConClass::cn() const
{
    return QSqlDatabase::database(name_, false);
}

bool ConClass::isOpen() const
{
    return QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen();
}

bool ConClass::isOriginOf(const QString& origin) const
{
    return origin == originOf(name_);
}

} // namespace tervox
