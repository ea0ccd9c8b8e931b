/*
 * Lists the settings as macros that take another macro, P, and expand it once per row, so one list
 * can produce different code. SettingsStore turns a row into a table entry whose document key is
 * the name spelt as text: renaming a row makes values stored under the old name go unread. Row
 * order is also the order of saving and loading, with two anchors: the grid migration runs right
 * after `gridPages`, and a group of switches is placed after `qcHudColor`; without that row they
 * would be neither saved nor loaded. Types, codecs and defaults are resolved where a macro is
 * expanded.
 */
#pragma once

// The published settings, in declaration order: type, name, setter, default, and how the
// settings document keeps it (the codec, see SettingsCodecs.h; NotStored for the settings
// every launch starts from their defaults). This one table declares the properties and
// drives defaults, saving and loading, so adding a setting is one line.
//
// Types that hold a comma are spelt through the aliases of Settings.h. Default
// expressions may read `m_env`, the settings' environment.
//
// `waterConsumedDate` stands between the two halves: it is stored but not published.

#define NIMBREL_SETTINGS_BEFORE_WATER_DATE(P)                                                      \
    P(bool, enabled, setEnabled, true, Bool)                                                       \
    P(nimbrel::AppLang, language, setLanguage, systemDefaultLanguage(), Language)                  \
    P(nimbrel::ActivateMode, activateMode, setActivateMode, ActivateMode::hover, Enum)             \
    P(double, panelWidth, setPanelWidth, 200.0, PanelWidthRange)                                   \
    P(double, opacity, setOpacity, 1.0, OpacityRange)                                              \
    P(nimbrel::IslandBackground, islandBackground, setIslandBackground, IslandBackground::solid,   \
      Enum)                                                                                        \
    P(nimbrel::IslandBackground, weatherBgPrev, setWeatherBgPrev, IslandBackground::solid,         \
      NotStored)                                                                                   \
    P(bool, islandColorCustom, setIslandColorCustom, false, Bool)                                  \
    P(QColor, islandColor, setIslandColor, QColor::fromRgbF(0.1f, 0.45f, 1.0f, 1.0f), Color)       \
    P(bool, islandColorSyncMusic, setIslandColorSyncMusic, false, Bool)                            \
    P(nimbrel::SeasonType, seasonType, setSeasonType, SeasonType::automatic, NotStored)            \
    P(bool, islandCharacterOn, setIslandCharacterOn, true, NotStored)                              \
    P(nimbrel::RainCharacter, rainCharacter, setRainCharacter, RainCharacter::boy, NotStored)      \
    P(bool, winterCharacterOn, setWinterCharacterOn, true, NotStored)                              \
    P(nimbrel::WinterCharacter, winterCharacter, setWinterCharacter, WinterCharacter::kid2,        \
      NotStored)                                                                                   \
    P(bool, forcePreviewOpen, setForcePreviewOpen, false, NotStored)                               \
    P(bool, manualOpen, setManualOpen, false, NotStored)                                           \
    P(bool, hotkeysEnabled, setHotkeysEnabled, true, Bool)                                         \
    P(quint16, translateKeyCode, setTranslateKeyCode, 45, KeyCode)                                 \
    P(quint64, translateModifiers, setTranslateModifiers, 1048576, ModifierMask)                   \
    P(QString, translateHotkeyDisplay, setTranslateHotkeyDisplay, QStringLiteral("⌘N"), Text)      \
    P(qint64, translateAutoCloseSeconds, setTranslateAutoCloseSeconds, 6, Integer)                 \
    P(bool, translateFlash, setTranslateFlash, false, NotStored)                                   \
    P(bool, hoverShake, setHoverShake, true, Bool)                                                 \
    P(bool, musicEnabled, setMusicEnabled, true, Bool)                                             \
    P(nimbrel::MusicSource, musicSource, setMusicSource, MusicSource::system, Enum)                \
    P(bool, compactIslandEnabled, setCompactIslandEnabled, true, Bool)                             \
    P(bool, compactWeatherFX, setCompactWeatherFX, true, Bool)                                     \
    P(nimbrel::CompactSlot, compactSlotLeft, setCompactSlotLeft, CompactSlot::clock, Enum)         \
    P(nimbrel::CompactSlot, compactSlotRight, setCompactSlotRight, CompactSlot::battery, Enum)     \
    P(bool, peekOnTrackChange, setPeekOnTrackChange, true, Bool)                                   \
    P(nimbrel::ArtworkStyle, artworkStyle, setArtworkStyle, ArtworkStyle::vinyl, Enum)             \
    P(nimbrel::ArtworkSource, artworkSource, setArtworkSource, ArtworkSource::song, Enum)          \
    P(nimbrel::VisualizerType, compactVisualizer, setCompactVisualizer,                            \
      VisualizerType::spectrograph, Enum)                                                          \
    P(QString, gifPath, setGifPath, QString(), Text)                                               \
    P(double, gifVerticalOffset, setGifVerticalOffset, 0.0, Real)                                  \
    P(double, gifHorizontalOffset, setGifHorizontalOffset, 0.0, Real)                              \
    P(double, gifScale, setGifScale, 1.0, GifScaleRange)                                           \
    P(nimbrel::GifQuality, gifQuality, setGifQuality, GifQuality::interpolated, Enum)              \
    P(QColor, effectColor, setEffectColor, QColor(Qt::white), Color)                               \
    P(QColor, effectColor2, setEffectColor2, standardBlue(), Color)                                \
    P(bool, effectGradient, setEffectGradient, false, Bool)                                        \
    P(bool, effectColorAuto, setEffectColorAuto, false, Bool)                                      \
    P(bool, effectColorText, setEffectColorText, false, Bool)                                      \
    P(bool, showProgressBar, setShowProgressBar, true, Bool)                                       \
    P(bool, compactProgressBar, setCompactProgressBar, false, Bool)                                \
    P(double, compactExtend, setCompactExtend, 130.0, CompactExtendRange)                          \
    P(double, vinylSpin, setVinylSpin, 1.0, VinylSpinRange)                                        \
    P(bool, lyricsEnabled, setLyricsEnabled, true, Bool)                                           \
    P(bool, lyricsPanel, setLyricsPanel, false, Bool)                                              \
    P(bool, clockEnabled, setClockEnabled, true, Bool)                                             \
    P(nimbrel::ClockStyle, clockStyle, setClockStyle, ClockStyle::digital, Enum)                   \
    P(bool, clockShowSeconds, setClockShowSeconds, false, Bool)                                    \
    P(bool, clock24Hour, setClock24Hour, true, Bool)                                               \
    P(nimbrel::DigitalTheme, digitalTheme, setDigitalTheme, DigitalTheme::classic, Enum)           \
    P(nimbrel::AnalogTheme, analogTheme, setAnalogTheme, AnalogTheme::classic, Enum)               \
    P(bool, clockColorCustom, setClockColorCustom, false, Bool)                                    \
    P(QColor, clockColor, setClockColor, QColor(Qt::white), Color)                                 \
    P(bool, clockColorSyncMusic, setClockColorSyncMusic, false, Bool)                              \
    P(bool, lockScreenEnabled, setLockScreenEnabled, false, Bool)                                  \
    P(nimbrel::ClockStyle, lockScreenStyle, setLockScreenStyle, ClockStyle::digital, Enum)         \
    P(nimbrel::DigitalTheme, lockScreenDigitalTheme, setLockScreenDigitalTheme,                    \
      DigitalTheme::classic, Enum)                                                                 \
    P(nimbrel::AnalogTheme, lockScreenAnalogTheme, setLockScreenAnalogTheme, AnalogTheme::classic, \
      Enum)                                                                                        \
    P(bool, lockScreenShowSeconds, setLockScreenShowSeconds, false, Bool)                          \
    P(bool, lockScreenShowDate, setLockScreenShowDate, true, Bool)                                 \
    P(nimbrel::LockScreenBackground, lockScreenBackground, setLockScreenBackground,                \
      LockScreenBackground::black, Enum)                                                           \
    P(QString, lockScreenSceneSlug, setLockScreenSceneSlug, QString(), Text)                       \
    P(quint16, lockScreenHotkeyKeyCode, setLockScreenHotkeyKeyCode, 37, KeyCode)                   \
    P(quint64, lockScreenHotkeyModifiers, setLockScreenHotkeyModifiers, 1310720, ModifierMask)     \
    P(QString, lockScreenHotkeyDisplay, setLockScreenHotkeyDisplay, QStringLiteral("⌃⌘L"), Text)   \
    P(nimbrel::LockTriggerMode, lockTriggerMode, setLockTriggerMode, LockTriggerMode::lock, Enum)  \
    P(nimbrel::NookWidgetList, nookOrder, setNookOrder, allCasesInDefaultNookOrder(), OrderList)   \
    P(qint64, nookPerPage, setNookPerPage, 3, NookPerPage)                                         \
    P(qint64, nookPage, setNookPage, 0, NotStored)                                                 \
    P(nimbrel::StatusItemList, statusOrder, setStatusOrder, allCases<StatusItem>(), OrderList)     \
    P(nimbrel::ToolTabList, toolTabOrder, setToolTabOrder, allCases<ToolTab>(), OrderList)         \
    P(bool, toolTabIconMode, setToolTabIconMode, false, Bool)                                      \
    P(nimbrel::GridPages, gridPages, setGridPages, GridPages(), GridPagesCodec)                    \
    P(bool, islandUsesGrid, setIslandUsesGrid, false, Bool)                                        \
    P(qint64, gridIslandPage, setGridIslandPage, 0, NotStored)                                     \
    P(bool, gridShowTileCards, setGridShowTileCards, true, Bool)                                   \
    P(bool, quickLinksEnabled, setQuickLinksEnabled, false, Bool)                                  \
    P(nimbrel::QuickLinksTheme, quickLinksTheme, setQuickLinksTheme, QuickLinksTheme::circle,      \
      Enum)                                                                                        \
    P(qint64, quickLinksPerRow, setQuickLinksPerRow, 5, Integer)                                   \
    P(bool, quickLinksShowName, setQuickLinksShowName, true, Bool)                                 \
    P(nimbrel::QuickLinkList, quickLinks, setQuickLinks, QuickLinkList(), QuickLinksCodec)         \
    P(bool, fileTrayEnabled, setFileTrayEnabled, true, Bool)                                       \
    P(bool, uploadLinkEnabled, setUploadLinkEnabled, true, Bool)                                   \
    P(bool, screenshotToTrayEnabled, setScreenshotToTrayEnabled, true, Bool)                       \
    P(qint64, screenshotShowSeconds, setScreenshotShowSeconds, 6, Integer)                         \
    P(bool, screenshotAutoUpload, setScreenshotAutoUpload, false, Bool)                            \
    P(bool, screenshotFlash, setScreenshotFlash, false, NotStored)                                 \
    P(QString, screenshotFolder, setScreenshotFolder, QString(), Text)                             \
    P(bool, calculatorEnabled, setCalculatorEnabled, false, Bool)                                  \
    P(bool, aquariumEnabled, setAquariumEnabled, false, Bool)                                      \
    P(bool, pokemonWidgetEnabled, setPokemonWidgetEnabled, true, Bool)                             \
    P(bool, pokemonCatchPopupEnabled, setPokemonCatchPopupEnabled, true, Bool)                     \
    P(qint64, pokemonPopupTestPing, setPokemonPopupTestPing, 0, NotStored)                         \
    P(bool, pokemonEnabled, setPokemonEnabled, true, Bool)                                         \
    P(bool, mirrorEnabled, setMirrorEnabled, false, Bool)                                          \
    P(bool, translateEnabled, setTranslateEnabled, false, Bool)                                    \
    P(bool, focusToolEnabled, setFocusToolEnabled, false, Bool)                                    \
    P(bool, clipboardEnabled, setClipboardEnabled, false, Bool)                                    \
    P(qint64, clipboardMaxItems, setClipboardMaxItems, 50, Integer)                                \
    P(bool, eqEnabled, setEqEnabled, false, EqEnabled)                                             \
    P(bool, eqPowerOn, setEqPowerOn, true, Bool)                                                   \
    P(nimbrel::RealList, eqGains, setEqGains, RealList(10, 0.0), EqGains)                          \
    P(QString, eqPreset, setEqPreset, QStringLiteral("flat"), Text)                                \
    P(double, eqPreamp, setEqPreamp, 0.0, ClampedGainDb)                                           \
    P(double, eqBalance, setEqBalance, 0.0, ClampedBalance)                                        \
    P(double, eqWidth, setEqWidth, 1.0, ClampedWidth)                                              \
    P(bool, eqAppMixerEnabled, setEqAppMixerEnabled, false, Bool)                                  \
    P(nimbrel::RealMap, eqAppVolumes, setEqAppVolumes, RealMap(), AppVolumes)                      \
    P(bool, quickControlsEnabled, setQuickControlsEnabled, true, Bool)                             \
    P(bool, quickControlsHUD, setQuickControlsHUD, true, Bool)                                     \
    P(QString, qcHudStyle, setQcHudStyle, QStringLiteral("pill"), HudStyle)                        \
    P(QColor, qcHudColor, setQcHudColor, QColor(Qt::white), Color)                                 \
    P(QString, translateFrom, setTranslateFrom, QStringLiteral("auto"), Text)                      \
    P(QString, translateTo, setTranslateTo, QString(), Text)                                       \
    P(bool, bluetoothEnabled, setBluetoothEnabled, true, Bool)                                     \
    P(bool, weatherEnabled, setWeatherEnabled, true, Bool)                                         \
    P(QString, weatherCity, setWeatherCity, QString(), Text)                                       \
    P(bool, weatherShowFeelsLike, setWeatherShowFeelsLike, true, Bool)                             \
    P(bool, weatherShowHumidity, setWeatherShowHumidity, true, Bool)                               \
    P(bool, weatherShowAQI, setWeatherShowAQI, true, Bool)                                         \
    P(bool, weatherShowWind, setWeatherShowWind, false, Bool)                                      \
    P(bool, weatherThemeBackground, setWeatherThemeBackground, false, Bool)                        \
    P(bool, weatherAnimated, setWeatherAnimated, true, Bool)                                       \
    P(bool, weatherTestMode, setWeatherTestMode, false, NotStored)                                 \
    P(qint64, weatherTestCode, setWeatherTestCode, 0, NotStored)                                   \
    P(bool, weatherTestDay, setWeatherTestDay, true, NotStored)                                    \
    P(bool, tickerEnabled, setTickerEnabled, false, Bool)                                          \
    P(QStringList, tickerCoins, setTickerCoins, defaultTickerCoins(), TextList)                    \
    P(nimbrel::TextMap, tickerCoinMeta, setTickerCoinMeta, TextMap(), TextMapCodec)                \
    P(nimbrel::TickerCurrency, tickerCurrency, setTickerCurrency, TickerCurrency::usd, Enum)       \
    P(bool, tickerShowChange, setTickerShowChange, true, Bool)                                     \
    P(bool, systemMonitorEnabled, setSystemMonitorEnabled, false, Bool)                            \
    P(bool, sysmonShowGPU, setSysmonShowGPU, true, Bool)                                           \
    P(bool, sysmonShowTemp, setSysmonShowTemp, true, Bool)                                         \
    P(bool, sysmonShowNet, setSysmonShowNet, true, Bool)                                           \
    P(bool, sysmonShowDisk, setSysmonShowDisk, true, Bool)                                         \
    P(bool, chargeNotifyEnabled, setChargeNotifyEnabled, true, Bool)                               \
    P(bool, chargeNotifyOnUnplug, setChargeNotifyOnUnplug, false, Bool)                            \
    P(bool, chargeNotifyOnFull, setChargeNotifyOnFull, true, Bool)                                 \
    P(qint64, chargeLimitPercent, setChargeLimitPercent, 100, Integer)                             \
    P(bool, chargeSoundEnabled, setChargeSoundEnabled, true, Bool)                                 \
    P(QString, chargeSoundName, setChargeSoundName, QStringLiteral("Hero"), Text)                  \
    P(QString, chargeSoundPath, setChargeSoundPath, QString(), Text)                               \
    P(QString, chargeSoundFolder, setChargeSoundFolder,                                            \
      m_env.paths.home() + QStringLiteral("/Documents/mp3"), Text)                                 \
    P(qint64, chargeTestPing, setChargeTestPing, 0, NotStored)                                     \
    P(bool, agentMonitorEnabled, setAgentMonitorEnabled, true, Bool)                               \
    P(bool, petEnabled, setPetEnabled, false, Bool)                                                \
    P(bool, petOnSmall, setPetOnSmall, true, Bool)                                                 \
    P(bool, petOnLarge, setPetOnLarge, true, Bool)                                                 \
    P(bool, petWalk, setPetWalk, true, Bool)                                                       \
    P(double, petScale, setPetScale, 1.0, PetScaleRange)                                           \
    P(double, petSpeed, setPetSpeed, 1.0, PetSpeedRange)                                           \
    P(double, petPosX, setPetPosX, 0.5, FractionRange)                                             \
    P(bool, agentTextNotifEnabled, setAgentTextNotifEnabled, true, Bool)                           \
    P(bool, agentNotifyOnWaiting, setAgentNotifyOnWaiting, true, Bool)                             \
    P(bool, agentNotifyOnDone, setAgentNotifyOnDone, true, Bool)                                   \
    P(bool, agentSoundEnabled, setAgentSoundEnabled, true, Bool)                                   \
    P(QString, agentSoundName, setAgentSoundName, QStringLiteral("Glass"), Text)                   \
    P(QString, agentWaitingSoundName, setAgentWaitingSoundName, QStringLiteral("Funk"), Text)      \
    P(qint64, agentTestPing, setAgentTestPing, 0, NotStored)                                       \
    P(bool, agentShowModel, setAgentShowModel, true, Bool)                                         \
    P(bool, agentShowActivity, setAgentShowActivity, true, Bool)                                   \
    P(bool, agentShowElapsed, setAgentShowElapsed, true, Bool)                                     \
    P(bool, agentShowTokens, setAgentShowTokens, true, Bool)                                       \
    P(qint64, agentMaxRows, setAgentMaxRows, 5, Integer)                                           \
    P(bool, waterReminderEnabled, setWaterReminderEnabled, false, Bool)                            \
    P(qint64, waterIntervalMinutes, setWaterIntervalMinutes, 60, Integer)                          \
    P(bool, waterSoundEnabled, setWaterSoundEnabled, true, Bool)                                   \
    P(QString, waterSoundName, setWaterSoundName, QStringLiteral("Submarine"), Text)               \
    P(qint64, waterDailyGoalML, setWaterDailyGoalML, 2000, Integer)                                \
    P(qint64, waterPerDrinkML, setWaterPerDrinkML, 250, Integer)                                   \
    P(bool, waterAutoLog, setWaterAutoLog, false, Bool)                                            \
    P(nimbrel::WaterTheme, waterTheme, setWaterTheme, WaterTheme::ocean, Enum)                     \
    P(nimbrel::CupStyle, waterCupStyle, setWaterCupStyle, CupStyle::tumbler, Enum)                 \
    P(nimbrel::WaterPeekStyle, waterPeekStyle, setWaterPeekStyle, WaterPeekStyle::icon, Enum)      \
    P(qint64, waterTestPing, setWaterTestPing, 0, NotStored)                                       \
    P(qint64, waterConsumedML, setWaterConsumedML, 0, Integer)

