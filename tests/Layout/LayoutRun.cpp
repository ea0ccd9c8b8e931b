#include "tests/Layout/LayoutRun.h"

#include "tests/Layout/LayoutAllowList.h"
#include "tests/support/ManualAnimationDriver.h"
#include "tests/support/PngWriter.h"

#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <map>

namespace nimbrel::test::layout {
namespace {

// Whether the engine is still building objects a piece per frame: a list's new rows come in
// so, and until one is done it sits at the list's top left, hidden from drawing but with
// nothing in its state that says so.
bool incubating(QQuickItem* root) {
    const QQmlEngine* engine = qmlEngine(root);
    const QQmlIncubationController* controller = engine ? engine->incubationController() : nullptr;
    return controller && controller->incubatingObjectCount() > 0;
}

// The window drawn once every row a list asked for is built and in its place: drawing lays
// the rows out and may ask for more.
QImage grabBuilt(QQuickWindow& window, QQuickItem* root) {
    QImage frame;
    for (int round = 0; round < 10; ++round) {
        EXPECT_TRUE(QTest::qWaitFor([root] { return !incubating(root); }, 60000))
            << "the list's rows are built";
        frame = window.grabWindow();
        if (!incubating(root))
            break;
    }
    return frame;
}

bool loading(QQuickItem* root) {
    if (incubating(root))
        return true;
    for (QQuickItem* item : visualItems(root)) {
        // Loader.Loading and Image.Loading are both 2.
        if ((item->inherits("QQuickLoader") || item->inherits("QQuickImageBase")) &&
            item->property("status").toInt() == 2)
            return true;
    }
    return false;
}

bool scrolls(const QQuickItem* item, Qt::Orientation axis) {
    if (!item->inherits("QQuickFlickable") || !item->isVisible() || !item->clip())
        return false;
    return axis == Qt::Vertical ? item->property("contentHeight").toReal() > item->height() + 0.5
                                : item->property("contentWidth").toReal() > item->width() + 0.5;
}

// What stays on screen from one view to the next of a family (a window's tab bar, a list
// beside the panes) is found once.
QString key(const Finding& f) {
    return QStringList{kindName(f.kind), f.language, f.size, f.item, f.other, f.detail}.join(
        QChar(0x1f));
}

} // namespace

std::array<AppLang, AppLang::count> languages() {
    return AppLang::allCases();
}

void settle(ManualAnimationDriver& time, QQuickItem* root) {
    using namespace std::chrono_literals;
    // Longer than any spring or fade of the views, in frames of a tenth of a second: the
    // check looks at where the views come to rest, not at the way there.
    time.step(2500ms, 100ms);
    // Pictures and asynchronous loaders finish on their own threads, and what they bring may
    // load more in turn: rest until a second of springs starts nothing new.
    for (int round = 0; round < 5; ++round) {
        EXPECT_TRUE(QTest::qWaitFor([root] { return !loading(root); }, 60000))
            << "pictures and loaders finish loading";
        time.step(1000ms, 100ms);
        if (!loading(root))
            return;
    }
    ADD_FAILURE() << "the views keep loading";
}

QList<Finding> checkDrawn(Scene scene, QQuickWindow& window) {
    scene.frame = grabBuilt(window, scene.root);
    QList<Finding> found = check(scene);
    // For whoever mends what was found: the frame of each view.
    if (const QString folder = qEnvironmentVariable("NIMBREL_LAYOUT_FRAMES"); !folder.isEmpty()) {
        QString name =
            scene.view + QLatin1Char('-') + scene.language + QLatin1Char('-') + scene.size;
        name.replace(QRegularExpression(QStringLiteral("[^\\w.-]+")), QStringLiteral("_"));
        const QRectF box = sceneRect(scene.root).adjusted(-20, -20, 20, 20);
        writePng(scene.frame.copy(box.toAlignedRect() & scene.frame.rect()),
                 QDir(folder).filePath(name + QStringLiteral(".png")));
    }
    // Only the outer lists: an inner one moves with its page.
    QList<QQuickItem*> lists;
    for (QQuickItem* item : visualItems(scene.root)) {
        if (!scrolls(item, Qt::Vertical) && !scrolls(item, Qt::Horizontal))
            continue;
        bool inner = false;
        for (QQuickItem* p = item->parentItem(); p && !inner; p = p->parentItem())
            inner = lists.contains(p);
        if (!inner)
            lists.append(item);
    }
    for (QQuickItem* list : lists) {
        const qreal startY = list->property("contentY").toReal();
        const qreal startX = list->property("contentX").toReal();
        for (const Qt::Orientation axis : {Qt::Vertical, Qt::Horizontal}) {
            if (!scrolls(list, axis))
                continue;
            const char* position = axis == Qt::Vertical ? "contentY" : "contentX";
            const qreal page = (axis == Qt::Vertical ? list->height() : list->width()) * 0.8;
            const qreal extent =
                list->property(axis == Qt::Vertical ? "contentHeight" : "contentWidth").toReal() -
                (axis == Qt::Vertical ? list->height() : list->width());
            const qreal origin =
                list->property(axis == Qt::Vertical ? "originY" : "originX").toReal();
            for (qreal at = origin + page; at < origin + extent + page; at += page) {
                list->setProperty(position, std::min(at, origin + extent));
                scene.frame = grabBuilt(window, scene.root);
                // What a list shows only further on: its texts' contrast, and what its rows
                // overlap there.
                for (const Finding& f : check(scene)) {
                    if (f.kind == FindingKind::contrast || f.kind == FindingKind::overlap)
                        found.append(f);
                }
            }
        }
        list->setProperty("contentY", startY);
        list->setProperty("contentX", startX);
    }
    return found;
}

Report::Report(QString family) : m_family(std::move(family)) {}

Report::~Report() {
    if (!m_finished)
        finish();
}

void Report::add(const QList<Finding>& findings) {
    for (const Finding& f : findings) {
        if (m_seen.contains(key(f)))
            continue;
        m_seen.insert(key(f));
        m_findings.append(f);
    }
}

void Report::finish() {
    m_finished = true;
    std::map<FindingKind, int> all;
    std::map<FindingKind, int> allowed;
    QStringList failing;
    QStringList lines;
    for (const Finding& f : m_findings) {
        ++all[f.kind];
        if (const Allowance* entry = allowance(f)) {
            ++allowed[f.kind];
            lines << QStringLiteral("allowed ") + f.toString() + QStringLiteral(" — ") +
                         QString::fromUtf8(entry->reason);
        } else {
            failing << f.toString();
            lines << f.toString();
        }
    }
    QStringList figures;
    for (const FindingKind kind : {FindingKind::truncated, FindingKind::outside,
                                   FindingKind::overlap, FindingKind::contrast}) {
        figures << QStringLiteral("%1 %2 (%3 allowed)")
                       .arg(kindName(kind))
                       .arg(all[kind])
                       .arg(allowed[kind]);
    }
    std::cout << "layout " << m_family.toStdString() << ": " << m_findings.size()
              << " findings: " << figures.join(QStringLiteral(", ")).toStdString() << '\n';

    const QString path =
        artifactPath(QDir::currentPath(), QStringLiteral("layout-%1.txt").arg(m_family));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        if (file.commit())
            std::cout << "layout " << m_family.toStdString() << " findings: " << path.toStdString()
                      << '\n';
    }
    if (!failing.isEmpty()) {
        ADD_FAILURE() << failing.size() << " layout findings in " << m_family.toStdString() << ":\n"
                      << failing.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace nimbrel::test::layout
