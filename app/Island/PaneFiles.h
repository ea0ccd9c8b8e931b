#pragma once

#include "app/Island/IslandPresentation.h"
#include "app/Settings/SettingsValues.h"

#include <QList>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace nimbrel {

class Settings;

namespace island {

// The file of each pane of the open island and of each widget of the nook. The views load a
// pane from its own file when it first shows, so the closed island (and a start-up that
// prepares only the nook) never compiles the others nor the modules they draw with.
QUrl paneFile(Pane pane);
// The pane's name for the views ("nook", "khay", …; NotchViewModel::paneSlots).
QString paneKind(Pane pane);
// The music widget shows the player while a track is known, else the empty view.
QUrl nookWidgetFile(NookWidget widget, bool musicPlaying);
// The nook's tile grid, made only when the user chose it.
QUrl nookGridFile();

// What the open island shows first with `settings`: the nook (the tab the island opens on)
// and the widgets or the grid it draws, the music widget as it shows now (a track that
// comes later brings its own peek, the player, compiled then). Compiled in the background
// once the first frame is shown, so the first opening does not wait for them; other tabs
// compile when chosen.
QList<QUrl> firstPaneFiles(const Settings& settings, bool musicPlaying);

} // namespace island

// The same files for the views: the pane kinds and widget names are those of the view model
// (NotchViewModel::paneSlots, nookPages). An unknown name gives an empty URL.
class PaneFiles final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static PaneFiles* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE QUrl pane(const QString& kind) const;
    Q_INVOKABLE QUrl widget(const QString& name, bool musicPlaying) const;
    Q_INVOKABLE QUrl grid() const { return island::nookGridFile(); }

private:
    PaneFiles() = default;
};

} // namespace nimbrel
