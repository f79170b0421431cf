// A list model over lines of text, one row each, for views that show many lines cheaply: the
// chat transcript and the list boxes. The lines are held, not copied (QStringList is shared).
#pragma once

#include <QAbstractListModel>
#include <QStringList>

namespace kq {

class TextRows : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // A row shows its line, the line's tooltip and accessible text are the line itself. A line
    // feed inside a line is shown as a space: rows take one height, and drawn as it is, one such
    // line made every row two lines high.
    QVariant data(const QModelIndex& index, int role) const override;

    const QStringList& Rows() const { return rows_; }

protected:
    QStringList rows_;
};

}  // namespace kq
