#pragma once
// News of stored changes, so that windows showing the same data refresh
// themselves. A write announces what it changed inside its transaction; the
// news goes out when the transaction commits, never for one rolled back. On a
// server every user's program hears it (PostgreSQL notifications); on an
// SQLite file the windows of the same program hear it at once, and other
// programs on the same file from its news table (file_news.h).

#include "result.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace tervox {

enum class DataTopic {
    Projects,     // the project register
    UseCases,     // a project's use case list and its recount
    Ratings,      // a project's factor ratings and productivity
    Weights,      // the factor descriptions and weights
    Holidays,     // the holiday calendar
    CostItems,    // the cost item catalogue
    Costing,      // a project's costing
    Schedule,     // a project's stored schedule
    Organisation, // the organisation details
    Summary,      // the estimation summary and the projects' efforts
    Evidence,     // actual efforts and the imported history
    Settings,     // the settings
    Replaced,     // the whole database was replaced (a restore)
};

struct DataNews {
    DataTopic topic = DataTopic::Projects;
    QString key;    // what of the topic changed, e.g. a project's identifier; may be empty
    QString origin; // the connection that stored it (originOf)
};

// The channel a server's news travels on.
inline const QString kNewsChannel = QStringLiteral("tervox_news");

// Announces a change made on `db`; inside a transaction it goes out when the
// transaction commits.
Result<> announce(const QSqlDatabase& db, DataTopic topic, const QString& key = {});

// Names news sent through one connection: the process and the connection,
// so that a window can tell its own stores from others'.
QString originOf(const QSqlDatabase& db);
QString originOf(const QString& connectionName);

// The name a topic travels by (a server's notification, a file's news table),
// and back.
QString topicName(DataTopic topic);
std::optional<DataTopic> topicNamed(const QString& name);
// Whether news was sent by this very program (any of its connections).
bool fromThisProgram(const QString& origin);

// The text a server carries, and back.
QString newsPayload(const DataNews& news);
std::optional<DataNews> newsOfPayload(const QString& payload);

// Who hears the news of a connection in this process (the Database that
// handed it out). Set once when the connection opens.
class NewsReceiver {
public:
    virtual ~NewsReceiver() = default;
    virtual void receive(const DataNews& news) = 0;
};
void setNewsReceiver(const QSqlDatabase& db, NewsReceiver* receiver);

// Called by the transaction: sends what it announced, or forgets it.
void deliverNews(const QSqlDatabase& db);
void dropNews(const QSqlDatabase& db);

} // namespace tervox
