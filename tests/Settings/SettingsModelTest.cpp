// Defaults, the lifecycle of live and template instances, the debounced save, reset to
// defaults and the shape of the stored document.

#include "tests/Settings/SettingsFixture.h"

#include "app/Settings/Observe.h"

#include <QMetaProperty>
#include <QSignalSpy>

using namespace std::chrono_literals;

namespace nimbrel::test {
namespace {

using SettingsModel = SettingsFixture;

// Only values are checked here, without a stored document. A changed default has to be changed
// here too, and it alters what existing users see for keys their document lacks.
TEST_F(SettingsModel, FreshInstanceHasTheDocumentedDefaults) {
    auto s = live();
    EXPECT_EQ(s->language(), AppLang::de);
    EXPECT_EQ(currentAppLang(), AppLang::de);
    // The default order differs from the order of the cases: the loader fills an empty stored list
    // with the game widget first, whereas here it comes last. The two must not be derived from
    // each other.
    EXPECT_EQ(s->nookOrder(),
              (NookWidgetList{NookWidget::music, NookWidget::clock, NookWidget::weather,
                              NookWidget::quickLinks, NookWidget::water, NookWidget::agentMonitor,
                              NookWidget::ticker, NookWidget::systemMonitor, NookWidget::pokemon}));
    EXPECT_EQ(s->toolTabOrder(), allCases<ToolTab>());
    EXPECT_EQ(s->toolTabOrder().at(5), ToolTab::aquarium);
    EXPECT_EQ(s->compactSlotLeft(), CompactSlot::clock);
    EXPECT_EQ(s->compactSlotRight(), CompactSlot::battery);
    // QColor keeps RGB channels as 16-bit integers, so 0.1 becomes 6554 / 65535 = 0.100008. The
    // tolerance of 1e-4 allows for that but not for 8-bit rounding, where 26 / 255 = 0.102.
    EXPECT_NEAR(s->islandColor().redF(), 0.1, 1e-4);
    EXPECT_NEAR(s->islandColor().greenF(), 0.45, 1e-4);
    EXPECT_NEAR(s->islandColor().blueF(), 1.0, 1e-4);
    EXPECT_EQ(s->lockScreenHotkeyKeyCode(), 37);
    EXPECT_EQ(s->lockScreenHotkeyModifiers(), 1310720u);
    EXPECT_EQ(s->lockScreenHotkeyDisplay(), QStringLiteral("⌃⌘L"));
    EXPECT_EQ(s->translateKeyCode(), 45);
    EXPECT_EQ(s->translateModifiers(), 1048576u);
    EXPECT_EQ(s->translateHotkeyDisplay(), QStringLiteral("⌘N"));
    EXPECT_EQ(s->eqGains(), RealList(10, 0.0));
    EXPECT_EQ(s->tickerCoins(), (QStringList{"bitcoin", "ethereum", "binancecoin"}));
    EXPECT_TRUE(s->tickerCoinMeta().isEmpty());
    EXPECT_EQ(s->chargeSoundFolder(), home.path() + "/Documents/mp3");
    // The date comes from the fixture's clock, not the system's, which is why an exact comparison
    // works.
    EXPECT_EQ(s->waterConsumedDate(), clock.now());
    EXPECT_EQ(s->collapsedHeight(), 38.0);
    EXPECT_EQ(s->gridPages().size(), 2);
    // Nothing is written until something changes.
    EXPECT_EQ(defaults.writeCount(), 0);
    // No write so far could also mean a save still waiting for its delay; an empty scheduler rules
    // that out.
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

// Walks the meta-object instead of a list of names, so a new property is checked without touching
// the loop. Only the total at the end has to be raised.
TEST_F(SettingsModel, EveryPublishedSettingIsAPropertyWithItsOwnSignal) {
    auto s = pristine();
    const QMetaObject* meta = s->metaObject();
    int published = 0;
    // Starting at the offset skips inherited properties such as QObject's objectName, which would
    // upset the total.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        // A read-only property is not a setting and need not follow the naming rule for signals.
        if (!p.isWritable())
            continue;
        ++published;
        ASSERT_TRUE(p.hasNotifySignal()) << p.name();
        EXPECT_EQ(p.notifySignal().name(), QByteArray(p.name()) + "Changed");
    }
    EXPECT_EQ(published, 191);
}

TEST_F(SettingsModel, TemplateDocumentHasExactlyTheStoredKeysWithTheirKinds) {
    auto s = pristine();
    const QVariantMap doc = SettingsStore::document(*s);
    EXPECT_EQ(doc.size(), 173);
    std::map<UserDefaults::Kind, int> kinds;
    // Values are normalised first, as they are sorted by the kinds the store knows rather than by
    // their C++ types. A kind not met before starts at zero in the map.
    for (const QVariant& value : doc)
        ++kinds[*UserDefaults::kindOf(UserDefaults::normalized(value))];
    // The six counts add up to the total: 89 + 15 + 16 + 39 + 12 + 2 = 173. A new stored setting
    // therefore changes the total and one of these lines, as well as the 173 in the loader's
    // tests.
    EXPECT_EQ(kinds[UserDefaults::Kind::Bool], 89);
    EXPECT_EQ(kinds[UserDefaults::Kind::Integer], 15);
    EXPECT_EQ(kinds[UserDefaults::Kind::Real], 16);
    EXPECT_EQ(kinds[UserDefaults::Kind::Text], 39);
    EXPECT_EQ(kinds[UserDefaults::Kind::List], 12);
    EXPECT_EQ(kinds[UserDefaults::Kind::Map], 2);
    // These live in the model but not in the document, so a restart forgets them and
    // resetToDefaults leaves them as they are.
    for (const char* unstored :
         {"weatherBgPrev", "seasonType", "islandCharacterOn", "rainCharacter", "winterCharacterOn",
          "winterCharacter", "forcePreviewOpen", "manualOpen", "translateFlash", "nookPage",
          "gridIslandPage", "screenshotFlash", "pokemonPopupTestPing", "weatherTestMode",
          "weatherTestCode", "weatherTestDay", "chargeTestPing", "agentTestPing", "waterTestPing"})
        EXPECT_FALSE(doc.contains(unstored)) << unstored;
    EXPECT_EQ(doc.value("islandBackground").toString(), QStringLiteral("Đậm đặc"));
    EXPECT_EQ(doc.value("language").toString(), QStringLiteral("de"));
    EXPECT_EQ(doc.value("translateModifiers").toLongLong(), 1048576);
}

TEST_F(SettingsModel, DocumentEncodings) {
    auto s = pristine();
    // The empty first page has to be written as an empty list; leaving it out would shift the
    // second page forward.
    s->setGridPages({{}, {IslandTile{QUuid(), NookWidget::clock, TileSize::wide, 4, 1}}});
    QuickLink plain{
        QUuid(),     "Docs", "https://example.org", "book", QColor::fromRgbF(1, 0, 0, 0.5f),
        std::nullopt};
    QuickLink shortcut = plain;
    // A null string inside the optional still counts as a value, so this link is written with a
    // shortcutName while the plain one is not.
    shortcut.shortcutName = QString();
    s->setQuickLinks({plain, shortcut});
    // The setter and the document keep the repeated entry. Removing duplicates is the loader's
    // work, so a list set in code can hold what a loaded one cannot.
    s->setNookOrder({NookWidget::music, NookWidget::music});
    s->setWaterConsumedDate(QDateTime::fromMSecsSinceEpoch(500, QTimeZone::utc()));
    const QVariantMap doc = SettingsStore::document(*s);

    const QVariantList pages = doc.value("gridPages").toList();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages.at(0).toList().isEmpty());
    const QVariantMap tile = pages.at(1).toList().at(0).toMap();
    // Comparing the whole map shows that these four entries are all there is: a tile's identity is
    // not written, so loading has to make a new one.
    EXPECT_EQ(tile, (QVariantMap{{"w", "Đồng hồ"}, {"s", "wide"}, {"c", 4LL}, {"r", 1LL}}));

