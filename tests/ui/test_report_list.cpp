// A report list filled from a table model: what it shows, what it keeps.

#include "ui/widgets.h"

#include <QStandardItemModel>
#include <QTreeWidget>
#include <QtTest>

using namespace tervox;

namespace {

// Two columns "No" and "Day"; each row's day cell carries its date.
void fillModel(QStandardItemModel& model, const QStringList& days)
{
    // clear() also drops the header labels, so each fill sets them again and can be called
    // repeatedly on the same model.
    model.clear();
    model.setHorizontalHeaderLabels({"No", "Day"});
    for (int r = 0; r < days.size(); ++r) {
        auto* day = new QStandardItem(days[r]);
        // Row r's date is January r+1, so the second row ("two") carries 2026-01-02, which the
        // test expects back from the list.
        day->setData(QDate(2026, 1, r + 1), Qt::UserRole);
        model.appendRow({new QStandardItem(QString::number(r + 1)), day});
    }
}

} // namespace

class TestReportList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void a_refill_replaces_the_rows_and_keeps_headings_and_widths()
    {
        QWidget window;
        QStandardItemModel model;
        fillModel(model, {});
        QTreeWidget* list = makeReportList(QStringLiteral("days"), model, &window);
        // The width is set before both refills, so its survival through them is what the last
        // check tests.
        list->setColumnWidth(0, 77);
        fillModel(model, {"first", "second", "third"});
        fillReportList(list, model);
        // Three rows and then two: a count of 2 rather than 5 or 3 shows the refill replaced the
        // rows.
        fillModel(model, {"one", "two"});
        fillReportList(list, model);
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->headerItem()->text(1), QStringLiteral("Day"));
        QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("2"));
        QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("two"));
        QCOMPARE(list->topLevelItem(1)->data(1, Qt::UserRole).toDate(), QDate(2026, 1, 2));
        // Only the day cell was given a date, so the number column must have no user data.
        QVERIFY(!list->topLevelItem(1)->data(0, Qt::UserRole).isValid());
        QCOMPARE(list->columnWidth(0), 77);
    }
};

QTEST_MAIN(TestReportList)
#include "test_report_list.moc"
