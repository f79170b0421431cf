// The scoring scheme: the choosers, "Set", "Show" and "Reset".
#include "core/text_rules.h"
#include "hosting/host_console.h"

namespace kq {

void HostConsole::ppq_Change() {
    Label4[1].caption = NumericValue(ppq.caption) == 1 ? QStringLiteral("point per question")
                                                       : QStringLiteral("points per question");
}

}  // namespace kq