// Rows here are applied after the stored water day. Nothing separates the rows, so P must bring
// its own comma or semicolon, as the store's entry macro does with its trailing comma. A row such
// as `collapsedWidth` becomes a save through s.collapsedWidth() and a load through
// s.setCollapsedWidth(), called only when the codec accepts the stored value. A default may
// contain commas inside round brackets, as RealList(10, 0.0) does above, but braces don't protect
// a comma from splitting the macro's arguments. Each row except the last needs its closing
// backslash, or the list ends there.
#define NIMBREL_SETTINGS_AFTER_WATER_DATE(P)                                                       \
    P(bool, waterWidgetEnabled, setWaterWidgetEnabled, false, Bool)                                \
    P(bool, statusCornerEnabled, setStatusCornerEnabled, true, Bool)                               \
    P(bool, statusShowClock, setStatusShowClock, true, Bool)                                       \
    P(bool, statusShowDate, setStatusShowDate, true, Bool)                                         \
    P(bool, statusShowBattery, setStatusShowBattery, true, Bool)                                   \
    P(bool, statusShowBluetooth, setStatusShowBluetooth, true, Bool)                               \
    P(bool, statusShowWater, setStatusShowWater, true, Bool)                                       \
    P(double, collapsedWidth, setCollapsedWidth, 235.0, CollapsedLengthRange)                      \
    P(double, collapsedHeight, setCollapsedHeight, 38.0, CollapsedLengthRange)

// Both halves in sequence, for uses that need nothing between them. It has no row for
// `waterConsumedDate`, so code generated from it must treat that value separately; the store
// expands the halves one by one instead and puts its handwritten entry in the middle. P is handed
// on by name and expanded only inside the halves, so it must accept the same five arguments in
// both. A new setting goes into one of the halves, not here, or the store would not see it.
#define NIMBREL_SETTINGS(P)                                                                        \
    NIMBREL_SETTINGS_BEFORE_WATER_DATE(P)                                                          \
    NIMBREL_SETTINGS_AFTER_WATER_DATE(P)
