#include "app/Localization/L10n.h"

#include "app/Localization/LocalizationLog.h"

#include <future>

namespace nimbrel {

namespace L10n {

// Function-local statics: their initialisation is the one-time guard, so concurrent first
// lookups build the table once and all see it finished.
const QList<TextGroup>& parts() {
    static const QList<TextGroup> groups = loadGroups(QString::fromLatin1(kBundledDirectory));
    return groups;
}

const TextTable& table() {
    static const TextTable merged = [] {
        TextTable built = TextTable::merged(parts());
        qCInfo(lcL10n, "L10n: table built from %lld groups, %lld keys",
               static_cast<long long>(parts().size()), static_cast<long long>(built.size()));
        return built;
    }();
    return merged;
}

void preloadTable() {
    // Kept until the process ends, whose end then waits for a build still under way.
    static const std::future<void> building = std::async(std::launch::async, [] { table(); });
}

} // namespace L10n

QString L(const QString& key) {
    const AppLang lang = currentAppLang();
    return L10n::table().lookup(key, lang);
}

QString L(const QString& key, std::initializer_list<TextArg> args) {
    return fillPlaceholders(L(key), std::span<const TextArg>(args.begin(), args.size()));
}

QString L(const QString& key, std::span<const TextArg> args) {
    return fillPlaceholders(L(key), args);
}

QString fillPlaceholders(QString text, std::span<const TextArg> args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const QString token = u'{' + QString::number(i) + u'}';
        text.replace(token, args[i].text());
    }
    return text;
}

} // namespace nimbrel
