#include "app/Music/Pane/MusicPaneModel.h"

#include "app/Drawing/DemoArt.h"
#include "app/Localization/ChoiceList.h"
#include "app/Localization/L10n.h"
#include "app/Localization/NumberText.h"
#include "app/Music/VisualizerViews.h"
#include "app/Settings/Settings.h"

#include <QFileInfo>

#include <cmath>

namespace nimbrel {

namespace {

template <typename E> struct Options;

template <> struct Options<ArtworkStyle> {
    static constexpr ArtworkStyle all[] = {ArtworkStyle::vinyl, ArtworkStyle::thumbnail,
                                           ArtworkStyle::circle, ArtworkStyle::square};
    static QString label(ArtworkStyle v) {
        switch (v) {
        case ArtworkStyle::vinyl:
            return L(QStringLiteral("config.artwork.vinyl"));
        case ArtworkStyle::thumbnail:
            return L(QStringLiteral("config.artwork.thumbnail"));
        case ArtworkStyle::circle:
            return L(QStringLiteral("config.artwork.circle"));
        case ArtworkStyle::square:
            break;
        }
        return L(QStringLiteral("config.artwork.square"));
    }
};

template <> struct Options<ArtworkSource> {
    static constexpr ArtworkSource all[] = {ArtworkSource::song, ArtworkSource::gallery};
    static QString label(ArtworkSource v) {
        return L(v == ArtworkSource::song ? QStringLiteral("config.artworkSource.song")
                                          : QStringLiteral("config.artworkSource.gallery"));
    }
};

template <> struct Options<VisualizerType> {
    static constexpr VisualizerType all[] = {
        VisualizerType::spectrograph, VisualizerType::waves, VisualizerType::circle,
        VisualizerType::dots,         VisualizerType::clock, VisualizerType::battery,
        VisualizerType::gif,          VisualizerType::pet,   VisualizerType::none};
    static QString label(VisualizerType v) { return localizedName(v); }
};

template <> struct Options<GifQuality> {
    static constexpr GifQuality all[] = {GifQuality::interpolated, GifQuality::pixelPerfect};
    static QString label(GifQuality v) {
        return L(v == GifQuality::interpolated ? QStringLiteral("config.gif.interpolated")
                                               : QStringLiteral("config.gif.pixelPerfect"));
    }
};

// The stored cases stay; their labels say what each does with the MPRIS players here.
template <> struct Options<MusicSource> {
    static constexpr MusicSource all[] = {MusicSource::system, MusicSource::automatic,
                                          MusicSource::appleMusic, MusicSource::spotify};
    static QString label(MusicSource v) {
        switch (v) {
        case MusicSource::system:
            return L(QStringLiteral("widgets.music.sourceSystem"));
        case MusicSource::automatic:
            return L(QStringLiteral("widgets.music.sourceAuto"));
        case MusicSource::appleMusic:
            return QStringLiteral("Apple Music");
        case MusicSource::spotify:
            break;
        }
        return QStringLiteral("Spotify");
    }
};

template <typename E> QStringList labels() {
    QStringList out;
    for (E v : Options<E>::all)
        out << Options<E>::label(v);
    return out;
}

template <typename E> int indexOf(E value) {
    int i = 0;
    for (E v : Options<E>::all) {
        if (v == value)
            return i;
        ++i;
    }
    return -1;
}

template <typename E> std::optional<E> at(int index) {
    int i = 0;
    for (E v : Options<E>::all) {
        if (i++ == index)
            return v;
    }
    return std::nullopt;
}

// The picker of E: its rows are the places of the cases in Options<E>::all.
template <typename E> QObject* choices(QObject* parent) {
    QList<QVariant> places;
    for (int i = 0; i < int(std::size(Options<E>::all)); ++i)
        places.append(i);
    return new ChoiceList(
        std::move(places),
        [](const QVariant& place) {
            const auto value = at<E>(place.toInt());
            return value ? Options<E>::label(*value) : QString();
        },
        parent);
}

} // namespace

MusicPaneModel::MusicPaneModel(QObject* parent)
    : SettingsBound(parent), m_artworkStyleChoices(choices<ArtworkStyle>(this)),
      m_artworkSourceChoices(choices<ArtworkSource>(this)),
      m_visualizerChoices(choices<VisualizerType>(this)),
      m_gifQualityChoices(choices<GifQuality>(this)),
      m_musicSourceChoices(choices<MusicSource>(this)) {}

#define NIMBREL_PICKER(Getter, Setter, Labels, Enum, Prop, SetProp)                                \
    QStringList MusicPaneModel::Labels() const {                                                   \
        return labels<Enum>();                                                                     \
    }                                                                                              \
    int MusicPaneModel::Getter() const {                                                           \
        return settings() ? indexOf(settings()->Prop()) : -1;                                      \
    }                                                                                              \
    void MusicPaneModel::Setter(int index) {                                                       \
        if (const auto value = at<Enum>(index); value && settings())                               \
            settings()->SetProp(*value);                                                           \
    }

NIMBREL_PICKER(artworkStyleIndex, setArtworkStyleIndex, artworkStyles, ArtworkStyle, artworkStyle,
               setArtworkStyle)
NIMBREL_PICKER(artworkSourceIndex, setArtworkSourceIndex, artworkSources, ArtworkSource,
               artworkSource, setArtworkSource)
NIMBREL_PICKER(visualizerIndex, setVisualizerIndex, visualizers, VisualizerType, compactVisualizer,
               setCompactVisualizer)
NIMBREL_PICKER(gifQualityIndex, setGifQualityIndex, gifQualities, GifQuality, gifQuality,
               setGifQuality)
NIMBREL_PICKER(musicSourceIndex, setMusicSourceIndex, musicSources, MusicSource, musicSource,
               setMusicSource)
#undef NIMBREL_PICKER

bool MusicPaneModel::showsSpinSpeed() const {
    return settings() && settings()->artworkStyle() == ArtworkStyle::vinyl;
}

bool MusicPaneModel::showsGifRows() const {
    return settings() && settings()->compactVisualizer() == VisualizerType::gif;
}

bool MusicPaneModel::showsPetRows() const {
    return settings() && settings()->compactVisualizer() == VisualizerType::pet;
}

bool MusicPaneModel::showsColor2() const {
    return settings() && settings()->effectGradient() && !settings()->effectColorAuto();
}

QString MusicPaneModel::color1Label() const {
    return L(settings() && settings()->effectGradient()
                 ? QStringLiteral("widgets.music.color1")
                 : QStringLiteral("widgets.music.effectColor"));
}

QString MusicPaneModel::effectFooter() const {
    const bool automatic =
        settings() && settings()->effectColorAuto() && settings()->effectGradient();
    return L(automatic ? QStringLiteral("widgets.music.effectFooterAuto")
                       : QStringLiteral("widgets.music.effectFooter"));
}

QString MusicPaneModel::multiplierText(double value) {
    if (!std::isfinite(value))
        value = 0;
    return NumberText::fixed(value, 1) + QLatin1Char('x');
}

QString MusicPaneModel::wholeText(double value) {
    if (!std::isfinite(value))
        return QStringLiteral("0");
    return QString::number(qint64(std::trunc(std::clamp(value, -1e15, 1e15))));
}

QString MusicPaneModel::spinText() const {
    return multiplierText(settings() ? settings()->vinylSpin() : 1.0);
}

QString MusicPaneModel::extendText() const {
    return wholeText(settings() ? settings()->compactExtend() : 0);
}

QString MusicPaneModel::offsetVText() const {
    return wholeText(settings() ? settings()->gifVerticalOffset() : 0);
}

QString MusicPaneModel::offsetHText() const {
    return wholeText(settings() ? settings()->gifHorizontalOffset() : 0);
}

QString MusicPaneModel::zoomText() const {
    return multiplierText(settings() ? settings()->gifScale() : 1.0);
}

bool MusicPaneModel::hasGif() const {
    return settings() && !settings()->gifPath().isEmpty();
}

QString MusicPaneModel::gifName() const {
    if (!hasGif())
        return L(QStringLiteral("widgets.music.notChosen"));
    return QFileInfo(settings()->gifPath()).fileName();
}

bool MusicPaneModel::chooseGif(const QUrl& url) {
    if (!settings() || !url.isLocalFile())
        return false;
    const QFileInfo info(url.toLocalFile());
    if (!info.isFile() || info.suffix().compare(QLatin1String("gif"), Qt::CaseInsensitive) != 0)
        return false;
    settings()->setGifPath(info.absoluteFilePath());
    return true;
}

void MusicPaneModel::clearGif() {
    if (settings())
        settings()->setGifPath(QString());
}

QImage MusicPaneModel::cover() const {
    return DemoArt::cover();
}

QVariantList MusicPaneModel::effectColors() const {
    return settings() ? settings()->effectColorsFor(DemoArt::coverColor()) : QVariantList{};
}

QVariantList MusicPaneModel::visualizerColors() const {
    QVariantList out;
    if (!settings())
        return out;
    for (QColor color : settings()->effectColors(DemoArt::coverColor())) {
        color.setAlphaF(0.95f);
        out << color;
    }
    return out;
}

bool MusicPaneModel::gifPixelPerfect() const {
    return settings() && settings()->gifQuality() == GifQuality::pixelPerfect;
}

QString MusicPaneModel::previewVisualizer() const {
    if (!settings())
        return {};
    VisualizerType shown = settings()->compactVisualizer();
    // Without a GIF chosen, the GIF kind shows the spectrum bars.
    if (shown == VisualizerType::gif && settings()->gifPath().isEmpty())
        shown = VisualizerType::spectrograph;
    return visualizerViewName(shown);
}

} // namespace nimbrel
