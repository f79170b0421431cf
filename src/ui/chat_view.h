// The chat window's transcript: one row per chat line, oldest first, at most `cap` lines. A
// list view over the lines themselves, because a text document spent about two microseconds on
// every line added and as much on every line pushed out, and a round's close says thousands of
// lines into a full transcript. Lines are not wrapped: one too long for the window ends in an
// ellipsis and shows whole in its tooltip. Ctrl+C copies the selected lines.
#pragma once

#include <QListView>
#include <QStringList>

#include "ui/text_rows.h"

namespace kq {

class ChatLines : public TextRows {
public:
    explicit ChatLines(int cap);

    // Replaces every line.
    void SetLines(const QStringList& lines);
    // Adds `lines` at the end, the oldest lines going where the cap is reached; returns how
    // many were pushed out.
    int Append(const QStringList& lines);
    // How many of the oldest lines `incoming` more would push out.
    int PushedOutBy(qsizetype incoming) const;

private:
    const int cap_;
};

class ChatView : public QListView {
public:
    ChatView(int cap, QWidget* parent = nullptr);

    // Replaces the lines and shows the newest.
    void SetLines(const QStringList& lines);
    // Adds lines said since the last call. At the end the newest line stays in view; a host
    // who has scrolled back keeps the lines there in view while old ones are pushed out.
    void Append(const QStringList& lines);

    const QStringList& Lines() const { return lines_.Rows(); }
    // The line at the top of the view.
    QString TopLine() const { return TopIndex().data().toString(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    QModelIndex TopIndex() const { return indexAt(QPoint(1, 1)); }

    ChatLines lines_;
};

}  // namespace kq
