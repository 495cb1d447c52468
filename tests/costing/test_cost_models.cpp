// The costing's lists without a window: cost rows and catalogue items in,
// the texts each list shows out.

#include "costing/cost_item_table_model.h"
#include "costing/cost_table_model.h"
#include "support/model_texts.h"

#include <QtTest>

using namespace tervox;
using tervox::test::headingsOf;
using tervox::test::rowTexts;

class TestCostModels : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void headings_data()
    {
        // Each row pairs the headings a model reports with the expected ones, so one test body
        // checks both models.
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("expected");
        // clang-format off
        QTest::newRow("the costing's rows")
            << headingsOf(CostTableModel())
            << QStringList{"Sl. NO", "Cost item Description", "Quantity", "Unit Rate", "Amount"};
        QTest::newRow("the cost item catalogue")
            << headingsOf(CostItemTableModel())
            << QStringList{"Sl. NO", "Material Description", "Unit Cost of Material"};
        // clang-format on
    }
    void headings()
    {
        QFETCH(QStringList, shown);
        QFETCH(QStringList, expected);
        QCOMPARE(shown, expected);
    }

    void workingRows_data()
    {
        QTest::addColumn<CostRow>("cost");
        // The first text is the row's number from 1; in the first row 3 × 12.5 gives 37.50, and
        // both money columns show two decimals.
        QTest::addColumn<QStringList>("texts");
        // clang-format off
        QTest::newRow("quantity as typed, rate and amount as money")
            << CostRow{"Licences", "3", "12.5"} << QStringList{"2", "Licences", "3", "12.50", "37.50"};
        // With no rate the amount works out as zero and shows as "0.00", while the rate column
        // stays empty.
        QTest::newRow("an item without a rate shows no rate and a zero amount")
            << CostRow{"Travel", "2", ""} << QStringList{"2", "Travel", "2", "", "0.00"};
        // A free row shows no amount at all, not "0.00".
        QTest::newRow("an empty row shows its number only")
            << CostRow{} << QStringList{"2", "", "", "", ""};
        // clang-format on
    }
    void workingRows()
    {
        QFETCH(CostRow, cost);
        QFETCH(QStringList, texts);
        CostRows rows;
        // The first row is filled so the row under test sits second and shows the number "2".
        rows[0] = {"Servers", "1", "100"};
        rows[1] = cost;
        CostTableModel model;
        model.setCosting(rows);
        // The model has kCostRows rows whether they are filled or not.
        QCOMPARE(model.rowCount(), kCostRows);
        QCOMPARE(rowTexts(model, 1), texts);
    }

    void loadedCosting_shows_its_own_amounts()
    {
        LoadedCosting loaded;
        loaded.rows[0] = {"Servers", "2", "100"};
        // 2 × 100 would make 200.00; the model must show the loaded amount "0.00" instead of
        // working out its own.
        loaded.amounts[0] = QStringLiteral("0.00"); // as the stored figures gave it
        CostTableModel model;
        model.setCosting(loaded);
        QCOMPARE(rowTexts(model, 0), QStringList({"1", "Servers", "2", "100.00", "0.00"}));
        // The last row is numbered "10" and, being empty, shows no other text.
        QCOMPARE(rowTexts(model, kCostRows - 1), QStringList({"10", "", "", "", ""}));
    }

    void catalogue()
    {
        CostItemTableModel model;
        model.setRows({{"Servers", "100"}, {"Travel", "12.5 per km"}});
        // Catalogue rates show as stored text, not as money, so "12.5 per km" passes through
        // unchanged.
        QCOMPARE(rowTexts(model, 1), QStringList({"2", "Travel", "12.5 per km"}));
    }
};

// The models are tested without a window, so a console application object is enough.
QTEST_GUILESS_MAIN(TestCostModels)
#include "test_cost_models.moc"
