/*
 * Keeps a window's controls as pointers in registration order, and its event bindings as a flat
 * list of control, kind and handler that every lookup walks from the start. Put or Own registers a
 * control through Add and returns a ControlBinder, whose OnClick and On forward to the set, so
 * handlers are bound to controls that are already registered. Dispatch, Handles and KindsFor read
 * the same binding list, and Find and Named search the control list by name.
 */
#include "core/control_set.h"

namespace kq {

Control& ControlSet::Add(Control& control) {
    Q_ASSERT(!controls_.contains(&control));
    controls_.append(&control);
    return control;
}

void ControlSet::On(Control& control, EventKind kind, EventHandler handler) {
    Q_ASSERT(controls_.contains(&control));
    bindings_.push_back({&control, kind, std::move(handler)});
}

void ControlSet::OnClick(Control& control, std::function<void()> handler) {
    On(control, EventKind::Click,
       [handler = std::move(handler)](const ControlEvent&) { handler(); });
}

bool ControlSet::Dispatch(Control& control, const ControlEvent& event) const {
    // The first binding for the control and kind wins: a second On for the same pair is kept, and
    // KindsFor lists it, but Dispatch never runs it.
    for (const Binding& binding : bindings_) {
        if (binding.control == &control && binding.kind == event.kind) {
            // A copy: the handler may outlive a rebinding made while it runs.
            const EventHandler handler = binding.handler;
            handler(event);
            return true;
        }
    }
    return false;
}

bool ControlSet::Handles(const Control& control, EventKind kind) const {
    for (const Binding& binding : bindings_) {
        if (binding.control == &control && binding.kind == kind) {
            return true;
        }
    }
    return false;
}

std::vector<EventKind> ControlSet::KindsFor(const Control& control) const {
    std::vector<EventKind> kinds;
    for (const Binding& binding : bindings_) {
        if (binding.control == &control) {
            kinds.push_back(binding.kind);
        }
    }
    return kinds;
}

Control& ControlSet::Named(const QString& name) const {
    Control* const control = Find(name);
    // A missing name ends the program through qFatal instead of returning null, so Find is the
    // call for testing whether a name exists.
    if (control == nullptr) {
        qFatal("No control is named %s", qPrintable(name));
    }
    return *control;
}

ControlBinder& ControlBinder::OnClick(std::function<void()> handler) {
    set_.OnClick(control_, std::move(handler));
    return *this;
}

ControlBinder& ControlBinder::On(EventKind kind, EventHandler handler) {
    set_.On(control_, kind, std::move(handler));
    return *this;
}

Control* ControlSet::Find(const QString& name) const {
    // When two controls share a name, the one registered first is returned.
    for (Control* control : controls_) {
        if (control->name == name) {
            return control;
        }
    }
    return nullptr;
}

}  // namespace kq
