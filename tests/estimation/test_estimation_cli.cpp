// tervox-cli ucp and estimate: the same figures as the sheet, and one line on
// stderr with exit status 2 for bad input.

#include "support/process_run.h"
#include "support/test_env.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace tervox;
using tervox::test::TestEnv;

namespace {

// The thirteen figures in the order figuresOf joins them; every expected string in ucp_data
// follows this order.
const QStringList kKeys = {"actors_simple",
                           "actors_average",
                           "actors_complex",
                           "usecases_simple",
                           "usecases_average",
                           "usecases_complex",
                           "uaw",
                           "uucw",
                           "uucp",
                           "tcf",
                           "ef",
                           "aucp",
                           "effort"};

using Run = tervox::test::ProcessRun;

Run runCli(const QString& dataDir, const QStringList& args)
{
    // TERVOX_CLI is the tool's path, passed in at build time; --data-dir goes first so each run
    // uses the test's own fresh data directory.
    return tervox::test::runProcess(QStringLiteral(TERVOX_CLI),
                                    QStringList{"--data-dir", dataDir} + args);
}

// The printed figures in key order, from either output form.
QString figuresOf(const QString& out, bool json)
{
    QStringList values;
    if (json) {
        // QJsonValue::toString returns an empty string for anything but a JSON string, so a figure
        // only matches when the tool writes it as a string; an absent key also reads as empty, not
        // "null".
        const QJsonObject o = QJsonDocument::fromJson(out.toUtf8()).object();
        for (const QString& k : kKeys)
            values << (o.value(k).isNull() ? QStringLiteral("null") : o.value(k).toString());
        return values.join(u' ');
    }
    QMap<QString, QString> byKey;
    // Each line is read as a key followed by its value; skipping empty parts folds runs of spaces,
    // so aligned columns parse the same as single spaces.
    for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
        // A repeated key keeps its last value, and a key that never appears reads as "missing".
        byKey.insert(parts.value(0), parts.value(1));
    }
    for (const QString& k : kKeys)
        values << byKey.value(k, QStringLiteral("missing"));
    return values.join(u' ');
}

QStringList ratings(const QString& r, int n)
{
    // Gives a single argument, so --tf takes all its ratings at once: ratings("3", 13) is one
    // string of thirteen 3s separated by commas.
    return {QStringList(n, r).join(u',')};
}

} // namespace

class TestEstimationCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ucp_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("figures"); // empty for a refusal

        // Actor counts add up across the three use cases: simple 1+0+2 = 3, average 0+1+0 = 1,
        // complex 0+1+1 = 2. UAW = 3×1 + 1×2 + 2×3 = 11, UUCW = 5+10+15 = 30, and UUCP = 41. AUCP
        // = 41 × 1.02 × 0.995 ≈ 41.61, and effort = 41.61 / 3 = 13.87.
        const QStringList three = {"--use-case",    "Simple,1,0,0", "--use-case",
                                   "Average,0,1,1", "--use-case",   "Complex,2,0,1"};
        // clang-format off
        QTest::newRow("the three-use-case example as JSON") << QStringList{"--json", "ucp"} + three + QStringList{"--tf"} + ratings("3", 13) + QStringList{"--ef"} + ratings("3", 8) + QStringList{"--productivity", "3"} << 0 << "3 1 2 1 1 1 11 30 41 1.02 0.995 41.61 13.87";
        QTest::newRow("the same example as aligned text") << QStringList{"ucp"} + three + QStringList{"--tf"} + ratings("3", 13) + QStringList{"--ef"} + ratings("3", 8) + QStringList{"--productivity", "3"} << 0 << "3 1 2 1 1 1 11 30 41 1.02 0.995 41.61 13.87";
        // With every rating 0, TCF is 0.6 and EF is 1.4, so AUCP = 41 × 0.6 × 1.4 = 34.44.
        QTest::newRow("ratings default to 0 and no productivity computes no effort") << QStringList{"--json", "ucp"} + three << 0 << "3 1 2 1 1 1 11 30 41 0.6 1.4 34.44 null";
        // One simple use case with one simple actor gives 1 + 5 = 6 and 6 × 0.84 = 5.04; a
        // productivity of 0 also leaves the effort null.
        QTest::newRow("a class in small letters counts as that class") << QStringList{"--json", "ucp", "--use-case", "simple,1,0,0", "--productivity", "0"} << 0 << "1 0 0 1 0 0 1 5 6 0.6 1.4 5.04 null";
        QTest::newRow("a class text outside the three is refused") << QStringList{"ucp", "--use-case", "Huge,1,0,0"} << 2 << "";
        QTest::newRow("a rating of 6 is refused") << QStringList{"ucp", "--tf"} + ratings("6", 13) << 2 << "";
        QTest::newRow("twelve technical ratings are refused") << QStringList{"ucp", "--tf"} + ratings("1", 12) << 2 << "";
        QTest::newRow("a use case without its three counts is refused") << QStringList{"ucp", "--use-case", "Simple,1,0"} << 2 << "";
        QTest::newRow("a fractional actor count is refused") << QStringList{"ucp", "--use-case", "Simple,1.5,0,0"} << 2 << "";
        QTest::newRow("a productivity with letters is refused") << QStringList{"ucp", "--productivity", "3x"} << 2 << "";
        QTest::newRow("an unknown option is refused") << QStringList{"ucp", "--fast"} << 2 << "";
        // clang-format on
    }
    void ucp()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, figures);
        TestEnv env;
        const Run run = runCli(env.dataDir(), args);
        // A refusal must give the expected status, print nothing on stdout and write exactly one
        // newline to stderr.
        if (figures.isEmpty())
            QCOMPARE(QVariantList({run.status, run.out, run.err.count(u'\n')}),
                     QVariantList({status, QString(), 1}));
        else
            QCOMPARE(QVariantList({run.status, figuresOf(run.out, args.contains("--json"))}),
                     QVariantList({status, figures}));
    }
};

QTEST_GUILESS_MAIN(TestEstimationCli)
#include "test_estimation_cli.moc"
