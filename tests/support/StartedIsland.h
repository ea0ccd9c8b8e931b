#pragma once

// The island that the application's start-up put on its first screen, as the start-up tests
// reach into it: its window, the window's content item and the island's view object.

#include "app/Island/State/ScreenNotch.h"
#include "app/Shell/AppDelegate.h"
#include "app/Shell/NotchController.h"
#include "app/Shell/NotchWindow.h"
#include "tests/support/WaitUntilStarted.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace nimbrel::test {

struct StartedIsland {
    NotchWindow* window = nullptr;
    QQuickItem* content = nullptr; // the window's content item
    QQuickItem* root = nullptr;    // the island's root view, the content's first child
    QObject* view = nullptr;       // the root's "view" property
};

// The first screen's island of `delegate` once its start-up is complete (waitUntilStarted);
// the members from the first one that is missing on are null, so a test asserts on the last
// one it needs.
inline StartedIsland startedIsland(AppDelegate& delegate) {
    StartedIsland island;
    if (!waitUntilStarted(delegate) || !delegate.notch() || delegate.notch()->notches().empty())
        return island;
    island.window = dynamic_cast<NotchWindow*>(delegate.notch()->notches().front()->window());
    if (!island.window)
        return island;
    island.content = island.window->quickWindow()->contentItem();
    if (island.content->childItems().isEmpty())
        return island;
    island.root = island.content->childItems().front();
    island.view = island.root->property("view").value<QObject*>();
    return island;
}

} // namespace nimbrel::test
