#include "app/Music/Player/PlayerModels.h"

#include "app/Music/MusicController.h"
#include "app/Settings/Settings.h"

#include <QImage>
#include <QMetaMethod>
#include <QSet>

#include <cmath>

namespace nimbrel {

namespace {
QVariantList colorList(const QList<QColor>& colors) {
    QVariantList out;
    for (const auto& c : colors)
        out.append(QVariant::fromValue(c));
    return out;
}
} // namespace

// ---- MusicPlayerModel ---------------------------------------------------------------------

MusicPlayerModel::MusicPlayerModel(QObject* parent) : QObject(parent) {
    connect(this, &MusicPlayerModel::inputsChanged, this, &MusicPlayerModel::refresh);
}

void MusicPlayerModel::setMusic(QObject* music) {
    if (m_music.rebind(music, this, "refresh()"))
        emit inputsChanged();
}

Settings* MusicPlayerModel::settings() const {
    return m_settings.data();
}

void MusicPlayerModel::setSettings(Settings* settings) {
    if (settings == m_settings)
        return;
    if (m_settings)
        m_settings->disconnect(this);
    m_settings = settings;
    if (auto* s = typedSettings())
        connect(s, &Settings::changed, this, &MusicPlayerModel::refresh);
    emit inputsChanged();
}

void MusicPlayerModel::setCompact(bool value) {
    if (value != m_compact) {
        m_compact = value;
        emit inputsChanged();
    }
}

void MusicPlayerModel::setArtSize(qreal value) {
    if (value != m_artSize) {
        m_artSize = value;
        emit inputsChanged();
    }
}

void MusicPlayerModel::setTight(bool value) {
    if (value != m_tight) {
        m_tight = value;
        emit inputsChanged();
    }
}

void MusicPlayerModel::setWidth(qreal value) {
    if (value != m_width) {
        m_width = value;
        emit inputsChanged();
    }
}

Settings* MusicPlayerModel::typedSettings() const {
    return m_settings.data();
}

void MusicPlayerModel::refresh() {
    PlayerMath::PlayerInputs in;
    in.compact = m_compact;
    if (m_artSize > 0)
        in.artSize = m_artSize;
    in.tight = m_tight;
    if (const auto* s = typedSettings()) {
        in.lyricsEnabled = s->lyricsEnabled();
        in.lyricsPanel = s->lyricsPanel();
        in.showProgressBar = s->showProgressBar();
    }
    in.hasLyrics = m_music.flag("hasLyrics");
    in.lyricsNotFound = m_music.flag("lyricsNotFound");
    in.duration = m_music.number("duration");
    in.app = m_music.text("app");
    in.artist = m_music.text("artist");
    in.album = m_music.text("album");
    in.supportsSkip = supportsSkip();
    in.width = m_width;
    m_layout = PlayerMath::playerLayout(in);
    emit changed();
}

QString MusicPlayerModel::title() const {
    return m_music.text("title");
}
QString MusicPlayerModel::trackKey() const {
    return m_music.trackKey();
}
bool MusicPlayerModel::isPlaying() const {
    return m_music.flag("isPlaying");
}
double MusicPlayerModel::duration() const {
    return m_music.number("duration");
}
bool MusicPlayerModel::canSeek() const {
    return m_music.flag("canSeek");
}
bool MusicPlayerModel::isBrowser() const {
    return m_music.flag("isBrowser");
}
bool MusicPlayerModel::supportsSkip() const {
    return m_music.flag("supportsSkip");
}
bool MusicPlayerModel::axStale() const {
    return m_music.flag("axStale");
}

QVariant MusicPlayerModel::artwork() const {
    const auto* c = m_music.controller();
    return c ? c->artworkImage() : QVariant();
}

QColor MusicPlayerModel::artworkColor() const {
    return m_music.color("artworkColor");
}

QVariantList MusicPlayerModel::titleColors() const {
    const auto* s = typedSettings();
    if (!s || !s->effectColorText())
        return {};
    return colorList(s->effectColors(artworkColor()));
}

QVariantList MusicPlayerModel::fillColors() const {
    if (const auto* s = typedSettings())
        return colorList(s->effectColors(artworkColor()));
    return {QVariant::fromValue(QColor(Qt::white))};
}

int MusicPlayerModel::artworkStyle() const {
    const auto* s = typedSettings();
    return int(s ? s->artworkStyle() : ArtworkStyle::vinyl);
}

int MusicPlayerModel::artworkSource() const {
    const auto* s = typedSettings();
    return int(s ? s->artworkSource() : ArtworkSource::song);
}

qreal MusicPlayerModel::vinylSpin() const {
    const auto* s = typedSettings();
    return s ? s->vinylSpin() : 1.0;
}

void MusicPlayerModel::call(const char* method) {
    QObject* music = m_music.object();
    if (!music)
        return;
    const QByteArray signature = QByteArray(method) + "()";
    if (music->metaObject()->indexOfMethod(signature.constData()) >= 0)
        QMetaObject::invokeMethod(music, method, Qt::DirectConnection);
}

void MusicPlayerModel::playPause() {
    call("playPause");
}
void MusicPlayerModel::previousTrack() {
    call("previousTrack");
}
void MusicPlayerModel::nextTrack() {
    call("nextTrack");
}
void MusicPlayerModel::openNowPlayingTab() {
    if (isBrowser())
        call("openNowPlayingTab");
}
void MusicPlayerModel::closeNowPlaying() {
    call("closeNowPlaying");
}
void MusicPlayerModel::fixAXPermission() {
    call("fixAXPermission");
}

void MusicPlayerModel::toggleLyricsPanel() {
    auto* s = typedSettings();
    if (!s || !m_layout.lyricButtonShown || !m_layout.lyricButtonEnabled)
        return;
    s->setLyricsPanel(!s->lyricsPanel());
}

// ---- SeekBarModel ---------------------------------------------------------------------------

SeekBarModel::SeekBarModel(QObject* parent) : QObject(parent) {
    connect(this, &SeekBarModel::inputsChanged, this, &SeekBarModel::update);
}

void SeekBarModel::setMusic(QObject* music) {
    if (m_music.rebind(music, this, "update()"))
        emit inputsChanged();
}

void SeekBarModel::setDuration(double value) {
    if (value != m_duration) {
        m_duration = value;
        emit inputsChanged();
    }
}

void SeekBarModel::setCanSeek(bool value) {
    if (value == m_canSeek)
        return;
    m_canSeek = value;
    // A bar that cannot seek never stays grown.
    if (!value) {
        m_hover = false;
        m_drag.reset();
    }
    emit inputsChanged();
}

void SeekBarModel::setPlaying(bool value) {
    if (value != m_playing) {
        m_playing = value;
        emit inputsChanged();
    }
}

void SeekBarModel::setBarWidth(qreal value) {
    if (value != m_barWidth) {
        m_barWidth = value;
        emit inputsChanged();
    }
}

void SeekBarModel::setHover(bool value) {
    if (!m_canSeek || value == m_hover)
        return;
    m_hover = value;
    update();
}

int SeekBarModel::period() const {
    return m_playing ? PlayerMath::kSeekTickPlayingMs : PlayerMath::kSeekTickPausedMs;
}

void SeekBarModel::tick() {
    update();
}

void SeekBarModel::update() {
    m_state =
        PlayerMath::seekBarState(m_music.liveElapsedNow(), m_duration, m_drag, m_canSeek, m_hover);
    emit changed();
}

void SeekBarModel::dragTo(qreal x) {
    const auto fraction = PlayerMath::dragFraction(x, m_barWidth, m_canSeek);
    if (!fraction)
        return;
    m_drag = fraction;
    update();
}

void SeekBarModel::endDrag(qreal x) {
    const auto target = PlayerMath::seekTarget(x, m_barWidth, m_duration, m_canSeek);
    if (target) {
        if (auto* c = m_music.controller()) {
            c->seek(*target);
        } else if (QObject* music = m_music.object();
                   music && music->metaObject()->indexOfMethod("seek(double)") >= 0) {
            QMetaObject::invokeMethod(music, "seek", Qt::DirectConnection, Q_ARG(double, *target));
        }
    }
    m_drag.reset();
    update();
}

void SeekBarModel::cancelDrag() {
    if (!m_drag)
        return;
    m_drag.reset();
    update();
}

// ---- LyricLineModel -------------------------------------------------------------------------

LyricLineModel::LyricLineModel(QObject* parent) : QObject(parent) {
    connect(this, &LyricLineModel::inputsChanged, this, &LyricLineModel::update);
}

void LyricLineModel::setMusic(QObject* music) {
    if (m_music.rebind(music, this, "update()"))
        emit inputsChanged();
}

void LyricLineModel::setPlaying(bool value) {
    if (value != m_playing) {
        m_playing = value;
        emit inputsChanged();
    }
}

int LyricLineModel::period() const {
    return m_playing ? PlayerMath::kLyricTickPlayingMs : PlayerMath::kLyricTickPausedMs;
}

void LyricLineModel::tick() {
    update();
}

void LyricLineModel::update() {
    std::optional<QString> line;
    if (const auto* c = m_music.controller())
        line = c->currentLyric(m_music.now());
    if (line == m_line)
        return;
    m_line = line;
    emit changed();
}

// ---- LyricPanelModel ------------------------------------------------------------------------

LyricPanelModel::LyricPanelModel(QObject* parent) : QAbstractListModel(parent) {
    connect(this, &LyricPanelModel::inputsChanged, this, &LyricPanelModel::update);
}

int LyricPanelModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant LyricPanelModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const int j = m_rows[index.row()];
    const int place = j - m_anchor;
    const auto style = PlayerMath::lyricRowStyle(place, m_compact);
    switch (role) {
    case IndexRole:
        return j;
    case TextRole:
        return PlayerMath::lyricRowText(lines(), j, m_anchor);
    case PlaceRole:
        return place;
    case PointSizeRole:
        return style.pointSize;
    case BoldRole:
        return style.bold;
    case OpacityRole:
        return style.opacity;
    case MaxLinesRole:
        return style.maxLines;
    case MinScaleRole:
        return style.minScale;
    }
    return {};
}

