// A list box read as the host sees it: its entries, one row each.
#pragma once

#include <QAbstractItemModel>
#include <QListView>
#include <QStringList>

namespace kq::test {

inline int EntryCount(const QListView& list) {
    return list.model()->rowCount();
}

inline QModelIndex Entry(const QListView& list, int row) {
    return list.model()->index(row, 0);
}

inline QString EntryText(const QListView& list, int row) {
    return Entry(list, row).data().toString();
}

inline QString EntryTooltip(const QListView& list, int row) {
    return Entry(list, row).data(Qt::ToolTipRole).toString();
}

inline QStringList Entries(const QListView& list) {
    QStringList entries;
    for (int row = 0; row < EntryCount(list); ++row) {
        entries << EntryText(list, row);
    }
    return entries;
}

}  // namespace kq::test
