#pragma once

#include <QtGlobal>

#include <chrono>

namespace nimbrel {

// Implementation constants in one place: the limits of outside input and, as features
// arrive, the host base addresses of the web services. Features take the values they need
// from here (or from a Config their owner passes in) instead of spelling them in their
// code, so tests can point them at a loopback fixture server.
struct Config {
    // Defaults of every web request; a request may set tighter ones.
    static constexpr std::chrono::milliseconds kHttpTimeout{15000};
    static constexpr qint64 kHttpMaxResponseBytes = 8 * 1024 * 1024;

    // Lyric services of the music controller, and the NetEase site origin sent as Referer.
    static constexpr const char* kLyricsLrclibBase = "https://lrclib.net";
    static constexpr const char* kLyricsNeteaseBase = "https://music.163.com";
    static constexpr const char* kLyricsNeteaseOrigin = "https://music.163.com";
    // The video service's thumbnail server and short-link host (artwork of video tracks).
    static constexpr const char* kVideoThumbnailBase = "https://i.ytimg.com";
    static constexpr const char* kVideoShortLinkHost = "youtu.be";

    // The weather: geocoding, forecast and air quality of the first forecast service, the
    // fallback forecast service, and the two IP location services tried in this order.
    static constexpr const char* kWeatherGeocodingBase = "https://geocoding-api.open-meteo.com";
    static constexpr const char* kWeatherForecastBase = "https://api.open-meteo.com";
    static constexpr const char* kWeatherAirQualityBase = "https://air-quality-api.open-meteo.com";
    static constexpr const char* kWeatherMetNorwayBase = "https://api.met.no";
    static constexpr const char* kWeatherIpLocationBase = "https://ipwho.is";
    static constexpr const char* kWeatherIpLocationFallbackBase = "https://ipapi.co";
    // Sent to the fallback forecast service after our name, as its terms ask: whoever
    // ships a build puts a way to reach them here.
    static constexpr const char* kWeatherMetNorwayContact = "nimbrel@example.invalid";
    // The anonymous file host of the tray's uploads: its base address, the path of its
    // upload interface and the largest file it takes.
    static constexpr const char* kFileHostBase = "https://catbox.moe";
    static constexpr const char* kFileHostUploadPath = "/user/api.php";
    static constexpr qint64 kFileHostMaxUploadBytes = 200LL * 1024 * 1024;
    // The island's video scenes: the release-download folder that serves
    // "island-v1/vid-<slug>.mov", the largest scene file taken and the deadline of one
    // download. Whoever ships a build puts the scene host here.
    static constexpr const char* kIslandSceneBase =
        "https://github.com/nimbrel/island-scenes/releases/download/";
    static constexpr qint64 kIslandSceneMaxBytes = 300LL * 1024 * 1024;
    static constexpr std::chrono::milliseconds kIslandSceneTimeout{10 * 60 * 1000};
    // The focus room's video scenes: the code-hosting repository whose release "focus-4k-v1"
    // serves "vid-<slug>.mp4", the largest scene file taken (the scenes are 4K) and the
    // deadline of one download.
    static constexpr const char* kFocusSceneBase = "https://github.com/nimbrel/focus-scenes/";
    static constexpr qint64 kFocusSceneMaxBytes = 800LL * 1024 * 1024;
    static constexpr std::chrono::milliseconds kFocusSceneTimeout{30 * 60 * 1000};
    // The translator's web service (no key, no account): every translation sends the text
    // there.
    static constexpr const char* kTranslateBase = "https://translate.googleapis.com";
    // The price ticker's public price and coin-search service (no key, no account).
    static constexpr const char* kTickerBase = "https://api.coingecko.com";
};

} // namespace nimbrel
