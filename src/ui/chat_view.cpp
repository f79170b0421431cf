#include "ui/chat_view.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

namespace kq {

ChatLines::ChatLines(int cap) : cap_(cap) {}

void ChatLines::SetLines(const QStringList& lines) {
    beginResetModel();
    rows_ = lines.size() > cap_ ? lines.sliced(lines.size() - cap_) : lines;
    endResetModel();
}

int ChatLines::Append(const QStringList& lines) {
    if (lines.isEmpty()) {
        return 0;
    }
    const QStringList incoming = lines.size() > cap_ ? lines.sliced(lines.size() - cap_) : lines;
    const int pushedOut = PushedOutBy(incoming.size());
    if (pushedOut > 0) {
        beginRemoveRows(QModelIndex(), 0, pushedOut - 1);
        rows_.remove(0, pushedOut);
        endRemoveRows();
    }
    const int first = static_cast<int>(rows_.size());
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(incoming.size()) - 1);
    rows_.append(incoming);
    endInsertRows();
    return pushedOut;
}

int ChatLines::PushedOutBy(qsizetype incoming) const {
    const qsizetype kept = rows_.size();
    return static_cast<int>(std::clamp<qsizetype>(kept + incoming - cap_, 0, kept));
}

ChatView::ChatView(int cap, QWidget* parent) : QListView(parent), lines_(cap) {
    setModel(&lines_);
    // Every row one line high: the view lays out tens of thousands of them without measuring
    // each one.
    setUniformItemSizes(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);  // Append counts the place in rows
}

void ChatView::SetLines(const QStringList& lines) {
    lines_.SetLines(lines);
    doItemsLayout();
    scrollToBottom();
}

void ChatView::Append(const QStringList& lines) {
    QScrollBar* bar = verticalScrollBar();
    const bool atEnd = bar->value() >= bar->maximum();
    const int place = bar->value();
    if (currentIndex().isValid() && currentIndex().row() < lines_.PushedOutBy(lines.size())) {
        // Pushed out, the current line would hand its place to the oldest one left, and the
        // next arrow key would jump there.
        selectionModel()->clearCurrentIndex();
    }
    const int pushedOut = lines_.Append(lines);
    doItemsLayout();  // so that the scroll bar knows the new rows now
    // Rows are scrolled one at a time, so the place moves up by the rows that went.
    bar->setValue(atEnd ? bar->maximum() : std::max(0, place - pushedOut));
}

QModelIndex ChatView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (!currentIndex().isValid()) {
        // The keys start from the lines in view, not from the oldest line of all.
        if (const QModelIndex top = TopIndex(); top.isValid()) {
            return top;
        }
    }
    return QListView::moveCursor(action, modifiers);
}

void ChatView::keyPressEvent(QKeyEvent* event) {
    if (event != QKeySequence::Copy) {
        QListView::keyPressEvent(event);
        return;
    }
    QModelIndexList rows = selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end());
    QStringList text;
    for (const QModelIndex& row : rows) {
        text << row.data().toString();
    }
    QApplication::clipboard()->setText(text.join(u'\n'));
    event->accept();
}

}  // namespace kq
