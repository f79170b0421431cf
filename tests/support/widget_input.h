// The host's hands on real widgets: typing over a box's text, picking an entry from a combo
// box's drop-down list, clicking. Only QTest key and mouse events, so every signal a widget
// sends for a real host is sent here too.
#pragma once

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace kq::test {

// Selects whatever the box holds and types `text` over it, key by key.
inline void TypeOver(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Delete);
    }
    QTest::keyClicks(edit, text);
}

inline void TypeOver(QComboBox* combo, const QString& text) {
    TypeOver(combo->lineEdit(), text);
}

// Opens the drop-down list and clicks the entry `item`.
inline bool PickFromList(QComboBox* combo, const QString& item) {
    const int row = combo->findText(item);
    if (row < 0) {
        return false;
    }
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    return combo->currentText() == item;
}

}  // namespace kq::test
