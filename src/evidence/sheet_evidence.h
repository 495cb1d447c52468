#pragma once
// The evidence lines of the estimation sheet's summary: beside the
// productivity box the suggested productivity (the calibrated one and the
// rule's) with an "Apply" button, and under the effort the range of effort.
// The sheet tells it its figures; the figures come from the evidence logic.

#include <QObject>
#include <QSqlDatabase>
#include <QStringList>

class QLabel;
class QPushButton;
class QWidget;

namespace tervox {

class SheetEvidence : public QObject {
    Q_OBJECT
public:
    // Creates the lines as children of `parent`.
    explicit SheetEvidence(QWidget* parent);

    // The suggestion line with its Apply button, for beside the productivity box.
    QWidget* suggestionRow() const { return row_; }
    // The range line, for under the effort.
    QLabel* rangeLine() const { return lbl_range; }

    // Shows the lines for the sheet's figures: the project shown (empty for
    // none), its environmental rating texts, AUCP and productivity texts.
    void update(QSqlDatabase db, const QString& projectId, const QStringList& environmentalRatings,
                const QString& aucp, const QString& productivity);

Q_SIGNALS:
    // "Apply" was pressed: the productivity box text to put into the box.
    void applyRequested(const QString& productivity);

private:
    QWidget* row_;
    QLabel* lbl_suggestion;
    QPushButton* Cmd_Apply;
    QLabel* lbl_range;
    QString apply_;
};

} // namespace tervox
