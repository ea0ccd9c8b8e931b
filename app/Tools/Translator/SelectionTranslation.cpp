/*
 * Runs a selected text through the island's translator and sets the flash setting, which a timer
 * clears again after the chosen seconds.
 */
#include "app/Tools/Translator/SelectionTranslation.h"

#include "app/Settings/Settings.h"
#include "app/Tools/Translator/TranslateController.h"

namespace nimbrel {

SelectionTranslation::SelectionTranslation(Settings& settings, TranslateController& translator,
                                           Scheduler& scheduler,
                                           std::function<void()> showTranslateTab)
    : m_settings(settings), m_translator(translator), m_scheduler(scheduler),
      m_showTranslateTab(std::move(showTranslateTab)) {}

void SelectionTranslation::show(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    m_settings.setTranslateEnabled(true);
    m_translator.setInput(trimmed);
    m_translator.translate(trimmed, m_settings.translateFrom(), m_settings.translateTarget());
    if (m_showTranslateTab)
        m_showTranslateTab();
    m_settings.setTranslateFlash(true);
    // An earlier timer must go first. With 10 seconds set and a second text shown after 8, it
    // would clear the new flash 2 seconds later; below 1 second no new timer would replace it.
    m_autoClose.cancel();
    const qint64 seconds = m_settings.translateAutoCloseSeconds();
    if (seconds >= 1)
        m_autoClose =
            ScopedTask(m_scheduler, m_scheduler.after(std::chrono::seconds(seconds), [this] {
                m_settings.setTranslateFlash(false);
            }));
}

} // namespace nimbrel
