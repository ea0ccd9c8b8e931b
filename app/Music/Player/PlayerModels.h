#pragma once

#include "app/Music/Player/PlayerMath.h"
#include "app/Music/Player/PlayerSource.h"

#include <QAbstractListModel>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace nimbrel {

class Settings;

// What the expanded player shows, derived from the music controller, the settings and the
// player's own arguments; and the player's actions.
class MusicPlayerModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("app/Settings/Settings.h")
    QML_ELEMENT
    Q_PROPERTY(QObject* music READ music WRITE setMusic NOTIFY inputsChanged)
    Q_PROPERTY(nimbrel::Settings* settings READ settings WRITE setSettings NOTIFY inputsChanged)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY inputsChanged)
    // The artwork's edge; 0 or less leaves the default.
    Q_PROPERTY(qreal artSize READ artSize WRITE setArtSize NOTIFY inputsChanged)
    Q_PROPERTY(bool tight READ tight WRITE setTight NOTIFY inputsChanged)
    // The player's width, which the text column and its control row must fit.
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY inputsChanged)

    Q_PROPERTY(qreal artEdge READ artEdge NOTIFY changed)
    Q_PROPERTY(qreal artCorner READ artCorner NOTIFY changed)
    Q_PROPERTY(qreal rowSpacing READ rowSpacing NOTIFY changed)
    Q_PROPERTY(qreal stackSpacing READ stackSpacing NOTIFY changed)
    Q_PROPERTY(qreal spacerMin READ spacerMin NOTIFY changed)
    Q_PROPERTY(qreal titleGap READ titleGap NOTIFY changed)
    Q_PROPERTY(qreal controlsGap READ controlsGap NOTIFY changed)
    Q_PROPERTY(bool panelShown READ panelShown NOTIFY changed)
    Q_PROPERTY(bool lyricTitle READ lyricTitle NOTIFY changed)
    Q_PROPERTY(bool titleTwoLines READ titleTwoLines NOTIFY changed)
    Q_PROPERTY(bool seekBarShown READ seekBarShown NOTIFY changed)
    Q_PROPERTY(bool lyricButtonShown READ lyricButtonShown NOTIFY changed)
    Q_PROPERTY(bool lyricButtonEnabled READ lyricButtonEnabled NOTIFY changed)
    Q_PROPERTY(QString lyricButtonHelpKey READ lyricButtonHelpKey NOTIFY changed)
    Q_PROPERTY(qreal lyricButtonOpacity READ lyricButtonOpacity NOTIFY changed)
    Q_PROPERTY(QString artistLine READ artistLine NOTIFY changed)
    Q_PROPERTY(QString albumLine READ albumLine NOTIFY changed)
    // The control row as it fits the text column: its spacing and its uniform scale.
    Q_PROPERTY(qreal controlSpacing READ controlSpacing NOTIFY changed)
    Q_PROPERTY(qreal controlScale READ controlScale NOTIFY changed)

    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString trackKey READ trackKey NOTIFY changed)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY changed)
    Q_PROPERTY(double duration READ duration NOTIFY changed)
    Q_PROPERTY(bool canSeek READ canSeek NOTIFY changed)
    Q_PROPERTY(bool isBrowser READ isBrowser NOTIFY changed)
    Q_PROPERTY(bool supportsSkip READ supportsSkip NOTIFY changed)
    Q_PROPERTY(bool axStale READ axStale NOTIFY changed)
    // The track's artwork (a QImage), null without one.
    Q_PROPERTY(QVariant artwork READ artwork NOTIFY changed)
    Q_PROPERTY(QColor artworkColor READ artworkColor NOTIFY changed)
    // The title's and the seek bar's colours: the effect colours of the artwork colour;
    // the title gets them only with coloured text on (else an empty list).
    Q_PROPERTY(QVariantList titleColors READ titleColors NOTIFY changed)
    Q_PROPERTY(QVariantList fillColors READ fillColors NOTIFY changed)
    // ArtworkStyle and ArtworkSource values, for AlbumArtView.
    Q_PROPERTY(int artworkStyle READ artworkStyle NOTIFY changed)
    Q_PROPERTY(int artworkSource READ artworkSource NOTIFY changed)
    Q_PROPERTY(qreal vinylSpin READ vinylSpin NOTIFY changed)

