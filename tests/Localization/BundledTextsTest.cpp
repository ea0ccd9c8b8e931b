// The text tables compiled into the program: their shape, their completeness and rows that
// must hold word for word.
#include "app/Localization/L10n.h"
#include "tests/Localization/TestHelpers.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace nimbrel {
namespace {

using test::ScopedAppLang;

// The result points into the list that bundledGroups() hands out, so that list has to outlive the
// call. An unknown name gives nullptr, which callers assert against before they use the group.
const TextGroup* groupNamed(const QString& name) {
    for (const TextGroup& group : test::bundledGroups()) {
        if (group.name == name)
            return &group;
    }
    return nullptr;
}

// Lists each "{number}" of a text, sorted, so that two languages may place them in a different
// order: "≈ 每 {1}秒 {0} 金币" gives {0}, {1}. Repeats are kept, so a text that uses {0} twice does
// not equal one that uses it once.
QStringList placeholders(const QString& text) {
    static const QRegularExpression token(QStringLiteral(R"(\{\d+\})"));
    QStringList found;
    for (auto it = token.globalMatch(text); it.hasNext();)
        found.append(it.next().captured());
    found.sort();
    return found;
}

TEST(BundledTexts, GroupsInMergeOrderWithTheirKeys) {
    // A text added to or removed from a group changes its count here and the total at the end of
    // the test; one added at either edge also changes the first or last key. The prefix of a key
    // does not tell its group: "widgets.kind.music" is in widgetsKind, but "widgets.kind.ticker"
    // is in ticker.
    const struct {
        const char* name;
        int keys;
        const char* firstKey;
        const char* lastKey;
    } expected[] = {
        {"common", 12, "common.preview", "tab.layout"},
        {"bg", 8, "bg.solid", "bg.video"},
        {"general", 45, "general.language", "general.hotkeyTaken"},
        {"config", 61, "config.music.system", "config.qlTheme.minimal"},
        {"water", 49, "water.themeOcean", "water.howHeader"},
        {"grid", 18, "grid.pageOfPages", "grid.islandEmptyHint"},
        {"aqua", 44, "aqua.fish.guppy", "aqua.reset.footer"},
        {"weather", 22, "weather.aqiGood", "weather.thunderstormHail"},
        {"bgpicker", 36, "bgpicker.title", "videobg.flowers"},
        {"translate", 17, "translate.inputPlaceholder", "translate.langTh"},
        {"layout", 17, "layout.modeRow", "layout.openApp"},
        {"characters", 20, "characters.rain.boy", "characters.winter.kid11"},
        {"settingsModel", 0, "", ""},
        {"mediaui", 21, "mediaui.lyricsPanel", "mediaui.axStale"},
        {"notchui", 19, "notchui.trayEmpty", "notchui.settingsWindowTitle"},
        {"trayfiles", 33, "trayfiles.title", "trayfiles.wxThunderNight"},
        {"statusbar", 30, "statusbar.itemDate", "statusbar.btCase"},
        {"tools", 49, "tools.hkToggleIsland", "focus.tasksClearDone"},
        {"chargemusic", 3, "chargemusic.unplugged", "chargemusic.charging"},
        {"widgetsMusic", 40, "widgets.music.artist", "widgets.music.notChosen"},
        {"widgetsWeather", 37, "widgets.seconds", "widgets.weather.testFooter"},
        {"widgetsChargeClock", 41, "widgets.group.onisland", "widgets.clock.tip"},
        {"widgetsMisc", 53, "widgets.fileTray.title", "widgets.quicklinks.tapToAdd"},
        {"widgetsKind", 26, "widgets.kind.music", "widgets.sub.water"},
        {"agent", 78, "agent.state.working", "agent.preview.done"},
        {"islandScenes", 153, "island.nimbrel-night-rain", "island.zenitsu-yellow"},
        {"pet", 53, "config.nook.pet", "pet.empty"},
        {"pokemon", 232, "pokemon.hunt.title", "pokemon.emptyWhileOn"},
        {"clipboard", 15, "clipboard.tab", "clipboard.sampleGreeting"},
        {"lockScreen", 27, "lock.kind", "lock.exitHint"},
        {"ticker", 21, "widgets.kind.ticker", "widgets.ticker.how2"},
        {"systemMonitor", 16, "widgets.kind.systemMonitor", "widgets.sysmon.showDisk"},
        {"equalizer", 29, "eq.tab", "eq.permissionHelp"},
        {"welcome", 2, "welcome.subtitle", "welcome.start"},
        {"quickControls", 16, "qc.kind", "qc.ddcNoAccess"},
        {"pokemonGifts", 1, "pokemonGifts.trusted", "pokemonGifts.trusted"},
        {"pokemonViews", 143, "pokemonViews.terrainHelp", "pokemonViews.gift.showInFolder"},
        {"sounds", 14, "sound.basso", "sound.tink"},
    };
    const QList<TextGroup>& parts = test::bundledGroups();
    // Stops the test on a mismatch, because the loop below indexes expected with the positions of
    // parts.
    ASSERT_EQ(parts.size(), qsizetype(std::size(expected)));

    QSet<QString> keys;
    qsizetype total = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const auto& want = expected[i];
        const TextGroup& group = parts[i];
        SCOPED_TRACE(want.name);
        EXPECT_EQ(group.name, want.name);
        // Asserted rather than expected: once the count is right, a group with keys wanted is
        // known to hold entries, and first() and last() may be called on it.
        ASSERT_EQ(group.entries.size(), want.keys);
        // settingsModel is a group without entries, and first() or last() on an empty list is not
        // allowed.
        if (want.keys > 0) {
            EXPECT_EQ(group.entries.first().first, want.firstKey);
            EXPECT_EQ(group.entries.last().first, want.lastKey);
        }
        for (const auto& [key, entry] : group.entries) {
            // One set serves all groups, since they are merged into one table where a key is
            // looked up without its group. The same key twice within a single group is caught here
            // as well.
            EXPECT_FALSE(keys.contains(key)) << key.toStdString() << " is in two groups";
            keys.insert(key);
        }
        total += group.entries.size();
    }
    // The sum of the counts in the table above. One more text in common, for instance, means 13
    // there and 1502 here.
    EXPECT_EQ(total, 1501);
}

