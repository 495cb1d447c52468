/*
 * Builds the icon from bundled PNGs at fixed sizes and scales it to any requested pixmap size.
 */
#include "logo.h"

namespace tervox {

QIcon tervoxIcon()
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/tervox.png").arg(size), QSize(size, size));
    return icon;
}

QPixmap tervoxLogo(int size)
{
    return tervoxIcon().pixmap(size, size);
}

} // namespace tervox
