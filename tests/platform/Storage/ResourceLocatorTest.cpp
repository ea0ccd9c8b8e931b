/*
 * Checks the lookup of read-only resources by name and extension over an ordered list of root
 * folders. The first root that has the file wins, later roots fill the gaps, and names that climb
 * out of the roots find nothing.
 */
#include "platform/Storage/ResourceLocator.h"

#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

using namespace nimbrel;

namespace {

struct ResourceLocatorTest : testing::Test {
    test::TempHome home;
    // Uses home, so it must stay declared after it: members are initialised in order of
    // declaration.
    ResourceLocator locator{{home.path() + "/first", home.path() + "/second"}};
};

TEST_F(ResourceLocatorTest, FirstRootWinsAndMissingGivesNothing) {
    home.writeFile("first/pet-catalog.json", "first");
    home.writeFile("second/pet-catalog.json", "second");
    home.writeFile("second/posters/poster-rain.png", "png");

    EXPECT_EQ(locator.read("pet-catalog", "json"), QByteArray("first"));
    EXPECT_EQ(locator.read("posters/poster-rain", "png"), QByteArray("png"));
    EXPECT_EQ(locator.url("posters/poster-rain", "png"),
              QUrl::fromLocalFile(home.path() + "/second/posters/poster-rain.png"));
    EXPECT_FALSE(locator.path("missing", "json"));
    EXPECT_FALSE(locator.path("posters", "")); // a folder is not a resource
}

TEST_F(ResourceLocatorTest, RefusesNamesThatLeaveTheRoots) {
    // This file really exists one level above both roots, so the refusals below are not just
    // missing files.
    home.writeFile("secret.txt", "outside");
    EXPECT_FALSE(locator.path("../secret", "txt"));
    EXPECT_FALSE(locator.path("/etc/passwd", ""));
    EXPECT_FALSE(locator.path("secret", "../txt"));
}

TEST_F(ResourceLocatorTest, ReadIsCapped) {
    home.writeFile("first/big.bin", QByteArray(100, 'x'));
    // The cap is inclusive: 100 bytes are refused at 99 and read at 100.
    EXPECT_FALSE(locator.read("big", "bin", 99));
    EXPECT_EQ(locator.read("big", "bin", 100)->size(), 100);
}

} // namespace
