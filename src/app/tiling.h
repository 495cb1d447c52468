#pragma once
// Where Window > Tile puts the open windows: a grid over the work area that
// the main window has, never a larger one, so tiling many windows on a small
// screen never pushes the main window past the screen's edge.

#include <QList>
#include <QRect>
#include <QSize>

namespace tervox {

struct TiledWindow {
    QSize size;         // as it is now, frame included
    QSize minimum;      // the smallest the window can be, frame included
    bool fixed = false; // a window of fixed size is placed, never resized
};

// One rectangle per window, in order: as many columns as the square root of
// the count rounded up, filled row by row. A resizable window fills its cell,
// or keeps its minimum when the cell is smaller; a fixed one keeps its size
// at its cell's top left. Every rectangle starts inside `area` and is moved
// back left and up where it would cross the right or bottom edge.
QList<QRect> tileRects(const QRect& area, const QList<TiledWindow>& windows);

} // namespace tervox
