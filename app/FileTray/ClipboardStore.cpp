/*
 * Turns the pasteboard's change announcements into a newest-first list of texts. Each announcement
 * runs poll(), which filters the content and hands what passes to add(). The texts as copied and
 * their normalised keys sit in two lists that share positions, so an insertion, removal or trim
 * has to touch both at the same index.
 */
#include "app/FileTray/ClipboardStore.h"

#include "platform/Pasteboard/Pasteboard.h"

namespace nimbrel {

namespace {
// NFC folds the ways of writing one accent: "e" followed by U+0301 becomes the single character
// U+00E9, so both spellings give the same key.
QString canonical(const QString& text) {
    return text.normalized(QString::NormalizationForm_C);
}
} // namespace

ClipboardStore::ClipboardStore(Pasteboard* pasteboard, QObject* parent)
    : QObject(parent), m_pasteboard(pasteboard),
      m_lastChangeCount(pasteboard ? pasteboard->changeCount() : 0) {}

void ClipboardStore::setEnabled(bool on) {
    if (on == m_enabled)
        return;
    m_enabled = on;
    if (!on) {
        QObject::disconnect(m_watch);
        clear();
    } else if (m_pasteboard) {
        // Taking the count now makes poll() treat the present content as already seen.
        m_lastChangeCount = m_pasteboard->changeCount();
        m_watch = connect(m_pasteboard, &Pasteboard::changed, this, &ClipboardStore::poll);
    }
    emit enabledChanged();
}

void ClipboardStore::setMaxItems(int maxItems) {
    m_maxItems = std::max(0, maxItems);
    if (trimToMax())
        emit itemsChanged();
}

void ClipboardStore::poll() {
    if (!m_enabled || !m_pasteboard)
        return;
    const qint64 count = m_pasteboard->changeCount();
    if (count == m_lastChangeCount)
        return;
    // Stored before the filters below, so a rejected text is not examined again under the same
    // count.
    m_lastChangeCount = count;
    if (m_pasteboard->concealed())
        return;
    const std::optional<QString> text = m_pasteboard->text();
    if (!text || text->size() > kMaxEntryChars || text->trimmed().isEmpty())
        return;
    add(*text);
}

void ClipboardStore::add(const QString& text) {
    const QString key = canonical(text);
    const qsizetype at = m_keys.indexOf(key);
    if (at >= 0) {
        m_items.removeAt(at);
        m_keys.removeAt(at);
    }
    m_items.prepend(text);
    m_keys.prepend(key);
    // With a maximum of 0 the new text is dropped again right here.
    trimToMax();
    emit itemsChanged();
}

void ClipboardStore::remove(const QString& text) {
    const qsizetype at = m_keys.indexOf(canonical(text));
    if (at < 0)
        return;
    m_items.removeAt(at);
    m_keys.removeAt(at);
    emit itemsChanged();
}

void ClipboardStore::clear() {
    if (m_items.isEmpty())
        return;
    m_items.clear();
    m_keys.clear();
    emit itemsChanged();
}

bool ClipboardStore::trimToMax() {
    if (m_items.size() <= m_maxItems)
        return false;
    m_items.resize(m_maxItems);
    m_keys.resize(m_maxItems);
    return true;
}

} // namespace nimbrel
