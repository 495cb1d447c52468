// Comma-separated text: what spreadsheets write is read back field for field,
// and damaged or foreign files are refused with the line that shows it.

#include "common/csv.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tervox;

using Rows = QList<QStringList>;

namespace {

// Drops each row's line number and keeps its fields in order, so a parsed table compares directly
// with a Rows literal.
Rows fieldsOf(const csv::Table& t)
{
    Rows rows;
    for (const csv::Row& r : t.rows)
        rows.append(r.fields);
    return rows;
}

QList<int> linesOf(const csv::Table& t)
{
    QList<int> lines;
    for (const csv::Row& r : t.rows)
        lines.append(r.line);
    return lines;
}

} // namespace

class TestCsv : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the raw bytes, the separator the reader must settle on, the fields of every
    // row, and the line each row starts on.
    void reads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QList<int>>("lines");
        QTest::newRow("comma separated with CR LF line ends")
            << QByteArray("a,b\r\n1,2\r\n") << "," << Rows{{"a", "b"}, {"1", "2"}}
            << QList<int>{1, 2};
        // The header holds two semicolons and one comma, so the semicolon wins and "c,d" and "2,5"
        // each stay one field.
        QTest::newRow("semicolons in the header make the separator")
            << QByteArray("a;b;c,d\n1;2;2,5\n") << ";" << Rows{{"a", "b", "c,d"}, {"1", "2", "2,5"}}
            << QList<int>{1, 2};
        QTest::newRow("tabs in the header make the separator")
            << QByteArray("a\tb\n1\t2") << "\t" << Rows{{"a", "b"}, {"1", "2"}} << QList<int>{1, 2};
        // The two commas sit inside quotes and are not counted, which leaves one semicolon against
        // no comma in the header.
        QTest::newRow("a separator inside quotes in the header does not count")
            << QByteArray("\"a,b,c\";d\nx;y\n") << ";" << Rows{{"a,b,c", "d"}, {"x", "y"}}
            << QList<int>{1, 2};
        // The three leading bytes are the UTF-8 byte order mark; if they were kept, the first
        // field would not equal "module".
        QTest::newRow("the byte order mark is not part of the first field")
            << QByteArray("\xEF\xBB\xBFmodule,name\n") << "," << Rows{{"module", "name"}}
            << QList<int>{1};
        QTest::newRow("doubled quotes and separators inside quotes")
            << QByteArray("\"say \"\"hi\"\"\",\"x,y\",\"\"\n") << ","
            << Rows{{"say \"hi\"", "x,y", ""}} << QList<int>{1};
        QTest::newRow("line breaks inside quotes keep the row whole and count as lines")
            << QByteArray("h\n\"one\r\ntwo\nthree\"\nnext\n") << ","
            << Rows{{"h"}, {"one\r\ntwo\nthree"}, {"next"}} << QList<int>{1, 2, 5};
        QTest::newRow("blank lines are no rows but still count")
            << QByteArray("h\n\n\r\nx\n\n") << "," << Rows{{"h"}, {"x"}} << QList<int>{1, 4};
        QTest::newRow("empty fields at the end of a row are kept")
            << QByteArray("a,b,c\n1,,\n") << "," << Rows{{"a", "b", "c"}, {"1", "", ""}}
            << QList<int>{1, 2};
        QTest::newRow("text other than ASCII")
            << QByteArray("Modul,Anwendungsfall\nKüche,Grüße\n") << ","
            << Rows{{"Modul", "Anwendungsfall"}, {"Küche", "Grüße"}} << QList<int>{1, 2};
        // Unlike the number texts, fields keep their leading and trailing spaces.
        QTest::newRow("blanks around fields are part of them")
            << QByteArray(" a , b \n") << "," << Rows{{" a ", " b "}} << QList<int>{1};
        // Two quotes alone make one empty field, so this line is a row, unlike a blank line.
        QTest::newRow("an empty quoted field is a row")
            << QByteArray("a\n\"\"\n") << "," << Rows{{"a"}, {""}} << QList<int>{1, 2};
        QTest::newRow("old Mac line ends")
            << QByteArray("a\r1\r") << "," << Rows{{"a"}, {"1"}} << QList<int>{1, 2};
        QTest::newRow("nothing at all") << QByteArray() << "," << Rows{} << QList<int>{};
    }
    void reads()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, separator);
        QFETCH(Rows, rows);
        QFETCH(QList<int>, lines);
        const csv::Table t = csv::parse(bytes);
        QVERIFY2(t.ok(), qPrintable(t.error));
        QCOMPARE(QString(t.separator), separator);
        QCOMPARE(fieldsOf(t), rows);
        QCOMPARE(linesOf(t), lines);
    }

    // Each row gives bytes the reader must refuse, the line it names (0 where the fault lies in
    // the text as a whole), and a phrase the message must hold.
    void refuses_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("says");
        const QByteArray wide = "h\n" + QByteArray("x,").repeated(300) + "x\n";
        QTest::newRow("a quoted field that never closes names the line it opens on")
            << QByteArray("a,b\n\"open,c\nd,e\n") << 2 << "Line 2: a quoted field starts here";
        QTest::newRow("text after a closing quote")
            << QByteArray("a\n\"x\"y\n") << 2 << "text follows a closing quote";
        QTest::newRow("a quote inside a field without quotes")
            << QByteArray("a\nab\"c\n") << 2 << "a quote inside a field without quotes";
        QTest::newRow("a NUL byte is binary data")
            << QByteArray("a\nb\nc\0d\n", 8) << 3 << "binary data";
        QTest::newRow("bytes that are not UTF-8")
            << QByteArray("a\nb\xC3\x28\n") << 2 << "not UTF-8";
        // The explicit length keeps the embedded NUL bytes; UTF-16 is a fault of the whole text,
        // so no line is named.
        QTest::newRow("UTF-16 text") << QByteArray("\xFF\xFE"
                                                   "a\0,\0b\0",
                                                   8)
                                     << 0 << "UTF-16";
        QTest::newRow("a row of 300 fields") << wide << 2 << "more than 100 fields";
    }
    // A refused text must leave no rows behind, so a caller never works with part of a file.
    void refuses()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        QFETCH(QString, says);
        const csv::Table t = csv::parse(bytes);
        QVERIFY(!t.ok());
        QVERIFY2(t.error.contains(says), qPrintable(t.error));
        QCOMPARE(t.errorLine, line);
        QVERIFY(t.rows.isEmpty());
    }

    void limits()
    {
        csv::Limits small;
        small.maxBytes = 8;
        // "a,b\n1,2\n" is exactly 8 bytes, so a text of the limit's size is accepted; the one
        // extra byte in the next call is refused.
        QVERIFY(csv::parse("a,b\n1,2\n", small).ok());
        QVERIFY(csv::parse("a,b\n1,2\n3", small).error.contains("at most"));
        csv::Limits fewRows;
        fewRows.maxRows = 2;
        QCOMPARE(csv::parse("h\n1\n2\n", fewRows).errorLine, 3);

        QTemporaryDir dir;
        const QString big = dir.filePath("big.csv");
        QFile f(big);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // resize sets the size without writing any content, and readFile refuses the file by its
        // size; 50 * 1024 * 1024 bytes shows as 50.0 MB, so a megabyte here is 1024 * 1024 bytes.
        QVERIFY(f.resize(50 * 1024 * 1024));
        f.close();
        QCOMPARE(csv::readFile(big).error,
                 QStringLiteral("The file is 50.0 MB; at most 10.0 MB can be read."));
        QVERIFY(csv::readFile(dir.filePath("missing.csv")).error.contains("not a file"));
    }

    void writes_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain text as it is") << "Login"
                                             << "Login";
        QTest::newRow("the separator needs quotes") << "a,b"
                                                    << "\"a,b\"";
        QTest::newRow("quotes are doubled") << "say \"hi\""
                                            << "\"say \"\"hi\"\"\"";
        QTest::newRow("a line break needs quotes") << "a\nb"
                                                   << "\"a\nb\"";
        // Only the separator passed in forces quotes, so a semicolon and a tab pass through bare
        // when that separator is a comma.
        QTest::newRow("another separator needs none") << "a;b\tc"
                                                      << "a;b\tc";
        QTest::newRow("an empty field stays empty") << ""
                                                    << "";
    }
    void writes()
    {
        QFETCH(QString, field);
        QFETCH(QString, written);
        QCOMPARE(csv::quoteField(field, QLatin1Char(',')), written);
    }

    // Rows that hold markup, quotes, commas, a CR LF, a 10000-character field, an empty field and
    // a tab are written with each separator and parsed again; the reader must find the separator
    // from the header and return every field unchanged.
    void writtenTextReadsBack()
    {
        const Rows rows{{"module", "use case"},
                        {"<b>&amp;</b>", "\"quoted\", with comma"},
                        {"line\r\nbreak", QString(10000, QLatin1Char('x'))},
                        {"", "tab\there"}};
        for (const QChar sep : {QLatin1Char(','), QLatin1Char(';'), QLatin1Char('\t')}) {
            // With the third argument true, the bytes begin with the UTF-8 byte order mark and end
            // with CR LF, as the next two checks require.
            const QByteArray bytes = csv::write(rows, sep, true);
            QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
            QVERIFY(bytes.endsWith("\r\n"));
            const csv::Table t = csv::parse(bytes);
            QVERIFY2(t.ok(), qPrintable(t.error));
            QCOMPARE(t.separator, sep);
            QCOMPARE(fieldsOf(t), rows);
        }
    }
};

QTEST_GUILESS_MAIN(TestCsv)
#include "test_csv.moc"
