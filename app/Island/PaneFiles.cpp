/*
 * Maps panes and nook widgets to the QML files that draw them, and lists the files the open island
 * needs first. A table in enum order answers lookups by Pane and searches by name, while a switch
 * picks the widget files, which for music depends on whether something plays. PaneFiles offers the
 * same lookups to QML through one shared object, so both sides get the same URL.
 */
#include "app/Island/PaneFiles.h"

#include "app/Settings/Settings.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QMetaEnum>
#include <QThread>

#include <iterator>

namespace nimbrel {
namespace island {

namespace {

// The kinds must differ from each other: PaneFiles::pane() takes the first row that matches.
struct PaneEntry {
    Pane pane;
    const char* kind; // the view model's name for it
    const char* file;
};

// In the order of Pane.
constexpr PaneEntry kPanes[] = {
    {Pane::welcome, "welcome", "qrc:/qt/qml/Nimbrel/Island/Welcome/WelcomeIslandView.qml"},
    {Pane::quickUpload, "quickUpload", "qrc:/qt/qml/Nimbrel/FileTray/QuickUploadPanel.qml"},
    {Pane::pokemonPeek, "pokemonPeek",
     "qrc:/qt/qml/Nimbrel/Pokemon/Island/PokemonCapturePeekView.qml"},
    {Pane::waterPeek, "waterPeek", "qrc:/qt/qml/Nimbrel/Water/WaterPeekView.qml"},
    {Pane::agentPeek, "agentPeek", "qrc:/qt/qml/Nimbrel/Agent/AgentPeekView.qml"},
    {Pane::musicPeek, "musicPeek", "qrc:/qt/qml/Nimbrel/Music/Player/MusicPlayerView.qml"},
    {Pane::nook, "nook", "qrc:/qt/qml/Nimbrel/Island/NookContent.qml"},
    {Pane::khay, "khay", "qrc:/qt/qml/Nimbrel/Island/TrayPane.qml"},
    {Pane::bluetooth, "bluetooth", "qrc:/qt/qml/Nimbrel/Island/BluetoothPane.qml"},
    {Pane::calculator, "calculator", "qrc:/qt/qml/Nimbrel/Tools/CalculatorView.qml"},
    {Pane::translate, "translate", "qrc:/qt/qml/Nimbrel/Tools/TranslateView.qml"},
    {Pane::mirror, "mirror", "qrc:/qt/qml/Nimbrel/Mirror/MirrorView.qml"},
    {Pane::focus, "focus", "qrc:/qt/qml/Nimbrel/Focus/FocusToolPanel.qml"},
    {Pane::clipboard, "clipboard", "qrc:/qt/qml/Nimbrel/FileTray/ClipboardPanelView.qml"},
    {Pane::equalizer, "equalizer", "qrc:/qt/qml/Nimbrel/Equalizer/EqualizerPanelView.qml"},
    {Pane::pokemon, "pokemon", "qrc:/qt/qml/Nimbrel/Pokemon/Island/PokemonIslandView.qml"},
};
// Checks the number of rows, not their order, and counts on pokemon being the last enumerator. A
// pane added after it must be named here instead.
static_assert(std::size(kPanes) == std::size_t(Pane::pokemon) + 1, "one entry for each pane");

// There is no default case, so a compiler that warns about unhandled enumerators can point out a
// new widget that has no file yet.
const char* widgetFile(NookWidget widget, bool musicPlaying) {
    switch (widget) {
    case NookWidget::pokemon:
        return "qrc:/qt/qml/Nimbrel/Pokemon/Island/PokemonNookWidget.qml";
    case NookWidget::music:
        return musicPlaying ? "qrc:/qt/qml/Nimbrel/Music/Player/MusicPlayerView.qml"
                            : "qrc:/qt/qml/Nimbrel/Music/Visuals/MusicEmptyView.qml";
    case NookWidget::clock:
        return "qrc:/qt/qml/Nimbrel/Weather/ClockView.qml";
    case NookWidget::weather:
        return "qrc:/qt/qml/Nimbrel/Weather/WeatherView.qml";
    case NookWidget::quickLinks:
        return "qrc:/qt/qml/Nimbrel/Tools/QuickLinksView.qml";
    case NookWidget::water:
        return "qrc:/qt/qml/Nimbrel/Water/WaterCupView.qml";
    case NookWidget::agentMonitor:
        return "qrc:/qt/qml/Nimbrel/Agent/AgentMonitorView.qml";
    case NookWidget::ticker:
        return "qrc:/qt/qml/Nimbrel/Tools/TickerView.qml";
    case NookWidget::systemMonitor:
        return "qrc:/qt/qml/Nimbrel/SystemControls/SystemMonitorView.qml";
    }
    return "";
}

// Keeps the order of first appearance and drops empty URLs.
void appendOnce(QList<QUrl>& files, const QUrl& file) {
    if (!file.isEmpty() && !files.contains(file))
        files.append(file);
}

} // namespace

QString paneKind(Pane pane) {
    // The enum value is the row index, with no bounds check, so the rows must stay in the order of
    // Pane.
    return QString::fromLatin1(kPanes[std::size_t(pane)].kind);
}

QUrl paneFile(Pane pane) {
    return QUrl(QString::fromLatin1(kPanes[std::size_t(pane)].file));
}

QUrl nookWidgetFile(NookWidget widget, bool musicPlaying) {
    return QUrl(QString::fromLatin1(widgetFile(widget, musicPlaying)));
}

QUrl nookGridFile() {
    return QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Grid/IslandGridView.qml"));
}

QList<QUrl> firstPaneFiles(const Settings& settings, bool musicPlaying) {
    QList<QUrl> files{paneFile(Pane::nook)};
    // The grid takes the place of the pages, so the widgets' own files are left out.
    if (settings.islandUsesGrid()) {
        files.append(nookGridFile());
        return files;
    }
    // With pages {clock, music} and {clock, water} and nothing playing, the list is the nook, the
    // clock, the empty music view and the water cup: the second clock adds nothing.
    for (const NookWidgetList& page : settings.nookPages()) {
        for (NookWidget widget : page)
            appendOnce(files, nookWidgetFile(widget, musicPlaying));
    }
    return files;
}

} // namespace island

PaneFiles* PaneFiles::create(QQmlEngine*, QJSEngine*) {
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    // Made on the first call and handed out again on later ones, so every engine shares one
    // object.
    static PaneFiles* const shared = new PaneFiles;
    // An engine would otherwise take ownership of the singleton and delete it with itself, leaving
    // the static pointer dangling for the next caller.
    QJSEngine::setObjectOwnership(shared, QJSEngine::CppOwnership);
    return shared;
}

QUrl PaneFiles::pane(const QString& kind) const {
    for (const island::PaneEntry& entry : island::kPanes) {
        // The match is exact and case-sensitive.
        if (kind == QLatin1String(entry.kind))
            return QUrl(QString::fromLatin1(entry.file));
    }
    return {};
}

QUrl PaneFiles::widget(const QString& name, bool musicPlaying) const {
    bool ok = false;
    // The accepted names are the enumerators' own, such as "clock", so renaming one changes what
    // the views must pass. The flag tells whether the name was found; the value is cast only then.
    // The Latin-1 copy lives until the end of this statement, which is long enough for the lookup.
    const int value =
        QMetaEnum::fromType<NookWidget>().keyToValue(name.toLatin1().constData(), &ok);
    return ok ? island::nookWidgetFile(NookWidget(value), musicPlaying) : QUrl();
}

} // namespace nimbrel
