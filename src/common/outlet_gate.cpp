/*
 * Holds the process's single gate: a wait function and the canonical path of the database whose
 * commits it holds, both behind one mutex. Setting replaces both together; passing and checking
 * copy them under the lock and then work without it.
 */
#include "outlet_gate.h"

#include <QFileInfo>
#include <mutex>

namespace tervox {

namespace {

std::mutex gateMutex;
std::function<QString()> gate;
QString gatedFile; // canonical; empty for every file

} // namespace

void setOutletGate(std::function<QString()> wait, const QString& databaseFile)
{
    const QString canonical =
        databaseFile.isEmpty() ? QString() : QFileInfo(databaseFile).canonicalFilePath();
    const std::lock_guard lock(gateMutex);
    gate = std::move(wait);
    gatedFile = canonical;
}

void clearOutletGate()
{
    setOutletGate({});
}

QString passOutletGate()
{
    std::function<QString()> wait;
    {
        const std::lock_guard lock(gateMutex);
        wait = gate;
    }
    // The wait runs outside the lock, so it may block for long without holding up a concurrent set
    // or clear.
    return wait ? wait() : QString();
}

bool gatesCommitsTo(const QString& path)
{
    QString file;
    {
        const std::lock_guard lock(gateMutex);
        if (!gate) return false;
        file = gatedFile;
    }
    return file.isEmpty() || QFileInfo(path).canonicalFilePath() == file;
}

} // namespace tervox
