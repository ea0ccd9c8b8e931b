/*
 * Turns the text of a quick link into something to open or a look to show, and starts shortcuts
 * from a folder. quickLinkUrl() builds the URL that openQuickLink() hands to the given opener, and
 * QuickLinkBrand picks a symbol and a colour by keyword. In SystemShortcuts, path() decides what
 * counts as a shortcut: list() names only files it accepts, and run() asks it again before
 * starting one.
 */
#include "app/Tools/QuickLinks/QuickLinkActions.h"

#include "platform/Process/ProcessRunner.h"
#include "platform/Storage/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

namespace nimbrel {

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QString trimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

bool validScheme(const QString& scheme) {
    if (scheme.isEmpty() || !scheme.at(0).isLetter())
        return false;
    // The loop covers the first character as well, so a letter outside ASCII that passed
    // isLetter() is still refused.
    for (const QChar c : scheme) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'+' && c != u'-' && c != u'.')
            return false;
    }
    return true;
}

} // namespace

std::optional<QUrl> quickLinkUrl(const QString& text) {
    QString t = trimBlanks(text);
    if (t.isEmpty())
        return std::nullopt;
    if (!t.contains(QStringLiteral("://")))
        t.prepend(QStringLiteral("https://"));
    const QUrl url(t, QUrl::TolerantMode);
    if (!url.isValid() || !validScheme(url.scheme()))
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
        url.host().isEmpty())
        return std::nullopt;
    return url;
}

bool openQuickLink(const QString& text, const std::function<bool(const QUrl&)>& open) {
    const std::optional<QUrl> url = quickLinkUrl(text);
    if (!url || !open)
        return false;
    // The opener's own answer is not passed on: true means that the text made a URL and the opener
    // was called.
    open(*url);
    return true;
}

namespace SystemShortcuts {

QString folder() {
    return Paths::current().configDir() + QStringLiteral("/shortcuts");
}

// Gives the names in QDir's name order, and an empty list when the folder does not exist.
QStringList list(const QString& dir) {
    QStringList names;
    const QFileInfoList entries =
        QDir(dir).entryInfoList(QDir::Files | QDir::Executable, QDir::Name);
    for (const QFileInfo& info : entries) {
        const QString name = info.fileName();
        if (name.startsWith(u'.') || !Paths::isSafeComponent(name))
            continue;
        if (path(dir, name))
            names.append(name);
    }
    return names;
}

std::optional<QString> path(const QString& dir, const QString& name) {
    if (!Paths::isSafeComponent(name) || name.startsWith(u'.'))
        return std::nullopt;
    const QString file = QDir(dir).absoluteFilePath(name);
    // A name whose bytes are not UTF-8 does not come back to the same file.
    const QByteArray encoded = QFile::encodeName(file);
    if (QFile::decodeName(encoded) != file)
        return std::nullopt;
    // QFileInfo follows links, so a link to an executable file passes, while one to a folder or to
    // nothing does not.
    const QFileInfo info(file);
    if (!info.exists() || !info.isFile() || !info.isExecutable())
        return std::nullopt;
    return file;
}

bool run(ProcessRunner& runner, const QString& dir, const QString& name) {
    // Looked up anew, since the file may have gone or lost its executable bit after list() named
    // it. Nothing starts in that case.
    const std::optional<QString> file = path(dir, name);
    if (!file)
        return false;
    ProcessRequest request;
    request.program = *file;
    // A shortcut may take its time; its output is read and dropped.
    request.timeout = std::chrono::minutes(10);
    request.maxOutputBytes = 64 * 1024;
    // The result is ignored, so true tells the caller only that the request went to the runner,
    // not how the program ended.
    runner.run(std::move(request), [](const ProcessResult&) {});
    return true;
}

} // namespace SystemShortcuts

namespace QuickLinkBrand {

std::optional<BrandGuess> guess(const QString& text) {
    struct Row {
        std::array<const char*, 3> keys;
        const char* symbol;
        double r, g, b;
    };
    // The order of the rows matters, as the first match wins: "YouTube Music" gets the youtube row
    // because it stands above the one with "music". Colour parts run from 0 to 1, as fromRgbF()
    // expects.
    static const Row table[] = {
        {{"tiktok", "tik tok", nullptr}, "music.note", 0.06, 0.06, 0.08},
        {{"facebook", "fb", nullptr}, "f.square.fill", 0.1, 0.47, 0.95},
        {{"messenger", nullptr, nullptr}, "message.fill", 0, 0.55, 1},
        {{"youtube", "youtobe", nullptr}, "play.rectangle.fill", 1, 0.13, 0.13},
        {{"spotify", nullptr, nullptr}, "music.note", 0.11, 0.84, 0.38},
        {{"instagram", "insta", nullptr}, "camera.fill", 0.83, 0.18, 0.55},
        {{"app store", "appstore", nullptr}, "a.square.fill", 0, 0.48, 1},
        {{"ảnh", "photo", "hình"}, "photo.fill", 1, 0.3, 0.3},
        {{"nhạc", "music", "phát nhạc"}, "play.circle.fill", 0.98, 0.25, 0.45},
        {{"mail", "thư", "gmail"}, "envelope.fill", 0.25, 0.5, 0.95},
        {{"safari", "web", "trình duyệt"}, "safari.fill", 0, 0.6, 0.95},
        {{"map", "bản đồ", "maps"}, "map.fill", 0.2, 0.7, 0.35},
        {{"camera", "máy ảnh", nullptr}, "camera.fill", 0.4, 0.4, 0.45},
        {{"ghi chú", "note", nullptr}, "note.text", 0.98, 0.78, 0.18},
        {{"nhắc", "remind", nullptr}, "checklist", 1, 0.5, 0.2},
        {{"lịch", "calendar", nullptr}, "calendar", 1, 0.27, 0.27},
    };
    // Composed and decomposed accents count as the same letter.
    const QString lower = text.toLower().normalized(QString::NormalizationForm_C);
    for (const Row& row : table) {
        for (const char* key : row.keys) {
            // Rows with fewer than three keys are filled up with null, which has to be skipped. A
            // key also matches inside a word, so "Roadmap" finds "map".
            if (key &&
                lower.contains(QString::fromUtf8(key).normalized(QString::NormalizationForm_C)))
                return BrandGuess{QString::fromLatin1(row.symbol),
                                  QColor::fromRgbF(row.r, row.g, row.b)};
        }
    }
    // No keyword matched, and the choice of a look is left to the caller.
    return std::nullopt;
}

} // namespace QuickLinkBrand

} // namespace nimbrel
