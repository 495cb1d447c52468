// The rules for text a user enters: which characters count as control
// characters in a name, and how a script's lines are split into words as a
// shell quotes them.

#include "common/control_characters.h"
#include "common/shell_words.h"

#include <QtTest>

using namespace tervox;

namespace {

// The commands as "LINE:word|word" texts.
QStringList shown(const SplitScript& s)
{
    QStringList commands;
    for (const ScriptLine& c : s.commands)
        commands << QString::number(c.line) + u':' + c.words.join(u'|');
    return commands;
}

} // namespace

class TestTextRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void controlCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("lineBreaksAllowed");
        QTest::addColumn<bool>("refused");
        // clang-format off
        QTest::newRow("letters, digits, blanks and punctuation") << "Create invoice - 2 (draft) \"x\"" << false << false;
        // A no-break space and letters of other scripts are printable, so they pass.
        QTest::newRow("letters of other scripts and a no-break space") << QString("Rechnung prüfen\u00a0\u4e2d") << false << false;
        // A tab is refused in a name even though it is blank space.
        QTest::newRow("a tab") << "a\tb" << false << true;
        QTest::newRow("a line feed") << "a\nb" << false << true;
        QTest::newRow("an escape") << "a\x1b" << false << true;
        // U+0085 is a C1 control; characters outside the ASCII range are checked too.
        QTest::newRow("a C1 control") << QString("a\u0085b") << false << true;
        // A line separator counts as a control character when line breaks are not allowed.
        QTest::newRow("a line separator") << QString("a\u2028b") << false << true;
        // With line breaks allowed, a line feed passes, alone or after a carriage return.
        QTest::newRow("a line feed in an address") << "Mill Lane\nRiverside" << true << false;
        QTest::newRow("a carriage return and line feed in an address") << "Mill Lane\r\nRiverside" << true << false;
        // A carriage return not followed by a line feed is still refused.
        QTest::newRow("a carriage return alone in an address") << "Mill Lane\rRiverside" << true << true;
        // Allowing line breaks allows no other control character.
        QTest::newRow("a tab in an address") << "Mill\tLane" << true << true;
        // clang-format on
    }
    void controlCharacters()
    {
        QFETCH(QString, text);
        QFETCH(bool, lineBreaksAllowed);
        QFETCH(bool, refused);
        QCOMPARE(hasControlCharacter(text, lineBreaksAllowed), refused);
    }

    void scriptsAreSplitAsAShellQuotes_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("commands");
        // clang-format off
        QTest::newRow("words apart by blanks and tabs") << "project  list\tx" << QStringList{"1:project|list|x"};
        QTest::newRow("one command a line, blank lines and comments left out") << "a b\n\n# a comment\n  c # the rest\n" << QStringList{"1:a|b", "4:c"};
        QTest::newRow("single quotes keep everything") << "say 'a \"b\" \\n #c'" << QStringList{"1:say|a \"b\" \\n #c"};
        // Inside double quotes a backslash escapes only '"', '\\', '$' and '`'; before any other
        // character, such as 'n', it stays as written.
        QTest::newRow("double quotes keep blanks and take four escapes") << "say \"a  \\\"b\\\" \\\\ \\$ \\` \\n\"" << QStringList{"1:say|a  \"b\" \\ $ ` \\n"};
        // Quoted and unquoted parts with no blank between them make one word.
        QTest::newRow("quotes join with what stands next to them") << "--name=\"Billing \"System" << QStringList{"1:--name=Billing System"};
        // "add||" is the word add followed by two empty words.
        QTest::newRow("an empty quoted word is a word") << "add '' \"\"" << QStringList{"1:add||"};
        QTest::newRow("a backslash keeps a blank") << "a\\ b c" << QStringList{"1:a b|c"};
        QTest::newRow("a backslash at a line end joins the lines") << "a \\\n  b\nc" << QStringList{"1:a|b", "3:c"};
        QTest::newRow("a quoted line break stays in the word") << "a 'x\ny'\nb" << QStringList{"1:a|x\ny", "3:b"};
        // A carriage return before a line feed is dropped, so Windows line ends give the same
        // words and line numbers.
        QTest::newRow("Windows line ends") << "a b\r\nc\r\n" << QStringList{"1:a|b", "2:c"};
        QTest::newRow("a hash inside a word is text") << "a b#c" << QStringList{"1:a|b#c"};
        // Dollar signs, stars and tildes stay as literal text.
        QTest::newRow("no variables and no globbing") << "echo $HOME *.csv ~" << QStringList{"1:echo|$HOME|*.csv|~"};
        // clang-format on
    }
    void scriptsAreSplitAsAShellQuotes()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, commands);
        const SplitScript s = splitScript(script);
        // An empty error means the whole script split.
        QCOMPARE(s.error, QString());
        QCOMPARE(shown(s), commands);
    }

    void aQuoteLeftOpenIsReportedWithItsLine_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("error");
        // clang-format off
        QTest::newRow("a single quote") << "a\nb 'c\nd" << "line 2: the quote ' is never closed";
        // The escaped quote does not close the double quote that opened the word, so that quote is
        // still open at the end.
        QTest::newRow("a double quote after an escaped one") << "a \"b\\\"" << "line 1: the quote \" is never closed";
        // clang-format on
    }
    void aQuoteLeftOpenIsReportedWithItsLine()
    {
        QFETCH(QString, script);
        QFETCH(QString, error);
        const SplitScript s = splitScript(script);
        QCOMPARE(s.error, error);
        // On an error no commands come back, not even those before the bad line.
        QVERIFY(s.commands.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTextRules)
#include "test_text_rules.moc"
