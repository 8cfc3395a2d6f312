# Shared by the gnuplot comparisons in bench/: the polar frame gnuplot draws to match the plotting
# run's (361 samples over 0..360 degrees, the rim at 2.4, rings every 0.5 and rays every 15 degrees
# in red, no border or axes). Source it; gnuplot_polar_frame prints the settings.
gnuplot_polar_frame() {
    cat <<'FRAME'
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
FRAME
}
