/*
 * Keeps an autostart entry that launches the program at login, and a stored flag saying that this
 * was settled once. The entry file decides whether autostart is on; the flag only tells set(true)
 * whether it may still create one. Once the flag is stored, set(true) leaves the file alone,
 * present or not, except to move an active entry from a build-tree program to an installed one.
 * Reading and writing of the command go through DesktopExec, so a path with spaces compares equal
 * after the round trip.
 */
#include "platform/LoginItem/LoginItem.h"

#include "platform/LoginItem/DesktopExec.h"
#include "platform/Storage/AtomicFile.h"
#include "platform/Storage/Paths.h"
#include "platform/Storage/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <optional>

Q_LOGGING_CATEGORY(lcLoginItem, "nimbrel.loginitem")

namespace nimbrel {

namespace {

const QString kFileName = QStringLiteral("nimbrel.desktop");
// Desktop entries are a few hundred bytes; a larger file is not one we would write.
constexpr qint64 kMaxEntryBytes = 64 * 1024;

void logFailure(const QString& description) {
    qCWarning(lcLoginItem).noquote()
        << QStringLiteral(
               "⚠️ LoginItem: không đổi được trạng thái mở-khi-đăng-nhập: ") +
               description;
}

// The keys of the [Desktop Entry] group that decide whether the entry runs.
struct EntryKeys {
    // Empty when the key is missing, which counts as not enabled.
    std::optional<QString> exec;
    bool hidden = false;
    bool autostartDisabled = false;
};

std::optional<EntryKeys> readEntry(const QString& path) {
    QFile file(path);
    // isFile() follows links and turns away folders and pipes before anything is opened.
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A longer file is cut at the limit, not refused, so keys beyond it go unseen.
    const auto found = DesktopExec::entryKeys(QString::fromUtf8(file.read(kMaxEntryBytes)));
    EntryKeys keys;
    if (const auto exec = found.constFind(QStringLiteral("Exec")); exec != found.constEnd())
        keys.exec = *exec;
    // The match is exact: `True` or `1` does not count as hidden.
    keys.hidden = found.value(QStringLiteral("Hidden")) == QLatin1String("true");
    keys.autostartDisabled =
        found.value(QStringLiteral("X-GNOME-Autostart-enabled")) == QLatin1String("false");
    return keys;
}

} // namespace

// Only a pointer to the defaults is kept, so they must outlive this object.
LoginItem::LoginItem(UserDefaults& defaults, QString autostartDir, QString executablePath)
    : m_defaults(&defaults), m_autostartDir(std::move(autostartDir)),
      m_executablePath(std::move(executablePath)) {}

LoginItem LoginItem::system(UserDefaults& defaults) {
    return LoginItem(defaults, Paths::current().configHome() + QStringLiteral("/autostart"),
                     runningProgram());
}

QString LoginItem::runningProgram() {
    const QString path = QCoreApplication::applicationFilePath();
    const QString real = QFileInfo(path).canonicalFilePath();
    // The canonical path is empty when the file no longer exists; the path as reported is used
    // then.
    return real.isEmpty() ? path : real;
}

// True for a program in a folder named `bin` whose parent holds a CMakeCache.txt:
// `/src/build/bin/app` with `/src/build/CMakeCache.txt`.
bool LoginItem::isBuildTreeProgram(const QString& program) {
    const QFileInfo info(program);
    const QDir bin = info.absoluteDir();
    if (bin.dirName() != QLatin1String("bin"))
        return false;
    return QFileInfo(bin.absoluteFilePath(QStringLiteral("../CMakeCache.txt"))).isFile();
}

QString LoginItem::entryPath() const {
    return QDir(m_autostartDir).filePath(kFileName);
}

// The command goes in through a single arg() call, which does not scan the inserted text again, so
// a `%%` in it survives. `/opt/my app/x` gives `Exec="/opt/my app/x"`.
QByteArray LoginItem::desktopEntry(const QString& executablePath) {
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Nimbrel\n"
                          "Exec=%1\n"
                          "X-GNOME-Autostart-enabled=true\n"
                          "NoDisplay=true\n")
        .arg(DesktopExec::value({executablePath}))
        .toUtf8();
}

