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
    QML_ELEMENT
    Q_PROPERTY(QObject* settings READ settingsObject WRITE setSettings NOTIFY changed)
    Q_PROPERTY(bool testEnabled READ testEnabled NOTIFY changed)
    Q_PROPERTY(QString widgetToggleLabel READ widgetToggleLabel NOTIFY changed)

public:
    explicit PokemonPaneModel(QObject* parent = nullptr);

    QObject* settingsObject() const;
    void setSettings(QObject* settings);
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
