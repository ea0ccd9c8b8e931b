#include "app/Localization/CurrentLanguage.h"

#include <atomic>

namespace nimbrel {

namespace {
// One byte, so a reader on another thread sees either the old or the new language; nothing
// else is published with it, hence relaxed ordering.
std::atomic<std::uint8_t> g_current{AppLang::vi};
} // namespace

Q_GLOBAL_STATIC(LanguageNotifier, g_notifier)

AppLang currentAppLang() {
    return AppLang::Value(g_current.load(std::memory_order_relaxed));
}

void setCurrentAppLang(AppLang lang) {
    const auto previous = g_current.exchange(lang, std::memory_order_relaxed);
    if (previous == lang)
        return;
    emit LanguageNotifier::shared()->languageChanged(lang);
}

LanguageNotifier* LanguageNotifier::shared() {
    return g_notifier();
}

} // namespace nimbrel
