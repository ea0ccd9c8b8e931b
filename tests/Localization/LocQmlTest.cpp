/*
 * Builds small QML objects from source and reads their root properties back, to check that texts
 * bound to Loc follow the interface language and that values passed from QML are filled in
 * properly. The language is shared by the whole program: ScopedAppLang sets it and puts Vietnamese
 * back when its scope ends. The first test relies on this, as it expects Vietnamese without
 * setting it.
 */
#include "app/Localization/CurrentLanguage.h"
#include "tests/Localization/TestHelpers.h"
#include "tests/support/QmlLoadTest.h"

#include <gtest/gtest.h>

#include <QtQml/qqmlextensionplugin.h>

// Statically linked QML plugins need this reference, or the linker may drop them and the imports
// fail. It stays outside the namespace because the macro declares the plugin's symbol by its
// global name.
Q_IMPORT_QML_PLUGIN(NimbrelLocalizationPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelSettingsPlugin)

namespace nimbrel {
namespace {

TEST(LocQml, BoundTextsFollowTheLanguage) {
    test::QmlLoadTest qml;
    QObject* root = qml.createFromSource(R"(
        import QtQuick
        import Nimbrel.Localization
        Item {
            property alias cancel: cancelText.text
            property alias page: pageText.text
            property string language: Loc.language
            Text { id: cancelText; text: Loc.t("common.cancel") }
            Text { id: pageText; text: Loc.format("grid.pageOfPages", [2, 5]) }
        }
    )");
    // ASSERT rather than EXPECT: the lines below dereference root.
    ASSERT_TRUE(root) << qml.warnings().join(u'\n').toStdString();
    EXPECT_EQ(root->property("cancel").toString(), QStringLiteral(u"Huỷ"));
    EXPECT_EQ(root->property("page").toString(), "Trang 2 / 5");
    EXPECT_EQ(root->property("language").toString(), "vi");

    {
        // The same root object lives through the change, and its properties are read at once with
        // no event loop in between, so the bindings have to update while the language is being
        // set.
        test::ScopedAppLang english(AppLang::en);
        EXPECT_EQ(root->property("cancel").toString(), "Cancel");
        EXPECT_EQ(root->property("page").toString(), "Page 2 / 5");
        EXPECT_EQ(root->property("language").toString(), "en");
    }
    EXPECT_EQ(root->property("cancel").toString(), QStringLiteral(u"Huỷ"));
    EXPECT_TRUE(qml.noWarnings());
}

TEST(LocQml, FormatTakesTextsAndWholeNumbers) {
    test::ScopedAppLang english(AppLang::en);
    test::QmlLoadTest qml;
    QObject* root = qml.createFromSource(R"(
        import QtQuick
        import Nimbrel.Localization
        QtObject {
            property string title: Loc.format("notchui.settingsWindowTitle", ["Nimbrel"])
            property string water: Loc.format("statusbar.waterHelp", [250.0, 2000, -1])
            property string unknown: Loc.t("no.such.key")
            property int languageCount: Loc.languages.length
            property string firstLabel: Loc.languages[0].label
        }
    )");
    ASSERT_TRUE(root) << qml.warnings().join(u'\n').toStdString();
    EXPECT_EQ(root->property("title").toString(), QStringLiteral(u"Settings — Nimbrel"));
    // Whole numbers print without decimals or grouping: 250.0 gives 250, 2000 stays 2000 and -1
    // keeps its sign.
    EXPECT_EQ(root->property("water").toString(),
              QStringLiteral(u"Drank 250/2000 ml today · Tap to add a glass (-1 ml)"));
    EXPECT_EQ(root->property("unknown").toString(), "no.such.key");
    EXPECT_EQ(root->property("languageCount").toInt(), AppLang::count);
    EXPECT_EQ(root->property("firstLabel").toString(), QStringLiteral(u"🇻🇳  Tiếng Việt"));
}

} // namespace
} // namespace nimbrel
