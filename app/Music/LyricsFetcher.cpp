/*
 * Finds time-tagged lyrics by asking up to three sources in turn and stopping at the first that
 * yields lines. lookup() drives the chain through nested callbacks: an exact record, a search on
 * the same service, then a second service that needs one request to find a song id and another for
 * its text. Failed requests and unusable replies turn into empty results, which is what moves the
 * chain on. Replies are guarded by a QPointer, since the fetcher may be destroyed while a request
 * is out. The cache at the end stands apart: no step of the chain reads or fills it.
 */
#include "app/Music/LyricsFetcher.h"

#include "app/Music/MusicLog.h"
#include "app/Music/NowPlaying.h"
#include "platform/Http/HttpClient.h"
#include "platform/Storage/Config.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace nimbrel {

namespace {

// LRCLIB asks clients to name themselves.
const QByteArray kLrclibAgent = "Nimbrel (Linux)";
const QByteArray kNeteaseAgent = "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7)";
// Matched anywhere in a line by withoutCredits(), so a sung line that contains one of these words
// is removed as well.
const QStringList kCreditMarkers = {QStringLiteral("作词"), QStringLiteral("作曲"),
                                    QStringLiteral("编曲"), QStringLiteral("制作")};

// Strips trailing slashes from the base first, because `path` brings its own leading one: "/x/"
// with "/api/get" becomes "/x/api/get". Any path prefix of the base is kept.
QUrl withPath(const QUrl& base, const QString& path) {
    QUrl url = base;
    QString basePath = base.path();
    while (basePath.endsWith(u'/'))
        basePath.chop(1);
    url.setPath(basePath + path);
    return url;
}

// Decides between two ways of matching. With a known duration the choosers compare lengths;
// without one they fall back to the first usable record or to the song name. NaN and infinity
// count as unknown, so they never reach the distance arithmetic or the URL.
bool hasDuration(double duration) {
    return std::isfinite(duration) && duration > 1;
}

QString trimSpacesAndTabs(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(start, end - start);
}

// Only a value that is no object fails. A field of the wrong type is left unset, so the choosers
// can tell "not given" from a real value such as false or 0.
std::optional<LrcRecord> recordFrom(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    LrcRecord r;
    if (o.value(u"syncedLyrics").isString())
        r.syncedLyrics = o.value(u"syncedLyrics").toString();
    if (o.value(u"instrumental").isBool())
        r.instrumental = o.value(u"instrumental").toBool();
    if (o.value(u"duration").isDouble())
        r.duration = o.value(u"duration").toDouble();
    return r;
}

bool usableSynced(const LrcRecord& r) {
    return r.syncedLyrics && !r.syncedLyrics->isEmpty();
}

} // namespace

LyricServices LyricServices::defaults() {
    return {QUrl(QString::fromLatin1(Config::kLyricsLrclibBase)),
            QUrl(QString::fromLatin1(Config::kLyricsNeteaseBase)),
            QByteArray(Config::kLyricsNeteaseOrigin)};
}

LyricsFetcher::LyricsFetcher(HttpClient& http, LyricServices services, QObject* parent)
    : QObject(parent), m_http(http), m_services(std::move(services)) {}

// ---- pure parts --------------------------------------------------------------------------

LyricLines LyricsFetcher::parseLRC(const QString& text) {
    // The fraction may follow a dot or a colon, so both [01:02.50] and [01:02:50] match. Tags such
    // as [ar:Name] do not match, which makes header lines drop out below for having no times.
    static const QRegularExpression tag(
        QStringLiteral(R"(\[([0-9]{1,3}):([0-9]{1,2}(?:[.:][0-9]{1,3})?)\])"));
    // A "\r\n" pair splits twice and leaves an empty piece between, which is harmless because a
    // piece without a time tag is skipped.
    static const QRegularExpression lineBreak(
        QStringLiteral("[\\n\\r\\x{000B}\\x{000C}\\x{0085}\\x{2028}\\x{2029}]"));
    if (!tag.isValid() || !lineBreak.isValid())
        return {};
    LyricLines lines;
    for (const QString& line : text.split(lineBreak)) {
        qsizetype cursor = 0;
        QList<double> times;
        auto it = tag.globalMatch(line);
        while (it.hasNext()) {
            const auto m = it.next();
            // Tags count only while they follow one another from the start of the line. In
            // "[00:10][00:50]La [00:20]" the third starts past the cursor, so it ends the loop and
            // stays part of the words.
            if (m.capturedStart() != cursor)
                break;
            cursor = m.capturedEnd();
            bool ok = false;
            const double minutes = m.captured(1).toDouble(&ok);
            const double m1 = ok ? minutes : 0;
            QString secText = m.captured(2);
            // Makes the colon form readable as a decimal number: [01:02:50] turns into 1 * 60 +
            // 2.50 = 62.5 seconds.
            secText.replace(u':', u'.');
            const double seconds = secText.toDouble(&ok);
            times.append(m1 * 60 + (ok ? seconds : 0));
        }
        if (times.isEmpty())
            continue;
        const QString words = trimSpacesAndTabs(line.mid(cursor));
        // A line with several tags is a repeated one, and becomes one entry per time with the same
        // words.
        for (double t : times) {
            // The cap is applied in text order, before sorting, so the entries lost are those
            // written last in the text, not necessarily those latest in the song.
            if (lines.size() >= kMaxLines)
                break;
            lines.append({t, words});
        }
    }
    // Repeated lines put times out of order, and LyricTiming::lineIndexAt() needs them sorted. The
    // sort is stable so that lines sharing a time keep their order in the text.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const LyricLine& a, const LyricLine& b) { return a.time < b.time; });
    return lines;
}

