/*
 * Builds one factor tab as a grid in a framed box: a heading row, one row per factor with a number
 * label, a description label and weight, rating and calculated-factor boxes, then the total box
 * and the Save and Cancel buttons. lookOf supplies every name and caption that differs between the
 * technical and environmental tab, so the constructor runs the same steps for both. Each row's
 * widgets are kept in four parallel lists indexed by row, and every other method walks those lists
 * by that index.
 */
#include "factor_sheet_page.h"

#include "common/factor_defaults.h"
#include "estimation/ucp.h"
#include "ui/key_filter.h"
#include "ui/limited_box.h"
#include "ui/widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tervox {

namespace {

using estimation::FactorKind;

// A rating is one digit typed; a longer stored one is shown whole.
constexpr int kRatingLength = 1;

// What tells the two factor tabs apart.
struct FactorSheetLook {
    const char* frameName;
    const char* frameCaption;
    const char* headings[5]; // the fourth, the ratings' column, in orange
    const char* rowId;       // the factor column, %1 the row's number
    int firstLabel;          // objectName number of the first description
    const char* weightName;
    const char* ratingName;
    const char* calculatedName;
    const char* totalName;
    const char* totalCaption; // none on the environmental tab
    const char* saveName;
    const char* cancelName;
    // When true the buttons are parented to the frame and placed in the grid's last row; when
    // false they sit in a row of their own below the frame.
    bool buttonsInFrame;
    QStringList weightTexts; // the weight boxes' texts before the table is read
};

// Both looks are function statics built once on first use and returned by reference; each
// weightTexts list needs at least one entry per row of its tab, because the constructor reads it
// with at(i).
const FactorSheetLook& lookOf(FactorKind kind)
{
    // clang-format off
    static const FactorSheetLook technical{
        "Fr_Tech_Fact", "Technical Factors",
        {"Factor", "    Description", "Weight", "  Assigned           Values", "  Calculated            Factor"},
        " T%1", 32, "Txt_Wt%1", "Txt_Av%1", "Txt_CF%1", "Txt_TCF", "Tecnical Complexity Factor",
        "Cmd_TSvae", "Cmd_CancelAF", false,
        {"    2", "    1", "    1", "    1", "    1", "  0.5", "  0.5", "   2", "   1", "   1", "   1", "   1", "   1  "}};
    static const FactorSheetLook environmental{
        "Fr_EF", "Environmental Factors",
        {"Factor", "Description", "Weight", "Assigned     Values", "Calculated      Factor"},
        "   E%1", 58, "Txt_Ewt%1", "Txt_Eav%1", "Txt_Ecf%1", "Txt_EF", nullptr,
        "Cmd_Esave", "Cmd_CancelEF", true,
        {" 1.5", " 0.5", " 1", " 0.5", " 1", " 2", " -1", " -1"}};
    // clang-format on
    return kind == FactorKind::Technical ? technical : environmental;
}

QString defaultDescription(FactorKind kind, int row)
{
    return QString::fromUtf8(kind == FactorKind::Technical
                                 ? kTechnicalDefaults[row].description
                                 : kEnvironmentalDefaults[row].description);
}

QString ratingName(FactorKind kind, int n)
{
    // The twelfth technical rating box has always been named with a capital V.
    if (kind == FactorKind::Technical && n == 12) return QStringLiteral("Txt_AV12");
    // Every other box follows the look's pattern, e.g. the third environmental rating is Txt_Eav3.
    return QString::fromLatin1(lookOf(kind).ratingName).arg(n);
}

QLabel* heading(const char* caption, QWidget* parent, bool orange = false)
{
    QLabel* label = makeLabel(QString::fromLatin1(caption), parent, true, orange);
    label->setWordWrap(true);
    return label;
}

// Weight, rating and calculated factor boxes are narrow; the description takes the room.
QLineEdit* narrowBox(const QString& name, QWidget* parent, BoxUse use)
{
    QLineEdit* box = makeBox(name, parent, use);
    box->setMaximumWidth(110);
    return box;
}

} // namespace

