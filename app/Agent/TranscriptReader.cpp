/*
 * Turns transcripts of JSON lines into titles, latest answers, model names and token counts, and
 * finds the rollout file of a Codex session. Each reading opens the file anew: a title comes from
 * its head, an answer or model from its tail read backwards, and a token count from the bytes past
 * a cursor kept per path. Lines that do not parse as JSON objects are passed over, as the last one
 * may still be half written. The caches and cursors share one mutex, held while the maps are used
 * but not while a transcript is read.
 */
#include "app/Agent/TranscriptReader.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace nimbrel {

// Only builds the name, without checking that the file exists. The leading slash is replaced too:
// home /home/me, cwd /work/app and session id abc give
// /home/me/.claude/projects/-work-app/abc.jsonl.
std::string inferredClaudeTranscriptPath(const std::string& homeDir, const std::string& sessionId,
                                         const std::string& cwd) {
    std::string folder = cwd;
    std::replace(folder.begin(), folder.end(), '/', '-');
    return homeDir + "/.claude/projects/" + folder + "/" + sessionId + ".jsonl";
}

namespace {

// A transcript named by an event is outside input: opened without blocking (a FIFO would
// otherwise hang the worker) and read only when it is a regular file. Every byte read is
// added to `counter`.
class Transcript {
public:
    Transcript(const std::string& path, std::atomic<std::uint64_t>& counter)
        : m_fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)), m_counter(counter) {
        struct stat st {};
        // The check uses the open descriptor, not the path, so it concerns the very file that
        // later reads use even if the path is replaced meanwhile. Anything but a regular file is
        // closed here, and -1 then marks the object as not open.
        if (m_fd >= 0 && (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(m_fd);
            m_fd = -1;
        }
        // The size is taken once. Tail reads and token counts work out their ranges from it, so
        // bytes appended later are left to a later call.
        if (m_fd >= 0)
            m_size = st.st_size;
    }
    ~Transcript() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // The object owns its descriptor; a copy would close it a second time, perhaps after the
    // number has been reused for another file.
    Transcript(const Transcript&) = delete;
    Transcript& operator=(const Transcript&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    qint64 size() const { return m_size; }

    // Up to `max` bytes at `offset` into `buffer`; fewer at the end of the file or on an
    // error.
    qint64 readInto(char* buffer, qint64 offset, qint64 max) const {
        qint64 done = 0;
        // pread may return less than asked for, so it is repeated until `max` bytes are there or
        // the file ends. It takes its position as an argument, so reads do not depend on each
        // other's order.
        while (done < max) {
            const ssize_t n =
                ::pread(m_fd, buffer + done, static_cast<size_t>(max - done), offset + done);
            // A signal that interrupts the call is no read error; the same range is asked for
            // again.
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += n;
        }
        m_counter += static_cast<std::uint64_t>(done);
        return done;
    }

    // Up to `max` bytes from `offset`; callers keep `max` small.
    QByteArray read(qint64 offset, qint64 max) const {
        // A negative `max` gives an empty array. The bytes start out uninitialised, and truncating
        // to the count really read keeps garbage out of the result.
        QByteArray out(static_cast<qsizetype>(std::max<qint64>(0, max)), Qt::Uninitialized);
        out.truncate(static_cast<qsizetype>(readInto(out.data(), offset, out.size())));
        return out;
    }

private:
    int m_fd = -1;
    qint64 m_size = 0;
    std::atomic<std::uint64_t>& m_counter;
};

// One malformed sequence rejects the whole text instead of leaving replacement characters in it.
std::optional<QString> decodeUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Trims spaces and tabs but keeps line breaks, as the lines are already split.
QString trimLine(const QString& line) {
    qsizetype b = 0, e = line.size();
    auto blank = [](QChar c) {
        return c.isSpace() && c != u'\n' && c != u'\r';
    };
    while (b < e && blank(line[b]))
        ++b;
    while (e > b && blank(line[e - 1]))
        --e;
    return line.mid(b, e - b);
}

// Counts user-perceived characters, so a letter with combining marks is kept or dropped whole. For
// "abc", count 2 stops at boundary 2 and gives "ab"; with count 5 the fourth step returns -1 and
// the whole text comes back.
QString firstGraphemes(const QString& text, int count) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            return text;
        end = next;
    }
    return text.left(end);
}

std::optional<QJsonObject> parseObject(const QString& line) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(line.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

// A user message usable as a title: trimmed, not empty, not markup such as a command echo.
std::optional<QString> humanReadable(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u'<'))
        return std::nullopt;
    return firstGraphemes(trimmed, TranscriptReader::kTitleChars);
}

