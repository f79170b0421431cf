// What a program with worker threads (the background file writer, the results recorder) must
// do before it starts any, so that they end cleanly.
#pragma once

namespace kq {

// On Windows, keeps Qt's regular expressions from making a per-thread object that a worker
// thread could not destroy safely; does nothing elsewhere. To be called first thing in main,
// before any regular expression is used.
//
// Why: the Windows compiler (mingw-w64) frees a thread's thread-local storage before it runs
// the destructors of the thread's thread-local objects, so an object with a destructor made on
// a worker thread is destroyed from freed memory as the thread ends, and the program crashes
// now and then as it ends. Qt's regular expressions make such an object, a stack for their
// just-in-time compiled code, on every thread that matches one, and a worker matches one
// without asking: the results recorder's thread opens the store, and the first database opened
// makes Qt look for its SQL plugins, matching file names against "*.dll". Without that
// compiler (QT_ENABLE_REGEXP_JIT=0) the object is never made; matching is only a little
// slower, and the program matches short texts only.
void PrepareWorkerThreads();

}  // namespace kq
