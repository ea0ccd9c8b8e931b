// The variables the program sets for itself: written while only the main thread reads the
// environment, kept where the user set them, and refused once other threads read it.
#include "platform/Process/EarlyEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace nimbrel {
namespace {

TEST(EarlyEnvironment, WritesUntilSharedAndNotAfter) {
    qunsetenv("NIMBREL_TEST_EARLY");
    qputenv("NIMBREL_TEST_USERS", "theirs");
    ASSERT_FALSE(environmentShared());

    EXPECT_TRUE(setEarlyEnvironment("NIMBREL_TEST_EARLY", "1"));
    EXPECT_EQ(qgetenv("NIMBREL_TEST_EARLY"), "1");
    // The user's own value stands.
    EXPECT_TRUE(setEarlyEnvironment("NIMBREL_TEST_USERS", "ours"));
    EXPECT_EQ(qgetenv("NIMBREL_TEST_USERS"), "theirs");

    shareEnvironment();
    EXPECT_TRUE(environmentShared());
    // Past this, nothing is written: the array a reader walks stays where it is.
    char** const array = environ;
    EXPECT_FALSE(setEarlyEnvironment("NIMBREL_TEST_LATE", "1"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("NIMBREL_TEST_LATE"));
    EXPECT_EQ(environ, array);
}

} // namespace
} // namespace nimbrel
