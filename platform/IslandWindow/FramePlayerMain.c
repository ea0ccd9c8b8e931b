/* nimbrel-frame-player: loops a PictureWindow's prepared frames on the X server for the
 * island, so that the island's own (large) process does not wake for every frame change.
 *
 * The island starts it beside its own executable, with a pipe on each of standard input and
 * output, and the display it uses in DISPLAY. The pictures stay the island's: the player only
 * names the island's pixmaps in its own requests (resources of one client may be used by any
 * other on the same server). What it is told to play (FramePlayerProtocol.h) it shows from
 * the frame on show now, changing it on absolute deadlines of the monotonic clock, so the
 * loop never drifts from the island's timeline: a frame change makes the frame's pixmap the
 * child window's background and clears the child (the server paints it without a reply), and
 * when clipped and the shape differs, makes the frame's one-bit shape the top-level window's
 * bounding shape. Between changes it sleeps in one ppoll().
 *
 * It ends when its standard input closes (the island let go of it or ended), when the
 * island's process ends (PR_SET_PDEATHSIG), when the X connection breaks, or on a message
 * it does not take; the island then shows the frames itself. One thread, xcb only. */
#define _GNU_SOURCE
#include "platform/IslandWindow/FramePlayerProtocol.h"

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

static const char* const kName = "nimbrel-frame-player";

static uint64_t nowUs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint64_t)t.tv_sec * 1000000u + (uint64_t)t.tv_nsec / 1000u;
}

struct player {
    xcb_connection_t* c;
    int hasShape;
    int playing;
    fp_message clip;
    uint32_t index;
    uint64_t due;      /* when the frame on show gives way to the next */
    uint64_t lastShow; /* when the last change was made */
    uint64_t cycle;    /* the whole loop */
    int shapeKnown;
    uint32_t shapeShown;
};

static void show(struct player* p) {
    const fp_frame* frame = &p->clip.frames[p->index];
    /* Background first, so what a new shape uncovers is painted from the new picture. */
    xcb_change_window_attributes(p->c, p->clip.child, XCB_CW_BACK_PIXMAP, &frame->picture);
    if (p->clip.clipped && p->hasShape && frame->shape != 0 &&
        (!p->shapeKnown || frame->shape != p->shapeShown)) {
        xcb_shape_mask(p->c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, p->clip.window, 0, 0,
                       frame->shape);
        p->shapeKnown = 1;
        p->shapeShown = frame->shape;
    }
    xcb_clear_area(p->c, 0, p->clip.child, 0, 0, 0, 0);
    xcb_flush(p->c);
    p->lastShow = nowUs();
}

/* Whether `window` exists on the player's display (the island may use another one). */
static int exists(xcb_connection_t* c, xcb_window_t window) {
    xcb_get_geometry_reply_t* reply = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), NULL);
    free(reply);
    return reply != NULL;
}

/* Everything sent before has been taken by the server. */
static void roundTrip(xcb_connection_t* c) {
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), NULL));
}

static void play(struct player* p, const fp_message* m) {
    if (!exists(p->c, m->window) || !exists(p->c, m->child)) {
        fprintf(stderr, "%s: the window to play in is not on this display\n", kName);
        exit(3);
    }
    p->clip = *m;
    p->playing = 1;
    p->index = m->index;
    p->shapeKnown = 0;
    p->cycle = 0;
    for (uint32_t i = 0; i < m->count; ++i)
        p->cycle += m->frames[i].duration_us;
    show(p);
    p->due = p->lastShow + m->until_change_us;
}

/* When the player wakes next for a change: at the change, but never sooner after the last. */
static uint64_t wakeAt(const struct player* p) {
    const uint64_t soonest = p->lastShow + FP_MIN_INTERVAL_US;
    return p->due > soonest ? p->due : soonest;
}

/* The next frame change that is due by `now`, passing over frames whose time went by. */
static void advance(struct player* p, uint64_t now) {
    if (now > p->due && now - p->due > p->cycle)
        p->due += (now - p->due) / p->cycle * p->cycle;
    while (p->due <= now) {
        p->index = (p->index + 1) % p->clip.count;
        p->due += p->clip.frames[p->index].duration_us;
    }
    show(p);
}

int main(int argc, char** argv) {
    (void)argv;
    if (argc != 1) {
        fprintf(stderr, "%s: started by Nimbrel only; it takes no arguments\n", kName);
        return 2;
    }
    /* The island's end is the player's, even if the pipe were held open elsewhere. */
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() == 1)
        return 0;
    signal(SIGPIPE, SIG_IGN);

    struct player p;
    memset(&p, 0, sizeof p);
    p.c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(p.c)) {
        fprintf(stderr, "%s: no X display\n", kName);
        return 1;
    }
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(p.c, &xcb_shape_id);
    p.hasShape = shape && shape->present;

    uint8_t in[2 * FP_MAX_MESSAGE_BYTES];
    size_t held = 0;
    for (;;) {
        struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0},
                                {xcb_get_file_descriptor(p.c), POLLIN, 0}};
        struct timespec wait, *timeout = NULL;
        if (p.playing) {
            const uint64_t wake = wakeAt(&p), now = nowUs();
            const uint64_t left = wake > now ? wake - now : 0;
            wait.tv_sec = (time_t)(left / 1000000u);
            wait.tv_nsec = (long)(left % 1000000u) * 1000;
            timeout = &wait;
        }
        if (ppoll(fds, 2, timeout, NULL) < 0 && errno != EINTR)
            return 1;

        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = read(STDIN_FILENO, in + held, sizeof in - held);
            if (n == 0)
                return 0;
            if (n < 0 && errno != EINTR && errno != EAGAIN)
                return 1;
            held += n > 0 ? (size_t)n : 0;
            for (;;) {
                fp_message m;
                size_t used = 0;
                const enum fp_result r = fp_decode(in, held, &m, &used);
                if (r == FP_NEED_MORE)
                    break;
                if (r == FP_BAD) {
                    fprintf(stderr, "%s: a message it does not take\n", kName);
                    return 2;
                }
                memmove(in, in + used, held - used);
                held -= used;
                if (m.type == FP_PLAY) {
                    play(&p, &m);
                } else {
                    p.playing = 0;
                    roundTrip(p.c);
                    const uint8_t stopped = FP_STOPPED;
                    if (write(STDOUT_FILENO, &stopped, 1) != 1)
                        return 0;
                }
            }
        }
        /* The player selects no events: what comes are errors about windows or pixmaps
         * the island let go of already; the island stops the player before it does. */
        xcb_generic_event_t* event;
        while ((event = xcb_poll_for_event(p.c)))
            free(event);
        if (xcb_connection_has_error(p.c)) {
            fprintf(stderr, "%s: the X connection closed\n", kName);
            return 1;
        }
        const uint64_t now = nowUs();
        if (p.playing && now >= wakeAt(&p))
            advance(&p, now);
    }
}
