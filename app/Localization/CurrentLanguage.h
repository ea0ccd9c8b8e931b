#pragma once

#include "app/Localization/AppLang.h"

#include <QObject>

namespace nimbrel {

// The process-wide interface language that L() reads at every call. Vietnamese from the
// start of the process until the settings model sets it; afterwards always the `language`
// setting. Written on the main thread only; read from any thread without a lock.
AppLang currentAppLang();
// Also announces a change through LanguageNotifier (nothing when the language is the same).
void setCurrentAppLang(AppLang lang);

// Tells the main thread's observers (the QML face of the texts) that the interface language
// changed, so views showing texts look them up again.
class LanguageNotifier : public QObject {
    Q_OBJECT

public:
    // Created on first use; use it from the main thread.
    static LanguageNotifier* shared();

signals:
    void languageChanged(nimbrel::AppLang lang);
};

} // namespace nimbrel
