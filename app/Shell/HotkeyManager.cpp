/*
 * Ties the table of global hot keys to a backend that grabs them and to the actions they run.
 * Switching on grabs each row under its id, and the outcomes are then read back from the backend,
 * not stored here, so the state queries and failure texts follow its latest answer. A press comes
 * back as an id, is queued, and runs the action set for that id. Two combinations can be changed,
 * while the other rows keep their defaults.
 */
#include "app/Shell/HotkeyManager.h"

#include "app/Localization/L10n.h"
#include "app/SettingsWindow/Controls/HotkeyLabels.h"
#include "platform/Hotkeys/HotkeyLog.h"

namespace nimbrel {

using hotkeys::HotkeyId;
using hotkeys::KeyCombination;
using GrabResult = HotkeyBackend::GrabResult;

namespace {

// An id without a row in the table gets an empty combination.
KeyCombination defaultsOf(HotkeyId id) {
    for (const hotkeys::HotkeyDefinition& row : hotkeys::globalHotkeys()) {
        if (row.id == id)
            return row.defaults;
    }
    return {};
}

} // namespace

HotkeyManager::HotkeyManager(HotkeyBackend* backend, QObject* parent)
    : QObject(parent), m_backend(backend), m_translate(defaultsOf(HotkeyId::translateSelection)),
      m_lock(defaultsOf(HotkeyId::lockTrigger)) {
    if (!m_backend)
        return;
    // Queued: an action may switch the hot keys off or record them anew, which must not
    // happen inside the backend's reading of its events.
    connect(m_backend, &HotkeyBackend::pressed, this, &HotkeyManager::run, Qt::QueuedConnection);
    // The backend can change its grabs by itself, so the results are counted and logged again
    // before listeners are told to reread them.
    connect(m_backend, &HotkeyBackend::grabsChanged, this, [this] {
        noteResults();
        emit stateChanged();
    });
}

void HotkeyManager::setAction(HotkeyId id, Action action) {
    // Keyed by the plain number because the backend reports a press that way. Setting an action
    // again replaces the earlier one.
    m_actions.insert(int(id), std::move(action));
}

KeyCombination HotkeyManager::combination(HotkeyId id) const {
    if (id == HotkeyId::translateSelection)
        return m_translate;
    if (id == HotkeyId::lockTrigger)
        return m_lock;
    return defaultsOf(id);
}

void HotkeyManager::setTranslateCombination(KeyCombination combination) {
    m_translate = combination;
    // While switched on, the old grabs are released and all rows are grabbed anew, so listeners
    // hear stateChanged twice, first for off and then for on. While switched off, the new
    // combination simply waits for the next install().
    if (m_switchedOn) {
        uninstall();
        install();
    }
}

void HotkeyManager::setLockCombination(KeyCombination combination) {
    m_lock = combination;
    if (m_switchedOn) {
        uninstall();
        install();
    }
}

void HotkeyManager::install() {
    if (m_switchedOn)
        return;
    m_switchedOn = true;
    grabAll();
    emit stateChanged();
}

void HotkeyManager::uninstall() {
    if (!m_switchedOn)
        return;
    // Cleared before the releases and the signal, so listeners already see the keys as off and a
    // press still in the queue is dropped by run().
    m_switchedOn = false;
    if (m_backend) {
        for (const hotkeys::HotkeyDefinition& row : hotkeys::globalHotkeys())
            m_backend->release(int(row.id));
    }
    emit stateChanged();
}

void HotkeyManager::grabAll() {
    if (m_backend) {
        for (const hotkeys::HotkeyDefinition& row : hotkeys::globalHotkeys())
            m_backend->grab(int(row.id), combination(row.id));
    }
    noteResults();
}

void HotkeyManager::noteResults() {
    int held = 0;
    for (const hotkeys::HotkeyDefinition& row : hotkeys::globalHotkeys()) {
        const GrabResult outcome = result(row.id);
        if (outcome == GrabResult::grabbed) {
            ++held;
            continue;
        }
        const KeyCombination combo = combination(row.id);
        // One warning for each id and combination, however often the grabs are retried. A changed
        // combination makes a new key, so its failure is logged too.
        const QString key = QStringLiteral("%1/%2/%3")
                                .arg(int(row.id))
                                .arg(combo.keyCode)
                                .arg(qulonglong(combo.modifiers));
        if (m_logged.contains(key))
            continue;
        m_logged.insert(key);
        qCWarning(lcHotkeys,
                  "⚠️ Hotkeys: registering id=%d (%s) failed (%s); another program may hold "
                  "the combination",
                  int(row.id), qUtf8Printable(HotkeyLabels::linuxLabel(combo)),
                  outcome == GrabResult::taken        ? "taken"
                  : outcome == GrabResult::unknownKey ? "key not on this keyboard"
                                                      : "refused");
    }
    qCInfo(lcHotkeys, "Hotkeys: %d of %d installed", held, int(hotkeys::globalHotkeys().size()));
}

bool HotkeyManager::installed() const {
    if (!m_switchedOn)
        return false;
    // One held key is enough; the others may have failed.
    for (const hotkeys::HotkeyDefinition& row : hotkeys::globalHotkeys()) {
        if (holds(row.id))
            return true;
    }
    return false;
}

bool HotkeyManager::holds(HotkeyId id) const {
    return m_switchedOn && result(id) == GrabResult::grabbed;
}

GrabResult HotkeyManager::result(HotkeyId id) const {
    // Without a backend each grab counts as failed, so holds() stays false and failureText() gives
    // the general message once switched on.
    return m_backend ? m_backend->result(int(id)) : GrabResult::failed;
}

QString HotkeyManager::failureText(int id) const {
    // The cast below relies on the table's ids running from 1 without gaps: with n rows, 0 and n +
    // 1 both give an empty text.
    if (!m_switchedOn || id < 1 || id > int(hotkeys::globalHotkeys().size()))
        return {};
    const auto hotkey = HotkeyId(id);
    // Named as this desktop names keys ("Alt+Super+P"), like the recorder shows them.
    const QString combo = HotkeyLabels::linuxLabel(combination(hotkey));
    switch (result(hotkey)) {
    case GrabResult::grabbed:
        return {};
    case GrabResult::taken:
        return L(QStringLiteral("tools.hkTaken"), {combo});
    case GrabResult::unknownKey:
        return L(QStringLiteral("tools.hkUnknownKey"), {combo});
    case GrabResult::failed:
        break;
    }
    return L(QStringLiteral("tools.hkFailed"), {combo});
}

void HotkeyManager::run(int id) {
    // A press that was queued before the hot keys were switched off is dropped.
    if (!m_switchedOn)
        return;
    qCInfo(lcHotkeys, "Hotkeys: pressed id=%d", id);
    const auto it = m_actions.constFind(id);
    // A key may be grabbed before its action is set, or be given an empty one; the press then does
    // nothing, where calling an empty function would throw.
    if (it == m_actions.constEnd() || !it.value())
        return;
    const Action action = it.value(); // the action may replace itself
    action();
}

} // namespace nimbrel
