/*
 * Turns text into a translation through one debounced HTTP request at a time and publishes the
 * result as properties. `translate()` starts a numbered job, the scheduler later calls `fetch()`,
 * and the reply passes through `parseReply()` before the output changes. Each new job raises
 * `m_job`, and both the delayed call and the reply compare their own number with it, so outdated
 * work ends without touching the state. Editing the input alone starts nothing here; a caller has
 * to call `translate()`.
 */
#include "app/Tools/Translator/TranslateController.h"

#include "app/Localization/L10n.h"
#include "app/Settings/Settings.h"
#include "app/Tools/ToolsLog.h"
#include "app/Tools/Translator/TransLang.h"
#include "platform/Pasteboard/QtPasteboard.h"
#include "platform/Storage/Config.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace nimbrel {

namespace {

// The client of controllers made from QML, living as long as the application.
HttpClient& processClient() {
    // Made on the first call and then reused. The application deletes it as its child, so it must
    // not be used after the application is gone.
    static HttpClient* client = [] {
        auto* c = new HttpClient();
        c->setParent(QCoreApplication::instance());
        return c;
    }();
    return *client;
}

} // namespace

QUrl TranslateController::defaultEndpoint() {
    const QUrl override(qEnvironmentVariable("NIMBREL_TRANSLATE_HOST"), QUrl::StrictMode);
    if (override.isValid() && override.scheme() == QLatin1String("http") &&
        (override.host() == QLatin1String("127.0.0.1") ||
         override.host() == QLatin1String("localhost")))
        return override;
    return QUrl(QString::fromLatin1(Config::kTranslateBase));
}

TranslateController::TranslateController(QObject* parent)
    : TranslateController(processClient(), Scheduler::main(), defaultEndpoint(), parent) {}

TranslateController::TranslateController(HttpClient& http, Scheduler& scheduler, QUrl endpoint,
                                         QObject* parent)
    : QObject(parent), m_http(&http), m_scheduler(scheduler), m_endpoint(std::move(endpoint)) {}

// The delayed call and the reply callback both hold `this`, so neither may be left running. The
// HTTP client must still exist here if a request is open.
TranslateController::~TranslateController() {
    cancelJob();
}

void TranslateController::setInput(const QString& input) {
    if (input == m_input)
        return;
    m_input = input;
    emit inputChanged();
}

void TranslateController::setLoading(bool on) {
    if (on == m_loading)
        return;
    m_loading = on;
    emit loadingChanged();
}

void TranslateController::setFailed(bool on) {
    if (on == m_failed)
        return;
    m_failed = on;
    emit failedChanged();
}

void TranslateController::cancelJob() {
    // Raising the number first makes older callbacks do nothing even if they still run. A request
    // id of 0 means that no request is open.
    ++m_job;
    m_debounce.cancel();
    // Its answer would be dropped anyway; this only spares the network.
    if (const HttpRequestId request = std::exchange(m_request, 0))
        m_http->cancel(request);
}

void TranslateController::translate(const QString& text, const QString& from, const QString& to) {
    cancelJob();
    const QString trimmed = text.trimmed();
    // Blank text clears the last result, unlike a failure, which keeps it. The busy flag is reset
    // here because the cancelled job will no longer do so.
    if (trimmed.isEmpty()) {
        if (!m_output.isEmpty()) {
            m_output.clear();
            emit outputChanged();
        }
        if (!m_detected.isEmpty()) {
            m_detected.clear();
            emit detectedChanged();
        }
        setFailed(false);
        setLoading(false);
        return;
    }
    // Busy from the start of the wait, not from the request, so the flag stays on without a gap
    // while the text keeps changing.
    setLoading(true);
    setFailed(false);
    const quint64 job = m_job;
    m_debounce =
        ScopedTask(m_scheduler, m_scheduler.after(kDebounce, [this, trimmed, from, to, job] {
            fetch(trimmed, from, to, job);
        }));
}

QUrl TranslateController::requestUrl(const QString& text, const QString& from,
                                     const QString& to) const {
    QUrl base = m_endpoint;
    base.setPath(QStringLiteral("/translate_a/single"));
    return HttpClient::withQuery(base, {{QStringLiteral("client"), QStringLiteral("gtx")},
                                        {QStringLiteral("sl"), from},
                                        {QStringLiteral("tl"), to},
                                        {QStringLiteral("dt"), QStringLiteral("t")},
                                        {QStringLiteral("q"), text}});
}

