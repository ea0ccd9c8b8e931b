// Texts a user reads come from the text tables, in the interface language: a Vietnamese
// text written into the program's code would reach the screen in every language. The
// sources are read for string literals in Vietnamese; the few that are not texts for the
// screen (stored values, log lines, words matched against input) are listed with why.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace nimbrel {
namespace {

struct Allowed {
    const char* file;     // path below the source folder
    const char* fragment; // a piece of the literal; empty: every literal of the file
    const char* why;
};

// Literals in Vietnamese that no screen shows as they stand, besides the stored raw values
// (a line with "RawCase<") and log lines (a line that calls the log).
constexpr Allowed kAllowed[] = {
    // names shown only where the tables have no text, and every entry has one
    {"app/Focus/FocusScene.cpp", "", "scene names behind the \"island.\" texts"},
    {"app/Tools/Translator/TransLang.cpp", "", "language names behind the \"translate.\" texts"},
    // names in their own language or spelling
    {"app/Localization/AppLang.cpp", "", "each interface language's own name"},
    {"app/Music/MprisPlayers.cpp", "Cốc Cốc", "a browser's name"},
    // words matched against what the user types, never shown
    {"app/Tools/QuickLinks/QuickLinkActions.cpp", "", "words that pick a link's symbol"},
    // the line our hook writes at the head of an agent's script file
    {"app/Agent/HookInstaller.cpp", "tự sinh, xóa file để gỡ", "the script file's marker"},
    // log lines, for the developer reading the system log
    {"app/FileTray/FileTray.cpp", "thất bại", "log line"},
    {"app/FileTray/QuickUploadList.cpp", "thất bại", "log line"},
    {"app/FileTray/ImageUploader.cpp", "", "upload errors, written only to the log"},
    {"app/Shell/NotchScreenshots.cpp", "chép ảnh chụp tạm thất bại", "log line"},
    {"app/SystemControls/Battery/HelperRunner.cpp", "", "log lines"},
    {"app/SystemControls/QuickControls/DdcBrightness.cpp", "", "the DDC probe's report"},
    {"platform/LoginItem/LoginItem.cpp", "không đổi được", "log line"},
};

bool allowed(const QString& file, const QString& literal) {
    for (const Allowed& a : kAllowed) {
        if (file != QLatin1String(a.file))
            continue;
        const QString fragment = QString::fromUtf8(a.fragment);
        if (fragment.isEmpty() || literal.contains(fragment))
            return true;
    }
    return false;
}

TEST(CodeTexts, NoVietnameseTextIsWrittenInTheCode) {
    const QString root = QStringLiteral(NIMBREL_SOURCE_DIR);
    // Letters Vietnamese writes: the accented Latin ones it shares with other languages
    // ("Dùng") and its own (ă, đ, ơ, ư and the tone marks of its block). The game's name and
    // its Pokédex are the same in every language.
    static const QRegularExpression vietnamese(
        QStringLiteral("[À-ÖØ-öø-ÿăđơưĂĐƠƯĩũĨŨ\\x{1EA0}-\\x{1EF9}]"));
    static const QRegularExpression gameNames(QStringLiteral("Poké(mon|dex)?"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression logCall(
        QStringLiteral(R"(\bq(C?)(Info|Warning|Debug|Critical)\()"));
    static const QRegularExpression literal(QStringLiteral(R"("(?:[^"\\\n]|\\.)*")"));
    QStringList faults;
    int files = 0;
    for (const char* folder : {"app", "platform"}) {
        QDirIterator it(root + u'/' + QLatin1String(folder),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.qml"),
                         QStringLiteral("*.js")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString file = path.mid(root.size() + 1);
            // Developer switches' sheets are drawn for the developer, never for a user.
            if (file.contains(QStringLiteral("/Sheets/")))
                continue;
            QFile source(path);
            ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << file.toStdString();
            ++files;
            const QStringList lines = QString::fromUtf8(source.readAll()).split(u'\n');
            for (qsizetype n = 0; n < lines.size(); ++n) {
                const QString trimmed = lines[n].trimmed();
                if (trimmed.startsWith(QStringLiteral("//")) || trimmed.startsWith(u'*'))
                    continue;
                // The settings keep the raw values they always stored; the log is read by
                // the developer.
                if (trimmed.contains(QStringLiteral("RawCase<")) || trimmed.contains(logCall))
                    continue;
                for (auto m = literal.globalMatch(lines[n]); m.hasNext();) {
                    const QString text = m.next().captured();
                    if (QString(text).remove(gameNames).contains(vietnamese) &&
                        !allowed(file, text))
                        faults.append(file + u':' + QString::number(n + 1) + QStringLiteral(": ") +
                                      text);
                }
            }
        }
    }
    ASSERT_GT(files, 0) << "no sources under " << root.toStdString();
    EXPECT_TRUE(faults.isEmpty()) << "texts belong in the tables:\n"
                                  << faults.join(u'\n').toStdString();
}

} // namespace
} // namespace nimbrel
