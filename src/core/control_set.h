// The one door through which a window's events reach its model. A model registers each control
// where it builds it, together with the handlers of the events that control answers; the view
// builds one widget per registered control and hands every event, complete with its kind, mouse
// button and modifier keys, to the model's Handle(). Tests knock on the same door, so what they
// drive is what the host drives.
#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/control.h"

namespace kq {

enum class EventKind { Click, DoubleClick, Change, MouseDown, MouseUp };

enum class MouseButton { None, Left, Right, Middle };

// Modifier keys held during an event, as bit flags.
enum Modifier : int { kNoModifier = 0, kShift = 1, kControlKey = 2, kAlt = 4 };

struct ControlEvent {
    EventKind kind = EventKind::Click;
    MouseButton button = MouseButton::None;
    int modifiers = kNoModifier;
};

inline ControlEvent Clicked() {
    return {EventKind::Click, MouseButton::Left, kNoModifier};
}

using EventHandler = std::function<void(const ControlEvent&)>;

// A window's controls, back to front, and the handlers bound to their events.
class ControlSet {
public:
    // Registers `control`; a control is registered once, where the model builds it.
    Control& Add(Control& control);
    // Gives `member` its built state and registers it: the one line that makes a control.
    Control& Put(Control& member, Control built) {
        member = std::move(built);
        return Add(member);
    }

    // Binds `handler` to `kind` events of `control`, which must have been added.
    void On(Control& control, EventKind kind, EventHandler handler);
    void OnClick(Control& control, std::function<void()> handler);

    // Runs the handler bound to the event, if any; true when one ran.
    bool Dispatch(Control& control, const ControlEvent& event) const;

    bool Handles(const Control& control, EventKind kind) const;
    // The kinds of event bound for `control`, in the order they were bound.
    std::vector<EventKind> KindsFor(const Control& control) const;

    const QList<Control*>& all() const { return controls_; }
    Control* Find(const QString& name) const;

private:
    struct Binding {
        const Control* control;
        EventKind kind;
        EventHandler handler;
    };

    QList<Control*> controls_;
    std::vector<Binding> bindings_;
};

// What a window model offers its view: the window's frame and the one door for events.
class WindowModel {
public:
    virtual ~WindowModel() = default;

    virtual const ControlSet& controlSet() const = 0;

    // Every event of every control enters the model here.
    virtual void Handle(Control& control, const ControlEvent& event) = 0;

    // The window itself, in twips.
    virtual QString Title() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;  // the area the controls stand on, without a menu bar
    virtual bool Visible() const = 0;
    virtual std::optional<WindowPosition> Position() const = 0;
    // The view reports where the window really stands once the host (or the window system)
    // has moved it.
    virtual void Moved(WindowPosition place) = 0;

    // The control that should take the keyboard focus, when the model has asked for that since
    // the view last looked; looking clears the request.
    virtual Control* TakeFocusRequest() { return nullptr; }
};

}  // namespace kq