void TranslateController::fetch(const QString& text, const QString& from, const QString& to,
                                quint64 job) {
    if (job != m_job)
        return;
    HttpRequest request;
    request.url = requestUrl(text, from, to);
    request.headers = {{"User-Agent", "Mozilla/5.0"}};
    request.timeout = kTimeout;
    request.maxResponseBytes = kMaxReplyBytes;
    m_request = m_http->get(request, [this, text, job](const HttpResponse& response) {
        if (job != m_job)
            return;
        // Cleared before any signal goes out: a slot that calls `translate()` would otherwise
        // cancel a request that has already finished.
        m_request = 0;
        const auto reply = response.ok() ? parseReply(response.body, text) : std::nullopt;
        if (!reply) {
            // Neither the text nor the reply is logged: only what went wrong.
            qCWarning(lcTools, "⚠️ Translate: failed (status %d, %s)", response.status,
                      qUtf8Printable(toString(response.error)));
            setLoading(false);
            setFailed(true);
            return;
        }
        qCInfo(lcTools, "Translate: translated %d characters", int(text.size()));
        if (reply->translation != m_output) {
            m_output = reply->translation;
            emit outputChanged();
        }
        if (reply->detected != m_detected) {
            m_detected = reply->detected;
            emit detectedChanged();
        }
        setLoading(false);
        setFailed(false);
    });
}

// Text made only of spaces still counts as text and replaces the input; an empty or missing one
// leaves it alone.
void TranslateController::pasteInput() {
    Pasteboard* pasteboard = m_pasteboard ? m_pasteboard : QtPasteboard::system();
    const std::optional<QString> text = pasteboard ? pasteboard->text() : std::nullopt;
    if (text && !text->isEmpty())
        setInput(*text);
}

void TranslateController::copyResult() {
    if (Pasteboard* pasteboard = m_pasteboard ? m_pasteboard : QtPasteboard::system())
        pasteboard->setText(m_output);
}

// With "auto" as source the swap would make "auto" the target, so it is refused. The old source is
// copied before it is overwritten: vi to en becomes en to vi. Without an output the input stays as
// it is.
void TranslateController::swapLanguages(Settings* settings) {
    if (!settings || settings->translateFrom() == QLatin1String("auto"))
        return;
    const QString from = settings->translateFrom();
    settings->setTranslateFrom(settings->translateTarget());
    settings->setTranslateTo(from);
    if (!m_output.isEmpty())
        setInput(m_output);
}

// An unknown code appears as itself in the title, since `TransLang::by()` uses the code as the
// name.
QString TranslateController::resultTitle(const QString& to) const {
    if (m_output.isEmpty())
        return L(QStringLiteral("translate.result"));
    return L(QStringLiteral("translate.resultWithLang"), {TransLang::by(to).localizedName()});
}

// Joins the first string of each piece in the first element and takes the third element as the
// language. For example, [[["Xin ","Hello "],["chào","there"]],null,"en"] gives "Xin chào" and
// "en". Pieces of another shape are skipped.
std::optional<TranslateReply> TranslateController::parseReply(const QByteArray& body,
                                                              const QString& text) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    const QJsonArray top = doc.isArray() ? doc.array() : QJsonArray();
    TranslateReply reply;
    if (!top.isEmpty() && top.at(0).isArray()) {
        for (const QJsonValue& piece : top.at(0).toArray()) {
            const QJsonArray parts = piece.toArray();
            if (!parts.isEmpty() && parts.at(0).isString())
                reply.translation += parts.at(0).toString();
        }
    }
    // JSON that is not an array also ends here for non-empty text, as `top` is then empty.
    if (reply.translation.isEmpty() && !text.isEmpty())
        return std::nullopt;
    // The language is optional: without it the translation still counts and `detected` stays
    // empty.
    if (top.size() >= 3 && top.at(2).isString())
        reply.detected = top.at(2).toString();
    return reply;
}

} // namespace nimbrel
