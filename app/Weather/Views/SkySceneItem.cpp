/*
 * Paints a sky scene, from back to front a backdrop gradient, a character and the weather or
 * season layers, clipped to the item's shape. updateTicking() starts and stops the frame ticker,
 * tick() decides whether a repaint is due, and paint() reads surfaces, time and pixel ratio once
 * for paintFrame(). A live sky keeps its slow layers in m_still and paints the moving ones over a
 * copy of it. Setters go through changed(), whose serials tell paintFrame() which kept pictures
 * are stale. The weather and season subclasses supply colours, character and sky renderer.
 */
#include "app/Weather/Views/SkySceneItem.h"

#include "app/Drawing/ImageBlur.h"
#include "app/Weather/Characters/CharacterAssets.h"
#include "app/Weather/Characters/Characters.h"
#include "app/Weather/Sky/SeasonSky.h"
#include "app/Weather/Sky/SkyMath.h"
#include "app/Weather/Sky/ZorodidEda.h"
#include "app/Weather/Views/RainCollide.h"
#include "app/Weather/WeatherData.h"
#include "platform/Process/WorkPool.h"
#include "platform/Time/Clock.h"

#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include <algorithm>
#include <cstring>

namespace nimbrel {

namespace {

// Null means the system clock and the main scheduler. The clock is chosen at each reading, but a
// ticker already running stays on the scheduler it was started with.
const Clock* g_clock = nullptr;
Scheduler* g_scheduler = nullptr;
// While false, paintFrame() draws every layer afresh and tick() asks for a repaint each time.
bool g_keepStill = true;

const Clock& frameClock() {
    return g_clock ? *g_clock : Clock::system();
}
Scheduler& frameScheduler() {
    return g_scheduler ? *g_scheduler : Scheduler::main();
}

// The character's shadow: black at 0.18, blurred by a radius of 3 points, 2 points down.
constexpr double kShadowOpacity = 0.18;
constexpr double kShadowRadius = 3;
constexpr double kShadowOffset = 2;
// A sprite larger than this many pixels a side is not made (the picture is not that big).
constexpr int kMaxSpriteSide = 2048;

} // namespace

SkySceneItem::SkySceneItem(QQuickItem* parent) : PaintedItem(parent) {
    setAntialiasing(true);
    setOpaquePainting(false);
    setRepaintsOften(true);
    connect(this, &SkySceneItem::inputsChanged, this, [this] {
        ++m_shapeSerial;
        updateTicking();
        update();
    });
    // The window may be set while the base item is still being made, before this item
    // could hear of it.
    connect(this, &QQuickItem::windowChanged, this, &SkySceneItem::watchWindow);
    watchWindow(window());
}

void SkySceneItem::watchWindow(QQuickWindow* window) {
    // The old window's signal is dropped first, so an item moved to another window no longer
    // follows the one it left. A null window leaves no connection, and updateTicking() then stops
    // the frames.
    disconnect(m_windowVisible);
    if (window)
        m_windowVisible =
            connect(window, &QWindow::visibleChanged, this, &SkySceneItem::updateTicking);
    updateTicking();
}

SkySceneItem::~SkySceneItem() = default;

void SkySceneItem::setFrameSource(const Clock* clock, Scheduler* scheduler) {
    g_clock = clock;
    g_scheduler = scheduler;
}

void SkySceneItem::setKeepsStillLayers(bool keep) {
    g_keepStill = keep;
}

void SkySceneItem::changed() {
    // Raises the inputs serial before the signal, whose handler raises the shape serial. An
    // inputsChanged emitted without this method raises the shape serial alone: the still picture
    // is made again, but what m_scratch keeps is not forgotten.
    ++m_inputsSerial;
    emit inputsChanged();
}

#define NIMBREL_SKY_SETTER(Type, setter, member)                                                   \
    void SkySceneItem::setter(Type value) {                                                        \
        if (member == value)                                                                       \
            return;                                                                                \
        member = value;                                                                            \
        changed();                                                                                 \
    }
NIMBREL_SKY_SETTER(bool, setBackdrop, m_backdrop)
NIMBREL_SKY_SETTER(bool, setAnimated, m_animated)
NIMBREL_SKY_SETTER(bool, setRunning, m_running)
NIMBREL_SKY_SETTER(bool, setCollides, m_collides)
NIMBREL_SKY_SETTER(QSizeF, setField, m_field)
NIMBREL_SKY_SETTER(bool, setCharacterShown, m_characterShown)
NIMBREL_SKY_SETTER(int, setCharacter, m_character)
NIMBREL_SKY_SETTER(qreal, setCornerRadius, m_cornerRadius)
NIMBREL_SKY_SETTER(bool, setOutline, m_outline)
#undef NIMBREL_SKY_SETTER

void SkySceneItem::setTime(double seconds) {
    // NaN stands for live time. It is not equal to itself, so without the second test setting NaN
    // again would count as a change and discard the kept pictures.
    if (seconds == m_time || (std::isnan(seconds) && std::isnan(m_time)))
        return;
    m_time = seconds;
    changed();
}

void SkySceneItem::setFrameInterval(int ms) {
    // An interval shorter than kFrameInterval is raised to it, so 0 or a negative number cannot
    // speed up the ticker.
    const std::chrono::milliseconds interval =
        std::max(kFrameInterval, std::chrono::milliseconds(ms));
    if (interval == m_frameInterval)
        return;
    m_frameInterval = interval;
    changed();
}

double SkySceneItem::frameTime() const {
    if (!std::isnan(m_time))
        return m_time;
    return SkyMath::secondsSinceReference(frameClock().now().toMSecsSinceEpoch());
}

void SkySceneItem::itemChange(ItemChange change, const ItemChangeData& data) {
    PaintedItem::itemChange(change, data);
    if (change == ItemVisibleHasChanged)
        updateTicking();
}

void SkySceneItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    PaintedItem::geometryChange(newGeometry, oldGeometry);
    // An item often gets its size after it is made, so this is where its frames can start;
    // shrinking to zero width or height stops them.
    updateTicking();
}

