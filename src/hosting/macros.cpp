/*
 * Builds the macro editor's eleven text boxes and the bar of eleven buttons, and handles their
 * presses. Button 0 opens and closes the editor. Buttons 1 to 10 say the macro stored in the
 * shared MacroText slot of the same number, so the text typed in the editor and the text said are
 * linked only through that table.
 */
#include "hosting/macros.h"

#include "core/text_rules.h"
#include "hosting/console_look.h"

namespace kq {

void MacroArea::BuildEditor() {
    const QString macroBoxTip = QStringLiteral(
        "Enter your desired macro text in this box. Click the \"Macro\" button when you have "
        "entered all the macros you need. They will be saved so that you won't need to enter "
        "them again");
    c_.controls.Put(
        mcro[0],
        Make(ControlKind::TextBox, QStringLiteral("mcro(0)")).At(0, 720, 1000, 285).Hidden());
    for (int n = 1; n <= 10; ++n) {
        // The boxes are 240 apart, so box 1 starts at 960 and box 10 at 3120, each under the
        // instruction line at 720.
        c_.controls.Put(mcro[n], Make(ControlKind::TextBox, QStringLiteral("mcro(%1)").arg(n))
                                     .At(0, 720 + 240 * n, 1000, 285)
                                     .Hidden()
                                     .Tip(n == 4 ? QString() : macroBoxTip));
    }
}

void MacroArea::BuildBar() {
    c_.controls
        .Put(macro[0],
             Make(ControlKind::Button, QStringLiteral("macro(0)"), QStringLiteral("Macro"))
                 .At(0, kMacroBarTop, 1095, 255)
                 .Tip(QStringLiteral("Click to Open / Close the Macro dialog boxes")))
        .OnClick([this] { macro_Click(0); });
    for (int n = 1; n <= 10; ++n) {
        // Button n starts at 1080 + 360·(n−1), so button 1 starts at 1080 and button 10 at 4320.
        // Each button is 375 wide.
        c_.controls
            .Put(macro[n], Make(ControlKind::Button, QStringLiteral("macro(%1)").arg(n))
                               .At(1080 + 360 * (n - 1), kMacroBarTop, 375, 255)
                               .Tip(QStringLiteral("Click to output a prerecorded message")))
            .OnClick([this, n] { macro_Click(n); });
    }
}

void MacroArea::NumberButtons() {
    for (int n = 1; n <= 10; ++n) {
        macro[n].caption = PlainDecimal(static_cast<long long>(n));
    }
}

void MacroArea::macro_Click(int index) {
    if (index < 0 || index > 10) {
        return;
    }
    // Every press, a say press included, widens the boxes and resets the instruction text.
    for (Control& box : mcro) {
        box.place.width = 4000;
    }
    mcro[0].caption = QStringLiteral("Enter macro text in boxes below and click 'Macro' to save");
    // A say press leaves the editor open or closed as it was. Text typed but not yet saved is not
    // what gets said.
    if (index >= 1) {
        c_.voice.Say(c_.game.shared.MacroText[index]);
        return;
    }
    // The instruction line's visibility stands for the editor's state. Closing copies boxes 1 to
    // 10 into the shared table, and opening reloads them from it, which drops any unsaved edits.
    if (mcro[0].visible) {
        for (int i = 1; i <= 10; ++i) {
            c_.game.shared.MacroText[i] = mcro[i].caption;
        }
        for (Control& box : mcro) {
            box.visible = false;
        }
    } else {
        for (int i = 1; i <= 10; ++i) {
            mcro[i].caption = c_.game.shared.MacroText[i];
        }
        for (Control& box : mcro) {
            box.visible = true;
        }
    }
}

}  // namespace kq
