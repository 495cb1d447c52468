#pragma once
// Hearing what other programs store in the same database file. A file has no
// notifications: every write that announces news also leaves it in the
// file's news table (news.h), and this watcher asks the engine a few times a
// second whether another connection committed since it last asked (the
// file's data version, a question that reads no table). Only then does it
// read the news rows that came, and it passes on those of other programs:
// this program's own were heard at their commit already.

#include "news.h"

#include <QObject>
#include <QString>
#include <functional>

class QTimer;

namespace tervox {

class FileNewsWatcher : public QObject {
    Q_OBJECT
public:
    // Watches through a connection of its own named `connectionName`, opened
    // read-only onto `path`; `hear` gets each piece of news of another
    // program, on this object's thread.
    FileNewsWatcher(const QString& path, const QString& connectionName,
                    std::function<void(const DataNews&)> hear, QObject* parent = nullptr);
    ~FileNewsWatcher() override;

    // Opens the connection and starts watching; the reason when it cannot.
    Result<> start();
    // Looks once now (the timer does it every kIntervalMs).
    void look();

    static constexpr int kIntervalMs = 250;

private:
    QString path_;
    QString name_;
    std::function<void(const DataNews&)> hear_;
    QTimer* timer_;
    qint64 dataVersion_ = -1;
    qint64 lastSeen_ = 0;
};

} // namespace tervox
