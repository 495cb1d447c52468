#pragma once
// A project's use case list as a PlantUML use case diagram that the model
// import reads back to the same list, in the same order: the use cases in
// rectangles named after their modules, each use case's class as its
// stereotype (<<Average>>), and as many actors of each class as the use case
// counts, named by their class ("Simple actor 1" <<system>>, "Average actor
// 1" <<interface>>, "Complex actor 1"), linked to it.

#include "estimation/usecase_store.h"

#include <QByteArray>

namespace tervox::interchange {

QByteArray writePlantUml(const QList<estimation::StoredUseCase>& rows);

} // namespace tervox::interchange
