/*
 * Builds the summary frame as a grid: a heading row, eight figure rows whose last column holds the
 * total, then the evidence widgets and a hidden technique note. Only the productivity box is typed
 * into; the others are display boxes filled by showTotals, showFigures, showFactors and
 * showEffort. showOtherTechnique and showOwnTechnique switch the frame between a project estimated
 * by another technique and a use case points one.
 */
#include "summary_panel.h"

#include "evidence/sheet_evidence.h"
#include "ui/key_filter.h"
#include "ui/limited_box.h"
#include "ui/widgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace tervox {

namespace {

// Typing limit of the productivity box. A stored productivity is shown whole
// even when longer (0.3333 typed as .3333), so the checks see it and the next
// save keeps it.
constexpr int kProductivityLength = 5;

} // namespace

SummaryPanel::SummaryPanel(QWidget* parent) : QGroupBox(parent)
{
    setUpFrame(this, QStringLiteral("Fr_summary"), QString());
    auto* grid = new QGridLayout(this);
    const QStringList columns = {QStringLiteral("Description"), QStringLiteral("Simple"),
                                 QStringLiteral("Average"), QStringLiteral("Complex"),
                                 QStringLiteral("UAW/UUCW")};
    // Row 0 holds the headings, one for each of columns 0 to 4.
    for (int c = 0; c < columns.size(); ++c) {
        QLabel* heading = makeLabel(columns[c], this, true);
        heading->setWordWrap(true);
        grid->addWidget(heading, 0, c);
    }

    auto box = [this](const char* name) {
        return makeBox(QString::fromLatin1(name), this, BoxUse::Display);
    };
    actorsSimple_ = box("Txt_Simple");
    actorsAverage_ = box("Txt_Avg");
    actorsComplex_ = box("Txt_Compl");
    useCasesSimple_ = box("Txt_Simple1");
    useCasesAverage_ = box("Txt_Avg1");
    useCasesComplex_ = box("Txt_Compl1");
    uaw_ = box("Txt_UAW1");
    uucw_ = box("Txt_UAW2");
    uucp_ = box("Txt_UAW3");
    tcf_ = box("Txt_UAW4");
    ef_ = box("Txt_UAW5");
    aucp_ = box("Txt_UAW6");
    // Unlike the others, this box is typed into: it is limited to kProductivityLength characters,
    // takes only digits and points from the keyboard, and selects its text on focus.
    productivity_ = makeBox(QStringLiteral("Txt_UAW7"), this, BoxUse::Typed);
    limitTyping(productivity_, kProductivityLength);
    installKeyFilter(productivity_, acceptCodes({{u'0', u'9'}, {u'.', u'.'}}));
    selectAllOnFocus(productivity_);
    effort_ = box("Txt_UAW8");

    // clang-format off
    const struct { const char* caption; QLineEdit* simple; QLineEdit* average; QLineEdit* complex; QLineEdit* total; } rows[] = {
        {"Actors",                         actorsSimple_,   actorsAverage_,   actorsComplex_,   uaw_},
        {"Use Cases",                      useCasesSimple_, useCasesAverage_, useCasesComplex_, uucw_},
        {"Unadjusted Use Case Points",     nullptr, nullptr, nullptr, uucp_},
        {"Technical Factors",              nullptr, nullptr, nullptr, tcf_},
        {"Environmental Factor",           nullptr, nullptr, nullptr, ef_},
        {"Adjusted Use Case Points",       nullptr, nullptr, nullptr, aucp_},
        {"Productivity AUCP/PD",           nullptr, nullptr, nullptr, productivity_},
        {"Effort Required in Person Days", nullptr, nullptr, nullptr, effort_},
    };
    // clang-format on
    int r = 1;
    // Rows start at 1 under the headings, so Productivity lands on row 7 and Effort on row 8. Rows
    // with no class boxes fill only columns 0 and 4.
    for (const auto& row : rows) {
        // The productivity's label is orange: the user fills that box.
        grid->addWidget(
            makeLabel(QString::fromLatin1(row.caption), this, false, row.total == productivity_), r,
            0);
        if (row.simple) {
            grid->addWidget(row.simple, r, 1);
            grid->addWidget(row.average, r, 2);
            grid->addWidget(row.complex, r, 3);
        }
        grid->addWidget(row.total, r, 4);
        ++r;
    }
    evidence_ = new SheetEvidence(this);
    // The suggestion row spans rows 7 and 8 in column 5, beside the productivity and effort boxes.
    // The range line runs across all six columns on row 9.
    grid->addWidget(evidence_->suggestionRow(), 7, 5, 2, 1, Qt::AlignTop);
    grid->addWidget(evidence_->rangeLine(), 9, 0, 1, 6);
    technique_ = makeLabel(QString(), this, true);
    technique_->setObjectName(QStringLiteral("lbl_technique"));
    technique_->setWordWrap(true);
    // It stays hidden until showOtherTechnique gives it a note.
    technique_->hide();
    grid->addWidget(technique_, 10, 0, 1, 6);
    // The caption and evidence columns take three shares of spare width each, and the four figure
    // columns one share each.
    grid->setColumnStretch(5, 3);
    grid->setColumnStretch(0, 3);
    for (int c = 1; c < 5; ++c)
        grid->setColumnStretch(c, 1);
}

