/*
 * Polls a read-only connection of its own for commits by other connections and turns new rows of
 * the news table into DataNews for the callback. start() must run first: it opens the connection
 * and records the current data version and the highest rowkey, so only rows added after it are
 * passed on. The timer then calls look() every kIntervalMs, which compares the data version, reads
 * the rows past lastSeen_ in rowkey order, and skips rows whose topic is unknown or whose origin
 * is this process.
 */
#include "file_news.h"

#include "connection.h"
#include "location.h"
#include "sql.h"

#include <QTimer>
#include <QVariant>

namespace tervox {

namespace {

const QString kDataVersion = QStringLiteral("PRAGMA data_version");
const QString kLastNews = QStringLiteral("SELECT MAX(rowkey) FROM tmcqv_news");
const QString kNewsSince =
    QStringLiteral("SELECT rowkey, fmc_qv_topic, fmc_qv_key, fmc_qv_origin FROM tmcqv_news "
                   "WHERE rowkey > ? ORDER BY rowkey");

} // namespace

FileNewsWatcher::FileNewsWatcher(const QString& path, const QString& connectionName,
                                 std::function<void(const DataNews&)> hear, QObject* parent)
    : QObject(parent), path_(path), name_(connectionName), hear_(std::move(hear)),
      timer_(new QTimer(this))
{
    timer_->setInterval(kIntervalMs);
    connect(timer_, &QTimer::timeout, this, &FileNewsWatcher::look);
}

FileNewsWatcher::~FileNewsWatcher()
{
    closeConnection(name_);
}

Result<> FileNewsWatcher::start()
{
    const Result<QSqlDatabase> db = openConnection(name_, fileLocation(path_), Access::ReadOnly);
    if (!db) {
        closeConnection(name_);
        return db.failure();
    }
    const Result<QVariant> version = scalar(*db, kDataVersion);
    // An empty news table gives a null MAX, which toLongLong() turns into 0, so every row added
    // later is read.
    const Result<QVariant> last = scalar(*db, kLastNews);
    if (!version || !last) {
        closeConnection(name_);
        // Whichever of the two queries failed supplies the reason, and the connection is closed
        // before returning, as when opening fails.
        return Failure{QStringLiteral("Other programs' changes to the database file cannot be "
                                      "heard: ") +
                       (version ? last.error() : version.error())};
    }
    dataVersion_ = version->toLongLong();
    lastSeen_ = last->toLongLong();
    timer_->start();
    return {};
}

void FileNewsWatcher::look()
{
    // Looked up without opening: before start(), or after a start() that failed, the connection is
    // not open and the look does nothing.
    const QSqlDatabase db = QSqlDatabase::database(name_, false);
    if (!db.isOpen()) return;
    // The data version changes with every commit of another connection,
    // this program's own included.
    const Result<QVariant> version = scalar(db, kDataVersion);
    if (!version || version->toLongLong() == dataVersion_) return;
    dataVersion_ = version->toLongLong();
    QList<DataNews> heard;
    {
        Result<QSqlQuery> q = runSql(db, kNewsSince, {lastSeen_});
        if (!q) return;
        while (q->next()) {
            // lastSeen_ moves past every row, skipped ones included, so no row is read twice.
            lastSeen_ = q->value(0).toLongLong();
            const std::optional<DataTopic> topic = topicNamed(q->value(1).toString());
            const QString origin = q->value(3).toString();
            if (topic && !fromThisProgram(origin))
                heard.append({*topic, q->value(2).toString(), origin});
        }
    }
    // Heard once the query is done, so that no read stays open while the
    // windows read what changed.
    for (const DataNews& news : std::as_const(heard))
        hear_(news);
}

} // namespace tervox
