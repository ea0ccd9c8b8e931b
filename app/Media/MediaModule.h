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

// The module `source` gives, or the shared one when it is empty.
const MediaModule* mediaModule(const MediaModuleSource& source);

// One of the media library's objects, made on the first ask and kept; null for good when the
// library cannot be opened. Main thread only.
template <typename T> class MediaObject {
public:
    explicit MediaObject(MediaModuleSource source) : m_source(std::move(source)) {}

    // The object, made by `make(module)` on the first call.
    template <typename Make> T* get(Make&& make) {
        if (!m_asked) {
            m_asked = true;
            if (const MediaModule* media = mediaModule(m_source))
                m_object.reset(make(*media));
        }
        return m_object.get();
    }
    // The object if it was made; asks for nothing.
    T* made() const { return m_object.get(); }
    // Whether get() ran, with the library found or not.
    bool asked() const { return m_asked; }

private:
    MediaModuleSource m_source;
    std::unique_ptr<T> m_object;
    bool m_asked = false;
};

} // namespace nimbrel
