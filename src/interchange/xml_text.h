#pragma once
// Text from the database or a file, made fit for an XML document: characters
// XML 1.0 cannot carry (control characters other than tab and line breaks,
// unpaired surrogates, U+FFFE and U+FFFF) are dropped, and the text is cut to
// the longest the receiving format takes.

#include <QString>

namespace tervox::interchange {

QString xmlText(const QString& text, int maxLength);

} // namespace tervox::interchange
