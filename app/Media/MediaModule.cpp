/*
 * Loads the media library at run time and turns its exported names into typed function pointers.
 * shared() settles the path, calls open() once and keeps the outcome, success or failure, for the
 * life of the process. open() is all or nothing: a module it returns has each factory set, so
 * callers test the module and not its members. mediaModule() lets a caller put another source in
 * place of the shared one.
 */
#include "app/Media/MediaModule.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <dlfcn.h>

Q_LOGGING_CATEGORY(lcMedia, "nimbrel.media")

namespace nimbrel {

namespace {

// A static inside a function is built on first use, so the path can be set or read whatever the
// order in which other statics are initialised.
QString& sharedPath() {
    static QString path;
    return path;
}

template <typename Function>
bool resolve(void* handle, const char* name, Function& out, QString* error) {
    // The name is all that is matched. The cast cannot check the signature, so an exported
    // function and its pointer type in MediaModule must be changed together.
    out = reinterpret_cast<Function>(dlsym(handle, name));
    if (!out)
        *error = QStringLiteral("it has no %1").arg(QLatin1String(name));
    return out != nullptr;
}

} // namespace

QString MediaModule::besideApplicationLibrary() {
    Dl_info info{};
    // The function's own address leads to the file that holds this code, wherever the running
    // program lies. dladdr() answers 0 on failure.
    if (dladdr(reinterpret_cast<void*>(&MediaModule::besideApplicationLibrary), &info) == 0 ||
        !info.dli_fname)
        return {};
    // Symbolic links are resolved: if /usr/lib/a.so links to /opt/n/a.so, the folder is /opt/n.
    // The result is empty when the file does not exist.
    const QString folder = QFileInfo(QFile::decodeName(info.dli_fname)).canonicalPath();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + QLatin1String(kFileName);
}

void MediaModule::setSharedPath(const QString& path) {
    sharedPath() = path;
}

std::unique_ptr<MediaModule> MediaModule::open(const QString& path, QString* error) {
    // A bare name would have the loader search the library path.
    if (!QFileInfo(path).isAbsolute()) {
        *error = QStringLiteral("its path is not absolute");
        return nullptr;
    }
    // RTLD_NOW makes an unresolved symbol fail here, where it can be reported, and not in the
    // middle of a later call. RTLD_LOCAL keeps the library's symbols from libraries loaded
    // afterwards.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // Reading dlerror() also clears it, so it is asked once and the answer kept.
        const char* why = dlerror();
        *error = why ? QString::fromLocal8Bit(why) : QStringLiteral("it could not be loaded");
        return nullptr;
    }
    std::unique_ptr<MediaModule> module(new MediaModule);
    // The chain stops at the first name not found, so `error` names that one.
    const bool complete =
        resolve(handle, "nimbrel_media_create_system_sound", module->createSystemSound, error) &&
        resolve(handle, "nimbrel_media_create_audio_control", module->createAudioControl, error) &&
        resolve(handle, "nimbrel_media_create_ambient_output", module->createAmbientOutput,
                error) &&
        resolve(handle, "nimbrel_media_create_camera_backend", module->createCameraBackend,
                error) &&
        resolve(handle, "nimbrel_media_create_sound_file_player", module->createSoundFilePlayer,
                error) &&
        resolve(handle, "nimbrel_media_create_video_sink", module->createVideoSink, error) &&
        resolve(handle, "nimbrel_media_watch_video_sink", module->watchVideoSink, error);
    if (!complete) {
        // Nothing has been made from the library yet, so it can still be unloaded. After success
        // the handle is let go without closing, as the objects' code lives there.
        dlclose(handle);
        return nullptr;
    }
    return module;
}

const MediaModule* MediaModule::shared() {
    // The initialiser runs once, and a null result is kept too: a library that appears later is
    // not tried again.
    static const std::unique_ptr<MediaModule> module = [] {
        const QString path = sharedPath().isEmpty() ? besideApplicationLibrary() : sharedPath();
        // This text reaches the log only when the path is empty; a failing open() replaces it.
        QString error = QStringLiteral("the application library's folder is unknown");
        std::unique_ptr<MediaModule> opened = path.isEmpty() ? nullptr : open(path, &error);
        if (!opened)
            qCWarning(lcMedia).noquote()
                << "⚠️ Media:" << (path.isEmpty() ? QLatin1String(kFileName) : path)
                << "could not be opened, so there is no sound, volume or camera:" << error;
        return opened;
    }();
    return module.get();
}

// A source that is set but returns null is final; there is no falling back to shared().
const MediaModule* mediaModule(const MediaModuleSource& source) {
    return source ? source() : MediaModule::shared();
}

} // namespace nimbrel
