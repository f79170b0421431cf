// A window model as the host reaches it (the quiz manager, the import dialog): its controls by
// the names the window gives them, and every click, pick, tick and typed text through the
// model's one door.
#pragma once

#include "core/control_set.h"

namespace kq::test {

// A control of the window by its name: Ctl(manager, "Quiz_List").
inline Control& Ctl(WindowModel& model, const QString& name) {
    return model.controlSet().Named(name);
}

// A control of a row of controls: Ctl(manager, "Correct", 2) is "Correct(2)".
inline Control& Ctl(WindowModel& model, const QString& name, int row) {
    return Ctl(model, QStringLiteral("%1(%2)").arg(name).arg(row));
}

// Clicks the control with the left button.
inline void Click(WindowModel& model, Control& control) {
    model.Handle(control, Clicked());
}
inline void Click(WindowModel& model, const QString& name) {
    Click(model, Ctl(model, name));
}

// Types `text` into a box: the box holds it, and the model hears of the change, as from the
// real widget.
inline void Type(WindowModel& model, Control& box, const QString& text) {
    box.caption = text;
    model.Handle(box, {EventKind::Change, MouseButton::None, kNoModifier});
}
inline void Type(WindowModel& model, const QString& name, const QString& text) {
    Type(model, Ctl(model, name), text);
}

// Picks `item` from a combo box's list: the text changes, then the list is clicked.
inline void Pick(WindowModel& model, Control& combo, const QString& item) {
    Type(model, combo, item);
    Click(model, combo);
}

// Turns a tick box over and clicks it, as the host's click does.
inline void Toggle(WindowModel& model, Control& box) {
    box.checked = !box.checked;
    Click(model, box);
}

// Highlights the entry at `row` of a list, as the host's click does before the click's own
// event; false when the list has no such row.
inline bool Highlight(WindowModel& model, const QString& name, int row) {
    Control& list = Ctl(model, name);
    list.selected = row;
    return row >= 0 && row < list.items.size();
}

}  // namespace kq::test
