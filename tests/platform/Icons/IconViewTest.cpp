// Icon as views use it, drawn by the platform the executable runs on: offscreen (software
// renderer) in platform_icons_tests, an X display (OpenGL) in platform_icons_display_tests.
#include "platform/Icons/Fonts.h"
#include "platform/Icons/SymbolMap.h"
#include "tests/support/PngWriter.h"
#include "tests/support/QmlLoadTest.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>
#include <memory>

Q_IMPORT_QML_PLUGIN(NimbrelPlatformPlugin)

namespace nimbrel {
namespace {

constexpr QRgb kBackground = 0xff000000;

// A black square with one white Icon centred in it, 16 pixels of margin on each side.
constexpr auto kScene = R"(
import QtQuick
import Nimbrel.Platform

Rectangle {
    property alias name: icon.name
    property alias size: icon.size
    width: icon.width + 32
    height: icon.height + 32
    color: "black"

    Icon {
        id: icon
        objectName: "icon"
        anchors.centerIn: parent
        color: "white"
    }
}
)";

class IconView : public ::testing::Test {
protected:
    QQuickItem* scene(const QString& name, int size) {
        auto* root = qobject_cast<QQuickItem*>(qml.createFromSource(
            kScene, {{QStringLiteral("name"), name}, {QStringLiteral("size"), size}}));
        EXPECT_TRUE(root) << qml.warnings().join(u'\n').toStdString();
        return root;
    }

    // Renders the scene and keeps the picture as <stem>-<platform>.png.
    QImage render(QQuickItem& root, const QString& stem) {
        const test::ItemGrab grab = test::grabItem(root, QColor::fromRgba(kBackground));
        EXPECT_FALSE(grab.image.isNull()) << "the window never showed";
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            EXPECT_EQ(grab.graphicsApi, QSGRendererInterface::OpenGL);
        } else {
            EXPECT_EQ(grab.graphicsApi, QSGRendererInterface::Software);
        }
        const QString path = test::artifactPath(
            dir.path(), QStringLiteral("%1-%2.png").arg(stem, QGuiApplication::platformName()));
        QString error;
        EXPECT_TRUE(test::writePng(grab.image, path, &error)) << error.toStdString();
        // Device pixels are compared at one per logical pixel.
        return grab.image.scaled(qRound(root.width()), qRound(root.height()), Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
    }

