#include "news.h"

#include "sql.h"
#include "transaction.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <QVariant>

namespace tervox {

namespace {

const char* const kReceiverProperty = "tervoxNewsReceiver";
const char* const kPendingProperty = "tervoxPendingNews";
const QChar kSeparator = QChar(0x1f);

const QString kTopicNames[] = {
    QStringLiteral("projects"), QStringLiteral("usecases"), QStringLiteral("ratings"),
    QStringLiteral("weights"),  QStringLiteral("holidays"), QStringLiteral("costitems"),
    QStringLiteral("costing"),  QStringLiteral("schedule"), QStringLiteral("organisation"),
    QStringLiteral("summary"),  QStringLiteral("evidence"), QStringLiteral("settings"),
    QStringLiteral("replaced"),
};

NewsReceiver* receiverOf(const QSqlDatabase& db)
{
    const QSqlDriver* d = db.driver();
    return d ? reinterpret_cast<NewsReceiver*>(d->property(kReceiverProperty).value<quintptr>())
             : nullptr;
}

void send(const QSqlDatabase& db, const QStringList& payloads)
{
    NewsReceiver* receiver = receiverOf(db);
    if (!receiver) return;
    for (const QString& p : payloads)
        if (const auto news = newsOfPayload(p)) receiver->receive(*news);
}

} // namespace

QString originOf(const QSqlDatabase& db)
{
    return originOf(db.connectionName());
}

QString originOf(const QString& connectionName)
{
    return QString::number(QCoreApplication::applicationPid()) + u':' + connectionName;
}

QString newsPayload(const DataNews& news)
{
    return kTopicNames[int(news.topic)] + kSeparator + news.key + kSeparator + news.origin;
}

std::optional<DataNews> newsOfPayload(const QString& payload)
{
    const QStringList parts = payload.split(kSeparator);
    if (parts.size() != 3) return std::nullopt;
    for (int t = 0; t < int(std::size(kTopicNames)); ++t)
        if (kTopicNames[t] == parts.at(0))
            return DataNews{static_cast<DataTopic>(t), parts.at(1), parts.at(2)};
    return std::nullopt;
}

Result<> announce(const QSqlDatabase& db, DataTopic topic, const QString& key)
{
    const QString payload = newsPayload({topic, key, originOf(db)});
    // A server holds the notification until the commit and drops it with a
    // rollback, and tells every listening program, this one included.
    if (onServer(db)) {
        const Result<QSqlQuery> sent =
            runSql(db, QStringLiteral("SELECT pg_notify(?, ?)"), {kNewsChannel, payload});
        if (!sent) return sent.failure();
        return {};
    }
    if (!inTransaction(db)) {
        send(db, {payload});
        return {};
    }
    if (QSqlDriver* d = db.driver()) {
        QStringList pending = d->property(kPendingProperty).toStringList();
        if (!pending.contains(payload)) pending << payload;
        d->setProperty(kPendingProperty, pending);
    }
    return {};
}

void setNewsReceiver(const QSqlDatabase& db, NewsReceiver* receiver)
{
    if (QSqlDriver* d = db.driver())
        d->setProperty(kReceiverProperty,
                       QVariant::fromValue(reinterpret_cast<quintptr>(receiver)));
}

void deliverNews(const QSqlDatabase& db)
{
    QSqlDriver* d = db.driver();
    if (!d) return;
    const QStringList pending = d->property(kPendingProperty).toStringList();
    d->setProperty(kPendingProperty, QVariant());
    send(db, pending);
}

void dropNews(const QSqlDatabase& db)
{
    if (QSqlDriver* d = db.driver()) d->setProperty(kPendingProperty, QVariant());
}

} // namespace tervox
