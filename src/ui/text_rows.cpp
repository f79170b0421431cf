/*
 * Answers a view from the held rows_ list: a flat list's row count and each row's display, tooltip
 * and accessible text.
 */
#include "ui/text_rows.h"

namespace kq {

int TextRows::rowCount(const QModelIndex& parent) const {
    // Only the invisible root has children; a valid parent has none, as a flat list needs.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant TextRows::data(const QModelIndex& index, int role) const {
    // A row past the end gives an empty QVariant instead of reading out of range.
    if (!index.isValid() || index.row() >= rows_.size()) {
        return QVariant();
    }
    const QString& row = rows_[index.row()];
    if (role == Qt::DisplayRole) {
        // Copies and replaces only when a line feed is present: "a\nb" shows as "a b".
        return row.contains(u'\n') ? QString(row).replace(u'\n', u' ') : row;
    }
    if (role == Qt::ToolTipRole || role == Qt::AccessibleTextRole) {
        return row;
    }
    return QVariant();
}

}  // namespace kq
