// The tray's views offscreen: every view loads without a QML warning and shows the state
// of its model; the card's input layer turns clicks into selection and removal and builds
// its menu; the preview window shows each kind of file.
#include "app/FileTray/CardMouse.h"
#include "app/FileTray/ClipboardStore.h"
#include "app/FileTray/FilePreviewWindow.h"
#include "app/FileTray/FileTray.h"
#include "app/FileTray/QuickUploadList.h"
#include "app/FileTray/TrayHover.h"
#include "app/Music/Visuals/SoftwareVideoItem.h"
#include "platform/Pasteboard/FakePasteboard.h"
#include "platform/Time/ManualScheduler.h"
#include "tests/support/FakeUploader.h"
#include "tests/support/OwnTip.h"
#include "tests/support/QmlLoadTest.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMediaPlayer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest/QTest>

Q_IMPORT_QML_PLUGIN(NimbrelPlatformPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelLocalizationPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelDrawingPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelSettingsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelFileTrayPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelMusicVisualsPlugin)

namespace nimbrel::test {

// The part of an island the quick-upload panel reads.
class FakeScreen : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* quickUploadList READ list CONSTANT)
public:
    explicit FakeScreen(QuickUploadList* list) : m_list(list) {}
    QObject* list() const { return m_list; }
    Q_INVOKABLE void endQuickUpload() { m_list->end(); }

private:
    QuickUploadList* m_list;
};

namespace {

QUrl file(const char* name) {
    return QUrl::fromLocalFile(QStringLiteral("/tmp/tray-views/") + QString::fromUtf8(name));
}

// Items by name along the visual tree, where the views' delegates live.
void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& out) {
    if (item->objectName() == name)
        out.append(item);
    for (QQuickItem* child : item->childItems())
        collect(child, name, out);
}
QList<QQuickItem*> items(QQuickItem* root, const char* name) {
    QList<QQuickItem*> out;
    collect(root, QString::fromLatin1(name), out);
    return out;
}

template <typename T = QQuickItem> T* child(QObject* root, const char* name) {
    if (auto* item = qobject_cast<QQuickItem*>(root)) {
        const QList<QQuickItem*> found = items(item, name);
        if (!found.isEmpty())
            return qobject_cast<T*>(found.first());
    }
    return root->findChild<T*>(QString::fromLatin1(name));
}

bool shown(QObject* root, const char* name) {
    auto* item = child(root, name);
    return item && item->isVisible();
}

// A window of its own: offscreen, but it lays out the strip's cards and delivers mouse
// events.
class Stage {
public:
    explicit Stage(QQuickItem* item, QSize size = {480, 160}) {
        window.resize(size);
        item->setParentItem(window.contentItem());
        item->setSize(size);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    }
    // The input layers of the cards, once there are `count` of them.
    QList<QQuickItem*> cards(QQuickItem* view, int count) {
        QList<QQuickItem*> found;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                found = items(view, "cardMouse");
                return found.size() == count;
            },
            60000));
        return found;
    }
    QQuickWindow window;
};

class TrayViewsTest : public ::testing::Test {
protected:
    QQuickItem* strip(QmlLoadTest& qml, bool uploadEnabled = true) {
        auto* item = qobject_cast<QQuickItem*>(qml.create(
            QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/FileTray/TrayStripView.qml")),
            {{"tray", QVariant::fromValue<QObject*>(&tray)}, {"uploadEnabled", uploadEnabled}}));
        EXPECT_TRUE(item) << qml.warnings().join('\n').toStdString();
        return item;
    }

    FakeUploader uploader;
    FakePasteboard pasteboard;
    FileTray tray{&uploader, &pasteboard};
};

