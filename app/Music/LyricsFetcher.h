#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace nimbrel {

class HttpClient;

// One timed line of lyrics; empty text marks an instrumental gap.
struct LyricLine {
    double time = 0; // seconds from the start of the track
    QString text;

    friend bool operator==(const LyricLine&, const LyricLine&) = default;
};
using LyricLines = QList<LyricLine>;

// Where the two lyric services live. The defaults are the public services (Config).
struct LyricServices {
    QUrl lrclib;
    QUrl netease;
    QByteArray neteaseReferer; // the NetEase site origin, sent as Referer
    static LyricServices defaults();
};

// What a lookup is asked for.
struct LyricQuery {
    QString title;
    QString artist;
    QString album;
    double duration = 0; // seconds; 1 or less counts as unknown
};

// One LRCLIB track record.
struct LrcRecord {
    std::optional<QString> syncedLyrics;
    std::optional<bool> instrumental;
    std::optional<double> duration;
};

// One NetEase search hit.
struct NeteaseSong {
    qint64 id = 0;
    std::optional<QString> name;
    std::optional<double> dtMs;
};

// Synced lyrics from LRCLIB (exact lookup, then search) and NetEase (search, then lyric),
// over HttpClient. Holds no state of its own: the controller caches the answers. Each
// request has an 8 s deadline and a response cap; a failure of any kind counts as "nothing
// found" and the chain goes on.
class LyricsFetcher final : public QObject {
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 8000;
    static constexpr qint64 kMaxResponseBytes = 2 * 1024 * 1024;
    // A lyric body can be huge in theory; lines past this count are dropped.
    static constexpr qsizetype kMaxLines = 5000;

    LyricsFetcher(HttpClient& http, LyricServices services, QObject* parent = nullptr);

    // The whole chain: exact, search, NetEase. Calls `done` once, later, with the lines
    // (empty when nothing usable was found). Not called once the fetcher is destroyed.
    void lookup(const LyricQuery& query, std::function<void(LyricLines)> done);

    // ---- the pieces of the chain, public for tests ----
    void getExact(const LyricQuery& query, std::function<void(std::optional<LrcRecord>)> done);
    void searchBest(const LyricQuery& query, std::function<void(LyricLines)> done);
    void neteaseSynced(const LyricQuery& query, std::function<void(LyricLines)> done);

    // Time-tagged LRC text to sorted lines.
    static LyricLines parseLRC(const QString& text);
    static QUrl exactUrl(const QUrl& base, const LyricQuery& query);
    static QUrl searchUrl(const QUrl& base, const LyricQuery& query);
    static QByteArray neteaseSearchBody(const LyricQuery& query);
    // Index of the chosen record among LRCLIB search results, if any.
    static std::optional<qsizetype> chooseLrclib(const QList<LrcRecord>& records, double duration);
    static std::optional<qsizetype> chooseNetease(const QList<NeteaseSong>& songs,
                                                  const QString& title, double duration);
    // Lines without the credit lines (lyricist, composer, arranger, producer); empty when
    // three or fewer are left.
    static LyricLines withoutCredits(const LyricLines& lines);

private:
    void getBody(const QUrl& url, bool netease,
                 std::function<void(std::optional<QByteArray>)> done);
    void postBody(const QUrl& url, const QByteArray& body,
                  std::function<void(std::optional<QByteArray>)> done);

    HttpClient& m_http;
    LyricServices m_services;
};

// The answers of finished lookups by cache key. Emptied wholesale when a store finds more
// than kLimit entries, so it stays bounded without any eviction order.
class LyricsCache {
public:
    static constexpr qsizetype kLimit = 300;

    const LyricLines* find(const QString& key) const;
    void store(const QString& key, const LyricLines& lines);
    qsizetype size() const { return m_entries.size(); }

private:
    QHash<QString, LyricLines> m_entries;
};

} // namespace nimbrel
