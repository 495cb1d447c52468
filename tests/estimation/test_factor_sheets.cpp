// The estimation sheet's shell and its technical and environmental factor
// tabs, driven through the widgets.

#include "sheet_fixture.h"
#include "support/widget_lookup.h"

using namespace tervox;
using namespace tervox::test;
using estimation::FactorKind;

namespace {
// Read in this order: T1's rating, T1's factor, TCF, E1's rating, E1's factor, EF, and two summary
// boxes that repeat TCF and EF in every expectation.
const QStringList kShown = {"Txt_Av1",  "Txt_CF1", "Txt_TCF",  "Txt_Eav1",
                            "Txt_Ecf1", "Txt_EF",  "Txt_UAW4", "Txt_UAW5"};
} // namespace

class TestFactorSheets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openingShowsTheFirstProjectWithItsRatings()
    {
        SheetFixture s;
        s.env.addProject("P1", "Alpha");
        s.env.addProject("P2", "Beta");
        s.storeRatings(FactorKind::Technical, "P1", SheetFixture::all(3, 13));
        s.storeRatings(FactorKind::Environmental, "P1", SheetFixture::all(3, 8));
        s.open();
        // Tab titles are compared with their exact inner and trailing spaces. The numbers fit TCF
        // = 0.6 + 0.01 × Σ(weight × rating) with T weights summing to 14: all 3s give 1.02, and
        // T1's 6 gives it weight 2. They also fit EF = 1.4 − 0.03 × Σ with E weights summing to
        // 4.5: all 3s give 0.995, and E1's 4.5 gives it weight 1.5.
        QCOMPARE(QStringList({s.sheet->windowTitle(), s.tabs()->tabText(0), s.tabs()->tabText(1),
                              s.tabs()->tabText(2), s.tabs()->tabText(3),
                              s.find<QComboBox>("Cbo_prj_Name")->currentText()}) +
                     s.texts(kShown),
                 QStringList({"Use Case Points Estimation Sheet", "Summary", "Use Case List",
                              " Adjustment Factors (TF)    ", "Adjustment Factors   (EF)", "Alpha",
                              "3", "6", "1.02", "3", "4.5", "0.995", "1.02", "0.995"}));
    }

    void aProjectWithoutRatings_data()
    {
        QTest::addColumn<bool>("afterOneWithRatings");
        QTest::addColumn<QStringList>("shown");
        // clang-format off
        QTest::newRow("chosen right after the sheet opened shows zeros") << false << QStringList{"0", "0", "0.6", "0", "0", "1.4", "0.6", "1.4"};
        // Alpha's ratings stay on screen: TCF = 0.6 + 0.01 × 2 × 14 = 0.88, and EF = 1.4 − 0.03 ×
        // 1 × 4.5 = 1.265.
        QTest::newRow("chosen after a project with ratings carries them over") << true << QStringList{"2", "4", "0.88", "1", "1.5", "1.265", "0.88", "1.265"};
        // clang-format on
    }
    void aProjectWithoutRatings()
    {
        QFETCH(bool, afterOneWithRatings);
        QFETCH(QStringList, shown);
        SheetFixture s;
        if (afterOneWithRatings) {
            s.env.addProject("P1", "Alpha");
            s.storeRatings(FactorKind::Technical, "P1", SheetFixture::all(2, 13));
            s.storeRatings(FactorKind::Environmental, "P1", SheetFixture::all(1, 8));
        }
        s.env.addProject("P2", "Beta");
        s.open();
        s.choose("Beta");
        QCOMPARE(s.texts(kShown), shown);
    }

    void carriedRatingsAreSavedForTheNewProject()
    {
        SheetFixture s;
        s.env.addProject("P1", "Alpha");
        s.env.addProject("P2", "Beta");
        s.storeRatings(FactorKind::Technical, "P1", SheetFixture::all(4, 13));
        s.open();
        s.choose("Beta");
        s.showTab(2);
        // Beta has no stored row, so this save writes the 4s carried over from Alpha; the two
        // columns add to 4 + 4 = 8.
        s.click("Cmd_TSvae");
        QCOMPARE(s.env
                     .scalar("SELECT SUM(fmc_qv_distri_sys + fmc_qv_spl_training) FROM tmcqv_tf "
                             "WHERE fmc_qv_project_id = 'P2'")
                     .toDouble(),
                 8.0);
    }

    void ratingShowsItsFactorAtOnceAndTheTotalOnSave_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("rating");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("save");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("beforeSave");
        QTest::addColumn<QStringList>("afterSave");
        // clang-format off
        QTest::newRow("T1 from 0 to 4 shows 8 at once, the TCF on Save") << 2 << "Txt_Av1" << "4" << "Txt_Av2" << "Cmd_TSvae" << QStringList{"Txt_CF1", "Txt_TCF"} << QStringList{"8", "0.6"} << QStringList{"8", "0.68"};
        // E7's weight is −1, so 3 gives −3 at once; on save, EF = 1.4 − 0.03 × (−3) = 1.49.
        QTest::newRow("E7 rated 3 gives -3, the EF on Save") << 3 << "Txt_Eav7" << "3" << "Txt_Eav8" << "Cmd_Esave" << QStringList{"Txt_Ecf7", "Txt_EF"} << QStringList{"-3", "1.4"} << QStringList{"-3", "1.49"};
        // clang-format on
    }
    void ratingShowsItsFactorAtOnceAndTheTotalOnSave()
    {
        QFETCH(int, tab);
        QFETCH(QString, rating);
        QFETCH(QString, keys);
        QFETCH(QString, next);
        QFETCH(QString, save);
        QFETCH(QStringList, names);
        QFETCH(QStringList, beforeSave);
        QFETCH(QStringList, afterSave);
        SheetFixture s;
        s.env.addProject("P1", "Alpha");
        s.open();
        s.showTab(tab);
        s.type(rating, keys);
        // The factor box updates when focus leaves the rating, so the values are read after the
        // move and before the save.
        s.focus(next);
        const QStringList before = s.texts(names);
        s.click(save);
        QCOMPARE(QList<QStringList>({before, s.texts(names)}),
                 QList<QStringList>({beforeSave, afterSave}));
    }

    void leavingARatingChecksIt_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("empty"); // typed empty, else a stored 7 is left
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("an empty rating") << 0 << true << "Please Enter Integers";
        // The two messages differ only in their spacing, and both are compared exactly.
        QTest::newRow("a stored 7 for T2") << 1 << false << "Please enter less than  or equal to 5 only";
        QTest::newRow("a stored 7 for T9 has one blank") << 8 << false << "Please enter less than or equal to 5 only";
        // clang-format on
    }
    void leavingARatingChecksIt()
    {
        QFETCH(int, row);
        QFETCH(bool, empty);
        QFETCH(QString, message);
        SheetFixture s;
        s.env.addProject("P1", "Alpha");
        QList<double> ratings = SheetFixture::all(1, 13);
        // Only the chosen row gets the out-of-range 7; every other rating stays 1.
        if (!empty) ratings[row] = 7;
        s.storeRatings(FactorKind::Technical, "P1", ratings);
        s.open();
        s.showTab(2);
        const QString box = QStringLiteral("Txt_Av%1").arg(row + 1);
        s.focus(box);
        // Deletes the stored single digit "1", leaving the box empty.
        if (empty) QTest::keyClick(s.find<QLineEdit>(box), Qt::Key_Backspace);
        // Leaving for T13 runs the check; the test expects an "Information" prompt and the focus
        // sent back to the box just left.
        s.focus("Txt_Av13");
        QCOMPARE(QStringList({s.env.prompter.lastText(), s.env.prompter.prompts.last().title,
                              s.focusedName()}),
                 QStringList({message, "Information", box}));
    }

    void saveCatchesAStoredRatingAbove5_data()
    {
        QTest::addColumn<bool>("technical");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<double>("stored");
        // For the technical tab, the focus returns to T1 whatever row holds the bad value; for the
        // environmental tab, it goes to the bad box itself.
        QTest::newRow("T7 above 5 sends the focus to T1") << true << 6 << "Txt_Av1" << 8.0;
        QTest::newRow("E5 above 5 sends the focus to E5") << false << 4 << "Txt_Eav5" << 8.0;
        QTest::newRow("a stored 12 is shown whole and caught") << true << 6 << "Txt_Av1" << 12.0;
    }
    void saveCatchesAStoredRatingAbove5()
    {
        QFETCH(bool, technical);
        QFETCH(int, row);
        QFETCH(QString, focus);
        QFETCH(double, stored);
        SheetFixture s;
        s.env.addProject("P1", "Alpha");
        QList<double> ratings = SheetFixture::all(1, technical ? 13 : 8);
        ratings[row] = stored;
        s.storeRatings(technical ? FactorKind::Technical : FactorKind::Environmental, "P1",
                       ratings);
        s.open();
        s.showTab(technical ? 2 : 3);
        const QString first = technical ? "Txt_Av1" : "Txt_Eav1";
        s.type(first, "4");
        // Return presses the tab's save button, as enterPressesTheTabsButton shows.
        QTest::keyClick(s.find<QLineEdit>(first), Qt::Key_Return);
        QCoreApplication::processEvents();
        const QString column =
            technical ? "fmc_qv_distri_sys FROM tmcqv_tf" : "fmc_qv_rup FROM tmcqv_ef";
        // The query has no WHERE clause because only one project row exists; the first column
        // still reads "1", so the typed 4 was not written.
        QCOMPARE(QStringList({s.env.prompter.lastText(), s.focusedName(),
                              s.env.scalar("SELECT " + column).toString()}),
                 QStringList({"Please enter less than 5 only", focus, "1"}));
    }

    void theFirstSaveAddsARowTheSecondChangesIt()
    {
        SheetFixture s;
        s.env.addProject("P1", "Alpha");
        s.open();
        s.showTab(3);
        s.type("Txt_Eav1", "2");
        s.click("Cmd_Esave");
        // The first save inserts a row; the second updates that same row, so the count stays 1
        // while the value becomes 5.
        const QVariant first = s.env.scalar("SELECT COUNT(*) FROM tmcqv_ef");
        s.type("Txt_Eav1", "5");
        s.click("Cmd_Esave");
        QCOMPARE(QVariantList({first, s.env.scalar("SELECT COUNT(*) FROM tmcqv_ef"),
                               s.env.scalar("SELECT fmc_qv_rup FROM tmcqv_ef")}),
                 QVariantList({1, 1, 5.0}));
    }

    void keyFilters_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        // clang-format off
        QTest::newRow("a rating box refuses 6") << 2 << "Txt_Av1" << "6" << "0";
        QTest::newRow("a rating box refuses a letter") << 2 << "Txt_Av1" << "a" << "0";
        QTest::newRow("a rating box refuses a minus") << 3 << "Txt_Eav2" << "-" << "0";
        // After "5" the "4" is refused, so a rating box keeps a single digit.
        QTest::newRow("a rating box takes one digit up to 5") << 3 << "Txt_Eav2" << "54" << "5";
        QTest::newRow("an actor count takes 7 and a point") << 0 << "Txt_simp" << "7." << "7.";
        // Only the letter is dropped, so "1x2" shows "12".
        QTest::newRow("an actor count refuses letters") << 0 << "Txt_Aver" << "1x2" << "12";
        QTest::newRow("the productivity takes digits and points") << 0 << "Txt_UAW7" << "1.5a" << "1.5";
        // clang-format on
    }
    void keyFilters()
    {
        QFETCH(int, tab);
        QFETCH(QString, box);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        SheetFixture s;
        s.env.addProject("P1", "Alpha");
        s.open();
        s.showTab(tab);
        s.type(box, keys);
        QCOMPARE(s.text(box), shown);
    }

    void enterPressesTheTabsButton_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("effect");
        // clang-format off
        QTest::newRow("on the summary tab it stores the use case") << 0 << "Txt_Usename_Desc" << "Module Name Should not be blank";
        QTest::newRow("on the technical tab it saves the ratings") << 2 << "Txt_Av5" << "tf 1";
        QTest::newRow("on the environmental tab it saves the ratings") << 3 << "Txt_Eav5" << "ef 1";
        // clang-format on
    }
    void enterPressesTheTabsButton()
    {
        QFETCH(int, tab);
        QFETCH(QString, box);
        QFETCH(QString, effect);
        SheetFixture s;
        s.env.addProject("P1", "Alpha");
        s.open();
        s.showTab(tab);
        s.focus(box);
        QTest::keyClick(s.find<QLineEdit>(box), Qt::Key_Return);
        const QString rows =
            QStringLiteral("tf %1").arg(s.env.scalar("SELECT COUNT(*) FROM tmcqv_tf").toInt());
        const QString efRows =
            QStringLiteral("ef %1").arg(s.env.scalar("SELECT COUNT(*) FROM tmcqv_ef").toInt());
        // Both row counts are always read, and the tab decides which one is compared; for the
        // summary tab the last prompt text is compared instead.
        const QString seen = tab == 0 ? s.env.prompter.lastText() : tab == 2 ? rows : efRows;
        QCOMPARE(seen, effect);
    }

    void showingAFactorTabReadsTheWeightsWithoutRecomputing()
    {
        SheetFixture s;
        s.env.addProject("P1", "Alpha");
        s.storeRatings(FactorKind::Technical, "P1", SheetFixture::all(2, 13));
        // Changes weights and titles after the ratings are stored and before the sheet opens.
        s.env.exec("UPDATE tmcqv_ucwts SET ucwts_tf1 = '  Spread Out  ', ucwts_tw1 = 3, "
                   "ucwts_ef8 = 'Hard Language', ucwts_ew8 = -2");
        s.open();
        // Read before any factor tab has been shown: the weight box still reads the padded "
        // 2".
        const QStringList before = s.texts({"Txt_Wt1", "Txt_CF1", "Txt_TCF"});
        s.showTab(2);
        s.showTab(3);
        // After both tabs are shown, the labels are trimmed and the weight reads 3, yet the factor
        // stays 4 (2 × 2) and the TCF stays 0.88; with weight 3 they would be 6 and 0.90.
        QCOMPARE(
            QStringList({s.find<QLabel>("Label32")->text(), s.find<QLabel>("Label65")->text()}) +
                before + s.texts({"Txt_Wt1", "Txt_CF1", "Txt_TCF", "Txt_Ewt8"}),
            QStringList(
                {"Spread Out", "Hard Language", "    2", "4", "0.88", "3", "4", "0.88", "-2"}));
    }

    void cancelShowsTheStoredRatingsAgain_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("shown");
        // clang-format off
        QTest::newRow("on the technical tab") << 2 << "Txt_Av1" << "Cmd_CancelAF" << QStringList{"Txt_Av1", "Txt_CF1", "Txt_TCF"} << QStringList{"1", "2", "0.74"};
        // The stored 1 returns: E1's factor is 1.5, and EF = 1.4 − 0.03 × 4.5 = 1.265.
        QTest::newRow("on the environmental tab") << 3 << "Txt_Eav1" << "Cmd_CancelEF" << QStringList{"Txt_Eav1", "Txt_Ecf1", "Txt_EF"} << QStringList{"1", "1.5", "1.265"};
        // clang-format on
    }
    void cancelShowsTheStoredRatingsAgain()
    {
        QFETCH(int, tab);
        QFETCH(QString, box);
        QFETCH(QString, cancel);
        QFETCH(QStringList, names);
        QFETCH(QStringList, shown);
        SheetFixture s;
        s.env.addProject("P1", "Alpha");
        s.storeRatings(FactorKind::Technical, "P1", SheetFixture::all(1, 13));
        s.storeRatings(FactorKind::Environmental, "P1", SheetFixture::all(1, 8));
        s.open();
        s.showTab(tab);
        s.type(box, "5");
        s.click(cancel);
        QCOMPARE(s.texts(names), shown);
    }

    void picturesOfTheFourTabs()
    {
        SheetFixture s;
        s.env.addProject("P1", "Alpha");
        s.storeRatings(FactorKind::Technical, "P1", SheetFixture::all(3, 13));
        s.storeRatings(FactorKind::Environmental, "P1", SheetFixture::all(3, 8));
        // The same three use cases as the command-line example, so the list and summary tabs show
        // known figures.
        s.env.exec("INSERT INTO tmcqv_usecase_list (fmc_qv_project_id, fmc_qv_use_module, "
                   "fmc_qv_Usecase_Desc, fmc_qv_complexity, fmc_qv_actors_simple, "
                   "fmc_qv_actors_average, fmc_qv_actors_complex) VALUES "
                   "('P1','BILLING','Create invoice','Simple',1,0,0), "
                   "('P1','BILLING','Cancel invoice','Average',0,1,1), "
                   "('P1','LOGIN','Sign in','Complex',2,0,1)");
        s.open();
        QStringList written;
        for (int tab = 0; tab < 4; ++tab) {
            s.showTab(tab);
            const QString file = QStringLiteral("use_case_sheet_tab%1.png").arg(tab);
            // saveScreenshot reports whether it wrote the file, and only written files are
            // counted, so the test passes only when all four images exist.
            if (saveScreenshot(s.sheet.get(), file)) written << file;
        }
        QCOMPARE(written.size(), 4);
    }
};

QTEST_MAIN(TestFactorSheets)
#include "test_factor_sheets.moc"
