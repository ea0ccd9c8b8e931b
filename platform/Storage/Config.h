#pragma once

#include <QtGlobal>

#include <chrono>

namespace nimbrel {

// Implementation constants in one place: the limits of outside input and the host base
// addresses of the web services. Features take the values they need
// from here (or from a Config their owner passes in) instead of spelling them in their
// code, so tests can point them at a loopback fixture server.
struct Config {
    // Defaults of every web request; a request may set tighter ones.
    static constexpr std::chrono::milliseconds kHttpTimeout{15000};
    static constexpr qint64 kHttpMaxResponseBytes = 8 * 1024 * 1024;

    // The web services' base addresses and the fallback weather service's contact are build
    // options (the CMake cache variables of platform/Storage/CMakeLists.txt, listed in the
    // README), compiled into ConfigHosts.cpp. An empty address leaves its feature without
    // that service: nothing is ever sent to an address nobody set.

    // Lyric services of the music controller, and the NetEase site origin sent as Referer.
    static const char* const kLyricsLrclibBase;
    static const char* const kLyricsNeteaseBase;
    static const char* const kLyricsNeteaseOrigin;
    // The video service's thumbnail server (artwork of video tracks), and the short-link host
    // its track addresses are recognised by (never asked).
    static const char* const kVideoThumbnailBase;
    static constexpr const char* kVideoShortLinkHost = "youtu.be";

    // The weather: geocoding, forecast and air quality of the first forecast service, the
    // fallback forecast service, and the two IP location services tried in this order.
    static const char* const kWeatherGeocodingBase;
    static const char* const kWeatherForecastBase;
    static const char* const kWeatherAirQualityBase;
    static const char* const kWeatherMetNorwayBase;
    static const char* const kWeatherIpLocationBase;
    static const char* const kWeatherIpLocationFallbackBase;
    // Sent to the fallback forecast service after our name, as its terms ask: whoever ships
    // a build puts a way to reach them here. Empty (the default): the fallback service is
    // never asked.
    static const char* const kWeatherMetNorwayContact;
    // The anonymous file host of the tray's uploads: its base address, the path of its
    // upload interface and the largest file it takes.
    static const char* const kFileHostBase;
    static constexpr const char* kFileHostUploadPath = "/user/api.php";
    static constexpr qint64 kFileHostMaxUploadBytes = 200LL * 1024 * 1024;
    // The island's video scenes: the release-download folder that serves
    // "island-v1/vid-<slug>.mov", the largest scene file taken and the deadline of one
    // download. Empty (the default): only the scenes that come with the program play.
    static const char* const kIslandSceneBase;
    static constexpr qint64 kIslandSceneMaxBytes = 300LL * 1024 * 1024;
    static constexpr std::chrono::milliseconds kIslandSceneTimeout{10 * 60 * 1000};
    // The focus room's video scenes: the code-hosting repository whose release "focus-4k-v1"
    // serves "vid-<slug>.mp4", the largest scene file taken (the scenes are 4K) and the
    // deadline of one download. Empty (the default): only the scenes that come with the
    // program play.
    static const char* const kFocusSceneBase;
    static constexpr qint64 kFocusSceneMaxBytes = 800LL * 1024 * 1024;
    static constexpr std::chrono::milliseconds kFocusSceneTimeout{30 * 60 * 1000};
    // The translator's web service (no key, no account): every translation sends the text
    // there.
    static const char* const kTranslateBase;
    // The price ticker's public price and coin-search service (no key, no account).
    static const char* const kTickerBase;
};

} // namespace nimbrel
