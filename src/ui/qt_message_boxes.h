// Real modal message boxes for the window models. Text is always shown as plain text, so a quiz
// title or a player's name is never taken as markup; CR line breaks become real line breaks.
#pragma once

#include <QPointer>
#include <QWidget>

#include "core/message_boxes.h"

namespace kq {

class QtMessageBoxes : public MessageBoxes {
public:
    // Boxes are centred over `parent` when it is visible (it may be changed later).
    explicit QtMessageBoxes(QWidget* parent = nullptr) : parent_(parent) {}

    void SetParent(QWidget* parent) { parent_ = parent; }

    void ShowOk(const QString& text, const QString& title) override;
    bool AskYesNo(const QString& text, const QString& title) override;

private:
    QPointer<QWidget> parent_;
};

}  // namespace kq
