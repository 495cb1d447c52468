#include "logo.h"

#include <QPainter>

namespace tervox {

QPixmap tervoxLogo(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(255, 128, 0));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
    // Three rising bars: an estimate growing phase by phase.
    p.setBrush(Qt::white);
    const double w = size / 6.0;
    for (int i = 0; i < 3; ++i) {
        const double h = size * (0.25 + 0.2 * i);
        p.drawRect(QRectF(w * (1 + 1.5 * i), size * 0.85 - h, w, h));
    }
    return pixmap;
}

} // namespace tervox
