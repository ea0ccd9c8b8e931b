/*
 * Supplies the command-line switches that render contact sheets or probe the displays, and settles
 * the scale, platform and language they run with. The environment step reads the raw argv, because
 * Qt takes these variables when the application object is made. The later steps work on the Qt
 * argument list: one finds the table entry to run, another settles the interface language, which
 * has to be in place before that entry draws. A table entry holds a callable whose return value is
 * the exit status.
 */
#include "app/Shell/DeveloperSwitches.h"

#include "app/Equalizer/Views/EqContactSheet.h"
#include "app/Grid/Sheets/GridContactSheet.h"
#include "app/Pokemon/Sheets/JourneyContactSheet.h"
#include "app/Pokemon/Sheets/PokedexContactSheet.h"
#include "app/Pokemon/Sheets/PokemonContactSheet.h"
#include "app/SystemControls/QuickControls/DdcBrightness.h"
#include "app/SystemControls/QuickControls/QcContactSheet.h"
#include "app/Weather/Views/WeatherContactSheet.h"

#include "app/Localization/CurrentLanguage.h"
#include "app/Settings/Settings.h"
#include "platform/Process/EarlyEnvironment.h"
#include "platform/Storage/UserDefaults.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <cstring>

namespace nimbrel {

std::vector<DeveloperSwitch> developerSwitches() {
    // Each entry gets its operation from the part it renders as that part is built.
    return {
        {QStringLiteral("--contact-sheet"),
         [] {
             // Position 0 of arguments() is the program path, so mid(1) passes on just the words
             // after it, the switch itself included.
             return WeatherContactSheet::run(QCoreApplication::arguments().mid(1));
         }},
        {QStringLiteral("--eq-sheet"),
         [] {
             return EqContactSheet::render();
         }},
        {QStringLiteral("--qc-sheet"),
         [] {
             return QcContactSheet::render();
         }},
        {QStringLiteral("--ddc-probe"),
         [] {
             QTextStream out(stdout);
             return DdcBrightness::probe(out);
         }},
        {QStringLiteral("--grid-sheet"),
         [] {
             using namespace GridContactSheet;
             return render(Mode::grid, defaultPath(Mode::grid));
         }},
        {QStringLiteral("--island-match"),
         [] {
             using namespace GridContactSheet;
             return render(Mode::islandMatch, defaultPath(Mode::islandMatch));
         }},
        {QStringLiteral("--grid-sizes"),
         [] {
             using namespace GridContactSheet;
             return render(Mode::sizes, defaultPath(Mode::sizes));
         }},
        {QStringLiteral("--pokemon-detail-sheet"),
         [] {
             return PokemonContactSheet::render();
         }},
        {QStringLiteral("--pokedex-sheet"),
         [] {
             return PokedexContactSheet::render();
         }},
        {QStringLiteral("--journey-sheet"),
         [] {
             return JourneyContactSheet::render();
         }},
    };
}

void prepareDeveloperSwitchEnvironment(int argc, char** argv) {
    // The switches that draw a picture at twice the scale.
    static const char* const pictures[] = {
        "--contact-sheet",        "--eq-sheet",      "--qc-sheet",
        "--grid-sheet",           "--island-match",  "--grid-sizes",
        "--pokemon-detail-sheet", "--pokedex-sheet", "--journey-sheet"};
    bool drawing = false;
    bool probing = false;
    // Starts past the program path and ends at the first drawing switch. A probe named after that
    // switch goes unnoticed without harm, since drawing alone already leads to the display check
    // below, and the scale is set for drawing only.
    for (int i = 1; i < argc && !drawing; ++i) {
        for (const char* name : pictures)
            drawing = drawing || std::strcmp(argv[i], name) == 0;
        // The probe reads the X screens when there is a display, and reports the buses
        // alone without one.
        probing = probing || std::strcmp(argv[i], "--ddc-probe") == 0;
    }
    if (!drawing && !probing)
        return;
    if (drawing)
        setEarlyEnvironment("QT_SCALE_FACTOR", "2");
    // True for a variable that is unset and for one that is set but empty, so DISPLAY= also
    // selects the offscreen platform.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        setEarlyEnvironment("QT_QPA_PLATFORM", "offscreen");
}

LanguageArgument languageArgument(const QStringList& arguments) {
    // Matches a whole argument, so the code must be the next word: in "app --lang de" the switch
    // is at 1 and the code at 2.
    const qsizetype at = arguments.indexOf(QStringLiteral("--lang"));
    if (at < 0)
        return {};
    QStringList codes;
    for (const AppLang lang : AppLang::allCases())
        codes.append(lang.rawValue());
    // value() gives an empty string past the end of the list, so a trailing --lang reaches the
    // error below instead of reading out of range.
    const QString code = arguments.value(at + 1);
    if (const auto lang = AppLang::fromRawValue(code))
        return {lang, {}};
    return {std::nullopt, QStringLiteral("--lang needs one of %1, not \"%2\"")
                              .arg(codes.join(QStringLiteral(", ")), code)};
}

bool applyDeveloperLanguage(const QStringList& arguments) {
    const LanguageArgument argument = languageArgument(arguments);
    if (!argument.error.isEmpty()) {
        std::fprintf(stderr, "Nimbrel: %s\n", qUtf8Printable(argument.error));
        return false;
    }
    // Set before any Settings is built, since a detached one takes its language from here. Without
    // --lang this passes nullopt, which leaves the choice to the stored setting.
    SettingsEnvironment::setDetachedLanguage(argument.lang);
    if (argument.lang) {
        setCurrentAppLang(*argument.lang);
        return true;
    }
    // The stored language: a detached settings object reads it and makes it current.
    MemoryUserDefaults memory;
    const Settings stored(SettingsEnvironment::detached(memory));
    return true;
}

std::optional<DeveloperSwitch> findDeveloperSwitch(const std::vector<DeveloperSwitch>& table,
                                                   const QStringList& arguments) {
    // The table decides, not the command line: with "--grid-sheet --eq-sheet" the equalizer sheet
    // runs, as its row comes first. The entry is returned as a copy, so it stays usable after the
    // table is gone.
    for (const DeveloperSwitch& entry : table)
        if (arguments.contains(entry.name))
            return entry;
    return std::nullopt;
}

} // namespace nimbrel
