#pragma once
// The estimation sheet: a project's use cases, its technical and environmental
// factor ratings and its summary down to the effort in person days. The
// arithmetic comes from ucp.h and the SQL from the stores; what the sheet
// remembers is a SheetState, and its tabs are the summary and entry panels,
// the use case list page and two factor-sheet pages. This frame runs the
// operations between them; its boxes hold every figure as the text the user
// sees.

#include "estimation/estimate.h"
#include "estimation/factor_store.h"
#include "estimation/sheet_checks.h"
#include "estimation/sheet_state.h"
#include "estimation/ucp.h"
#include "estimation/usecase_store.h"
#include "store/project_directory.h"
#include "ui/change_menu_target.h"
#include "ui/task_window.h"

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tervox {

class FactorSheetPage;
class SummaryPanel;
class UseCaseEntryPanel;
class UseCaseListPage;

class Frm_Use_Case : public TaskWindow, public ChangeMenuTarget {
    Q_OBJECT
public:
    explicit Frm_Use_Case(const AppContext& ctx, QWidget* parent = nullptr);
    ~Frm_Use_Case() override;

    QString changeMenuTag() const override { return QStringLiteral("UseCasePoints"); }
    void mnuEdit_Click() override;
    void mnuDelete_Click() override;

    // A use case typed into the entry, ratings or a productivity typed and
    // not stored.
    QStringList unsavedChanges() const override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool saveUnsaved() override;

    void databaseReplaced() override;
    void storedElsewhere(const DataNews& news) override;

private:
    // Building the tabs.
    QWidget* buildSummaryTab();
    void bindBehaviour();
    // Runs `check` when the user moves the focus from `field` to another
    // control of its tab, once per text the field holds.
    void onLostFocus(QLineEdit* field, std::function<void()> check);

    // The shell.
    void open_sheet();
    void fmcqv_Prj_Fill();
    void refill_projects();
    // Whether the chosen project can be estimated here (a use case points
    // project); the entry, the lists, the factor sheets and Save follow.
    void allowEstimating(bool allowed);
    // The stored size and effort of a project another technique estimates.
    void showOtherTechnique(const projects::Project& project);
    void choose_project();
    void show_tab(int index);
    // Makes `index` the shown tab, running show_tab also when it is shown already.
    void switchToTab(int index);
    void close_sheet();
    // The entry's save button says what it does: "Save" a new use case or
    // "Update" the one taken from the list.
    void showEntryMode();

    // Factor sheets.
    void fmcqv_TF_Clear();
    void fmcqv_TF_Cf_Disp();
    void fmcqv_EF_Cf_Disp();
    void rate_factor(FactorSheetPage* page, int row);
    void fmcqv_TF_Save();
    void fmcqv_EF_Save();
    void readWeights(FactorSheetPage* page);
    FactorSheetPage* pageOf(estimation::FactorKind kind) const;
    void showStoredRatings(estimation::FactorKind kind);
    void recomputeFactor(estimation::FactorKind kind);
    // Shows a factor sheet's calculated factors and TCF or EF, and keeps that value.
    void showFactorFigures(estimation::FactorKind kind, const estimation::FactorFigures& figures);
    // True when the ratings were stored.
    bool saveFactorRatings(estimation::FactorKind kind);

    // Use case entry and list.
    void fill_module_list(bool selectFirst);
    void module_length_check();
    // True when the use case of the entry was stored.
    bool store_entry();
    void showEntryProblem(const estimation::EntryProblem& problem);
    // Shows the stored ratings again, with their TCF and EF.
    void showStoredFactors();
    bool fmcqv_Usum_Save();
    bool fmcqv_Usum_Update();
    void clear_entry();
    void fill_usecase_list();
    // The use case list from and to a CSV file, or from a model and to a diagram.
    void import_use_cases(bool fromModel = false);
    void export_use_cases(bool asDiagram = false);
    // Edit and Delete: the use case of the selected line, when tab 1 shows one.
    std::optional<estimation::StoredUseCase> chosenUseCase();

    // Summary.
    void fmcqv_Summ_Clear();
    void fmcqv_Summ_Disp();
    void fmcqv_Usumm_UAW(const ucp::Figures& figures);
    void showRecount(const estimation::Recount& recount);
    // True when the productivity was accepted (and stored, with a project).
    bool productivity_check();
    // Stores the productivity shown and recounts; true when it was stored.
    bool saveProductivity();
    void save_estimate();

    // The sheet's current TCF and EF, as a recount takes them.
    estimation::Factors factors() const;
    // Says that a project must be chosen when none is; false then.
    bool projectChosen();

    QObject* focusHooks_ = nullptr;
    bool closing_ = false;
    bool checkingFocus_ = false;
    // Whether the project shown has stored environmental ratings: until it
    // has, the sheet suggests no productivity from them.
    bool environmentalRated_ = false;

    estimation::SheetState state_;

    QTabWidget* UseTab = nullptr;
    // Tab 0.
    QLabel* Label74 = nullptr;
    QComboBox* Cbo_prj_Name = nullptr;
    SummaryPanel* summary_ = nullptr;
    UseCaseEntryPanel* entry_ = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Cmd_Ucancel = nullptr;
    // Tab 1.
    UseCaseListPage* list_ = nullptr;
    // Tabs 2 and 3.
    FactorSheetPage* technical_ = nullptr;
    FactorSheetPage* environmental_ = nullptr;
};

} // namespace tervox
