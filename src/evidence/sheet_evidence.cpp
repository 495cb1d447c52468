/*
 * Keeps the sheet's suggestion line, its Apply button and the range line up to date from the
 * stored calibration and the texts the sheet passes in. The constructor builds the row and the
 * range label under the parent widget. update recomputes both lines on each call, and the button
 * emits applyRequested with the productivity text that the last update chose.
 */
#include "sheet_evidence.h"

#include "common/numbers.h"
#include "evidence_store.h"
#include "project_evidence.h"
#include "ui/widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tervox {

SheetEvidence::SheetEvidence(QWidget* parent) : QObject(parent)
{
    // The row and the range label become children of parent but are not put into any layout here.
    row_ = new QWidget(parent);
    row_->setObjectName(QStringLiteral("Fr_suggestion"));
    lbl_suggestion = new QLabel(row_);
    lbl_suggestion->setObjectName(QStringLiteral("lbl_suggestion"));
    lbl_suggestion->setWordWrap(true);
    // Room for "Suggested: 0.286 AUCP/PD (28 h/UCP)" on one line.
    lbl_suggestion->setMinimumWidth(lbl_suggestion->fontMetrics().averageCharWidth() * 30);
    Cmd_Apply = makeButton(QStringLiteral("Cmd_Apply"), QStringLiteral("&Apply"), row_,
                           QStringLiteral("Put the suggested productivity into the box"));
    auto* layout = new QHBoxLayout(row_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lbl_suggestion, 1);
    layout->addWidget(Cmd_Apply);
    lbl_range = new QLabel(parent);
    lbl_range->setObjectName(QStringLiteral("lbl_range"));
    lbl_range->setWordWrap(true);
    // apply_ is checked again, so an emit never carries an empty text.
    connect(Cmd_Apply, &QPushButton::clicked, this, [this] {
        if (!apply_.isEmpty()) Q_EMIT applyRequested(apply_);
    });
    // Stays disabled until an update finds a figure to apply.
    Cmd_Apply->setEnabled(false);
}

void SheetEvidence::update(QSqlDatabase db, const QString& projectId,
                           const QStringList& environmentalRatings, const QString& aucp,
                           const QString& productivity)
{
    // A failing read leaves the lines empty: they are advice, the sheet's own
    // figures stand without them.
    const Result<double> hoursRead = evidence::hoursPerDay(db);
    // A failing hours read skips the calibration read and carries its failure through, so one
    // check covers both reads.
    const Result<std::optional<evidence::Calibration>> calibrationRead =
        hoursRead ? evidence::readCalibration(db, projectId)
                  : Result<std::optional<evidence::Calibration>>(hoursRead.failure());
    if (!calibrationRead) {
        lbl_suggestion->clear();
        lbl_range->clear();
        // apply_ is cleared too, so no figure from an earlier update survives a failed read.
        apply_.clear();
        Cmd_Apply->setEnabled(false);
        return;
    }
    const double hours = *hoursRead;
    const std::optional<evidence::Calibration>& calibration = *calibrationRead;
    const evidence::Suggestion suggestion =
        evidence::suggestProductivity(environmentalRatings, hours);
    lbl_suggestion->setText(evidence::sheetSuggestionLine(suggestion, calibration, hours, &apply_));
    Cmd_Apply->setEnabled(!apply_.isEmpty());
    // An aucp of 0 always empties the range line; a productivity of 0 does so only when the
    // calibration is too small for a range of its own.
    const auto range = evidence::rangeOf(valueOf(aucp), valueOf(productivity), calibration);
    lbl_range->setText(range ? evidence::rangeLine(*range) : QString());
}

} // namespace tervox
