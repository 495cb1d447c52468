// The typing filters on a real line edit: refused keys are dropped, editing
// commands pass, and typing over a selection replaces it.

#include "ui/key_filter.h"

#include <QClipboard>
#include <QLineEdit>
#include <QtTest>

using namespace tervox;

namespace {
// A Ctrl+letter key as a keyboard sends it: with its control character as text.
void ctrl(QWidget* field, Qt::Key key)
{
    const QString text(QChar(char16_t(key - Qt::Key_A + 1)));
    QTest::sendKeyEvent(QTest::Press, field, key, text, Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Release, field, key, text, Qt::ControlModifier);
}
} // namespace

class TestKeyFilter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typing_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("focusSelects"); // the field selects all on focus
        QTest::addColumn<QString>("commands");  // before typing: "select all", "end"
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("after");
        // clang-format off
        QTest::newRow("Ctrl+A then typing replaces a number") << "150.00" << false << "select all" << "80" << "80";
        QTest::newRow("select on focus then typing replaces a number") << "150.00" << true << "" << "80" << "80";
        QTest::newRow("a point may replace a selection holding the only point") << "150.00" << true << "" << ".5" << ".5";
        QTest::newRow("a second point is still refused") << "1.5" << false << "end" << ".2" << "1.52";
        QTest::newRow("letters are still refused over a selection") << "150" << false << "select all" << "a7" << "7";
        QTest::newRow("Ctrl+A and Ctrl+X empty the field for what is typed next") << "12.5" << false << "select all, cut" << "9" << "9";
        // clang-format on
    }
    void typing()
    {
        QFETCH(QString, shown);
        QFETCH(bool, focusSelects);
        QFETCH(QString, commands);
        QFETCH(QString, keys);
        QFETCH(QString, after);
        QWidget window;
        auto* other = new QLineEdit(&window);
        auto* field = new QLineEdit(&window);
        field->move(0, 40);
        installKeyFilter(field, digitsAndOnePoint());
        if (focusSelects) selectAllOnFocus(field);
        field->setText(shown);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        field->setFocus(Qt::MouseFocusReason); // a tab would select all by itself
        QCoreApplication::processEvents();
        for (const QString& c : commands.split(u',', Qt::SkipEmptyParts)) {
            const QString command = c.trimmed();
            if (command == "select all") ctrl(field, Qt::Key_A);
            if (command == "cut") ctrl(field, Qt::Key_X);
            if (command == "end") QTest::keyClick(field, Qt::Key_End);
        }
        QTest::keyClicks(field, keys);
        QCOMPARE(field->text(), after);
    }

    void pastingIsRefused()
    {
        QLineEdit field;
        installKeyFilter(&field, digitsAndOnePoint());
        QGuiApplication::clipboard()->setText(QStringLiteral("-12ab"));
        field.show();
        QVERIFY(QTest::qWaitForWindowActive(&field));
        QTest::keySequence(&field, QKeySequence::Paste);
        QCOMPARE(field.text(), QString());
    }
};

QTEST_MAIN(TestKeyFilter)
#include "test_key_filter.moc"
