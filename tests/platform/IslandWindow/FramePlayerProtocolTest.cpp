// What the island and the frame player say to each other: a play and a stop read back as
// they were written, a message that has not all arrived waits for the rest, durations out
// of range are clamped, and every byte the player cannot trust is refused.
#include "platform/IslandWindow/FramePlayerProtocol.h"
#include "platform/IslandWindow/PictureWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// Frames travel in a fixed array, so a smaller player limit would make a full picture window
// impossible to send.
static_assert(FP_MAX_FRAMES == nimbrel::PictureWindow::kMaxPictures,
              "the player takes as many frames as a picture window holds");

// Builds a valid play message for a count from 2 to FP_MAX_FRAMES, with a different value in
// nearly every field so that swapped fields show up. The frame on show is the last one, the
// highest index allowed. Odd frames have shape 0, which is valid, unlike a picture of 0. With a
// count of 4 the durations run from 150000 to 153000.
fp_message play(uint32_t count) {
    fp_message m{};
    m.type = FP_PLAY;
    m.clipped = 1;
    // The refusal cases write this same number into the child field, so the two have to change
    // together.
    m.window = 0x200001;
    m.child = 0x200002;
    m.index = count - 1;
    m.until_change_us = 123456;
    m.count = count;
    for (uint32_t i = 0; i < count; ++i)
        m.frames[i] = {0x300000 + i, i % 2 ? 0u : 0x400000 + i, 150000 + 1000 * i};
    return m;
}

// Gives an empty vector when fp_encode refuses the message, since it then returns 0. The buffer
// starts at the full maximum because the encoder accepts nothing smaller.
std::vector<uint8_t> encoded(const fp_message& m) {
    std::vector<uint8_t> bytes(FP_MAX_MESSAGE_BYTES);
    bytes.resize(fp_encode(&m, bytes.data(), bytes.size()));
    return bytes;
}

void expectSame(const fp_message& a, const fp_message& b) {
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.clipped, b.clipped);
    EXPECT_EQ(a.window, b.window);
    EXPECT_EQ(a.child, b.child);
    EXPECT_EQ(a.index, b.index);
    EXPECT_EQ(a.until_change_us, b.until_change_us);
    // An ASSERT, so that differing counts leave this helper before the loop reads frames that one
    // side lacks.
    ASSERT_EQ(a.count, b.count);
    for (uint32_t i = 0; i < a.count; ++i) {
        EXPECT_EQ(a.frames[i].picture, b.frames[i].picture) << i;
        EXPECT_EQ(a.frames[i].shape, b.frames[i].shape) << i;
        EXPECT_EQ(a.frames[i].duration_us, b.frames[i].duration_us) << i;
    }
}

TEST(FramePlayerProtocol, MessagesReadBackAsWritten) {
    fp_message stop{};
    stop.type = FP_STOP;
    fp_message unclipped = play(4);
    unclipped.clipped = 0;
    for (const fp_message& m : {play(2), play(4), play(FP_MAX_FRAMES), unclipped, stop}) {
        const std::vector<uint8_t> bytes = encoded(m);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes.size(), m.type == FP_STOP
                                    ? size_t(FP_HEADER_BYTES)
                                    : size_t(FP_PLAY_BYTES + FP_FRAME_BYTES * m.count));
        // Left uninitialised on purpose of the check: expectSame compares window, child and the
        // rest for a stop too, so the decoder has to fill them in even though a stop carries only
        // a header.
        fp_message out;
        size_t used = 0;
        ASSERT_EQ(fp_decode(bytes.data(), bytes.size(), &out, &used), FP_OK);
        EXPECT_EQ(used, bytes.size());
        expectSame(out, m);
    }
}

TEST(FramePlayerProtocol, AMessageInPiecesWaitsForTheRestAndTheNextOneStaysForLater) {
    std::vector<uint8_t> stream = encoded(play(4));
    fp_message stop{};
    stop.type = FP_STOP;
    const std::vector<uint8_t> second = encoded(stop);
    const size_t first = stream.size();
    stream.insert(stream.end(), second.begin(), second.end());
    fp_message out;
    size_t used = 0;
    // Every proper prefix counts, including the empty one and those that end inside the header or
    // inside a frame.
    for (size_t length = 0; length < first; ++length)
        EXPECT_EQ(fp_decode(stream.data(), length, &out, &used), FP_NEED_MORE) << length;
    ASSERT_EQ(fp_decode(stream.data(), stream.size(), &out, &used), FP_OK);
    EXPECT_EQ(used, first);
    // The old value of used is read for both arguments before the call overwrites it.
    ASSERT_EQ(fp_decode(stream.data() + used, stream.size() - used, &out, &used), FP_OK);
    EXPECT_EQ(out.type, FP_STOP);
}

