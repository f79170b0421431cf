// The program's own icon, for its windows and the desktop's task bar.
#pragma once

#include <QIcon>

namespace kq {

// The application icon in every size it is drawn for (16 to 256 px); the small sizes are drawn
// to the pixel grid rather than scaled down, so the icon stays sharp in a title bar.
QIcon ApplicationIcon();

}  // namespace kq
