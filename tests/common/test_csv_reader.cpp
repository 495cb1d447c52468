// Reading CSV text: separators, quotes, line breaks inside quotes, the byte
// order mark, and the texts that are refused whole.

#include "common/csv.h"

#include <QtTest>

using namespace tervox;

namespace {

// Rows as "line:field|field" joined by " / ", or "error line: text".
QString shown(const csv::Table& t)
{
    if (!t.ok()) return QStringLiteral("error %1: %2").arg(t.errorLine).arg(t.error);
    QStringList rows;
    for (const csv::Row& r : t.rows)
        rows << QStringLiteral("%1:%2").arg(r.line).arg(r.fields.join(u'|'));
    // A tab is shown as the word "tab" so the expected strings stay readable; the whole form is
    // "[separator] line:field|field / ...", or "error line: message" for a refused text.
    return QStringLiteral("[%1] ").arg(t.separator == u'\t' ? QStringLiteral("tab") : t.separator) +
           rows.join(QStringLiteral(" / "));
}

} // namespace

class TestCsvReader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("plain commas, CR LF line ends") << QByteArray("a,b\r\n1,2\r\n") << "[,] 1:a|b / 2:1|2";
        // Two semicolons against one comma in the header: the semicolon wins, so "1,5" in the data
        // row stays one field.
        QTest::newRow("semicolons win when the header holds more of them") << QByteArray("name;aucp;x,y\n1,5;2\n") << "[;] 1:name|aucp|x,y / 2:1,5|2";
        QTest::newRow("tabs") << QByteArray("a\tb\n1\t2") << "[tab] 1:a|b / 2:1|2";
        QTest::newRow("separators inside quotes of the header do not count") << QByteArray("\"a;b;c\",d\n1,2\n") << "[,] 1:a;b;c|d / 2:1|2";
        QTest::newRow("a byte order mark is dropped") << QByteArray("\xEF\xBB\xBFname,aucp\nA,1\n") << "[,] 1:name|aucp / 2:A|1";
        QTest::newRow("doubled quotes inside quotes") << QByteArray("a\n\"say \"\"hi\"\"\"\n") << "[,] 1:a / 2:say \"hi\"";
        QTest::newRow("a line break inside quotes keeps the row's first line") << QByteArray("a,b\n\"two\r\nlines\",x\ny,z\n") << "[,] 1:a|b / 2:two\nlines|x / 4:y|z";
        QTest::newRow("blank lines are left out") << QByteArray("a\n\n1\n\r\n2\n") << "[,] 1:a / 3:1 / 5:2";
        QTest::newRow("an empty quoted field is a row") << QByteArray("a\n\"\"\n") << "[,] 1:a / 2:";
        QTest::newRow("empty fields stay") << QByteArray("a,b,c\n,,\n") << "[,] 1:a|b|c / 2:||";
        QTest::newRow("old Mac line ends") << QByteArray("a\r1\r") << "[,] 1:a / 2:1";
        QTest::newRow("an unclosed quote names its first line") << QByteArray("a\n1\n\"open\nstill\n") << "error 3: Line 3: a quoted field is not closed.";
        QTest::newRow("text after a closing quote") << QByteArray("a\n\"x\"y\n") << "error 2: Line 2: text after the closing quote of a field.";
        QTest::newRow("a stray quote") << QByteArray("a\nx\"y\n") << "error 2: Line 2: a quote inside a field that does not start with one.";
        QTest::newRow("an empty text") << QByteArray() << "error 0: The file is empty.";
        QTest::newRow("only blank lines") << QByteArray("\r\n\n  \n") << "error 0: The file is empty.";
        // The explicit length 7 keeps the NUL bytes that mark the text as binary.
        QTest::newRow("binary data") << QByteArray("PK\x03\x04\0\0\x14", 7) << "error 0: The file holds binary data, not text.";
        QTest::newRow("text that is not UTF-8") << QByteArray("name\nCaf\xE9\n") << "error 0: The file is not UTF-8 text.";
        // clang-format on
    }
    void parse()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QCOMPARE(shown(csv::parse(bytes)), expected);
    }

    void limits_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("more bytes than allowed") << QByteArray(64, 'a') << "error 0: The file is 64 bytes, more than the 32 bytes that can be read.";
        // Four rows against a limit of three; this fault names no line.
        QTest::newRow("more rows than allowed") << QByteArray("a\n1\n2\n3\n") << "error 0: The file has more than 3 rows.";
        QTest::newRow("more fields than allowed") << QByteArray("a,b,c,d,e\n") << "error 1: Line 1: a row has more than 4 fields.";
        // clang-format on
    }
    void limits()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        // The braced limits are 32 bytes, 3 rows and 4 fields, in that order, as the expected
        // messages show.
        QCOMPARE(shown(csv::parse(bytes, {32, 3, 4})), expected);
    }

    void fileOverTheLimitIsRefusedBeforeReading()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath("big.csv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A sparse 100 MB file: its size alone refuses it.
        QVERIFY(f.resize(100LL * 1024 * 1024));
        f.close();
        QCOMPARE(csv::readFile(f.fileName()).error,
                 QStringLiteral("The file is 100.0 MB, more than the 10.0 MB that can be read."));
    }
};

QTEST_GUILESS_MAIN(TestCsvReader)
#include "test_csv_reader.moc"
