#include "report_text.h"

#include "common/numbers.h"
#include "common/serial_date.h"

#include <QFontDatabase>
#include <QHash>

namespace tervox::report {

QString resolvedFamily(const QString& family)
{
    // Caches every family asked for, including ones left unresolved, so the font database is
    // queried only once per name.
    static QHash<QString, QString> resolved;
    auto it = resolved.constFind(family);
    if (it != resolved.constEnd()) return it.value();
    static const QHash<QString, QStringList> standIns = {
        {QStringLiteral("Arial"), {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")}},
        {QStringLiteral("Verdana"),
         {QStringLiteral("DejaVu Sans"), QStringLiteral("Bitstream Vera Sans")}},
    };
    QString chosen = family;
    if (!QFontDatabase::hasFamily(family)) {
        for (const QString& candidate : standIns.value(family)) {
            if (QFontDatabase::hasFamily(candidate)) {
                chosen = candidate;
                break;
            }
        }
    }
    resolved.insert(family, chosen);
    return chosen;
}

QFont fontOf(const FontStyle& style)
{
    QFont font(resolvedFamily(style.family));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(style.points);
    font.setBold(style.bold);
    return font;
}

QString fieldText(const QVariant& value, const QString& format)
{
    // Invalid and null values both print as nothing.
    if (!value.isValid() || value.isNull()) return {};
    const int type = value.typeId();
    const bool whole = type == QMetaType::Int || type == QMetaType::LongLong ||
                       type == QMetaType::UInt || type == QMetaType::ULongLong;
    const bool real = type == QMetaType::Double || type == QMetaType::Float;
    if (format.isEmpty()) {
        if (whole) return textOf(value.toLongLong());
        if (real) return textOf(value.toDouble());
        return value.toString();
    }
    // Decimals are the characters after the point: "0.00" has size 4 and its point at 1, giving 4
    // - 1 - 1 = 2, while "0" gives 0.
    const int decimals = format.contains(u'.') ? int(format.size() - format.indexOf(u'.') - 1) : 0;
    if (whole || real) return formatFixed(value.toDouble(), decimals);
    const QString text = value.toString();
    // A string value is formatted only when it reads as a number; any other string prints as it
    // is.
    return isNumeric(text) ? formatFixed(valueOf(text), decimals) : text;
}

QString expandPlaceholders(QString text, int page, int pages, const QDate& today)
{
    text.replace(QStringLiteral("%d"), shortDateText(today));
    text.replace(QStringLiteral("%p"), QString::number(page));
    text.replace(QStringLiteral("%P"), QString::number(pages));
    return text;
}

} // namespace tervox::report
