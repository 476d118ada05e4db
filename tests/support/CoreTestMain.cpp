// Runs GoogleTest inside a QCoreApplication, so that coroutines awaited with QCoro::waitFor and
// worker-thread results have an event loop to come back to.
#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