std::optional<QString> userText(const QJsonObject& line) {
    const QJsonValue message = line.value(u"message");
    if (!message.isObject())
        return std::nullopt;
    const QJsonValue content = message.toObject().value(u"content");
    if (content.isArray()) {
        // The first usable text block wins. Blocks of another type and texts that humanReadable
        // refuses are skipped; if none is left, title() tries the next user record.
        for (const QJsonValue& block : content.toArray()) {
            const QJsonObject b = block.toObject();
            if (b.value(u"type").toString() == u"text" && b.value(u"text").isString())
                if (auto text = humanReadable(b.value(u"text").toString()))
                    return text;
        }
        return std::nullopt;
    }
    if (content.isString())
        return humanReadable(content.toString());
    return std::nullopt;
}

std::optional<QString> assistantText(const QJsonObject& line) {
    const QJsonValue message = line.value(u"message");
    if (!message.isObject())
        return std::nullopt;
    const QJsonValue content = message.toObject().value(u"content");
    if (content.isArray()) {
        QStringList texts;
        for (const QJsonValue& block : content.toArray()) {
            const QJsonObject b = block.toObject();
            if (b.value(u"type").toString() == u"text" && b.value(u"text").isString())
                texts << b.value(u"text").toString();
        }
        const QString joined = texts.join(u'\n');
        // An answer without text, such as one made of tool calls alone, counts as nothing, so
        // fromLatestAssistant goes on to an older record.
        if (joined.trimmed().isEmpty())
            return std::nullopt;
        return joined;
    }
    if (content.isString())
        return content.toString();
    return std::nullopt;
}

