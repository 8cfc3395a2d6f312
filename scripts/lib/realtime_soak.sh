#!/usr/bin/env bash
# The real-time soak's driver, run inside an X server (scripts/soak --real-time starts it under
# xvfb-run): starts the window, sets its animation going on its own timer and, for MINUTES, acts
# as a user would every second or so: types formulas and draws them, picks curves from the list,
# zooms, saves the picture (through the file dialog) and copies it. Samples the resident memory
# every few seconds into WORK/rss.txt and judges its growth after the first minute; the heap in use
# (through gdb, from the allocator's own count) is shown beside it, so that live objects can be
# told from pages the allocator keeps.
#   realtime_soak.sh PROGRAM MINUTES WORK
# SOAK_ACTIONS may name the actions to take in turn (formula curve zoom save copy), to find which
# of them memory grows with.
set -uo pipefail
program=$1 minutes=$2 work=$3

readonly SAMPLE_SECONDS=5
readonly WARM_UP_SECONDS=60
readonly ALLOWED_GROWTH_KIB=1024
# Places in the client area (left, top), as the window lays out its controls.
readonly FORMULA_FIELD=(120 55) DRAW_BUTTON=(124 232) SIMULATION_BUTTON=(72 268)
readonly ZOOM_IN_BUTTON=(193 299) ZOOM_OUT_BUTTON=(219 299)
readonly LIST_LEFT=100 LIST_TOP=328 LIST_ROW=14 LIST_ROWS=25
# A column of the picture whose first white pixel is the picture's top edge, below the menu bar.
readonly PICTURE_COLUMN=700
readonly FORMULAS=("2*SIN(2*W)" "W/100" "COS(3*W)+P" "EXP(SIN(W))-2*COS(4*W)" "1+P*SIN(5*W)/3" "SQRT(ABS(SIN(W)))*2")

"$program" >"$work/program.log" 2>&1 &
pid=$!
window=$(xdotool search --sync --onlyvisible --pid "$pid" --name '^Rosettarium$' | head -n 1)
xdotool windowmove "$window" 0 0
sleep 2

# The client area starts below the menu bar, whose height depends on the font.
import -window "$window" "$work/window.png"
client_top=$(convert "$work/window.png" -crop "1x200+$PICTURE_COLUMN+0" txt:- |
    sed -n 's/^0,\([0-9]*\):.*#FFFFFF.*/\1/p' | head -n 1)
if [ -z "$client_top" ]; then
    echo "FAIL: the picture's top edge was not found in the window" >&2
    kill "$pid"
    exit 1
fi

click() { # click LEFT TOP: a click at a place in the client area
    xdotool mousemove --window "$window" "$1" $(($2 + client_top)) click 1
}

# Without a window manager no one gives the focus back when a dialog closes.
keys() {
    xdotool windowfocus --sync "$window" key "$@"
}

declare -A done_count=()
act() {
    local action=$1
    case "$action" in
        formula)
            click "${FORMULA_FIELD[@]}"
            xdotool key ctrl+a type --delay 20 "${FORMULAS[RANDOM % ${#FORMULAS[@]}]}"
            click "${DRAW_BUTTON[@]}" ;;
        curve) click "$LIST_LEFT" $((LIST_TOP + LIST_ROW * (RANDOM % LIST_ROWS))) ;;
        zoom) if ((RANDOM % 2)); then click "${ZOOM_IN_BUTTON[@]}"; else click "${ZOOM_OUT_BUTTON[@]}"; fi ;;
        save)
            local file="$work/bild-$SECONDS.png"
            keys ctrl+s
            sleep 1
            xdotool type --delay 10 "$file"
            xdotool key Return
            sleep 1
            [ -s "$file" ] && done_count[written]=$((${done_count[written]:-0} + 1))
            rm -f "$file" ;;
        copy) keys ctrl+c ;;
    esac
    done_count[$action]=$((${done_count[$action]:-0} + 1))
}

rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null; }

# The allocator's bytes in use, in KiB: it prints its statistics to the program's standard error.
heap_in_use() {
    gdb -p "$pid" -batch -ex 'call (void) malloc_stats()' >/dev/null 2>&1
    sleep 1
    awk '/^Total \(incl. mmap\):/ { total = 1 } total && /^in use bytes/ { value = $5; total = 0 }
         END { print int(value / 1024) }' "$work/program.log"
}

click "${SIMULATION_BUTTON[@]}"
read -r -a actions <<<"${SOAK_ACTIONS:-formula curve zoom save copy curve zoom formula}"
started=$SECONDS next_sample=0 step=0
: >"$work/rss.txt"
while [ $((SECONDS - started)) -lt $((minutes * 60)) ]; do
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "FAIL: the window ended during the soak (log: $work/program.log)" >&2
        exit 1
    fi
    if [ $((SECONDS - started)) -ge "$next_sample" ]; then
        echo "$((SECONDS - started)) $(rss)" >>"$work/rss.txt"
        [ -z "${warm_heap:-}" ] && [ $((SECONDS - started)) -ge "$WARM_UP_SECONDS" ] && warm_heap=$(heap_in_use)
        next_sample=$((next_sample + SAMPLE_SECONDS))
    fi
    act "${actions[step++ % ${#actions[@]}]}"
    sleep 1
done
end_rss=$(rss)
end_heap=$(heap_in_use)
echo "$((SECONDS - started)) $end_rss" >>"$work/rss.txt"
kill "$pid"
wait "$pid" 2>/dev/null

warm_rss=$(awk -v warm="$WARM_UP_SECONDS" '$1 >= warm { print $2; exit }' "$work/rss.txt")
printf 'actions:'
for action in formula curve zoom save written copy; do printf ' %s %s,' "$action" "${done_count[$action]:-0}"; done
echo
echo "resident memory (KiB) every ${SAMPLE_SECONDS} s: $(awk '{ printf "%s ", $2 }' "$work/rss.txt")"
if [ -z "$warm_rss" ] || [ "$minutes" -lt 2 ]; then
    echo "run shorter than two minutes: growth after the first minute not judged"
    exit 0
fi
growth=$((end_rss - warm_rss))
echo "after the first minute: $warm_rss KiB, at the end: $end_rss KiB, growth: $growth KiB"
echo "heap in use after the first minute: $warm_heap KiB, at the end: $end_heap KiB, growth: $((end_heap - warm_heap)) KiB"
if [ "$growth" -gt "$ALLOWED_GROWTH_KIB" ]; then
    echo "FAIL: resident memory grew by more than $ALLOWED_GROWTH_KIB KiB"
    exit 1
fi
echo "PASS"
