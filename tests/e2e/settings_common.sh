# Steps shared by the settings window's end-to-end scripts, sourced after common.sh and
# e2e_enter. They expect `$work/log` to hold Nimbrel's log and define `$wid` and the
# window's geometry (X, Y, WIDTH, HEIGHT) once the window is open.
# shellcheck shell=bash

settings_title="Settings — Nimbrel"

# Pixels of a region of the screen as "x y r g b" lines (x and y on the screen).
pixels() { # width height left top
    import -window root -crop "$1x$2+$3+$4" -depth 8 txt:- 2>/dev/null | sed -n '2,$p' |
        sed -E "s/^([0-9]+),([0-9]+):[^(]*\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3 \4 \5/" |
        awk -v L="$3" -v T="$4" '{ print $1 + L, $2 + T, $3, $4, $5 }'
}

# Opens the island and clicks its gear: the rightmost bright symbol in the island's top
# band. Leaves the window's id in $wid and its geometry in X, Y, WIDTH, HEIGHT.
open_settings() {
    move 960 12
    sleep 0.5
    move 960 40
    # The island grows from the middle: its gear has arrived once two looks agree.
    local gear="" seen=""
    for _ in $(seq 200); do
        sleep 0.3
        gear=$(pixels 700 30 960 4 | awk '$3 > 150 && $4 > 150 && $5 > 150 { if ($1 > x) { x = $1; y = $2 } }
                                          END { if (x) print x - 6, y }')
        [ -n "$gear" ] && [ "$gear" = "$seen" ] && break
        seen="$gear"
    done
    [ -n "$gear" ] && [ "$gear" = "$seen" ] || fail "no gear on the open island"
    move ${gear% *} ${gear#* }
    sleep 0.5
    xdotool click 1
    for _ in $(seq 600); do
        wid=$(xdotool search --onlyvisible --name "$settings_title" 2>/dev/null | head -1 || true)
        if [ -n "$wid" ]; then
            eval "$(xdotool getwindowgeometry --shell "$wid")"
            return 0
        fi
        sleep 0.1
    done
    fail "the settings window did not come up (gear at $gear)"
}

# Clicks a segment of a pill switcher and waits until it shows selected: the accent blue
# above its title.
select_segment() { # x y
    xdotool mousemove "$1" "$2" click 1
    for _ in $(seq 600); do
        pixel "$1" $(($2 - 10)) | awk -F, '$1 < 80 && $2 > 100 && $2 < 170 && $3 > 200 { ok = 1 }
                                  END { exit !ok }' && return 0
        sleep 0.1
    done
    fail "the segment at $1,$2 did not become selected"
}

# The Widgets tab (the middle of the tab bar) and one of its groups (0 "On island",
# 1 "In the nook", 2 "Tools", …: the segments of the group switcher).
open_widgets_group() { # group index
    select_segment $((X + 450)) $((Y + 25))
    select_segment $((X + 60 + $1 * 86)) $((Y + 78))
    sleep 0.3
}

# The y of row n (from 0) of the Widgets page's list, and the x of its switch and its title.
widget_row_y() { echo $((Y + 97 + 12 + $1 * 56 + 25)); }
widget_switch_x() { echo $((X + 249)); }
widget_title_x() { echo $((X + 120)); }