QUrl LyricsFetcher::exactUrl(const QUrl& base, const LyricQuery& query) {
    QList<std::pair<QString, QString>> items{{QStringLiteral("track_name"), query.title},
                                             {QStringLiteral("artist_name"), query.artist}};
    if (!query.album.isEmpty())
        items.append({QStringLiteral("album_name"), query.album});
    // Sent as whole seconds, and left out entirely when unknown.
    if (hasDuration(query.duration))
        items.append({QStringLiteral("duration"), QString::number(roundHalfAway(query.duration))});
    return HttpClient::withQuery(withPath(base, QStringLiteral("/api/get")), items);
}

QUrl LyricsFetcher::searchUrl(const QUrl& base, const LyricQuery& query) {
    QList<std::pair<QString, QString>> items{{QStringLiteral("track_name"), query.title}};
    if (!query.artist.isEmpty())
        items.append({QStringLiteral("artist_name"), query.artist});
    return HttpClient::withQuery(withPath(base, QStringLiteral("/api/search")), items);
}

QByteArray LyricsFetcher::neteaseSearchBody(const LyricQuery& query) {
    const QString text = query.artist.isEmpty() ? query.title : query.title + u' ' + query.artist;
    // Percent-encoding keeps a title from breaking the form: "A&B" is sent as "A%26B" and cannot
    // start a new field.
    return "s=" + QUrl::toPercentEncoding(text) + "&type=1&limit=8&offset=0";
}

