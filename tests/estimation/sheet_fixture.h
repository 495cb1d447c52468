/*
 * Builds a fresh test environment, opens the estimation sheet on it, and offers helpers that find
 * the sheet's child widgets by object name and drive them with real focus changes, key clicks and
 * mouse clicks. Tests seed projects through env and ratings through storeRatings before calling
 * open, and every test here keeps that order. open installs the fixture's own change-menu hook, so
 * menus the sheet raises are recorded in popups. It also installs a replacement prompter when one
 * is set. focus, click and showTab pump the event loop, so the sheet's handlers have run before a
 * test reads a box.
 */
#pragma once
// Opens the estimation sheet on a fresh database and drives it through its
// widgets, as a user would.

#include "estimation/factor_store.h"
#include "estimation/frm_use_case.h"
#include "support/test_env.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

namespace tervox::test {

class SheetFixture {
public:
    TestEnv env;
    std::unique_ptr<Frm_Use_Case> sheet;
    QStringList popups;           // change-menu owners the sheet raised
    Prompter* prompter = nullptr; // answers instead of env.prompter when set

    // Sets the default locale to US English so numbers formatted through the default locale use a
    // decimal point on any machine; expected texts such as "1.02" and typed keys such as "1.5"
    // depend on it.
    SheetFixture() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void open()
    {
        AppContext ctx = env.context();
        // When prompter is null, env.prompter keeps answering and recording, and the tests read
        // their messages from it.
        if (prompter) ctx.prompter = prompter;
        // Records only the owner name and ignores the position; the lambda holds this, so the
        // sheet must not outlive the fixture.
        ctx.popupChangeMenu = [this](const QString& owner, const QPoint&) { popups << owner; };
        sheet = std::make_unique<Frm_Use_Case>(ctx);
        sheet->resize(1100, 700);
        sheet->show();
        sheet->activateWindow();
        // Waits until the window is active so focus changes and key clicks reach the sheet; a
        // failed QVERIFY here returns from open only.
        QVERIFY(QTest::qWaitForWindowActive(sheet.get()));
    }

    template <typename T = QLineEdit> T* find(const QString& name) const
    {
        // findChild searches all descendants recursively, so a box on a tab that is not shown is
        // still found; qFatal ends the whole test program, not just the current test.
        T* w = sheet->findChild<T*>(name);
        if (!w) qFatal("no control %s", qPrintable(name));
        return w;
    }
    // Casts through find<QLineEdit>, so the name must belong to a line edit or the run aborts.
    QString text(const QString& name) const { return find<QLineEdit>(name)->text(); }
    QStringList texts(const QStringList& names) const
    {
        QStringList list;
        for (const QString& n : names)
            list << text(n);
        return list;
    }
    QTabWidget* tabs() const { return find<QTabWidget>(QStringLiteral("UseTab")); }
    QWidget* focused() const { return QApplication::focusWidget(); }
    QString focusedName() const { return focused() ? focused()->objectName() : QString(); }

    void focus(QWidget* w)
    {
        // Uses the tab-key reason, as a user tabbing in would; processing events lets the
        // focus-out handler of the box that lost focus run its checks first.
        w->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    void focus(const QString& name) { focus(find<QWidget>(name)); }
    // Gives a box the focus and types, replacing the selected text.
    void type(const QString& name, const QString& keys)
    {
        QLineEdit* box = find<QLineEdit>(name);
        focus(box);
        // Selecting first makes the keys replace the content: a stored "1" followed by typing "4"
        // leaves "4", not "14".
        box->selectAll();
        QTest::keyClicks(box, keys);
    }
    void click(const QString& name)
    {
        QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    void showTab(int index)
    {
        tabs()->setCurrentIndex(index);
        QCoreApplication::processEvents();
    }
    // Picks a project in the project list as the user does.
    void choose(const QString& projectName)
    {
        auto* list = find<QComboBox>(QStringLiteral("Cbo_prj_Name"));
        const int at = list->findText(projectName);
        // findText gives -1 for an unknown name, which clears the selection.
        list->setCurrentIndex(at);
        // setCurrentIndex does not emit activated, which Qt only sends for user choices, so it is
        // sent here to make the sheet react as it would to a pick.
        Q_EMIT list->activated(at);
    }

    // Stores ratings for a project straight into the table.
    void storeRatings(estimation::FactorKind kind, const QString& projectId,
                      const QList<double>& ratings)
    {
        // The rating list must have as many entries as the kind's columns, or the INSERT fails.
        const QStringList& columns = estimation::ratingColumns(kind);
        const QString table = kind == estimation::FactorKind::Technical
                                  ? QStringLiteral("tmcqv_tf")
                                  : QStringLiteral("tmcqv_ef");
        QVariantList values{projectId};
        for (double r : ratings)
            values << r;
        // The placeholder count is one for the project id plus one per column: thirteen columns
        // give "?" followed by thirteen ",?", fourteen in all, matching the id and the thirteen
        // ratings.
        env.exec(QStringLiteral("INSERT INTO %1 (fmc_qv_project_id, %2) VALUES (?%3)")
                     .arg(table, columns.join(u','), QStringLiteral(",?").repeated(columns.size())),
                 values);
    }
    // For example, all(3, 13) gives thirteen ratings of 3, one for each technical factor.
    static QList<double> all(double rating, int count) { return QList<double>(count, rating); }
};

} // namespace tervox::test
