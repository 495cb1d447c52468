/*
 * Makes a parentless widget with the sheet's title and a heading; the caller owns it.
 */
#include "sheet_placeholder.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace tervox {

QWidget* makeSheetPlaceholder()
{
    auto* w = new QWidget;
    w->setWindowTitle(QStringLiteral("Use Case Points Estimation Sheet"));
    auto* label = new QLabel(QStringLiteral("Effort Estimation Use Case Points"), w);
    auto* layout = new QVBoxLayout(w);
    layout->addWidget(label);
    // The stretch keeps the label at the top.
    layout->addStretch();
    return w;
}

} // namespace tervox