TEST(BundledTexts, IslandScenesOfTheCatalogueStandInItsOrder) {
    // Only chosen places are checked, the edges of the runs that matter; the rows between them may
    // be left out because each row carries its own place.
    const TextGroup* scenes = groupNamed("islandScenes");
    ASSERT_TRUE(scenes);
    const struct {
        int place; // in the catalogue, from 1
        const char* key;
        const char16_t* vi;
        const char* en;
    } rows[] = {
        // Ours come first: they ship with the program.
        {1, "island.nimbrel-night-rain", u"Mưa đêm", "Night Rain"},
        {6, "island.nimbrel-autumn-leaves", u"Lá thu", "Autumn Leaves"},
        {7, "island.2b-midnight-bloom", u"Hoa Nửa Đêm", "Midnight Bloom"},
        {8, "island.quillfen-lazy-river", u"Suối Lười", "Lazy River"},
        {9, "island.quillfen-lilypad-ride", u"Lá Sen", "Lily Pad"},
        {10, "island.quillfen-terrarium", u"Vườn Kính", "Terrarium"},
        {11, "island.albedos-paradise", u"Nhiễu Êm", "Soft Static"},
        {34, "island.cozy-campfire-by-quillfen", u"Lửa Trại", "Campfire"},
        {35, "island.crimson-butterfly-nightfall", u"Bướm Huyết", "Crimson Butterfly"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        // Places count from 1 and the list from 0, so place 6 reads entry 5. A release build does
        // not check the range in at(), so a place added here must not exceed the length of the
        // group.
        const auto& [key, entry] = scenes->entries.at(row.place - 1);
        EXPECT_EQ(key, row.key);
        EXPECT_EQ(entry.text(AppLang::vi), QString::fromUtf16(row.vi));
        EXPECT_EQ(entry.text(AppLang::en), row.en);
    }
}

// Every key, the game's included, carries all ten languages.
TEST(BundledTexts, EveryKeyHasItsLanguagesAndNoEmptyText) {
    // Faults are gathered and reported together at the end, so that one run shows every gap
    // instead of stopping at the first.
    QStringList faults;
    for (const TextGroup& group : test::bundledGroups()) {
        for (const auto& [key, entry] : group.entries) {
            for (const AppLang lang : AppLang::allCases()) {
                // has() is asked first, so a missing language is recorded without asking for its
                // text. An entry that exists but is empty counts as the same fault.
                if (!entry.has(lang) || entry.text(lang).isEmpty())
                    faults.append(key + u' ' + lang.rawValue() + " missing or empty");
            }
        }
    }
    // A language left out altogether would give one fault for each of the 1501 keys, so the
    // message prints the full count but only the first 20 lines.
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults, the first ones:\n"
                                  << faults.mid(0, 20).join(u'\n').toStdString();
}

// English is the yardstick for every other language. A placeholder lost in translation would drop
// a value from the screen, and an invented one would be shown as it stands, since a number without
// an argument is not replaced.
TEST(BundledTexts, PlaceholdersAndLineBreaksMatchEnglish) {
    QStringList faults;
    for (const TextGroup& group : test::bundledGroups()) {
        for (const auto& [key, entry] : group.entries) {
            if (!entry.has(AppLang::en)) {
                // Without English there is nothing to compare with, so the key is recorded once
                // and its other languages are passed over.
                faults.append(key + " has no English text");
                continue;
            }
            const QString& english = entry.text(AppLang::en);
            for (const AppLang lang : AppLang::allCases()) {
                // Every form of a plural text.
                for (const PluralCategory category : entry.categories(lang)) {
                    // Each plural form is held against the same English text, English forms
                    // included. A singular that spells out "one" in place of {0} therefore fails.
                    const QString& text = entry.text(lang, category);
                    if (placeholders(text) != placeholders(english))
                        faults.append(key + u' ' + lang.rawValue() + ": placeholders differ");
                    // Only the number of breaks counts, not where they fall.
                    // "layout.noWidgetsEnabled" has one in English, so each translation needs
                    // exactly one.
                    if (text.count(u'\n') != english.count(u'\n'))
                        faults.append(key + u' ' + lang.rawValue() + ": line breaks differ");
                }
            }
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// An accented letter can be stored as one character or as a base letter with combining marks. Both
// look alike on screen but compare as different strings, which would break exact comparisons such
// as those in the next test. So every form of every text has to be in the composed form already.
TEST(BundledTexts, TextsArePrecomposedWithoutStrayWhitespace) {
    QStringList faults;
    for (const TextGroup& group : test::bundledGroups()) {
        for (const auto& [key, entry] : group.entries) {
            for (const AppLang lang : AppLang::allCases()) {
                for (const PluralCategory category : entry.categories(lang)) {
                    const QString& text = entry.text(lang, category);
                    if (text != text.normalized(QString::NormalizationForm_C))
                        faults.append(key + u' ' + lang.rawValue() + ": not precomposed");
                    // trimmed() takes whitespace off both ends, line breaks included. Spaces
                    // inside a text are not looked at.
                    if (text != text.trimmed())
                        faults.append(key + u' ' + lang.rawValue() + ": leading/trailing space");
                }
            }
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST(BundledTexts, RowsGivenInFullAreStoredExactly) {
    using enum AppLang::Value;
    // A sample from many groups and languages, compared character by character, so quotation
    // marks, dashes and spaces count too. Rewording one of these texts in its table means changing
    // its row here as well.
    const struct {
        const char* group;
        const char* key;
        AppLang lang;
        const char16_t* text;
    } rows[] = {
        {"common", "common.cancel", vi, u"Huỷ"},
        {"common", "tab.layout", ptBR, u"Layout"},
        {"common", "tab.general", ru, u"Основные"},
        {"bg", "bg.liquidGlass", zhHans, u"液态玻璃"},
        {"bg", "bg.led", ko, u"LED"},
        {"general", "general.sizeFooter", en,
         u"The expanded width is computed from the number of widgets; \"Extra width\" adds to "
         u"it. With 2+ widgets it auto-trims 200 px (already wide). Drag this slider and the real "
         u"island opens for a live look, then collapses when released."},
        {"general", "general.sizeFooter", vi,
         u"Bề rộng đảo lớn tự tính theo số tiện ích; \"Nới rộng thêm\" cộng vào. Có từ 2 tiện ích "
         u"trở lên thì tự bớt 200 px (đảo đã rộng sẵn). Kéo thanh này thì đảo thật tự mở để xem "
         u"ngay, thả ra thu lại."},
        {"general", "general.runningOn", ja, u"{0} 台のディスプレイで実行中"},
        {"general", "general.languageFooter", en, u"Choose the app’s display language."},
        {"config", "config.blurb.led", fr, u"Bordure RVB qui défile comme un ruban LED."},
        {"config", "config.music.auto", zhHans, u"自动（Music/Spotify）"},
        {"water", "water.reminderFooter", en,
         u"After each chosen interval, the island slides down to remind you to drink, then "
         u"collapses on its own. Turn on \"Auto-add\" so each reminder adds +1 glass without "
         u"tapping. Tap \"Test notification now\" to preview it (not counted toward your "
         u"intake)."},
        {"water", "water.hoursMinutes", de, u"{0} Std. {1} Min."},
        {"grid", "grid.pageOfPages", ko, u"{0} / {1} 페이지"},
        {"aqua", "aqua.coinRate", zhHans, u"≈ 每 {1}秒 {0} 金币"},
        {"aqua", "aqua.offlineReport", en, u"Away {0} · your fish earned {1} coins 🪙"},
        {"weather", "weather.aqiPoor", en, u"Unhealthy for Sensitive"},
        {"bgpicker", "bgpicker.weatherForceHint", vi,
         u"Đang ép kiểu thời tiết để xem trước. Chọn \"Tự động\" để quay lại thời tiết thật."},
        {"bgpicker", "bgpicker.seasonForceHint", en,
         u"A season is pinned. Choose \"Auto\" to follow the month of the year."},
        {"translate", "translate.resultWithLang", ptBR, u"Tradução · {0}"},
        {"layout", "layout.openApp", de, u"{0} öffnen"},
        {"layout", "layout.noWidgetsEnabled", en,
         u"No widgets enabled yet.\nEnable them in the Widgets tab to arrange them here."},
        {"characters", "characters.winter.kid11", vi, u"Bé đắp người tuyết"},
        {"mediaui", "mediaui.permissionFooter", en,
         u"Linux asks no camera permission: if the tab says access is not granted, your user may "
         u"not open the camera device. Add yourself to the “video” group (sudo usermod -aG video "
         u"$USER), log out and back in, and reopen the tab."},
        {"notchui", "notchui.settingsWindowTitle", fr, u"Réglages — {0}"},
        {"notchui", "notchui.tabNook", ja, u"ヌック"},
        {"notchui", "notchui.tabNook", en, u"Nook"},
        {"trayfiles", "trayfiles.airdropN", ja, u"{0} 件のファイルを保存…"},
        {"statusbar", "statusbar.waterHelp", ru,
         u"Сегодня выпито {0}/{1} мл · Нажмите, чтобы +1 стакан ({2} мл)"},
        {"statusbar", "statusbar.btLeft", fr, u"G {0}%"},
        {"tools", "focus.presetSub", es, u"{0} min concentración · {1} min descanso"},
        {"tools", "focus.soundSoon", en, u"Ambient sound mixer\ncoming soon."},
        {"chargemusic", "chargemusic.full", en, u"Fully charged"},
        {"widgetsMusic", "widgets.music.sourceFooter", en,
         u"\"System\" captures every source, including browsers."},
        {"widgetsMusic", "widgets.music.zoom", ptBR, u"Zoom"},
        {"widgetsWeather", "widgets.weather.windSample", ru, u"Ветер 8 км/ч"},
        {"widgetsChargeClock", "widgets.charge.soundFooter", vi,
         u"Chọn một âm có sẵn, hoặc bấm \"Chọn tệp…\" để dùng tệp WAV của riêng bạn. Khi đã "
         u"chọn tệp riêng, âm có sẵn sẽ bị bỏ qua."},
        {"widgetsChargeClock", "widgets.group.nook", es, u"Rincón"},
        {"widgetsMisc", "widgets.quicklinks.tapToAdd", en,
         u"Tap a shortcut on the left\nto put it on the island"},
        {"widgetsMisc", "widgets.quicklinks.maxPerRow", fr, u"Max par ligne : {0}"},
        {"widgetsKind", "widgets.kind.aquarium", fr, u"Aquarium"},
        {"agent", "agent.note.windsurf", en,
         u"No \"needs input\" alerts (Windsurf has no such hook)"},
        {"agent", "agent.note.droid", ru, u"Factory Droid CLI (~/.factory/hooks.json)"},
        {"islandScenes", "island.quillfen-terrarium", de, u"Terrarium"},
        {"islandScenes", "island.itachi-uchiha", de, u"Echotal"},
        {"islandScenes", "island.vagabon-orvath", en, u"Dream Circuit"},
        {"pet", "widgets.pet.byAuthor", ko, u"{0} 제작"},
        {"pokemon", "pokemon.hiddenAbility", vi, u"* Kỹ năng ẩn"},
        {"pokemon", "pokemon.journey.tripReward", en,
         u"Received {0} Great, {1} Ultra, {2} Berries, {3} Candy, {4} Evolution Stones and {5} "
         u"Eggs."},
        {"clipboard", "clipboard.tab", ptBR, u"Área de transferência"},
        {"lockScreen", "lock.triggerFooter", vi,
         u"Chọn Khoá thật (khoá phiên làm việc ngay, cần mật khẩu để mở) hoặc Màn hình chờ (chỉ "
         u"hiện đồng hồ toàn màn hình, KHÔNG khoá — chạm chuột/phím bất kỳ là tắt, ẩn con trỏ). "
         u"Nút \"Bật ngay\" và phím tắt bên dưới đều chạy theo kiểu đang chọn. Phím tắt cần bật "
         u"phím tắt toàn cục."},
        {"lockScreen", "lock.triggerMode", de, u"Modus"},
        {"ticker", "widgets.ticker.eur", fr, u"Euro (EUR)"},
        {"systemMonitor", "widgets.sysmon.showGPU", ru, u"GPU"},
        {"equalizer", "eq.permissionHelp", en,
         u"The EQ runs through PipeWire: when you enable it, Nimbrel adds a virtual output, makes "
         u"it the default and plays the processed sound to your real output; turning it off "
         u"gives the old output back. No permission is asked. Without PipeWire (for example "
         u"PulseAudio alone) the EQ is unavailable."},
        {"equalizer", "eq.tab", ja, u"Music"},
        {"welcome", "welcome.subtitle", en, u"Turn the top of your screen into a living island."},
        {"welcome", "welcome.subtitle", vi, u"Biến phần trên màn hình thành hòn đảo sống động."},
        {"quickControls", "qc.style.bars", fr, u"Segments"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.key) + " " + row.lang.rawValue().toStdString());
        const TextGroup* group = groupNamed(row.group);
        // The group is dereferenced right below, so a wrong name has to end the test. The rows
        // after it are then not checked in that run.
        ASSERT_TRUE(group);
        // The search stays within the named group instead of a merged table, so a key that has
        // moved to another group fails even if its text is unchanged.
        const auto found = std::find_if(group->entries.cbegin(), group->entries.cend(),
                                        [&](const auto& e) { return e.first == row.key; });
        ASSERT_NE(found, group->entries.cend());
        // Asked apart from the wording, because a translation may read just like the English:
        // "island.quillfen-terrarium" is "Terrarium" in both, and the text alone would not show
        // that German has an entry of its own.
        ASSERT_TRUE(found->second.has(row.lang));
        EXPECT_EQ(found->second.text(row.lang), QString::fromUtf16(row.text));
    }
}

// A help text that names a button quotes it as the button reads, in every language.
TEST(BundledTexts, HelpTextsQuoteTheirButtonsAsTheyRead) {
    // The pairs name keys without their groups, so they are looked up in one merged table. It is
    // kept in a local variable to stay alive while the entries found in it are used.
    const TextTable table = TextTable::merged(test::bundledGroups());
    const struct {
        const char* help;
        const char* button;
    } pairs[] = {
        {"water.reminderFooter", "water.testNotifNow"},
        {"widgets.charge.whenFooter", "widgets.charge.testNow"},
    };
    for (const auto& pair : pairs) {
        const TextEntry* help = table.find(QString::fromLatin1(pair.help));
        const TextEntry* button = table.find(QString::fromLatin1(pair.button));
        ASSERT_TRUE(help && button) << pair.help;
        for (const AppLang lang : AppLang::allCases()) {
            // The button's whole text must occur in the help, letter case included, so renaming a
            // button in one language means editing the help text of that language too. The
            // quotation marks around it are not checked. An empty button text would pass, but
            // EveryKeyHasItsLanguagesAndNoEmptyText rules that out.
            EXPECT_TRUE(help->text(lang).contains(button->text(lang)))
                << pair.help << ' ' << lang.rawValue().toStdString() << " does not quote \""
                << button->text(lang).toStdString() << '"';
        }
    }
}

// The welcome greets any screen: no language names one maker's laptop or its camera
// housing.
TEST(BundledTexts, WelcomeSubtitleNamesNoLaptopHardware) {
    const TextGroup* welcome = groupNamed("welcome");
    ASSERT_TRUE(welcome);
    const auto subtitle = std::find_if(welcome->entries.cbegin(), welcome->entries.cend(),
                                       [](const auto& e) { return e.first == "welcome.subtitle"; });
    ASSERT_NE(subtitle, welcome->entries.cend());
    // "mac" is matched only as a whole word, so that a word like "machine" is not refused. The
    // other alternatives match anywhere in the text, even inside longer words, and letter case is
    // ignored. Being static, the pattern is built once for all ten languages.
    static const QRegularExpression hardware(
        QStringLiteral(u"macbook|\\bmac\\b|macos|notch|tai thỏ|刘海|ノッチ|노치|muesca|encoche|"
                       u"entalhe|вырез"),
        QRegularExpression::CaseInsensitiveOption);
    for (const AppLang lang : AppLang::allCases()) {
        const QString text = subtitle->second.text(lang);
        EXPECT_FALSE(text.contains(hardware))
            << lang.rawValue().toStdString() << ": " << text.toStdString();
    }
}

// Each block sets its language through a ScopedAppLang that ends with the block, so Vietnamese is
// back before the next one starts. The same key then shows that lookups read the language at the
// time of the call: "pokemon.back" gives "Quay lại", "Back" and "Zurück" in turn.
TEST(BundledTexts, LookupsFollowTheCurrentLanguage) {
    ASSERT_EQ(currentAppLang(), AppLang::vi) << "texts looked up at start-up are Vietnamese";
    EXPECT_EQ(L("common.cancel"), QStringLiteral(u"Huỷ"));
    EXPECT_EQ(L("pokemon.back"), QStringLiteral(u"Quay lại"));
    {
        ScopedAppLang english(AppLang::en);
        EXPECT_EQ(L("common.cancel"), "Cancel");
        EXPECT_EQ(L("pokemon.back"), "Back");
        EXPECT_EQ(L("notchui.settingsWindowTitle", {"Nimbrel"}),
                  QStringLiteral(u"Settings — Nimbrel"));
        EXPECT_EQ(L("grid.pageOfPages", {2, 5}), "Page 2 / 5");
        // Too few arguments are no error: {0} becomes 2, and {1} stays in the text as written.
        EXPECT_EQ(L("grid.pageOfPages", {2}), "Page 2 / {1}");
        EXPECT_EQ(L("focus.presetSub", {25, 5}), QStringLiteral(u"25 min focus · 5 min break"));
        // Without arguments the text comes back with all its placeholders, so a caller may also
        // fetch the bare pattern.
        EXPECT_EQ(L("pokemon.caughtStats"), "{0}/1025 species · {1} catches · {2} Shinies");
    }
    {
        ScopedAppLang spanish(AppLang::es);
        EXPECT_EQ(L("tab.widgets"), "Widgets");
    }
    {
        ScopedAppLang german(AppLang::de);
        EXPECT_EQ(L("pokemon.back"), QStringLiteral(u"Zurück"));
        EXPECT_EQ(L("island.itachi-uchiha"), "Echotal");
        EXPECT_EQ(L("tools.seasonWinter"), "Winter");
    }
    {
        ScopedAppLang chinese(AppLang::zhHans);
        // Filled by number, so the count lands where "{0}" stands even after "{1}".
        EXPECT_EQ(L("aqua.coinRate", {3, 10}), QStringLiteral(u"≈ 每 10秒 3 金币"));
    }
    {
        ScopedAppLang korean(AppLang::ko);
        // An unknown key comes back as itself, in any language, so a missing text shows up on
        // screen under its key.
        EXPECT_EQ(L("island.no-such-scene"), "island.no-such-scene");
        EXPECT_EQ(L(""), "");
    }
}

// Fails until the French texts are in.
TEST(BundledTexts, FrenchTextOfCommonCancel) {
    // Held until the test returns, so the previous language comes back even when one of the
    // assertions below ends the test early.
    ScopedAppLang french(AppLang::fr);
    const TextTable table = TextTable::merged(test::bundledGroups());
    const TextEntry* entry = table.find("common.cancel");
    ASSERT_TRUE(entry);
    ASSERT_TRUE(entry->has(AppLang::fr));
    // Ties the two paths together: L() goes by the current language, while the entry is asked for
    // French outright, and both must give the same text.
    EXPECT_EQ(L("common.cancel"), entry->text(AppLang::fr));
    // The tests start in Vietnamese, so a lookup that overlooked the switch to French would still
    // return "Huỷ" and fail here.
    EXPECT_NE(L("common.cancel"), entry->text(AppLang::vi));
}

} // namespace
} // namespace nimbrel
