#pragma once

#include "platform/Time/Scheduler.h"

#include <QString>

#include <functional>

namespace nimbrel {

class Settings;
class TranslateController;

// What the translate-selection hot key does with the selected text: switch the translator
// on, put the text in the island's translator and translate it with the chosen languages,
// turn the islands to the translator and hold them open for translateAutoCloseSeconds
// (below 1: until the user closes them). Main thread only.
class SelectionTranslation {
public:
    SelectionTranslation(Settings& settings, TranslateController& translator, Scheduler& scheduler,
                         std::function<void()> showTranslateTab);

    // `text` as the selection action hands it on; blank text does nothing.
    void show(const QString& text);

private:
    Settings& m_settings;
    TranslateController& m_translator;
    Scheduler& m_scheduler;
    std::function<void()> m_showTranslateTab;
    ScopedTask m_autoClose;
};

} // namespace nimbrel
