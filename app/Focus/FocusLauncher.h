#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QQmlEngine;
class QJSEngine;

namespace nimbrel {

// The process-wide way to open the focus room, for views that cannot reach the room's
// controller (the island's focus panel, the settings pane). Start-up sets the opener; until
// then open() does nothing and `available` is false, so views hide their expand buttons.
// Main thread only.
class FocusLauncher : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)

public:
    // No default constructor: QML must take the shared instance from create().
    explicit FocusLauncher(QObject* parent) : QObject(parent) {}

    static FocusLauncher& shared();
    static FocusLauncher* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    void setOpener(std::function<void()> opener);
    bool available() const { return bool(m_opener); }
    Q_INVOKABLE void open();
    // The pane's hint on the room's hot key, naming the keys as this desktop does
    // ("Alt+Super+F"). Views pass Localization.revision so their binding follows the
    // interface language.
    Q_INVOKABLE static QString hotkeyHint(int revision = 0);

signals:
    void availableChanged();

private:
    std::function<void()> m_opener;
};

// One row of the room's timer presets.
struct FocusPreset {
    const char* title;
    int focus;
    int rest;
};

inline constexpr FocusPreset kFocusPresets[] = {
    {"25 / 5", 25, 5},
    {"50 / 10", 50, 10},
    {"90 / 20", 90, 20},
};

} // namespace nimbrel
