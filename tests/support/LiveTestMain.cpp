#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>

#include "LiveDisplay.h"

// main() of the tests that need real frames: the whole run on a private X server with a
// window manager.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    LiveDisplay display;
    QString error;
    if (!display.Start(error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
