// Writing comma-separated text: fields quoted where they must be, and what
// is written reads back field for field.

#include "common/csv.h"

#include <QtTest>

using namespace tervox;

using Rows = QList<QStringList>;

namespace {

Rows fieldsOf(const csv::Table& t)
{
    Rows rows;
    for (const csv::Row& r : t.rows)
        rows.append(r.fields);
    return rows;
}

} // namespace

class TestCsvWriter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The length 8 keeps the embedded NUL bytes; parse refuses the text at once and asks for it to
    // be saved as UTF-8.
    void refusesUtf16()
    {
        const csv::Table t = csv::parse(QByteArray("\xFF\xFE"
                                                   "a\0,\0b\0",
                                                   8));
        QCOMPARE(t.error, QStringLiteral("The file is UTF-16 text; save it as UTF-8."));
    }

    // Each row pairs a field with the text quoteField must give for it with a comma separator; a
    // semicolon and a tab then need no quotes.
    void writes_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("written");
        // clang-format off
        QTest::newRow("plain text as it is") << "Login" << "Login";
        QTest::newRow("the separator needs quotes") << "a,b" << "\"a,b\"";
        QTest::newRow("quotes are doubled") << "say \"hi\"" << "\"say \"\"hi\"\"\"";
        QTest::newRow("a line break needs quotes") << "a\nb" << "\"a\nb\"";
        QTest::newRow("another separator needs none") << "a;b\tc" << "a;b\tc";
        QTest::newRow("an empty field stays empty") << "" << "";
        // clang-format on
    }
    void writes()
    {
        QFETCH(QString, field);
        QFETCH(QString, written);
        QCOMPARE(csv::quoteField(field, QLatin1Char(',')), written);
    }

    // Each separator in turn writes the rows and parses them back; the separator must be found
    // again from the header, and the LF inside a field, the quotes and the 10000-character field
    // must come back unchanged.
    void writtenTextReadsBack()
    {
        const Rows rows{{"module", "use case"},
                        {"<b>&amp;</b>", "\"quoted\", with comma"},
                        {"line\nbreak", QString(10000, QLatin1Char('x'))},
                        {"", "tab\there"}};
        for (const QChar sep : {QLatin1Char(','), QLatin1Char(';'), QLatin1Char('\t')}) {
            // With the third argument true, the bytes begin with the UTF-8 byte order mark and end
            // with CR LF.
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

QTEST_GUILESS_MAIN(TestCsvWriter)
#include "test_csv_writer.moc"
