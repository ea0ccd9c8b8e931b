#pragma once

#include <QObject>

namespace nimbrel {

class Settings;
class SystemSound;

// The reminder's sound: `play` when the user wants one, `preview` (the pane's button)
// whatever the switch says. Neither waits for the end.
class WaterSound final : public QObject {
    Q_OBJECT
public:
    WaterSound(SystemSound& sound, const Settings& settings, QObject* parent = nullptr);

    Q_INVOKABLE void play();
    Q_INVOKABLE void preview();

private:
    SystemSound& m_sound;
    const Settings& m_settings;
};

} // namespace nimbrel
