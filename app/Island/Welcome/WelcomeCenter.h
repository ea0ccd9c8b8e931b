#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

class UserDefaults;

// Whether the first-run welcome is due and whether it is on screen. Due on a start when
// "welcome.seen.v1" is not true (and the defaults file was not moved aside as unreadable,
// which only an earlier run leaves), or when the command line asks for it with "--welcome";
// shown by the one startIfNeeded() of a process; done only when the user presses the start
// button (finish()), so a welcome the user quits out of is due again next time.
//
// The island's views animate `active` turning true with the opening spring
// (IslandSprings.liquid) and false with the closing one (IslandSprings.liquidClose).
class WelcomeCenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application owns the welcome's state")
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)

public:
    static constexpr auto kSeenKey = "welcome.seen.v1";
    static constexpr auto kWelcomeSwitch = "--welcome";

    explicit WelcomeCenter(UserDefaults& defaults, QObject* parent = nullptr);

    // Decides, once at launch, whether the welcome is due.
    void noteLaunch(const QStringList& arguments);
    // Shows the welcome when it is due. Only the first call of a process counts: a welcome
    // not due at start-up does not appear later in the same run.
    void startIfNeeded();
    // Records the welcome as seen, then hides it: the key is stored before observers of
    // `active` hear of the change.
    Q_INVOKABLE void finish();

    bool active() const { return m_active; }
    bool pending() const { return m_pending; }

signals:
    void activeChanged();

private:
    void setActive(bool active);

    UserDefaults& m_defaults;
    bool m_active = false;
    bool m_pending = false;
    bool m_started = false;
};

} // namespace nimbrel
