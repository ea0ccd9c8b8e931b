#pragma once

#include "app/Settings/SettingsBound.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

class Settings;

// The music pane and its two previews: the pickers' options in their enumerations' order
// and the index of the stored value, which rows exist, the value texts of the sliders, the
// footer, the GIF file, and the previews' colours and visualiser. The form's switches and
// sliders bind the settings directly. Main thread.
class MusicPaneModel : public nimbrel::SettingsBound {
    Q_OBJECT
    QML_ELEMENT

    // Each picker's rows (ChoiceList), their values the places in the lists below: a language
    // change relabels them and keeps the choice.
    Q_PROPERTY(QObject* artworkStyleChoices MEMBER m_artworkStyleChoices CONSTANT)
    Q_PROPERTY(QObject* artworkSourceChoices MEMBER m_artworkSourceChoices CONSTANT)
    Q_PROPERTY(QObject* visualizerChoices MEMBER m_visualizerChoices CONSTANT)
    Q_PROPERTY(QObject* gifQualityChoices MEMBER m_gifQualityChoices CONSTANT)
    Q_PROPERTY(QObject* musicSourceChoices MEMBER m_musicSourceChoices CONSTANT)
    Q_PROPERTY(QStringList artworkStyles READ artworkStyles NOTIFY changed)
    Q_PROPERTY(
        int artworkStyleIndex READ artworkStyleIndex WRITE setArtworkStyleIndex NOTIFY changed)
    Q_PROPERTY(QStringList artworkSources READ artworkSources NOTIFY changed)
    Q_PROPERTY(
        int artworkSourceIndex READ artworkSourceIndex WRITE setArtworkSourceIndex NOTIFY changed)
    Q_PROPERTY(QStringList visualizers READ visualizers NOTIFY changed)
    Q_PROPERTY(int visualizerIndex READ visualizerIndex WRITE setVisualizerIndex NOTIFY changed)
    Q_PROPERTY(QStringList gifQualities READ gifQualities NOTIFY changed)
    Q_PROPERTY(int gifQualityIndex READ gifQualityIndex WRITE setGifQualityIndex NOTIFY changed)
    Q_PROPERTY(QStringList musicSources READ musicSources NOTIFY changed)
    Q_PROPERTY(int musicSourceIndex READ musicSourceIndex WRITE setMusicSourceIndex NOTIFY changed)

    Q_PROPERTY(bool showsSpinSpeed READ showsSpinSpeed NOTIFY changed)
    Q_PROPERTY(bool showsGifRows READ showsGifRows NOTIFY changed)
    Q_PROPERTY(bool showsPetRows READ showsPetRows NOTIFY changed)
    Q_PROPERTY(bool showsColor2 READ showsColor2 NOTIFY changed)
    Q_PROPERTY(QString color1Label READ color1Label NOTIFY changed)
    Q_PROPERTY(QString effectFooter READ effectFooter NOTIFY changed)
    Q_PROPERTY(QString spinText READ spinText NOTIFY changed)
    Q_PROPERTY(QString extendText READ extendText NOTIFY changed)
    Q_PROPERTY(QString offsetVText READ offsetVText NOTIFY changed)
    Q_PROPERTY(QString offsetHText READ offsetHText NOTIFY changed)
    Q_PROPERTY(QString zoomText READ zoomText NOTIFY changed)
    Q_PROPERTY(QString gifName READ gifName NOTIFY changed)
    Q_PROPERTY(bool hasGif READ hasGif NOTIFY changed)

    // The previews: the placeholder cover, the music effects' colours for it (each at
    // 0.95 opacity for the visualiser), and the collapsed preview's visualiser view. The
    // cover reaches QML as a variant holding the picture, the form the artwork views take
    // (QML tooling knows no QImage type).
    Q_PROPERTY(QVariant cover READ coverPicture CONSTANT)
    Q_PROPERTY(QVariantList effectColors READ effectColors NOTIFY changed)
    Q_PROPERTY(QVariantList visualizerColors READ visualizerColors NOTIFY changed)
    Q_PROPERTY(QString previewVisualizer READ previewVisualizer NOTIFY changed)
    Q_PROPERTY(bool gifPixelPerfect READ gifPixelPerfect NOTIFY changed)
public:
    explicit MusicPaneModel(QObject* parent = nullptr);

    QStringList artworkStyles() const;
    int artworkStyleIndex() const;
    void setArtworkStyleIndex(int index);
    QStringList artworkSources() const;
    int artworkSourceIndex() const;
    void setArtworkSourceIndex(int index);
    QStringList visualizers() const;
    int visualizerIndex() const;
    void setVisualizerIndex(int index);
    QStringList gifQualities() const;
    int gifQualityIndex() const;
    void setGifQualityIndex(int index);
    QStringList musicSources() const;
    int musicSourceIndex() const;
    void setMusicSourceIndex(int index);

    bool showsSpinSpeed() const;
    bool showsGifRows() const;
    bool showsPetRows() const;
    bool showsColor2() const;
    QString color1Label() const;
    QString effectFooter() const;
    QString spinText() const;
    QString extendText() const;
    QString offsetVText() const;
    QString offsetHText() const;
    QString zoomText() const;
    QString gifName() const;
    bool hasGif() const;

    QImage cover() const;
    QVariant coverPicture() const { return QVariant::fromValue(cover()); }
    QVariantList effectColors() const;
    QVariantList visualizerColors() const;
    QString previewVisualizer() const;
    bool gifPixelPerfect() const;

    // Stores a chosen GIF file's path; false (nothing stored) for anything but a local
    // regular file named .gif. The file is used where it lies.
    Q_INVOKABLE bool chooseGif(const QUrl& url);
    // Forgets the path; the file stays.
    Q_INVOKABLE void clearGif();

    // "1.0x": one decimal and an x.
    static QString multiplierText(double value);
    // Truncated toward zero; "0" for a value that is not a finite number.
    static QString wholeText(double value);

private:
    QObject* m_artworkStyleChoices;
    QObject* m_artworkSourceChoices;
    QObject* m_visualizerChoices;
    QObject* m_gifQualityChoices;
    QObject* m_musicSourceChoices;
};

} // namespace nimbrel
