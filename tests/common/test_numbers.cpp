// The text <-> number conversions every window computes with.

#include "common/numbers.h"

#include <QtTest>
#include <limits>

using namespace tervox;

class TestNumbers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // valueOf is lenient: it skips blanks, reads as far as the text forms a number, ignores the
    // rest, and gives 0 where no digit is read.
    void valueOfText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("leading blanks are skipped") << "    2" << 2.0;
        QTest::newRow("blanks around a number") << "   1  " << 1.0;
        QTest::newRow("a decimal after a blank") << " 1.5" << 1.5;
        QTest::newRow("the empty text is 0") << "" << 0.0;
        // Reading stops at the second point, so "1.2.3" gives 1.2.
        QTest::newRow("reading stops at a second point") << "1.2.3" << 1.2;
        QTest::newRow("letters after digits are ignored") << "12ab" << 12.0;
        QTest::newRow("letters first give 0") << "abc" << 0.0;
        QTest::newRow("a minus sign") << "-3" << -3.0;
        QTest::newRow("a plus sign") << "+4" << 4.0;
        // A blank between digits is skipped, so "1 2" reads as 12.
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

    // textOf rounds to 15 significant digits, drops trailing zeros and a bare point, and never
    // uses an exponent.
    void textOfDouble_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // clang-format off
        QTest::newRow("a fraction keeps its leading zero") << 0.6 << "0.6";
        QTest::newRow("a whole value has no point") << 41.0 << "41";
        QTest::newRow("negatives") << -3.0 << "-3";
        // Rounded to 15 significant digits this is 0.995000000000000, and the trailing zeros are
        // dropped.
        QTest::newRow("15 significant digits") << 0.9949999999999999 << "0.995";
        // The product is 41.6109 in decimal; the binary error lies beyond the fifteenth digit and
        // is rounded away.
        QTest::newRow("a product with binary noise") << 41.0 * 1.02 * 0.995 << "41.6109";
        QTest::newRow("negative zero shows 0") << -0.0 << "0";
        QTest::newRow("one third") << 1.0 / 3.0 << "0.333333333333333";
        QTest::newRow("a large whole value") << 123456789012.0 << "123456789012";
        // The value has 16 significant digits and ends in an exact .5; it rounds up to ...003, not
        // to even as roundHalfEven does.
        QTest::newRow("an exact tie after the fifteenth digit rounds up") << 235476628661002.5 << "235476628661003";
        QTest::newRow("a tiny value is written out, never with an exponent") << 0.00001234 << "0.00001234";
        // Rounding to 15 digits gives 123456789012346, and the sixteenth place is filled with 0 to
        // keep the size.
        QTest::newRow("sixteen digits before the point are written out, rounded to 15") << 1234567890123456.0 << "1234567890123460";
        QTest::newRow("the first value that had an exponent") << 1e15 << "1000000000000000";
        QTest::newRow("a product of a history row") << 8.24e17 << "824000000000000000";
        QTest::newRow("the last tiny value that had none") << 0.0001 << "0.0001";
        QTest::newRow("a tiny negative value") << -0.000012345678901234567 << "-0.0000123456789012346";
        // The largest double, about 1.7976931348623157e308, rounds to 179769313486232 and is
        // padded with zeros to its 309 whole digits.
        QTest::newRow("the largest double") << std::numeric_limits<double>::max() << "17976931348623200" + QString(292, u'0');
        // clang-format on
    }
    void textOfDouble()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(textOf(value), text);
    }

    // The float overload rounds to 7 significant digits instead of 15.
    void textOfSingle_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("the EF of all ratings 3") << 0.995f << "0.995";
        QTest::newRow("7 significant digits") << 1.0f / 3.0f << "0.3333333";
        QTest::newRow("smallest EF") << 0.425f << "0.425";
        QTest::newRow("a whole single") << 1.4f << "1.4";
        // 881.15625 is exact in binary; its seventh digit is followed by an exact 5, which rounds
        // up to 881.1563.
        QTest::newRow("an exact tie after the seventh digit rounds up") << 881.15625f << "881.1563";
    }
    void textOfSingle()
    {
        QFETCH(float, value);
        QFETCH(QString, text);
        QCOMPARE(textOf(value), text);
    }

    // isNumeric is stricter than valueOf: the text must hold one number, with an optional sign, at
    // most one point, blanks only at its ends, and at least one digit.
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

    // The check and the reader trim the same blanks: a text the check takes
    // is read as the number it shows, and one it refuses never reaches the
    // reader (a copy from a document brings no-break spaces and the like).
    void checkAndReaderAgree_data()
    {
        // The value column holds what valueOf reads even where isNumeric refuses the text, so both
        // functions are checked on the same input.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<double>("value");
        // clang-format off
        QTest::newRow("a no-break space before") << QStringLiteral("\u00a040") << true << 40.0;
        QTest::newRow("a no-break space after") << QStringLiteral("40\u00a0") << true << 40.0;
        QTest::newRow("a vertical tab before") << QStringLiteral("\v40") << true << 40.0;
        QTest::newRow("a form feed after") << QStringLiteral("40\f") << true << 40.0;
        QTest::newRow("an em space and an ideographic space") << QStringLiteral("\u2003 40.5\u3000") << true << 40.5;
        QTest::newRow("a narrow no-break space before a sign") << QStringLiteral("\u202f-7") << true << -7.0;
        QTest::newRow("a line separator after") << QStringLiteral("3\u2028") << true << 3.0;
        // Neither a zero-width space nor a byte order mark is trimmed, so the text is refused, and
        // valueOf, finding no digit first, gives 0.
        QTest::newRow("a zero-width space is no blank") << QStringLiteral("\u200b40") << false << 0.0;
        QTest::newRow("a byte order mark is no blank") << QStringLiteral("\ufeff40") << false << 0.0;
        QTest::newRow("full-width digits are no digits") << QStringLiteral("\uff14\uff10") << false << 0.0;
        // The check refuses a blank inside the number, while valueOf skips it and reads 40, as "1
        // 2" reads as 12 above.
        QTest::newRow("a no-break space inside") << QStringLiteral("4\u00a00") << false << 40.0;
        QTest::newRow("blanks only") << QStringLiteral("\u00a0\v") << false << 0.0;
        // clang-format on
    }
    void checkAndReaderAgree()
    {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QFETCH(double, value);
        QCOMPARE(isNumeric(text), numeric);
        QCOMPARE(valueOf(text), value);
    }

    // What textOf writes, valueOf reads back, at every size a figure can
    // take: the text is the value rounded to 15 significant digits.
    void writtenFiguresReadBack_data()
    {
        QTest::addColumn<double>("value");
        // clang-format off
        QTest::newRow("an AUCP of 8.24E+17") << 8.24e17;
        QTest::newRow("just at 1E+15") << 1e15;
        QTest::newRow("just below 1E-04") << 0.0000999;
        QTest::newRow("a tiny productivity") << 1.2345e-9;
        QTest::newRow("a negative of 1E+20") << -1e20;
        QTest::newRow("a value near the largest double") << 1.2345e308;
        QTest::newRow("the smallest normal double") << std::numeric_limits<double>::min();
        // The smallest denormal is written out with hundreds of zeros after the point and still
        // reads back.
        QTest::newRow("a denormal") << std::numeric_limits<double>::denorm_min();
        // clang-format on
    }
    void writtenFiguresReadBack()
    {
        QFETCH(double, value);
        const QString text = textOf(value);
        QVERIFY2(!text.contains(u'E') && !text.contains(u'e'), qPrintable(text));
        QVERIFY(isNumeric(text));
        const double read = valueOf(text);
        QCOMPARE(read, QString::number(value, 'g', 15).toDouble());
        QCOMPARE(textOf(read), text);
    }

    // roundHalfEven sends an exact half to the even digit; every other value rounds to the
    // nearest.
    void rounding_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("places");
        QTest::addColumn<double>("rounded");
        // 0.125 and 0.375 are exact in binary, so they are true ties and go to 0.12 and 0.38.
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
        // This is the float 0.95 widened to double; to 3 places it gives 0.95.
        QTest::newRow("three decimals") << 0.9500000476837158 << 3 << 0.95;
    }
    void rounding()
    {
        QFETCH(double, value);
        QFETCH(int, places);
        QFETCH(double, rounded);
        QCOMPARE(roundHalfEven(value, places), rounded);
    }

    // wholeOf rounds the value it reads half to even and clamps it to the qint64 range.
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
        // Twenty-five nines, about 1e25, lie far beyond the qint64 maximum of about 9.2e18, so the
        // result clamps to that maximum.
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

    // formatHashDot00 drops the zero before the point while formatFixed keeps it; both give two
    // decimals.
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
        // -0.25 shows the difference: "-.25" against "-0.25".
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