// The last 128 KiB as lines, last line first. The first line of a cut tail is a fragment:
// skipping to the first line feed keeps a multi-byte character cut in half from spoiling
// the whole read.
std::optional<QStringList> tailLinesReversed(const std::string& path,
                                             std::atomic<std::uint64_t>& counter) {
    const Transcript file(path, counter);
    if (!file.isOpen())
        return std::nullopt;
    // A file of 200000 bytes is read from 200000 - 131072 = 68928; one of up to 131072 bytes is
    // read whole and keeps its first line.
    const qint64 start = std::max<qint64>(0, file.size() - TranscriptReader::kTailBytes);
    QByteArray bytes = file.read(start, file.size() - start);
    if (start > 0) {
        // A tail without a line feed lies inside one line. It yields an empty list, not the
        // failure that an unreadable file gives.
        const qsizetype newline = bytes.indexOf('\n');
        bytes = newline < 0 ? QByteArray() : bytes.mid(newline + 1);
    }
    const auto text = decodeUtf8(bytes);
    if (!text)
        return std::nullopt;
    QStringList lines;
    const QStringList split = text->split(u'\n');
    for (auto it = split.rbegin(); it != split.rend(); ++it) {
        const QString line = trimLine(*it);
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

// Accepts only JSON numbers with a whole value: 12 and 12.0 give 12, while 12.5, the string "12"
// and a missing key give 0, so an odd field adds nothing to a sum.
qint64 integerOr0(const QJsonValue& value) {
    if (!value.isDouble())
        return 0;
    const double d = value.toDouble();
    return d == static_cast<double>(static_cast<qint64>(d)) ? static_cast<qint64>(d) : 0;
}

// Makes two spellings of a folder comparable: /work/./app/ and /work//app both become /work/app.
// It works on the text alone and does not resolve symbolic links. The length check keeps the root
// "/" from becoming empty.
QString normalisedFolder(const QString& path) {
    QString clean = QDir::cleanPath(path);
    if (clean.size() >= 2 && clean.endsWith(u'/'))
        clean.chop(1);
    return clean;
}

} // namespace

std::optional<std::string> TranscriptReader::title(const std::string& path) {
    {
        const std::lock_guard lock(m_mutex);
        // A cached summary is returned without opening the file, even if that has changed or gone
        // since, until clearCache().
        if (const auto it = m_summaryCache.find(path); it != m_summaryCache.end())
            return it->second;
    }
    const Transcript file(path, m_bytesRead);
    if (!file.isOpen())
        return std::nullopt;
    QByteArray bytes = file.read(0, kTitleHeadBytes);
    // A full head probably ends inside a line, so the text after the last line feed is dropped. A
    // shorter read reached the end of the file, and its last line is kept even without a line
    // feed.
    if (bytes.size() == kTitleHeadBytes) {
        const qsizetype newline = bytes.lastIndexOf('\n');
        if (newline >= 0)
            bytes.truncate(newline + 1);
    }
    const auto text = decodeUtf8(bytes);
    if (!text)
        return std::nullopt;
    std::optional<QString> user;
    for (const QString& raw : text->split(u'\n')) {
        const QString line = trimLine(raw);
        if (line.isEmpty())
            continue;
        const auto object = parseObject(line);
        if (!object || !object->value(u"type").isString())
            continue;
        const QString type = object->value(u"type").toString();
        if (type == u"summary") {
            const QJsonValue summary = object->value(u"summary");
            if (summary.isString() && !summary.toString().trimmed().isEmpty()) {
                // A summary ends the search at once and so beats a user message found earlier in
                // the head. It is kept as written, neither trimmed nor cut to kTitleChars.
                const std::string title = summary.toString().toStdString();
                const std::lock_guard lock(m_mutex);
                m_summaryCache[path] = title;
                return title;
            }
        } else if (type == u"user" && !user) {
            // `user` stays empty when the message has no usable text, so the next user record gets
            // its chance.
            user = userText(*object);
        }
    }
    // A title taken from a user message is not cached: a later call reads the head again and can
    // still find a summary.
    if (user)
        return user->toStdString();
    return std::nullopt;
}

namespace {
// The newest assistant record near the end of the transcript for which `pick` finds
// something.
template <typename Pick>
std::optional<std::string> fromLatestAssistant(const std::optional<QStringList>& lines, Pick pick) {
    if (!lines)
        return std::nullopt;
    // The lines come newest first, so the first hit is the latest one; a record for which `pick`
    // finds nothing gives way to an older one.
    for (const QString& line : *lines) {
        const auto object = parseObject(line);
        if (!object || object->value(u"type").toString() != u"assistant")
            continue;
        if (std::optional<std::string> found = pick(*object))
            return found;
    }
    return std::nullopt;
}
} // namespace

std::optional<std::string> TranscriptReader::latestAssistantText(const std::string& path) {
    return fromLatestAssistant(
        tailLinesReversed(path, m_bytesRead),
        [](const QJsonObject& object) -> std::optional<std::string> {
            const auto text = assistantText(object);
            if (!text)
                return std::nullopt;
            return firstGraphemes(text->trimmed(), kAnswerChars).toStdString();
        });
}

std::optional<std::string> TranscriptReader::latestAssistantModel(const std::string& path) {
    return fromLatestAssistant(tailLinesReversed(path, m_bytesRead),
                               [](const QJsonObject& object) -> std::optional<std::string> {
                                   // A missing or mistyped message becomes an empty object, so the
                                   // lookup ends in a value that is not a string and the record is
                                   // skipped.
                                   const QJsonValue model =
                                       object.value(u"message").toObject().value(u"model");
                                   if (!model.isString())
                                       return std::nullopt;
                                   return model.toString().toStdString();
                               });
}

// The cursors are kept by path alone and shared with newCodexUsageTokens: bytes counted in one
// format are not seen again by the other, so a path should stay with one format.
std::optional<std::int64_t> TranscriptReader::newUsageTokens(const std::string& path) {
    return newTokens(path, UsageFormat::claude);
}

std::optional<std::int64_t> TranscriptReader::newCodexUsageTokens(const std::string& path) {
    return newTokens(path, UsageFormat::codex);
}

namespace {

// The tokens one complete line adds: the usage of a Claude answer, or a Codex turn's usage
// less its cached input.
std::int64_t lineTokens(const QByteArray& line, bool codex) {
    // A plain search for the quoted key spares most lines the far dearer JSON parse. It may also
    // hit the key elsewhere in a line; the lookups below then find no numbers and add 0.
    if (!line.contains(codex ? QByteArrayLiteral("\"last_token_usage\"")
                             : QByteArrayLiteral("\"usage\"")))
        return 0;
    // The parser rejects text that is not UTF-8, so such a line counts nothing.
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return 0;
    const QJsonObject object = doc.object();
    if (!codex) {
        const QJsonObject usage = object.value(u"message").toObject().value(u"usage").toObject();
        return integerOr0(usage.value(u"input_tokens")) + integerOr0(usage.value(u"output_tokens"));
    }
    const QJsonObject usage = object.value(u"payload")
                                  .toObject()
                                  .value(u"info")
                                  .toObject()
                                  .value(u"last_token_usage")
                                  .toObject();
    // With 1000 input tokens, 800 of them cached, and 50 output tokens the line adds 200 + 50 =
    // 250. A cached count above the input is held at 0 so it cannot eat into the output.
    const qint64 input = integerOr0(usage.value(u"input_tokens"));
    const qint64 cached = integerOr0(usage.value(u"cached_input_tokens"));
    return std::max<qint64>(input - cached, 0) + integerOr0(usage.value(u"output_tokens"));
}

// The size of one read while counting tokens; the buffer is reused, so memory does not grow with
// the pass.
constexpr qint64 kChunkBytes = 1 << 20;

} // namespace

// The default limits go through the other constructor too, which keeps the line limit below the
// pass limit: a pass of 10 bytes with lines of 50 becomes 10 and 9.
TranscriptReader::TranscriptReader(std::string homeDir)
    : TranscriptReader(std::move(homeDir), Limits{}) {}

// A line must fit in a pass with room to spare, or an unfinished one would be read again
// on every pass without ever being passed over.
TranscriptReader::TranscriptReader(std::string homeDir, Limits limits)
    : m_homeDir(std::move(homeDir)), m_limits{std::max<qint64>(limits.passBytes, 2),
                                              std::clamp<qint64>(
                                                  limits.lineBytes, 1,
                                                  std::max<qint64>(limits.passBytes, 2) - 1)} {}

// Adds up the lines completed since the cursor, reading at most one pass, and then stores where
// the next call starts. The sum is therefore only what is new, and a caller who wants a total has
// to add the results up.
std::optional<std::int64_t> TranscriptReader::newTokens(const std::string& path,
                                                        UsageFormat format) {
    const Transcript file(path, m_bytesRead);
    if (!file.isOpen())
        return std::nullopt;
    const quint64 end = static_cast<quint64>(file.size());
    UsageCursor cursor;
    {
        const std::lock_guard lock(m_mutex);
        if (const auto it = m_usageCursors.find(path); it != m_usageCursors.end())
            cursor = it->second;
    }
    // An equal size is not noticed as a replacement; only a file now shorter than the cursor is.
    if (cursor.offset > end) // replaced or shortened: count it again from the start
        cursor = {};
    // Nothing new is an answer of 0, unlike the missing value of a file that cannot be opened.
    if (cursor.offset >= end)
        return 0;
    const quint64 stop =
        std::min<quint64>(end, cursor.offset + static_cast<quint64>(m_limits.passBytes));
    const bool codex = format == UsageFormat::codex;
    std::int64_t sum = 0;
    QByteArray chunk(kChunkBytes, Qt::Uninitialized);
    QByteArray line; // the current line so far, while it is short enough to keep
    // When the last pass ended inside an overlong line, this one starts by discarding bytes up to
    // the next line feed.
    bool inLong = cursor.inLongLine;
    quint64 pos = cursor.offset;
    quint64 lineStart = cursor.offset; // just past the last line feed seen
    while (pos < stop) {
        const qint64 want = static_cast<qint64>(std::min<quint64>(kChunkBytes, stop - pos));
        const qint64 n = file.readInto(chunk.data(), static_cast<qint64>(pos), want);
        // The file may have shrunk since it was opened, or the read failed. The lines finished so
        // far still count, and the cursor goes no further than what was read.
        if (n <= 0)
            break;
        const char* data = chunk.constData();
        qint64 i = 0;
        while (i < n) {
            const auto* feed = static_cast<const char*>(std::memchr(data + i, '\n', n - i));
            const qint64 pieceEnd = feed ? feed - data : n;
            if (!inLong) {
                // Tested before appending, so `line` never outgrows the limit. With a limit of 10,
                // 6 bytes kept and a piece of 5 make 11 and the line is given up; exactly 10 would
                // still count.
                if (line.size() + (pieceEnd - i) > m_limits.lineBytes) {
                    inLong = true;
                    line.clear();
                    line.squeeze();
                } else {
                    line.append(data + i, pieceEnd - i);
                }
            }
            // The line goes on in the next chunk; what is kept of it stays in `line`.
            if (!feed)
                break;
            if (!inLong)
                sum += lineTokens(line, codex);
            line.clear();
            inLong = false;
            i = pieceEnd + 1;
            // With `pos` 1000 and a line feed at index 49 of the chunk, the next line starts at
            // 1050.
            lineStart = pos + static_cast<quint64>(i);
        }
        pos += static_cast<quint64>(n);
    }
    // A short unfinished line is read again once its line feed is there; an overlong one
    // is passed over for good, so its bytes are never read twice.
    const UsageCursor next{inLong ? pos : lineStart, inLong};
    {
        const std::lock_guard lock(m_mutex);
        // If the pass ended at 1200 with the last line begun at 1050, the cursor becomes 1050 for
        // a short line, or 1200 with the flag set for an overlong one.
        m_usageCursors[path] = next;
    }
    return sum;
}

std::optional<std::string>
TranscriptReader::codexRolloutPath(const std::string& sessionId,
                                   const std::optional<std::string>& cwd) {
    // Codex session ids are UUIDs; anything much shorter would match unrelated file names.
    constexpr std::size_t kMinIdLength = 8;
    // The null byte keeps the pairs "ab", "c" and "a", "bc" apart. A missing and an empty cwd
    // share a key, which is right because both skip the folder search.
    const std::string cacheKey = sessionId + '\0' + cwd.value_or("");
    {
        const std::lock_guard lock(m_mutex);
        if (const auto it = m_rolloutCache.find(cacheKey); it != m_rolloutCache.end()) {
            // A remembered file that has been deleted or moved is forgotten, and the search below
            // runs at once.
            if (QFileInfo(QString::fromStdString(it->second)).isFile())
                return it->second;
            m_rolloutCache.erase(it);
        }
        // The first miss stores 0. The next five calls count to 1 through 5 and return early, the
        // sixth searches again, and after another miss the count runs on to 12.
        if (const auto miss = m_rolloutMisses.find(cacheKey); miss != m_rolloutMisses.end())
            if (++miss->second % kRolloutRetryEvery != 0)
                return std::nullopt;
    }
    const QString root = QString::fromStdString(m_homeDir) + QStringLiteral("/.codex/sessions");
    if (!QFileInfo(root).isDir())
        return std::nullopt;
    const QString id = QString::fromStdString(sessionId);
    struct Candidate {
        QString path;
        QDateTime modified;
    };
    std::vector<Candidate> candidates;
    std::optional<QString> found;
    QDirIterator it(root, QStringList{QStringLiteral("*.jsonl")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Only the part below the root is compared, so a home folder whose own name holds the text
        // cannot match every file.
        if (!path.mid(root.size()).contains(QLatin1String("rollout-")))
            continue;
        if (sessionId.size() >= kMinIdLength && path.mid(root.size()).contains(id)) {
            found = path;
            break;
        }
        // Files that do not carry the id are kept for the comparison by folder.
        candidates.push_back({path, it.fileInfo().lastModified()});
    }
    if (!found && cwd && !cwd->empty()) {
        const QString wanted = normalisedFolder(QString::fromStdString(*cwd));
        // Newest first, so that the folder's latest session wins and only the kCodexCandidates
        // most recent files are opened.
        std::stable_sort(
            candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.modified > b.modified; });
        const int n = std::min<int>(kCodexCandidates, static_cast<int>(candidates.size()));
        for (int i = 0; i < n && !found; ++i) {
            const Transcript file(candidates[i].path.toStdString(), m_bytesRead);
            if (!file.isOpen())
                continue;
            // Only the first line is wanted. One that does not fit in kCodexHeadBytes is cut,
            // fails to parse and rules the candidate out.
            QByteArray head = file.read(0, kCodexHeadBytes);
            const qsizetype newline = head.indexOf('\n');
            if (newline >= 0)
                head.truncate(newline);
            const auto text = decodeUtf8(head);
            if (!text)
                continue;
            const auto object = parseObject(*text);
            if (!object)
                continue;
            const QJsonValue folder = object->value(u"payload").toObject().value(u"cwd");
            if (folder.isString() && normalisedFolder(folder.toString()) == wanted)
                found = candidates[i].path;
        }
    }
    const std::lock_guard lock(m_mutex);
    if (!found) {
        // try_emplace leaves an existing count alone; setting it to 0 would also work but restart
        // the rhythm.
        m_rolloutMisses.try_emplace(cacheKey, 0);
        return std::nullopt;
    }
    m_rolloutMisses.erase(cacheKey);
    const std::string result = found->toStdString();
    m_rolloutCache[cacheKey] = result;
    return result;
}

// Without cursors the next token count of each file starts at its beginning and returns tokens
// already reported. bytesRead() is not reset.
void TranscriptReader::clearCache() {
    const std::lock_guard lock(m_mutex);
    m_summaryCache.clear();
    m_usageCursors.clear();
    m_rolloutCache.clear();
    m_rolloutMisses.clear();
}

} // namespace nimbrel