void SkySceneItem::updateTicking() {
    const bool want = m_animated && m_running && std::isnan(m_time) && isVisible() && window() &&
                      window()->isVisible() && width() > 0 && height() > 0;
    // Nothing to do when the ticker is already in the wanted state. The interval counts just while
    // ticking: a running ticker with a new interval falls through and is started again at that
    // pace.
    if (want == m_frames.active() && (!want || m_tickInterval == m_frameInterval))
        return;
    if (want) {
        m_tickInterval = m_frameInterval;
        m_frames.start(
            FrameTicker::of(frameScheduler()), [this] { tick(); }, m_frameInterval);
    } else {
        m_frames.stop();
        // Made again at the next frame; a sky that holds still costs no memory.
        m_still = QImage();
        m_scratch.releaseSprites();
        // NaN equals no soft time, so the first tick after a restart repaints instead of taking
        // the old frame as current.
        m_paintedSoftTime = std::numeric_limits<double>::quiet_NaN();
    }
    emit tickingChanged();
}

void SkySceneItem::tick() {
    // A sky whose layers all hold still between the soft layers' steps needs a frame only
    // when they step on (a change of the inputs asks for its own).
    if (g_keepStill && !skyMoves() && m_paintedSize == size() &&
        std::floor(frameTime() / kSoftStep) * kSoftStep == m_paintedSoftTime)
        return;
    update();
}

RainSurfaces SkySceneItem::surfaces() const {
    if (!m_collides)
        return {};
    // Looked up for each frame, not kept, so the item can be moved under another space without
    // notice.
    const RainSurfaceSpace* space = RainSurfaceSpace::find(this);
    return space ? space->surfaces(this) : RainSurfaces();
}

QPainterPath SkySceneItem::clipPath() const {
    const QRectF rect(0, 0, width(), height());
    QPainterPath path;
    // The outline takes precedence over the corner radius, which is not looked at while the
    // outline is on.
    if (m_outline) {
        NotchShape shape;
        shape.topRadius = m_topRadius;
        shape.bottomRadius = m_bottomRadius;
        shape.ringInset = m_ringInset;
        shape.leftRing = m_leftRing;
        shape.rightRing = m_rightRing;
        return shape.path(rect);
    }
    if (m_cornerRadius > 0)
        path.addRoundedRect(rect, m_cornerRadius, m_cornerRadius);
    else
        path.addRect(rect);
    return path;
}

