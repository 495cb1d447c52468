// Window > Tile's grid: every window starts inside the work area and none is
// pushed past its edges, whatever the windows' minimum sizes; a window of
// fixed size keeps its size.

#include "app/tiling.h"

#include <QtTest>

using namespace tervox;

Q_DECLARE_METATYPE(tervox::TiledWindow)

namespace {

// `count` windows of the same minimum size, resizable unless `fixedAt` names one.
QList<TiledWindow> windows(int count, QSize minimum, int fixedAt = -1)
{
    QList<TiledWindow> list;
    for (int i = 0; i < count; ++i)
        list << TiledWindow{i == fixedAt ? QSize(360, 240) : QSize(800, 600),
                            i == fixedAt ? QSize(360, 240) : minimum, i == fixedAt};
    return list;
}

// What a tiling is judged by: every window inside the area (where its
// minimum allows), none below its minimum, whether any two overlap, and the
// fixed window's size.
QString verdict(const QRect& area, const QList<TiledWindow>& tiles, const QList<QRect>& rects)
{
    QStringList out;
    bool inside = true, atLeastMinimum = true, overlap = false;
    for (qsizetype i = 0; i < rects.size(); ++i) {
        const QRect& r = rects.at(i);
        const bool fits =
            tiles.at(i).size.width() <= area.width() && tiles.at(i).size.height() <= area.height();
        if (!area.contains(r.topLeft()) || (fits && !area.contains(r))) inside = false;
        if (r.width() < tiles.at(i).minimum.width() || r.height() < tiles.at(i).minimum.height())
            atLeastMinimum = false;
        for (qsizetype j = 0; j < i; ++j)
            if (rects.at(j).intersects(r)) overlap = true;
        if (tiles.at(i).fixed) out << QStringLiteral("fixed %1x%2").arg(r.width()).arg(r.height());
    }
    out.prepend(overlap ? QStringLiteral("overlapping") : QStringLiteral("side by side"));
    out.prepend(atLeastMinimum ? QStringLiteral("minimum kept") : QStringLiteral("squeezed"));
    out.prepend(inside ? QStringLiteral("inside") : QStringLiteral("outside"));
    return out.join(u',');
}

} // namespace

class TestWindowTiling : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tilingStaysInTheWorkArea_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QList<TiledWindow>>("tiles");
        QTest::addColumn<QString>("expected");
        const QRect hd(0, 0, 1280, 620);   // a 1280x720 screen less menus, tool and status bar
        const QRect small(0, 0, 900, 500); // 900x600 likewise
        // clang-format off
        QTest::newRow("five small windows on 1280x720 sit side by side") << hd << windows(5, QSize(200, 150)) << "inside,minimum kept,side by side";
        QTest::newRow("five windows larger than their cells stay inside, overlapping") << hd << windows(5, QSize(700, 400)) << "inside,minimum kept,overlapping";
        QTest::newRow("fourteen windows on 900x600 stay inside") << small << windows(14, QSize(240, 160)) << "inside,minimum kept,overlapping";
        QTest::newRow("a fixed window is placed at its own size") << hd << windows(3, QSize(100, 100), 1) << "inside,minimum kept,side by side,fixed 360x240";
        QTest::newRow("a window larger than the area starts at its top left") << small << windows(1, QSize(1000, 700)) << "inside,minimum kept,side by side";
        // clang-format on
    }
    void tilingStaysInTheWorkArea()
    {
        QFETCH(QRect, area);
        QFETCH(QList<TiledWindow>, tiles);
        QFETCH(QString, expected);
        QCOMPARE(verdict(area, tiles, tileRects(area, tiles)), expected);
    }
};

QTEST_GUILESS_MAIN(TestWindowTiling)
#include "test_window_tiling.moc"
