/* The least a program can spend showing a looping sprite whose frames live on the X server:
 * one thread, no toolkit, that sleeps until the next frame change of the clip's own timing
 * and then makes that frame's pixmap its window's background and clears the window (one
 * write to the server, nothing back), as the wild encounter's window does. idle_bench.sh
 * measures it beside the program, so the program's idle cost per wake-up can be told apart
 * from what a wake-up itself costs on the machine.
 *
 * Usage: bench_frame_swap_floor <frame duration in ms>... (at least two, at most 48) */
#include <xcb/xcb.h>

#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { kMaxFrames = 48, kWidth = 120, kHeight = 100 };

static double nowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char** argv) {
    const int frames = argc - 1;
    if (frames < 2 || frames > kMaxFrames) {
        fprintf(stderr, "usage: %s <frame duration in ms>... (2 to %d)\n", argv[0], kMaxFrames);
        return 2;
    }
    int durations[kMaxFrames];
    for (int i = 0; i < frames; ++i) {
        durations[i] = atoi(argv[i + 1]);
        if (durations[i] < 1 || durations[i] > 60000) {
            fprintf(stderr, "%s: a frame lasts 1 to 60000 ms\n", argv[0]);
            return 2;
        }
    }
    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "%s: no X display\n", argv[0]);
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 0};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 100, 100, kWidth, kHeight, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values);
    const char* title = "frame floor";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        (uint32_t)strlen(title), title);
    xcb_pixmap_t pixmaps[kMaxFrames];
    const xcb_gcontext_t gc = xcb_generate_id(c);
    for (int i = 0; i < frames; ++i) {
        pixmaps[i] = xcb_generate_id(c);
        xcb_create_pixmap(c, screen->root_depth, pixmaps[i], window, kWidth, kHeight);
        if (i == 0)
            xcb_create_gc(c, gc, pixmaps[0], 0, NULL);
        const uint32_t colour = 0x203040u + 0x101010u * (uint32_t)i;
        xcb_change_gc(c, gc, XCB_GC_FOREGROUND, &colour);
        const xcb_rectangle_t all = {0, 0, kWidth, kHeight};
        xcb_poly_fill_rectangle(c, pixmaps[i], gc, 1, &all);
    }
    xcb_map_window(c, window);
    xcb_flush(c);

    double due = nowMs();
    for (int i = 0;; i = (i + 1) % frames) {
        xcb_change_window_attributes(c, window, XCB_CW_BACK_PIXMAP, &pixmaps[i]);
        xcb_clear_area(c, 0, window, 0, 0, 0, 0);
        xcb_flush(c);
        due += durations[i];
        /* The window selects no events: only a closed connection ends the wait early. */
        for (double left = due - nowMs(); left > 0; left = due - nowMs()) {
            struct pollfd fd = {xcb_get_file_descriptor(c), POLLIN, 0};
            if (poll(&fd, 1, (int)(left + 0.999)) > 0 && xcb_connection_has_error(c))
                return 0;
            xcb_generic_event_t* event;
            while ((event = xcb_poll_for_event(c)))
                free(event);
            if (xcb_connection_has_error(c))
                return 0;
        }
    }
}
