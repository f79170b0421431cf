/*
 * Sets one environment variable on Windows builds; elsewhere the function does nothing.
 */
#include "core/worker_threads.h"

#include <QByteArray>
#include <QtGlobal>

namespace kq {

void PrepareWorkerThreads() {
#if defined(Q_OS_WIN)
    qputenv("QT_ENABLE_REGEXP_JIT", QByteArrayLiteral("0"));
#endif
}

}  // namespace kq
