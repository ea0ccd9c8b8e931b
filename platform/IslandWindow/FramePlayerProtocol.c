/*
 * Converts messages between fp_message and their byte form, one byte at a time, so the result
 * depends on neither the machine's byte order nor struct padding. fp_decode() judges the header
 * first, then waits for the full length, then checks the fields. fp_encode() writes the bytes and
 * runs them through fp_decode(), which keeps the rules for a valid message in one place. Neither
 * keeps state between calls, so the caller holds partial input and removes what was used.
 */
#include "platform/IslandWindow/FramePlayerProtocol.h"

#include <string.h>

static uint32_t get32(const uint8_t* p) {
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

static void put32(uint8_t* p, uint32_t v) {
    /* Low byte first: 0x01020304 is stored as 04 03 02 01. */
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
}

static uint32_t clamp32(uint32_t v, uint32_t low, uint32_t high) {
    return v < low ? low : v > high ? high : v;
}

enum fp_result fp_decode(const uint8_t* bytes, size_t length, fp_message* out, size_t* used) {
    if (length < FP_HEADER_BYTES)
        return FP_NEED_MORE;
    const uint8_t type = bytes[0], flags = bytes[1];
    const uint32_t count = (uint32_t)bytes[2] | (uint32_t)bytes[3] << 8;
    /* Cleared before the message is known to be complete or valid, so the caller may use *out only
       after FP_OK. */
    memset(out, 0, sizeof *out);
    if (type == FP_STOP) {
        if (flags != 0 || count != 0)
            return FP_BAD;
        out->type = FP_STOP;
        *used = FP_HEADER_BYTES;
        return FP_OK;
    }
    /* Refused on the header alone, without waiting for a body. The cap on count also bounds the
       length below, so a reader with FP_MAX_MESSAGE_BYTES of room can hold any accepted message. */
    if (type != FP_PLAY || (flags & ~FP_FLAG_CLIPPED) != 0 || count < 2 || count > FP_MAX_FRAMES)
        return FP_BAD;
    /* Two frames need 20 + 12 × 2 = 44 bytes, and 64 need 788. */
    const size_t total = FP_PLAY_BYTES + (size_t)FP_FRAME_BYTES * count;
    if (length < total)
        return FP_NEED_MORE;
    out->type = FP_PLAY;
    out->clipped = (flags & FP_FLAG_CLIPPED) != 0;
    out->count = count;
    out->window = get32(bytes + 4);
    out->child = get32(bytes + 8);
    out->index = get32(bytes + 12);
    out->until_change_us = get32(bytes + 16);
    /* The index must name an existing frame, since the player uses it directly on its frame array. */
    if (out->window == 0 || out->child == 0 || out->window == out->child || out->index >= count)
        return FP_BAD;
    if (out->until_change_us > FP_MAX_DURATION_US)
        out->until_change_us = FP_MAX_DURATION_US;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* f = bytes + FP_PLAY_BYTES + (size_t)FP_FRAME_BYTES * i;
        out->frames[i].picture = get32(f);
        out->frames[i].shape = get32(f + 4);
        /* The lower bound keeps the sum of durations above zero, at least 2000 for two frames; the
           player divides by that sum when it catches up. */
        out->frames[i].duration_us = clamp32(get32(f + 8), FP_MIN_DURATION_US, FP_MAX_DURATION_US);
        if (out->frames[i].picture == 0)
            return FP_BAD;
    }
    *used = total;
    return FP_OK;
}

size_t fp_encode(const fp_message* message, uint8_t* out, size_t capacity) {
    /* The full maximum is required whatever the message, so no write below needs its own bounds
       check. */
    if (capacity < FP_MAX_MESSAGE_BYTES)
        return 0;
    if (message->type == FP_STOP) {
        memset(out, 0, FP_HEADER_BYTES);
        out[0] = FP_STOP;
        return FP_HEADER_BYTES;
    }
    if (message->type != FP_PLAY || message->count < 2 || message->count > FP_MAX_FRAMES)
        return 0;
    out[0] = FP_PLAY;
    out[1] = message->clipped ? FP_FLAG_CLIPPED : 0;
    out[2] = (uint8_t)message->count;
    out[3] = (uint8_t)(message->count >> 8);
    put32(out + 4, message->window);
    put32(out + 8, message->child);
    put32(out + 12, message->index);
    put32(out + 16, message->until_change_us > FP_MAX_DURATION_US ? FP_MAX_DURATION_US
                                                                  : message->until_change_us);
    for (uint32_t i = 0; i < message->count; ++i) {
        uint8_t* f = out + FP_PLAY_BYTES + (size_t)FP_FRAME_BYTES * i;
        put32(f, message->frames[i].picture);
        put32(f + 4, message->frames[i].shape);
        put32(f + 8,
              clamp32(message->frames[i].duration_us, FP_MIN_DURATION_US, FP_MAX_DURATION_US));
    }
    const size_t total = FP_PLAY_BYTES + (size_t)FP_FRAME_BYTES * message->count;
    /* Only what the reader takes. */
    fp_message check;
    size_t used = 0;
    /* Catches what was not tested above, such as a zero window, an index past the count or a
       missing picture. On a 0 result, `out` may already have been written. */
    return fp_decode(out, total, &check, &used) == FP_OK ? total : 0;
}
