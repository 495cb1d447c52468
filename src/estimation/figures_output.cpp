/*
 * Formats the figures from namedFigures either as padded text lines or as one compact JSON object,
 * a missing text showing as "none" or null.
 */
#include "figures_output.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tervox::ucp {

QString figuresAsText(const Totals& totals, const Figures& figures)
{
    const auto named = namedFigures(totals, figures);
    qsizetype width = 0;
    // Names are padded to the longest name plus two blanks, so the texts line up in one column.
    for (const auto& [name, text] : named)
        width = std::max(width, name.size());
    QString out;
    for (const auto& [name, text] : named)
        out += name.leftJustified(width + 2) + text.value_or(QStringLiteral("none")) + u'\n';
    return out;
}

QString figuresAsJson(const Totals& totals, const Figures& figures)
{
    QJsonObject object;
    for (const auto& [name, text] : namedFigures(totals, figures))
        object.insert(name, text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null));
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) + u'\n';
}

} // namespace tervox::ucp