// Draws the character from a kept sprite that holds the blurred shadow and the picture together,
// so the costly blur runs again just when the picture, the size or the pixel ratio changes.
void SkySceneItem::paintCharacter(QPainter& painter, qreal dpr) {
    const QImage* picture = characterPicture();
    if (!picture || picture->isNull())
        return;
    const QRectF frame = Characters::frame(characterAspect(), width(), height());
    // Room for three sigmas of blur, where it has all but faded, plus the downward offset, rounded
    // up to whole points. With a sigma of 1.5 that is 4.5 + 2 = 6.5, so 7 on each side; less would
    // cut the shadow off in a visible edge.
    const double margin = std::ceil(3 * ImageBlur::sigmaForRadius(kShadowRadius) + kShadowOffset);
    const QRectF spriteFrame = frame.adjusted(-margin, -margin, margin, margin);
    // The picture is recognised by its address, so an asset must not be redrawn in place: the old
    // sprite would stay in use.
    if (picture != m_spriteSource || spriteFrame.size() != m_spriteFrame.size() ||
        dpr != m_spriteDpr || m_sprite.isNull()) {
        const QSize pixels(
            std::clamp(int(std::ceil(spriteFrame.width() * dpr)), 1, kMaxSpriteSide),
            std::clamp(int(std::ceil(spriteFrame.height() * dpr)), 1, kMaxSpriteSide));
        QImage shadow(pixels, QImage::Format_ARGB32_Premultiplied);
        shadow.fill(Qt::transparent);
        // The true scale can differ from dpr after rounding and clamping: 50.3 points at 2 need
        // 100.6 pixels and get 101, a scale of about 2.008. Using it keeps the character at its
        // exact place in the sprite.
        const double sx = pixels.width() / spriteFrame.width();
        const double sy = pixels.height() / spriteFrame.height();
        const QRectF inner(margin * sx, margin * sy, frame.width() * sx, frame.height() * sy);
        {
            QPainter p(&shadow);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(inner.translated(0, kShadowOffset * sy), *picture);
            // SourceIn keeps the picture's coverage and replaces its colour: an opaque pixel
            // becomes black at 0.18, a half-covered one black at 0.09.
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(shadow.rect(), QColor::fromRgbF(0, 0, 0, float(kShadowOpacity)));
        }
        // The painter above ended with its block, so nothing else holds the image while its pixels
        // are blurred. The sigma is in points and is scaled to sprite pixels.
        ImageBlur::blur(shadow, ImageBlur::sigmaForRadius(kShadowRadius) * sx);
        {
            QPainter p(&shadow);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(inner, *picture);
        }
        m_sprite = shadow;
        m_spriteSource = picture;
        m_spriteDpr = dpr;
    }
    // Set even when the sprite is reused, so a character that has moved without changing size is
    // drawn at its new place.
    m_spriteFrame = spriteFrame;
    painter.drawImage(m_spriteFrame, m_sprite);
}

void SkySceneItem::paint(QPainter* painter) {
    if (width() <= 0 || height() <= 0)
        return;
    // What the frame shows is read here, among the items.
    const RainSurfaces rain = m_animated ? surfaces() : RainSurfaces();
    // Time is read once, so the still and the moving layers of a frame show the same instant.
    const double t = frameTime();
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    paintFrame(painter, rain, t, dpr);
}

bool SkySceneItem::paintsWholePicture() const {
    // As paintFrame() decides: copyStill() then sets every pixel.
    return m_animated && std::isnan(m_time) && g_keepStill;
}

