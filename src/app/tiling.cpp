/*
 * Lays the windows out as a grid over the given area, one rectangle per window in order, and keeps
 * each rectangle's top left inside the area.
 */
#include "tiling.h"

#include <algorithm>
#include <cmath>

namespace tervox {

QList<QRect> tileRects(const QRect& area, const QList<TiledWindow>& windows)
{
    QList<QRect> rects;
    const int count = static_cast<int>(windows.size());
    if (count == 0 || area.isEmpty()) return rects;
    // With 5 windows, ceil(sqrt(5)) gives 3 columns and (5 + 2) / 3 gives 2 rows; the last row
    // holds 2 windows, each half the width.
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(double(count)))));
    const int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        const int column = i % columns;
        // The last row shares the whole width among the windows it holds.
        const int inRow = row == rows - 1 ? count - row * columns : columns;
        // Multiplying before dividing makes neighbouring cells share edges, so there are no gaps
        // and the last cell ends at the area's right edge.
        const int left = area.left() + column * area.width() / inRow;
        const int right = area.left() + (column + 1) * area.width() / inRow;
        const int top = area.top() + row * area.height() / rows;
        const int bottom = area.top() + (row + 1) * area.height() / rows;
        const TiledWindow& w = windows.at(i);
        QSize size = w.fixed ? w.size : QSize(right - left, bottom - top).expandedTo(w.minimum);
        QPoint at(left, top);
        // A window wider than the space left is pulled back left; when it is wider than the whole
        // area, max keeps it at the left edge and it runs past the right.
        at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - size.width())));
        at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - size.height())));
        rects << QRect(at, size);
    }
    return rects;
}

} // namespace tervox
