#pragma once
// Small look-and-feel pieces every window shares.

#include <QDate>
#include <QString>
#include <initializer_list>

class QAbstractItemModel;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace tervox {

// Closes a task window: its MDI frame when it has one, else the widget.
void closeHostWindow(QWidget* window);

// Gives every command button of a window a flat look with a thin sunken edge.
void flat_buttons(QWidget* window);

// The symbol buttons of the designs: "save / add" shows a down-pointing
// triangle, "delete" an up-pointing one, with a tool tip and an accessible name.
enum class Symbol { SaveAdd, Delete };
QPushButton* makeSymbolButton(Symbol symbol, const QString& name, const QString& toolTip,
                              QWidget* parent);

// A report-style list: one row per line, whole-line selection, no editing.
QTreeWidget* makeReportList(const QString& name, const QStringList& headings, QWidget* parent);
// The first selected line of a list, or none.
QTreeWidgetItem* selectedLine(const QTreeWidget* list);
// The list's columns as wide as their contents, the last one taking the rest.
void fitColumnsToContents(QTreeWidget* list);
// A report-style list whose headings are the model's.
QTreeWidget* makeReportList(const QString& name, const QAbstractItemModel& model, QWidget* parent);
// Shows the model's rows in the list in place of what it held: the model's
// headings, each cell's text, and each cell's Qt::UserRole value where it has one.
void fillReportList(QTreeWidget* list, const QAbstractItemModel& model);

// A command button, with a tool tip when one is given.
QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent,
                        const QString& toolTip = QString());
// A list to choose from, without typing.
QComboBox* makeDropDown(const QString& name, QWidget* parent);
// Buttons side by side at the right of a row.
QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons);
void setBold(QWidget* widget, bool bold = true);

// What a text box is for.
enum class BoxUse {
    Typed,    // the user types into it
    ReadOnly, // shows a figure the user may click into, select and copy
    Display,  // shows a figure only: skipped by the focus, on the window's background
};
// A ReadOnly or Display box keeps its whole text in sight (keepTextWhole)
// whenever it changes.
QLineEdit* makeBox(const QString& name, QWidget* parent, BoxUse use = BoxUse::Typed,
                   int maxLength = 0);
// Makes `box` at least as wide as its text needs.
void keepTextWhole(QLineEdit* box);

// Frame captions in bold orange, labels of user-filled fields in orange.
inline const char* kOrange = "color: rgb(255,128,0);";
QGroupBox* makeFrame(const QString& name, const QString& caption, QWidget* parent,
                     bool orange = false);
// Gives a frame of a class of its own the look and name makeFrame gives.
void setUpFrame(QGroupBox* frame, const QString& name, const QString& caption, bool orange = false);
QLabel* makeLabel(const QString& caption, QWidget* parent, bool bold = false, bool orange = false);

// A field with its label on one row of a grid: the label in `column`, the
// field over the `span` columns after it. The label is returned.
struct LabelLook {
    bool bold = false;
    bool orange = false;
};
QLabel* addLabelledRow(QGridLayout* grid, int row, int column, const QString& caption,
                       QWidget* field, int span = 1, LabelLook look = {});

// A date picker with its calendar pop-up, holding only the days a date may be
// (1900-01-01 to 9999-12-31), set to `date`.
QDateEdit* makeDatePicker(const QString& name, const QDate& date, QWidget* parent);

} // namespace tervox
