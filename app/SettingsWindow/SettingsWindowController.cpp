/*
 * Builds one settings window around a QML view, then shows, hides and titles it. show() calls
 * create() while no window exists; create() loads the view, fixes its size and hands it to
 * m_window only at the end, so a null m_window means no view has loaded. Deps holds references, so
 * the engine, the settings and the pane registry must outlive the controller.
 */
#include "app/SettingsWindow/SettingsWindowController.h"

#include "app/Drawing/DemoArt.h"
#include "app/Localization/L10n.h"
#include "app/Settings/Settings.h"
#include "app/SettingsWindow/SettingsWindowLog.h"
#include "app/WidgetSettings/WidgetPaneRegistry.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

#include <algorithm>

namespace nimbrel {

namespace {
// A qrc address loads without waiting, so create() can read the view's status right after
// setSource().
const QUrl kRootView(QStringLiteral("qrc:/qt/qml/Nimbrel/SettingsWindow/SettingsView.qml"));
} // namespace

SettingsWindowController::SettingsWindowController(Deps deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)) {}

// Defined here, where QQuickView is a complete type, because the header only forward-declares it
// and unique_ptr needs the full type to delete it.
SettingsWindowController::~SettingsWindowController() = default;

std::optional<QRect>
SettingsWindowController::initialFrame(const std::optional<QRect>& visibleFrame) {
    if (!visibleFrame || visibleFrame->isEmpty())
        return std::nullopt;
    const int height = std::max(visibleFrame->height() - 100, minimumHeight);
    // For a visible area of 1440 by 875 at (0, 25) the height is 775, x is 720 - 450 = 270 and y
    // is 25 + 50 = 75.
    const int x = visibleFrame->x() + visibleFrame->width() / 2 - width / 2;
    const int y = visibleFrame->y() + (visibleFrame->height() - height) / 2;
    return QRect(x, y, width, height);
}

QString SettingsWindowController::windowTitle() {
    return L(QStringLiteral("notchui.settingsWindowTitle"), {QStringLiteral("Nimbrel")});
}

QString SettingsWindowController::defaultsNotice() const {
    return defaultsNotice(m_deps.movedAsideDefaults);
}

QString SettingsWindowController::defaultsNotice(const QString& movedAsidePath) {
    if (movedAsidePath.isEmpty())
        return {};
    return L(QStringLiteral("general.defaultsMovedAside"), {movedAsidePath});
}

void SettingsWindowController::show() {
    if (!m_window)
        create();
    // create() leaves m_window null when the view fails to load; shown() is then not emitted, and
    // the next show() tries again.
    if (!m_window)
        return;
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
    emit shown();
}

void SettingsWindowController::hide() {
    if (m_window && m_window->isVisible())
        m_window->close();
}

void SettingsWindowController::quit() {
    qCInfo(lcSettingsWindow, "SettingsWindow: quit");
    if (m_deps.quit)
        m_deps.quit();
}

void SettingsWindowController::create() {
    QQmlEngine& engine = m_deps.engine;
    // The engine takes ownership of the provider and outlives a failed view, so a retry can find
    // the provider already added.
    if (!engine.imageProvider(QString::fromLatin1(DemoArtImageProvider::name)))
        engine.addImageProvider(QString::fromLatin1(DemoArtImageProvider::name),
                                new DemoArtImageProvider);

    auto window = std::make_unique<QQuickView>(&engine, nullptr);
    // Must come before setSource(), which creates the root object with these values.
    window->setInitialProperties({
        {QStringLiteral("settings"), QVariant::fromValue<QObject*>(&m_deps.settings)},
        {QStringLiteral("controller"), QVariant::fromValue<QObject*>(this)},
        {QStringLiteral("registry"), QVariant::fromValue<QObject*>(&m_deps.panes)},
        {QStringLiteral("scenes"), QVariant::fromValue<QObject*>(m_deps.scenes)},
        {QStringLiteral("battery"), QVariant::fromValue<QObject*>(m_deps.battery)},
    });
    window->setResizeMode(QQuickView::SizeRootObjectToView);
    window->setSource(kRootView);
    // Returning from here destroys the local view, since m_window has not taken it over yet.
    if (window->status() != QQuickView::Ready || !window->rootObject()) {
        for (const QQmlError& error : window->errors())
            qCWarning(lcSettingsWindow, "⚠️ SettingsWindow: %s", qPrintable(error.toString()));
        return;
    }
    // Computed once: the title keeps the language it was made in.
    window->setTitle(windowTitle());
    window->setFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                     Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    const auto frame = initialFrame(m_deps.visibleFrame ? m_deps.visibleFrame() : std::nullopt);
    const QSize size = frame ? frame->size() : QSize(width, minimumHeight);
    // Not resizable.
    window->setMinimumSize(size);
    window->setMaximumSize(size);
    if (frame)
        window->setGeometry(*frame);
    else
        window->resize(size);

    // Leaving the screen ends the extra-width preview, so a window closed mid-drag does not
    // leave the island open.
    connect(window.get(), &QWindow::visibleChanged, this, [this](bool visible) {
        // The signal also fires when the window appears, hence the test for hidden.
        if (!visible && m_deps.settings.forcePreviewOpen())
            m_deps.settings.setForcePreviewOpen(false);
    });
    m_window = std::move(window);
    qCInfo(lcSettingsWindow, "SettingsWindow: created");
}

} // namespace nimbrel
