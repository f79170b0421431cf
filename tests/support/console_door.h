// The host console as the host reaches it: its controls by the names the window gives them, and
// every press, pick and typed text through the console's one door.
#pragma once

#include "hosting/host_console.h"

namespace kq::test {

// A control of the console by its name: "Get_Question", "Round_Score(0)".
inline Control& Ctl(HostConsole& console, const QString& name) {
    return console.controlSet().Named(name);
}
inline const Control& Ctl(const HostConsole& console, const QString& name) {
    return console.controlSet().Named(name);
}

// Sends `event` to the control, as the window does.
inline void Send(HostConsole& console, const QString& name, const ControlEvent& event) {
    console.Handle(Ctl(console, name), event);
}

// Clicks a control with the left button.
inline void Press(HostConsole& console, const QString& name) {
    Send(console, name, Clicked());
}

inline void DoubleClick(HostConsole& console, const QString& name) {
    Send(console, name, {EventKind::DoubleClick, MouseButton::Left, kNoModifier});
}

// Types `text` into a box (or picks it in a combo box's list): the box holds it, and the console
// hears of the change, as from the real widget.
inline void Type(HostConsole& console, const QString& name, const QString& text) {
    Control& box = Ctl(console, name);
    box.caption = text;
    console.Handle(box, {EventKind::Change, MouseButton::None, kNoModifier});
}

// Selects the entry at `row` of a list, as the host's click does before the click's own event.
inline void Select(HostConsole& console, const QString& name, int row) {
    Ctl(console, name).selected = row;
}

}  // namespace kq::test