void SkySceneItem::paintFrame(QPainter* painter, const RainSurfaces& rain, double t, qreal dpr) {
    const bool live = std::isnan(m_time);
    if (m_animated) {
        // paint() runs while the GUI thread waits for the frame, so the serials are stable.
        if (m_keptSerial != m_inputsSerial) {
            // Done at the next frame and not in the setters, so several changes between two frames
            // cost one rebuild.
            m_scratch.forgetKept();
            m_keptSerial = m_inputsSerial;
        }
        m_scratch.setSoftStep(live ? kSoftStep : 0);
    }
    // Whole layers (a hundred fills and more, some of them large) are painted where Qt's
    // painter fills in place; the moving layers alone are small enough to paint here.
    QPaintDevice* device = painter->device();
    // No sky, a pinned time, still layers turned off or no device to match: the picture is painted
    // whole. Dropping m_still means a later live frame fails the size test below and builds it
    // again.
    if (!m_animated || !live || !g_keepStill || !device) {
        m_still = QImage();
        paintInPlace([&] { paintLayers(*painter, rain, t, dpr, SkyPart::all); });
        return;
    }
    // The still layers, on a picture like the item's own, then copied as they are: the moving
    // layers then fall on exactly what drawing every layer would have under them.
    const QSize pixels(device->width(), device->height());
    const qreal ratio = device->devicePixelRatio();
    const QTransform transform = painter->worldTransform();
    const double soft = m_scratch.softTime(t);
    // These are the keys of the kept picture. Anything new that alters the still layers must be
    // added here or raise m_shapeSerial, or the old picture goes on being shown.
    if (m_still.size() != pixels || m_still.devicePixelRatio() != ratio ||
        m_stillTransform != transform || m_stillSoftTime != soft ||
        m_stillSerial != m_shapeSerial) {
        if (m_still.size() != pixels)
            m_still = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        // Must come before the painter is opened, since a painter takes the ratio from its device
        // when it begins.
        m_still.setDevicePixelRatio(ratio);
        paintInPlace([&] {
            // The buffer is reused while its size holds, so the last picture has to be cleared or
            // the new layers would blend over it.
            m_still.fill(Qt::transparent);
            QPainter still(&m_still);
            still.setWorldTransform(transform);
            paintLayers(still, rain, t, dpr, SkyPart::still);
        });
        m_stillTransform = transform;
        m_stillSoftTime = soft;
        m_stillSerial = m_shapeSerial;
    }
    // What tick() compares against to decide whether the next frame would look the same.
    m_paintedSoftTime = soft;
    m_paintedSize = size();
    copyStill(*painter, *device);
    paintLayers(*painter, rain, t, dpr, SkyPart::moving);
}

void SkySceneItem::copyStill(QPainter& painter, QPaintDevice& device) const {
    // Row by row into a picture like it (the painter would hand a copy this large to Qt's
    // pool of threads and wait for it); through the painter into anything else.
    if (device.devType() == QInternal::Image) {
        auto& target = static_cast<QImage&>(device);
        // With equal format and size the bytes need no conversion. The copy bypasses the painter,
        // so its clip, transform and blending have no effect on it.
        if (target.format() == m_still.format() && target.size() == m_still.size()) {
            // Rows may be padded differently in the two images, so the shorter length is copied to
            // stay inside both.
            const auto bytes = std::size_t(std::min(target.bytesPerLine(), m_still.bytesPerLine()));
            for (int y = 0; y < target.height(); ++y)
                std::memcpy(target.scanLine(y), m_still.constScanLine(y), bytes);
            return;
        }
    }
    paintInPlace([&] {
        painter.save();
        // m_still was painted with the transform already applied; leaving it on here would apply
        // it twice.
        painter.resetTransform();
        // Source replaces pixels instead of blending, so the transparent parts of m_still also
        // clear what the target held before.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPointF(0, 0), m_still);
        painter.restore();
    });
}

void SkySceneItem::paintLayers(QPainter& painter, const RainSurfaces& rain, double t, qreal dpr,
                               SkyPart part) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(clipPath());
    // The backdrop and the character belong to the still part. Painting them in the moving pass
    // too would cover the still sky layers just copied.
    if (part != SkyPart::moving) {
        if (m_backdrop) {
            const QList<QColor> colors = backdropColors();
            QLinearGradient gradient(0, 0, 0, height());
            // Stops are spread evenly from top to bottom: three colours land at 0, 0.5 and 1. A
            // single colour goes to 0, which avoids dividing by zero.
            for (qsizetype i = 0; i < colors.size(); ++i)
                gradient.setColorAt(colors.size() > 1 ? double(i) / double(colors.size() - 1) : 0,
                                    colors[i]);
            painter.fillRect(QRectF(0, 0, width(), height()), gradient);
        }
        if (m_characterShown)
            paintCharacter(painter, dpr);
    }
    if (m_animated)
        paintSky(painter, size(), t, rain, part);
    painter.restore();
}

