#include "app/Localization/L10n.h"

#include "app/Localization/LocalizationLog.h"

#include <QElapsedTimer>
#include <QThreadPool>

#include <future>
#include <memory>
#include <mutex>

namespace nimbrel {

namespace {

// The held tables: the interface language's, and the fall-back's keys that it lacks (all of
// them when the interface language is the fall-back). One lock guards them, held while a table
// loads, so that a lookup in a language whose table is still loading waits for it, as every
// lookup waits for the first.
class HeldTexts {
public:
    // Never destroyed: a load still running on a worker when the process ends must find it.
    static HeldTexts& shared() {
        static HeldTexts* const held = new HeldTexts;
        return *held;
    }

    template <typename Read> auto read(AppLang lang, Read&& read) {
        const std::lock_guard lock(m_mutex);
        if (!m_fallback || m_heldFor != lang) {
            // Let go of the old tables before loading the new ones.
            m_current.reset();
            m_fallback.reset();
            // Both from one reading of the data files, each of which holds every language.
            QElapsedTimer timer;
            timer.start();
            const QList<TextGroup> groups =
                L10n::loadGroups(QString::fromLatin1(L10n::kBundledDirectory),
                                 L10n::languageSet({lang, AppLang::vi}));
            // The interface language being the fall-back, nothing else is held.
            if (lang != AppLang::vi)
                m_current = std::make_unique<LanguageTexts>(lang, groups);
            m_fallback = std::make_unique<LanguageTexts>(AppLang::vi, groups, m_current.get());
            m_heldFor = lang;
            qCInfo(lcL10n, "L10n: %s texts loaded, %lld keys (%lld more from vi) in %lld ms",
                   qUtf8Printable(lang.rawValue()),
                   static_cast<long long>(m_current ? m_current->size() : m_fallback->size()),
                   static_cast<long long>(m_current ? m_fallback->size() : 0),
                   static_cast<long long>(timer.elapsed()));
        }
        return read(m_current.get(), *m_fallback);
    }

    QList<AppLang> languages() {
        const std::lock_guard lock(m_mutex);
        QList<AppLang> held;
        if (m_fallback)
            held.append(AppLang::vi);
        if (m_current)
            held.append(m_heldFor);
        return held;
    }

    qsizetype keyCount(AppLang lang) {
        const std::lock_guard lock(m_mutex);
        if (lang == AppLang::vi)
            return m_fallback ? m_fallback->size() : 0;
        return m_current && m_heldFor == lang ? m_current->size() : 0;
    }

private:
    std::mutex m_mutex;
    std::unique_ptr<LanguageTexts> m_fallback;
    // The interface language the tables are held for.
    AppLang m_heldFor = AppLang::vi;
    std::unique_ptr<LanguageTexts> m_current;
};

// The key's text in `lang`, else in Vietnamese (each in the form its language's plural rules
// choose for `count`, when given), else the key itself.
QString findText(const LanguageTexts* current, const LanguageTexts& fallback, const QString& key,
                 AppLang lang, std::optional<double> count = std::nullopt) {
    const auto form = [&](AppLang in) {
        return count ? pluralCategory(in, *count) : PluralCategory::other;
    };
    if (current) {
        if (auto text = current->text(key, form(lang)))
            return *std::move(text);
    }
    if (auto text = fallback.text(key, form(AppLang::vi)))
        return *std::move(text);
    return key;
}

} // namespace

namespace L10n {

QList<TextGroup> bundledGroups() {
    return loadGroups(QString::fromLatin1(kBundledDirectory));
}

QList<AppLang> heldLanguages() {
    return HeldTexts::shared().languages();
}

qsizetype heldKeyCount(AppLang lang) {
    return HeldTexts::shared().keyCount(lang);
}

void preloadTable() {
    // Kept until the process ends, whose end then waits for a load still under way.
    static const std::future<void> loading = std::async(std::launch::async, [] {
        HeldTexts::shared().read(currentAppLang(),
                                 [](const LanguageTexts*, const LanguageTexts&) {});
    });
}

void prefetch() {
    // The pool's task loads whatever language is current when it runs, so a task that runs
    // after a later change loads the language needed then.
    QThreadPool::globalInstance()->start([] {
        HeldTexts::shared().read(currentAppLang(),
                                 [](const LanguageTexts*, const LanguageTexts&) {});
    });
}

} // namespace L10n

QString L(const QString& key) {
    const AppLang lang = currentAppLang();
    return HeldTexts::shared().read(
        lang, [&](const LanguageTexts* current, const LanguageTexts& fallback) {
            return findText(current, fallback, key, lang);
        });
}

QString L(const QString& key, std::initializer_list<TextArg> args) {
    return fillPlaceholders(L(key), std::span<const TextArg>(args.begin(), args.size()));
}

QString L(const QString& key, std::span<const TextArg> args) {
    return fillPlaceholders(L(key), args);
}

QString Lplural(const QString& key, double count, std::span<const TextArg> args) {
    const AppLang lang = currentAppLang();
    const QString text = HeldTexts::shared().read(
        lang, [&](const LanguageTexts* current, const LanguageTexts& fallback) {
            return findText(current, fallback, key, lang, count);
        });
    if (!args.empty())
        return fillPlaceholders(text, args);
    const TextArg number =
        count == qint64(count) ? TextArg(qint64(count)) : TextArg(QString::number(count));
    return fillPlaceholders(text, std::span<const TextArg>(&number, 1));
}

QString Lplural(const QString& key, double count, std::initializer_list<TextArg> args) {
    return Lplural(key, count, std::span<const TextArg>(args.begin(), args.size()));
}

QStringList soundLabels(const QStringList& storedNames) {
    QStringList labels;
    labels.reserve(storedNames.size());
    for (const QString& name : storedNames) {
        const QString key = QStringLiteral("sound.") + name.toLower();
        const QString label = L(key);
        labels.append(label == key ? name : label);
    }
    return labels;
}

QString fillPlaceholders(QString text, std::span<const TextArg> args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const QString token = u'{' + QString::number(i) + u'}';
        text.replace(token, args[i].text());
    }
    return text;
}

} // namespace nimbrel
