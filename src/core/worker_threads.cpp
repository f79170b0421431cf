#include "core/worker_threads.h"

#include <QtGlobal>

namespace kq {

void PrepareWorkerThreads() {
#if defined(Q_OS_WIN)
    qputenv("QT_ENABLE_REGEXP_JIT", "0");
#endif
}

}  // namespace kq
