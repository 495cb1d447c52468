#include "outlet_gate.h"

#include <mutex>

namespace tervox {

namespace {

std::mutex gateMutex;
std::function<QString()> gate;

} // namespace

void setOutletGate(std::function<QString()> wait)
{
    const std::lock_guard lock(gateMutex);
    gate = std::move(wait);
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
    return wait ? wait() : QString();
}

} // namespace tervox
