// Lists whose rows are columns of text line up only in letters of one width.
#pragma once

#include <QStringList>

#include "ui/model_window.h"

namespace kq {

// Shows the named controls of `window` in the system's fixed-pitch font.
void UseFixedPitch(ModelWindow& window, const QStringList& controls);

}  // namespace kq
