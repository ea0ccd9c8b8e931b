/*
 * Plays an ambient source on the default audio output by letting the sink pull: it asks a small
 * read-only device for bytes, and that device has the source render float frames straight into the
 * buffer it was given. start() builds a new device and sink on each call, while pause() stops and
 * drops both, as does destruction. The source is held by reference, so it must stay alive until
 * then.
 */
#include "app/Media/AmbientOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

namespace nimbrel {

namespace {

// Hands the sink whatever it asks for, rendered straight into its buffer.
class SourceDevice final : public QIODevice {
public:
    explicit SourceDevice(AmbientSource& source) : m_source(source) {}

    qint64 readData(char* data, qint64 maxSize) override {
        constexpr qint64 frameBytes = qint64(sizeof(float)) * AmbientOutput::kChannels;
        // Whole frames are rendered and reported. With two float channels a frame is 8 bytes, so a
        // request for 4100 bytes yields 512 frames and returns 4096.
        const qint64 frames = maxSize / frameBytes;
        m_source.renderInterleaved(reinterpret_cast<float*>(data), long(frames),
                                   AmbientOutput::kChannels);
        return frames * frameBytes;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
    bool isSequential() const override { return true; }
    // A generated stream has no length, so a constant 65536 is reported. QIODevice's own count for
    // a sequential device covers just its internal buffer and could be 0.
    qint64 bytesAvailable() const override { return 1 << 16; }

private:
    AmbientSource& m_source;
};

QString describe(QAudio::Error error) {
    switch (error) {
    case QAudio::NoError:
        return QStringLiteral("no error");
    case QAudio::OpenError:
        return QStringLiteral("the output could not be opened");
    case QAudio::IOError:
        return QStringLiteral("the output failed while writing");
    case QAudio::UnderrunError:
        return QStringLiteral("the output ran dry");
    case QAudio::FatalError:
        return QStringLiteral("the output is not usable");
    }
    return QStringLiteral("unknown error");
}

class QtAmbientOutput final : public AmbientOutput {
public:
    bool start(AmbientSource& source, QString* error) override {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) {
            *error = QStringLiteral("no audio output");
            return false;
        }
        QAudioFormat format;
        format.setSampleRate(kSampleRate);
        format.setChannelCount(kChannels);
        format.setSampleFormat(QAudioFormat::Float);
        if (!device.isFormatSupported(format)) {
            *error = QStringLiteral("the output takes no 32-bit float stereo at 44.1 kHz");
            return false;
        }
        // The checks above return first, so a missing device or refused format leaves earlier
        // playback running. From here the old sink has to go before m_device is replaced, because
        // it reads from that device.
        pause();
        m_device = std::make_unique<SourceDevice>(source);
        m_device->open(QIODevice::ReadOnly);
        m_sink = std::make_unique<QAudioSink>(device, format);
        // About a tenth of a second: short enough that a slider feels immediate.
        m_sink->setBufferSize(kSampleRate / 10 * kChannels * int(sizeof(float)));
        // The buffer size has to be set before this call. At 44.1 kHz in stereo it is 4410 frames,
        // or 35280 bytes.
        m_sink->start(m_device.get());
        // start() returns nothing, so failure shows in the sink's error and state. The error is
        // read before pause() destroys the sink.
        if (m_sink->error() != QAudio::NoError || m_sink->state() == QAudio::StoppedState) {
            *error = describe(m_sink->error());
            pause();
            return false;
        }
        return true;
    }

    void pause() override {
        if (m_sink)
            m_sink->stop();
        m_sink.reset();
        m_device.reset();
    }

    ~QtAmbientOutput() override { pause(); }

private:
    std::unique_ptr<SourceDevice> m_device;
    std::unique_ptr<QAudioSink> m_sink;
};

} // namespace

std::unique_ptr<AmbientOutput> createQtAmbientOutput() {
    return std::make_unique<QtAmbientOutput>();
}

} // namespace nimbrel
