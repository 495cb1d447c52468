/*
 * Formats the figures that ucp::namedFigures names. In text, each name is padded to the longest
 * name plus two spaces. In JSON, each name keys its text. An absent text prints as "none" in text
 * and as null in JSON, and figuresAsJson is figuresObject written compactly on one line.
 */
#include "figures_output.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tervox::cli {

QString figuresAsText(const ucp::Totals& totals, const ucp::Figures& figures)
{
    const auto named = ucp::namedFigures(totals, figures);
    qsizetype width = 0;
    for (const auto& [name, text] : named)
        width = std::max(width, name.size());
    QString out;
    for (const auto& [name, text] : named)
        out += name.leftJustified(width + 2) + text.value_or(QStringLiteral("none")) + u'\n';
    return out;
}

QJsonObject figuresObject(const ucp::Totals& totals, const ucp::Figures& figures)
{
    QJsonObject object;
    for (const auto& [name, text] : ucp::namedFigures(totals, figures))
        object.insert(name, text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null));
    return object;
}

QString figuresAsJson(const ucp::Totals& totals, const ucp::Figures& figures)
{
    return QString::fromUtf8(
               QJsonDocument(figuresObject(totals, figures)).toJson(QJsonDocument::Compact)) +
           u'\n';
}

} // namespace tervox::cli
