// Builds one Qt widget for each control a window model registered, and keeps the two in step:
// ApplyAll() copies the model's state onto the widgets (for the starting state and after every
// event), and every event of a widget goes, complete with its mouse button and modifier keys,
// through the model's one door. The host's edits, selections and ticks are written into the
// control before the event is handed on.
#pragma once

#include <QColor>
#include <QList>
#include <QMenuBar>
#include <QWidget>
#include <functional>

#include "core/control_set.h"

namespace kq {

// Pixels for twips, at the fixed 15 twips per pixel of a 96 dpi screen.
inline int TwipsToPixels(int twips) {
    return twips / kTwipsPerPixel;
}
inline int PixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

QColor ToQColor(BgrColour colour);

class ControlWidgets {
public:
    // Widgets are created as children of `canvas`, menu items in `menus`; after each event has
    // been handled, `afterEvent` runs (the window mirrors the model there).
    ControlWidgets(WindowModel& model, QWidget* canvas, QMenuBar* menus,
                   std::function<void()> afterEvent);

    // Creates a widget for every registered control, in order (later ones stand in front).
    // A control whose bound events its widget cannot deliver stops the program with a message
    // naming it: such a control would look live and never answer.
    void Build();

    // Copies every control's state onto its widget.
    void ApplyAll();

    // The widget of a control (a QAction's menu for a menu item is not a widget: nullptr).
    QWidget* WidgetFor(const Control& control) const;
    QAction* ActionFor(const Control& control) const;

    // Whether the host can use the control: enabled and, for a button, box or menu item, with
    // a handler behind it. A control whose work is not built yet must not look live.
    bool Usable(const Control& control) const;

private:
    QWidget* Create(Control& control);
    QAction* CreateMenuItem(Control& control);
    void Apply(const Control& control, QWidget* widget);
    void Fire(Control& control, const ControlEvent& event);

    WindowModel& model_;
    QWidget* canvas_;
    QMenuBar* menus_;
    std::function<void()> afterEvent_;
    QList<QPair<Control*, QWidget*>> entries_;
    QList<QPair<Control*, QAction*>> actions_;
    bool applying_ = false;
};

// Which events a widget for a control of `kind` can deliver.
bool CanDeliver(ControlKind kind, EventKind event);

MouseButton ToMouseButton(Qt::MouseButton button);
int ToModifiers(Qt::KeyboardModifiers modifiers);

}  // namespace kq
