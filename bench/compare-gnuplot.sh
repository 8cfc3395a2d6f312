#!/usr/bin/env bash
# Whole processes side by side: rosettarium-cli render of "2*SIN(2*W)" to a 759 x 690 PNG against
# gnuplot drawing the same polar curve (361 samples, the same accept rule, a polar grid) to a PNG of
# the same size with its png and pngcairo terminals, and to a PDF against its pdfcairo terminal. Every command writes a new file (its output is
# removed before each run); one more row has rosettarium-cli replace an existing PNG, which it first
# syncs to disk. The commands alternate, one timed run each per round (hyperfine), so that the
# drift of a shared machine falls on all of them alike. Then the 83 library curves to PNG in one
# process. Prints summary rows: the medians, the ratios and the peak memory (GNU time).
# Usage: bench/compare-gnuplot.sh ROSETTARIUM-CLI [ROUNDS]   (at least 20 rounds)
set -euo pipefail

cli=${1:?usage: $0 ROSETTARIUM-CLI [ROUNDS]}
rounds=${2:-20}
[ "$rounds" -ge 20 ] || { echo "$0: at least 20 rounds" >&2; exit 2; }
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/lib/gnuplot-frame.sh"
for terminal in png pngcairo pdfcairo; do
    size="759,690"
    extension=png
    # The PDF page of the same picture at 96 pixels an inch, as rosettarium-cli makes it.
    if [ "$terminal" = pdfcairo ]; then
        size="7.90625in,7.1875in"
        extension=pdf
    fi
    cat > "$work/$terminal.gp" <<EOF
set terminal $terminal size $size
set output '$work/gnuplot-$terminal.$extension'
$(gnuplot_polar_frame)
plot (2*sin(2*t) > 0 && 2*sin(2*t) <= 10 ? 2*sin(2*t) : NaN) with lines lw 2 lc rgb 'blue' notitle
EOF
done

names=(cli png pngcairo replace pdf pdfcairo)
commands=("$cli render --formula '2*SIN(2*W)' --out '$work/rosettarium.png'"
          "gnuplot '$work/png.gp'"
          "gnuplot '$work/pngcairo.gp'"
          "$cli render --formula '2*SIN(2*W)' --out '$work/replaced.png'"
          "$cli render --formula '2*SIN(2*W)' --out '$work/rosettarium.pdf'"
          "gnuplot '$work/pdfcairo.gp'")
# replaced.png stays: its first, uncounted run makes the file that every counted run replaces.
outputs=("$work/rosettarium.png" "$work/gnuplot-png.png" "$work/gnuplot-pngcairo.png" ""
         "$work/rosettarium.pdf" "$work/gnuplot-pdfcairo.pdf")
source "$(dirname "$0")/lib/alternate.sh"
run_alternating


peak_mb() {
    eval "/usr/bin/time -v ${commands[$1]}" 2>&1 > /dev/null |
        awk -F: '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }'
}

# The whole library in one process, into a fresh folder each time.
library_runs=5
hyperfine --shell=none --runs "$library_runs" --prepare "rm -rf $work/library" --export-json "$work/library.json" \
    "$cli render --curve all --out '$work/library/'" > /dev/null
library_s=$(jq '.results[0].median' "$work/library.json")
library_cpu_s=$(jq '.results[0].user + .results[0].system' "$work/library.json")

cli_ms=$(median_ms cli 1)
replace_ms=$(median_ms replace 1)
png_ms=$(median_ms png 1)
cairo_ms=$(median_ms pngcairo 1)
ratio_png=$(awk -v a="$cli_ms" -v b="$png_ms" 'BEGIN { printf "%.2f", a / b }')
ratio_cairo=$(awk -v a="$cli_ms" -v b="$cairo_ms" 'BEGIN { printf "%.2f", a / b }')
pdf_ms=$(median_ms pdf 1)
pdfcairo_ms=$(median_ms pdfcairo 1)
ratio_pdf=$(awk -v a="$pdf_ms" -v b="$pdfcairo_ms" 'BEGIN { printf "%.2f", a / b }')
verdict() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t ? "met" : "missed") }'; }
cli_mb=$(peak_mb 0)

echo "| rosettarium-cli render to a new PNG, whole process ($rounds runs) | $cli_ms ms |  |  |  |"
echo "| gnuplot, png terminal | $png_ms ms | rosettarium-cli = $ratio_png × | ≤ 0.2 × | $(verdict "$ratio_png" 0.2) |"
echo "| gnuplot, pngcairo terminal | $cairo_ms ms | rosettarium-cli = $ratio_cairo × |  |  |"
echo "| rosettarium-cli render replacing an existing PNG (synced to disk first) | $replace_ms ms |  |  |  |"
echo "| rosettarium-cli render to a new PDF, whole process ($rounds runs) | $pdf_ms ms |  |  |  |"
echo "| gnuplot, pdfcairo terminal | $pdfcairo_ms ms | rosettarium-cli = $ratio_pdf × | ≤ 0.15 × | $(verdict "$ratio_pdf" 0.15) |"
echo "| Peak memory (maximum resident set size) | rosettarium-cli render $cli_mb MB | gnuplot png $(peak_mb 1) MB, pngcairo $(peak_mb 2) MB | ≤ 8 MB | $(verdict "$cli_mb" 8) |"
printf '| The 83 library curves to PNG, one process (`render --curve all`, %d runs) | %.2f s (%.2f s CPU) |  | ≤ 1 s | %s |\n' \
    "$library_runs" "$library_s" "$library_cpu_s" "$(verdict "$library_s" 1)"
