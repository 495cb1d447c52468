#pragma once
// What the store keeps about one open connection, shared by every copy of its
// QSqlDatabase: whether a transaction of ours is open, the news announced in
// it, and who hears the connection's news. Made on first use as a child of
// the connection's driver (so it goes with the connection), it lets a
// transaction begin and end without touching the driver's properties.

#include <QObject>
#include <QSqlDatabase>
#include <QStringList>

namespace tervox {

class NewsReceiver;

class ConnectionState : public QObject {
public:
    using QObject::QObject;

    bool transactionOpen = false;
    QStringList pendingNews;
    NewsReceiver* receiver = nullptr;
};

// The connection's state; null for a connection without a driver.
ConnectionState* connectionState(const QSqlDatabase& db);

} // namespace tervox
