/* What the island tells the frame player (nimbrel-frame-player) over the pipe to its
 * standard input, and the one byte it answers on its standard output. Plain C, shared by the
 * player and the island, so both read the same bytes the same way.
 *
 * Every message starts with four bytes: its type, flags, and a frame count (16 bits, least
 * significant byte first, as every number here).
 *   play  (type 1, flag 1: clipped): the top-level window, the child window whose background
 *         shows the frames, the frame on show now, microseconds until it changes, then for
 *         each frame its picture pixmap, its one-bit shape pixmap (0: none) and how many
 *         microseconds it shows. 20 + 12 × count bytes; 2 to FP_MAX_FRAMES frames.
 *   stop  (type 2, no flags, no frames): the player stops touching the windows and the
 *         pixmaps, makes sure the X server has taken all it sent, and answers FP_STOPPED.
 * Durations are clamped to FP_MIN_DURATION_US .. FP_MAX_DURATION_US, the wait for the
 * first change to at most FP_MAX_DURATION_US; anything else out of its range is refused. */
#ifndef NIMBREL_FRAME_PLAYER_PROTOCOL_H
#define NIMBREL_FRAME_PLAYER_PROTOCOL_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    FP_MAX_FRAMES = 64,
    FP_HEADER_BYTES = 4,
    FP_PLAY_BYTES = 20,
    FP_FRAME_BYTES = 12,
    FP_MAX_MESSAGE_BYTES = FP_PLAY_BYTES + FP_FRAME_BYTES * FP_MAX_FRAMES,
};

#define FP_MIN_DURATION_US 1000u
#define FP_MAX_DURATION_US 60000000u
/* The player changes frames at most 12 times a second, as the island's own timer does: a
 * frame shorter than that is passed over when its time is up before the next change. */
#define FP_MIN_INTERVAL_US (1000000u / 12u)

enum fp_type { FP_PLAY = 1, FP_STOP = 2 };
enum { FP_FLAG_CLIPPED = 1 };
/* The player's answer to a stop. */
enum { FP_STOPPED = 'S' };

typedef struct fp_frame {
    uint32_t picture;
    uint32_t shape; /* 0: none */
    uint32_t duration_us;
} fp_frame;

typedef struct fp_message {
    enum fp_type type;
    /* The rest only for a play. */
    int clipped;
    uint32_t window;
    uint32_t child;
    uint32_t index;
    uint32_t until_change_us;
    uint32_t count;
    fp_frame frames[FP_MAX_FRAMES];
} fp_message;

enum fp_result { FP_OK = 0, FP_NEED_MORE = 1, FP_BAD = 2 };

/* Reads the message at the start of `bytes`: FP_OK (the message in *out, its length in
 * *used), FP_NEED_MORE (a message's beginning, not all of it yet) or FP_BAD (not a message
 * this player takes: the stream cannot be trusted any more). */
enum fp_result fp_decode(const uint8_t* bytes, size_t length, fp_message* out, size_t* used);

/* Writes `message` into `out` (at least FP_MAX_MESSAGE_BYTES): its length, or 0 when it is
 * not one fp_decode takes (durations out of range are clamped, as the reader would). */
size_t fp_encode(const fp_message* message, uint8_t* out, size_t capacity);

#ifdef __cplusplus
}
#endif

#endif
