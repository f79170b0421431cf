// Test main for tests that need real widgets: runs on the offscreen platform unless a display
// platform was asked for, so the tests (and their discovery) work on a machine without a screen.
#include <gtest/gtest.h>
#include <QApplication>

#include "core/worker_threads.h"
#include "ui/app_style.h"

int main(int argc, char** argv) {
    kq::PrepareWorkerThreads();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    kq::ApplyApplicationStyle();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
