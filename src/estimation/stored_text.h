#pragma once
// Values as the estimation tables store them.

#include <QString>
#include <QVariant>

namespace tervox::estimation {

// A text for a text column: an empty text is stored as "" rather than NULL.
QVariant textValue(const QString& text);

} // namespace tervox::estimation
