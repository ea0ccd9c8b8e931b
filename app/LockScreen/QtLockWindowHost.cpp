/*
 * Shows the lock-screen clock in frameless Qt Quick windows that bypass the X11 window manager.
 * create() builds a hidden window for one screen's frame and returns a wrapper that owns it;
 * orderFront() or activate() then shows it. Input passes through an event filter to the caller's
 * handler before the view gets it. The window mode decides whether a window takes input and focus
 * at all.
 */
#include "app/LockScreen/QtLockWindowHost.h"

#include "app/Scenes/SceneStore.h"
#include "app/Settings/Settings.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>

namespace nimbrel {

Q_DECLARE_LOGGING_CATEGORY(lcLockScreen)

const QUrl
    QtLockWindowHost::kView(QStringLiteral("qrc:/qt/qml/Nimbrel/LockScreen/LockScreenView.qml"));

namespace {

// Hands presses, keys and wheel turns to the controller before the view sees them.
class InputFilter final : public QObject {
public:
    InputFilter(LockWindowHost::InputHandler input, QObject* parent)
        : QObject(parent), m_input(std::move(input)) {}

    // Returning true stops the event here and false lets it go on to the view, so the handler's
    // answer is passed back unchanged.
    bool eventFilter(QObject*, QEvent* event) override {
        if (!m_input)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            return m_input(LockInput::mouseDown);
        case QEvent::Wheel:
            return m_input(LockInput::scroll);
        case QEvent::KeyPress:
            return m_input(static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
                               ? LockInput::escape
                               : LockInput::keyDown);
        default:
            return false;
        }
    }

private:
    LockWindowHost::InputHandler m_input;
};

// Owns the view, which has no parent. The weak pointer turns null if the view is deleted
// elsewhere, and the methods then do nothing.
class QtLockWindow final : public LockWindow {
public:
    explicit QtLockWindow(QQuickView* view) : m_view(view) {}
    ~QtLockWindow() override {
        // Often closed from inside one of its own input events: deleted once that returns.
        if (m_view) {
            // The grab and the window go at once, since the deferred deletion happens later in the
            // event loop and would hold the keyboard until then.
            m_view->setKeyboardGrabEnabled(false);
            m_view->hide();
            m_view->deleteLater();
        }
    }

    void orderFront() override {
        if (!m_view)
            return;
        m_view->show();
        // show() does not restack a window that is already visible, so raise() is what brings it
        // back above the others.
        m_view->raise();
    }
    void orderOut() override {
        if (m_view)
            m_view->hide();
    }
    QQuickView* view() const { return m_view; }

private:
    QPointer<QQuickView> m_view;
};

} // namespace

QtLockWindowHost::QtLockWindowHost(QQmlEngine& engine, Settings& settings, SceneStore* scenes)
    : m_engine(engine), m_settings(settings), m_scenes(scenes) {}

QtLockWindowHost::~QtLockWindowHost() {
    // The override cursor belongs to the whole application and would stay blank after the host is
    // gone.
    setCursorHidden(false);
}

QList<QRect> QtLockWindowHost::screens() const {
    QList<QRect> frames;
    for (const QScreen* screen : QGuiApplication::screens())
        frames.append(screen->geometry());
    return frames;
}

std::unique_ptr<LockWindow> QtLockWindowHost::create(const QRect& frame, LockWindowMode mode,
                                                     InputHandler input) {
    auto* view = new QQuickView(&m_engine, nullptr);
    Qt::WindowFlags flags = Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                            Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus;
    // The overlay lets input pass through and refuses focus, so it cannot take keys from what lies
    // beneath. The preview and the screensaver drop the no-focus flag because activate() has to
    // give them the keyboard.
    if (mode == LockWindowMode::overlay)
        flags |= Qt::WindowTransparentForInput;
    else
        flags &= ~Qt::WindowFlags(Qt::WindowDoesNotAcceptFocus);
    view->setFlags(flags);
    view->setColor(Qt::black);
    view->setTitle(QStringLiteral("Nimbrel lock screen"));
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    // Screens are matched by their exact geometry; without a match the view keeps its default
    // screen, and the global frame set below still places it.
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->geometry() == frame)
            view->setScreen(screen);
    // Must come before setSource(), which creates the root item with these values.
    view->setInitialProperties({
        {QStringLiteral("settings"), QVariant::fromValue<QObject*>(&m_settings)},
        {QStringLiteral("scenes"), QVariant::fromValue<QObject*>(m_scenes)},
        {QStringLiteral("preview"), mode == LockWindowMode::preview},
    });
    view->setSource(kView);
    // A failed load is logged and the window is still returned, showing its black background.
    if (view->status() != QQuickView::Ready)
        qCWarning(lcLockScreen, "⚠️ LockScreen: the clock view did not load");
    view->setGeometry(frame);
    // The view is the filter's parent, so the two are deleted together.
    if (input)
        view->installEventFilter(new InputFilter(std::move(input), view));
    return std::make_unique<QtLockWindow>(view);
}

void QtLockWindowHost::activate(LockWindow& first) {
    // The cast is unchecked, so `first` must be a window made by this class's create().
    QQuickView* view = static_cast<QtLockWindow&>(first).view();
    if (!view)
        return;
    view->show();
    view->raise();
    view->requestActivate();
    // Outside the window manager the window gets no focus of its own: the grab brings the
    // keys to it. X grants it only once the window is mapped, so it waits for the first
    // frame.
    if (!view->setKeyboardGrabEnabled(true))
        QObject::connect(
            view, &QQuickWindow::frameSwapped, view, [view] { view->setKeyboardGrabEnabled(true); },
            Qt::SingleShotConnection);
}

QPointF QtLockWindowHost::pointer() const {
    return QCursor::pos();
}

void QtLockWindowHost::setCursorHidden(bool hidden) {
    // Qt stacks override cursors. Hiding twice without this check would push two blank ones, and a
    // single restore would leave the pointer hidden.
    if (hidden == m_cursorHidden)
        return;
    m_cursorHidden = hidden;
    if (hidden)
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

} // namespace nimbrel
