#pragma once

#include <QPixmap>

namespace tervox {
// The application's mark, drawn at the asked size.
QPixmap tervoxLogo(int size);
} // namespace tervox
