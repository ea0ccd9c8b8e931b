#pragma once

#include "tests/support/QtPrinters.h"

#include "app/Music/MprisPlayers.h"
#include "app/Music/MusicController.h"
#include "platform/Http/HttpClient.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/support/HttpFixtureServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>

namespace nimbrel::test {

// A bus of scripted players. Readings are answered only when the test says so, so the
// asynchronous order of the real bus is kept.
class FakePlayerBus final : public PlayerBus {
public:
    QList<PlayerState> players;
    QList<std::function<void(QList<PlayerState>)>> pendingReads;
    QList<std::function<void(std::optional<qint64>)>> pendingPositions;
    QList<std::pair<QString, PlayerCommand>> sent;
    QList<std::tuple<QString, QString, qint64>> positionsSet;
    QList<std::pair<QString, qint64>> seeks;
    int positionReads = 0;

    void readPlayers(std::function<void(QList<PlayerState>)> done) override {
        pendingReads.append(std::move(done));
    }
    void readPosition(const QString&, std::function<void(std::optional<qint64>)> done) override {
        ++positionReads;
        pendingPositions.append(std::move(done));
    }
    void send(const QString& busName, PlayerCommand command) override {
        sent.append({busName, command});
    }
    void setPosition(const QString& busName, const QString& trackId, qint64 us) override {
        positionsSet.append({busName, trackId, us});
    }
    void seekBy(const QString& busName, qint64 offsetUs) override {
        seeks.append({busName, offsetUs});
    }
    QStringList knownPlayers() const override {
        QStringList names;
        for (const auto& p : players)
            names.append(p.busName);
        return names;
    }
    // Whether this bus announces changes (playersChanged()), as the session bus does.
    bool announces = false;
    bool announcesChanges() const override { return announces; }

    // Answers every reading asked for so far with the current players.
    int answerReads() {
        const auto reads = std::exchange(pendingReads, {});
        for (const auto& read : reads)
            read(players);
        return int(reads.size());
    }
    void answerPosition(std::optional<qint64> us) {
        const auto reads = std::exchange(pendingPositions, {});
        for (const auto& read : reads)
            read(us);
    }
};

inline PlayerState player(QString busName, QString status, QString title, QString identity = {}) {
    PlayerState p;
    p.busName = std::move(busName);
    p.status = std::move(status);
    p.title = std::move(title);
    p.identity = std::move(identity);
    p.artist = QStringLiteral("Artist");
    p.album = QStringLiteral("Album");
    p.lengthUs = 200'000'000;
    p.canSeek = true;
    p.trackId = QStringLiteral("/track/1");
    return p;
}

inline const QString kMpv = QStringLiteral("org.mpris.MediaPlayer2.mpv");
inline const QString kSpotify = QStringLiteral("org.mpris.MediaPlayer2.spotify");
inline const QString kCider = QStringLiteral("org.mpris.MediaPlayer2.cider");
inline const QString kChromium = QStringLiteral("org.mpris.MediaPlayer2.chromium.instance42");

// A controller on a scripted bus, a manual clock and scheduler, pristine settings and a
// loopback server standing in for the lyric and thumbnail services (404 by default).
class MusicFixture : public SettingsFixture {
protected:
    MusicFixture() {
        clock.setWall(QDateTime(QDate(2026, 5, 1), QTime(10, 0), QTimeZone::utc()));
        settings = pristine();
    }

    MusicEndpoints endpoints() const {
        MusicEndpoints e;
        e.lyrics.lrclib = server.baseUrl();
        e.lyrics.netease = server.baseUrl();
        e.lyrics.neteaseReferer = server.baseUrl().toString().toUtf8();
        e.artwork.thumbnailBase = server.baseUrl();
        e.artwork.shortLinkHost = QStringLiteral("youtu.be");
        return e;
    }

    MusicController& controller() {
        if (!m_controller)
            m_controller = std::make_unique<MusicController>(*settings, clock, scheduler, http, bus,
                                                             endpoints());
        return *m_controller;
    }

    // Starts the controller and answers its first reading.
    void startWith(QList<PlayerState> players) {
        bus.players = std::move(players);
        controller().start();
        scheduler.runDue();
        bus.answerReads();
    }

    // Lets the poll timer fire once and answers the reading.
    void nextPoll() {
        scheduler.advance(MusicController::kPollInterval);
        bus.answerReads();
    }

    double wallSeconds() const { return epochSeconds(clock.now()); }

    std::unique_ptr<Settings> settings;
    HttpFixtureServer server;
    HttpClient http;
    FakePlayerBus bus;

private:
    std::unique_ptr<MusicController> m_controller;
};

} // namespace nimbrel::test
