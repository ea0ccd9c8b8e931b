#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace nimbrel {

class NotchController;

// A Pokémon gift file handed to the application (opened with it, or passed to a second
// start). It waits until an island exists, then the first island opens on the Pokémon tab
// for a while and the game previews the gift.
class GiftInbox {
public:
    static constexpr double kGraceSeconds = 15;

    // Exactly one path whose extension is "pokegift" in any letter case is accepted and kept
    // as pending; anything else is refused and changes nothing.
    bool open(const QStringList& paths);
    std::optional<QString> pending() const { return m_pending; }

    // Shows the pending gift on the controller's first island. Without a pending gift, a
    // controller, an island or a previewer, the gift stays pending for the next call.
    void showPending(NotchController* controller,
                     const std::function<void(const QString& path)>& preview);

private:
    std::optional<QString> m_pending;
};

} // namespace nimbrel
