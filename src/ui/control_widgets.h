// Builds one Qt widget for each model control and keeps the two in step: Apply() copies the
// model's state onto the widgets (used for the starting state and after every event), and the
// host's edits, selections and ticks are written straight back into the model before the
// window's handler for the event runs.
#pragma once

#include <QColor>
#include <QList>
#include <QWidget>
#include <functional>

#include "core/control.h"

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
    enum class Event { Click, Change, DoubleClick, MouseDown, MouseUp };
    using Handler = std::function<void(Control&, Event)>;

    // Widgets are created as children of `canvas`; `handler` receives every event.
    ControlWidgets(QWidget* canvas, Handler handler);

    // Creates the widgets for `controls`, in order (later ones stand in front).
    void Build(const QList<Control*>& controls);

    // Copies every control's state onto its widget.
    void ApplyAll();

    QWidget* WidgetFor(const Control& control) const;

    // The mouse button of the last MouseDown or MouseUp event.
    Qt::MouseButton lastButton() const { return lastButton_; }

private:
    QWidget* Create(Control& control);
    void Apply(const Control& control, QWidget* widget);
    void Fire(Control& control, Event event);

    QWidget* canvas_;
    Handler handler_;
    QList<QPair<Control*, QWidget*>> entries_;
    bool applying_ = false;
    Qt::MouseButton lastButton_ = Qt::NoButton;
};

}  // namespace kq
