// The SMC record codec and the key operations, over the in-memory controller.
#include "NBSMCLib/SMC.h"
#include "NBSMCLib/ChargeBehaviour.h"
#include "NBSMCLib/FakeSMCConnection.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace nimbrel;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each byte pushes the earlier ones up by eight bits, so "A" alone stays 0x41 while "CHTE" ends
// with its E in the lowest byte. Short names are not padded, and a trailing space counts as a
// byte: "ui8 " ends in 0x20.
TEST(SMCCodec, KeyNamesFoldFirstByteHighest) {
    struct Case {
        std::string_view key;
        std::uint32_t code;
    };
    const Case cases[] = {
        {"CHTE", 0x43485445},
        {"", 0},
        {"A", 0x41},
        {"ui8 ", 0x75693820},
        // Only the last four bytes of a longer name survive.
        {"XCHTE", 0x43485445},
        // UTF-8 bytes, not characters: "é" is C3 A9.
        {"\xC3\xA9", 0xC3A9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fourcc(c.key), c.code) << c.key;
}

TEST(SMCCodec, BigEndianSizesOneToFourOnly) {
    // The first byte is the highest: 0x01 * 256 + 0x02 = 258.
    EXPECT_EQ(foldBigEndian(Bytes{0x01, 0x02}), 258u);
    EXPECT_EQ(foldBigEndian(Bytes{0xFF, 0xFF, 0xFF, 0xFF}), 0xFFFFFFFFu);
    EXPECT_EQ(foldBigEndian(Bytes{}), std::nullopt);
    // Five zero bytes would still sum to 0, so the absent result shows that the length decides,
    // not the value.
    EXPECT_EQ(foldBigEndian(Bytes(5, 0)), std::nullopt);

    Bytes four(4);
    ASSERT_TRUE(encodeBigEndian(0x01020304, four));
    EXPECT_EQ(four, (Bytes{0x01, 0x02, 0x03, 0x04}));
    Bytes none;
    EXPECT_FALSE(encodeBigEndian(1, none));
    // The 0xAA filler makes a partial write visible: a refused encode has to leave the whole
    // buffer as it was.
    Bytes eight(8, 0xAA);
    EXPECT_FALSE(encodeBigEndian(1, eight));
    EXPECT_EQ(eight, Bytes(8, 0xAA));
}

// keySize reports whatever length the key has, even 0 or 8, while readUInt gives a number for one
// to four bytes. A key can therefore have a size and still have no readable value.
TEST(SMCKeys, ReadFoldsTheKeysBytes) {
    struct Case {
        const char* name;
        Bytes stored;
        std::optional<std::uint32_t> size;
        std::optional<std::uint32_t> value;
    };
    const Case cases[] = {
        {"one byte", {0x01}, 1, 1},
        {"two bytes", {0x01, 0x02}, 2, 258},
        {"four bytes", {0xDE, 0xAD, 0xBE, 0xEF}, 4, 0xDEADBEEF},
        {"size 0", {}, 0, std::nullopt},
        {"size 8", Bytes(8, 1), 8, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSMCConnection smc;
        smc.setKey("TEST", c.stored);
        EXPECT_EQ(SMC::keySize(smc, "TEST"), c.size);
        EXPECT_EQ(SMC::readUInt(smc, "TEST"), c.value);
    }
}

// A read takes two requests, because the size has to be known before the bytes can be asked for.
// The stored key is two bytes long but has the value 1, so the 2 expected in the second request
// can only be the size.
TEST(SMCKeys, ReadAsksForKeyInfoThenReadsWithThatSize) {
    FakeSMCConnection smc;
    smc.setKey(SMC::chargeInhibitKey, {0x00, 0x01});
    ASSERT_EQ(SMC::readUInt(smc, SMC::chargeInhibitKey), 1u);

    // Fatal on a mismatch, since the lines below index both requests.
    ASSERT_EQ(smc.requests().size(), 2u);
    const SMCParam& info = smc.requests()[0];
    EXPECT_EQ(info.key, 0x43485445u);
    EXPECT_EQ(info.command, SMCParam::KeyInfo);
    EXPECT_EQ(info.keyInfo.dataSize, 0u);
    const SMCParam& read = smc.requests()[1];
    EXPECT_EQ(read.command, SMCParam::ReadKey);
    EXPECT_EQ(read.keyInfo.dataSize, 2u);
    // Just the size is carried over into the read request; its type field stays zero.
    EXPECT_EQ(read.keyInfo.dataType, 0u);
}

// The key's size decides how many bytes are written, and higher bits are dropped without an error.
// 0x1FF into one byte stores 0xFF and still reports success, so a caller that cares about range
// has to check it first.
TEST(SMCKeys, WriteKeepsTheLowBytesInTheKeysOwnSize) {
    struct Case {
        const char* name;
        std::size_t size;
        std::uint32_t value;
        bool written;
        Bytes after;
    };
    const Case cases[] = {
        {"0x1FF into one byte", 1, 0x1FF, true, {0xFF}},
        {"0x1FF into two bytes", 2, 0x1FF, true, {0x01, 0xFF}},
        {"four bytes", 4, 0x01020304, true, {0x01, 0x02, 0x03, 0x04}},
        {"size 0", 0, 1, false, {}},
        {"size 8", 8, 1, false, Bytes(8, 0xAA)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSMCConnection smc;
        smc.setKey("TEST", Bytes(c.size, 0xAA));
        EXPECT_EQ(SMC::writeUInt(smc, "TEST", c.value), c.written);
        EXPECT_EQ(smc.key("TEST"), c.after);
        // An unsuitable size is refused before anything is written.
        if (!c.written) {
            // The one request is the size lookup.
            EXPECT_EQ(smc.requests().size(), 1u);
        }
    }
}

// A missing key, a dead connection and a refused write all come back as an empty optional or
// false, so callers cannot tell the causes apart.
TEST(SMCKeys, FailuresAreAbsentResults) {
    {
        SCOPED_TRACE("missing key");
        FakeSMCConnection smc;
        EXPECT_EQ(SMC::keySize(smc, "CHTE"), std::nullopt);
        EXPECT_EQ(SMC::readUInt(smc, "CHTE"), std::nullopt);
        EXPECT_FALSE(SMC::writeUInt(smc, "CHTE", 1));
    }
    {
        SCOPED_TRACE("no connection");
        FakeSMCConnection smc;
        // The key exists here, so the failures below come from the transport and not from a
        // missing key.
        smc.setKey("CHTE", {0});
        smc.transportFails = true;
        EXPECT_EQ(SMC::keySize(smc, "CHTE"), std::nullopt);
        EXPECT_EQ(SMC::readUInt(smc, "CHTE"), std::nullopt);
        EXPECT_FALSE(SMC::writeUInt(smc, "CHTE", 1));
    }
    {
        SCOPED_TRACE("write refused");
        FakeSMCConnection smc;
        smc.setKey("CHTE", {0});
        smc.refuseWrites = true;
        EXPECT_FALSE(SMC::writeUInt(smc, "CHTE", 1));
        // The refused write leaves the old byte in place.
        EXPECT_EQ(smc.key("CHTE"), Bytes{0});
    }
}

// The text is a list of words with at most one in brackets, and the brackets have to enclose
// exactly one whole word. No brackets at all is still valid and means that no choice is active; an
// empty list, a second bracketed word or a bracket inside a word makes the whole text invalid.
TEST(ChargeBehaviourText, ChoicesAndTheActiveOne) {
    struct Case {
        const char* text;
        bool valid;
        std::vector<std::string> choices;
        std::optional<std::string> active;
    };
    const Case cases[] = {
        {"[auto] inhibit-charge force-discharge\n",
         true,
         {"auto", "inhibit-charge", "force-discharge"},
         "auto"},
        {"auto [inhibit-charge]", true, {"auto", "inhibit-charge"}, "inhibit-charge"},
        {"auto inhibit-charge", true, {"auto", "inhibit-charge"}, std::nullopt},
        {"", false, {}, std::nullopt},
        {"\n", false, {}, std::nullopt},
        {"[auto] [inhibit-charge]", false, {}, std::nullopt},
        {"[auto inhibit-charge]", false, {}, std::nullopt},
        {"[] auto", false, {}, std::nullopt},
        {"au[to] inhibit-charge", false, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<ChargeBehaviour> parsed = parseChargeBehaviour(c.text);
        ASSERT_EQ(parsed.has_value(), c.valid);
        // An invalid text has no choices or active word to compare.
        if (!parsed)
            continue;
        EXPECT_EQ(parsed->choices, c.choices);
        EXPECT_EQ(parsed->active, c.active);
    }
}

} // namespace