TEST(FramePlayerProtocol, DurationsAreClampedToASaneRange) {
    fp_message m = play(3);
    m.frames[0].duration_us = 0;
    m.frames[1].duration_us = 0xffffffffu;
    m.frames[2].duration_us = FP_MIN_DURATION_US;
    m.until_change_us = 0xffffffffu;
    std::vector<uint8_t> bytes = encoded(m);
    // What a writer that does not clamp would send: the reader clamps too.
    std::vector<uint8_t> raw = bytes;
    // Offset 8 skips the picture and shape of the first frame, four bytes each. The encoder had
    // already raised this duration to the minimum, so the zero has to be put back by hand to reach
    // the reader's own clamp.
    std::memset(raw.data() + FP_PLAY_BYTES + 8, 0, 4);
    for (const std::vector<uint8_t>* input : {&bytes, &raw}) {
        fp_message out;
        size_t used = 0;
        ASSERT_EQ(fp_decode(input->data(), input->size(), &out, &used), FP_OK);
        EXPECT_EQ(out.frames[0].duration_us, FP_MIN_DURATION_US);
        EXPECT_EQ(out.frames[1].duration_us, FP_MAX_DURATION_US);
        EXPECT_EQ(out.frames[2].duration_us, FP_MIN_DURATION_US);
        EXPECT_EQ(out.until_change_us, FP_MAX_DURATION_US);
    }
}

// One way to damage a good message; spoil edits the bytes in place and may replace them
// altogether.
struct BadCase {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> spoil;
};

void put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
// Writes the low byte first whatever the host's order: 0x200001 becomes 01 00 20 00.
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

TEST(FramePlayerProtocol, RefusesWhatThePlayerCannotTrust) {
    const std::vector<BadCase> cases = {
        {"an unknown type",
         [](auto& b) {
             b[0] = 3;
         }},
        {"no type",
         [](auto& b) {
             b[0] = 0;
         }},
        {"an unknown flag",
         [](auto& b) {
             b[1] = 2;
         }},
        {"one frame",
         [](auto& b) {
             put16(b, 2, 1);
         }},
        {"no frame",
         [](auto& b) {
             put16(b, 2, 0);
         }},
        {"more frames than a window holds",
         [](auto& b) {
             // The buffer still holds four frames, so the count has to be judged before the
             // length. Otherwise the answer would be FP_NEED_MORE, and a reader would wait for
             // bytes that never come.
             put16(b, 2, FP_MAX_FRAMES + 1);
         }},
        {"a count far beyond",
         [](auto& b) {
             put16(b, 2, 0xffff);
         }},
        {"no window",
         [](auto& b) {
             put32(b, 4, 0);
         }},
        {"no child",
         [](auto& b) {
             put32(b, 8, 0);
         }},
        {"the window as its own child",
         [](auto& b) {
             put32(b, 8, 0x200001);
         }},
        {"the frame on show past the last",
         [](auto& b) {
             // With four frames the valid indexes are 0 to 3, so 4 is the first one refused.
             put32(b, 12, 4);
         }},
        {"a frame on show far past the last",
         [](auto& b) {
             // Read as a signed number this would be -1 and pass a plain "less than count" test.
             put32(b, 12, 0xffffffffu);
         }},
        {"a frame without a picture",
         [](auto& b) {
             // Start of the second frame, whose picture comes first.
             put32(b, FP_PLAY_BYTES + FP_FRAME_BYTES, 0);
         }},
        {"a stop with flags",
         [](auto& b) {
             b = {FP_STOP, 1, 0, 0};
         }},
        {"a stop with frames",
         [](auto& b) {
             b = {FP_STOP, 0, 2, 0};
         }},
    };
    for (const BadCase& c : cases) {
        // Encoded afresh for each case, so the damage from one does not carry over to the next.
        std::vector<uint8_t> bytes = encoded(play(4));
        c.spoil(bytes);
        fp_message out;
        size_t used = 0;
        EXPECT_EQ(fp_decode(bytes.data(), bytes.size(), &out, &used), FP_BAD) << c.name;
    }
}

TEST(FramePlayerProtocol, WritesOnlyWhatItWouldRead) {
    fp_message oneFrame = play(2);
    oneFrame.count = 1;
    fp_message tooMany = play(2);
    // Only two frames are filled in, so the encoder has to refuse the count before it walks the
    // frames.
    tooMany.count = FP_MAX_FRAMES + 1;
    fp_message pastTheLast = play(4);
    pastTheLast.index = 4;
    fp_message noPicture = play(4);
    noPicture.frames[2].picture = 0;
    fp_message noType = play(4);
    noType.type = fp_type(0);
    for (const fp_message& m : {oneFrame, tooMany, pastTheLast, noPicture, noType})
        EXPECT_TRUE(encoded(m).empty());
    // A message of two frames would fit here, yet the encoder wants room for the largest message
    // whatever the real size, and returns 0 without it.
    std::vector<uint8_t> small(FP_MAX_MESSAGE_BYTES - 1);
    const fp_message good = play(2);
    EXPECT_EQ(fp_encode(&good, small.data(), small.size()), 0u) << "too little room";
}

} // namespace
