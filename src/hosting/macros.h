// The ten stored macro messages: the editor that "Macro" opens and closes over the question
// panel, and the buttons "1" to "10" that say them.
#pragma once

#include <array>

#include "core/control.h"
#include "hosting/area_context.h"

namespace kq {

class MacroArea {
public:
    explicit MacroArea(AreaContext context) : c_(context) {}
    // The editor lies over the question panel; the bar stands under the scoring panel.
    void BuildEditor();
    void BuildBar();
    // Numbers the buttons that say the macros, once the console has opened.
    void NumberButtons();

private:
    void macro_Click(int index);

    AreaContext c_;
    std::array<Control, 11> mcro;   // 0 the instruction line, 1 to 10 the editor boxes
    std::array<Control, 11> macro;  // 0 "Macro", 1 to 10 say a macro
};

}  // namespace kq
