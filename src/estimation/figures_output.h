#pragma once
// The sheet's figures as the command line prints them: aligned "name  text"
// lines, or one JSON object whose values are the texts (null for no effort).

#include "ucp.h"

namespace tervox::ucp {

QString figuresAsText(const Totals& totals, const Figures& figures);
QString figuresAsJson(const Totals& totals, const Figures& figures);

} // namespace tervox::ucp
