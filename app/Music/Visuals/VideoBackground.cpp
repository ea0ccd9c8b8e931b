#include "app/Music/Visuals/VideoBackground.h"

#include "app/Media/MediaModule.h"
#include "app/Music/Artwork.h"
#include "app/Music/MusicLog.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace nimbrel {

QRectF VideoFrame::layerRect(const QSizeF& view, double anchorY, bool fill) {
    const double w = view.width();
    const double h = view.height();
    if (!fill)
        return QRectF(0, 0, w, h);
    const double ratio = w / std::max(h, 1.0);
    if (ratio >= kAspect) {
        const double v = w / kAspect;
        // Measured upwards from the bottom edge, the layer's origin is (1 − anchorY)(H − V);
        // its top edge, measured down from the view's top, is therefore anchorY × (H − V).
        return QRectF(0, anchorY * (h - v), w, v);
    }
    const double u = h * kAspect;
    return QRectF((w - u) * 0.5, 0, u, h);
}

VideoAssets& VideoAssets::shared() {
    static VideoAssets assets(ResourceLocator::shared());
    return assets;
}

std::optional<QUrl> VideoAssets::videoUrl(const QString& name) {
    if (const auto hit = m_videos.constFind(name); hit != m_videos.cend())
        return *hit;
    ++m_lookups;
    const auto url = name.isEmpty() ? std::nullopt : m_locator.url(name, QStringLiteral("mov"));
    m_videos.insert(name, url);
    return url;
}

std::optional<QImage> VideoAssets::poster(const QString& name) {
    if (const auto hit = m_posters.constFind(name); hit != m_posters.cend())
        return *hit ? std::optional<QImage>((*hit)->second) : std::nullopt;
    ++m_lookups;
    std::optional<std::pair<QUrl, QImage>> found;
    if (!name.isEmpty()) {
        const auto bytes = m_locator.read(name, QStringLiteral("jpg"), Artwork::kMaxBytes);
        const QImage image = bytes ? Artwork::decode(*bytes) : QImage();
        const auto url = m_locator.url(name, QStringLiteral("jpg"));
        if (!image.isNull() && url)
            found = std::make_pair(*url, image);
    }
    m_posters.insert(name, found);
    return found ? std::optional<QImage>(found->second) : std::nullopt;
}

std::optional<QUrl> VideoAssets::posterUrl(const QString& name) {
    if (!poster(name))
        return std::nullopt;
    return (*m_posters.constFind(name))->first;
}

VideoPosterAsset* VideoPosterAsset::create(QQmlEngine*, QJSEngine*) {
    static VideoPosterAsset* asset = new VideoPosterAsset;
    QQmlEngine::setObjectOwnership(asset, QQmlEngine::CppOwnership);
    return asset;
}

QUrl VideoPosterAsset::url(const QString& name) const {
    return VideoAssets::shared().posterUrl(name).value_or(QUrl());
}

VideoBackground::VideoBackground(QObject* parent)
    : VideoBackground(VideoAssets::shared(), Scheduler::main(), parent) {
    // Made by QML: the inputs arrive one by one, and componentComplete() applies them.
    m_complete = false;
}

VideoBackground::VideoBackground(VideoAssets& assets, QObject* parent)
    : VideoBackground(assets, Scheduler::main(), parent) {}

