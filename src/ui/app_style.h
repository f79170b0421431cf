// The look shared by the program's windows.
#pragma once

namespace kq {

// Sets the application font: a sans-serif face with the metrics of the classic desktop font
// the windows' twip layouts were drawn for, so captions fit their controls.
void ApplyApplicationStyle();

}  // namespace kq
