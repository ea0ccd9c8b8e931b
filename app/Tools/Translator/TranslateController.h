#pragma once

#include "platform/Http/HttpClient.h"
#include "platform/Time/Scheduler.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

namespace nimbrel {

class Pasteboard;
class Settings;

// What one reply of the translation service says: the translation and the detected source
// language, or nothing when the reply holds no translation.
struct TranslateReply {
    QString translation;
    QString detected;
};

// The translator: the text being edited, the last translation and its detected language,
// and the busy and failure flags. translate() waits until the text has rested 0.4 s, then
// sends one request; a newer call supersedes an older one, whose answer is then dropped
// even when it arrives later. A failure keeps the previous translation. Nothing is saved.
//
// The island's instance is made by the application with its HTTP client; one made from QML
// (the settings pane's preview) takes the process's own. Main thread only.
class TranslateController : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("app/Settings/Settings.h")
    QML_ELEMENT
    Q_PROPERTY(QString input READ input WRITE setInput NOTIFY inputChanged)
    Q_PROPERTY(QString output READ output NOTIFY outputChanged)
    Q_PROPERTY(QString detected READ detected NOTIFY detectedChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY failedChanged)

public:
    static constexpr std::chrono::milliseconds kDebounce{400};
    static constexpr std::chrono::milliseconds kTimeout{60000};
    static constexpr qint64 kMaxReplyBytes = 1024 * 1024;

    // The service's base address: Config's host, or a loopback http address given in
    // NIMBREL_TRANSLATE_HOST (tests); any other value there is ignored.
    static QUrl defaultEndpoint();

    explicit TranslateController(QObject* parent = nullptr);
    TranslateController(HttpClient& http, Scheduler& scheduler, QUrl endpoint,
                        QObject* parent = nullptr);
    ~TranslateController() override;

    QString input() const { return m_input; }
    void setInput(const QString& input);
    QString output() const { return m_output; }
    QString detected() const { return m_detected; }
    bool loading() const { return m_loading; }
    bool failed() const { return m_failed; }

    Q_INVOKABLE void translate(const QString& text, const QString& from, const QString& to);

    // The panel's actions. Paste replaces the whole input with the pasteboard's text (when
    // it has some); copy puts the translation on the pasteboard. The swap exchanges the
    // two language settings of `settings` (not while the source is "auto") and makes the
    // last translation the text to translate back.
    Q_INVOKABLE void pasteInput();
    Q_INVOKABLE void copyResult();
    Q_INVOKABLE void swapLanguages(nimbrel::Settings* settings);
    // The result area's title for the target language `to`.
    Q_INVOKABLE QString resultTitle(const QString& to) const;

    // The pasteboard of paste and copy; the system's unless a test sets another.
    void setPasteboard(Pasteboard* pasteboard) { m_pasteboard = pasteboard; }

    // The request for `text` (already trimmed) from `from` to `to`.
    QUrl requestUrl(const QString& text, const QString& from, const QString& to) const;
    // Reads a reply body; nothing when it is not JSON or holds no translation of a
    // non-empty `text`.
    static std::optional<TranslateReply> parseReply(const QByteArray& body, const QString& text);

signals:
    void inputChanged();
    void outputChanged();
    void detectedChanged();
    void loadingChanged();
    void failedChanged();

private:
    void fetch(const QString& text, const QString& from, const QString& to, quint64 job);
    void setLoading(bool on);
    void setFailed(bool on);
    void cancelJob();

    HttpClient* m_http;
    Pasteboard* m_pasteboard = nullptr;
    Scheduler& m_scheduler;
    QUrl m_endpoint;
    QString m_input;
    QString m_output;
    QString m_detected;
    bool m_loading = false;
    bool m_failed = false;
    // The current job: its number, its debounce and its request while one runs.
    quint64 m_job = 0;
    ScopedTask m_debounce;
    HttpRequestId m_request = 0;
};

} // namespace nimbrel
