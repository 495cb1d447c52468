/*
 * Creates named drop-down lists wide enough for a given number of characters. It refills them in
 * place while keeping the chosen text when it is still offered, blocking signals during the
 * refill.
 */
#include "choice_lists.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace tervox {

QComboBox* makeChoiceList(const QString& name, int characters, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setMinimumContentsLength(characters);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return list;
}

void refillKeepingChoice(QComboBox* list, const QStringList& items)
{
    const QString chosen = list->currentText();
    // The blocker lasts to the end of the function, covering the clear, the fill and the final
    // selection.
    const QSignalBlocker block(list);
    list->clear();
    list->addItems(items);
    const int at = list->findText(chosen);
    list->setCurrentIndex(at >= 0 ? at : items.isEmpty() ? -1 : 0);
}

} // namespace tervox
