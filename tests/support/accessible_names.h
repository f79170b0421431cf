// Finds controls that a screen reader would announce without a name: every control of a window
// that is showing and can take the keyboard focus, by the name its accessible interface gives.
#pragma once

#include <gtest/gtest.h>
#include <QAccessible>
#include <QComboBox>
#include <QStringList>
#include <QWidget>

namespace kq::test {

inline QStringList UnnamedControls(QWidget& window) {
    QStringList unnamed;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window) || widget->focusPolicy() == Qt::NoFocus ||
            qobject_cast<QComboBox*>(widget->parentWidget()) != nullptr) {
            continue;  // a combo box's own text box is named with the combo box
        }
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(widget);
        if (access == nullptr || access->text(QAccessible::Name).trimmed().isEmpty()) {
            unnamed << QStringLiteral("%1 (%2)").arg(
                widget->objectName(), QString::fromLatin1(widget->metaObject()->className()));
        }
    }
    return unnamed;
}

// Adds a failure for each control of `window` without a name, in the state `state`.
inline void ExpectEveryControlNamed(QWidget& window, const QString& state) {
    for (const QString& control : UnnamedControls(window)) {
        ADD_FAILURE() << state.toStdString() << ": " << control.toStdString() << " has no name";
    }
}

}  // namespace kq::test
