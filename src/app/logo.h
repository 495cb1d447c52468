#pragma once

#include <QIcon>
#include <QPixmap>

namespace tervox {
// The application's icon (resources/tervox.svg, rendered at the sizes a
// desktop asks for): the window icon and the mark of the splash and About box.
QIcon tervoxIcon();
// The mark at the asked size.
QPixmap tervoxLogo(int size);
} // namespace tervox
