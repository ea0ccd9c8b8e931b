#pragma once

#include <QImage>
#include <QMetaObject>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QObject;

namespace nimbrel {

class AmbientOutput;
class AudioControl;
class CameraBackend;
class SoundFilePlayer;
class SystemSound;

// A frame that reached a video sink: whether it holds a picture, its size in pixels, and the
// picture itself, converted only when asked for (during the call only).
struct SinkFrame {
    bool valid = false;
    QSize size;
    std::function<QImage()> picture;
};
using SinkFrameHandler = std::function<void(const SinkFrame&)>;

// The media library, libnimbrel-media.so, installed beside the application library: all
// that plays sound, follows the output volume or shows a camera or a video, on Qt Multimedia
// and PulseAudio. Those libraries cost the launch several milliseconds and their memory
// although the first frame needs none of them, so the application opens it on first use.
// Objects it makes are owned by the caller and outlive nothing: the library is never closed.
class MediaModule {
public:
    static constexpr const char* kFileName = "libnimbrel-media.so";

    // The library beside the application library, opened on the first call (main thread);
    // null when it could not be opened, which is logged once.
    static const MediaModule* shared();
    // The file shared() opens: kFileName in the folder of the library (or program) this
    // code was loaded from; empty when that folder is unknown.
    static QString besideApplicationLibrary();
    // Makes shared() open `path` instead (tests; before its first call).
    static void setSharedPath(const QString& path);
    // Opens the library at `path` (absolute: no search path is ever asked) and finds its
    // factories; null with `error` set when it cannot.
    static std::unique_ptr<MediaModule> open(const QString& path, QString* error);

    SystemSound* (*createSystemSound)() = nullptr;
    // The volume of the default output; the equaliser's virtual sink and the node name of
    // its playback stream, whose real output is the one followed while the equaliser runs.
    AudioControl* (*createAudioControl)(const QString& virtualSink,
                                        const QString& virtualPlayback) = nullptr;
    AmbientOutput* (*createAmbientOutput)() = nullptr;
    CameraBackend* (*createCameraBackend)() = nullptr;
    SoundFilePlayer* (*createSoundFilePlayer)() = nullptr;
    // A QVideoSink owned by `parent`.
    QObject* (*createVideoSink)(QObject* parent) = nullptr;
    // Calls `onFrame` on `context`'s thread for each frame reaching `sink`; false, connecting
    // nothing, when `sink` is not a video sink.
    bool (*watchVideoSink)(QObject* sink, QObject* context, const SinkFrameHandler& onFrame,
                           QMetaObject::Connection* connection) = nullptr;

private:
    MediaModule() = default;
};

// Where a stand-in gets the module; MediaModule::shared when empty.
using MediaModuleSource = std::function<const MediaModule*()>;

} // namespace nimbrel
