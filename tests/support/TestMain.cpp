// Shared main for every test executable: the Qt application exists before any test runs,
// so QObject, QSignalSpy, QML and timers work under GoogleTest.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cstring>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing tests (CTest's discovery) must not need a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return RUN_ALL_TESTS();
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
