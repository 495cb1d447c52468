/*
 * Copies at most maxLength UTF-16 units, dropping units outside XML 1.0's ranges, lone surrogates
 * included; a surrogate pair is kept only when both halves fit, and copying stops otherwise.
 */
#include "xml_text.h"

namespace tervox::interchange {

QString xmlText(const QString& text, int maxLength)
{
    QString out;
    out.reserve(std::min<qsizetype>(text.size(), maxLength));
    for (qsizetype i = 0; i < text.size() && out.size() < maxLength; ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            if (out.size() + 2 > maxLength) break;
            out += c;
            out += text[++i];
            continue;
        }
        const char16_t u = c.unicode();
        const bool allowed = u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u < 0xD800) ||
                             (u >= 0xE000 && u <= 0xFFFD);
        if (allowed) out += c;
    }
    return out;
}

} // namespace tervox::interchange
