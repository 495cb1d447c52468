#pragma once
// The sheet's figures as the command line prints them: aligned "name  text"
// lines, or one JSON object whose values are the texts (null for no effort).

#include "estimation/ucp.h"

#include <QJsonObject>

namespace tervox::cli {

QString figuresAsText(const ucp::Totals& totals, const ucp::Figures& figures);
QString figuresAsJson(const ucp::Totals& totals, const ucp::Figures& figures);
QJsonObject figuresObject(const ucp::Totals& totals, const ucp::Figures& figures);

} // namespace tervox::cli
