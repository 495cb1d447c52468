#pragma once
// What a table model shows, as texts a test compares in one go.

#include <QAbstractItemModel>
#include <QStringList>

namespace tervox::test {

inline QStringList headingsOf(const QAbstractItemModel& model)
{
    QStringList headings;
    for (int c = 0; c < model.columnCount(); ++c)
        headings << model.headerData(c, Qt::Horizontal).toString();
    return headings;
}

inline QStringList rowTexts(const QAbstractItemModel& model, int row)
{
    QStringList texts;
    for (int c = 0; c < model.columnCount(); ++c)
        texts << model.data(model.index(row, c)).toString();
    return texts;
}

} // namespace tervox::test
