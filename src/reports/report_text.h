#pragma once
// The texts a report prints: the font a layout's style stands for, a field's
// value in its format, and a caption's page and date placeholders.

#include "report_model.h"

#include <QDate>
#include <QFont>
#include <QString>
#include <QVariant>

namespace tervox::report {

// The installed family that stands for a layout's font family: "Arial" and
// "Verdana" resolve to their metric-compatible stand-ins when missing.
QString resolvedFamily(const QString& family);
QFont fontOf(const FontStyle& style);

// The printed text of a field value: nothing for Null; with "0.00" or "0" a
// number with that many decimals; otherwise the value in its general form.
QString fieldText(const QVariant& value, const QString& format);

// A label caption with "%d" (short date), "%p" (page) and "%P" (pages) filled in.
QString expandPlaceholders(QString text, int page, int pages, const QDate& today);

} // namespace tervox::report
