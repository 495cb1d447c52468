// The schedule window's "plan at P80": the phases laid out over the
// project's P80 effort, stored nowhere until the schedule is saved.

#include "evidence_fixture.h"
#include "schedule/schedule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest>

using namespace tervox;
using namespace tervox::test;

namespace {

// Reads column 2 of each schedule row, the per-phase effort, and joins the values with commas in
// phase order.
QString efforts(Schedule& w)
{
    auto* list = w.findChild<QTreeWidget*>("lvw_sched");
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(2);
    return texts.join(u',');
}

QString stored(TestEnv& env)
{
    QSqlQuery q = env.exec("SELECT fmc_qv_kickoff, fmc_qv_reqs, fmc_qv_design, fmc_qv_const, "
                           "fmc_qv_test, fmc_qv_docs, fmc_qv_trg, fmc_qv_close FROM schedule");
    QStringList e;
    if (q.next())
        for (int i = 0; i < 8; ++i)
            e << QString::number(q.value(i).toDouble());
    return e.join(u',');
}

} // namespace

class TestScheduleP80 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The English locale fixes the decimal point and grouping, so the effort text matches expected
    // strings such as "13.87".
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void p80IsScheduledButNotStored()
    {
        TestEnv env;
        addWorkedExample(env, "W1", "Worked");
        // Storing an estimate of 13.87 gives the unchecked box an effort to show before the P80 is
        // applied.
        env.exec("UPDATE project SET fmc_qv_estime = 13.87 WHERE fmc_qv_project_id = 'W1'");
        addFiveCompleted(env);
        // P80 from the five projects at 41.61 AUCP (see the range tests):
        // 104.52 x e^(t(0.80, 4) x 0.31002) = 139.92 person days, split
        // 15/25/35/20/5 % into whole days 21, 35, 49, 28, 7 between the fixed
        // 3, 5 and 5.
        const double p80 = 41.61 * std::pow(100.0, 0.2) *
                           std::exp(studentT4(0.8) * 0.28300927801197595 * std::sqrt(1.2));
        Schedule w(env.context());
        w.findChild<QComboBox*>("cmb_proj_name")->setCurrentText("Worked");
        auto* p80Box = w.findChild<QCheckBox*>("chk_p80");
        auto* effort = w.findChild<QLineEdit*>("txt_pd");
        // The estimate is captured before the box is checked, so the comparison can show the swap
        // and its reversal.
        const QString estimate = effort->text() + u' ' + efforts(w);
        p80Box->setChecked(true);
        const QString planned = effort->text() + u' ' + efforts(w);
        // The table is read while P80 is still checked. It must still hold the estimate's phases,
        // because the P80 plan is not saved.
        const QString storedMeanwhile = stored(env);
        // Unchecking the box must bring back the 13.87 estimate and its phase efforts.
        p80Box->setChecked(false);
        QCOMPARE(QStringList({p80Box->text(), estimate, planned, storedMeanwhile,
                              effort->text() + u' ' + efforts(w)}),
                 QStringList({"&plan at P80", "13.87 3,2,3,5,3,1,5,5",
                              QString::number(std::round(p80 * 100) / 100) + " 3,21,35,49,28,7,5,5",
                              "3,2,3,5,3,1,5,5", "13.87 3,2,3,5,3,1,5,5"}));
    }

    void aProjectWithoutARangeSaysSo()
    {
        TestEnv env;
        addWorkedExample(env, "W1", "Worked", "3", 0);
        Schedule w(env.context());
        auto* p80Box = w.findChild<QCheckBox*>("chk_p80");
        // The check is refused: the box ends up unchecked, and the prompter's last message
        // explains that the project has no effort range.
        p80Box->setChecked(true);
        QCOMPARE(QVariantList({p80Box->isChecked(), env.prompter.lastText()}),
                 QVariantList({false, "This project has no effort range: it needs adjusted use "
                                      "case points and a productivity."}));
    }
};

// QTEST_MAIN supplies the QApplication and runs both slots after initTestCase.
QTEST_MAIN(TestScheduleP80)
#include "test_schedule_p80.moc"
