#pragma once
// The rebuild of the whole estimation summary for a window that must stay
// usable meanwhile: it runs on a thread of its own, through a connection of
// its own, tells how far it has come and when it is done (on the window's
// thread), and a progress bar shows it at work. At 100,000 projects the
// rebuild takes about a second; the window opens and answers at once.

#include <QObject>
#include <QString>

class QProgressBar;
class QThread;
class QWidget;

namespace tervox {

class Database;

class SummaryRebuildTask : public QObject {
    Q_OBJECT
public:
    // `bar` (may be null) is shown while the rebuild runs.
    SummaryRebuildTask(Database* database, QProgressBar* bar, QObject* parent = nullptr);
    // Waits for a rebuild under way.
    ~SummaryRebuildTask() override;

    // Starts a rebuild, unless one is under way (its outcome then serves).
    void start();
    bool running() const { return thread_ != nullptr; }

Q_SIGNALS:
    // Empty on success, else why the summary was not rebuilt.
    void finished(const QString& error);

private:
    void progressed(qint64 done, qint64 total);
    void ended(const QString& error);

    Database* database_;
    QProgressBar* bar_;
    QThread* thread_ = nullptr;
};

// The bar a window shows while its summary is rebuilt: hidden until then.
QProgressBar* makeRebuildBar(QWidget* parent);

} // namespace tervox
