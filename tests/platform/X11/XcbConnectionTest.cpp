// Our own X connections on the display the tests run on: the screen the display name picks,
// and what a name the server cannot serve gives.
#include "platform/X11/XcbConnection.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

// The test display's name with `screen` in place of the screen it names.
QByteArray onScreen(int screen) {
    QByteArray name = qgetenv("DISPLAY");
    const qsizetype colon = name.lastIndexOf(':');
    const qsizetype dot = name.indexOf('.', colon);
    if (dot >= 0)
        name.truncate(dot);
    return name + '.' + QByteArray::number(screen);
}

TEST(XcbConnection, AskedFindsTheScreenTheNamePicksAndItsRoot) {
    const XcbConnection c =
        XcbConnection::open(onScreen(0).constData(), XcbConnection::Screen::Asked);
    ASSERT_TRUE(c) << "error " << c.error();
    ASSERT_NE(c.get(), nullptr);
    EXPECT_EQ(c.screenNumber(), 0);
    ASSERT_NE(c.screen(), nullptr);
    EXPECT_EQ(c.screen()->root, xcb_setup_roots_iterator(xcb_get_setup(c.get())).data->root);
}

TEST(XcbConnection, UnaskedLooksUpNoScreen) {
    const XcbConnection c = XcbConnection::open(nullptr);
    ASSERT_TRUE(c) << "error " << c.error();
    EXPECT_EQ(c.screen(), nullptr);
}

TEST(XcbConnection, AScreenTheServerLacksIsRefusedOnlyWhenAsked) {
    const QByteArray name = onScreen(7);
    const XcbConnection asked = XcbConnection::open(name.constData(), XcbConnection::Screen::Asked);
    EXPECT_EQ(asked.error(), XCB_CONN_CLOSED_INVALID_SCREEN);
    EXPECT_EQ(asked.get(), nullptr);
    EXPECT_EQ(asked.screen(), nullptr);
    // Unasked, the connection reaches the server as before.
    EXPECT_TRUE(XcbConnection::open(name.constData()));
}

TEST(XcbConnection, ADisplayNobodyServesGivesAnErrorAndNoConnection) {
    for (const char* name : {":99999", "not a display name"}) {
        SCOPED_TRACE(name);
        XcbConnection c = XcbConnection::open(name, XcbConnection::Screen::Asked);
        EXPECT_FALSE(c);
        EXPECT_NE(c.error(), 0);
        EXPECT_EQ(c.get(), nullptr);
        EXPECT_EQ(c.release(), nullptr);
    }
}

} // namespace
} // namespace nimbrel
