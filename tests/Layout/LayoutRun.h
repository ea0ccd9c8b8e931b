#pragma once

#include "app/Localization/AppLang.h"
#include "tests/Layout/LayoutCheck.h"

#include <QList>
#include <QSet>
#include <QString>

#include <array>

class QQuickItem;
class QQuickWindow;

namespace nimbrel::test {
class ManualAnimationDriver;
}

namespace nimbrel::test::layout {

// The ten interface languages, in the picker's order.
std::array<AppLang, AppLang::count> languages();

// Lets the views under `root` come to rest: every animation runs to its end (the driver's
// time, not the clock's), and what loads (loaders, pictures) has loaded.
void settle(ManualAnimationDriver& time, QQuickItem* root);

// Checks `scene` as it is drawn in `window` now, then, for the texts a scrolling list shows
// only further on, each further page of every list that scrolls; the lists go back to
// where they were.
QList<Finding> checkDrawn(Scene scene, QQuickWindow& window);

// The findings of one family of views: what the allow-list lets pass is counted, every
// other finding fails the running test. The whole list goes to layout-<family>.txt among
// the test's artifacts.
class Report {
public:
    explicit Report(QString family);
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    void add(const QList<Finding>& findings);
    // Prints the figures per kind and fails the test with the findings not allowed.
    void finish();

private:
    QString m_family;
    QList<Finding> m_findings;
    QSet<QString> m_seen;
    bool m_finished = false;
};

} // namespace nimbrel::test::layout