TEST_F(TrayViewsTest, TheStripsHeaderFollowsTheSelection) {
    QmlLoadTest qml;
    tray.add({file("a.png"), file("b.txt"), file("c.pdf")});
    QQuickItem* view = strip(qml);
    ASSERT_TRUE(view);
    auto* cards = child(view, "cards");
    ASSERT_TRUE(cards);
    EXPECT_EQ(cards->property("count").toInt(), 3);

    EXPECT_TRUE(shown(view, "selectAll"));
    EXPECT_TRUE(shown(view, "clear"));
    EXPECT_FALSE(shown(view, "selectedCount"));

    tray.toggleSelect(file("b.txt"));
    EXPECT_FALSE(shown(view, "selectAll"));
    EXPECT_FALSE(shown(view, "clear"));
    for (const char* name : {"selectedCount", "removeSelected", "toggleAll", "deselect"})
        EXPECT_TRUE(shown(view, name)) << name;
    EXPECT_FALSE(shown(view, "uploadSelected")) << "no image selected";
    EXPECT_EQ(child(view, "toggleAll")->property("icon").toString(), "checkmark.circle");

    tray.toggleSelect(file("a.png"));
    EXPECT_TRUE(shown(view, "uploadSelected"));
    tray.selectAll();
    EXPECT_EQ(child(view, "toggleAll")->property("icon").toString(), "circle");
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(TrayViewsTest, NoUploadButtonWhenUploadsAreOff) {
    QmlLoadTest qml;
    tray.add({file("a.png")});
    QQuickItem* view = strip(qml, false);
    ASSERT_TRUE(view);
    tray.selectAll();
    EXPECT_FALSE(shown(view, "uploadSelected"));
}

TEST_F(TrayViewsTest, CardsShowSelectionHoverAndUploadState) {
    QmlLoadTest qml;
    tray.add({file("a.png")});
    QQuickItem* view = strip(qml);
    ASSERT_TRUE(view);
    Stage stage(view);
    const QList<QQuickItem*> mice = stage.cards(view, 1);
    ASSERT_EQ(mice.size(), 1);
    QQuickItem* card = mice[0]->parentItem();
    EXPECT_FALSE(shown(card, "checkMark"));
    EXPECT_FALSE(shown(card, "removeMark"));
    EXPECT_FALSE(shown(card, "badge"));

    tray.setHoveredUrl(file("a.png"));
    EXPECT_TRUE(shown(card, "checkMark"));
    EXPECT_TRUE(shown(card, "removeMark"));
    tray.upload(file("a.png"));
    EXPECT_TRUE(shown(card, "badge"));
    EXPECT_TRUE(shown(card, "spinner"));
    uploader.fail(0);
    EXPECT_TRUE(shown(card, "badge"));
    EXPECT_FALSE(shown(card, "spinner"));
    tray.setHoveredUrl(std::nullopt);
    tray.toggleSelect(file("a.png"));
    EXPECT_TRUE(shown(card, "checkMark"));
    EXPECT_FALSE(shown(card, "removeMark"));
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(TrayViewsTest, ClicksInTheCornersSelectAndRemoveAndTheBodyDoesNothing) {
    QmlLoadTest qml;
    tray.add({file("a.png"), file("b.png")});
    QQuickItem* view = strip(qml);
    ASSERT_TRUE(view);
    Stage stage(view);
    const QList<QQuickItem*> mice = stage.cards(view, 2);
    ASSERT_EQ(mice.size(), 2);
    QQuickItem* first = mice[0]->property("url").toUrl() == file("a.png") ? mice[0] : mice[1];
    auto at = [first](qreal x, qreal y) {
        return first->mapToScene(QPointF(x, y)).toPoint();
    };
    QTest::mouseClick(&stage.window, Qt::LeftButton, {}, at(40, 40));
    EXPECT_EQ(tray.selectionCount(), 0) << "the body";
    QTest::mouseClick(&stage.window, Qt::LeftButton, {}, at(10, 10));
    EXPECT_TRUE(tray.selection().contains(file("a.png")));
    QTest::mouseClick(&stage.window, Qt::LeftButton, {}, at(first->width() - 10, 10));
    EXPECT_EQ(tray.files(), QList<QUrl>{file("b.png")});
}

// A press in the remove corner removes the file on release, however far the pointer went
// meanwhile and wherever it comes up: along the strip (which could flick) or off the card.
TEST_F(TrayViewsTest, APressInTheRemoveCornerRemovesAfterALongDrag) {
    const struct {
        const char* name;
        QPoint step;
    } cases[] = {{"along the strip", {-8, 0}}, {"off the card", {3, 9}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QmlLoadTest qml;
        tray.clear();
        tray.add({file("a.png"), file("b.png"), file("c.png")});
        QQuickItem* view = strip(qml);
        ASSERT_TRUE(view);
        Stage stage(view);
        const QList<QQuickItem*> mice = stage.cards(view, 3);
        ASSERT_EQ(mice.size(), 3);
        QQuickItem* target = nullptr;
        for (QQuickItem* mouse : mice)
            if (mouse->property("url").toUrl() == file("c.png"))
                target = mouse;
        ASSERT_TRUE(target);
        QPoint at = target->mapToScene(QPointF(target->width() - 8, 8)).toPoint();
        QTest::mousePress(&stage.window, Qt::LeftButton, {}, at);
        for (int i = 0; i < 10; ++i) {
            at += c.step;
            QTest::mouseMove(&stage.window, at);
        }
        QTest::mouseRelease(&stage.window, Qt::LeftButton, {}, at);
        EXPECT_EQ(tray.files(), (QList<QUrl>{file("a.png"), file("b.png")}));
        EXPECT_FALSE(tray.draggingOut()) << "the remove corner never drags";
    }
}

TEST(CardMouseRules, PressZones) {
    const struct {
        QPointF at;
        qreal width;
        CardMouse::Hit hit;
    } cases[] = {
        {{29, 29}, 76, CardMouse::Hit::checkbox}, {{30, 10}, 76, CardMouse::Hit::body},
        {{55, 5}, 80, CardMouse::Hit::xmark},     {{49, 5}, 80, CardMouse::Hit::body},
        {{40, 40}, 76, CardMouse::Hit::body},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CardMouse::hitAt(c.at, c.width), c.hit) << c.at.x() << "," << c.at.y();
}

TEST(CardMouseRules, DragStartsBeyondFourPoints) {
    EXPECT_FALSE(CardMouse::startsDrag({10, 10}, {14, 10}));
    EXPECT_FALSE(CardMouse::startsDrag({10, 10}, {10, 6}));
    EXPECT_TRUE(CardMouse::startsDrag({10, 10}, {14.01, 10}));
}

TEST(CardMouseRules, DraggedIconsStackInStepsOfFourUpToFive) {
    QList<qreal> steps;
    for (int i = 0; i < 7; ++i) {
        const QPointF offset = CardMouse::dragIconOffset(i);
        EXPECT_EQ(offset.y(), -offset.x());
        steps << offset.x();
    }
    EXPECT_EQ(steps, (QList<qreal>{0, 4, 8, 12, 16, 20, 20}));
}

TEST_F(TrayViewsTest, ADraggedCardCarriesTheSelectionOnlyWhenItIsSelected) {
    tray.add({file("a.png"), file("b.png"), file("c.png")});
    tray.toggleSelect(file("c.png"));
    tray.toggleSelect(file("a.png"));
    CardMouse selected;
    selected.setTray(&tray);
    selected.setUrl(file("c.png"));
    EXPECT_EQ(selected.draggedFiles(), (QList<QUrl>{file("a.png"), file("c.png")}));
    CardMouse other;
    other.setTray(&tray);
    other.setUrl(file("b.png"));
    EXPECT_EQ(other.draggedFiles(), QList<QUrl>{file("b.png")});
}

TEST_F(TrayViewsTest, TheMenuOffersWhatTheFileAllows) {
    using A = CardMouse::Action;
    auto actions = [](const CardMouse& mouse) {
        QList<int> out;
        for (const QVariant& entry : mouse.menuEntries()) {
            const QVariantMap map = entry.toMap();
            out << (map.value("separator").toBool() ? -1 : map.value("action").toInt());
        }
        return out;
    };
    tray.add({file("a.png"), file("doc.pdf")});
    CardMouse mouse;
    mouse.setTray(&tray);
    mouse.setUrl(file("doc.pdf"));
    const QList<int> basic{int(A::preview), int(A::showInFolder), -1, int(A::remove)};
    EXPECT_EQ(actions(mouse), basic) << "no image";
    mouse.setUrl(file("a.png"));
    mouse.setUploadEnabled(false);
    EXPECT_EQ(actions(mouse), basic) << "uploads off";
    mouse.setUploadEnabled(true);
    EXPECT_EQ(actions(mouse), (QList<int>{int(A::preview), int(A::showInFolder), -1, int(A::upload),
                                          -1, int(A::remove)}));
    tray.upload(file("a.png"));
    const QVariantList uploading = mouse.menuEntries();
    EXPECT_EQ(uploading[3].toMap().value("action").toInt(), int(A::uploading));
    EXPECT_FALSE(uploading[3].toMap().value("enabled").toBool());
    uploader.fail(0);
    EXPECT_EQ(mouse.menuEntries()[3].toMap().value("action").toInt(), int(A::upload))
        << "a failed upload is offered again";
    tray.upload(file("a.png"));
    uploader.succeed(1, "https://files.example/a");
    EXPECT_EQ(actions(mouse), (QList<int>{int(A::preview), int(A::showInFolder), -1,
                                          int(A::copyLink), int(A::openLink), -1, int(A::remove)}));
    pasteboard.copyText("other");
    mouse.trigger(int(A::copyLink));
    EXPECT_EQ(pasteboard.text(), "https://files.example/a");
    mouse.trigger(int(A::remove));
    EXPECT_EQ(tray.files(), QList<QUrl>{file("doc.pdf")});
}

// The tray's help texts are the island's dark tips, the card's long one narrowed to the
// window (its text wrapping) without a layout or binding loop.
TEST_F(TrayViewsTest, HelpTextsAreTheIslandsDarkTips) {
    QmlLoadTest qml;
    tray.add({file("a.png")});
    QQuickItem* view = strip(qml);
    ASSERT_TRUE(view);
    Stage stage(view, {320, 160});
    const QList<QQuickItem*> mice = stage.cards(view, 1);
    ASSERT_EQ(mice.size(), 1);
    QQuickItem* card = mice[0]->parentItem();
    QQuickItem* header = child(view, "selectAll");
    ASSERT_TRUE(header);
    for (QQuickItem* control : {card, header}) {
        SCOPED_TRACE(control->objectName().toStdString());
        QTest::mouseMove(
            &stage.window,
            control->mapToScene(QPointF(control->width() / 2, control->height() / 2)).toPoint());
        QObject* tip = test::openedTip(control);
        ASSERT_TRUE(tip) << "a help text";
        auto* background = tip->property("background").value<QQuickItem*>();
        ASSERT_TRUE(background);
        EXPECT_LT(background->property("color").value<QColor>().lightness(), 80)
            << "a light system tip on the dark tray";
        const QRectF drawn(background->mapToScene(QPointF(0, 0)),
                           QSizeF(background->width(), background->height()));
        EXPECT_GE(drawn.left(), 0);
        EXPECT_LE(drawn.right(), stage.window.width());
        QTest::mouseMove(&stage.window, QPoint(2, 155));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !tip->property("visible").toBool(); }, 60000));
    }
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(TrayViewsTest, HoverFollowsTheCardUnderThePointerAndStopClearsIt) {
    QmlLoadTest qml;
    tray.add({file("a.png"), file("b.png")});
    QQuickItem* view = strip(qml);
    ASSERT_TRUE(view);
    Stage stage(view);
    const QList<QQuickItem*> mice = stage.cards(view, 2);
    ASSERT_EQ(mice.size(), 2);
    TrayHover hover;
    hover.setTray(&tray);
    hover.start();
    QSignalSpy changes(&tray, &FileTray::hoveredUrlChanged);
    const QPointF inside = mice[1]->mapToGlobal(QPointF(40, 40));
    hover.pointerAt(inside);
    hover.pointerAt(inside + QPointF(3, 3));
    EXPECT_EQ(tray.hoveredUrl(), mice[1]->property("url").toUrl());
    hover.pointerAt(mice[1]->mapToGlobal(QPointF(40, 400)));
    hover.pointerAt(mice[1]->mapToGlobal(QPointF(60, 400)));
    EXPECT_FALSE(tray.hoveredUrl());
    EXPECT_EQ(changes.count(), 2) << "moves within a card or over empty space write nothing";
    hover.pointerAt(inside);
    hover.stop();
    EXPECT_FALSE(tray.hoveredUrl());
}

TEST(TrayClipboardView, ShowsTheCountRowsAndEmptyState) {
    QmlLoadTest qml;
    FakePasteboard pasteboard;
    pasteboard.announceAtOnce = true;
    ClipboardStore store(&pasteboard);
    store.setEnabled(true);
    auto* view = qobject_cast<QQuickItem*>(
        qml.create(QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/FileTray/ClipboardPanelView.qml")),
                   {{"store", QVariant::fromValue<QObject*>(&store)}}));
    ASSERT_TRUE(view) << qml.warnings().join('\n').toStdString();
    view->setSize({400, 130});
    EXPECT_TRUE(shown(view, "empty"));
    EXPECT_FALSE(shown(view, "clearAll"));
    pasteboard.copyText("\n\n  first");
    pasteboard.copyText("second");
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown(view, "empty"));
    EXPECT_TRUE(shown(view, "clearAll"));
    EXPECT_EQ(child(view, "rows")->property("count").toInt(), 2);
    EXPECT_TRUE(child(view, "count")->property("text").toString().contains("2"));
    EXPECT_TRUE(qml.noWarnings());
}

