#include "frm_use_case.h"

#include "store/project_directory.h"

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
#include "reports/estimation_summary.h"
#include "store/database_events.h"
#include "ui/default_button.h"
#include "ui/key_filter.h"
#include "ui/limited_box.h"
#include "ui/list_keys.h"
#include "ui/project_list.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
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

} // namespace

Frm_Use_Case::Frm_Use_Case(const AppContext& ctx, QWidget* parent) : TaskWindow(ctx, parent)
{
    setWindowTitle(QStringLiteral("Use Case Points Estimation Sheet"));
    setNoticeTitle(QStringLiteral("Information"));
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

    Command1 = makeButton(QStringLiteral("Command1"), QStringLiteral("Save &project"), page,
                          QStringLiteral("saving the project details"));
    Cmd_Ucancel = makeButton(QStringLiteral("Cmd_Ucancel"), QStringLiteral("&Close Project"), page,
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
    // In the productivity box Enter saves the project, elsewhere on the
    // summary tab the use case entry.
    onFocusIn(summary_->productivityBox(), [this] { makeDefault(Command1); });
    onFocusOut(summary_->productivityBox(), [this] {
        if (UseTab->currentIndex() == 0) makeDefault(entry_->saveButton());
    });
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

    // The keys do what the Change menu does: Delete deletes the selected use
    // case, Shift+F10 and the Menu key open the menu at its line.
    onDeleteKey(list_->list(), [this] { mnuDelete_Click(); });
    openContextMenuByKeys(list_->list());
    onEvent(
        list_->list(), QEvent::ContextMenu,
        [this](QEvent* e) {
            auto* menu = static_cast<QContextMenuEvent*>(e);
            if (menu->reason() == QContextMenuEvent::Keyboard && context().popupChangeMenu)
                context().popupChangeMenu(changeMenuTag(), menu->globalPos());
        },
        focusHooks_);
    connect(list_, &UseCaseListPage::importRequested, this, [this] { import_use_cases(); });
    connect(list_, &UseCaseListPage::exportRequested, this, [this] { export_use_cases(); });
    connect(list_, &UseCaseListPage::importModelRequested, this,
            [this] { import_use_cases(true); });
    connect(list_, &UseCaseListPage::exportDiagramRequested, this,
            [this] { export_use_cases(true); });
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

estimation::Factors Frm_Use_Case::factors() const
{
    return state_.factors();
}

// ---------------------------------------------------------------- the shell

void Frm_Use_Case::open_sheet()
{
    if (!connection().isOpen()) (void)connection().conopen(prompter()); // shown by conopen
    show_tab(0);
    fmcqv_Summ_Clear();
    fmcqv_TF_Clear();
    fmcqv_Prj_Fill();
    entry_->resetComplexity();
    fill_module_list(true);
}

void Frm_Use_Case::fmcqv_Prj_Fill()
{
    Cbo_prj_Name->setCurrentIndex(-1);
    const Result<QStringList> names = projects::names(db(), projects::Names::AsRegistered);
    setProjectNames(Cbo_prj_Name, names.valueOr({}));
    if (!storeOk(names.error())) return;
    if (Cbo_prj_Name->count() > 0) {
        Cbo_prj_Name->setCurrentIndex(0);
        choose_project();
    }
}

void Frm_Use_Case::choose_project()
{
    const Result<std::optional<projects::Project>> found =
        projects::byName(db(), Cbo_prj_Name->currentText());
    if (!storeOk(found.error())) return;
    std::optional<QString> id;
    if (*found) id = (*found)->id;
    // A project of another technique is shown, never estimated here: the
    // sheet holds no project then, so that nothing is stored for it.
    const bool other = *found && (*found)->technique != kUseCasePointsTechnique;
    // A change begun on the project shown before must not be stored into a
    // row of this one.
    state_.chooseProject(other ? std::nullopt : id);
    showEntryMode();
    fmcqv_EF_Cf_Disp();
    fmcqv_TF_Cf_Disp();
    allowEstimating(!other);
    if (other)
        showOtherTechnique(**found);
    else
        fmcqv_Summ_Disp();
}

void Frm_Use_Case::allowEstimating(bool allowed)
{
    for (QWidget* w :
         std::initializer_list<QWidget*>{entry_, list_, technical_, environmental_, Command1})
        w->setEnabled(allowed);
    if (allowed) summary_->showOwnTechnique();
}

void Frm_Use_Case::showOtherTechnique(const projects::Project& project)
{
    const Result<std::optional<ProjectFigures>> read = projectFigures(db(), project.id);
    if (!storeOk(read.error())) return;
    const std::optional<ProjectFigures>& figures = *read;
    auto shown = [](const std::optional<double>& v) {
        return v ? textOf(roundHalfEven(*v, 2)) : QString();
    };
    const QString size = figures ? shown(figures->size) : QString();
    const QString effort = figures ? shown(figures->pd) : QString();
    QString note = QStringLiteral("This project is estimated by %1, not by use case points: "
                                  "it is shown here, never changed.")
                       .arg(project.technique.isEmpty() ? QStringLiteral("no known technique")
                                                        : project.technique);
    if (size.isEmpty() && effort.isEmpty())
        note += QStringLiteral(" Its technique has stored no size or effort for it yet.");
    else
        note += QStringLiteral(" Stored size: %1; effort: %2 person days.")
                    .arg(size.isEmpty() ? QStringLiteral("none") : size,
                         effort.isEmpty() ? QStringLiteral("none") : effort);
    summary_->showOtherTechnique(note, effort);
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
    const Result<std::optional<estimation::FactorWeights>> weights =
        estimation::readFactorWeights(db(), page->kind());
    if (!storeOk(weights.error())) return;
    if (*weights) page->showWeights(**weights); // no row: the shown descriptions and weights stay
}

void Frm_Use_Case::close_sheet()
{
    closing_ = true;
    closeWindow();
}

void Frm_Use_Case::closeEvent(QCloseEvent* event)
{
    // The focus checks stay quiet while the sheet asks and closes.
    closing_ = true;
    TaskWindow::closeEvent(event);
    closing_ = event->isAccepted();
}

QStringList Frm_Use_Case::unsavedChanges() const
{
    if (!state_.hasProject()) return {}; // nothing typed could be stored
    QStringList unsaved;
    if (entry_->holdsTypedUseCase(state_.mode() == estimation::EntryMode::Add))
        unsaved << QStringLiteral("the use case in the entry fields");
    if (technical_->ratingsTyped()) unsaved << QStringLiteral("the technical factor ratings");
    if (environmental_->ratingsTyped())
        unsaved << QStringLiteral("the environmental factor ratings");
    if (summary_->productivityBox()->isModified()) unsaved << QStringLiteral("the productivity");
    return unsaved;
}

// In the order of the sheet's own saves; the first refusal keeps it open.
bool Frm_Use_Case::saveUnsaved()
{
    if (technical_->ratingsTyped() && !saveFactorRatings(FactorKind::Technical)) return false;
    if (environmental_->ratingsTyped() && !saveFactorRatings(FactorKind::Environmental))
        return false;
    if (summary_->productivityBox()->isModified() && !productivity_check()) return false;
    if (entry_->holdsTypedUseCase(state_.mode() == estimation::EntryMode::Add) && !store_entry())
        return false;
    return true;
}

// After a restore the sheet starts again on the restored projects.
void Frm_Use_Case::databaseReplaced()
{
    open_sheet();
}

// The project list follows the register; the shown project stays chosen,
// and when it is gone the first is shown, as on opening.
void Frm_Use_Case::refill_projects()
{
    const Result<QStringList> names = projects::names(db(), projects::Names::AsRegistered);
    if (!storeOk(names.error())) return;
    if (setProjectNames(Cbo_prj_Name, *names)) return;
    if (Cbo_prj_Name->count() > 0) {
        Cbo_prj_Name->setCurrentIndex(0);
        choose_project();
    } else {
        state_.chooseProject(std::nullopt);
        showEntryMode();
        fmcqv_Summ_Clear();
    }
}

// Another user stored use cases or ratings of the shown project: the list,
// the ratings and the figures are read again as stored, without writing.
void Frm_Use_Case::storedElsewhere(const DataNews& news)
{
    if (news.topic == DataTopic::Projects) return refill_projects();
    if (news.topic == DataTopic::Weights) {
        // A factor tab shows the descriptions and weights as stored.
        if (UseTab->currentIndex() == 2) readWeights(technical_);
        if (UseTab->currentIndex() == 3) readWeights(environmental_);
        return;
    }
    if (!state_.hasProject() || news.key != state_.projectId()) return;
    if (news.topic == DataTopic::Ratings)
        showStoredFactors(); // else the ratings being typed stay
    else if (news.topic != DataTopic::UseCases)
        return;
    const Result<estimation::Recount> recount =
        estimation::readRecount(db(), state_.projectId(), factors(), summary_->productivity());
    if (!storeOk(recount.error())) return;
    showRecount(*recount);
    if (UseTab->currentIndex() == 1) fill_usecase_list();
}

} // namespace tervox