VideoBackground::VideoBackground(VideoAssets& assets, Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_assets(assets), m_scheduler(scheduler) {
    // Made in code (not by QML), it applies every change at once.
    m_complete = true;
}

VideoBackground::~VideoBackground() = default;

void VideoBackground::componentComplete() {
    m_complete = true;
    apply();
}

void VideoBackground::setResource(const QString& resource) {
    if (resource == m_resource)
        return;
    m_resource = resource;
    emit inputsChanged();
    apply();
}

void VideoBackground::setFileUrl(const QUrl& fileUrl) {
    if (fileUrl == m_fileUrl)
        return;
    m_fileUrl = fileUrl;
    emit inputsChanged();
    apply();
}

void VideoBackground::setAnchorY(qreal anchorY) {
    if (anchorY == m_anchorY && !std::isnan(anchorY))
        return;
    m_anchorY = anchorY;
    emit inputsChanged();
    relayout();
}

void VideoBackground::setPlaying(bool playing) {
    if (playing == m_playing)
        return;
    m_playing = playing;
    emit inputsChanged();
}

void VideoBackground::setFill(bool fill) {
    if (fill == m_fill)
        return;
    m_fill = fill;
    emit inputsChanged();
    relayout();
}

void VideoBackground::setViewSize(const QSizeF& size) {
    if (size == m_viewSize)
        return;
    m_viewSize = size;
    emit inputsChanged();
    relayout();
}

QQuickItem* VideoBackground::view() const {
    return m_view.data();
}

void VideoBackground::setView(QQuickItem* view) {
    if (view == m_view)
        return;
    disconnect(m_viewWindow);
    m_view = view;
    if (view)
        m_viewWindow = connect(view, &QQuickItem::windowChanged, this, [this] { watchWindow(); });
    emit inputsChanged();
    watchWindow();
}

void VideoBackground::setFrameSink(QObject* sink) {
    if (sink == m_frameSink)
        return;
    disconnect(m_sinkFrame);
    m_frameSink = sink;
    // The sink is Qt Multimedia's: the media library watches it.
    if (const MediaModule* media = sink ? MediaModule::shared() : nullptr)
        media->watchVideoSink(
            sink, this,
            [this](const SinkFrame& frame) {
                if (frame.valid)
                    frameReachedSink();
            },
            &m_sinkFrame);
    emit inputsChanged();
}

void VideoBackground::watchWindow() {
    disconnect(m_windowFrame);
    m_windowCheck.cancel();
    m_window = m_view ? m_view->window() : nullptr;
    setWindowReady(false);
    if (!m_view) {
        setWindowReady(true);
        return;
    }
    if (m_window) {
        // Swapped on the render thread; taken on ours. The view joining the window changes
        // its scene, so a frame follows.
        m_windowFrame = connect(
            m_window, &QQuickWindow::frameSwapped, this,
            [this] {
                disconnect(m_windowFrame);
                setWindowReady(true);
            },
            Qt::QueuedConnection);
        m_window->update();
        return;
    }
    // A view is often made first and put into its window right after (windowChanged then
    // comes back here): only one still outside a window once the event loop turns has
    // nothing to wait for.
    m_windowCheck = ScopedTask(m_scheduler, m_scheduler.after(std::chrono::milliseconds(0), [this] {
        if (m_view && !m_view->window())
            setWindowReady(true);
    }));
}

void VideoBackground::setWindowReady(bool ready) {
    if (ready == m_windowReady)
        return;
    m_windowReady = ready;
    if (!m_complete)
        return;
    if (ready) {
        if (!m_url.isEmpty() && m_source.isEmpty())
            load(m_url);
        return;
    }
    // A player already loaded keeps its sink; only a load still to come waits for the
    // window's frame.
}

void VideoBackground::apply() {
    if (!m_complete)
        return;
    // Constructed from QML, parser status delays this to the end of creation, so the
    // first set of inputs loads one file, not one per property.
    const QString key = m_fileUrl.isEmpty() ? m_resource : m_fileUrl.path();
    if (m_currentKey && *m_currentKey == key)
        return;
    m_currentKey = key;
    m_url = !m_fileUrl.isEmpty() ? m_fileUrl : m_assets.videoUrl(m_resource).value_or(QUrl());
    m_attempts = 0;
    m_deadline.cancel();
    m_reload.cancel();
    if (!m_url.isEmpty() && m_windowReady) {
        load(m_url);
    } else {
        // Through empty: the old player goes first.
        m_source = QUrl();
        setState(State::Empty);
        emit sourceChanged();
    }
    relayout();
}

void VideoBackground::load(const QUrl& url) {
    // Through empty: the old player goes first.
    m_source = QUrl();
    setState(State::Empty);
    m_source = url;
    ++m_loads;
    ++m_attempts;
    setState(State::Loading);
    emit sourceChanged();
    armDeadline();
}

void VideoBackground::armDeadline() {
    // Outside a window no frame reaches the sink: nothing to watch there.
    if (m_view && !m_window)
        return;
    m_deadline = ScopedTask(m_scheduler,
                            m_scheduler.after(kFirstFrameDeadline, [this] { noFrameInTime(); }));
}

void VideoBackground::noFrameInTime() {
    if (m_attempts >= kMaxLoads) {
        qCWarning(lcMusic) << "⚠️ Video: no frame after" << m_attempts << "loads";
        emit failed();
        return;
    }
    qCInfo(lcMusic) << "Video: no frame in time, loading again";
    m_source = QUrl();
    setState(State::Empty);
    emit sourceChanged();
    m_reload = ScopedTask(m_scheduler, m_scheduler.after(kReloadPause, [this] {
        if (m_windowReady && !m_url.isEmpty() && m_source.isEmpty())
            load(m_url);
    }));
}

void VideoBackground::firstFrameShown(const QUrl& forSource) {
    if (m_state == State::Loading && forSource == m_source)
        setState(State::Shown);
}

void VideoBackground::frameReachedSink() {
    if (m_source.isEmpty())
        return;
    m_deadline.cancel();
    firstFrameShown(m_source);
}

void VideoBackground::playerFailed(const QUrl& forSource, const QString& why) {
    if (forSource.isEmpty() || forSource != m_source)
        return;
    m_deadline.cancel();
    qCWarning(lcMusic).noquote() << "⚠️ Video: the player failed:" << why;
    emit failed();
}

void VideoBackground::relayout() {
    const double anchor = std::isnan(m_anchorY) ? 0.5 : double(m_anchorY);
    const QRectF rect = VideoFrame::layerRect(m_viewSize, anchor, m_fill);
    if (rect != m_layerRect) {
        m_layerRect = rect;
        emit layoutChanged();
    }
}

void VideoBackground::setState(State state) {
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged();
}

} // namespace nimbrel