TEST(TrayQuickUploadView, ShowsRowsAndTurnsGreenWhenEveryLinkIsThere) {
    QmlLoadTest qml;
    ManualClock clock;
    ManualScheduler scheduler(clock);
    FakeUploader uploader;
    FakePasteboard pasteboard;
    QuickUploadList list({uploader, &pasteboard, scheduler, [] {
                              return false;
                          }});
    FakeScreen screen(&list);
    auto* view = qobject_cast<QQuickItem*>(
        qml.create(QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/FileTray/QuickUploadPanel.qml")),
                   {{"screen", QVariant::fromValue<QObject*>(&screen)}}));
    ASSERT_TRUE(view) << qml.warnings().join('\n').toStdString();
    view->setSize({320, 150});
    list.start({file("a.png"), file("b.png")}, std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_EQ(child(view, "rows")->property("count").toInt(), 2);
    EXPECT_EQ(child(view, "headerIcon")->property("name").toString(), "link");
    uploader.progress(0, 0.5);
    uploader.succeed(0, "https://files.example/a");
    uploader.fail(1);
    EXPECT_EQ(child(view, "headerIcon")->property("name").toString(), "link")
        << "a failed file keeps the uploading header";
    list.retry(list.items()[1].id);
    uploader.succeed(2, "https://files.example/b");
    EXPECT_EQ(child(view, "headerIcon")->property("name").toString(), "checkmark.seal.fill");
    screen.endQuickUpload();
    EXPECT_EQ(child(view, "rows")->property("count").toInt(), 0);
    EXPECT_TRUE(qml.noWarnings());
}

class PreviewTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

// Under the software renderer (offscreen is one), which draws no VideoOutput, the player
// plays into the painted output, and what reaches it shows.
TEST_F(PreviewTest, VideoIsPaintedUnderTheSoftwareRenderer) {
    QmlLoadTest qml;
    auto* media = qobject_cast<QQuickItem*>(qml.create(
        QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/FileTray/MediaPreview.qml")), {{"video", true}}));
    ASSERT_TRUE(media) << qml.warnings().join('\n').toStdString();
    QQuickWindow window;
    window.setColor(Qt::black);
    window.resize(200, 144);
    media->setSize({200, 144});
    media->setParentItem(window.contentItem());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    auto* painted = media->findChild<SoftwareVideoItem*>(QStringLiteral("paintedVideo"));
    ASSERT_TRUE(painted);
    ASSERT_TRUE(QTest::qWaitFor([&] { return painted->isVisible(); }));
    auto* player = media->findChild<QMediaPlayer*>();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->videoSink(), painted->videoSink());

    QVideoFrame frame(QVideoFrameFormat(QSize(40, 40), QVideoFrameFormat::Format_BGRA8888));
    ASSERT_TRUE(frame.map(QVideoFrame::WriteOnly));
    for (int y = 0; y < 40; ++y)
        std::fill_n(reinterpret_cast<quint32*>(frame.bits(0) + y * frame.bytesPerLine(0)), 40,
                    qRgb(0, 200, 0));
    frame.unmap();
    qobject_cast<QVideoSink*>(painted->videoSink())->setVideoFrame(frame);
    // Fitted above the 44-point button row: green in the middle, black either side.
    const QImage grab = window.grabWindow();
    EXPECT_EQ(grab.pixelColor(100, 50), QColor(0, 200, 0));
    EXPECT_EQ(grab.pixelColor(20, 50), QColor(Qt::black));
    media->setParentItem(nullptr);
    // Without a sound server or a graphics API here, Qt Multimedia says so; nothing else.
    for (const QString& warning : qml.takeWarnings())
        EXPECT_TRUE(warning.contains(QLatin1String("PulseAudio")) ||
                    warning.contains(QLatin1String("CPU conversion")))
            << warning.toStdString();
}

TEST_F(PreviewTest, OneWindowCentredOnTheScreenShowsEachKind) {
    QmlLoadTest qml;
    FilePreviewWindow preview(qml.engine());
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    const QString picture = dir.filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(image.save(picture));
    preview.show(QUrl::fromLocalFile(picture));
    QQuickWindow* window = preview.window();
    ASSERT_TRUE(window) << qml.warnings().join('\n').toStdString();
    EXPECT_EQ(window->size(), QSize(560, 460));
    EXPECT_FALSE(window->flags() & Qt::WindowStaysOnTopHint) << "an ordinary window";
    const QRect available = window->screen()->availableGeometry();
    EXPECT_EQ(window->geometry(), FilePreviewWindow::centredFrame(available, {560, 460}));
    EXPECT_TRUE(preview.showsImage());

    preview.show(QUrl::fromLocalFile(write(QStringLiteral("notes.txt"), "hello tray")));
    EXPECT_EQ(preview.window(), window) << "the same window again";
    EXPECT_TRUE(preview.showsText());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preview.text().isEmpty(); }, 60000));
    EXPECT_EQ(preview.text(), "hello tray");

    preview.show(QUrl::fromLocalFile(write(QStringLiteral("archive.zip"), "PK")));
    EXPECT_TRUE(preview.showsOther());
    EXPECT_FALSE(preview.sizeText().isEmpty());
    window->close();
    preview.show(QUrl::fromLocalFile(picture));
    EXPECT_TRUE(window->isVisible()) << "a closed window comes back";
    preview.hide();
    EXPECT_TRUE(qml.noWarnings());
}