bool LoginItem::isEnabled() const {
    const auto keys = readEntry(entryPath());
    if (!keys || !keys->exec || keys->hidden || keys->autostartDisabled)
        return false;
    const auto command = DesktopExec::parse(*keys->exec);
    // Only the program is compared; arguments after it do not matter.
    return command && !command->isEmpty() && command->first() == m_executablePath;
}

bool LoginItem::set(bool enabled) {
    const QString path = entryPath();
    if (!enabled) {
        // exists() follows links and is false for a dangling one, so links are tested separately
        // to be removed too.
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
            QFile file(path);
            if (!file.remove()) {
                logFailure(file.errorString());
                return false;
            }
            qCInfo(lcLoginItem).noquote() << "LoginItem: removed" << path;
        }
        // The flag is stored on removal as well. Without it the next set(true) would find no entry
        // and write one again.
        remember();
        return true;
    }

    if (m_defaults->boolValue(QString::fromLatin1(kRegisteredKey)).value_or(false)) {
        // A build-tree program never takes over here, and startsABuild() is false for a missing or
        // turned-off entry, so neither is brought back.
        if (!isBuildTreeProgram(m_executablePath) && startsABuild(path)) {
            if (!writeEntry(path))
                return false;
            qCInfo(lcLoginItem).noquote()
                << "LoginItem: the entry now starts the installed program" << m_executablePath;
            return true;
        }
        qCDebug(lcLoginItem).noquote() << "LoginItem: registered before; the entry is left as is";
        return true;
    }
    // An entry the user turned off before we ever registered is theirs to keep.
    if (const auto keys = readEntry(path);
        isEnabled() || (keys && (keys->hidden || keys->autostartDisabled))) {
        // An entry that already starts this program ends up here too: nothing is written, only the
        // flag is stored.
        qCInfo(lcLoginItem).noquote() << "LoginItem: kept the existing entry" << path;
        remember();
        return true;
    }

    // Reached when no entry could be read, or when one is not turned off but lacks a usable Exec
    // or starts another program; such a file is replaced.
    if (!writeEntry(path))
        return false;
    qCInfo(lcLoginItem).noquote() << "LoginItem: registered" << path;
    // Stored only after the write succeeded, so a failed attempt is tried again on the next call.
    remember();
    return true;
}

bool LoginItem::writeEntry(const QString& path) {
    if (!QDir().mkpath(m_autostartDir)) {
        logFailure(QStringLiteral("cannot create the folder %1").arg(m_autostartDir));
        return false;
    }
    // Readable by the session's autostart, like every other entry there.
    const auto written =
        writeFileAtomically(path, desktopEntry(m_executablePath), atomic::WriteOptions{0644});
    if (!written) {
        logFailure(QStringLiteral("%1: %2").arg(path, describe(written)));
        return false;
    }
    return true;
}

// True only for an active entry whose program differs from this one and lies in a build tree.
bool LoginItem::startsABuild(const QString& path) const {
    const auto keys = readEntry(path);
    if (!keys || !keys->exec || keys->hidden || keys->autostartDisabled)
        return false;
    const auto command = DesktopExec::parse(*keys->exec);
    return command && !command->isEmpty() && command->first() != m_executablePath &&
           isBuildTreeProgram(command->first());
}

// set() ignores the result: the entry is already in the wanted state, and a lost flag only means
// that the next call decides afresh.
bool LoginItem::remember() {
    if (m_defaults->setValue(QString::fromLatin1(kRegisteredKey), true))
        return true;
    qCWarning(lcLoginItem).noquote()
        << "⚠️ LoginItem: could not remember the registration; the next start asks again";
    return false;
}

} // namespace nimbrel