    QTemporaryDir dir;
    test::QmlLoadTest qml;
};

// Named by the build: one name per executable (see CMakeLists.txt).
using ICON_VIEW_SUITE = IconView;

TEST_F(ICON_VIEW_SUITE, DrawsTheGlyphCentredInsideItsSquareAtEverySize) {
    for (int size : {12, 16, 32, 48}) {
        SCOPED_TRACE(size);
        QQuickItem* root = scene(QStringLiteral("xmark"), size);
        ASSERT_TRUE(root);
        auto* icon = root->findChild<QQuickItem*>(QStringLiteral("icon"));
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->implicitWidth(), size);
        EXPECT_EQ(icon->implicitHeight(), size);

        const QImage image = render(*root, QStringLiteral("icon-xmark-%1").arg(size));
        const QRect square(16, 16, size, size);
        const int inside = test::countDifferingPixels(image, square, QColor::fromRgba(kBackground));
        const int everywhere =
            test::countDifferingPixels(image, image.rect(), QColor::fromRgba(kBackground));
        EXPECT_GT(inside, size * size / 10) << "the glyph is missing or tiny";
        EXPECT_EQ(everywhere, inside) << "the glyph spills out of its square";

        // The cross is symmetric, so its ink is centred exactly when the glyph is.
        const QRectF ink = test::differingBounds(image, QColor::fromRgba(kBackground));
        EXPECT_NEAR(ink.center().x(), QRectF(square).center().x(), 1.5);
        EXPECT_NEAR(ink.center().y(), QRectF(square).center().y(), 1.5);
        EXPECT_GT(ink.width(), size / 2);
    }
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(ICON_VIEW_SUITE, DifferentSymbolsDrawDifferentGlyphs) {
    // Were the icon font not applied, every symbol would come out as the same box.
    const QStringList names = {QStringLiteral("play.fill"), QStringLiteral("pause.fill"),
                               QStringLiteral("drop.fill"), QStringLiteral("not.a.symbol.view")};
    QList<QImage> images;
    for (const QString& name : names) {
        QQuickItem* root = scene(name, 32);
        ASSERT_TRUE(root);
        images.append(render(*root, QStringLiteral("icon-") + name));
        EXPECT_GT(test::countDifferingPixels(images.last(), QRect(16, 16, 32, 32),
                                             QColor::fromRgba(kBackground)),
                  32 * 32 / 10)
            << name.toStdString();
    }
    for (int a = 0; a < images.size(); ++a) {
        for (int b = a + 1; b < images.size(); ++b) {
            // Pixels that differ between the two pictures, counted like ink on a background.
            QImage diff(images[a].size(), QImage::Format_ARGB32);
            for (int y = 0; y < diff.height(); ++y) {
                for (int x = 0; x < diff.width(); ++x) {
                    const QRgb pa = images[a].pixel(x, y);
                    const QRgb pb = images[b].pixel(x, y);
                    diff.setPixel(x, y,
                                  qAbs(qGray(pa) - qGray(pb)) > 64 ? 0xffffffff : kBackground);
                }
            }
            EXPECT_GT(test::countDifferingPixels(diff, diff.rect(), QColor::fromRgba(kBackground)),
                      32 * 32 / 10)
                << names[a].toStdString() << " and " << names[b].toStdString() << " look alike";
        }
    }
    // The unknown name warned once, through the view's load, and nothing else did.
    const QStringList warnings = qml.takeWarnings();
    ASSERT_EQ(warnings.size(), 1) << warnings.join(u'\n').toStdString();
    EXPECT_TRUE(warnings.first().contains(QStringLiteral("unknown symbol not.a.symbol.view")));
}

TEST_F(ICON_VIEW_SUITE, FontsSingletonOutlivesTheEnginesThatUseIt) {
    constexpr auto kReader = R"(
import QtQml
import Nimbrel.Platform

QtObject {
    property string icon: Fonts.iconFamily
    property string rounded: Fonts.roundedFamily
    property string emoji: Fonts.emojiFamily
    property string glyph: Fonts.glyph("xmark")
    property bool known: Fonts.hasSymbol("xmark")
}
)";
    // A first engine comes and goes; the shared instance must survive it.
    {
        test::QmlLoadTest first;
        ASSERT_TRUE(first.createFromSource(kReader)) << first.warnings().join(u'\n').toStdString();
    }
    QObject* reader = qml.createFromSource(kReader);
    ASSERT_TRUE(reader) << qml.warnings().join(u'\n').toStdString();
    EXPECT_EQ(reader->property("icon").toString(), Fonts::iconFamily());
    EXPECT_EQ(reader->property("rounded").toString(), Fonts::roundedFamily());
    EXPECT_EQ(reader->property("emoji").toString(), Fonts::emojiFamily());
    EXPECT_EQ(reader->property("glyph").toString(), SymbolMap::glyph(QStringLiteral("xmark")));
    EXPECT_TRUE(reader->property("known").toBool());
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(ICON_VIEW_SUITE, LoadsFromItsModuleUrlAndFollowsNameChanges) {
    QObject* object = qml.create(QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Platform/Icon.qml")),
                                 {{QStringLiteral("size"), 24}});
    auto* icon = qobject_cast<QQuickItem*>(object);
    ASSERT_TRUE(icon) << qml.warnings().join(u'\n').toStdString();
    EXPECT_EQ(icon->implicitWidth(), 24);
    auto* text = icon->findChild<QQuickItem*>();
    ASSERT_TRUE(text);
    // No name yet: nothing drawn and nothing logged.
    EXPECT_TRUE(text->property("text").toString().isEmpty());
    icon->setProperty("name", QStringLiteral("bolt.fill"));
    EXPECT_EQ(text->property("text").toString(), SymbolMap::glyph(QStringLiteral("bolt.fill")));
    icon->setProperty("name", QStringLiteral("gearshape.fill"));
    EXPECT_EQ(text->property("text").toString(),
              SymbolMap::glyph(QStringLiteral("gearshape.fill")));
    EXPECT_TRUE(qml.noWarnings());
}

} // namespace
} // namespace nimbrel
