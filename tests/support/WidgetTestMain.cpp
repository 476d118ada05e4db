// Runs GoogleTest inside a QApplication with Kivara's appearance, so that widgets can be shown,
// focused and grabbed. Listing the tests needs no display.
#include "StrelStyle.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }
    QApplication application(argc, argv);
    StrelStyle::applyAppearance(application);
    return RUN_ALL_TESTS();
}
