// The ten cost item rows: where an item goes, how deleted rows close up, and
// what a stored costing loads as.

#include "costing/cost_rows.h"

#include <QtTest>

using namespace tervox;

namespace {

// Rows from their descriptions, one character each ("." for an empty row);
// quantity and rate follow from the description so that moves are visible.
CostRows rowsOf(const QString& pattern)
{
    // Positions past kCostRows or past the end of the pattern stay free rows.
    CostRows rows;
    for (int k = 0; k < kCostRows && k < pattern.size(); ++k)
        if (pattern.at(k) != u'.')
            rows[k] = {QString(pattern.at(k)), QString::number(k + 1), QStringLiteral("10")};
    return rows;
}

QString patternOf(const CostRows& rows)
{
    QString pattern;
    // Free rows show as '.', filled ones by their description, which rowsOf keeps to one
    // character.
    for (const CostRow& row : rows)
        pattern += row.isFree() ? QStringLiteral(".") : row.description;
    return pattern;
}

} // namespace

class TestCostRows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void anItemGoesToItsRowOrTheFirstFree_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("target");
        // clang-format off
        QTest::newRow("a new item takes the first free row") << "AB.C" << "D" << 2;
        // C already sits at index 3, so it goes back there rather than into the free row at 2.
        QTest::newRow("a repeated item takes its own row") << "AB.C" << "C" << 3;
        // Descriptions match case-sensitively: "C" does not match "c" and takes the free row.
        QTest::newRow("letter case makes another item") << "AB.c" << "C" << 2;
        // -1 means no row; with all ten filled, even an item already present is refused.
        QTest::newRow("ten items refuse an eleventh") << "ABCDEFGHIJ" << "K" << -1;
        QTest::newRow("ten items refuse even a repeated one") << "ABCDEFGHIJ" << "B" << -1;
        // clang-format on
    }
    void anItemGoesToItsRowOrTheFirstFree()
    {
        QFETCH(QString, rows);
        QFETCH(QString, item);
        QFETCH(int, target);
        QCOMPARE(costRowFor(rowsOf(rows), item), target);
    }

    void deletedRowsCloseUp_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QString>("after");
        // clang-format off
        QTest::newRow("deleting row 3 of five moves rows 4 and 5 up") << "ABCDE" << "C" << "ABDE......";
        QTest::newRow("nothing deleted leaves the rows") << "ABCDE" << "" << "ABCDE.....";
        // Two free rows side by side shrink by one, not to nothing: "AB..E" becomes "AB.E......".
        QTest::newRow("two gaps side by side leave one") << "AB..E" << "" << "AB.E......";
        QTest::newRow("deleting the tenth row empties it") << "ABCDEFGHIJ" << "J" << "ABCDEFGHI.";
        // clang-format on
    }
    void deletedRowsCloseUp()
    {
        QFETCH(QString, rows);
        QFETCH(QString, removed);
        QFETCH(QString, after);
        CostRows r = rowsOf(rows);
        // An empty removal text skips the clearing, so only the close-up runs.
        if (!removed.isEmpty()) clearCostRows(r, removed);
        closeUpCostRows(r);
        QCOMPARE(patternOf(r), after);
        // A moved row keeps its own quantity.
        if (removed == QStringLiteral("C")) QCOMPARE(r[2].quantity, QStringLiteral("4"));
    }

    void aStoredCostingLoadsIntoWorkingRows_data()
    {
        QTest::addColumn<QVariantList>("stored"); // cost per day, description, quantity, rate
        QTest::addColumn<QStringList>("shown"); // cost per day, description, quantity, rate, amount
        // clang-format off
        QTest::newRow("a project never costed costs 2500 a day with empty rows") << QVariantList{QVariant(), QVariant(), QVariant(), QVariant()} << QStringList{"2500", "", "", "", ""};
        QTest::newRow("a project costed at 0 a day shows 0, as the cost report prices it") << QVariantList{0.0, "", 0.0, 0.0} << QStringList{"0", "", "", "", ""};
        QTest::newRow("an empty row saved as 0 loads empty") << QVariantList{50.0, "", 0.0, 0.0} << QStringList{"50", "", "", "", ""};
        // A description "0" with zero quantity and rate loads as an empty row too.
        QTest::newRow("an empty row written as the description 0 loads empty") << QVariantList{50.0, "0", 0.0, 0.0} << QStringList{"50", "", "", "", ""};
        // The amount is quantity times rate, 2 × 150 = 300, shown as money, while the stored
        // numbers show without decimals.
        QTest::newRow("an item shows its quantity, rate and amount") << QVariantList{50.0, "Travel", 2.0, 150.0} << QStringList{"50", "Travel", "2", "150", "300.00"};
        // A zero quantity loads as an empty quantity with amount "0.00", while description and
        // rate are kept.
        QTest::newRow("an item without quantity has amount 0.00 and keeps its columns") << QVariantList{50.0, "Travel", 0.0, 150.0} << QStringList{"50", "Travel", "", "150", "0.00"};
        // clang-format on
    }
    void aStoredCostingLoadsIntoWorkingRows()
    {
        QFETCH(QVariantList, stored);
        QFETCH(QStringList, shown);
        StoredCosting costing;
        // Only the first stored row is set; the other rows keep whatever StoredCosting starts
        // with.
        costing.costPerDay = stored.at(0);
        costing.descriptions[0] = stored.at(1);
        costing.quantities[0] = stored.at(2);
        costing.rates[0] = stored.at(3);
        const LoadedCosting loaded = loadedCosting(costing);
        const CostRow& row = loaded.rows[0];
        QCOMPARE((QStringList{loaded.costPerDay, row.description, row.quantity, row.rate,
                              loaded.amounts[0]}),
                 shown);
    }

    void theProjectCostFollowsTheCostPerDay()
    {
        // Effort 10 at 50 a day with one item of 300, then 60 a day.
        CostRows rows = rowsOf("");
        // This row adds 2 × 150 = 300 on top of the cost of effort.
        rows[0] = {QStringLiteral("Travel"), QStringLiteral("2"), QStringLiteral("150")};
        // Cost per day 50 times effort 10 gives 500.00, so the project cost is 500 + 300 = 800.00.
        QString costOfEffort = costOfEffortText(QStringLiteral("50"), QStringLiteral("10"));
        const QString before = projectCostText(costOfEffort, rows);
        // repriceEffort rewrites the cost of effort through the pointer to 60 × 10 = 600.00 and
        // returns the project cost with the old figure swapped for the new: 800 − 500 + 600 =
        // 900.00.
        const QString after =
            repriceEffort(before, &costOfEffort, QStringLiteral("10"), QStringLiteral("60"));
        QCOMPARE((QStringList{before, costOfEffort, after}),
                 (QStringList{"800.00", "600.00", "900.00"}));
    }
};

QTEST_GUILESS_MAIN(TestCostRows)
#include "test_cost_rows.moc"
