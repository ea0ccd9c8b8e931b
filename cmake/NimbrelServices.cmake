# The web services of a build. Every base address and the fallback weather service's contact
# is a cache variable, set with -D when configuring; the README lists them. An address is
# empty (the service is not used) or an absolute http(s) address; none may name a
# placeholder host, so a build never sends a user's requests to a place nobody runs.

# name, default, description
set(NIMBREL_SERVICE_OPTIONS
    NIMBREL_LYRICS_LRCLIB_BASE "https://lrclib.net"
        "Synced lyrics service (first)"
    NIMBREL_LYRICS_NETEASE_BASE "https://music.163.com"
        "Lyrics service (second)"
    NIMBREL_LYRICS_NETEASE_ORIGIN "https://music.163.com"
        "Referer origin sent to the second lyrics service"
    NIMBREL_VIDEO_THUMBNAIL_BASE "https://i.ytimg.com"
        "Thumbnail server of video tracks' artwork"
    NIMBREL_WEATHER_GEOCODING_BASE "https://geocoding-api.open-meteo.com"
        "Weather: place-name search"
    NIMBREL_WEATHER_FORECAST_BASE "https://api.open-meteo.com"
        "Weather: forecast service"
    NIMBREL_WEATHER_AIR_QUALITY_BASE "https://air-quality-api.open-meteo.com"
        "Weather: air quality"
    NIMBREL_WEATHER_FALLBACK_BASE "https://api.met.no"
        "Weather: fallback forecast service (asked only with NIMBREL_WEATHER_FALLBACK_CONTACT)"
    NIMBREL_WEATHER_IP_LOCATION_BASE "https://ipwho.is"
        "Weather: location from the IP address (first)"
    NIMBREL_WEATHER_IP_LOCATION_FALLBACK_BASE "https://ipapi.co"
        "Weather: location from the IP address (second)"
    NIMBREL_FILE_HOST_BASE "https://catbox.moe"
        "File tray: anonymous upload host"
    NIMBREL_ISLAND_SCENE_BASE ""
        "Island video scenes: release-download folder serving island-v1/vid-<slug>.mov"
    NIMBREL_FOCUS_SCENE_BASE ""
        "Focus room video scenes: repository whose release focus-4k-v1 serves vid-<slug>.mp4"
    NIMBREL_TRANSLATE_BASE "https://translate.googleapis.com"
        "Translator service"
    NIMBREL_TICKER_BASE "https://api.coingecko.com"
        "Price ticker service"
)
set(NIMBREL_WEATHER_FALLBACK_CONTACT "" CACHE STRING
    "Weather: how the fallback forecast service reaches whoever ships this build (an e-mail address or a web page); empty: that service is never asked")

# Hosts kept for documentation and tests: never a service.
set(_nimbrel_placeholder_hosts_regex
    "(^|\\.)(example|invalid|test|localhost)$|(^|\\.)example\\.(com|org|net)$")

function(_nimbrel_check_address name value)
    if(value STREQUAL "")
        return()
    endif()
    if(NOT value MATCHES "^https?://([A-Za-z0-9.-]+)(:[0-9]+)?(/[A-Za-z0-9._~%/-]*)?$")
        message(FATAL_ERROR "${name}: \"${value}\" is not an http(s) base address (or empty)")
    endif()
    string(TOLOWER "${CMAKE_MATCH_1}" host)
    if(host MATCHES "${_nimbrel_placeholder_hosts_regex}")
        message(FATAL_ERROR "${name}: ${host} is a placeholder; set a real service or leave it empty")
    endif()
endfunction()

function(_nimbrel_check_contact value)
    if(value STREQUAL "")
        return()
    endif()
    # Sent in a request header: printable ASCII only, no quotes or backslashes.
    if(NOT value MATCHES "^[A-Za-z0-9@._~%+:/=?&# -]+$")
        message(FATAL_ERROR "NIMBREL_WEATHER_FALLBACK_CONTACT: use an e-mail address or a web address")
    endif()
    string(TOLOWER "${value}" lower)
    if(lower MATCHES "[@./](example|invalid|test|localhost)([./: ]|$)|example\\.(com|org|net)")
        message(FATAL_ERROR "NIMBREL_WEATHER_FALLBACK_CONTACT: \"${value}\" is a placeholder")
    endif()
endfunction()

# Declares the cache variables, checks their values and writes `output` from `template`,
# where @NAME@ stands for each value.
function(nimbrel_write_service_config template output)
    set(options "${NIMBREL_SERVICE_OPTIONS}")
    list(LENGTH options count)
    math(EXPR last "${count} - 1")
    foreach(i RANGE 0 ${last} 3)
        math(EXPR d "${i} + 1")
        math(EXPR h "${i} + 2")
        list(GET options ${i} name)
        list(GET options ${d} default)
        list(GET options ${h} help)
        set(${name} "${default}" CACHE STRING "${help}")
        _nimbrel_check_address(${name} "${${name}}")
    endforeach()
    _nimbrel_check_contact("${NIMBREL_WEATHER_FALLBACK_CONTACT}")
    configure_file("${template}" "${output}" @ONLY)
endfunction()
