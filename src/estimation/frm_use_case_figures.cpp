// The estimation sheet's factor tabs and summary figures: rating, recounting and storing them.

#include "frm_use_case.h"

#include "estimation/factor_sheet_page.h"
#include "estimation/summary_panel.h"
#include "estimation/use_case_entry_panel.h"
#include "evidence/sheet_evidence.h"

#include <QComboBox>
#include <QLineEdit>

namespace tervox {

using estimation::FactorKind;

// ---------------------------------------------------------------- factor sheets

void Frm_Use_Case::fmcqv_TF_Clear()
{
    // Both factor sheets lose their typed ratings together, the technical one first.
    technical_->clearRatings();
    environmental_->clearRatings();
}

FactorSheetPage* Frm_Use_Case::pageOf(FactorKind kind) const
{
    // Any kind other than Technical gives the environmental page.
    return kind == FactorKind::Technical ? technical_ : environmental_;
}

void Frm_Use_Case::showStoredRatings(FactorKind kind)
{
    // An empty optional means the project has no stored ratings of this kind. A store error is
    // reported by storeOk.
    const Result<std::optional<QStringList>> ratings =
        estimation::readRatings(db(), kind, state_.projectId());
    // On a store failure nothing changes: the boxes, environmentalRated_ and the kept factor stay
    // as they were.
    if (!storeOk(ratings.error())) return;
    if (*ratings) pageOf(kind)->showRatings(**ratings); // else the boxes keep what they show
    // Only the environmental kind moves the flag. A project without stored environmental ratings
    // clears it, so the summary's evidence stops taking the environmental boxes.
    if (kind == FactorKind::Environmental) environmentalRated_ = ratings->has_value();
    // The factor is recomputed even when nothing was read, so the kept TCF or EF matches whatever
    // the boxes show now.
    recomputeFactor(kind);
}

void Frm_Use_Case::recomputeFactor(FactorKind kind)
{
    const FactorSheetPage* page = pageOf(kind);
    // The figures come from the page's weights and ratings as shown, whether stored or typed.
    showFactorFigures(kind, estimation::factorFigures(kind, page->weights(), page->ratings()));
}

void Frm_Use_Case::showFactorFigures(FactorKind kind, const estimation::FactorFigures& f)
{
    pageOf(kind)->showFigures(f);
    // Keeping the factor in state_ is what makes later recounts, through factors(), use this TCF
    // or EF.
    state_.takeFactor(kind, f);
}

bool Frm_Use_Case::saveFactorRatings(FactorKind kind)
{
    FactorSheetPage* page = pageOf(kind);
    // Ratings are checked before the project, so a bad rating is pointed out in its own box even
    // when no project is chosen.
    if (const auto problem = estimation::ratingSaveProblem(kind, page->ratings())) {
        inform(problem->message, page->rating(problem->row));
        return false;
    }
    if (!projectChosen()) return false; // ratings need a project to belong to
    // The store writes the ratings and recounts the summary with the productivity in the box. Its
    // figures then replace the locally computed ones.
    const Result<estimation::SavedRatings> saved =
        estimation::saveFactorRatings(db(), state_.projectId(), kind, page->weights(),
                                      page->ratings(), summary_->productivity(), factors());
    if (!storeOk(saved.error())) return false;
    // The ratings count as stored only after the write succeeded.
    page->markRatingsStored();
    if (kind == FactorKind::Environmental) environmentalRated_ = true;
    // The figures are kept before the recount is shown, so the next recount takes the new TCF or
    // EF.
    showFactorFigures(kind, saved->figures);
    showRecount(saved->recount);
    tellSaved(kind == FactorKind::Technical
                  ? QStringLiteral("Technical factor ratings saved.")
                  : QStringLiteral("Environmental factor ratings saved."));
    return true;
}

void Frm_Use_Case::fmcqv_TF_Cf_Disp()
{
    showStoredRatings(FactorKind::Technical);
}

void Frm_Use_Case::fmcqv_EF_Cf_Disp()
{
    showStoredRatings(FactorKind::Environmental);
}

void Frm_Use_Case::rate_factor(FactorSheetPage* page, int row)
{
    QLineEdit* rating = page->rating(row);
    // The text is checked against its factor's id. A refused text leaves the row's figures as they
    // were.
    const QString problem = ucp::ratingProblem(page->factorId(row), rating->text());
    if (!problem.isEmpty()) {
        inform(problem, rating);
        return;
    }
    page->recalculate(row);
}

void Frm_Use_Case::fmcqv_TF_Save()
{
    saveFactorRatings(FactorKind::Technical);
}

void Frm_Use_Case::fmcqv_EF_Save()
{
    saveFactorRatings(FactorKind::Environmental);
}

// ---------------------------------------------------------------- summary

void Frm_Use_Case::fmcqv_Summ_Clear()
{
    summary_->clear();
    entry_->clearCounts();
}

void Frm_Use_Case::fmcqv_Summ_Disp()
{
    if (!state_.hasProject()) return; // no project, no summary row
    const Result<estimation::Recount> recount =
        estimation::recountSummary(db(), state_.projectId(), factors(), summary_->productivity());
    if (!storeOk(recount.error())) return;
    showRecount(*recount);
}

void Frm_Use_Case::showRecount(const estimation::Recount& recount)
{
    summary_->showProductivity(recount.productivity);
    summary_->showTotals(recount.totals);
    // The productivity is shown first because fmcqv_Usumm_UAW reads summary_->productivity() back
    // for the evidence.
    fmcqv_Usumm_UAW(recount.figures);
}

void Frm_Use_Case::fmcqv_Usumm_UAW(const ucp::Figures& figures)
{
    summary_->showFigures(figures);
    // The evidence gets the environmental ratings only once the project has stored ones, otherwise
    // an empty list. The AUCP is read after showFigures has filled it.
    summary_->evidence()->update(db(), state_.projectId(),
                                 environmentalRated_ ? environmental_->ratings() : QStringList(),
                                 summary_->aucp(), summary_->productivity());
}

bool Frm_Use_Case::productivity_check()
{
    QLineEdit* box = summary_->productivityBox();
    const QString text = box->text();
    if (const QString problem = estimation::productivityProblem(text); !problem.isEmpty()) {
        inform(problem, box);
        return false;
    }
    // With no project, a valid productivity only recalculates the effort from the AUCP shown. When
    // ucp::effort gives nothing, the effort box keeps its value.
    if (!state_.hasProject()) { // nothing to store it for
        if (const auto effort = ucp::effort(summary_->aucp(), text)) summary_->showEffort(*effort);
        return true;
    }
    if (!saveProductivity()) return false;
    tellSaved(QStringLiteral("Productivity saved."));
    return true;
}

bool Frm_Use_Case::saveProductivity()
{
    const Result<estimation::Recount> recount =
        estimation::saveProductivity(db(), state_.projectId(), summary_->productivity(), factors());
    if (!storeOk(recount.error())) return false;
    showRecount(*recount);
    // The box is marked unmodified only after a successful store, so a failed one leaves the
    // productivity unsaved.
    summary_->productivityBox()->setModified(false);
    return true;
}

void Frm_Use_Case::save_estimate()
{
    if (!projectChosen()) return;
    QLineEdit* productivity = summary_->productivityBox();
    // The project check comes first, then the productivity text is checked by its own rule.
    if (const QString problem = estimation::saveProjectProblem(productivity->text());
        !problem.isEmpty()) {
        inform(problem, productivity);
        return;
    }
    // Saving the project stores the productivity and recounts. The message names the project as
    // the combo shows it.
    if (saveProductivity())
        tellSaved(QStringLiteral("Project '%1' saved.").arg(Cbo_prj_Name->currentText()));
}

} // namespace tervox
