#pragma once

#include <QtGlobal>

#include <chrono>

namespace nimbrel {

// Implementation constants in one place: host base addresses of the web services and the
// limits that go with them. Features take a Config (or the values they need) instead of
// spelling hosts in their code, so tests point them at a loopback fixture server.
struct Config {
    std::chrono::milliseconds httpTimeout{15000};
    qint64 httpMaxResponseBytes = 8 * 1024 * 1024;

    // The values the application runs with.
    static const Config& shared();
};

} // namespace nimbrel
