# shellcheck shell=bash
# The CPU and wake-ups of a running process for the benchmark scripts (sourced), from the
# kernel's own counters of each of its threads: run time in nanoseconds (schedstat) and
# voluntary context switches (each one a sleep the thread woke from). Involuntary switches
# are left out: they count how often other work on a busy machine took the core away.
#
#   cost_snapshot PID FILE          notes every thread's counters in FILE
#   cost_snapshot_tree PID FILE     the same for PID and its child processes (a helper it
#                                   started counts as its own); each line ends with its pid
#   cost_only_children PID IN OUT   keeps the lines of such a snapshot of PID's children
#   cost_between BEFORE AFTER SECS  prints "CPU-% WAKEUPS/s" between two snapshots
#   cost_by_thread BEFORE AFTER SECS  the same for each thread name that woke ("name CPU-% W/s")
#   set_pin                         the pinning prefix, in PIN

cost_snapshot() {
    local pid="$1" out="$2" task
    : >"$out"
    for task in /proc/"$pid"/task/*; do
        awk -v tid="${task##*/}" 'FILENAME ~ /schedstat$/ {ns = $1}
            /^Name:/ {sub(/^Name:[ \t]*/, ""); gsub(/[ \t]+/, "_"); name = $0}
            /^voluntary_ctxt_switches:/ {sw = $2}
            END {if (ns != "") print tid, ns, sw + 0, name}' \
            "$task/schedstat" "$task/status" 2>/dev/null >>"$out" || true
    done
}

cost_snapshot_tree() {
    local pid="$1" out="$2" p task
    : >"$out"
    for p in "$pid" $(cat /proc/"$pid"/task/*/children 2>/dev/null); do
        for task in /proc/"$p"/task/*; do
            awk -v tid="${task##*/}" -v pid="$p" 'FILENAME ~ /schedstat$/ {ns = $1}
                /^Name:/ {sub(/^Name:[ \t]*/, ""); gsub(/[ \t]+/, "_"); name = $0}
                /^voluntary_ctxt_switches:/ {sw = $2}
                END {if (ns != "") print tid, ns, sw + 0, name, pid}' \
                "$task/schedstat" "$task/status" 2>/dev/null >>"$out" || true
        done
    done
}

cost_only_children() {
    awk -v pid="$1" '$5 != "" && $5 != pid' "$2" >"$3"
}

# A thread that ended between the two snapshots is left out; one that started counts whole.
cost_between() {
    awk -v s="$3" 'NR == FNR {ns[$1] = $2; sw[$1] = $3; next}
        {dns += $2 - ns[$1]; dsw += $3 - sw[$1]}
        END {printf "%.3f %.1f\n", 100 * dns / 1e9 / s, dsw / s}' "$1" "$2"
}

# Threads of the same name are added up; names that did not wake are left out.
cost_by_thread() {
    awk -v s="$3" 'NR == FNR {ns[$1] = $2; sw[$1] = $3; next}
        {dns[$4] += $2 - ns[$1]; dsw[$4] += $3 - sw[$1]}
        END {for (n in dsw) if (dsw[n] > 0)
            printf "%s %.3f %.2f\n", n, 100 * dns[n] / 1e9 / s, dsw[n] / s}' "$1" "$2" |
        sort -k3,3gr
}

# The median of the numbers given as arguments.
median_of() {
    printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {
        if (NR == 0) print "?"; else if (NR % 2) print v[(NR + 1) / 2];
        else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The CPUs to pin the programs under test to: NIMBREL_BENCH_CPUS when set ("none": not
# pinned), else the last two of this machine's when it has more than two and taskset exists.
bench_cpus() {
    if [ -n "${NIMBREL_BENCH_CPUS:-}" ]; then
        [ "$NIMBREL_BENCH_CPUS" = none ] || echo "$NIMBREL_BENCH_CPUS"
        return
    fi
    local n
    n=$(nproc)
    if [ "$n" -gt 2 ] && command -v taskset >/dev/null; then
        echo "$((n - 2)),$((n - 1))"
    fi
}

# The command prefix that pins a program to bench_cpus, in the array PIN (empty when not
# pinned): "${PIN[@]}" program & keeps $! the program's own process id.
set_pin() {
    local cpus
    cpus=$(bench_cpus)
    PIN=()
    [ -z "$cpus" ] || PIN=(taskset -c "$cpus")
}

# How busy the machine is: the other processes running or ready to run, from the load
# average's instantaneous count.
machine_load() {
    awk '{split($4, r, "/"); printf "%d runnable, load %s", r[1] - 1, $1}' /proc/loadavg
}
