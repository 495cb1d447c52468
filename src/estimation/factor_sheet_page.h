#pragma once
// One factor tab of the estimation sheet: a row per factor with its
// description, weight, the rating the user assigns and the calculated factor,
// then the tab's factor (TCF or EF) and its Save and Cancel buttons. The
// technical and the environmental tab are two of these; what differs between
// them (names, captions, where the buttons sit) is a table of data.

#include "estimation/estimate.h"
#include "estimation/factor_store.h"

#include <QList>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tervox {

class FactorSheetPage : public QWidget {
    Q_OBJECT
public:
    FactorSheetPage(estimation::FactorKind kind, QWidget* parent = nullptr);

    estimation::FactorKind kind() const { return kind_; }
    int count() const { return int(ratings_.size()); }
    // "T1" .. "T13" or "E1" .. "E8", as the rating messages name a factor.
    QString factorId(int row) const;

    QLineEdit* rating(int row) const { return ratings_.at(row); }
    QLineEdit* total() const { return total_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }

    QStringList weights() const;
    QStringList ratings() const;

    // The descriptions and weights read from the weights table.
    void showWeights(const estimation::FactorWeights& weights);
    // Stored ratings, each shown whole even when longer than a rating is typed.
    void showRatings(const QStringList& ratings);
    void clearRatings();
    // Whether a rating was typed since the ratings were last shown or stored.
    bool ratingsTyped() const;
    void markRatingsStored();
    void showFigures(const estimation::FactorFigures& figures);
    // The calculated factor of one row from its weight and rating.
    void recalculate(int row);

private:
    estimation::FactorKind kind_;
    QGroupBox* frame_ = nullptr;
    QList<QLabel*> descriptions_;
    QList<QLineEdit*> weights_;
    QList<QLineEdit*> ratings_;
    QList<QLineEdit*> calculated_;
    QLineEdit* total_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace tervox
