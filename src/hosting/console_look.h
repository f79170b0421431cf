// The colours and the few places that the console's areas share.
#pragma once

#include "core/control.h"

namespace kq {

inline constexpr BgrColour kLightYellow = Bgr(255, 255, 192);
inline constexpr BgrColour kLightCyan = Bgr(192, 255, 255);
inline constexpr BgrColour kDarkRed = Bgr(128, 0, 0);
inline constexpr BgrColour kDarkBlue = Bgr(0, 0, 128);

// The scoring panel is 300 twips taller than the console's design gives it, and the macro bar
// and the hint line below it stand that much lower: the "Find The Phrase" sentence needs three
// lines of its own under the other two sentences.
inline constexpr int kScoringPanelHeight = 975 + 300;
inline constexpr int kMacroBarTop = 5820 + 300;

// Everything the host sees lies left of this; working lists stand right of it.
inline constexpr int kOutOfSight = 5760;

}  // namespace kq
