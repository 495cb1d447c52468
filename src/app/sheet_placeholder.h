#pragma once

class QWidget;

namespace tervox {
// Stands in for the estimation sheet until it is built.
QWidget* makeSheetPlaceholder();
} // namespace tervox
