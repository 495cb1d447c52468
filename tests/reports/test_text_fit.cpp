// Fitting report texts into their boxes, measured on the recording device
// (one dot a twip): where lines break, when the font shrinks, where a text is
// cut, and that nothing printed is wider than its box.

#include "recording_device.h"
#include "reports/text_fit.h"

#include <QFontMetricsF>
#include <QtTest>

using namespace tervox;
using namespace tervox::report;
using tervox::test::RecordingDevice;

namespace {

const QChar kEllipsis(0x2026);

QFont boxFont()
{
    return fontOf(FontStyle{QStringLiteral("Arial"), 10, false});
}

// The width of `text` at the box's font on the device.
double widthOf(const QString& text, const RecordingDevice& device)
{
    return QFontMetricsF(boxFont(), &device).horizontalAdvance(text);
}

} // namespace

class TestTextFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Boxes are sized from the width of a text at the box's own size, so the
    // rows hold whatever the fonts installed measure.
    void linesOfABox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("widthOf");  // the box is as wide as this text ...
        QTest::addColumn<double>("share");     // ... times this
        QTest::addColumn<int>("lines");        // and this many lines high
        QTest::addColumn<QString>("expected"); // the lines, "|" between them; "*" the text
                                               // in more than one line
        QTest::addColumn<bool>("smaller");     // printed below its own size
        // clang-format off
        QTest::newRow("words that fit keep their size") << "Total UUCP" << "Total UUCP" << 1.0 << 1 << "Total UUCP" << false;
        QTest::newRow("a break between words before a smaller size") << "Environmental Factor" << "Environmental" << 1.0 << 2 << "Environmental|Factor" << false;
        QTest::newRow("a smaller size before a break inside a word") << "Environmental Factor" << "Environmental" << 0.9 << 2 << "Environmental|Factor" << true;
        QTest::newRow("lines that would not fit the height print smaller") << "aaaa aaaa aaaa aaaa" << "aaaa aaaa" << 0.9 << 2 << "aaaa aaaa|aaaa aaaa" << true;
        QTest::newRow("the text's own line breaks are kept") << "Riverside\nSoftware Ltd" << "Riverside Software Ltd" << 1.0 << 3 << "Riverside|Software Ltd" << false;
        QTest::newRow("an empty line between two") << "a\n\nb" << "a b" << 1.0 << 3 << "a||b" << false;
        QTest::newRow("nothing to print") << "" << "x" << 1.0 << 2 << "" << false;
        QTest::newRow("a word wider than the box at the smallest size breaks between characters") << "WWWWWWWWWW" << "WWWWWWWWWW" << 0.35 << 10 << "*" << true;
        QTest::newRow("what the height cannot hold ends in an ellipsis") << "one two three four five six seven eight" << "one two" << 0.75 << 2 << "one two|three\u2026" << true;
        // clang-format on
    }
    void linesOfABox()
    {
        QFETCH(QString, text);
        QFETCH(QString, widthOf);
        QFETCH(double, share);
        QFETCH(int, lines);
        QFETCH(QString, expected);
        QFETCH(bool, smaller);
        const RecordingDevice device;
        const double width = ::widthOf(widthOf, device) * share;
        const double height = lines * QFontMetricsF(boxFont(), &device).height();
        const FittedText f = fitLines(text, boxFont(), width, height, &device);
        if (expected == "*")
            QVERIFY(f.lines.size() > 1 && f.lines.join(QString()) == text);
        else
            QCOMPARE(f.lines.join("|"), expected);
        QCOMPARE(f.font.pointSizeF() < boxFont().pointSizeF(), smaller);
        QVERIFY(f.font.pointSizeF() >= boxFont().pointSizeF() * kSmallestShare - 1e-9);
        QVERIFY(f.height() <= height + 1e-6);
        const QFontMetricsF m(f.font, &device);
        for (const QString& line : f.lines)
            QVERIFY2(m.horizontalAdvance(line) <= width + 1e-6, qPrintable(line));
    }

    // A letter with a combining accent is one character on paper: a word
    // broken between characters never parts them.
    void combiningMarksStayWithTheirLetter()
    {
        const RecordingDevice device;
        const QString word = QString::fromUtf8("e\xCC\x81").repeated(40);
        const FittedText f = fitLines(word, boxFont(), widthOf("eeee", device), 1e6, &device);
        QVERIFY(f.lines.size() > 5);
        for (const QString& line : f.lines)
            QVERIFY2(!line.isEmpty() && !line.at(0).isMark(), qPrintable(line));
        QCOMPARE(f.lines.join(QString()), word);
    }

    void oneLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("share");     // the box's width as a share of the text's
        QTest::addColumn<QString>("expected"); // "whole", "smaller" or "cut"
        // clang-format off
        QTest::newRow("a text that fits keeps its size") << "Billing System" << 1.0 << "whole";
        QTest::newRow("a text a little too wide prints smaller") << "Billing System" << 0.8 << "smaller";
        QTest::newRow("a text far too wide is cut at the smallest size") << "Billing System" << 0.4 << "cut";
        QTest::newRow("a million characters are cut") << QString("word ").repeated(200000) << 1e-4 << "cut";
        // clang-format on
    }
    void oneLine()
    {
        QFETCH(QString, text);
        QFETCH(double, share);
        QFETCH(QString, expected);
        const RecordingDevice device;
        // The million characters repeat their first thousand.
        const double width =
            widthOf(text.left(1000), device) * std::max<qsizetype>(1, text.size() / 1000) * share;
        const FittedText f = fitLine(text, boxFont(), width, &device);
        const QString shown = f.lines.first().endsWith(kEllipsis) ? "cut"
                              : f.lines.first() != text           ? "changed"
                              : f.font.pointSizeF() < 10          ? "smaller"
                                                                  : "whole";
        QCOMPARE(shown, expected);
        QVERIFY(QFontMetricsF(f.font, &device).horizontalAdvance(f.lines.first()) <= width + 1e-6);
        QCOMPARE(f.lines.size(), 1);
        if (expected == "cut") QCOMPARE(f.font.pointSizeF(), 10 * kSmallestShare);
    }
};

QTEST_MAIN(TestTextFit)
#include "test_text_fit.moc"
