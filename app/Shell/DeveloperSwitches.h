#pragma once

#include "app/Localization/AppLang.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace nimbrel {

// The developer switches: each renders or probes something, writes its result and ends the
// process. They are tested in this fixed order and the first one present anywhere on the
// command line runs; "--welcome" is not among them (the application starts normally).
struct DeveloperSwitch {
    QString name;
    // Runs the switch and answers the process's exit status. Empty while the part it
    // renders is not part of this build.
    std::function<int()> run;
};

std::vector<DeveloperSwitch> developerSwitches();

// Runs before the application object exists: a switch that draws a picture gets twice the
// scale (QT_SCALE_FACTOR=2 unless set), and the offscreen platform when there is no X
// display.
void prepareDeveloperSwitchEnvironment(int argc, char** argv);

// `--lang CODE` among the arguments: the language CODE names (a raw value: "en", "pt-BR", …).
// `error` says what is wrong when the code is missing or names no language; both are empty
// without the switch.
struct LanguageArgument {
    std::optional<AppLang> lang;
    QString error;
};
LanguageArgument languageArgument(const QStringList& arguments);

// The interface language a switch draws its sheet in: `--lang CODE`, else the stored setting
// (read without touching the file), else the system's. Every Settings the sheet builds then
// takes it too. False, with the reason on standard error, for a wrong `--lang`.
bool applyDeveloperLanguage(const QStringList& arguments);

// The first switch of `table`, in table order, that occurs in `arguments` (the program path
// excluded); nothing when none does.
std::optional<DeveloperSwitch> findDeveloperSwitch(const std::vector<DeveloperSwitch>& table,
                                                   const QStringList& arguments);

} // namespace nimbrel
