#include "con_class.h"

#include "database.h"

#include <QAtomicInteger>

namespace tervox {

namespace {
QAtomicInteger<quint64> connectionCounter;
}

ConClass::ConClass(QString databasePath)
    : path_(std::move(databasePath)),
      name_(QStringLiteral("tervox-cn-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
}

ConClass::~ConClass()
{
    conclose();
}

QString ConClass::conopen(Prompter* prompter)
{
    conclose();
    QString error;
    openConnection(name_, path_, &error);
    if (!error.isEmpty()) {
        conclose();
        if (prompter) prompter->plain(kAppTitle, error);
        return error;
    }
    return {};
}

void ConClass::conclose()
{
    if (!QSqlDatabase::contains(name_)) return;
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase ConClass::cn() const
{
    return QSqlDatabase::database(name_, false);
}

bool ConClass::isOpen() const
{
    return QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen();
}

} // namespace tervox
