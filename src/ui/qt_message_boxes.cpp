/*
 * Shows modal OK and Yes/No boxes in plain text, with the parent as owner only while that parent
 * is visible.
 */
#include "ui/qt_message_boxes.h"

#include <QMessageBox>

namespace kq {

namespace {

// CRLF is replaced before lone CR, so it becomes one break, not two; then every trailing line feed
// is dropped: "a\r\nb\r\n" becomes "a\nb".
QString DisplayText(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    while (shown.endsWith(u'\n')) {
        shown.chop(1);
    }
    return shown;
}

}  // namespace

void QtMessageBoxes::ShowOk(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, title, DisplayText(text), QMessageBox::Ok,
                    parent_ && parent_->isVisible() ? parent_.data() : nullptr);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// True only for Yes; any other result, such as No, gives false.
bool QtMessageBoxes::AskYesNo(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::Question, title, DisplayText(text),
                    QMessageBox::Yes | QMessageBox::No,
                    parent_ && parent_->isVisible() ? parent_.data() : nullptr);
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace kq