std::optional<qsizetype> LyricsFetcher::chooseLrclib(const QList<LrcRecord>& records,
                                                     double duration) {
    // With a known duration the closest record within 4 seconds wins, and the strict comparison
    // leaves ties to the earlier one. For 200 seconds and records of 203, 199 and 201, the
    // distances 3, 1 and 1 choose index 1.
    std::optional<qsizetype> best;
    double bestDistance = 0;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const LrcRecord& r = records[i];
        if (!usableSynced(r))
            continue;
        if (!hasDuration(duration))
            return i;
        if (!r.duration)
            continue;
        const double distance = std::abs(*r.duration - duration);
        if (distance <= 4 && (!best || distance < bestDistance)) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

std::optional<qsizetype> LyricsFetcher::chooseNetease(const QList<NeteaseSong>& songs,
                                                      const QString& title, double duration) {
    std::optional<qsizetype> best;
    double bestDistance = 0;
    for (qsizetype i = 0; i < songs.size(); ++i) {
        const NeteaseSong& s = songs[i];
        // Without a duration only an equal name, ignoring case, is accepted, and the first such
        // song wins. With one, the name is not compared at all and the length alone decides.
        if (!hasDuration(duration)) {
            if (s.name.value_or(QString()).compare(title, Qt::CaseInsensitive) == 0)
                return i;
            continue;
        }
        if (!s.dtMs)
            continue;
        // The song's length is in milliseconds and the query's in seconds: 201500 against 200 is a
        // distance of 1.5.
        const double distance = std::abs(*s.dtMs / 1000.0 - duration);
        if (distance <= 4 && (!best || distance < bestDistance)) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

LyricLines LyricsFetcher::withoutCredits(const LyricLines& lines) {
    LyricLines kept;
    for (const LyricLine& line : lines) {
        const bool credit = std::any_of(kCreditMarkers.begin(), kCreditMarkers.end(),
                                        [&](const QString& m) { return line.text.contains(m); });
        if (!credit)
            kept.append(line);
    }
    if (kept.size() <= 3)
        return {};
    return kept;
}

// ---- requests ----------------------------------------------------------------------------

namespace {
// Every lyric request: the same time-out and size cap; answers other than 200 count as none.
HttpRequest lyricRequest(const QUrl& url, HttpHeaders headers) {
    HttpRequest request;
    request.url = url;
    request.timeout = std::chrono::milliseconds(LyricsFetcher::kTimeoutMs);
    request.maxResponseBytes = LyricsFetcher::kMaxResponseBytes;
    request.headers = std::move(headers);
    return request;
}

// Adapts a reply handler to the HTTP client. If the fetcher is gone, `done` is dropped without a
// call, so the steps built on it stop silently. An empty body with status 200 is still passed on
// as a body and left to the JSON checks.
auto bodyOrNothing(QPointer<LyricsFetcher> self,
                   std::function<void(std::optional<QByteArray>)> done) {
    return [self, done = std::move(done)](const HttpResponse& response) {
        if (!self)
            return;
        if (response.error != HttpError::None || response.status != 200) {
            done(std::nullopt);
            return;
        }
        done(response.body);
    };
}
} // namespace

void LyricsFetcher::getBody(const QUrl& url, bool netease,
                            std::function<void(std::optional<QByteArray>)> done) {
    // `netease` only selects the headers; the time limit and size cap are the same for both
    // services.
    const HttpRequest request =
        lyricRequest(url, netease ? HttpHeaders{{"User-Agent", kNeteaseAgent},
                                                {"Referer", m_services.neteaseReferer}}
                                  : HttpHeaders{{"User-Agent", kLrclibAgent}});
    m_http.get(request, bodyOrNothing(this, std::move(done)));
}

void LyricsFetcher::postBody(const QUrl& url, const QByteArray& body,
                             std::function<void(std::optional<QByteArray>)> done) {
    const HttpRequest request =
        lyricRequest(url, {{"User-Agent", kNeteaseAgent}, {"Referer", m_services.neteaseReferer}});
    m_http.post(request, body, "application/x-www-form-urlencoded",
                bodyOrNothing(this, std::move(done)));
}

void LyricsFetcher::getExact(const LyricQuery& query,
                             std::function<void(std::optional<LrcRecord>)> done) {
    getBody(exactUrl(m_services.lrclib, query), false,
            [done = std::move(done)](std::optional<QByteArray> body) {
                if (!body) {
                    done(std::nullopt);
                    return;
                }
                // Text that is not JSON gives a null document, which is no object, so it ends as
                // "no record" like a failed request.
                const QJsonDocument doc = QJsonDocument::fromJson(*body);
                done(doc.isObject() ? recordFrom(doc.object()) : std::nullopt);
            });
}

void LyricsFetcher::searchBest(const LyricQuery& query, std::function<void(LyricLines)> done) {
    // A title alone could match a different song, so at least an artist or a duration is required.
    // In that case `done` runs before this method returns.
    if (query.artist.isEmpty() && !hasDuration(query.duration)) {
        done({});
        return;
    }
    const double duration = query.duration;
    getBody(searchUrl(m_services.lrclib, query), false,
            [done = std::move(done), duration](std::optional<QByteArray> body) {
                if (!body) {
                    done({});
                    return;
                }
                const QJsonDocument doc = QJsonDocument::fromJson(*body);
                if (!doc.isArray()) {
                    done({});
                    return;
                }
                QList<LrcRecord> records;
                for (const QJsonValue& v : doc.array()) {
                    auto r = recordFrom(v);
                    if (!r) {
                        done({}); // one malformed element spoils the reply
                        return;
                    }
                    records.append(*r);
                }
                const auto chosen = chooseLrclib(records, duration);
                // A chosen record has passed usableSynced(), so its text is present here. It may
                // still hold no time tags, and then the result is empty.
                done(chosen ? parseLRC(*records[*chosen].syncedLyrics) : LyricLines{});
            });
}

void LyricsFetcher::neteaseSynced(const LyricQuery& query, std::function<void(LyricLines)> done) {
    if (query.artist.isEmpty() && !hasDuration(query.duration)) {
        done({});
        return;
    }
    QPointer<LyricsFetcher> self(this);
    const QString title = query.title;
    const double duration = query.duration;
    postBody(
        withPath(m_services.netease, QStringLiteral("/api/cloudsearch/pc")),
        neteaseSearchBody(query),
        [self, title, duration, done = std::move(done)](std::optional<QByteArray> body) {
            if (!body || !self) {
                done({});
                return;
            }
            const QJsonDocument doc = QJsonDocument::fromJson(*body);
            // Asking a missing or mistyped level for a key gives an undefined value rather than an
            // error, so the one array check below covers every level.
            const QJsonValue songsValue = doc.object().value(u"result").toObject().value(u"songs");
            if (!doc.isObject() || !songsValue.isArray()) {
                done({});
                return;
            }
            QList<NeteaseSong> songs;
            for (const QJsonValue& v : songsValue.toArray()) {
                const QJsonObject o = v.toObject();
                const QJsonValue id = o.value(u"id");
                // An id must be a whole number; anything else spoils the reply.
                if (!v.isObject() || !id.isDouble() || id.toDouble() != std::floor(id.toDouble()) ||
                    std::abs(id.toDouble()) > 9.0e15) {
                    done({});
                    return;
                }
                NeteaseSong song;
                // The conversion loses nothing: the value is known to be whole, and the 9.0e15
                // limit lies below 2^53, up to which a double holds each integer exactly.
                song.id = qint64(id.toDouble());
                if (o.value(u"name").isString())
                    song.name = o.value(u"name").toString();
                if (o.value(u"dt").isDouble())
                    song.dtMs = o.value(u"dt").toDouble();
                songs.append(song);
            }
            const auto chosen = chooseNetease(songs, title, duration);
            if (!chosen) {
                done({});
                return;
            }
            QUrl url = withPath(self->m_services.netease, QStringLiteral("/api/song/lyric"));
            url.setQuery(QStringLiteral("id=%1&lv=-1&kv=-1&tv=-1").arg(songs[*chosen].id));
            // The search reply carries no lyrics, so a second request fetches them by id. `done`
            // is copied into the inner callback, as the outer one may be gone by the time the
            // answer comes.
            self->getBody(url, true, [done](std::optional<QByteArray> lyricBody) {
                if (!lyricBody) {
                    done({});
                    return;
                }
                const QJsonDocument lyricDoc = QJsonDocument::fromJson(*lyricBody);
                const QJsonValue lyric = lyricDoc.object().value(u"lrc").toObject().value(u"lyric");
                if (!lyric.isString() || lyric.toString().isEmpty()) {
                    done({});
                    return;
                }
                done(withoutCredits(parseLRC(lyric.toString())));
            });
        });
}

// Each step starts only after the one before has come back empty, so at most one request is out
// per lookup.
void LyricsFetcher::lookup(const LyricQuery& query, std::function<void(LyricLines)> done) {
    if (query.title.isEmpty()) {
        done({});
        return;
    }
    QPointer<LyricsFetcher> self(this);
    getExact(query, [self, query, done = std::move(done)](std::optional<LrcRecord> record) {
        if (!self)
            return;
        if (record && usableSynced(*record)) {
            LyricLines lines = parseLRC(*record->syncedLyrics);
            // Synced text without a single time tag parses to nothing, and the chain then goes on
            // to the search.
            if (!lines.isEmpty()) {
                done(lines);
                return;
            }
        }
        // A track marked instrumental ends the chain here, sparing the other requests. It is
        // tested after the synced text, so lines that were found win over the mark.
        if (record && record->instrumental.value_or(false)) {
            done({});
            return;
        }
        self->searchBest(query, [self, query, done](LyricLines lines) {
            if (!self)
                return;
            if (!lines.isEmpty()) {
                done(lines);
                return;
            }
            // The last step reports straight to `done`, whether it found lines or not.
            self->neteaseSynced(query, done);
        });
    });
}

// ---- cache -------------------------------------------------------------------------------

const LyricLines* LyricsCache::find(const QString& key) const {
    // Null means the key is not stored, while a stored empty list is an answer of its own: looked
    // up, nothing found. The pointer leads into the hash, so use it before the next store().
    const auto it = m_entries.constFind(key);
    return it == m_entries.constEnd() ? nullptr : &it.value();
}

void LyricsCache::store(const QString& key, const LyricLines& lines) {
    // Tested before the insert, so the cache can reach 301 entries; the next store then empties it
    // and leaves just the new one, even if its key was already there.
    if (m_entries.size() > kLimit)
        m_entries.clear();
    m_entries.insert(key, lines);
}

} // namespace nimbrel
