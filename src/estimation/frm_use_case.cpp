#include "frm_use_case.h"

#include "common/factor_defaults.h"
#include "common/numbers.h"
#include "estimation/estimate.h"
#include "estimation/factor_sheet_page.h"
#include "estimation/sheet_checks.h"
#include "estimation/summary_panel.h"
#include "estimation/use_case_entry_panel.h"
#include "estimation/use_case_list_page.h"
#include "evidence/sheet_evidence.h"
#include "interchange/exchange_dialogs.h"
#include "store/database_events.h"
#include "ui/default_button.h"
#include "ui/key_filter.h"
#include "ui/limited_box.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStringListModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tervox {

using estimation::FactorKind;

namespace {

const QString kInformation = QStringLiteral("Information");

} // namespace

Frm_Use_Case::Frm_Use_Case(const AppContext& ctx, QWidget* parent) : TaskWindow(ctx, parent)
{
    setWindowTitle(QStringLiteral("Use Case Points Estimation Sheet"));
    focusHooks_ = new QObject(this);

    auto* title = new QLabel(QStringLiteral("Effort Estimation Use Case Points"), this);
    title->setObjectName(QStringLiteral("lblHeading"));
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.5);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);

    UseTab = new QTabWidget(this);
    UseTab->setObjectName(QStringLiteral("UseTab"));
    UseTab->addTab(buildSummaryTab(), QStringLiteral("Summary"));
    list_ = new UseCaseListPage;
    UseTab->addTab(list_, QStringLiteral("Use Case List"));
    technical_ = new FactorSheetPage(FactorKind::Technical);
    environmental_ = new FactorSheetPage(FactorKind::Environmental);
    UseTab->addTab(technical_, QStringLiteral(" Adjustment Factors (TF)    "));
    UseTab->addTab(environmental_, QStringLiteral("Adjustment Factors   (EF)"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(UseTab, 1);

    flat_buttons(this);
    bindBehaviour();
    open_sheet();
}

Frm_Use_Case::~Frm_Use_Case()
{
    // The focus checks must not run while the boxes are being destroyed.
    closing_ = true;
    delete focusHooks_;
    focusHooks_ = nullptr;
}

// ---------------------------------------------------------------- layout

QWidget* Frm_Use_Case::buildSummaryTab()
{
    auto* page = new QWidget;
    Label74 = makeLabel(QStringLiteral("Project Name"), page, true);
    Label74->setObjectName(QStringLiteral("Label74"));
    Cbo_prj_Name = new QComboBox(page);
    Cbo_prj_Name->setObjectName(QStringLiteral("Cbo_prj_Name"));
    Cbo_prj_Name->setMinimumWidth(260);
    // Sized by its minimum, not by measuring every project name, and the names
    // held in one list model rather than an item each: a database of many
    // thousands of projects would hold the sheet up while it opens.
    Cbo_prj_Name->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Cbo_prj_Name->setMinimumContentsLength(32); // room for most names of up to 50 characters
    Cbo_prj_Name->setModel(new QStringListModel(Cbo_prj_Name));

    auto* project = new QHBoxLayout;
    project->addWidget(Label74);
    project->addWidget(Cbo_prj_Name);
    project->addStretch();

    auto* frames = new QHBoxLayout;
    summary_ = new SummaryPanel(page);
    frames->addWidget(summary_, 3);
    entry_ = new UseCaseEntryPanel(page);
    frames->addWidget(entry_, 2);

    Command1 = makeButton(QStringLiteral("Command1"), QStringLiteral("Save project"), page,
                          QStringLiteral("saving the project details"));
    Cmd_Ucancel = makeButton(QStringLiteral("Cmd_Ucancel"), QStringLiteral("Close Project"), page,
                             QStringLiteral("closing this project"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Cmd_Ucancel);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(project);
    layout->addLayout(frames);
    layout->addLayout(buttons);
    layout->addStretch();
    return page;
}

void Frm_Use_Case::import_use_cases()
{
    if (!projectChosen()) return;
    interchange::UseCaseTarget target;
    target.projectId = state_.projectId();
    target.productivity = summary_->productivity();
    target.factors = factors();
    estimation::Recount recount;
    if (!interchange::importUseCaseList({this, context(), kInformation}, db(), target, &recount))
        return;
    showRecount(recount);
    fill_module_list(false);
    fill_usecase_list();
}

void Frm_Use_Case::export_use_cases()
{
    if (!projectChosen()) return;
    interchange::exportUseCaseList({this, context(), kInformation}, db(), state_.projectId(),
                                   Cbo_prj_Name->currentText());
}

void Frm_Use_Case::onLostFocus(QLineEdit* field, std::function<void()> check)
{
    QWidget* page = nullptr;
    for (int i = 0; i < UseTab->count(); ++i)
        if (UseTab->widget(i)->isAncestorOf(field)) page = UseTab->widget(i);
    // Checked once per text: leaving again without an edit says nothing more.
    auto unchecked = std::make_shared<bool>(true);
    connect(field, &QLineEdit::textChanged, this, [unchecked] { *unchecked = true; });
    onFocusMovedAway(
        field,
        [this, page, check, unchecked] {
            // Only the user's own move to another control of this tab: not the
            // focus leaving the sheet (another window, a menu), not closing it,
            // not a check already under way (its message would send the focus
            // back to a hidden box).
            QWidget* next = QApplication::focusWidget();
            if (!*unchecked || closing_ || checkingFocus_ || !next || !isAncestorOf(next) ||
                next == Cmd_Ucancel || UseTab->widget(UseTab->tabBar()->currentIndex()) != page)
                return;
            checkingFocus_ = true;
            check();
            checkingFocus_ = false;
            *unchecked = false;
        },
        focusHooks_);
}

void Frm_Use_Case::bindBehaviour()
{
    for (FactorSheetPage* page : {technical_, environmental_})
        for (int i = 0; i < page->count(); ++i)
            onLostFocus(page->rating(i), [this, page, i] { rate_factor(page, i); });
    onLostFocus(summary_->productivityBox(), [this] { productivity_check(); });

    enterPressesDefault(); // the tab's default button, set when a tab is shown
    onEvent(
        entry_->moduleBox()->lineEdit(), QEvent::KeyPress,
        [this](QEvent* e) {
            if (!static_cast<QKeyEvent*>(e)->text().isEmpty()) module_length_check();
        },
        focusHooks_);
    onEvent(
        list_->listArea(), QEvent::MouseButtonRelease,
        [this](QEvent* e) {
            auto* mouse = static_cast<QMouseEvent*>(e);
            if (mouse->button() == Qt::RightButton && context().popupChangeMenu)
                context().popupChangeMenu(changeMenuTag(), mouse->globalPosition().toPoint());
        },
        focusHooks_);

    connect(list_, &UseCaseListPage::importRequested, this, &Frm_Use_Case::import_use_cases);
    connect(list_, &UseCaseListPage::exportRequested, this, &Frm_Use_Case::export_use_cases);
    connect(UseTab, &QTabWidget::currentChanged, this, [this](int index) { show_tab(index); });
    connect(Cbo_prj_Name, &QComboBox::activated, this, [this] { choose_project(); });
    connect(Command1, &QPushButton::clicked, this, [this] { save_estimate(); });
    connect(Cmd_Ucancel, &QPushButton::clicked, this, [this] { close_sheet(); });
    connect(entry_->saveButton(), &QPushButton::clicked, this, [this] { store_entry(); });
    connect(entry_->clearButton(), &QPushButton::clicked, this, [this] { clear_entry(); });
    connect(technical_->saveButton(), &QPushButton::clicked, this, [this] { fmcqv_TF_Save(); });
    // Cancel shows the stored ratings again, on both factor tabs alike.
    connect(technical_->cancelButton(), &QPushButton::clicked, this,
            [this] { fmcqv_TF_Cf_Disp(); });
    connect(environmental_->saveButton(), &QPushButton::clicked, this, [this] { fmcqv_EF_Save(); });
    connect(environmental_->cancelButton(), &QPushButton::clicked, this,
            [this] { fmcqv_EF_Cf_Disp(); });
    // Apply types the suggested productivity into its box and leaves it.
    connect(summary_->evidence(), &SheetEvidence::applyRequested, this,
            [this](const QString& productivity) {
                summary_->productivityBox()->setText(productivity);
                productivity_check();
            });
}

// ---------------------------------------------------------------- helpers

void Frm_Use_Case::inform(const QString& text, QWidget* focus)
{
    if (prompter()) prompter()->information(kInformation, text);
    if (focus) focus->setFocus(Qt::OtherFocusReason);
}

estimation::Factors Frm_Use_Case::factors() const
{
    return state_.factors();
}

// ---------------------------------------------------------------- the shell

void Frm_Use_Case::open_sheet()
{
    if (!connection().isOpen()) connection().conopen(prompter());
    show_tab(0);
    fmcqv_Summ_Clear();
    fmcqv_TF_Clear();
    fmcqv_Prj_Fill();
    entry_->resetComplexity();
    fill_module_list(true);
}

void Frm_Use_Case::fmcqv_Prj_Fill()
{
    Cbo_prj_Name->clear();
    QStringList names;
    QString error;
    if (!storeOk(estimation::projectNames(db(), &names, &error), error)) return;
    qobject_cast<QStringListModel*>(Cbo_prj_Name->model())->setStringList(names);
    if (Cbo_prj_Name->count() > 0) {
        Cbo_prj_Name->setCurrentIndex(0);
        choose_project();
    }
}

void Frm_Use_Case::choose_project()
{
    std::optional<QString> id;
    QString error;
    if (!storeOk(estimation::projectIdOf(db(), Cbo_prj_Name->currentText(), &id, &error), error))
        return;
    // A change begun on the project shown before must not be stored into a
    // row of this one.
    state_.chooseProject(id);
    showEntryMode();
    fmcqv_EF_Cf_Disp();
    fmcqv_TF_Cf_Disp();
    fmcqv_Summ_Disp();
}

void Frm_Use_Case::showEntryMode()
{
    entry_->showMode(state_.mode());
}

void Frm_Use_Case::switchToTab(int index)
{
    if (UseTab->currentIndex() == index)
        show_tab(index);
    else
        UseTab->setCurrentIndex(index); // runs show_tab
}

void Frm_Use_Case::show_tab(int index)
{
    state_.endUpdate();
    showEntryMode();
    summary_->showFactors(state_.tcfText(), state_.efText());
    QPushButton* byTab[] = {entry_->saveButton(), nullptr, technical_->saveButton(),
                            environmental_->saveButton()};
    if (index >= 0 && index < 4 && byTab[index]) makeDefault(byTab[index]);
    if (index == 1) fill_usecase_list();
    if (index == 2 || index == 3) {
        FactorSheetPage* page = index == 2 ? technical_ : environmental_;
        readWeights(page);
        page->rating(0)->setFocus(Qt::OtherFocusReason);
    }
}

void Frm_Use_Case::readWeights(FactorSheetPage* page)
{
    std::optional<estimation::FactorWeights> weights;
    QString error;
    if (!storeOk(estimation::readFactorWeights(db(), page->kind(), &weights, &error), error))
        return;
    if (weights) page->showWeights(*weights); // no row: the shown descriptions and weights stay
}

void Frm_Use_Case::close_sheet()
{
    closing_ = true;
    closeWindow();
}

void Frm_Use_Case::closeEvent(QCloseEvent* event)
{
    closing_ = true;
    QWidget::closeEvent(event);
}

// ---------------------------------------------------------------- factor sheets

void Frm_Use_Case::fmcqv_TF_Clear()
{
    technical_->clearRatings();
    environmental_->clearRatings();
}

FactorSheetPage* Frm_Use_Case::pageOf(FactorKind kind) const
{
    return kind == FactorKind::Technical ? technical_ : environmental_;
}

void Frm_Use_Case::showStoredRatings(FactorKind kind)
{
    std::optional<QStringList> ratings;
    QString error;
    if (!storeOk(estimation::readRatings(db(), kind, state_.projectId(), &ratings, &error), error))
        return;
    if (ratings) pageOf(kind)->showRatings(*ratings); // else the boxes keep what they show
    recomputeFactor(kind);
}

void Frm_Use_Case::recomputeFactor(FactorKind kind)
{
    const FactorSheetPage* page = pageOf(kind);
    showFactorFigures(kind, estimation::factorFigures(kind, page->weights(), page->ratings()));
}

void Frm_Use_Case::showFactorFigures(FactorKind kind, const estimation::FactorFigures& f)
{
    pageOf(kind)->showFigures(f);
    state_.takeFactor(kind, f);
}

void Frm_Use_Case::saveFactorRatings(FactorKind kind)
{
    const FactorSheetPage* page = pageOf(kind);
    if (const auto problem = estimation::ratingSaveProblem(kind, page->ratings())) {
        inform(problem->message, page->rating(problem->row));
        return;
    }
    if (!projectChosen()) return; // ratings need a project to belong to
    estimation::Factors after = factors();
    estimation::FactorFigures figures;
    estimation::Recount recount;
    QString error;
    if (!storeOk(estimation::saveFactorRatings(db(), state_.projectId(), kind, page->weights(),
                                               page->ratings(), summary_->productivity(), &after,
                                               &figures, &recount, &error),
                 error))
        return;
    showFactorFigures(kind, figures);
    showRecount(recount);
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
    estimation::Recount recount;
    QString error;
    if (!storeOk(estimation::recountSummary(db(), state_.projectId(), factors(),
                                            summary_->productivity(), &recount, &error),
                 error))
        return;
    showRecount(recount);
}

void Frm_Use_Case::showRecount(const estimation::Recount& recount)
{
    summary_->showProductivity(recount.productivity);
    summary_->showTotals(recount.totals);
    fmcqv_Usumm_UAW(recount.figures);
}

void Frm_Use_Case::fmcqv_Usumm_UAW(const ucp::Figures& figures)
{
    summary_->showFigures(figures);
    summary_->evidence()->update(db(), state_.projectId(), environmental_->ratings(),
                                 summary_->aucp(), summary_->productivity());
}

void Frm_Use_Case::productivity_check()
{
    QLineEdit* box = summary_->productivityBox();
    const QString text = box->text();
    if (const QString problem = estimation::productivityProblem(text); !problem.isEmpty()) {
        inform(problem, box);
        return;
    }
    if (!state_.hasProject()) { // nothing to store it for
        if (const auto effort = ucp::effort(summary_->aucp(), text)) summary_->showEffort(*effort);
        return;
    }
    saveProductivity();
}

void Frm_Use_Case::saveProductivity()
{
    estimation::Recount recount;
    QString error;
    if (!storeOk(estimation::saveProductivity(db(), state_.projectId(), summary_->productivity(),
                                              factors(), &recount, &error),
                 error))
        return;
    showRecount(recount);
}

void Frm_Use_Case::save_estimate()
{
    if (!projectChosen()) return;
    QLineEdit* productivity = summary_->productivityBox();
    if (const QString problem = estimation::saveProjectProblem(productivity->text());
        !problem.isEmpty()) {
        inform(problem, productivity);
        return;
    }
    saveProductivity();
}

// ---------------------------------------------------------------- use cases

void Frm_Use_Case::fill_module_list(bool selectFirst)
{
    entry_->clearModules();
    QStringList modules;
    QString error;
    if (!storeOk(estimation::moduleNames(db(), state_.projectId(), &modules, &error), error))
        return;
    entry_->showModules(modules, selectFirst);
}

void Frm_Use_Case::module_length_check()
{
    QComboBox* module = entry_->moduleBox();
    if (const auto problem = estimation::moduleLengthProblem(module->currentText())) {
        inform(problem->message, nullptr);
        module->lineEdit()->selectAll();
    }
}

bool Frm_Use_Case::projectChosen()
{
    if (state_.hasProject()) return true;
    inform(estimation::kChooseProject, nullptr);
    return false;
}

void Frm_Use_Case::store_entry()
{
    if (!projectChosen()) return;
    const bool adding = state_.mode() == estimation::EntryMode::Add;
    std::optional<estimation::EntryProblem> problem;
    QString error;
    if (!storeOk(estimation::checkEntry(db(), state_.projectId(), entry_->texts(), adding, &problem,
                                        &error),
                 error))
        return;
    if (problem) {
        showEntryProblem(*problem);
        return;
    }
    const QString module = entry_->fields().module;
    if (!(adding ? fmcqv_Usum_Save() : fmcqv_Usum_Update())) return;
    // The entry is ready for the next use case of the same module.
    entry_->clearUseCase();
    fill_module_list(false);
    entry_->selectModule(module);
    if (adding) entry_->nameBox()->setFocus(Qt::OtherFocusReason);
}

void Frm_Use_Case::showEntryProblem(const estimation::EntryProblem& problem)
{
    QWidget* field = entry_->field(problem.field);
    if (problem.emptied) { // the refused text stays in sight while the message is read
        inform(problem.message, nullptr);
        if (auto* box = qobject_cast<QLineEdit*>(field)) box->clear();
        field->setFocus(Qt::OtherFocusReason);
        return;
    }
    inform(problem.message, field);
    if (problem.selected) entry_->moduleBox()->lineEdit()->selectAll();
}

void Frm_Use_Case::showStoredFactors()
{
    fmcqv_EF_Cf_Disp();
    fmcqv_TF_Cf_Disp();
}

bool Frm_Use_Case::fmcqv_Usum_Save()
{
    std::optional<QString> id;
    QString error;
    if (!storeOk(estimation::projectIdOf(db(), Cbo_prj_Name->currentText(), &id, &error), error))
        return false;
    state_.takeProjectId(id);
    // A use case needs a project to belong to.
    if (!state_.hasProject()) return false;
    showStoredFactors(); // the recount works with the stored ratings
    estimation::Recount recount;
    if (!storeOk(estimation::storeUseCase(db(), state_.projectId(), entry_->fields(),
                                          summary_->productivity(), factors(), &recount, &error),
                 error))
        return false;
    showRecount(recount);
    return true;
}

bool Frm_Use_Case::fmcqv_Usum_Update()
{
    std::optional<estimation::StoredUseCase> row;
    QString error;
    if (!storeOk(estimation::useCaseAt(db(), state_.projectId(), state_.editedRow(), &row, &error),
                 error))
        return false;
    const estimation::UseCaseFields fields = entry_->fields();
    showStoredFactors(); // the recount works with the stored ratings
    if (row) {
        estimation::Recount recount;
        if (!storeOk(estimation::changeUseCase(db(), state_.projectId(), row->rowkey, fields,
                                               summary_->productivity(), factors(), &recount,
                                               &error),
                     error))
            return false;
        showRecount(recount);
    } else {
        fmcqv_Summ_Disp();
    }
    switchToTab(1); // ends update mode and fills the list again
    return true;
}

void Frm_Use_Case::clear_entry()
{
    QComboBox* module = entry_->moduleBox();
    if (module->count() > 0) module->setCurrentIndex(0);
    entry_->clearUseCase();
}

void Frm_Use_Case::fill_usecase_list()
{
    list_->clear();
    QList<estimation::StoredUseCase> rows;
    QString error;
    if (!storeOk(estimation::useCases(db(), state_.projectId(), &rows, &error), error)) return;
    list_->showUseCases(rows);
}

std::optional<estimation::StoredUseCase> Frm_Use_Case::chosenUseCase()
{
    if (UseTab->currentIndex() != 1 || list_->isEmpty()) return {};
    std::optional<estimation::StoredUseCase> row;
    QString error;
    if (!storeOk(
            estimation::useCaseAt(db(), state_.projectId(), list_->selectedRowNo(), &row, &error),
            error))
        return {};
    return row;
}

void Frm_Use_Case::mnuEdit_Click()
{
    const qint64 rowNo = list_->selectedRowNo();
    const std::optional<estimation::StoredUseCase> row = chosenUseCase();
    if (!row) return;
    switchToTab(0);
    entry_->showUseCase(*row);
    summary_->showProductivity(row->productivity);
    state_.beginUpdate(rowNo);
    showEntryMode();
    entry_->moduleBox()->setFocus(Qt::OtherFocusReason);
}

void Frm_Use_Case::mnuDelete_Click()
{
    const std::optional<estimation::StoredUseCase> row = chosenUseCase();
    if (!row) return;
    if (!prompter() ||
        !prompter()->yesNo(kAppTitle, QStringLiteral("Do you want to delete this record")))
        return;
    entry_->showClassAndCounts(*row);
    estimation::Recount recount;
    QString error;
    if (!storeOk(estimation::removeUseCase(db(), state_.projectId(), row->rowkey, factors(),
                                           summary_->productivity(), &recount, &error),
                 error))
        return;
    showRecount(recount);
    switchToTab(1);
    entry_->clearCounts();
}

// After a restore the sheet starts again on the restored projects.
void Frm_Use_Case::databaseReplaced()
{
    open_sheet();
}

} // namespace tervox
