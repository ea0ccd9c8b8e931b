// The mirror's camera session on a fake camera: what each answer of the camera shows, the
// order of start and stop, and the real camera layer on this machine (which has none).
#include "app/Mirror/MirrorSession.h"
#include "app/Mirror/CameraMirror.h"
#include "tests/Mirror/FakeCamera.h"

#include <QCameraDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

using Status = CameraMirror::Status;
using Open = CameraBackend::Open;

class MirrorSessionTest : public ::testing::Test {
protected:
    MirrorSessionTest() {
        CameraMirror::setBackendFactory([this] { return std::make_unique<test::FakeCamera>(log); });
    }
    ~MirrorSessionTest() override { CameraMirror::setBackendFactory({}); }

    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    std::shared_ptr<test::CameraLog> log = std::make_shared<test::CameraLog>();
};

TEST_F(MirrorSessionTest, EachAnswerOfTheCameraShowsItsState) {
    const struct {
        Open answer;
        Status status;
        bool running;
    } rows[] = {
        {Open::ready, Status::Ready, true},
        {Open::denied, Status::Denied, false},
        {Open::noCamera, Status::NoCamera, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(int(row.answer));
        log = std::make_shared<test::CameraLog>();
        log->answer = row.answer;
        CameraMirror mirror;
        EXPECT_EQ(mirror.status(), Status::Idle);
        EXPECT_TRUE(mirror.mirrored());
        mirror.start();
        // Queued: nothing is decided while the view is still being built.
        EXPECT_EQ(mirror.status(), Status::Idle);
        settle();
        EXPECT_EQ(mirror.status(), row.status);
        EXPECT_EQ(log->running, row.running);
        EXPECT_EQ(mirror.session().configured(), row.answer == Open::ready);
    }
}

TEST_F(MirrorSessionTest, AFailedOpeningIsTriedAgainFromTheBeginning) {
    log->answer = Open::noCamera;
    CameraMirror mirror;
    mirror.start();
    settle();
    EXPECT_EQ(mirror.status(), Status::NoCamera);

    log->answer = Open::ready; // the camera was plugged in
    mirror.start();
    settle();
    EXPECT_EQ(log->opens, 2);
    EXPECT_EQ(mirror.status(), Status::Ready);
}

TEST_F(MirrorSessionTest, ASecondStartOnlyChecksThatTheCameraRuns) {
    CameraMirror mirror;
    QSignalSpy changes(&mirror, &CameraMirror::statusChanged);
    mirror.start();
    settle();
    mirror.start();
    settle();
    EXPECT_EQ(log->opens, 1);
    EXPECT_EQ(log->starts, 1);
    EXPECT_EQ(mirror.status(), Status::Ready);
    EXPECT_EQ(changes.count(), 1);

    // Stopped in between, the next start starts it again without configuring anew.
    mirror.stop();
    settle();
    mirror.start();
    settle();
    EXPECT_EQ(log->opens, 1);
    EXPECT_EQ(log->starts, 2);
    EXPECT_TRUE(log->running);
}

TEST_F(MirrorSessionTest, ClosingTheTabWhileTheCameraStartsEndsWithItOff) {
    {
        CameraMirror mirror;
        mirror.start();
        mirror.stop();
        // The view drops its mirror at once, before the queued steps ran.
    }
    settle();
    EXPECT_EQ(log->starts, 1);
    EXPECT_FALSE(log->running);
}

TEST_F(MirrorSessionTest, TheFlipButtonSwapsItsLabelAndANewMirrorStartsMirrored) {
    CameraMirror mirror;
    const QString on = mirror.flipText();
    mirror.toggleMirrored();
    EXPECT_FALSE(mirror.mirrored());
    EXPECT_NE(mirror.flipText(), on);
    mirror.toggleMirrored();
    EXPECT_EQ(mirror.flipText(), on);

    mirror.setMirrored(false);
    CameraMirror next;
    EXPECT_TRUE(next.mirrored());
}

// The real camera layer: this machine has no camera, and the mirror says so.
TEST(QtCameraBackend, WithoutACameraTheMirrorShowsNoCamera) {
    if (!QMediaDevices::videoInputs().isEmpty())
        GTEST_SKIP() << "this machine has a camera; the no-camera path cannot be shown";
    CameraMirror::setBackendFactory({});
    CameraMirror mirror;
    mirror.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return mirror.status() != Status::Idle; }, 60000));
    EXPECT_EQ(mirror.status(), Status::NoCamera);
    EXPECT_FALSE(mirror.session().configured());
    mirror.stop();
}

} // namespace
} // namespace nimbrel