public:
    explicit MusicPlayerModel(QObject* parent = nullptr);

    QObject* music() const { return m_music.object(); }
    void setMusic(QObject* music);
    Settings* settings() const;
    void setSettings(Settings* settings);
    bool compact() const { return m_compact; }
    void setCompact(bool value);
    qreal artSize() const { return m_artSize; }
    void setArtSize(qreal value);
    bool tight() const { return m_tight; }
    void setTight(bool value);
    qreal width() const { return m_width; }
    void setWidth(qreal value);

    const PlayerMath::PlayerLayout& layout() const { return m_layout; }
    qreal artEdge() const { return m_layout.artEdge; }
    qreal artCorner() const { return m_layout.artCorner; }
    qreal rowSpacing() const { return m_layout.rowSpacing; }
    qreal stackSpacing() const { return m_layout.stackSpacing; }
    qreal spacerMin() const { return m_layout.spacerMin; }
    qreal titleGap() const { return m_layout.titleGap; }
    qreal controlsGap() const { return m_layout.controlsGap; }
    bool panelShown() const { return m_layout.panelShown; }
    bool lyricTitle() const { return m_layout.lyricTitle; }
    bool titleTwoLines() const { return m_layout.titleTwoLines; }
    bool seekBarShown() const { return m_layout.seekBarShown; }
    bool lyricButtonShown() const { return m_layout.lyricButtonShown; }
    bool lyricButtonEnabled() const { return m_layout.lyricButtonEnabled; }
    QString lyricButtonHelpKey() const { return m_layout.lyricButtonHelpKey; }
    qreal lyricButtonOpacity() const { return m_layout.lyricButtonOpacity; }
    QString artistLine() const { return m_layout.artistLine; }
    QString albumLine() const { return m_layout.albumLine; }
    qreal controlSpacing() const { return m_layout.controls.spacing; }
    qreal controlScale() const { return m_layout.controls.scale; }

    QString title() const;
    QString trackKey() const;
    bool isPlaying() const;
    double duration() const;
    bool canSeek() const;
    bool isBrowser() const;
    bool supportsSkip() const;
    bool axStale() const;
    QVariant artwork() const;
    QColor artworkColor() const;
    QVariantList titleColors() const;
    QVariantList fillColors() const;
    int artworkStyle() const;
    int artworkSource() const;
    qreal vinylSpin() const;

    Q_INVOKABLE void playPause();
    Q_INVOKABLE void previousTrack();
    Q_INVOKABLE void nextTrack();
    Q_INVOKABLE void openNowPlayingTab();
    Q_INVOKABLE void closeNowPlaying();
    Q_INVOKABLE void fixAXPermission();
    // Turns the lyric panel on or off (only while the button is there).
    Q_INVOKABLE void toggleLyricsPanel();

signals:
    void inputsChanged();
    void changed();

private slots:
    void refresh();

private:
    void call(const char* method);
    Settings* typedSettings() const;

    PlayerSource m_music;
    QPointer<Settings> m_settings;
    bool m_compact = false;
    qreal m_artSize = 0;
    bool m_tight = false;
    qreal m_width = 0;
    PlayerMath::PlayerLayout m_layout;
};

// The seek bar's state: its fill, labels and knob at each tick, and the drag that seeks.
class SeekBarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* music READ music WRITE setMusic NOTIFY inputsChanged)
    Q_PROPERTY(double duration READ duration WRITE setDuration NOTIFY inputsChanged)
    Q_PROPERTY(bool canSeek READ canSeek WRITE setCanSeek NOTIFY inputsChanged)
    Q_PROPERTY(bool playing READ playing WRITE setPlaying NOTIFY inputsChanged)
    Q_PROPERTY(qreal barWidth READ barWidth WRITE setBarWidth NOTIFY inputsChanged)
    // The pointer is over the bar; follows the pointer only while the track can seek.
    Q_PROPERTY(bool hover READ hover WRITE setHover NOTIFY changed)

    Q_PROPERTY(bool dragging READ dragging NOTIFY changed)
    Q_PROPERTY(double fraction READ fraction NOTIFY changed)
    Q_PROPERTY(double fillScale READ fillScale NOTIFY changed)
    Q_PROPERTY(bool active READ active NOTIFY changed)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY changed)
    Q_PROPERTY(QString durationText READ durationText NOTIFY changed)
    Q_PROPERTY(int period READ period NOTIFY inputsChanged)

public:
    explicit SeekBarModel(QObject* parent = nullptr);

    QObject* music() const { return m_music.object(); }
    void setMusic(QObject* music);
    double duration() const { return m_duration; }
    void setDuration(double value);
    bool canSeek() const { return m_canSeek; }
    void setCanSeek(bool value);
    bool playing() const { return m_playing; }
    void setPlaying(bool value);
    qreal barWidth() const { return m_barWidth; }
    void setBarWidth(qreal value);
    bool hover() const { return m_hover; }
    void setHover(bool value);

    bool dragging() const { return m_drag.has_value(); }
    double fraction() const { return m_state.fraction; }
    double fillScale() const { return PlayerMath::fillScale(m_state.fraction); }
    bool active() const { return m_state.active; }
    QString elapsedText() const { return PlayerMath::timeText(m_state.shownElapsed); }
    QString durationText() const { return PlayerMath::timeText(m_duration); }
    int period() const;

    // Reads the live position again.
    Q_INVOKABLE void tick();
    // The pointer is at `x` during a drag (a press counts).
    Q_INVOKABLE void dragTo(qreal x);
    // The drag ends at `x`: one seek, then the bar follows the player again.
    Q_INVOKABLE void endDrag(qreal x);
    // The drag was taken away (no seek).
    Q_INVOKABLE void cancelDrag();

