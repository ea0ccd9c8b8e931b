/*
 * Keeps the path of one gift file until an island can show it; a later accepted file replaces one
 * still waiting.
 */
#include "app/Shell/GiftInbox.h"

#include "app/Shell/NotchController.h"

#include <QFileInfo>

namespace nimbrel {

bool GiftInbox::open(const QStringList& paths) {
    if (paths.size() != 1)
        return false;
    if (QFileInfo(paths.first()).suffix().toLower() != QLatin1String("pokegift"))
        return false;
    m_pending = QFileInfo(paths.first()).absoluteFilePath();
    return true;
}

void GiftInbox::showPending(NotchController* controller,
                            const std::function<void(const QString&)>& preview) {
    if (!m_pending || !controller || controller->notches().empty() || !preview)
        return;
    const QString path = *m_pending;
    // Taken out before the preview runs, so a call back into this method from there finds nothing
    // pending and cannot show the gift twice.
    m_pending.reset();
    preview(path);
    ScreenNotch* first = controller->notch(0);
    first->setTab(SettingsValues::PanelTab::pokemon);
    first->setHovering(true, IslandSpring::Kind::liquid);
    first->beginTabSwitchGrace(kGraceSeconds);
}

} // namespace nimbrel
