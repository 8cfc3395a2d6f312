#!/usr/bin/env bash
# Animations as whole processes: 101 frames of "Drehendes Kleeblatt" (P = 0 to 10 by 0.1, 759 x 690,
# polar grid) written by rosettarium-cli animate as GIF and as WebP, against gnuplot drawing the
# same curve with a polar grid for the same P values into an animated GIF
# (set terminal gif animate delay 5). The commands alternate, one timed run each per round
# (hyperfine), so that the drift of a shared machine falls on all of them alike.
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

# R = 2*SIN(2*W+P), W in degrees and P in radians; the same accept rule (0 < R <= 10).
cat > "$work/animation.gp" <<EOF
set terminal gif animate delay 5 size 759,690
set output '$work/gnuplot.gif'
set polar
set angles degrees
set samples 361
set trange [0:360]
set size square
unset border
unset xtics
unset ytics
set rrange [0:2.4]
set rtics 0.5
set ttics 0,15
set grid polar 15 r lt 1 lc rgb 'red'
r(t, p) = 2*sin(2*t + p*180/pi)
do for [i = 0:$((frames - 1))] {
    p = i / 10.0
    plot (r(t, p) > 0 && r(t, p) <= 10 ? r(t, p) : NaN) with lines lw 2 lc rgb 'blue' notitle
}
