#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <variant>

namespace nimbrel {

// Why an upload produced no link. The descriptions of the host's own answers are fixed
// texts, the same in every interface language; they reach only log lines.
struct UploadError {
    enum class Kind {
        http,        // the answer's status was outside 200…299 (status)
        emptyBody,   // a 2xx answer whose text is no single http(s) link (text)
        badResponse, // no HTTP answer at all
        file,        // the file could not be read, or is larger than the host takes
        transport,   // no connection, time-out, a broken or oversized answer (text)
        cancelled,   // the caller cancelled it
    };

    Kind kind = Kind::transport;
    int status = 0;
    QString text;

    QString description() const;
    bool operator==(const UploadError&) const = default;
};

// The link, or why there is none.
using UploadResult = std::variant<QString, UploadError>;

using UploadTicket = std::uint64_t;

// Uploads one local file to the file host and answers its link. Main thread only.
class Uploader {
public:
    using Progress = std::function<void(double fraction)>;
    using Done = std::function<void(const UploadResult&)>;

    virtual ~Uploader() = default;

    // Starts the upload. `done` runs exactly once, from the event loop, never inside this
    // call; `progress` (optional) runs before it with the fraction of the body sent.
    virtual UploadTicket upload(const QString& path, Progress progress, Done done) = 0;
    // Stops a running upload; its `done` runs with `cancelled` before this returns.
    // Unknown or finished tickets are ignored.
    virtual void cancel(UploadTicket ticket) = 0;
};

} // namespace nimbrel
