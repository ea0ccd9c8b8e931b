// The window id a screen locker hands over in XSCREENSAVER_WINDOW: only a plain decimal or
// 0x-hexadecimal X resource id is taken.
#include "app/LockScreen/SaverWindow.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

TEST(SaverWindowId, TakesOnlyPlainResourceIds) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> id;
    };
    const Case cases[] = {
        // The forms lockers write: hexadecimal (0x%lx) and decimal (%lu).
        {"0x2a00007", 0x2a00007},
        {"0X2A00007", 0x2a00007},
        {"44040199", 44040199},
        {"0x1fffffff", 0x1fffffff},
        {"1", 1},
        // Empty, zero, beyond the 29 bits of a resource id, or too long to be one.
        {"", std::nullopt},
        {"0x", std::nullopt},
        {"0", std::nullopt},
        {"0x0", std::nullopt},
        {"0x20000000", std::nullopt},
        {"4294967296", std::nullopt},
        {"0x000000001", std::nullopt},
        {"99999999999999999999", std::nullopt},
        // Anything besides the digits.
        {"+5", std::nullopt},
        {"-5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"5\n", std::nullopt},
        {"0x5g", std::nullopt},
        {"12a", std::nullopt},
        {"5;rm -rf /", std::nullopt},
        {"0b101", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseSaverWindowId(QByteArray(c.text)), c.id);
    }
}

} // namespace
} // namespace nimbrel
