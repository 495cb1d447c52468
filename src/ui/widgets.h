#pragma once
// Small look-and-feel pieces every window shares.

#include <QDate>
#include <QString>

class QPushButton;
class QTreeWidget;
class QWidget;
class QLabel;
class QDateEdit;
class QGroupBox;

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

// Frame captions in bold orange, labels of user-filled fields in orange.
inline const char* kOrange = "color: rgb(255,128,0);";
QGroupBox* makeFrame(const QString& name, const QString& caption, QWidget* parent,
                     bool orange = false);
QLabel* makeLabel(const QString& caption, QWidget* parent, bool bold = false, bool orange = false);

// A date picker with its calendar pop-up, holding only the days a date may be
// (1900-01-01 to 9999-12-31), set to `date`.
QDateEdit* makeDatePicker(const QString& name, const QDate& date, QWidget* parent);

} // namespace tervox
