// The tornado chart's meaning: green is less effort and red more, for
// technical and environmental factors alike, and its legend says so and
// which bar is the rating one point lower and which one point higher.

#include "evidence/charts.h"
#include "reports/recording_device.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace tervox;
using namespace tervox::evidence;
using namespace tervox::test;

namespace {

// T1 lowers the effort when rated lower, E1 raises it: the two ways round.
Sensitivity twoWaysRound()
{
    Sensitivity s;
    s.effort = 100;
    s.factors << FactorSwing{"E1", "Familiar with the process", "3", 112, 92}
              << FactorSwing{"T1", "Distributed system", "3", 90, 110};
    return s;
}

// Where the green and the red of a row lie: "green left, red right" when
// every green pixel is left of every red one.
QString colourSides(const QImage& image, int y)
{
    int lastGreen = -1, firstRed = image.width();
    bool green = false, red = false;
    for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.green() > c.red() + 40 && c.green() > c.blue() + 20) {
            green = true;
            lastGreen = x;
        } else if (c.red() > c.green() + 40 && c.red() > c.blue() + 40) {
            red = true;
            firstRed = std::min(firstRed, x);
        }
    }
    if (!green || !red) return QStringLiteral("one colour only");
    return lastGreen < firstRed ? QStringLiteral("green left, red right") : QStringLiteral("mixed");
}

} // namespace

class TestTornado : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void greenIsLessEffortForEveryFactor()
    {
        QImage image(640, 240, QImage::Format_RGB32);
        QPainter p(&image);
        const QFont font = p.font();
        paintTornado(p, image.rect(), twoWaysRound());
        p.end();
        const int rowH = QFontMetrics(font).height() + 6;
        // The heading, then E1 and T1, each row's middle.
        QCOMPARE(QStringList({colourSides(image, rowH + rowH / 2),
                              colourSides(image, 2 * rowH + rowH / 2)}),
                 QStringList({"green left, red right", "green left, red right"}));
    }

    void theLegendSaysWhatBarsAndColoursMean()
    {
        RecordingDevice device(QSizeF(11906, 5000));
        QPainter p(&device);
        paintTornado(p, QRect(0, 0, 11000, 4000), twoWaysRound());
        p.end();
        QStringList legend;
        for (const DrawnText& t : device.texts)
            if (kTornadoLegend.contains(t.text)) legend << t.text;
        QCOMPARE(legend, (QStringList{"rating one point lower", "one point higher", "less effort",
                                      "more effort"}));
    }
};

QTEST_MAIN(TestTornado)
#include "test_tornado.moc"