QString SummaryPanel::productivity() const
{
    return productivity_->text();
}

void SummaryPanel::showProductivity(const QString& text)
{
    showWhole(productivity_, text, kProductivityLength);
}

QString SummaryPanel::aucp() const
{
    return aucp_->text();
}

void SummaryPanel::clear()
{
    // The productivity box is reset to "0" as well, not only the computed figures.
    for (QLineEdit* box :
         {actorsSimple_, actorsAverage_, actorsComplex_, useCasesSimple_, useCasesAverage_,
          useCasesComplex_, uaw_, uucw_, uucp_, tcf_, ef_, aucp_, productivity_, effort_})
        box->setText(QStringLiteral("0"));
}

void SummaryPanel::showTotals(const ucp::Totals& t)
{
    actorsSimple_->setText(t.actorsSimple);
    actorsAverage_->setText(t.actorsAverage);
    actorsComplex_->setText(t.actorsComplex);
    useCasesSimple_->setText(t.useCasesSimple);
    useCasesAverage_->setText(t.useCasesAverage);
    useCasesComplex_->setText(t.useCasesComplex);
}

void SummaryPanel::showFigures(const ucp::Figures& figures)
{
    uaw_->setText(figures.uaw);
    uucw_->setText(figures.uucw);
    uucp_->setText(figures.uucp);
    showFactors(figures.tcf, figures.ef);
    aucp_->setText(figures.aucp);
    if (figures.effort) effort_->setText(*figures.effort);
}

void SummaryPanel::showFactors(const QString& tcf, const QString& ef)
{
    tcf_->setText(tcf);
    ef_->setText(ef);
}

void SummaryPanel::showEffort(const QString& effort)
{
    effort_->setText(effort);
}

void SummaryPanel::showOtherTechnique(const QString& note, const QString& effort)
{
    // Effort is left out of this list because it is set from `effort` right after.
    for (QLineEdit* box :
         {actorsSimple_, actorsAverage_, actorsComplex_, useCasesSimple_, useCasesAverage_,
          useCasesComplex_, uaw_, uucw_, uucp_, tcf_, ef_, aucp_, productivity_})
        box->clear();
    effort_->setText(effort);
    // The box stays read-only until showOwnTechnique, so no productivity can be typed for a
    // project estimated by another technique.
    productivity_->setReadOnly(true);
    evidence_->suggestionRow()->hide();
    evidence_->rangeLine()->hide();
    technique_->setText(note);
    technique_->show();
}

void SummaryPanel::showOwnTechnique()
{
    // This sets no figures, so the boxes emptied by showOtherTechnique stay empty until totals and
    // figures are shown again.
    productivity_->setReadOnly(false);
    evidence_->suggestionRow()->show();
    evidence_->rangeLine()->show();
    technique_->hide();
}

} // namespace tervox
