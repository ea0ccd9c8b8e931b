#include "app/Media/MediaModule.h"
#include "app/FeatureKit/SoundFile.h"
#include "app/Media/MediaStandIns.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>

#include <optional>
#include <vector>

using namespace nimbrel;

namespace {

// A source that can never open the library, counting how often it was asked.
struct MissingModule {
    int asked = 0;
    MediaModuleSource source() {
        return [this]() -> const MediaModule* {
            ++asked;
            QString error;
            return MediaModule::open(QStringLiteral("/nonexistent/libnimbrel-media.so"), &error)
                .release();
        };
    }
};

class SilentSource final : public AmbientSource {
public:
    // Fills frames times channels samples, as interleaved sound holds one float per channel in
    // each frame: 480 frames of 2 channels are 960 floats.
    void renderInterleaved(float* out, long frames, int channels) noexcept override {
        std::fill(out, out + frames * channels, 0.0F);
    }
};

// One call of the audio handler, kept so that the test can look at the order and content of the
// reports afterwards. An empty volume with ok false is what a server that does not answer looks
// like.
struct Reading {
    std::optional<double> volume;
    bool ok;
};

} // namespace

TEST(MediaModule, RefusesWhatItCannotOpen) {
    struct Case {
        const char* what;
        QString path;
    };
    const std::vector<Case> cases{
        {"a missing file", QStringLiteral("/nonexistent/libnimbrel-media.so")},
        // A bare name would have the loader search the library path.
        {"a bare name", QStringLiteral("libnimbrel-media.so")},
        {"a relative path", QStringLiteral("lib/nimbrel/libnimbrel-media.so")},
        {"no path", QString()},
    };
    // A refusal has two halves: no module comes back, and the error says something the caller can
    // pass on.
    for (const Case& c : cases) {
        QString error;
        EXPECT_EQ(MediaModule::open(c.path, &error), nullptr) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

TEST(MediaModule, IsLookedForBesideTheCodeThatOpensIt) {
    // Here the loader is linked into the test program, so its folder is the program's.
    const QString path = MediaModule::besideApplicationLibrary();
    EXPECT_EQ(QFileInfo(path).fileName(), QLatin1String(MediaModule::kFileName));
    // The folder is compared in its canonical form, so the path has to come back with symbolic
    // links resolved; a program started through a link would otherwise fail here.
    EXPECT_EQ(QFileInfo(path).path(), QDir(QCoreApplication::applicationDirPath()).canonicalPath());
}

TEST(MediaStandIns, BehaveAsWithoutSoundOrCameraWhenTheLibraryIsMissing) {
    MissingModule missing;

    LazySystemSound sound(missing.source());
    sound.play(QStringLiteral("Glass"));
    sound.play(QStringLiteral("Glass"), 0.5);
    EXPECT_EQ(missing.asked, 1) << "a missing library is looked for once";

    MissingModule missingAudio;
    LazyAudioControl audio(QStringLiteral("eq_sink"), QStringLiteral("eq_playback"),
                           missingAudio.source());
    std::vector<Reading> readings;
    audio.start([&](std::optional<double> volume, bool ok) { readings.push_back({volume, ok}); });
    EXPECT_EQ(missingAudio.asked, 0) << "starting only keeps the handler";
    EXPECT_TRUE(readings.empty());
    audio.open();
    // Opening without a library still reports once, so whoever waits for a volume learns that
    // there is none instead of waiting on.
    ASSERT_EQ(readings.size(), 1U);
    EXPECT_FALSE(readings[0].volume.has_value());
    EXPECT_FALSE(readings[0].ok);
    EXPECT_FALSE(audio.serverAnswers());
    audio.refresh();
    audio.setVolume(0.4);
    audio.open();
    // One reading came from the first open() and one from refresh(); setVolume() and the second
    // open() add none, which makes 2.
    EXPECT_EQ(readings.size(), 2U) << "a refresh reads again, a change reads nothing";
    EXPECT_FALSE(readings.back().ok);
    EXPECT_EQ(missingAudio.asked, 1);

    MissingModule missingOutput;
    LazyAmbientOutput output(missingOutput.source());
    SilentSource silence;
    QString error;
    EXPECT_FALSE(output.start(silence, &error));
    EXPECT_FALSE(error.isEmpty());
    // Pausing an output whose start failed has to be tolerated.
    output.pause();

    MissingModule missingCamera;
    LazyCameraBackend camera(missingCamera.source());
    QObject videoOutput;
    camera.setVideoOutput(&videoOutput);
    // Setting the video output is kept for later and must not load the library; open() below is
    // the first call that needs it.
    EXPECT_EQ(missingCamera.asked, 0);
    EXPECT_EQ(camera.open(), CameraBackend::Open::noCamera);
    camera.start();
    EXPECT_FALSE(camera.isRunning());
    camera.stop();
    camera.setVideoOutput(nullptr);
}

// Here open() is never called: a refresh or a change coming first has to open the library by
// itself. The lambdas capture nothing, so they convert to the plain function pointer in the table.
TEST(MediaStandIns, TheVolumeFirstAskedForOpensTheLibrary) {
    struct Case {
        const char* what;
        void (*use)(LazyAudioControl&);
    };
    const std::vector<Case> cases{
        {"a refresh",
         [](LazyAudioControl& audio) {
             audio.refresh();
         }},
        {"a change",
         [](LazyAudioControl& audio) {
             audio.setVolume(0.5);
         }},
    };
    for (const Case& c : cases) {
        MissingModule missing;
        LazyAudioControl audio({}, {}, missing.source());
        int readings = 0;
        audio.start([&](std::optional<double>, bool) { ++readings; });
        c.use(audio);
        EXPECT_EQ(missing.asked, 1) << c.what;
        // At least one report is asked for, not an exact number, because the two ways in need not
        // report equally often.
        EXPECT_GE(readings, 1) << c.what << ": the unanswered server is reported";
    }
}

TEST(MediaStandIns, ASoundFileIsCheckedBeforeTheLibraryIsOpened) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString wav = dir.filePath(QStringLiteral("charge.wav"));
    QFile file(wav);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Four bytes are enough, since the file only has to exist; with no library to open, nothing
    // gets as far as decoding it.
    file.write("RIFF");
    file.close();

    MissingModule missing;
    SoundFile sounds(missing.source());
    EXPECT_FALSE(sounds.play(dir.filePath(QStringLiteral("absent.wav"))));
    // The absent file is turned down before the source is asked. The existing one gets past that
    // check, so the count goes from 0 to 1 although nothing plays either way.
    EXPECT_EQ(missing.asked, 0);
    EXPECT_FALSE(sounds.play(wav)) << "nothing plays without the library";
    EXPECT_EQ(missing.asked, 1);
}

TEST(MediaModule, TheBuiltLibraryOpensAndMakesWhatItIsAskedFor) {
    QString error;
    // Declared before the objects made from it, so they are destroyed first. The create calls used
    // with unique_ptr below return plain pointers that the caller has to delete.
    const std::unique_ptr<MediaModule> media =
        MediaModule::open(QStringLiteral(NIMBREL_MEDIA_LIBRARY), &error);
    ASSERT_NE(media, nullptr) << error.toStdString();

    const std::unique_ptr<SystemSound> sound(media->createSystemSound());
    ASSERT_NE(sound, nullptr);
    // A name that matches no sound has to be accepted quietly.
    sound->play(QStringLiteral("no such sound"));
    EXPECT_NE(std::unique_ptr<AudioControl>(media->createAudioControl({}, {})), nullptr);
    EXPECT_NE(std::unique_ptr<AmbientOutput>(media->createAmbientOutput()), nullptr);
    const std::unique_ptr<CameraBackend> camera(media->createCameraBackend());
    ASSERT_NE(camera, nullptr);
    EXPECT_FALSE(camera->isRunning());
    EXPECT_NE(std::unique_ptr<SoundFilePlayer>(media->createSoundFilePlayer()), nullptr);

    // A video sink of its making hands each frame over, with its picture.
    QObject owner;
    QObject* sink = media->createVideoSink(&owner);
    ASSERT_NE(qobject_cast<QVideoSink*>(sink), nullptr);
    QMetaObject::Connection connection;
    // The plain QObject is refused with false, and its handler is not expected to run.
    EXPECT_FALSE(media->watchVideoSink(
        &owner, &owner, [](const SinkFrame&) {}, &connection))
        << "only a video sink is watched";
    std::vector<SinkFrame> frames;
    QImage picture;
    ASSERT_TRUE(media->watchVideoSink(
        sink, &owner,
        [&](const SinkFrame& frame) {
            // Validity and size are copied and the third member is left empty; the picture is
            // fetched while the handler runs, and for valid frames alone, so the empty frame at
            // the end does not overwrite it.
            frames.push_back({frame.valid, frame.size, {}});
            if (frame.valid)
                picture = frame.picture();
        },
        &connection));
    QImage red(8, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    qobject_cast<QVideoSink*>(sink)->setVideoFrame(QVideoFrame(QVideoFrameFormat(
        red.size(), QVideoFrameFormat::pixelFormatFromImageFormat(red.format()))));
    qobject_cast<QVideoSink*>(sink)->setVideoFrame(QVideoFrame());
    // Two frames were set, an 8 by 4 one and an empty one, and both have to be handed over by now,
    // without an event loop in between.
    ASSERT_EQ(frames.size(), 2U);
    EXPECT_TRUE(frames[0].valid);
    EXPECT_EQ(frames[0].size, QSize(8, 4));
    EXPECT_EQ(picture.size(), QSize(8, 4));
    EXPECT_FALSE(frames[1].valid) << "a stop hands over an empty frame";
}

TEST(MediaStandIns, PassEverythingOnOnceTheLibraryIsOpen) {
    QString error;
    const std::unique_ptr<MediaModule> media =
        MediaModule::open(QStringLiteral(NIMBREL_MEDIA_LIBRARY), &error);
    ASSERT_NE(media, nullptr) << error.toStdString();
    int asked = 0;
    const MediaModuleSource source = [&] {
        ++asked;
        return media.get();
    };
    LazyCameraBackend camera(source);
    // Without a camera here the real one answers as the stand-in does alone; what shows it
    // was reached is that the library was asked for once.
    const CameraBackend::Open first = camera.open();
    EXPECT_EQ(camera.open(), first);
    EXPECT_EQ(asked, 1);
    LazySystemSound sound(source);
    sound.play(QStringLiteral("no such sound"));
    EXPECT_EQ(asked, 2);
}
