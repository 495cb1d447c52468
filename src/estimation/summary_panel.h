#pragma once
// The summary frame of the estimation sheet: actors and use cases by class,
// then UAW, UUCW, UUCP, TCF, EF, AUCP, the productivity the user types and
// the effort in person days, with the evidence beside the productivity.

#include "estimation/ucp.h"

#include <QGroupBox>

class QLabel;
class QLineEdit;

namespace tervox {

class SheetEvidence;

class SummaryPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit SummaryPanel(QWidget* parent = nullptr);

    // The one box the user types into.
    QLineEdit* productivityBox() const { return productivity_; }
    QString productivity() const;
    // A stored productivity, shown whole even when longer than one is typed.
    void showProductivity(const QString& text);
    QString aucp() const;
    SheetEvidence* evidence() const { return evidence_; }

    // Every figure 0.
    void clear();
    void showTotals(const ucp::Totals& totals);
    // The figures of a recount; the effort box keeps its text when there is none.
    void showFigures(const ucp::Figures& figures);
    void showFactors(const QString& tcf, const QString& ef);
    void showEffort(const QString& effort);
    // A project that another technique estimates: `note` says so and gives its
    // stored size and effort; the boxes stay empty but for the effort, the
    // productivity cannot be typed and no advice is given.
    void showOtherTechnique(const QString& note, const QString& effort);
    // Back to a use case points project's figures and advice.
    void showOwnTechnique();

private:
    QLineEdit* actorsSimple_ = nullptr;
    QLineEdit* actorsAverage_ = nullptr;
    QLineEdit* actorsComplex_ = nullptr;
    QLineEdit* useCasesSimple_ = nullptr;
    QLineEdit* useCasesAverage_ = nullptr;
    QLineEdit* useCasesComplex_ = nullptr;
    QLineEdit* uaw_ = nullptr;
    QLineEdit* uucw_ = nullptr;
    QLineEdit* uucp_ = nullptr;
    QLineEdit* tcf_ = nullptr;
    QLineEdit* ef_ = nullptr;
    QLineEdit* aucp_ = nullptr;
    QLineEdit* productivity_ = nullptr;
    QLineEdit* effort_ = nullptr;
    SheetEvidence* evidence_ = nullptr;
    QLabel* technique_ = nullptr;
};

} // namespace tervox
