/*
 * Carries news of written data to this program's windows and to other programs. announce() builds
 * a payload of topic name, key and origin joined by kSeparator; on a server it goes out through
 * pg_notify, on a file it is inserted into the news table and, outside a transaction, handed to
 * the connection's receiver at once. Inside a transaction it is logged and queued in the
 * connection's state, where it waits for deliverNews(), which passes the queue on, or dropNews(),
 * which discards it. topicNamed() and newsOfPayload() read back what topicName() and newsPayload()
 * write.
 */
#include "news.h"

#include "connection_state.h"
#include "sql.h"
#include "transaction.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <QVariant>
#include <utility>

namespace tervox {

namespace {

const QChar kSeparator = QChar(0x1f);

// A DataTopic's number indexes this array and topicNamed() turns the index back into the enum, so
// the order here must follow the enum's.
const QString kTopicNames[] = {
    QStringLiteral("projects"), QStringLiteral("usecases"), QStringLiteral("ratings"),
    QStringLiteral("weights"),  QStringLiteral("holidays"), QStringLiteral("costitems"),
    QStringLiteral("costing"),  QStringLiteral("schedule"), QStringLiteral("organisation"),
    QStringLiteral("summary"),  QStringLiteral("evidence"), QStringLiteral("settings"),
    QStringLiteral("replaced"),
};

NewsReceiver* receiverOf(const QSqlDatabase& db)
{
    const ConnectionState* state = connectionState(db);
    return state ? state->receiver : nullptr;
}

// A file's news also goes into its news table, for the other programs
// working on the file (file_news.h); the last rows are kept.
const QString kLogNews = QStringLiteral(
    "INSERT INTO tmcqv_news (fmc_qv_topic, fmc_qv_key, fmc_qv_origin) VALUES (?, ?, ?)");
const QString kPruneNews = QStringLiteral("DELETE FROM tmcqv_news WHERE rowkey <= ?");
constexpr qint64 kNewsKept = 1000;

Result<> logNews(const QSqlDatabase& db, const DataNews& news)
{
    const Result<QSqlQuery> q =
        runSql(db, kLogNews, {kTopicNames[int(news.topic)], news.key, news.origin});
    if (!q) return q.failure();
    // Pruning runs only when the new rowkey is above kNewsKept and a multiple of 100: at rowkey
    // 1200 the rows up to 200 are deleted, leaving 201 to 1200, the last 1000.
    const qint64 logged = q->lastInsertId().toLongLong();
    if (logged > kNewsKept && logged % 100 == 0)
        if (const Result<QSqlQuery> pruned = runSql(db, kPruneNews, {logged - kNewsKept}); !pruned)
            return pruned.failure();
    return {};
}

void send(const QSqlDatabase& db, const QStringList& payloads)
{
    NewsReceiver* receiver = receiverOf(db);
    if (!receiver) return;
    // Payloads that do not parse are skipped without notice.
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
    // For example, process 12 with connection "main" gives "12:main"; fromThisProgram() tests the
    // prefix with its colon, so process 12 does not take "123:main" for its own.
    return QString::number(QCoreApplication::applicationPid()) + u':' + connectionName;
}

QString newsPayload(const DataNews& news)
{
    return kTopicNames[int(news.topic)] + kSeparator + news.key + kSeparator + news.origin;
}

QString topicName(DataTopic topic)
{
    return kTopicNames[int(topic)];
}

std::optional<DataTopic> topicNamed(const QString& name)
{
    for (int t = 0; t < int(std::size(kTopicNames)); ++t)
        if (kTopicNames[t] == name) return static_cast<DataTopic>(t);
    return std::nullopt;
}

bool fromThisProgram(const QString& origin)
{
    return origin.startsWith(QString::number(QCoreApplication::applicationPid()) + u':');
}

std::optional<DataNews> newsOfPayload(const QString& payload)
{
    const QStringList parts = payload.split(kSeparator);
    // A key or origin that holds the separator splits into more than three parts and is refused.
    if (parts.size() != 3) return std::nullopt;
    if (const std::optional<DataTopic> topic = topicNamed(parts.at(0)))
        return DataNews{*topic, parts.at(1), parts.at(2)};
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
    // Outside a transaction the insert stands on its own, so this program's receiver hears the
    // news at once.
    if (!inTransaction(db)) {
        if (const Result<> logged = logNews(db, {topic, key, originOf(db)}); !logged) return logged;
        send(db, {payload});
        return {};
    }
    if (ConnectionState* state = connectionState(db)) {
        // The same payload announced twice in one transaction is logged and queued once.
        if (state->pendingNews.contains(payload)) return {};
        // Logged inside the transaction: other programs hear it only if it commits.
        if (const Result<> logged = logNews(db, {topic, key, originOf(db)}); !logged) return logged;
        state->pendingNews << payload;
    }
    return {};
}

void setNewsReceiver(const QSqlDatabase& db, NewsReceiver* receiver)
{
    if (ConnectionState* state = connectionState(db)) state->receiver = receiver;
}

void deliverNews(const QSqlDatabase& db)
{
    ConnectionState* state = connectionState(db);
    if (!state || state->pendingNews.isEmpty()) return;
    // The queue is emptied before sending, so news that a receiver announces during delivery lands
    // in a fresh queue rather than the one being walked.
    const QStringList pending = std::exchange(state->pendingNews, {});
    send(db, pending);
}

void dropNews(const QSqlDatabase& db)
{
    if (ConnectionState* state = connectionState(db)) state->pendingNews.clear();
}

} // namespace tervox
