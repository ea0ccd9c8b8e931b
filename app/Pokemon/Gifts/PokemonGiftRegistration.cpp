/*
 * Puts a MIME package and a menu entry into the user's data home, each only when no data directory
 * already holds a file of that name. registerWhereMissing drives the work: foundInDataDirs
 * decides, mimePackage and desktopEntry supply the bytes, and after a successful atomic write the
 * matching database tool is started. The two halves are independent, so one can be written while
 * the other is found or fails.
 */
#include "app/Pokemon/Gifts/PokemonGiftRegistration.h"

#include "app/Pokemon/Store/PokemonLog.h"
#include "platform/LoginItem/DesktopExec.h"
#include "platform/Process/ProcessRunner.h"
#include "platform/Storage/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace nimbrel {

PokemonGiftRegistration::PokemonGiftRegistration(Deps deps) : m_deps(std::move(deps)) {}

QByteArray PokemonGiftRegistration::mimePackage() {
    // An unreadable resource gives empty bytes, which registerWhereMissing refuses to write, so no
    // empty package reaches the disk.
    QFile file(QStringLiteral(":/pokemon/nimbrel-pokemon-gift.xml"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray PokemonGiftRegistration::desktopEntry(const QString& executable) {
    // arg fills %1 only; %f is not a numbered place marker, so it survives for the desktop to
    // replace with the opened file.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Nimbrel\n"
                          "GenericName=Desktop island\n"
                          "Exec=%1 %f\n"
                          "Icon=nimbrel\n"
                          "Terminal=false\n"
                          "Categories=Utility;\n"
                          "StartupNotify=false\n"
                          "NoDisplay=true\n"
                          "MimeType=application/vnd.nimbrel.pokemon-gift+json;\n")
        .arg(DesktopExec::value({executable}))
        .toUtf8();
}

bool PokemonGiftRegistration::foundInDataDirs(const QString& relative) const {
    QStringList dirs{m_deps.dataHome};
    dirs += m_deps.dataDirs;
    for (const QString& dir : dirs) {
        // An empty directory is skipped because joining it would give a path from the root, such
        // as "/mime/packages/...".
        if (!dir.isEmpty() && QFileInfo(dir + QLatin1Char('/') + relative).isFile())
            return true;
    }
    return false;
}

PokemonGiftRegistration::Outcome PokemonGiftRegistration::registerWhereMissing() {
    Outcome out;
    if (m_deps.dataHome.isEmpty())
        return out;
    auto write = [](const QString& path, const QByteArray& bytes) {
        if (bytes.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
            return false;
        const auto written = writeFileAtomically(path, bytes);
        if (!written.ok)
            qCWarning(lcPokemon, "⚠️ Pokemon: gift file type not registered (%s)",
                      qPrintable(describe(written)));
        return written.ok;
    };
    auto runTool = [this](const QString& name, const QString& folder) {
        // findTool may be unset, and a relative result is dropped, so a tool is run only by its
        // absolute path.
        const QString tool = m_deps.findTool ? m_deps.findTool(name) : QString();
        if (tool.isEmpty() || !QFileInfo(tool).isAbsolute())
            return;
        ProcessRequest request;
        request.program = tool;
        request.arguments = {folder};
        // The name is captured by value, so the callback does not depend on this call's locals
        // still existing.
        m_deps.runner.run(request, [name](const ProcessResult& result) {
            if (!result.succeeded())
                qCWarning(lcPokemon, "⚠️ Pokemon: %s %s", qPrintable(name),
                          statusName(result.status));
        });
    };

    const QString mimeRelative = QStringLiteral("mime/packages/") + QLatin1String(kMimePackage);
    if (!foundInDataDirs(mimeRelative) &&
        write(m_deps.dataHome + QLatin1Char('/') + mimeRelative, mimePackage())) {
        out.wroteMimeType = true;
        runTool(QStringLiteral("update-mime-database"), m_deps.dataHome + QStringLiteral("/mime"));
    }
    const QString entryRelative = QStringLiteral("applications/") + QLatin1String(kDesktopEntry);
    // Without a known executable the entry would have no program to start, so it is not written.
    if (!foundInDataDirs(entryRelative) && !m_deps.executable.isEmpty() &&
        write(m_deps.dataHome + QLatin1Char('/') + entryRelative,
              desktopEntry(m_deps.executable))) {
        out.wroteEntry = true;
        runTool(QStringLiteral("update-desktop-database"),
                m_deps.dataHome + QStringLiteral("/applications"));
    }
    if (out.wroteMimeType || out.wroteEntry)
        qCInfo(lcPokemon, "Pokemon: gift files now open with Nimbrel for this user");
    return out;
}

} // namespace nimbrel
