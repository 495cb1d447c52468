#include "con_class.h"

#include "database.h"

#include <QAtomicInteger>
#include <QFileInfo>

namespace tervox {

namespace {
QAtomicInteger<quint64> connectionCounter;

// Every ConClass alive in the process, for ConnectionPause.
QList<ConClass*>& everyConnection()
{
    static QList<ConClass*> list;
    return list;
}

QString fileKey(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}
} // namespace

ConClass::ConClass(QString databasePath)
    : path_(std::move(databasePath)),
      name_(QStringLiteral("tervox-cn-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
    everyConnection().append(this);
}

ConClass::~ConClass()
{
    everyConnection().removeOne(this);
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

ConnectionPause::ConnectionPause(const QString& databasePath)
{
    const QString key = fileKey(databasePath);
    for (ConClass* con : everyConnection()) {
        if (!con->isOpen() || fileKey(con->databasePath()) != key) continue;
        con->conclose();
        paused_.append(con);
    }
}

ConnectionPause::~ConnectionPause()
{
    resume();
}

QString ConnectionPause::resume()
{
    QStringList errors;
    for (ConClass* con : std::as_const(paused_)) {
        if (!everyConnection().contains(con)) continue;
        const QString error = con->conopen(nullptr);
        if (!error.isEmpty()) errors << error;
    }
    paused_.clear();
    errors.removeDuplicates();
    return errors.join(QStringLiteral("; "));
}

} // namespace tervox