    const QVariantList links = doc.value("quickLinks").toList();
    // Four entries without a shortcut, five with one. The key is left out rather than written as
    // null, which is how the loader tells the two apart.
    EXPECT_EQ(links.at(0).toMap().size(), 4);
    EXPECT_EQ(links.at(1).toMap().size(), 5);
    EXPECT_EQ(links.at(1).toMap().value("shortcutName"), QString());
    // The comparison is exact, although QColor's 16-bit alpha holds one half as 32768 / 65535 =
    // 0.5000076. The written number thus cannot be that raw quotient.
    EXPECT_EQ(links.at(0).toMap().value("color").toList().at(3).toDouble(), 0.5);

    EXPECT_EQ(doc.value("nookOrder").toList(), (QVariantList{"Nhạc", "Nhạc"}));
    // Dates are written as seconds in a real: 500 ms becomes 0.5.
    EXPECT_EQ(doc.value("waterConsumedDate").toDouble(), 0.5);
}

// An invalid colour has no components to write. Opaque white keeps the entry a list of four
// numbers, the only length the loader accepted for islandColor.
TEST_F(SettingsModel, ColourEncodingFallsBackToWhiteWithoutAnSrgbForm) {
    auto s = pristine();
    s->setEffectColor(QColor());
    EXPECT_EQ(SettingsStore::document(*s).value("effectColor").toList(),
              (QVariantList{1.0, 1.0, 1.0, 1.0}));
}

TEST_F(SettingsModel, AssignmentAnnouncesBeforeStoringEvenForTheSameValue) {
    auto s = pristine();
    std::vector<double> seenBefore;
    // Reads the setting while the signal is being delivered, which tells whether the new value is
    // already in place.
    QObject::connect(s.get(), &Settings::aboutToChange,
                     [&] { seenBefore.push_back(s->opacity()); });
    QSignalSpy own(s.get(), &Settings::opacityChanged);
    s->setOpacity(0.5);
    s->setOpacity(0.5);
    // The first call sees 1.0 and the second 0.5, the value each is about to replace. Listeners
    // may rely on the old value still being readable here, so storing before announcing would
    // break them.
    EXPECT_EQ(seenBefore, (std::vector<double>{1.0, 0.5}));
    EXPECT_EQ(own.count(), 2);
}

// The scheduler is not advanced: the language must follow the assignment directly and not wait for
// the save. This holds for a live instance; a template leaves the interface language alone.
TEST_F(SettingsModel, AssigningLanguageSetsTheInterfaceLanguageAtOnce) {
    auto s = live();
    s->setLanguage(AppLang::ja);
    EXPECT_EQ(currentAppLang(), AppLang::ja);
}

// The delay is 1200 ms and each change starts it again. Ten changes 500 ms apart take 5 s without
// a write. After the last one 500 + 699 = 1199 ms still give none, and one more millisecond gives
// the single write, holding 100 + 9 = 109.
TEST_F(SettingsModel, ManyChangesGiveOneSaveAfterTheLast) {
    auto s = live();
    for (int i = 0; i < 10; ++i) {
        s->setPanelWidth(100 + i);
        scheduler.advance(500ms);
    }
    EXPECT_EQ(defaults.writeCount(), 0);
    scheduler.advance(699ms);
    EXPECT_EQ(defaults.writeCount(), 0);
    scheduler.advance(1ms);
    EXPECT_EQ(defaults.writeCount(), 1);
    EXPECT_EQ(storedDocument().value("panelWidth").toDouble(), 109.0);

    // Changes further apart than the delay are not merged: 1500 ms is more than 1200, so each gets
    // its own write and the count goes from 1 to 3.
    s->setPanelWidth(1);
    scheduler.advance(1500ms);
    s->setPanelWidth(2);
    scheduler.advance(1500ms);
    EXPECT_EQ(defaults.writeCount(), 3);
}

// Scheduling follows the announcement, not whether the setting is stored. The silent water date
// waits for some other change, while the page number, which is not stored, still triggers a save.
TEST_F(SettingsModel, UnstoredChangeSchedulesASaveButTheWaterDateDoesNot) {
    auto s = live();
    const QDateTime yesterday = clock.now().addDays(-1);
    s->setWaterConsumedDate(yesterday);
    scheduler.advance(2s);
    EXPECT_EQ(defaults.writeCount(), 0);
    s->setNookPage(2);
    scheduler.advance(1200ms);
    EXPECT_EQ(defaults.writeCount(), 1);
    EXPECT_FALSE(storedDocument().contains("nookPage"));
    // The date set earlier travels with the save that another setting caused, because a save
    // writes the whole document.
    EXPECT_EQ(storedDocument().value("waterConsumedDate").toDouble(),
              double(yesterday.toMSecsSinceEpoch()) / 1000);
}

TEST_F(SettingsModel, APendingSaveDiesWithTheObject) {
    auto s = live();
    s->setEnabled(false);
    // Destroyed well within the 1200 ms, so the save is still pending. Advancing 2 s would run it
    // if it outlived the object, and the callback would then reach a dead model. The last change
    // is lost unless saveNow is called first.
    s.reset();
    scheduler.advance(2s);
    EXPECT_EQ(defaults.writeCount(), 0);
}

TEST_F(SettingsModel, StartUpFixUps) {
    // Start-up raises both collapsed lengths to at least 21: a height of 10 becomes 21, 21 stays
    // and 38 stays, while widths of 0 and -40 both become 21.
    struct Case {
        QVariant height, width;
        double expectedHeight, expectedWidth;
    } cases[] = {
        {10.0, 235.0, 21, 235}, {21.0, 235.0, 21, 235}, {38.0, 235.0, 38, 235},
        {-5.0, 0.0, 21, 21},    {38.0, -40.0, 38, 21},
    };
    for (const Case& c : cases) {
        auto s = liveWith({{"collapsedHeight", c.height}, {"collapsedWidth", c.width}});
        EXPECT_EQ(s->collapsedHeight(), c.expectedHeight) << c.height.toDouble();
        EXPECT_EQ(s->collapsedWidth(), c.expectedWidth) << c.width.toDouble();
    }
    // An empty list of pages gets the default pages; one empty page stays.
    EXPECT_EQ(liveWith({{"gridPages", QVariantList{}}})->gridPages().size(), 2);
    // Copied into a value because the model is a temporary that dies at the end of this statement.
    // The game key is included to keep the addition for old documents out of the result.
    const GridPages kept =
        liveWith({{"gridPages", QVariantList{QVariantList{}}}, {"pokemonWidgetEnabled", true}})
            ->gridPages();
    EXPECT_EQ(kept, GridPages{GridPage{}});
}

// A template serves as a source of defaults, so it must ignore the stored document and leave the
// store and the global language untouched, even when it is changed or told to save.
TEST_F(SettingsModel, TemplateInstanceNeverWritesNorTouchesTheLanguage) {
    setCurrentAppLang(AppLang::ko);
    defaults.setValue(SettingsStore::documentKey, QVariantMap{{"enabled", false}});
    // Taken after the setValue above, which counts as a write itself.
    const int writesBefore = defaults.writeCount();
    auto t = pristine();
    EXPECT_TRUE(t->enabled());
    t->setPanelWidth(10);
    t->saveNow();
    // Far beyond the 1200 ms delay, so a save scheduled by the setter would have run by now.
    scheduler.advance(5s);
    EXPECT_EQ(defaults.writeCount(), writesBefore);
    EXPECT_EQ(currentAppLang(), AppLang::ko);
    EXPECT_EQ(t->gridPages().size(), 2);
}

TEST_F(SettingsModel, ResetRestoresStoredSettingsAndKeepsTheUnstored) {
    auto s = live();
    s->setLanguage(AppLang::fr);
    s->setPanelWidth(400);
    s->setSeasonType(SeasonType::winter);
    s->setNookPage(3);
    s->setWaterConsumedML(750);
    // Moves the clock so that the date after the reset can be told from the one the model started
    // with: it must be the time of the reset.
    clock.advance(1h);
    s->resetToDefaults();

    EXPECT_EQ(s->panelWidth(), 200);
    EXPECT_EQ(s->language(), AppLang::de);
    EXPECT_EQ(currentAppLang(), AppLang::de);
    EXPECT_EQ(s->waterConsumedML(), 0);
    EXPECT_EQ(s->waterConsumedDate(), clock.now());
    EXPECT_EQ(s->seasonType(), SeasonType::winter);
    EXPECT_EQ(s->nookPage(), 3);

    auto reference = pristine();
    QVariantMap expected = SettingsStore::document(*reference);
    // Read before the scheduler moves, so the reset itself must have put the defaults into the
    // store without waiting for the delay.
    EXPECT_EQ(storedDocument().value("panelWidth"), expected.value("panelWidth"));
    // The loaded values announce themselves, so the document is written once more.
    const int writes = defaults.writeCount();
    // The setters before the reset and the values loaded by it share one delayed save, so the
    // count grows by one and not by one for each change.
    scheduler.advance(1200ms);
    EXPECT_EQ(defaults.writeCount(), writes + 1);
}

// A model with every stored setting away from its default survives save and load.
TEST_F(SettingsModel, FullyChangedModelRoundTrips) {
    // A template, so the setters below schedule no save and leave the interface language alone;
    // the store is filled by the explicit save further down. The values must lie within what the
    // loader accepts, or it would alter them and the documents would differ.
    auto a = pristine();
    a->setEnabled(false);
    a->setLanguage(AppLang::ptBR);
    a->setActivateMode(ActivateMode::click);
    a->setPanelWidth(321.5);
    a->setOpacity(0.25);
    a->setIslandBackground(IslandBackground::liquidGlass);
    a->setIslandColor(QColor(10, 20, 30, 40));
    a->setTranslateKeyCode(65535);
    a->setTranslateModifiers(0x1e0000);
    a->setTranslateHotkeyDisplay("⌥⌘T");
    a->setMusicSource(MusicSource::spotify);
    a->setCompactVisualizer(VisualizerType::gif);
    a->setGifQuality(GifQuality::pixelPerfect);
    a->setEffectColor2(QColor(1, 2, 3));
    a->setDigitalTheme(DigitalTheme::neon);
    a->setAnalogTheme(AnalogTheme::bold);
    a->setLockScreenBackground(LockScreenBackground::scene);
    a->setLockTriggerMode(LockTriggerMode::screensaver);
    // Names each of the nine widgets. A partial list would come back longer, as the loader appends
    // the missing ones.
    a->setNookOrder({NookWidget::ticker, NookWidget::music, NookWidget::clock, NookWidget::weather,
                     NookWidget::quickLinks, NookWidget::water, NookWidget::agentMonitor,
                     NookWidget::systemMonitor, NookWidget::pokemon});
    a->setNookPerPage(2);
    a->setStatusOrder({StatusItem::water, StatusItem::date, StatusItem::clock, StatusItem::battery,
                       StatusItem::bluetooth});
    // A full tile has a page to itself and the small one a free place, so the loader's repair has
    // nothing to move.
    a->setGridPages({{IslandTile{QUuid(), NookWidget::quickLinks, TileSize::full, 0, 0}},
                     {IslandTile{QUuid(), NookWidget::clock, TileSize::small, 5, 1}}});
    a->setQuickLinksTheme(QuickLinksTheme::card);
    a->setQuickLinks({QuickLink{QUuid(), "A", "https://a.example", "star", QColor(200, 100, 50),
                                QString("Run")}});
    // Ten gains within -12 to 12, since a different length would be cut or padded and a larger
    // gain clamped.
    a->setEqGains({1, -2, 3, -4, 5, -6, 7, -8, 9, -10});
    a->setEqPreamp(-3);
    a->setEqAppVolumes({{"org.example.player", 1.5}});
    // Survives the load only where the equaliser can run; otherwise the loader would turn it off
    // and the documents would differ here.
    a->setEqEnabled(true);
    a->setQcHudStyle("slim");
    a->setTickerCoins({"dogecoin"});
    a->setTickerCoinMeta({{"dogecoin", "DOGE|Dogecoin"}});
    a->setTickerCurrency(TickerCurrency::eur);
    a->setWaterTheme(WaterTheme::rose);
    a->setWaterCupStyle(CupStyle::jar);
    a->setWaterPeekStyle(WaterPeekStyle::shark);
    a->setWaterConsumedDate(QDateTime::fromMSecsSinceEpoch(1234567890123, QTimeZone::utc()));
    a->setCollapsedWidth(300);
    a->setCollapsedHeight(30);

    SettingsStore::save(*a, defaults);
    auto b = live();
    // Identities are made anew on load; everything else matches.
    QVariantMap docA = SettingsStore::document(*a);
    // Documents rather than models are compared, as identities are not written. The lines after it
    // check single values in the model, in case an error in the encoding shows up alike in both
    // documents.
    QVariantMap docB = SettingsStore::document(*b);
    EXPECT_EQ(docA, docB);
    EXPECT_EQ(b->gridPages().at(1).at(0).col, 5);
    EXPECT_EQ(b->quickLinks().at(0).shortcutName, QString("Run"));
    // The time passes through seconds in a double, 1234567890.123, and must come back to the same
    // millisecond.
    EXPECT_EQ(b->waterConsumedDate(), a->waterConsumedDate());
    EXPECT_NE(b->quickLinks(), a->quickLinks());
}

TEST_F(SettingsModel, ObserveDeliversCurrentThenChanges) {
    auto s = pristine();
    QObject context;
    struct Case {
        ObserveOptions options;
        std::vector<double> expected;
    } cases[] = {
        {{}, {1.0, 0.5, 0.5, 0.25}},
        {{.skipInitial = true}, {0.5, 0.5, 0.25}},
        {{.dropDuplicates = true}, {1.0, 0.5, 0.25}},
        {{.skipInitial = true, .dropDuplicates = true}, {0.5, 0.25}},
    };
    for (const Case& c : cases) {
        // Brings the setting back to 1.0 before observing starts, so each round begins alike and
        // this assignment is not recorded.
        s->setOpacity(1.0);
        std::vector<double> seen;
        // Unless skipInitial is set, observe delivers the current value once on connecting. Of the
        // later values 0.5, 0.5, 0.25, dropDuplicates leaves out the repeated one, which the
        // setter announces all the same.
        auto connection = observe(
            s.get(), &Settings::opacity, &Settings::opacityChanged, &context,
            [&seen](double v) { seen.push_back(v); }, c.options);
        s->setOpacity(0.5);
        s->setOpacity(0.5);
        s->setOpacity(0.25);
        // The context outlives the rounds, so without this an earlier observer would go on writing
        // into a vector that is already gone.
        QObject::disconnect(connection);
        EXPECT_EQ(seen, c.expected);
    }
}

// The context, not the returned connection, bounds the observer's life, so a caller may drop the
// return value.
TEST_F(SettingsModel, ObserveEndsWithItsContext) {
    auto s = pristine();
    int calls = 0;
    {
        QObject context;
        observe(s.get(), &Settings::enabled, &Settings::enabledChanged, &context,
                [&calls](bool) { ++calls; });
    }
    s->setEnabled(false);
    // The one call is the initial delivery made on connecting. The change after the context's end
    // must not add a second.
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace nimbrel::test
