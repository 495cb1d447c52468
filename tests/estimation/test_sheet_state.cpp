// The estimation sheet's own state, without a window: which project it shows,
// the TCF and EF its recounts use, and whether the entry adds or updates.

#include "estimation/sheet_state.h"

#include <QtTest>

using namespace tervox::estimation;

namespace {

// Runs steps such as "edit 3", "choose P2", "choose none" and "end" on `state`;
// returns what the last step reported as changed.
bool run(SheetState& state, const QStringList& steps)
{
    // Only the last step's report survives, because each step overwrites `changed`; an empty step
    // list returns false.
    bool changed = false;
    for (const QString& step : steps) {
        // `section(' ', 0, 0)` keeps the text before the first blank and `section(' ', 1)` keeps
        // everything after it, so "choose P2" gives verb "choose" and arg "P2", and "end" gives an
        // empty arg.
        const QString verb = step.section(u' ', 0, 0);
        const QString arg = step.section(u' ', 1);
        // The row number comes from `toLongLong`, so "edit 3" passes 3 to `beginUpdate`.
        if (verb == u"edit")
            changed = state.beginUpdate(arg.toLongLong());
        else if (verb == u"choose")
            changed =
                state.chooseProject(arg == u"none" ? std::nullopt : std::optional<QString>(arg));
        else if (verb == u"take") {
            // "none" becomes `std::nullopt` here and for "choose", so a test can stand for a use
            // case or name with no project found.
            state.takeProjectId(arg == u"none" ? std::nullopt : std::optional<QString>(arg));
            // `takeProjectId` reports nothing, so a "take" step always counts as no change;
            // entryMode's last row relies on this.
            changed = false;
        } else if (verb == u"end")
            changed = state.endUpdate();
        else
            qFatal("unknown step %s", qPrintable(step));
    }
    return changed;
}

} // namespace

// Each `_data` slot fills a table, and QtTest runs the slot of the same name once per row with
// that row's values.
class TestSheetState : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entryMode_data();
    void entryMode();
    void chosenProject_data();
    void chosenProject();
    void factors_data();
    void factors();
};

// `editedRow` is expected to be 0 whenever the sheet is adding, and `lastChanged` is what `run`
// returned for the final step.
void TestSheetState::entryMode_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("updating");
    QTest::addColumn<qint64>("editedRow");
    QTest::addColumn<bool>("lastChanged");

    // clang-format off
    QTest::newRow("a new sheet adds")                          << QStringList{}                              << false << qint64(0) << false;
    // Tracing "edit 3": `beginUpdate(3)` reports a change, the mode becomes Update and
    // `editedRow()` gives 3.
    QTest::newRow("Edit turns the entry to updating its line") << QStringList{"edit 3"}                      << true  << qint64(3) << true;
    // The second Edit moves the edited row to 5 but reports no change, because the mode was
    // already Update.
    QTest::newRow("a second Edit updates the line chosen last")<< QStringList{"edit 3", "edit 5"}            << true  << qint64(5) << false;
    // Choosing a project while updating drops back to adding and resets the edited row to 0.
    QTest::newRow("another project ends an update")            << QStringList{"edit 3", "choose P2"}         << false << qint64(0) << true;
    QTest::newRow("a project not found ends an update too")    << QStringList{"edit 3", "choose none"}       << false << qint64(0) << true;
    QTest::newRow("showing a tab ends an update")              << QStringList{"edit 2", "end"}               << false << qint64(0) << true;
    // `endUpdate` reports a change only when an update was under way.
    QTest::newRow("ending while adding changes nothing")       << QStringList{"end"}                         << false << qint64(0) << false;
    // Taking a project id during an update leaves mode and row as they were.
    QTest::newRow("taking an id keeps the update under way")   << QStringList{"edit 4", "take P1"}           << true  << qint64(4) << false;
    // clang-format on
}

// A fresh `SheetState` per row keeps rows from sharing state.
void TestSheetState::entryMode()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, updating);
    QFETCH(qint64, editedRow);
    QFETCH(bool, lastChanged);
    SheetState state;
    QCOMPARE(run(state, steps), lastChanged);
    QCOMPARE(state.mode() == EntryMode::Update, updating);
    QCOMPARE(state.editedRow(), editedRow);
}

void TestSheetState::chosenProject_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("projectId");

    // clang-format off
    QTest::newRow("no project until one is chosen")              << QStringList{}                        << QString();
    QTest::newRow("the project found is taken")                  << QStringList{"choose P1"}             << "P1";
    // A name with no project leaves the chosen id at "P1", even though the entryMode rows show the
    // same step still ends an update.
    QTest::newRow("a name without a project keeps the one before")<< QStringList{"choose P1", "choose none"} << "P1";
    QTest::newRow("a stored use case takes its project's id")    << QStringList{"choose P1", "take P2"}  << "P2";
    // clang-format on
}

// `hasProject()` is expected to be true exactly when the id is non-empty.
void TestSheetState::chosenProject()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, projectId);
    SheetState state;
    run(state, steps);
    QCOMPARE(state.projectId(), projectId);
    QCOMPARE(state.hasProject(), !projectId.isEmpty());
}

// The two factors default differently: the TCF text stays empty until set, while the EF text
// starts as "0".
void TestSheetState::factors_data()
{
    QTest::addColumn<QString>("technical"); // the technical sheet's TCF, none when empty
    QTest::addColumn<QString>("environmental");
    QTest::addColumn<QString>("tcfText");
    QTest::addColumn<QString>("efText");

    // clang-format off
    QTest::newRow("the TCF is empty until the technical sheet sets it") << QString()  << QString() << QString() << "0";
    QTest::newRow("the technical sheet sets the TCF only")             << "0.955"    << QString() << "0.955"   << "0";
    QTest::newRow("the environmental sheet sets the EF only")          << QString()  << "0.86"    << QString() << "0.86";
    QTest::newRow("both sheets set both")                              << "1.085"    << "1.4"     << "1.085"   << "1.4";
    // clang-format on
}

void TestSheetState::factors()
{
    QFETCH(QString, technical);
    QFETCH(QString, environmental);
    QFETCH(QString, tcfText);
    QFETCH(QString, efText);
    SheetState state;
    // An empty column skips the call, so that row checks the state's defaults rather than an empty
    // factor.
    if (!technical.isEmpty()) state.takeFactor(FactorKind::Technical, {{}, technical});
    if (!environmental.isEmpty()) state.takeFactor(FactorKind::Environmental, {{}, environmental});
    QCOMPARE(state.tcfText(), tcfText);
    QCOMPARE(state.efText(), efText);
    // Only the TCF is optional; its presence must follow whether the technical sheet was taken.
    QCOMPARE(state.factors().tcf.has_value(), !technical.isEmpty());
}

// `QTEST_GUILESS_MAIN` runs the tests under a QCoreApplication, so no window system is needed.
QTEST_GUILESS_MAIN(TestSheetState)
#include "test_sheet_state.moc"
