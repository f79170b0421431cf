#include "ui/app_icon.h"

#include <QString>

// The icons live in a static library: the resource is registered by hand, or the linker would
// drop it because nothing refers to it. Q_INIT_RESOURCE declares a global function, so this
// stays outside every namespace.
static void RegisterIconResource() {
    Q_INIT_RESOURCE(icons);
}

namespace kq {

QIcon ApplicationIcon() {
    RegisterIconResource();
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/kestrine-quiz-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

}  // namespace kq
