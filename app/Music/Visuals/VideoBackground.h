#pragma once

#include "platform/Storage/ResourceLocator.h"
#include "platform/Time/Scheduler.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;
class QQuickItem;
class QQuickWindow;

namespace nimbrel {

namespace VideoFrame {
// Scene videos are taken to be 16:9; the file's own size is not read.
inline constexpr double kAspect = 16.0 / 9.0;
// Where the video layer goes in a W × H view, in the view's coordinates (y down). Filling,
// it covers the view: as wide as the view and cut top and bottom, `anchorY` choosing the
// band kept (0 the top, 1 the bottom), or, for a view narrower than 16:9, as high as the
// view and centred. Fitting, it is the view's bounds.
QRectF layerRect(const QSizeF& view, double anchorY, bool fill);
} // namespace VideoFrame

// Looks up bundled scene files and posters by name, once per name for the process; a name
// that finds nothing keeps answering nothing.
class VideoAssets {
public:
    explicit VideoAssets(const ResourceLocator& locator) : m_locator(locator) {}
    static VideoAssets& shared();

    // "<name>.mov".
    std::optional<QUrl> videoUrl(const QString& name);
    // "<name>.jpg", when it loads as an image.
    std::optional<QImage> poster(const QString& name);
    // The poster's location, when poster() has one.
    std::optional<QUrl> posterUrl(const QString& name);
    int lookups() const { return m_lookups; }

private:
    const ResourceLocator& m_locator;
    QHash<QString, std::optional<QUrl>> m_videos;
    QHash<QString, std::optional<std::pair<QUrl, QImage>>> m_posters;
    int m_lookups = 0;
};

// The poster lookup for the views: the location of "poster-<slug>" or an empty URL.
class VideoPosterAsset final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    static VideoPosterAsset* create(QQmlEngine*, QJSEngine*);
    Q_INVOKABLE QUrl url(const QString& name) const;
};

// The state of one looping video background, for VideoBGView.qml to play: which file
// (`source`, reloaded only when the key, the file's path or else the resource name,
// changes), whether it plays, where the video layer sits, and whether it has faded in.
// A change of key goes back through empty (no player) to loading (player hidden) and,
// when the player has prerolled or a frame reaches the view's video sink, to shown.
//
// The player's video sink starts by waiting up to a second for the main thread; when the
// main thread is held longer (a window's first exposure holds it until the render thread
// has drawn the whole first frame, seconds on a software renderer under load), the sink
// never starts and the player sits without a picture and without an error. So a view in a
// window loads only once that window has drawn a frame, and a file of which no frame
// reaches the sink within kFirstFrameDeadline is loaded again, kMaxLoads times at most
// (outside a window no frame reaches it, and nothing is watched). An error of the
// player itself says the file is bad: `failed` then, at once.
class VideoBackground : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString resource READ resource WRITE setResource NOTIFY inputsChanged)
    Q_PROPERTY(QUrl fileUrl READ fileUrl WRITE setFileUrl NOTIFY inputsChanged)
    Q_PROPERTY(qreal anchorY READ anchorY WRITE setAnchorY NOTIFY inputsChanged)
    Q_PROPERTY(bool playing READ playing WRITE setPlaying NOTIFY inputsChanged)
    Q_PROPERTY(bool fill READ fill WRITE setFill NOTIFY inputsChanged)
    Q_PROPERTY(QSizeF viewSize READ viewSize WRITE setViewSize NOTIFY inputsChanged)
    // The item that shows the video: it loads once the item's window has drawn a frame.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY inputsChanged)
    // The video output's sink (a QVideoSink): its first frame shows the video.
    Q_PROPERTY(QObject* frameSink READ frameSink WRITE setFrameSink NOTIFY inputsChanged)
    Q_PROPERTY(QUrl source READ source NOTIFY sourceChanged)
    Q_PROPERTY(int loads READ loads NOTIFY sourceChanged)
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QRectF layerRect READ layerRect NOTIFY layoutChanged)

public:
    enum class State { Empty, Loading, Shown };
    Q_ENUM(State)

    static constexpr std::chrono::milliseconds kFirstFrameDeadline{5000};
    // Between a player given up and the next one: the old pipeline is gone first.
    static constexpr std::chrono::milliseconds kReloadPause{500};
    static constexpr int kMaxLoads = 4;

    explicit VideoBackground(QObject* parent = nullptr);
    explicit VideoBackground(VideoAssets& assets, QObject* parent = nullptr);
    VideoBackground(VideoAssets& assets, Scheduler& scheduler, QObject* parent = nullptr);
    ~VideoBackground() override;

    QString resource() const { return m_resource; }
    void setResource(const QString& resource);
    QUrl fileUrl() const { return m_fileUrl; }
    void setFileUrl(const QUrl& fileUrl);
    qreal anchorY() const { return m_anchorY; }
    void setAnchorY(qreal anchorY);
    bool playing() const { return m_playing; }
    void setPlaying(bool playing);
    bool fill() const { return m_fill; }
    void setFill(bool fill);
    QSizeF viewSize() const { return m_viewSize; }
    void setViewSize(const QSizeF& size);
    QQuickItem* view() const;
    void setView(QQuickItem* view);
    QObject* frameSink() const { return m_frameSink; }
    void setFrameSink(QObject* sink);

    QUrl source() const { return m_source; }
    int loads() const { return m_loads; }
    State state() const { return m_state; }
    QRectF layerRect() const { return m_layerRect; }

    // The player has prerolled what it plays now (its first frame is on the way): the
    // view fades in. `forSource` guards against a file that has been replaced since.
    Q_INVOKABLE void firstFrameShown(const QUrl& forSource);
    // A frame of what plays now reached the video sink: the player works.
    void frameReachedSink();
    // The player reported an error while playing `forSource`.
    Q_INVOKABLE void playerFailed(const QUrl& forSource, const QString& why = {});
    // Whether the view's window has drawn a frame since the view joined it (or the view
    // has no window to wait for).
    bool windowReady() const { return m_windowReady; }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void inputsChanged();
    void sourceChanged();
    void stateChanged();
    void layoutChanged();
    // The file cannot be played: the player reported an error, or no frame showed after
    // every load.
    void failed();

private:
    void apply();
    void relayout();
    void setState(State state);
    void load(const QUrl& url);
    void armDeadline();
    void noFrameInTime();
    void watchWindow();
    void setWindowReady(bool ready);

    VideoAssets& m_assets;
    Scheduler& m_scheduler;
    QString m_resource;
    QUrl m_fileUrl;
    qreal m_anchorY = 0.5;
    bool m_playing = false;
    bool m_fill = true;
    QSizeF m_viewSize;
    bool m_complete = false;
    QPointer<QQuickItem> m_view;
    QPointer<QQuickWindow> m_window;
    QPointer<QObject> m_frameSink;
    QMetaObject::Connection m_viewWindow;
    QMetaObject::Connection m_windowFrame;
    QMetaObject::Connection m_sinkFrame;
    bool m_windowReady = true;
    ScopedTask m_windowCheck;
    ScopedTask m_deadline;
    ScopedTask m_reload;
    QUrl m_url; // what the current key plays
    int m_attempts = 0;

    std::optional<QString> m_currentKey;
    QUrl m_source;
    int m_loads = 0;
    State m_state = State::Empty;
    QRectF m_layerRect;
};

} // namespace nimbrel
