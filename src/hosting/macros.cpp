// The ten stored macro messages: the editor that "Macro" opens and closes, and the buttons
// "1" to "10" that say them.
#include "hosting/host_console.h"

namespace kq {

void HostConsole::macro_Click(int index) {
    if (index < 0 || index > 10) {
        return;
    }
    for (Control& box : mcro) {
        box.place.width = 4000;
    }
    mcro[0].caption = QStringLiteral("Enter macro text in boxes below and click 'Macro' to save");
    if (index >= 1) {
        Say(shared_.MacroText[index]);
        return;
    }
    if (mcro[0].visible) {
        for (int i = 1; i <= 10; ++i) {
            shared_.MacroText[i] = mcro[i].caption;
        }
        for (Control& box : mcro) {
            box.visible = false;
        }
    } else {
        for (int i = 1; i <= 10; ++i) {
            mcro[i].caption = shared_.MacroText[i];
        }
        for (Control& box : mcro) {
            box.visible = true;
        }
    }
}

}  // namespace kq
