#pragma once
// The actor classes an estimator chose for a project's model
// (tmcqv_actor_class), by actor name in capitals.

#include "store/result.h"
#include "use_case_model.h"

#include <QHash>
#include <QSqlDatabase>

namespace tervox::interchange {

// The classes chosen before, by actor name in capitals.
Result<QHash<QString, QString>> storedActorClasses(const QSqlDatabase& db,
                                                   const QString& projectId);

// Keeps the class of every actor whose class differs from what its
// stereotypes give, and forgets the choice for those whose class is that;
// actors of other models stay as they are.
Result<> storeActorClasses(const QSqlDatabase& db, const QString& projectId,
                           const QList<DerivedActor>& actors);

} // namespace tervox::interchange
