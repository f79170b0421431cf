// The generic window over a window model: a canvas in twips with one widget per control, the
// menu bar the model's menu items make, the title, size and visibility the model gives, and the
// model's saved place. Every event of every widget goes through the model's one door, and the
// whole window is mirrored from the model afterwards.
#pragma once

#include <QMainWindow>
#include <memory>

#include "core/control_set.h"
#include "ui/control_widgets.h"

namespace kq {

class ModelWindow : public QMainWindow {
public:
    // `fixedSize`: the window cannot be resized by the host.
    ModelWindow(WindowModel& model, bool fixedSize, QWidget* parent = nullptr,
                Qt::WindowFlags flags = {});

    // Copies the model onto the window: controls, title and size; once the window has been
    // opened, also its place and whether it is shown.
    virtual void Refresh();

    // From now on the window is shown and hidden as the model says; it opens at the model's
    // saved place.
    void Open();

    ControlWidgets& widgets() { return *widgets_; }
    QWidget* canvas() { return canvas_; }

protected:
    void moveEvent(QMoveEvent* event) override;

private:
    void ApplyVisibility();

    WindowModel& model_;
    bool fixedSize_;
    QWidget* canvas_;
    std::unique_ptr<ControlWidgets> widgets_;
    QSize appliedSize_;
    bool opened_ = false;
    bool placed_ = false;  // put at the model's place before it was first shown
};

}  // namespace kq
