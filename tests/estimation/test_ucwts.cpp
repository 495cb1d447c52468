// The factor weights window: listing, picking a factor by double-click and
// storing its description and weight.

#include "common/numbers.h"
#include "estimation/frm_ucwts.h"
#include "support/test_env.h"
#include "support/widget_lookup.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace tervox;
using tervox::test::TestEnv;

namespace {

// Joins every column of a list line with '|', so one line compares as one string such as
// "1|T1|Distributed System|2".
QString lineOf(const QTreeWidgetItem* item)
{
    QStringList cells;
    for (int c = 0; c < item->columnCount(); ++c)
        cells << item->text(c);
    return cells.join(u'|');
}

} // namespace

class TestUcwts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Samples the first, sixth and last of the 21 lines; the ids T1, T6 and E8 show the technical
    // factors listed ahead of the environmental ones.
    void listsTheTwentyOneFactors()
    {
        TestEnv env;
        frm_ucwts w(env.context());
        auto* list = w.findChild<QTreeWidget*>("factlist");
        // A picture for reviewers, next to the estimation sheet's.
        w.resize(900, 600);
        tervox::test::saveScreenshot(&w, "factor_weights.png");
        // One list comparison reports every mismatch in a single failure message.
        QCOMPARE(QStringList({w.windowTitle(), QString::number(list->topLevelItemCount()),
                              lineOf(list->topLevelItem(0)), lineOf(list->topLevelItem(5)),
                              lineOf(list->topLevelItem(20))}),
                 QStringList({"Maintain TCF & ECF for Use Case Points ", "21",
                              "1|T1|Distributed System|2", "6|T6|Easy to Install|0.5",
                              "21|E8|Difficult Programming Language|-1"}));
    }

    // Each row picks a list line or none, types a description and a weight, saves, and names what
    // the table then holds for the picked factor and which message is shown.
    void savingAFactor_data()
    {
        QTest::addColumn<int>("pick"); // list row double-clicked, -1 for none
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("stored"); // "description|weight" of the picked factor
        QTest::addColumn<QString>("message");
        QTest::addColumn<double>("before"); // the picked factor's weight beforehand, 0: as created
        // clang-format off
        QTest::newRow("a weight of 1.25 is stored as 1.25") << 0 << "" << "1.25" << "Distributed System|1.25" << "" << 0.0;
        // Row 14 is E2; the letters after 1.5 are dropped and the leading number is stored.
        QTest::newRow("1.5 followed by letters is stored as 1.5") << 14 << "" << "1.5ab" << "Application Experience|1.5" << "" << 0.0;
        QTest::newRow("a minus sign followed by 1 is stored as -1") << 2 << "" << "-1" << "End User Efficiency|-1" << "" << 0.0;
        // A refused weight leaves the factor as created, here weight 1, and the message keeps its
        // trailing blank.
        QTest::newRow("a weight of 0 is refused") << 3 << "" << "0" << "Complex Processing|1" << "Factor Weight contains invalid characters " << 0.0;
        QTest::newRow("letters first are refused") << 3 << "" << "x2" << "Complex Processing|1" << "Factor Weight contains invalid characters " << 0.0;
        QTest::newRow("an empty weight keeps the stored one") << 17 << "Team Motivation" << "" << "Team Motivation|1" << "" << 0.0;
        // With pick -1 nothing is double-clicked; the check reads T1 and expects its listed values
        // unchanged.
        QTest::newRow("saving without a pick stores nothing") << -1 << "Anything" << "2" << "Distributed System|2" << "" << 0.0;
        // Row 19 is E7, whose weight the UPDATE on ucwts_ew7 sets to -0.125 before the window
        // opens.
        QTest::newRow("a listed weight longer than the box is kept whole") << 19 << "Part Timers" << "" << "Part Timers|-0.125" << "" << -0.125;
        // clang-format on
    }
    void savingAFactor()
    {
        QFETCH(int, pick);
        QFETCH(QString, description);
        QFETCH(QString, weight);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        QFETCH(double, before);
        TestEnv env;
        // Only a nonzero before changes the table, so the other rows run on the weights as
        // created.
        if (before != 0) env.exec("UPDATE tmcqv_ucwts SET ucwts_ew7 = ?", {before});
        frm_ucwts w(env.context());
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* list = w.findChild<QTreeWidget*>("factlist");
        auto* txtFactor = w.findChild<QLineEdit*>("txt_factor");
        auto* txtWt = w.findChild<QLineEdit*>("txt_wt");
        // Without a pick the first line still supplies an id, so the check below has a factor to
        // read.
        const int row = pick < 0 ? 0 : pick;
        const QString id = list->topLevelItem(row)->text(1);
        if (pick >= 0) {
            // Scrolling first brings low lines such as row 19 into the viewport, so their
            // rectangle can be clicked.
            list->scrollToItem(list->topLevelItem(pick));
            const QPoint at = list->visualItemRect(list->topLevelItem(pick)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        }
        txtFactor->setFocus();
        // Selecting all makes the Delete key or the typed text replace whatever the pick put in
        // the box.
        txtFactor->selectAll();
        if (description.isEmpty())
            QTest::keyClick(txtFactor, Qt::Key_Delete);
        else
            QTest::keyClicks(txtFactor, description);
        txtWt->setFocus();
        QCoreApplication::processEvents();
        if (weight.isEmpty())
            QTest::keyClick(txtWt, Qt::Key_Delete);
        else
            QTest::keyClicks(txtWt, weight);
        QTest::mouseClick(w.findChild<QPushButton*>("cmd_save"), Qt::LeftButton);

        // The digits after the letter name the columns: T6 reads ucwts_tf6 and ucwts_tw6, E7 reads
        // ucwts_ef7 and ucwts_ew7.
        const QString n = id.mid(1);
        const QString columns =
            id.startsWith(u'T') ? "ucwts_tf%1, ucwts_tw%1" : "ucwts_ef%1, ucwts_ew%1";
        QSqlQuery q = env.exec("SELECT " + columns.arg(n) + " FROM tmcqv_ucwts");
        q.next();
        const QString saved = q.value(0).toString() + u'|' + textOf(q.value(1).toDouble());
        const bool refused = !message.isEmpty();
        // After a refusal the focus must be back in the weight box; after an accepted save the
        // weight box must be empty.
        QCOMPARE(QStringList({saved, env.prompter.lastText(),
                              refused ? QApplication::focusWidget()->objectName() : txtWt->text()}),
                 QStringList({stored, message, refused ? "txt_wt" : ""}));
    }
};

QTEST_MAIN(TestUcwts)
#include "test_ucwts.moc"
