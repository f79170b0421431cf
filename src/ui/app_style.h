// The look shared by the program's windows.
#pragma once

#include <QFont>
#include <initializer_list>

namespace kq {

// Sets the application font: a sans-serif face with the metrics of the classic desktop font
// the windows' twip layouts were drawn for, so captions fit their controls.
void ApplyApplicationStyle();

// `base` in the first of `families` that is installed, at `pointSize`.
QFont FirstInstalledFont(const QFont& base, std::initializer_list<const char*> families,
                         double pointSize);

}  // namespace kq
