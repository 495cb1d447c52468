/*
 * Finds the store's state for a connection through a pointer kept as an integer property on its
 * driver, creating it on the first call.
 */
#include "connection_state.h"

#include <QSqlDriver>
#include <QVariant>

namespace tervox {

namespace {

const char* const kStateProperty = "tervoxConnectionState";

} // namespace

ConnectionState* connectionState(const QSqlDatabase& db)
{
    QSqlDriver* driver = db.driver();
    if (!driver) return nullptr;
    const QVariant kept = driver->property(kStateProperty);
    // Copies of one QSqlDatabase share a driver, so every copy gets this same object.
    if (kept.isValid()) return reinterpret_cast<ConnectionState*>(kept.value<quintptr>());
    // As the driver's child, it is deleted along with the driver.
    auto* state = new ConnectionState(driver);
    driver->setProperty(kStateProperty, QVariant::fromValue(reinterpret_cast<quintptr>(state)));
    return state;
}

} // namespace tervox
