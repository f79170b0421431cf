// The one door through which a window's events reach its model. A model registers each control
// where it builds it, together with the handlers of the events that control answers; the view
// builds one widget per registered control and hands every event, complete with its kind, mouse
// button and modifier keys, to the model's Handle(). Tests knock on the same door, so what they
// drive is what the host drives.
#pragma once

#include <QList>
#include <QString>
#include <deque>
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

class ControlSet;

// A control just registered, to which its handlers are bound in the same statement:
// controls.Put(Spots, Make(...).At(...)).OnClick([this] { Spots_Click(); });
class ControlBinder {
public:
    ControlBinder(ControlSet& set, Control& control) : set_(set), control_(control) {}
    ControlBinder& OnClick(std::function<void()> handler);
    ControlBinder& On(EventKind kind, EventHandler handler);
    operator Control&() const { return control_; }

private:
    ControlSet& set_;
    Control& control_;
};

// A window's controls, back to front, and the handlers bound to their events.
class ControlSet {
public:
    // Registers `control`; a control is registered once, where the model builds it.
    Control& Add(Control& control);
    // Gives `member` its built state and registers it: the one statement that makes a control
    // and binds its handlers.
    ControlBinder Put(Control& member, Control built) {
        member = std::move(built);
        return ControlBinder(*this, Add(member));
    }
    // Makes a control that the set keeps itself, for one that nothing refers to but its own
    // handlers (a caption that never changes, a button that only says something): adding such a
    // control is this one statement.
    ControlBinder Own(Control built) {
        return ControlBinder(*this, Add(owned_.emplace_back(std::move(built))));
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
    // The control of that name, which must exist: how tests and tools read a window's state by
    // the names the host's controls carry.
    Control& Named(const QString& name) const;

private:
    struct Binding {
        const Control* control;
        EventKind kind;
        EventHandler handler;
    };

    QList<Control*> controls_;
    std::deque<Control> owned_;  // a deque: its controls stay where they are as it grows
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

// The frame every window model has: its controls, its width, whether it is shown and where it
// stands, and the rule that a hidden or disabled control takes no event. A model derives from it,
// builds its controls into `controls_` and binds their handlers; its Handle() starts with
// Accepts().
class ModelFrame : public WindowModel {
public:
    const ControlSet& controlSet() const override { return controls_; }
    int Width() const override { return windowWidth; }
    bool Visible() const override { return visible; }
    std::optional<WindowPosition> Position() const override { return position; }
    void Moved(WindowPosition place) override { position = place; }

    // Every control, back to front, as registered where it is built.
    const QList<Control*>& Controls() const { return controls_.all(); }

    int windowWidth = 0;                     // twips; a model may narrow or widen it
    std::optional<WindowPosition> position;  // twips; none until placed or restored
    bool visible = false;

protected:
    explicit ModelFrame(int width, bool shown) : windowWidth(width), visible(shown) {}
    // Whether the window would pass an event of `control` on at all.
    static bool Accepts(const Control& control) { return control.enabled && control.visible; }

    ControlSet controls_;
};

}  // namespace kq
