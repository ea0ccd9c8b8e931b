#pragma once

#include "platform/Storage/ResourceLocator.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QQmlParserStatus>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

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
// when the view reports its first frame, to shown.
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
    Q_PROPERTY(QUrl source READ source NOTIFY sourceChanged)
    Q_PROPERTY(int loads READ loads NOTIFY sourceChanged)
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QRectF layerRect READ layerRect NOTIFY layoutChanged)

public:
    enum class State { Empty, Loading, Shown };
    Q_ENUM(State)

    explicit VideoBackground(QObject* parent = nullptr);
    explicit VideoBackground(VideoAssets& assets, QObject* parent = nullptr);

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

    QUrl source() const { return m_source; }
    int loads() const { return m_loads; }
    State state() const { return m_state; }
    QRectF layerRect() const { return m_layerRect; }

    // The view shows the first frame of what it plays now; `forSource` guards against a
    // frame of a file that has been replaced since.
    Q_INVOKABLE void firstFrameShown(const QUrl& forSource);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void inputsChanged();
    void sourceChanged();
    void stateChanged();
    void layoutChanged();

private:
    void apply();
    void relayout();
    void setState(State state);

    VideoAssets& m_assets;
    QString m_resource;
    QUrl m_fileUrl;
    qreal m_anchorY = 0.5;
    bool m_playing = false;
    bool m_fill = true;
    QSizeF m_viewSize;
    bool m_complete = false;

    std::optional<QString> m_currentKey;
    QUrl m_source;
    int m_loads = 0;
    State m_state = State::Empty;
    QRectF m_layerRect;
};

} // namespace nimbrel