// Escape closes the preview, whatever it shows and wherever the keyboard focus is in it.
TEST_F(PreviewTest, EscapeClosesTheWindow) {
    QmlLoadTest qml;
    FilePreviewWindow preview(qml.engine());
    for (const char* name : {"notes.txt", "archive.zip"}) {
        SCOPED_TRACE(name);
        preview.show(QUrl::fromLocalFile(write(QString::fromLatin1(name), "hello")));
        QQuickWindow* window = preview.window();
        ASSERT_TRUE(window) << qml.warnings().join('\n').toStdString();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 60000));
        if (QQuickItem* text = window->contentItem()->findChild<QQuickItem*>("text"))
            text->forceActiveFocus();
        QTest::keyClick(window, Qt::Key_A);
        EXPECT_TRUE(window->isVisible()) << "other keys leave it open";
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible());
    }
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(PreviewTest, KindsFollowTheName) {
    using K = FilePreviewWindow::Kind;
    const struct {
        const char* name;
        K withPdf;
        K withoutPdf;
    } cases[] = {{"a.jpg", K::image, K::image}, {"b.md", K::text, K::text},
                 {"c.pdf", K::pdf, K::other},   {"d.mp4", K::video, K::video},
                 {"e.ogg", K::audio, K::audio}, {"f.zip", K::other, K::other},
                 {"noext", K::other, K::other}};
    for (const auto& c : cases) {
        const QUrl url = QUrl::fromLocalFile(QStringLiteral("/x/") + QString::fromLatin1(c.name));
        EXPECT_EQ(FilePreviewWindow::kindOf(url, true), c.withPdf) << c.name;
        EXPECT_EQ(FilePreviewWindow::kindOf(url, false), c.withoutPdf) << c.name;
    }
}

TEST_F(PreviewTest, TextIsCutAtTheCapWithoutHalfACharacter) {
    const QByteArray text = QStringLiteral("ab\u00e9").toUtf8(); // é is two bytes
    const auto cut = FilePreviewWindow::readText(write(QStringLiteral("t.txt"), text), 3);
    EXPECT_EQ(cut.text, "ab");
    EXPECT_TRUE(cut.cut);
    const auto whole = FilePreviewWindow::readText(dir.filePath(QStringLiteral("t.txt")), 64);
    EXPECT_EQ(whole.text, QStringLiteral("ab\u00e9"));
    EXPECT_FALSE(whole.cut);
}

} // namespace
} // namespace nimbrel::test

#include "TrayViewsTest.moc"
