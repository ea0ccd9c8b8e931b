/*
 * Chooses the font families for symbols, rounded text and emoji, and hands them out by name.
 * load() does the work under one mutex: it waits for the fontconfig read if one was started,
 * registers the icon font from a file or falls back to an installed copy, then matches the other
 * faces against the installed families. The family accessors call load() themselves, so whichever
 * call comes first pays for it. Until a QGuiApplication exists nothing is stored and they return
 * empty names.
 */
#include "platform/Icons/Fonts.h"

#include "platform/Icons/IconsLog.h"
#include "platform/Process/EarlyEnvironment.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMutex>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <future>
#include <mutex>

namespace nimbrel::Fonts {
namespace {

// Written by load() and read by the accessors, both under stateMutex(); the names mean something
// only once loaded is true.
struct State {
    bool loaded = false;
    QString icon;
    QString rounded;
    QString emoji;
};

State& state() {
    static State s;
    return s;
}

QMutex& stateMutex() {
    static QMutex m;
    return m;
}

// The system's font configuration, read on a worker when start-up asks for it early.
std::future<void>& configurationRead() {
    // Invalid until readConfigurationEarly() fills it, which load() tests for. A future from
    // std::async blocks in its destructor, so destroying this static at exit waits for the worker.
    static std::future<void> reading;
    return reading;
}

// The family name inside the icon font file, which is also how the system's font
// configuration knows an installed copy.
constexpr auto kIconFamily = "Material Design Icons";

} // namespace

QStringList iconFontCandidates() {
    QStringList paths;
#ifdef NIMBREL_MDI_FONT_PATH
    paths << QStringLiteral(NIMBREL_MDI_FONT_PATH);
#endif
    for (const char* path :
         {"/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf",
          "/usr/share/fonts-materialdesignicons-webfont/fonts/materialdesignicons-webfont.ttf"}) {
        const QString p = QString::fromLatin1(path);
        if (!paths.contains(p))
            paths << p;
    }
    return paths;
}

QString registerIconFont(const QStringList& candidates) {
    for (const QString& path : candidates) {
        // A missing file is passed over quietly; a file that exists but gives no family is warned
        // about below.
        if (!QFileInfo(path).isFile())
            continue;
        const int id = QFontDatabase::addApplicationFont(path);
        const QStringList families =
            id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty())
            return families.constFirst();
        qCWarning(lcIcons, "⚠️ Fonts: cannot load the icon font %s", qUtf8Printable(path));
    }
    qCWarning(lcIcons,
              "⚠️ Fonts: icon font not found (looked for %s); symbols will draw as boxes. "
              "Install fonts-materialdesignicons-webfont",
              qUtf8Printable(candidates.join(QStringLiteral(", "))));
    return {};
}

QString pickFamily(const QStringList& preferred, const QStringList& installed,
                   const QString& fallback) {
    // Preference order wins over installed order: for Quicksand then Comfortaa, an installed list
    // of comfortaa, quicksand gives "quicksand".
    for (const QString& want : preferred) {
        for (const QString& have : installed) {
            if (have.compare(want, Qt::CaseInsensitive) == 0)
                return have;
        }
    }
    return fallback;
}

void readConfigurationEarly() {
    static std::once_flag once;
    std::call_once(once, [] {
        // fontconfig reads the environment on the worker.
        shareEnvironment();
        // The future must be kept: a discarded one would block right here until FcInit() ended.
        configurationRead() = std::async(std::launch::async, [] { FcInit(); });
    });
}

void load() {
    const QMutexLocker lock(&stateMutex());
    State& s = state();
    if (s.loaded)
        return;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        qCWarning(lcIcons, "⚠️ Fonts: load called before the QGuiApplication exists");
        // loaded stays false, so a call after the application exists does the work.
        return;
    }
    // Qt's font database takes the configuration already read, rather than reading its own.
    if (std::future<void>& reading = configurationRead(); reading.valid())
        reading.wait();
    s.icon = registerIconFont(iconFontCandidates());
    const QStringList installed = QFontDatabase::families();
    if (s.icon.isEmpty()) {
        // The system's font configuration may still know the installed font.
        s.icon = pickFamily({QString::fromLatin1(kIconFamily)}, installed, {});
    }
    const QString sans = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    s.rounded =
        pickFamily({QStringLiteral("Quicksand"), QStringLiteral("Comfortaa")}, installed, sans);
    s.emoji = pickFamily({QStringLiteral("Noto Color Emoji")}, installed, sans);
    if (s.emoji == sans)
        qCWarning(lcIcons, "⚠️ Fonts: Noto Color Emoji not installed; emoji use %s",
                  qUtf8Printable(sans));
    // Set even when no icon font was found, so the search and its warnings are not repeated.
    s.loaded = true;
    qCInfo(lcIcons, "Fonts: loaded; icons \"%s\", rounded \"%s\", emoji \"%s\"",
           qUtf8Printable(s.icon), qUtf8Printable(s.rounded), qUtf8Printable(s.emoji));
}

bool iconFontLoaded() {
    return !iconFamily().isEmpty();
}

QString iconFamily() {
    // load() must return before the lock is taken, since it locks the same non-recursive mutex.
    load();
    const QMutexLocker lock(&stateMutex());
    return state().icon;
}

QString roundedFamily() {
    load();
    const QMutexLocker lock(&stateMutex());
    return state().rounded;
}

QString emojiFamily() {
    load();
    const QMutexLocker lock(&stateMutex());
    return state().emoji;
}

QFont iconFont(int pixelSize) {
    QFont font(iconFamily());
    // QFont needs a pixel size above zero, so 0 or -5 becomes 1.
    font.setPixelSize(std::max(1, pixelSize));
    // A symbol missing from the icon font must not be drawn from another face.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

} // namespace nimbrel::Fonts
