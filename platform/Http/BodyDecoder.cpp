/*
 * Inflates a coded body piece by piece with zlib, keeping the stream state between calls.
 * forEncoding() picks the decoder, feed() takes each piece in order of arrival, and finish() then
 * tells whether the stream was complete. Along the way feed() may restart zlib, for a further gzip
 * member or for deflate data without a wrapper.
 */
#include "platform/Http/BodyDecoder.h"

#include <zlib.h>

#include <array>

namespace nimbrel {

namespace {
// Decoded in steps of this much, so the cap is checked long before memory is at stake.
constexpr std::size_t kStep = 64 * 1024;
// Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of the zlib
// ones.
constexpr int kGzipWindow = 16 + MAX_WBITS;
} // namespace

struct BodyDecoder::Stream {
    z_stream z{};
    bool open = false;
    ~Stream() {
        if (open)
            inflateEnd(&z);
    }
};

// A null result has two meanings, so callers must look at `supported`: true means the body needs
// no decoding, false that it cannot be decoded here. A list such as "gzip, br" matches no name and
// is unsupported.
std::unique_ptr<BodyDecoder> BodyDecoder::forEncoding(const QByteArray& contentEncoding,
                                                      bool* supported) {
    const QByteArray coding = contentEncoding.trimmed().toLower();
    *supported = true;
    if (coding.isEmpty() || coding == "identity")
        return nullptr;
    if (coding == "gzip" || coding == "x-gzip")
        return std::unique_ptr<BodyDecoder>(new BodyDecoder(Kind::Gzip));
    if (coding == "deflate")
        return std::unique_ptr<BodyDecoder>(new BodyDecoder(Kind::Deflate));
    // Stacked codings and the ones we never ask for (br, zstd, …).
    *supported = false;
    return nullptr;
}

// A failed start is not reported here; the stream stays closed and the first feed() returns
// Broken.
BodyDecoder::BodyDecoder(Kind kind) : m_stream(std::make_unique<Stream>()), m_kind(kind) {
    restart(kind == Kind::Gzip ? kGzipWindow : MAX_WBITS);
}

BodyDecoder::~BodyDecoder() = default;

// Ends the old stream before clearing it, or zlib's memory would leak. Clearing also wipes the
// input pointers, so callers set them again afterwards.
bool BodyDecoder::restart(int windowBits) {
    if (m_stream->open)
        inflateEnd(&m_stream->z);
    m_stream->z = z_stream{};
    m_stream->open = inflateInit2(&m_stream->z, windowBits) == Z_OK;
    return m_stream->open;
}

BodyDecoder::Status BodyDecoder::feed(QByteArrayView input, QByteArray& out, qint64 cap) {
    if (!m_stream->open) {
        m_error = QStringLiteral("the decoder could not start");
        return Status::Broken;
    }
    // Returns before m_started is set, so a body with no bytes at all still passes finish().
    if (input.isEmpty())
        return Status::Ok;
    const bool first = !m_started;
    m_started = true;
    z_stream& z = m_stream->z;
    if (m_ended) {
        // Bytes after a complete stream: a further gzip member, or damage.
        if (m_kind != Kind::Gzip) {
            m_error = QStringLiteral("data after the end of the deflate stream");
            return Status::Broken;
        }
        restart(kGzipWindow);
        m_ended = false;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    z.avail_in = uInt(input.size());
    std::array<char, kStep> buffer{};
    for (;;) {
        z.next_out = reinterpret_cast<Bytef*>(buffer.data());
        z.avail_out = uInt(buffer.size());
        const int result = inflate(&z, Z_NO_FLUSH);
        const auto produced = qint64(buffer.size() - z.avail_out);
        if (produced > 0) {
            // Checked before appending, so `out` never passes the cap. With a cap of 100000, a
            // first full step leaves 65536 bytes; a second would make 131072 and is refused whole.
            if (out.size() + produced > cap) {
                m_error = QStringLiteral("decodes to more than %1 bytes").arg(cap);
                return Status::TooLarge;
            }
            out.append(buffer.data(), produced);
        }
        if (result == Z_STREAM_END) {
            m_ended = true;
            if (z.avail_in == 0)
                return Status::Ok;
            if (m_kind != Kind::Gzip) {
                m_error = QStringLiteral("data after the end of the deflate stream");
                return Status::Broken;
            }
            // Another gzip member follows in the same input; its position is saved because
            // restart() clears it.
            Bytef* rest = z.next_in;
            const uInt left = z.avail_in;
            restart(kGzipWindow);
            m_ended = false;
            z.next_in = rest;
            z.avail_in = left;
            continue;
        }
        // The retry replays the input from its start, which works only on the first piece with
        // nothing decoded yet, since earlier pieces are not kept.
        if (result == Z_DATA_ERROR && m_kind == Kind::Deflate && first && !m_triedRaw &&
            out.isEmpty()) {
            // Some servers send "deflate" without its zlib wrapping.
            m_triedRaw = true;
            restart(-MAX_WBITS);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
            z.avail_in = uInt(input.size());
            continue;
        }
        // Reached when the previous step used up the input and exactly filled the buffer: zlib had
        // nothing more to give.
        if (result == Z_BUF_ERROR && z.avail_in == 0)
            return Status::Ok; // needs the next bytes
        if (result != Z_OK) {
            m_error =
                QStringLiteral("corrupt %1 data (%2)")
                    .arg(m_kind == Kind::Gzip ? QStringLiteral("gzip") : QStringLiteral("deflate"),
                         QString::fromLatin1(z.msg ? z.msg : "no detail"));
            return Status::Broken;
        }
        // A full buffer may mean more output is waiting inside zlib, so the loop ends only when
        // room was left over.
        if (z.avail_in == 0 && z.avail_out != 0)
            return Status::Ok;
    }
}

BodyDecoder::Status BodyDecoder::finish() {
    if (!m_started || m_ended)
        return Status::Ok;
    m_error = QStringLiteral("the coded body stops before its end");
    return Status::Broken;
}

} // namespace nimbrel
