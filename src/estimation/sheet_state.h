#pragma once
// What the estimation sheet remembers between the user's steps, without a
// widget: the chosen project, the TCF and EF the recounts use, and whether
// the use case entry adds a new row or updates the one taken from the list.
// The window shows what these methods report as changed.

#include "estimation/estimate.h"

#include <QString>
#include <optional>

namespace tervox::estimation {

// What the entry's save button does: store a new use case, or change the one
// chosen with Edit in the list.
enum class EntryMode { Add, Update };

class SheetState {
public:
    const QString& projectId() const { return projectId_; }
    bool hasProject() const { return !projectId_.isEmpty(); }
    // Takes the id found for the chosen name; without one the project chosen
    // before stays, as the rows shown still belong to it.
    void takeProjectId(const std::optional<QString>& id);
    // Another project chosen: its id taken, and a change begun on the project
    // shown before ends, so it is never stored into a row of this one. True
    // when the entry mode changed.
    bool chooseProject(const std::optional<QString>& id);

    // The TCF and EF a recount uses; the TCF is empty until first set.
    Factors factors() const { return factors_; }
    void setFactors(const Factors& factors) { factors_ = factors; }
    // Keeps the TCF or the EF of a factor sheet's figures.
    void takeFactor(FactorKind kind, const FactorFigures& figures);
    // The factors as the summary shows them.
    QString tcfText() const;
    QString efText() const;

    EntryMode mode() const { return mode_; }
    // The "S.No" of the list line being changed; 0 while adding.
    qint64 editedRow() const { return mode_ == EntryMode::Update ? editedRow_ : 0; }
    // Edit took line `rowNo` of the list into the entry. True when the mode changed.
    bool beginUpdate(qint64 rowNo);
    // Back to adding. True when the mode changed.
    bool endUpdate();

private:
    QString projectId_;
    Factors factors_;
    EntryMode mode_ = EntryMode::Add;
    qint64 editedRow_ = 0;
};

} // namespace tervox::estimation
