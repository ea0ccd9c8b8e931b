/*
 * Lists the connected screens with frames turned upward, and folds bursts of Qt's screen events
 * into one signal. Each handler only restarts a single-shot timer, whose timeout emits
 * screensChanged(). No screen data is cached: screens() and space() ask QGuiApplication on every
 * call, so they can show a change before the signal does.
 */
#include "platform/Screens/QtScreenSource.h"

#include <QGuiApplication>
#include <QScreen>

namespace nimbrel {

QtScreenSource::QtScreenSource(QObject* parent) : ScreenSource(parent) {
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(kQuietMs);
    connect(&m_quiet, &QTimer::timeout, this, &ScreenSource::screensChanged);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* s) {
        watch(s);
        noteChange();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this](QScreen*) { noteChange(); });
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this,
            [this](QScreen*) { noteChange(); });
    // Screens that are already connected send no screenAdded, so they are watched from here.
    for (QScreen* s : QGuiApplication::screens())
        watch(s);
}

void QtScreenSource::watch(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, [this](const QRect&) { noteChange(); });
}

void QtScreenSource::noteChange() {
    // Starting a running timer restarts it: events at 0, 100 and 200 ms give one signal at about
    // 350 ms.
    m_quiet.start();
}

ScreenSpace QtScreenSource::space() const {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return {};
    const QRect g = primary->geometry();
    // QRect::bottom() would be one short: with y 0 and height 1080 it is 1079, while the edge is
    // at 1080.
    return ScreenSpace(double(g.y()) + g.height());
}

QList<ScreenInfo> QtScreenSource::screens() const {
    const ScreenSpace s = space();
    QList<ScreenInfo> list;
    QScreen* primary = QGuiApplication::primaryScreen();
    QList<QScreen*> ordered = QGuiApplication::screens();
    // The primary screen first, as the island's "first screen" is the main one.
    if (primary && ordered.removeOne(primary))
        ordered.prepend(primary);
    for (QScreen* screen : ordered) {
        ScreenInfo info;
        info.name = screen->name();
        info.frame = s.toUpward(QRectF(screen->geometry()));
        info.devicePixelRatio = screen->devicePixelRatio();
        info.screen = screen;
        list.append(info);
    }
    return list;
}

} // namespace nimbrel
