#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace nimbrel {

// Undoes the content coding of an answer's body (gzip or deflate) as its bytes arrive,
// never holding more decoded bytes than the caller's cap: a small answer that expands
// to gigabytes stops at the cap instead of filling memory first.
class BodyDecoder {
public:
    enum class Status { Ok, TooLarge, Broken };

    // For a Content-Encoding value: nothing for identity (or none), a decoder for gzip
    // and deflate. `supported` is false for codings we never ask for.
    static std::unique_ptr<BodyDecoder> forEncoding(const QByteArray& contentEncoding,
                                                    bool* supported);

    ~BodyDecoder();
    BodyDecoder(const BodyDecoder&) = delete;
    BodyDecoder& operator=(const BodyDecoder&) = delete;

    // Decodes `input` and appends to `out`; TooLarge as soon as `out` would pass `cap`.
    Status feed(QByteArrayView input, QByteArray& out, qint64 cap);
    // At the end of the body: Broken when the coded stream stopped before its end.
    Status finish();
    // What was wrong, for the log.
    QString errorText() const { return m_error; }

private:
    enum class Kind { Gzip, Deflate };
    explicit BodyDecoder(Kind kind);
    bool restart(int windowBits);

    struct Stream;
    std::unique_ptr<Stream> m_stream;
    Kind m_kind;
    bool m_started = false; // some input arrived
    bool m_ended = false;   // the coded stream is complete
    bool m_triedRaw = false;
    QString m_error;
};

} // namespace nimbrel
