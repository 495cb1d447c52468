/*
 * Maps a null QString to "", so text columns never receive NULL.
 */
#include "stored_text.h"

namespace tervox::estimation {

QVariant textValue(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace tervox::estimation