signals:
    void inputsChanged();
    void changed();

private slots:
    void update();

private:
    PlayerSource m_music;
    double m_duration = 0;
    bool m_canSeek = false;
    bool m_playing = false;
    qreal m_barWidth = 0;
    bool m_hover = false;
    std::optional<double> m_drag;
    PlayerMath::SeekBarState m_state;
};

// The current lyric line, for the player's title line.
class LyricLineModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* music READ music WRITE setMusic NOTIFY inputsChanged)
    Q_PROPERTY(bool playing READ playing WRITE setPlaying NOTIFY inputsChanged)
    Q_PROPERTY(bool hasLine READ hasLine NOTIFY changed)
    Q_PROPERTY(QString line READ line NOTIFY changed)
    Q_PROPERTY(int period READ period NOTIFY inputsChanged)

public:
    explicit LyricLineModel(QObject* parent = nullptr);

    QObject* music() const { return m_music.object(); }
    void setMusic(QObject* music);
    bool playing() const { return m_playing; }
    void setPlaying(bool value);
    bool hasLine() const { return m_line.has_value(); }
    QString line() const { return m_line.value_or(QString()); }
    int period() const;

    Q_INVOKABLE void tick();

signals:
    void inputsChanged();
    void changed();

private slots:
    void update();

private:
    PlayerSource m_music;
    bool m_playing = false;
    std::optional<QString> m_line;
};

// The rows of the lyric panel: the current line with up to two lines before and after
// it, as many as fit. Rows are keyed by their line index, so moving on one line keeps the
// rows both blocks share (their styles change), removes the top row and adds one below.
class LyricPanelModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* music READ music WRITE setMusic NOTIFY inputsChanged)
    Q_PROPERTY(bool playing READ playing WRITE setPlaying NOTIFY inputsChanged)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY inputsChanged)
    // The height offered, and the measured heights of the current row and of a side row.
    Q_PROPERTY(
        qreal availableHeight READ availableHeight WRITE setAvailableHeight NOTIFY inputsChanged)
    Q_PROPERTY(
        qreal currentRowHeight READ currentRowHeight WRITE setCurrentRowHeight NOTIFY inputsChanged)
    Q_PROPERTY(qreal sideRowHeight READ sideRowHeight WRITE setSideRowHeight NOTIFY inputsChanged)
    Q_PROPERTY(int anchor READ anchor NOTIFY changed)
    Q_PROPERTY(int span READ span NOTIFY changed)
    Q_PROPERTY(QString currentText READ currentText NOTIFY changed)
    Q_PROPERTY(qreal rowSpacing READ rowSpacing NOTIFY inputsChanged)
    Q_PROPERTY(qreal blockHeight READ blockHeight NOTIFY changed)
    Q_PROPERTY(int period READ period NOTIFY inputsChanged)

public:
    enum Role {
        IndexRole = Qt::UserRole + 1,
        TextRole,
        PlaceRole, // j − anchor
        PointSizeRole,
        BoldRole,
        OpacityRole,
        MaxLinesRole,
        MinScaleRole,
    };

    explicit LyricPanelModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QObject* music() const { return m_music.object(); }
    void setMusic(QObject* music);
    bool playing() const { return m_playing; }
    void setPlaying(bool value);
    bool compact() const { return m_compact; }
    void setCompact(bool value);
    qreal availableHeight() const { return m_available; }
    void setAvailableHeight(qreal value);
    qreal currentRowHeight() const { return m_currentRowHeight; }
    void setCurrentRowHeight(qreal value);
    qreal sideRowHeight() const { return m_sideRowHeight; }
    void setSideRowHeight(qreal value);

    int anchor() const { return m_anchor; }
    int span() const { return m_span; }
    QString currentText() const;
    qreal rowSpacing() const { return PlayerMath::lyricRowSpacing(m_compact); }
    qreal blockHeight() const;
    int period() const;
    // The line indices of the rows, top to bottom.
    QList<int> rowIndices() const { return m_rows; }

    Q_INVOKABLE void tick();

signals:
    void inputsChanged();
    void changed();

private slots:
    void update();
    void linesChanged();

private:
    void setRows(int anchor, int span);
    LyricLines lines() const;

    PlayerSource m_music;
    bool m_playing = false;
    bool m_compact = false;
    qreal m_available = 0;
    qreal m_currentRowHeight = 0;
    qreal m_sideRowHeight = 0;
    int m_anchor = -1;
    int m_span = 0;
    QList<int> m_rows;
};

// What a drop zone takes of a drop, and how far its dashes march in one cycle.
class DropFiles : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The local files among `urls`, in their order, each once.
    Q_INVOKABLE static QList<QUrl> fileUrls(const QList<QUrl>& urls);
    // The dash phase one cycle of the marching border ends at: minus the pattern's length.
    Q_INVOKABLE static qreal marchDistance(const QVariantList& dash);
};

} // namespace nimbrel
