// Test main for tests that need an event loop but no windows.
#include <gtest/gtest.h>
#include <QCoreApplication>

#include "core/worker_threads.h"

int main(int argc, char** argv) {
    kq::PrepareWorkerThreads();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
