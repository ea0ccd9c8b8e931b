#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

class Settings;

// The rules of the game's settings pane: the test button's condition, its action and the
// language-dependent label of the tile switch. The pane changes settings only.
class PokemonPaneModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("app/Settings/Settings.h")
    QML_ELEMENT
    Q_PROPERTY(nimbrel::Settings* settings READ settings WRITE setSettings NOTIFY changed)
    Q_PROPERTY(bool testEnabled READ testEnabled NOTIFY changed)
    Q_PROPERTY(QString widgetToggleLabel READ widgetToggleLabel NOTIFY changed)

public:
    explicit PokemonPaneModel(QObject* parent = nullptr);

    Settings* settings() const;
    void setSettings(Settings* settings);
    // The game, its popup and the island itself all on.
    bool testEnabled() const;
    QString widgetToggleLabel() const;
    // Asks the island for one test popup.
    Q_INVOKABLE void test();

signals:
    void changed();

private:
    QPointer<Settings> m_settings;
};

} // namespace nimbrel
