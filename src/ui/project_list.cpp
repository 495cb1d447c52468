/*
 * Builds and refills the project drop-downs: makeProjectList gives a non-editable combo box backed
 * by a QStringListModel, and setProjectNames swaps the whole name list in one step, then restores
 * the earlier choice by its text.
 */
#include "project_list.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QStringListModel>

namespace tervox {

QComboBox* makeProjectList(const QString& name, QWidget* parent, int contentsLength)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(false);
    // Sized by its minimum, not by measuring every name.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(contentsLength);
    holdNamesInModel(list);
    return list;
}

void holdNamesInModel(QComboBox* list)
{
    list->setModel(new QStringListModel(list));
}

bool setProjectNames(QComboBox* list, const QStringList& names)
{
    const QString chosen = list->currentIndex() >= 0 ? list->currentText() : QString();
    // Blocked so that neither the refill nor the restored choice emits currentIndexChanged.
    const QSignalBlocker quiet(list);
    auto* model = qobject_cast<QStringListModel*>(list->model());
    if (model) {
        model->setStringList(names);
    } else {
        list->clear();
        list->addItems(names);
    }
    // With "Beta" chosen and names {"Alpha", "Beta"} this gives 1; with "Beta" gone it gives -1,
    // which leaves nothing chosen.
    const int at = chosen.isNull() ? -1 : int(names.indexOf(chosen));
    list->setCurrentIndex(at);
    return at >= 0;
}

} // namespace tervox
