// The text <-> number conversions every window computes with.

#include "common/numbers.h"

#include <QtTest>
#include <limits>

using namespace tervox;

class TestNumbers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void valueOfText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("leading blanks are skipped") << "    2" << 2.0;
        QTest::newRow("blanks around a number") << "   1  " << 1.0;
        QTest::newRow("a decimal after a blank") << " 1.5" << 1.5;
        QTest::newRow("the empty text is 0") << "" << 0.0;
        QTest::newRow("reading stops at a second point") << "1.2.3" << 1.2;
        QTest::newRow("letters after digits are ignored") << "12ab" << 12.0;
        QTest::newRow("letters first give 0") << "abc" << 0.0;
        QTest::newRow("a minus sign") << "-3" << -3.0;
        QTest::newRow("a plus sign") << "+4" << 4.0;
        QTest::newRow("blanks inside the number are ignored") << "1 2" << 12.0;
        QTest::newRow("a leading point") << ".5" << 0.5;
        QTest::newRow("a trailing point") << "1." << 1.0;
        QTest::newRow("a lone point") << "." << 0.0;
        QTest::newRow("a lone sign") << "-" << 0.0;
    }
    void valueOfText()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(valueOf(text), value);
    }

    void textOfDouble_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // clang-format off
        QTest::newRow("a fraction keeps its leading zero") << 0.6 << "0.6";
        QTest::newRow("a whole value has no point") << 41.0 << "41";
        QTest::newRow("negatives") << -3.0 << "-3";
        QTest::newRow("15 significant digits") << 0.9949999999999999 << "0.995";
        QTest::newRow("a product with binary noise") << 41.0 * 1.02 * 0.995 << "41.6109";
        QTest::newRow("negative zero shows 0") << -0.0 << "0";
        QTest::newRow("one third") << 1.0 / 3.0 << "0.333333333333333";
        QTest::newRow("a large whole value") << 123456789012.0 << "123456789012";
        QTest::newRow("an exact tie after the fifteenth digit rounds up") << 235476628661002.5 << "235476628661003";
        QTest::newRow("a tiny value in exponent form") << 0.00001234 << "1.234E-05";
        QTest::newRow("sixteen digits before the point in exponent form") << 1234567890123456.0 << "1.23456789012346E+15";
        // clang-format on
    }
    void textOfDouble()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(textOf(value), text);
    }

    void textOfSingle_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("the EF of all ratings 3") << 0.995f << "0.995";
        QTest::newRow("7 significant digits") << 1.0f / 3.0f << "0.3333333";
        QTest::newRow("smallest EF") << 0.425f << "0.425";
        QTest::newRow("a whole single") << 1.4f << "1.4";
        QTest::newRow("an exact tie after the seventh digit rounds up") << 881.15625f << "881.1563";
    }
    void textOfSingle()
    {
        QFETCH(float, value);
        QFETCH(QString, text);
        QCOMPARE(textOf(value), text);
    }

    void numericText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::newRow("digits") << "12" << true;
        QTest::newRow("digits and a trailing point") << "1." << true;
        QTest::newRow("a leading point") << ".5" << true;
        QTest::newRow("blanks around") << "  7 " << true;
        QTest::newRow("a sign") << "-2" << true;
        QTest::newRow("the empty text") << "" << false;
        QTest::newRow("a lone point") << "." << false;
        QTest::newRow("two points") << "1.2.3" << false;
        QTest::newRow("letters") << "1a" << false;
        QTest::newRow("blanks only") << "   " << false;
    }
    void numericText()
    {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QCOMPARE(isNumeric(text), numeric);
    }

    void rounding_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("places");
        QTest::addColumn<double>("rounded");
        QTest::newRow("an exact half goes down to even") << 0.125 << 2 << 0.12;
        QTest::newRow("an exact half goes up to even") << 0.375 << 2 << 0.38;
        QTest::newRow("13.87 stays") << 13.87 << 2 << 13.87;
        QTest::newRow("41.61 / 3") << 41.61 / 3.0 << 2 << 13.87;
        QTest::newRow("12.125 to 12.12") << 12.125 << 2 << 12.12;
        QTest::newRow("12.375 to 12.38") << 12.375 << 2 << 12.38;
        QTest::newRow("whole 1.5 to 2") << 1.5 << 0 << 2.0;
        QTest::newRow("whole 2.5 to 2") << 2.5 << 0 << 2.0;
        QTest::newRow("whole 3.5 to 4") << 3.5 << 0 << 4.0;
        QTest::newRow("whole 0.5 to 0") << 0.5 << 0 << 0.0;
        QTest::newRow("negative half to even") << -2.5 << 0 << -2.0;
        QTest::newRow("three decimals") << 0.9500000476837158 << 3 << 0.95;
    }
    void rounding()
    {
        QFETCH(double, value);
        QFETCH(int, places);
        QFETCH(double, rounded);
        QCOMPARE(roundHalfEven(value, places), rounded);
    }

    void wholeOfText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("whole");
        // clang-format off
        QTest::newRow("plain digits") << "5" << qint64(5);
        QTest::newRow("a half rounds to even") << "2.5" << qint64(2);
        QTest::newRow("beyond 16 bits") << "40000" << qint64(40000);
        QTest::newRow("blanks") << "   1  " << qint64(1);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("beyond 64 bits the largest whole number") << QString(25, u'9') << std::numeric_limits<qint64>::max();
        QTest::newRow("below 64 bits the smallest") << "-" + QString(25, u'9') << std::numeric_limits<qint64>::min();
        // clang-format on
    }
    void wholeOfText()
    {
        QFETCH(QString, text);
        QFETCH(qint64, whole);
        QCOMPARE(wholeOf(text), whole);
    }

    void fixedFormats_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("hashDot00");
        QTest::addColumn<QString>("zeroDot00");
        // clang-format off
        QTest::newRow("zero") << 0.0 << ".00" << "0.00";
        QTest::newRow("a half") << 0.5 << ".50" << "0.50";
        QTest::newRow("a whole value") << 150.0 << "150.00" << "150.00";
        QTest::newRow("one decimal") << 12.5 << "12.50" << "12.50";
        QTest::newRow("negative fraction") << -0.25 << "-.25" << "-0.25";
        // clang-format on
    }
    void fixedFormats()
    {
        QFETCH(double, value);
        QFETCH(QString, hashDot00);
        QFETCH(QString, zeroDot00);
        QCOMPARE(formatHashDot00(value), hashDot00);
        QCOMPARE(formatFixed(value, 2), zeroDot00);
    }
};

QTEST_GUILESS_MAIN(TestNumbers)
#include "test_numbers.moc"
