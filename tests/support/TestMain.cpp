// Shared main for every test executable: the Qt application exists before any test runs,
// so QObject, QSignalSpy, QML and timers work under GoogleTest. A layout or binding loop
// logged while a test runs fails that test, whatever the test itself watches: such a loop
// can keep a window from ever settling, and the log is the only sign of it.
#include "app/Media/MediaModule.h"
#include "tests/support/LayoutLoopWatch.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <optional>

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

// Every test process has its own home, configuration, data, state, cache and runtime
// folders, made before anything reads them and removed when it ends. CTest runs many
// processes of one test program at once: with one cache, Qt's run-time shader cache was
// read by one process while another still wrote it, and every run wrote into the real home
// of whoever ran the tests. TempHome moves a test further, into a folder of its own.
std::optional<QTemporaryDir> ownFolders() {
    std::optional<QTemporaryDir> root(std::in_place,
                                      QDir::tempPath() + QStringLiteral("/nimbrel-test-XXXXXX"));
    if (!root->isValid()) {
        std::fprintf(stderr, "test: no folder of its own in %s: %s\n",
                     qUtf8Printable(QDir::tempPath()), qUtf8Printable(root->errorString()));
        return std::nullopt;
    }
    const struct {
        const char* variable;
        const char* folder;
    } folders[] = {{"HOME", ""},
                   {"XDG_CONFIG_HOME", ".config"},
                   {"XDG_DATA_HOME", ".local/share"},
                   {"XDG_STATE_HOME", ".local/state"},
                   {"XDG_CACHE_HOME", ".cache"},
                   {"XDG_RUNTIME_DIR", "run"}};
    for (const auto& f : folders) {
        const QString path = root->filePath(QString::fromLatin1(f.folder));
        QDir().mkpath(path);
        qputenv(f.variable, QFile::encodeName(QDir::cleanPath(path)));
    }
    QFile::setPermissions(root->filePath(QStringLiteral("run")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return root;
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing tests (CTest's discovery) must not need a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return RUN_ALL_TESTS();
    }
    const std::optional<QTemporaryDir> folders = ownFolders();
    if (!folders)
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    g_previous = qInstallMessageHandler(watchingHandler);
    // A test program is not beside the media library, as the application library is.
    nimbrel::MediaModule::setSharedPath(QStringLiteral(NIMBREL_MEDIA_LIBRARY));
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
