// A text box that is full says so at the box: its tool tip names the
// maximum, and what it cannot take brings a note beside it, rather than the
// text being cut short without a word.

#include "app/window_catalog.h"
#include "support/test_env.h"
#include "ui/length_limit.h"

#include <QLineEdit>
#include <QToolTip>
#include <QtTest>
#include <memory>

using namespace tervox;
using namespace tervox::test;

class TestLengthLimits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aFullBoxSaysSo_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("limit");
        // clang-format off
        QTest::newRow("a project name of 61 characters") << "Frm_AddNew_Project" << "Txt_prjname" << 50;
        QTest::newRow("a project identifier") << "Frm_AddNew_Project" << "txtprjid" << 50;
        QTest::newRow("a cost item's description") << "matls" << "cmb_matdesc" << 50;
        QTest::newRow("a use case name") << "Frm_Use_Case" << "Txt_Usename_Desc" << 25;
        // clang-format on
    }
    void aFullBoxSaysSo()
    {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(int, limit);
        TestEnv env;
        const WindowCatalog catalog = taskWindows();
        std::unique_ptr<QWidget> w(catalog.find(window)->create(env.context()));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        auto* field = w->findChild<QLineEdit*>(box);
        QVERIFY(field);
        field->setFocus(Qt::TabFocusReason);
        field->selectAll();
        QVERIFY(field->toolTip().contains(QStringLiteral("at most %1 characters").arg(limit),
                                          Qt::CaseInsensitive));
        QVERIFY(!QToolTip::isVisible());
        QTest::keyClicks(field, QString(limit + 11, u'A'));
        QCOMPARE(field->text().size(), limit);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), fullBoxNote(limit));
        QToolTip::hideText();
    }
};

QTEST_MAIN(TestLengthLimits)
#include "test_length_limits.moc"
