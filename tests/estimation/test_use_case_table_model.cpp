// The use case list's rows and headings, from stored use cases to texts.

#include "estimation/use_case_table_model.h"
#include "support/model_texts.h"

#include <QtTest>

using namespace tervox::estimation;
using tervox::test::headingsOf;
using tervox::test::rowTexts;

class TestUseCaseTableModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void headings()
    {
        const UseCaseTableModel model;
        QCOMPARE(headingsOf(model),
                 QStringList({"S.No", "Module", "Description", "Complexity", "Actors(Simple)",
                              "Actors(Average)", "Actors(Complex)"}));
        // An empty model still shows all seven headings. The fourth and last fields of a
        // StoredUseCase ("T" and "20" below) appear in no column.
        QCOMPARE(model.rowCount(), 0);
    }

    void rows_data()
    {
        QTest::addColumn<QList<StoredUseCase>>("useCases");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("texts");
        // S.No comes from the position in the list, not from the first field. So login (7) shows
        // 1, and order (3), given second, shows 2.
        const StoredUseCase login{7, "Accounts", "Log in", "T", "Simple", 1, 0, 2, "20"};
        // Actor counts print in their shortest form: 0.5 stays "0.5" and 12 has no decimals.
        const StoredUseCase order{3, "Sales", "Place an order", "T", "Complex", 0.5, 12, 0, ""};
        // clang-format off
        QTest::newRow("the first row is numbered 1, not by its row key")
            << QList{login} << 0 << QStringList{"1", "Accounts", "Log in", "Simple", "1", "0", "2"};
        QTest::newRow("later rows count on in the order given")
            << QList{login, order} << 1 << QStringList{"2", "Sales", "Place an order", "Complex", "0.5", "12", "0"};
        // A default StoredUseCase gives empty texts but "0" for each actor count, and is still
        // numbered 1.
        QTest::newRow("empty texts stay empty")
            << QList{StoredUseCase{}} << 0 << QStringList{"1", "", "", "", "0", "0", "0"};
        // clang-format on
    }
    void rows()
    {
        QFETCH(QList<StoredUseCase>, useCases);
        QFETCH(int, row);
        QFETCH(QStringList, texts);
        UseCaseTableModel model;
        model.setRows(useCases);
        // Every use case given becomes exactly one row.
        QCOMPARE(model.rowCount(), useCases.size());
        QCOMPARE(rowTexts(model, row), texts);
    }
};

QTEST_GUILESS_MAIN(TestUseCaseTableModel)
#include "test_use_case_table_model.moc"
