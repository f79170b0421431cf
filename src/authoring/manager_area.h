// What every area of the quiz manager works through: the set its controls are registered in and
// the window they stand in (an OK box over it, the keyboard focus, its width). The quiz manager
// itself is the window.
#pragma once

#include <QString>
#include <QStringList>

#include "core/control_set.h"

namespace kq {

class ManagerWindowFrame {
public:
    // An OK box over the window.
    virtual void Tell(const QString& message) = 0;
    // Asks the view to put the keyboard focus on `control`.
    virtual void FocusOn(Control& control) = 0;
    // While questions are entered the window shows only its left-hand side, the wizard.
    virtual void ShowOnlyWizard(bool only) = 0;

protected:
    ~ManagerWindowFrame() = default;
};

struct ManagerContext {
    ControlSet& controls;
    ManagerWindowFrame& frame;
};

// "1", "2", ... as the count lists offer them.
QStringList Numbers(int from, int to);

}  // namespace kq
