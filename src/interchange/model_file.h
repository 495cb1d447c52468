#pragma once
// A model file of any kind the import reads, told apart by its contents:
// XMI (markup), a PlantUML diagram (a line beginning @startuml) or a use case
// text (anything else: Markdown or plain). Files over kMaxModelBytes are
// refused before they are read; a model without use cases is refused too.

#include "use_case_model.h"

#include <QByteArray>

namespace tervox::interchange {

UseCaseModel readModel(const QByteArray& bytes);
UseCaseModel readModelFile(const QString& path);

} // namespace tervox::interchange