QHash<int, QByteArray> LyricPanelModel::roleNames() const {
    return {{IndexRole, "lineIndex"},     {TextRole, "lineText"},    {PlaceRole, "place"},
            {PointSizeRole, "pointSize"}, {BoldRole, "bold"},        {OpacityRole, "rowOpacity"},
            {MaxLinesRole, "maxLines"},   {MinScaleRole, "minScale"}};
}

void LyricPanelModel::setMusic(QObject* music) {
    if (!m_music.rebind(music, this, nullptr))
        return;
    if (QObject* object = m_music.object()) {
        const QMetaObject* meta = object->metaObject();
        const int lyrics = meta->indexOfSignal("lyricsChanged()");
        if (lyrics >= 0)
            connect(object, meta->method(lyrics), this,
                    metaObject()->method(metaObject()->indexOfSlot("linesChanged()")));
        const int now = meta->indexOfSignal("nowChanged()");
        if (now >= 0)
            connect(object, meta->method(now), this,
                    metaObject()->method(metaObject()->indexOfSlot("update()")));
    }
    emit inputsChanged();
}

void LyricPanelModel::setPlaying(bool value) {
    if (value != m_playing) {
        m_playing = value;
        emit inputsChanged();
    }
}

void LyricPanelModel::setCompact(bool value) {
    if (value == m_compact)
        return;
    m_compact = value;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1));
    emit inputsChanged();
}

