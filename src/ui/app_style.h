// The look shared by the program's windows.
#pragma once

#include <QFont>

namespace kq {

// Registers the fonts built into the program and makes the sans-serif one the application font.
// The windows' twip layouts were drawn for the metrics of the classic desktop fonts, which the
// Liberation fonts share; a machine without them would fall back to much wider faces (a plain
// Debian has only DejaVu) and cut captions all over the windows, so the program brings its own
// and uses them whatever the machine has.
void ApplyApplicationStyle();

// `base` in the serif face the host console is drawn in, at `pointSize`.
QFont SerifFont(const QFont& base, double pointSize);

}  // namespace kq
