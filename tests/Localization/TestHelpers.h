#pragma once

#include "tests/support/QtPrinters.h"

#include "app/Localization/BundledSources.h"
#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/L10n.h"

#include <QString>

#include <ostream>

namespace nimbrel {

// Failure messages name languages by their codes.
inline void PrintTo(AppLang lang, std::ostream* os) {
    *os << lang.rawValue().toStdString();
}

namespace test {

// Sets the interface language for one test and puts Vietnamese, the start-up language,
// back afterwards, so no test sees another's language.
class ScopedAppLang {
public:
    explicit ScopedAppLang(AppLang lang) { setCurrentAppLang(lang); }
    ~ScopedAppLang() { setCurrentAppLang(AppLang::vi); }
    ScopedAppLang(const ScopedAppLang&) = delete;
    ScopedAppLang& operator=(const ScopedAppLang&) = delete;
};

// Every language of every group of the text tables' data files, read once for the whole
// test program.
inline const QList<TextGroup>& bundledGroups() {
    static const QList<TextGroup> groups = L10n::bundledGroups();
    return groups;
}

} // namespace test
} // namespace nimbrel
