#pragma once
// The preview an import shows before it stores anything: every row of the
// file with its verdict, a summary, and Import enabled only when the file can
// be imported whole. An optional pair of year boxes lets a calendar import
// choose the years its dates are taken from.

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace tervox::interchange {

class ImportPreview : public QDialog {
    Q_OBJECT
public:
    ImportPreview(const QString& title, const QStringList& columns, QWidget* parent = nullptr);

    void clearRows();
    // One cell per column; a refused row is marked.
    void addRow(const QStringList& cells, bool refused);
    void setSummary(const QString& text, bool canImport);

    // Shows the year boxes with this range; yearsChanged() follows every change.
    void showYears(int from, int to, int lowest, int highest);
    int fromYear() const;
    int toYear() const;

Q_SIGNALS:
    void yearsChanged();

private:
    void fitColumns();

    QTreeWidget* lvw_preview;
    QLabel* lbl_preview_summary;
    QSpinBox* spn_from_year;
    QSpinBox* spn_to_year;
    QWidget* years_;
    QPushButton* cmd_preview_import;
    QPushButton* cmd_preview_cancel;
};

} // namespace tervox::interchange
