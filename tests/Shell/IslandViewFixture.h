#pragma once

#include "tests/Shell/ShellFixture.h"

#include "app/FileTray/FileTray.h"
#include "app/Island/State/NotchViewModel.h"
#include "platform/PowerSource/FakePowerSource.h"
#include "tests/Island/Looks/FakeMusic.h"
#include "tests/support/QmlLoadTest.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace nimbrel::test {

// The island's root view over the shell's controller (ShellFixture), with this fixture's
// view model, tray and a music player whose track the test sets.
class IslandViewFixture : public ShellFixture {
protected:
    IslandViewFixture() {
        services.musicTitle = [this] {
            return music.title();
        };
        services.welcomeActive = [this] {
            return welcomeActive;
        };
    }

    NotchViewModel& view() {
        if (!m_view) {
            m_view = std::make_unique<NotchViewModel>(NotchViewModel::Deps{
                island(), *settings, services, events, [] { return std::nullopt; },
                [this](const QList<QUrl>& urls) { tray.add(urls); },
                [this] {
                    return tray.draggingOut();
                }});
        }
        return *m_view;
    }

    QObject* createRoot(QmlLoadTest& qml) {
        return qml.create(
            QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Island/NotchView.qml")),
            islandViewProperties(
                island(),
                {.view = &view(), .settings = settings.get(), .tray = &tray, .powerSource = &power},
                &music));
    }

    // The root in a window of the island's own size, shown, so items are laid out and a
    // frame can be drawn (grab()).
    QQuickItem* showRoot(QmlLoadTest& qml) {
        auto* root = qobject_cast<QQuickItem*>(createRoot(qml));
        if (!root)
            return nullptr;
        window = std::make_unique<QQuickWindow>();
        window->resize(1038, 560);
        root->setParentItem(window->contentItem());
        root->setSize(QSizeF(1038, 560));
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get(), 60000));
        return root;
    }
    // Draws a frame: lays everything out as the screen would at this moment.
    QImage grab() { return window->grabWindow(); }

    // A track plays; the shell hears of it.
    void play(const QString& title) {
        music.setTrack(title, true, 200, 20);
        emit events.changed();
    }
    void setWelcome(bool active) {
        welcomeActive = active;
        emit events.changed();
    }

    // Items under `root` (in the visual tree) whose QML type is `type`.
    static QList<QQuickItem*> itemsOfType(QQuickItem* root, const char* type) {
        QList<QQuickItem*> found;
        const QByteArray name = QByteArray(type) + "_QML";
        if (QByteArray(root->metaObject()->className()).startsWith(name))
            found.append(root);
        for (QQuickItem* child : root->childItems())
            found += itemsOfType(child, type);
        return found;
    }
    // How opaque an item is drawn: its own opacity times its ancestors', 0 when any of
    // them is hidden.
    static double drawnOpacity(const QQuickItem* item) {
        double opacity = 1;
        for (; item; item = item->parentItem()) {
            if (!item->isVisible())
                return 0;
            opacity *= item->opacity();
        }
        return opacity;
    }
    static QRectF sceneRect(const QQuickItem* item) {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }

    ShellEvents events;
    FileTray tray;
    FakeMusic music;
    FakePowerSource power{BatteryReading{76, false, false}};
    bool welcomeActive = false;
    std::unique_ptr<NotchViewModel> m_view;
    std::unique_ptr<QQuickWindow> window;
};

} // namespace nimbrel::test
