// The organisation details window.

#include "app/frm_companydetails.h"
#include "support/test_env.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

using namespace tervox;
using namespace tervox::test;

// Opens the organisation details window on a TestEnv database, presses its save button and reads
// the table back through SQL.
class TestCompanyDetails : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void anEmptyTableOpensEmptyAndTheFirstSaveAddsTheRow()
    {
        TestEnv env;
        Frm_CompanyDetails w(env.context());
        QCOMPARE(w.windowTitle(), QStringLiteral("CompanyDetails"));
        auto* name = w.findChild<QLineEdit*>("txt_companyname");
        auto* address = w.findChild<QTextEdit*>("RTB_Address");
        QVERIFY(name->text().isEmpty() && address->toPlainText().isEmpty());
        // The name box accepts at most 50 characters.
        QCOMPARE(name->maxLength(), 50);
        name->setText("Acme");
        address->setPlainText("1 Road\nTown\nCountry");
        w.findChild<QPushButton*>("cmd_csave")->click();
        QCOMPARE(env.scalar("SELECT count(*) FROM Tmcqv_CompanyDetails").toInt(), 1);
        // A valid first save raises no prompt at all.
        QVERIFY(env.prompter.prompts.isEmpty());

        // A second window on the same context must load the row the first one saved into both
        // boxes.
        Frm_CompanyDetails again(env.context());
        QCOMPARE(again.findChild<QLineEdit*>("txt_companyname")->text(), QStringLiteral("Acme"));
        QCOMPARE(again.findChild<QTextEdit*>("RTB_Address")->toPlainText(),
                 QStringLiteral("1 Road\nTown\nCountry"));
    }

    void savingTwiceLeavesOneRowWithTheSecondValues()
    {
        TestEnv env;
        Frm_CompanyDetails w(env.context());
        auto* name = w.findChild<QLineEdit*>("txt_companyname");
        name->setText("First");
        w.findChild<QPushButton*>("cmd_csave")->click();
        // A name made only of spaces passes the blank check and is stored as typed. The second
        // save updates the single row instead of adding another one.
        name->setText("   ");
        w.findChild<QPushButton*>("cmd_csave")->click();
        QCOMPARE(env.scalar("SELECT count(*) FROM Tmcqv_CompanyDetails").toInt(), 1);
        QCOMPARE(env.scalar("SELECT fmc_qv_companyname FROM Tmcqv_CompanyDetails").toString(),
                 QStringLiteral("   "));
    }

    void anEmptyNameIsRefused()
    {
        TestEnv env;
        Frm_CompanyDetails w(env.context());
        // The window is shown so that focus can actually move to the name box after the refusal.
        w.show();
        w.findChild<QPushButton*>("cmd_csave")->click();
        QCOMPARE(env.prompter.prompts.size(), 1);
        QCOMPARE(env.prompter.prompts.first().kind, Prompt::Information);
        QCOMPARE(env.prompter.prompts.first().title, QStringLiteral("Tervox"));
        QCOMPARE(env.prompter.lastText(), QStringLiteral("Company Name Can not be blank"));
        // The refusal writes nothing to the table.
        QCOMPARE(env.scalar("SELECT count(*) FROM Tmcqv_CompanyDetails").toInt(), 0);
        // QTRY waits, because the focus change may only land after the event loop runs.
        QTRY_COMPARE(QApplication::focusWidget(), w.findChild<QLineEdit*>("txt_companyname"));
    }
};

QTEST_MAIN(TestCompanyDetails)
#include "test_company_details.moc"
