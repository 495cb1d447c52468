/*
 * Maps a null QString to "", so text columns never receive NULL.
 */
#include "sql_exec.h"

namespace tervox::estimation {

QVariant textValue(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace tervox::estimation
