/*
 * Rebuilds the estimation summary on a worker thread while an optional progress bar shows how far
 * it has got. The worker posts progress and its final result back to this object's thread as
 * queued calls. ended then joins the thread and emits finished. A second start while a run is
 * going does nothing.
 */
#include "summary_rebuild_task.h"

#include "estimation_summary.h"
#include "store/database.h"

#include <QProgressBar>
#include <QThread>

namespace tervox {

SummaryRebuildTask::SummaryRebuildTask(Database* database, QProgressBar* bar, QObject* parent)
    : QObject(parent), database_(database), bar_(bar)
{
}

SummaryRebuildTask::~SummaryRebuildTask()
{
    if (!thread_) return;
    // Waits for a running rebuild before deleting its thread.
    thread_->wait();
    delete thread_;
}

void SummaryRebuildTask::start()
{
    if (thread_) return;
    // With no database, the task ends at once and emits finished before start returns.
    if (!database_) return ended(QStringLiteral("No database is open."));
    if (bar_) {
        bar_->setRange(0, 0); // busy until the first count comes
        bar_->show();
    }
    Database* database = database_;
    thread_ = QThread::create([this, database] {
        const Result<> rebuilt = estimationdata(*database, [this](qint64 done, qint64 total) {
            QMetaObject::invokeMethod(
                this, [this, done, total] { progressed(done, total); }, Qt::QueuedConnection);
        });
        QMetaObject::invokeMethod(
            this, [this, error = rebuilt.error()] { ended(error); }, Qt::QueuedConnection);
    });
    thread_->start();
}

void SummaryRebuildTask::progressed(qint64 done, qint64 total)
{
    if (!bar_ || total <= 0) return;
    bar_->setRange(0, 1000);
    // Progress is scaled to 0..1000 in 64-bit arithmetic before narrowing: 3,000,000 done of
    // 12,000,000 gives 250.
    bar_->setValue(int(done * 1000 / total));
}

void SummaryRebuildTask::ended(const QString& error)
{
    if (thread_) {
        // The worker has already posted this call as its last step, so the wait only joins its
        // end. Clearing the pointer lets start run again.
        thread_->wait();
        delete thread_;
        thread_ = nullptr;
    }
    if (bar_) bar_->hide();
    Q_EMIT finished(error);
}

QProgressBar* makeRebuildBar(QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QStringLiteral("pgb_summary"));
    bar->setFormat(QStringLiteral("Estimation summary"));
    bar->setTextVisible(true);
    bar->setToolTip(QStringLiteral("The estimation summary of all projects is being rebuilt"));
    bar->hide();
    return bar;
}

} // namespace tervox
