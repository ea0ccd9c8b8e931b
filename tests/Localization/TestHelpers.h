#pragma once

#include "tests/support/QtPrinters.h"

#include "app/Localization/CurrentLanguage.h"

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

} // namespace test
} // namespace nimbrel
