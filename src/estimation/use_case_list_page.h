#pragma once
// The "Use Case List" tab of the estimation sheet: a project's use cases
// numbered in the order they were entered, with Import and Export of the
// list as CSV, Import from Model and Export of a use case diagram.

#include "estimation/usecase_store.h"

#include <QWidget>

class QTreeWidget;

namespace tervox {

class UseCaseListPage : public QWidget {
    Q_OBJECT
public:
    explicit UseCaseListPage(QWidget* parent = nullptr);

    // The rows, numbered from 1, the first one current.
    void showUseCases(const QList<estimation::StoredUseCase>& rows);
    void clear();
    bool isEmpty() const;
    // The "S.No" of the selected line, 0 without one.
    qint64 selectedRowNo() const;
    // Where the right mouse button opens the change menu.
    QWidget* listArea() const;
    // The list itself, where the keys open the change menu and delete.
    QTreeWidget* list() const { return list_; }

Q_SIGNALS:
    void importRequested();
    void exportRequested();
    void importModelRequested();
    void exportDiagramRequested();

private:
    QTreeWidget* list_ = nullptr;
};

} // namespace tervox
