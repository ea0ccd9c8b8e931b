#!/usr/bin/env bash
# CPU of the running program while the island pet walks along the closed island, under
# Xvfb's software rendering, beside the same closed island without the pet. The pet walks
# and plays its frames on the shared 30-a-second beat; the figure is what that costs.
# Each figure is the median of several runs of the program.
# Usage: pet_walk_bench.sh <path to Nimbrel> [seconds] [runs]
set -euo pipefail
nimbrel="$1"
seconds="${2:-8}"
runs="${3:-3}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../tests/e2e/common.sh"
e2e_enter xvfb "$@"
source "$here/frame_counter.sh"

slug=ember-cat
bundle="$here/../resources/pets/curated/$slug"
export NIMBREL_WEATHER_LOOPBACK_PORT=9

for run in $(seq "$runs"); do
    for pet in true false; do
        rm -rf "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
        mkdir -p "$XDG_CONFIG_HOME/Nimbrel" "$XDG_DATA_HOME/Nimbrel/pets/$slug"
        # What choosing a bundled pet leaves behind, as the pet's end-to-end test lays it.
        cp "$bundle/pet.json" "$bundle/sheet.png" "$XDG_DATA_HOME/Nimbrel/pets/$slug/"
        printf '{"settings.v1": {"language": "en", "petEnabled": %s, "agentSoundEnabled": false, "pokemonEnabled": false}, "petSelectedSlug": "%s", "welcome.seen.v1": true}\n' \
            "$pet" "$slug" >"$XDG_CONFIG_HOME/Nimbrel/defaults.json"
        move 100 700
        QT_LOGGING_RULES="$frame_rules" "$nimbrel" >"$work/log" 2>&1 &
        pid=$!
        pids+=("$pid")
        for _ in $(seq 300); do grep -q "App: started" "$work/log" && break; sleep 0.1; done
        grep -q "App: started" "$work/log" || fail "not started"
        sleep 3 # past the start-up's own frames
        measure "pet_$pet" "$seconds"
        kill "$pid"
        wait "$pid" 2>/dev/null || true
    done
done
echo "pet walk (Xvfb, $(renderer_label), median of $runs runs): closed island with the pet walking" \
     "$(median pet_true cpu) % of one core, $(median pet_true fps) frames/s;" \
     "without the pet $(median pet_false cpu) %, $(median pet_false fps) frames/s"
