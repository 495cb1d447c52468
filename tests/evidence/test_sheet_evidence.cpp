// The estimation sheet's evidence lines: the suggested productivity beside
// the productivity box with its Apply button, and the range under the effort.

#include "estimation/sheet_fixture.h"
#include "evidence_fixture.h"

#include <QtTest>

using namespace tervox;
using namespace tervox::test;

namespace {

QString shown(const SheetFixture& f, const QString& name)
{
    return f.find<QLabel>(name)->text();
}

} // namespace

class TestSheetEvidence : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void linesFollowTheEvidence_data()
    {
        QTest::addColumn<QString>("rating");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<QStringList>("expected"); // suggestion, range, Apply enabled
        // clang-format off
        QTest::newRow("the rule's figure and a three-point range") << "3" << false << QStringList{"Suggested: 0.4 AUCP/PD (20 h/UCP), 0 of 8 conditions poor", "P50 14.1 - P80 15.6 - P90 16.4 person days (three-point, from the productivity)", "enabled"};
        QTest::newRow("the calibration beside the rule's figure and its prediction interval") << "3" << true << QStringList{"Calibrated: 0.419 AUCP/PD (19.1 h/UCP) from 5 completed projects; rule: 0.4 AUCP/PD (20 h/UCP)", "P50 104.5 - P80 139.9 - P90 168.1 person days (from 5 completed projects)", "enabled"};
        // Every rating 1: TCF 0.74, EF 1.265, AUCP 41 x 0.74 x 1.265 = 38.38, so
        // m = 12.793 and P50 = m x (9/8)^(1/6) = 1.0198 m, P80 and P90 =
        // P50 x 2^(0.84/6) and 2^(1.28/6) = 1.1238 m and 1.1824 m.
        QTest::newRow("six poor conditions: the warning and nothing to apply") << "1" << false << QStringList{"This project is at high risk with this team and should be restructured before it is estimated.", "P50 13.0 - P80 14.4 - P90 15.1 person days (three-point, from the productivity)", "disabled"};
        // clang-format on
    }
    void linesFollowTheEvidence()
    {
        QFETCH(QString, rating);
        QFETCH(bool, completed);
        QFETCH(QStringList, expected);
        SheetFixture f;
        addWorkedExample(f.env, "W1", "Worked", rating);
        if (completed) addFiveCompleted(f.env);
        f.open();
        f.choose("Worked");
        QCOMPARE(QStringList({shown(f, "lbl_suggestion"), shown(f, "lbl_range"),
                              f.find<QPushButton>("Cmd_Apply")->isEnabled()
                                  ? QStringLiteral("enabled")
                                  : QStringLiteral("disabled")}),
                 expected);
    }

    // Unrated environmental factors read 0, which would make every new
    // project "high risk": the sheet waits for the ratings to be stored.
    void noSuggestionUntilTheEnvironmentalFactorsAreRated_data()
    {
        QTest::addColumn<bool>("completed");
        QTest::addColumn<QStringList>("expected"); // before and after rating them 3
        // clang-format off
        QTest::newRow("the rule waits") << false << QStringList{"No suggestion until the environmental factors are rated.", "Suggested: 0.4 AUCP/PD (20 h/UCP), 0 of 8 conditions poor"};
        QTest::newRow("the calibration is shown, the rule waits") << true << QStringList{"Calibrated: 0.419 AUCP/PD (19.1 h/UCP) from 5 completed projects; rule: none until the environmental factors are rated", "Calibrated: 0.419 AUCP/PD (19.1 h/UCP) from 5 completed projects; rule: 0.4 AUCP/PD (20 h/UCP)"};
        // clang-format on
    }
    void noSuggestionUntilTheEnvironmentalFactorsAreRated()
    {
        QFETCH(bool, completed);
        QFETCH(QStringList, expected);
        SheetFixture f;
        addWorkedExample(f.env, "W1", "Worked");
        f.env.exec("DELETE FROM tmcqv_ef WHERE fmc_qv_project_id = 'W1'");
        if (completed) addFiveCompleted(f.env);
        f.open();
        f.choose("Worked");
        const QString before = shown(f, "lbl_suggestion");
        f.showTab(3);
        for (int i = 1; i <= 8; ++i)
            f.type(QStringLiteral("Txt_Eav%1").arg(i), "3");
        f.click("Cmd_Esave");
        QCOMPARE(QStringList({before, shown(f, "lbl_suggestion")}), expected);
    }

    void applyTypesTheSuggestionAsTheUserWould_data()
    {
        QTest::addColumn<bool>("completed");
        QTest::addColumn<QStringList>("expected"); // box, effort, stored productivity
        // 41.61 / 0.4 = 104.025, which the division leaves a hair below the half.
        // clang-format off
        QTest::newRow("the rule's 20 h/UCP at 8 hours a day") << false << QStringList{"0.4", "104.02", "0.4"};
        QTest::newRow("the calibrated productivity") << true << QStringList{"0.419", "99.31", "0.419"};
        // clang-format on
    }
    void applyTypesTheSuggestionAsTheUserWould()
    {
        QFETCH(bool, completed);
        QFETCH(QStringList, expected);
        SheetFixture f;
        addWorkedExample(f.env, "W1", "Worked");
        if (completed) addFiveCompleted(f.env);
        f.open();
        f.choose("Worked");
        f.click("Cmd_Apply");
        QCOMPARE(QStringList({f.text("Txt_UAW7"), f.text("Txt_UAW8"),
                              f.env
                                  .scalar("SELECT Product FROM Report_UseCase WHERE "
                                          "Project_Id = 'W1'")
                                  .toString()}),
                 expected);
    }
};

QTEST_MAIN(TestSheetEvidence)
#include "test_sheet_evidence.moc"