FactorSheetPage::FactorSheetPage(FactorKind kind, QWidget* parent) : QWidget(parent), kind_(kind)
{
    const FactorSheetLook& look = lookOf(kind);
    const int rows = kind == FactorKind::Technical ? kTechnicalFactors : kEnvironmentalFactors;
    frame_ = makeFrame(QString::fromLatin1(look.frameName), QString::fromLatin1(look.frameCaption),
                       this);
    auto* grid = new QGridLayout(frame_);
    // Row 0 holds the headings, so factor rows start at grid row 1 and the total and buttons
    // follow at rows + 1 and rows + 2.
    for (int c = 0; c < 5; ++c)
        grid->addWidget(heading(look.headings[c], frame_, c == 3), 0, c);
    const KeyRule ratingKeys = acceptCodes({{u'0', u'5'}});
    for (int i = 0; i < rows; ++i) {
        // n is one-based and serves as both the grid row and the number in each box name, e.g. i =
        // 0 gives row 1, " T1" and Txt_Wt1 on the technical tab.
        const int n = i + 1;
        grid->addWidget(new QLabel(QString::fromLatin1(look.rowId).arg(n), frame_), n, 0);
        auto* description = new QLabel(defaultDescription(kind, i), frame_);
        // Description labels are numbered on from the look's firstLabel, e.g. technical row i = 2
        // is Label34.
        description->setObjectName(QStringLiteral("Label%1").arg(look.firstLabel + i));
        QLineEdit* weight =
            narrowBox(QString::fromLatin1(look.weightName).arg(n), frame_, BoxUse::Display);
        weight->setText(look.weightTexts.at(i));
        QLineEdit* rating = narrowBox(ratingName(kind, n), frame_, BoxUse::Typed);
        limitTyping(rating, kRatingLength);
        installKeyFilter(rating, ratingKeys);
        selectAllOnFocus(rating);
        QLineEdit* calculated =
            narrowBox(QString::fromLatin1(look.calculatedName).arg(n), frame_, BoxUse::Display);
        grid->addWidget(description, n, 1);
        grid->addWidget(weight, n, 2);
        grid->addWidget(rating, n, 3);
        grid->addWidget(calculated, n, 4);
        // The four lists grow together, so index i in any of them is the same factor row.
        descriptions_ << description;
        weights_ << weight;
        ratings_ << rating;
        calculated_ << calculated;
    }
    total_ = narrowBox(QString::fromLatin1(look.totalName), frame_, BoxUse::Typed);
    selectAllOnFocus(total_);
    if (look.totalCaption)
        grid->addWidget(makeLabel(QString::fromLatin1(look.totalCaption), frame_, true, true),
                        rows + 1, 1, 1, 3, Qt::AlignRight);
    grid->addWidget(total_, rows + 1, 4);

    // The cast gives both branches of the conditional a common type, since QGroupBox* and
    // FactorSheetPage* do not convert to each other.
    QWidget* buttonParent = look.buttonsInFrame ? static_cast<QWidget*>(frame_) : this;
    save_ = makeButton(QString::fromLatin1(look.saveName), QStringLiteral("&Save"), buttonParent);
    cancel_ =
        makeButton(QString::fromLatin1(look.cancelName), QStringLiteral("&Cancel"), buttonParent);
    grid->setColumnStretch(1, 4);
    for (int c : {0, 2, 3, 4})
        grid->setColumnStretch(c, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame_);
    // In the frame the buttons span all five grid columns; otherwise they follow the frame in the
    // page's own layout, above the stretch that keeps the page top-aligned.
    if (look.buttonsInFrame)
        grid->addLayout(buttonRow({save_, cancel_}), rows + 2, 0, 1, 5);
    else
        layout->addLayout(buttonRow({save_, cancel_}));
    layout->addStretch();
}

QString FactorSheetPage::factorId(int row) const
{
    return (kind_ == FactorKind::Technical ? QStringLiteral("T") : QStringLiteral("E")) +
           QString::number(row + 1);
}

QStringList FactorSheetPage::weights() const
{
    QStringList texts;
    for (const QLineEdit* box : weights_)
        texts << box->text();
    return texts;
}

QStringList FactorSheetPage::ratings() const
{
    QStringList texts;
    for (const QLineEdit* box : ratings_)
        texts << box->text();
    return texts;
}

void FactorSheetPage::showWeights(const estimation::FactorWeights& w)
{
    // The loop stops at the shorter of the read weights and the tab's rows, so neither list is
    // indexed past its end; descriptions must have at least as many entries as weights.
    for (qsizetype i = 0; i < w.weights.size() && i < weights_.size(); ++i) {
        descriptions_.at(i)->setText(w.descriptions.at(i).trimmed());
        weights_.at(i)->setText(w.weights.at(i));
    }
}

void FactorSheetPage::showRatings(const QStringList& ratings)
{
    for (int i = 0; i < count(); ++i)
        showWhole(ratings_.at(i), ratings.at(i), kRatingLength);
}

void FactorSheetPage::clearRatings()
{
    // Every rating becomes "0", and setText also clears each box's modified flag, so ratingsTyped
    // is false afterwards.
    for (QLineEdit* box : ratings_)
        box->setText(QStringLiteral("0"));
}

bool FactorSheetPage::ratingsTyped() const
{
    // QLineEdit sets the modified flag on user edits and setText clears it, so only typing since
    // the last setText or markRatingsStored counts.
    for (const QLineEdit* box : ratings_)
        if (box->isModified()) return true;
    return false;
}

void FactorSheetPage::markRatingsStored()
{
    for (QLineEdit* box : ratings_)
        box->setModified(false);
}

void FactorSheetPage::showFigures(const estimation::FactorFigures& figures)
{
    for (int i = 0; i < count(); ++i)
        calculated_.at(i)->setText(figures.calculated.at(i));
    total_->setText(figures.factor);
}

void FactorSheetPage::recalculate(int row)
{
    // Uses the weight and rating as currently shown, so the result reflects typing not yet saved.
    calculated_.at(row)->setText(
        ucp::calculatedFactor(weights_.at(row)->text(), ratings_.at(row)->text()));
}

} // namespace tervox