void LyricPanelModel::setAvailableHeight(qreal value) {
    if (value != m_available) {
        m_available = value;
        emit inputsChanged();
    }
}

void LyricPanelModel::setCurrentRowHeight(qreal value) {
    if (value != m_currentRowHeight) {
        m_currentRowHeight = value;
        emit inputsChanged();
    }
}

void LyricPanelModel::setSideRowHeight(qreal value) {
    if (value != m_sideRowHeight) {
        m_sideRowHeight = value;
        emit inputsChanged();
    }
}

QString LyricPanelModel::currentText() const {
    return PlayerMath::lyricRowText(lines(), m_anchor, m_anchor);
}

qreal LyricPanelModel::blockHeight() const {
    return PlayerMath::lyricBlockHeight(m_span, m_currentRowHeight, m_sideRowHeight, m_compact);
}

int LyricPanelModel::period() const {
    return m_playing ? PlayerMath::kLyricTickPlayingMs : PlayerMath::kLyricTickPausedMs;
}

LyricLines LyricPanelModel::lines() const {
    if (const auto* c = m_music.controller())
        return c->lyrics();
    return {};
}

void LyricPanelModel::tick() {
    update();
}

void LyricPanelModel::update() {
    int anchor = -1;
    if (const auto* c = m_music.controller())
        anchor = c->currentLyricIndex(m_music.now());
    const int span =
        PlayerMath::lyricSpanThatFits(m_available, m_currentRowHeight, m_sideRowHeight, m_compact);
    if (anchor == m_anchor && span == m_span && !m_rows.isEmpty())
        return;
    setRows(anchor, span);
}

void LyricPanelModel::linesChanged() {
    // Other words for the same indices: every row reads its text again.
    beginResetModel();
    m_rows.clear();
    endResetModel();
    update();
}

void LyricPanelModel::setRows(int anchor, int span) {
    QList<int> wanted;
    for (int j = anchor - span; j <= anchor + span; ++j)
        wanted.append(j);

    // Rows both blocks share stay (keyed by their index); the others leave or arrive.
    const QSet<int> keep(wanted.begin(), wanted.end());
    for (int row = int(m_rows.size()) - 1; row >= 0; --row) {
        if (!keep.contains(m_rows[row])) {
            beginRemoveRows({}, row, row);
            m_rows.removeAt(row);
            endRemoveRows();
        }
    }
    m_anchor = anchor;
    m_span = span;
    // Both lists are ascending runs of indices, so the survivors are a run inside `wanted`.
    for (int i = 0; i < wanted.size(); ++i) {
        if (i < m_rows.size() && m_rows[i] == wanted[i])
            continue;
        beginInsertRows({}, i, i);
        m_rows.insert(i, wanted[i]);
        endInsertRows();
    }
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1));
    emit changed();
}

// ---- DropFiles ------------------------------------------------------------------------------

QList<QUrl> DropFiles::fileUrls(const QList<QUrl>& urls) {
    QList<QUrl> out;
    QSet<QString> seen;
    for (const auto& url : urls) {
        if (!url.isLocalFile() || url.toLocalFile().isEmpty())
            continue;
        const QString path = url.toLocalFile();
        if (seen.contains(path))
            continue;
        seen.insert(path);
        out.append(url);
    }
    return out;
}

qreal DropFiles::marchDistance(const QVariantList& dash) {
    qreal sum = 0;
    for (const auto& d : dash) {
        const qreal v = d.toReal();
        if (std::isfinite(v) && v > 0)
            sum += v;
    }
    return -sum;
}

} // namespace nimbrel
