# Shared by the whole-process comparisons in bench/: the commands take turns, one timed run each per
# round (hyperfine), so that the drift of a shared machine falls on all of them alike. Source it
# after setting work (a scratch folder), rounds, and three arrays of the same length: names,
# commands and outputs (the file each command writes, removed before each of its timed runs so that
# it writes a new file; "" keeps it).

# A first round warms the file cache and is not counted; then each command's wall-clock seconds
# go to $work/NAME.times, one line a run.
run_alternating() {
    local i round k
    for i in "${!commands[@]}"; do
        hyperfine --shell=none --runs 1 "${commands[$i]}" > /dev/null
    done
    for ((round = 0; round < rounds; ++round)); do
        for ((k = 0; k < ${#commands[@]}; ++k)); do
            i=$(((round + k) % ${#commands[@]}))
            hyperfine --shell=none --runs 1 --prepare "rm -f ${outputs[$i]}" --export-json "$work/run.json" \
                "${commands[$i]}" > /dev/null
            jq '.results[0].times[0]' "$work/run.json" >> "$work/${names[$i]}.times"
        done
    done
}

# median_ms NAME DECIMALS: the median of NAME's runs in milliseconds.
median_ms() {
    sort -g "$work/$1.times" | awk -v d="$2" '{ t[NR] = $1 } END { m = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2; printf "%.*f", d, m * 1000 }'
}
