/*
 * Keeps the panel's hover and just-copied marks, and passes changes of the entries on to the
 * store. Copying writes to the pasteboard first, then updates the store, then sets the mark and
 * schedules its clearing.
 */
#include "app/FileTray/ClipboardPanelModel.h"

#include "app/FileTray/ClipboardStore.h"
#include "platform/Pasteboard/Pasteboard.h"

namespace nimbrel {

ClipboardPanelModel::ClipboardPanelModel(QObject* parent)
    : QObject(parent), m_scheduler(&Scheduler::main()) {}

QObject* ClipboardPanelModel::storeObject() const {
    return m_store.data();
}

void ClipboardPanelModel::setStore(QObject* store) {
    auto* typed = qobject_cast<ClipboardStore*>(store);
    if (m_store == typed)
        return;
    m_store = typed;
    emit storeChanged();
}

void ClipboardPanelModel::hoverEnter(const QString& text) {
    if (m_hovered == text)
        return;
    m_hovered = text;
    emit hoveredChanged();
}

void ClipboardPanelModel::hoverExit(const QString& text) {
    if (m_hovered != text)
        return;
    m_hovered.reset();
    emit hoveredChanged();
}

void ClipboardPanelModel::copyAndFlash(const QString& text) {
    if (!m_store)
        return;
    if (Pasteboard* pasteboard = m_store->pasteboard()) {
        pasteboard->setText(text);
        // Read after the write, so the store holds the count that includes this copy and need not
        // take it for a new one.
        m_store->setLastChangeCount(pasteboard->changeCount());
    }
    m_store->add(text);
    if (m_justCopied != text) {
        m_justCopied = text;
        emit justCopiedChanged();
    }
    // Drops the tasks that have already run, so the list does not grow with every copy.
    std::erase_if(m_flashes, [](const ScopedTask& task) { return !task.isPending(); });
    // If A is copied at 0 ms and B at 500 ms, A's task at 900 ms finds B and leaves it; B's own
    // clears it at 1400 ms.
    m_flashes.emplace_back(*m_scheduler, m_scheduler->after(kFlash, [this, text] {
        if (m_justCopied != text)
            return; // another entry was copied since
        m_justCopied.reset();
        emit justCopiedChanged();
    }));
}

void ClipboardPanelModel::remove(const QString& text) {
    if (m_store)
        m_store->remove(text);
}

void ClipboardPanelModel::clearAll() {
    if (m_store)
        m_store->clear();
}

} // namespace nimbrel
