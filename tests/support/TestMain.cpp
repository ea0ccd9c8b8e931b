// Shared main for every test executable: the Qt application exists before any test runs,
// so QObject, QSignalSpy, QML and timers work under GoogleTest. A layout or binding loop
// logged while a test runs fails that test, whatever the test itself watches: such a loop
// can keep a window from ever settling, and the log is the only sign of it.
#include "app/Media/MediaModule.h"
#include "tests/support/LayoutLoopWatch.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cstdio>
#include <cstring>

namespace {

QtMessageHandler g_previous = nullptr;

void watchingHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (nimbrel::test::isLayoutLoopMessage(text) &&
        testing::UnitTest::GetInstance()->current_test_info() != nullptr) {
        ADD_FAILURE() << "layout loop logged: " << text.toStdString();
    }
    if (g_previous)
        g_previous(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, text)));
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing tests (CTest's discovery) must not need a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return RUN_ALL_TESTS();
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    g_previous = qInstallMessageHandler(watchingHandler);
    // A test program is not beside the media library, as the application library is.
    nimbrel::MediaModule::setSharedPath(QStringLiteral(NIMBREL_MEDIA_LIBRARY));
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