// ---- weather ---------------------------------------------------------------------------

void WeatherSceneItem::setCode(int code) {
    if (code == m_code)
        return;
    m_code = code;
    changed();
}

void WeatherSceneItem::setIsDay(bool day) {
    if (day == m_isDay)
        return;
    m_isDay = day;
    changed();
}

QList<QColor> WeatherSceneItem::backdropColors() const {
    return WeatherCode::gradient(m_code, m_isDay);
}

const QImage* WeatherSceneItem::characterPicture() const {
    const std::optional<RainCharacter> c = Characters::rainCharacterFromRaw(character());
    // A raw value that names no character gives null, and paintCharacter() then draws nothing.
    return c ? &CharacterAssets::rain(*c) : nullptr;
}

double WeatherSceneItem::characterAspect() const {
    const std::optional<RainCharacter> c = Characters::rainCharacterFromRaw(character());
    // paintCharacter() has already returned on the null picture by then, so 1.0 is just a neutral
    // answer for other callers.
    return c ? Characters::aspect(*c) : 1.0;
}

// Asked on a tick, so it fills in just the code, the day and the field, without looking up
// surfaces or the umbrella; the answer must not come to depend on those.
bool WeatherSceneItem::skyMoves() const {
    WeatherSkyInputs inputs;
    inputs.code = m_code;
    inputs.isDay = m_isDay;
    inputs.field = field();
    return ZorodidEda::moves(inputs, size());
}

void WeatherSceneItem::paintSky(QPainter& painter, QSizeF size, double t,
                                const RainSurfaces& surfaces, SkyPart part) {
    WeatherSkyInputs inputs;
    inputs.code = m_code;
    inputs.isDay = m_isDay;
    inputs.surfaces = surfaces;
    inputs.field = field();
    // The umbrella shields the sky just while its character is shown, and is placed from the same
    // width and height as the picture, so rain parts where the umbrella is drawn.
    if (characterShown())
        if (const std::optional<RainCharacter> c = Characters::rainCharacterFromRaw(character()))
            inputs.umbrella = Characters::umbrellaShield(*c, width(), height());
    ZorodidEda::render(painter, size, t, inputs, &m_scratch, part);
}

// ---- season ----------------------------------------------------------------------------

void SeasonSceneItem::setSeason(int season) {
    // Clamped before the comparison, so casts to Season see 0 to 3 and a repeated out-of-range
    // value is no change: 9 becomes 3, and a second 9 does nothing.
    season = std::clamp(season, 0, 3);
    if (season == m_season)
        return;
    m_season = season;
    changed();
}

QList<QColor> SeasonSceneItem::backdropColors() const {
    return SeasonLook::gradient(Season(m_season));
}

// The winter child stands only in winter.
const QImage* SeasonSceneItem::characterPicture() const {
    if (Season(m_season) != Season::winter)
        return nullptr;
    // The raw winter values sit one above character(): 0 looks up raw value 1. The aspect and the
    // shield use the same shift and must change together with this.
    const std::optional<WinterCharacter> c = Characters::winterCharacterFromRaw(character() + 1);
    return c ? &CharacterAssets::winter(*c).image : nullptr;
}

double SeasonSceneItem::characterAspect() const {
    const std::optional<WinterCharacter> c = Characters::winterCharacterFromRaw(character() + 1);
    return c ? Characters::aspect(*c) : 1.0;
}

void SeasonSceneItem::paintSky(QPainter& painter, QSizeF size, double t,
                               const RainSurfaces& surfaces, SkyPart part) {
    SeasonSkyInputs inputs;
    inputs.season = Season(m_season);
    inputs.surfaces = surfaces;
    inputs.field = field();
    // The same winter condition as in characterPicture(), so snow is not held off by a child who
    // is not drawn.
    if (characterShown() && inputs.season == Season::winter)
        if (const std::optional<WinterCharacter> c =
                Characters::winterCharacterFromRaw(character() + 1))
            inputs.shield = Characters::shield(*c, width(), height());
    SeasonSky::render(painter, size, t, inputs, &m_scratch, part);
}

} // namespace nimbrel
