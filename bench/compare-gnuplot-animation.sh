#!/usr/bin/env bash
# Animations as whole processes: 101 frames of "Drehendes Kleeblatt" (P = 0 to 10 by 0.1, 759 x 690,
# polar grid) written by rosettarium-cli animate as GIF and as WebP, against gnuplot drawing the
# same curve with a polar grid for the same P values into an animated GIF
# (set terminal gif animate delay 5). Every process writes a new file. The commands alternate, one
# timed run each per round (hyperfine), so that the drift of a shared machine falls on all of them
# alike.
# Prints summary rows: medians, frames per second, file sizes and the ratios to gnuplot.
# Usage: bench/compare-gnuplot-animation.sh ROSETTARIUM-CLI [ROUNDS]   (at least 5 rounds)
set -euo pipefail

cli=${1:?usage: $0 ROSETTARIUM-CLI [ROUNDS]}
rounds=${2:-10}
[ "$rounds" -ge 5 ] || { echo "$0: at least 5 rounds" >&2; exit 2; }
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
frames=101

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/lib/gnuplot-frame.sh"
# R = 2*SIN(2*W+P), W in degrees and P in radians; the same accept rule (0 < R <= 10).
cat > "$work/animation.gp" <<EOF
set terminal gif animate delay 5 size 759,690
set output '$work/gnuplot.gif'
$(gnuplot_polar_frame)
r(t, p) = 2*sin(2*t + p*180/pi)
do for [i = 0:$((frames - 1))] {
    p = i / 10.0
    plot (r(t, p) > 0 && r(t, p) <= 10 ? r(t, p) : NaN) with lines lw 2 lc rgb 'blue' notitle
}
EOF

animate="$cli animate --curve 'Drehendes Kleeblatt' --p-from 0 --p-to 10 --p-step 0.1 --mode once --delay 50"
names=(gif webp gnuplot)
commands=("$animate --out '$work/rosettarium.gif'"
          "$animate --out '$work/rosettarium.webp'"
          "gnuplot '$work/animation.gp'")

outputs=("$work/rosettarium.gif" "$work/rosettarium.webp" "$work/gnuplot.gif")
source "$(dirname "$0")/lib/alternate.sh"
run_alternating

fps() { awk -v ms="$1" -v n="$frames" 'BEGIN { printf "%.0f", n / (ms / 1000) }'; }
kb() { awk -v b="$(stat -c %s "$1")" 'BEGIN { printf "%.0f", b / 1024 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

gif_ms=$(median_ms gif 0)
webp_ms=$(median_ms webp 0)
gnuplot_ms=$(median_ms gnuplot 0)
time_ratio=$(ratio "$gif_ms" "$gnuplot_ms")
size_ratio=$(ratio "$(stat -c %s "$work/rosettarium.gif")" "$(stat -c %s "$work/gnuplot.gif")")
time_met=$(awk -v r="$time_ratio" 'BEGIN { print (r <= 0.12 ? "met" : "missed") }')
size_met=$(awk -v r="$size_ratio" 'BEGIN { print (r <= 1 ? "met" : "missed") }')

echo "| rosettarium-cli animate, $frames frames to GIF, whole process ($rounds runs) | $gif_ms ms, $(fps "$gif_ms") frames/s | rosettarium-cli = $time_ratio × gnuplot | ≤ 0.12 × | $time_met |"
echo "| gnuplot, gif animate terminal | $gnuplot_ms ms, $(fps "$gnuplot_ms") frames/s |  |  |  |"
echo "| GIF size | rosettarium-cli $(kb "$work/rosettarium.gif") KB | gnuplot $(kb "$work/gnuplot.gif") KB = $size_ratio × | ≤ 1 × | $size_met |"
echo "| rosettarium-cli animate to lossless WebP | $webp_ms ms, $(fps "$webp_ms") frames/s, $(kb "$work/rosettarium.webp") KB |  |  |  |"
