// The media library's factories, the only names it exports. The application opens it with
// MediaModule and owns what they make.
#include "app/Media/AmbientOutput.h"
#include "app/Media/CameraBackend.h"
#include "app/Media/MediaModule.h"
#include "app/Media/SoundFilePlayer.h"
#include "app/Media/VideoPicture.h"
#include "platform/AudioControl/PulseAudioControl.h"
#include "platform/Sound/QtSystemSound.h"

#include <QVideoFrame>
#include <QVideoSink>

// C linkage keeps the names unmangled, so that dlsym() finds them by the strings in
// MediaModule::open(). The attribute exports them even when the library is built with hidden
// visibility.
#define NIMBREL_MEDIA_EXPORT extern "C" __attribute__((visibility("default")))

using namespace nimbrel;

NIMBREL_MEDIA_EXPORT SystemSound* nimbrel_media_create_system_sound() {
    return new QtSystemSound();
}

NIMBREL_MEDIA_EXPORT AudioControl*
nimbrel_media_create_audio_control(const QString& virtualSink, const QString& virtualPlayback) {
    return new PulseAudioControl(PulseAudioControl::Names{virtualSink, virtualPlayback});
}

// release() gives up ownership without deleting, as a plain pointer is what crosses the library
// boundary; MediaObject puts it into a unique_ptr again on the other side.
NIMBREL_MEDIA_EXPORT AmbientOutput* nimbrel_media_create_ambient_output() {
    return createQtAmbientOutput().release();
}

NIMBREL_MEDIA_EXPORT CameraBackend* nimbrel_media_create_camera_backend() {
    return createQtCameraBackend().release();
}

NIMBREL_MEDIA_EXPORT SoundFilePlayer* nimbrel_media_create_sound_file_player() {
    return createQtSoundFilePlayer().release();
}

// With a null parent nothing owns the sink, and the caller has to delete it.
NIMBREL_MEDIA_EXPORT QObject* nimbrel_media_create_video_sink(QObject* parent) {
    return new QVideoSink(parent);
}

NIMBREL_MEDIA_EXPORT bool nimbrel_media_watch_video_sink(QObject* sink, QObject* context,
                                                         const SinkFrameHandler& onFrame,
                                                         QMetaObject::Connection* connection) {
    // The cast gives null for a null `sink` as well as for an object of another class.
    // `*connection` is written only on success, so after false it still holds what the caller put
    // there.
    auto* videoSink = qobject_cast<QVideoSink*>(sink);
    if (!videoSink)
        return false;
    // Frames may be handed over on a player's own thread: they reach `context` on its own.
    *connection = QObject::connect(videoSink, &QVideoSink::videoFrameChanged, context,
                                   [onFrame](const QVideoFrame& frame) {
                                       // The picture function holds the frame by reference, which
                                       // ends with this call: a handler that needs the picture
                                       // later must call it now and keep the QImage. The handler
                                       // itself was copied into the connection, so the caller's
                                       // own may go away.
                                       onFrame(SinkFrame{frame.isValid(), frame.size(), [&frame] {
                                                             return VideoPicture::fromFrame(frame);
                                                         }});
                                   });
    return true;
}
