# shellcheck shell=bash
# One libFuzzer run judged by what it did, not by its exit status alone: a run passes only when it
# lasted the time asked, its run count can be read and is not zero, and it left no finding.
# Source it; it defines run_fuzz_target.

# run_fuzz_target NAME BINARY SECONDS OUT [FUZZER ARGUMENTS...]: runs BINARY for SECONDS with its
# corpus in OUT/corpus, findings in OUT/findings/ and its log in OUT/fuzz.log; prints one line
# and returns 1 when the run does not pass.
# Milliseconds: whole seconds of $SECONDS would count a run begun late in one second and ended
# early in the next as a whole second.
now_ms() { date +%s%3N; }

run_fuzz_target() {
    local name=$1 binary=$2 seconds=$3 out=$4
    shift 4
    mkdir -p "$out/corpus" "$out/findings"
    local log="$out/fuzz.log" started_ms exit_status=0
    started_ms=$(now_ms)
    touch "$out/started"
    "$binary" "$out/corpus" "$@" -max_total_time="$seconds" -artifact_prefix="$out/findings/" \
        -print_final_stats=1 >"$log" 2>&1 || exit_status=$?
    local elapsed_ms=$(($(now_ms) - started_ms)) runs findings problem=""
    local elapsed=$((elapsed_ms / 1000))
    runs=$(sed -n 's/^stat::number_of_executed_units: *\([0-9][0-9]*\)$/\1/p' "$log" | tail -n 1)
    findings=$(find "$out/findings" -type f -newer "$out/started" | wc -l)
    if [ "$findings" -gt 0 ]; then
        problem="a finding stopped it"
    elif [ "$exit_status" -gt 128 ]; then
        problem="killed by signal $((exit_status - 128)) (the kernel's out-of-memory killer sends 9)"
    elif [ -z "$runs" ]; then
        problem="its run count cannot be read"
    elif [ "$runs" -eq 0 ]; then
        problem="it ran no input"
    elif [ "$elapsed_ms" -lt $((seconds * 1000)) ]; then
        problem="it ran $elapsed s of the $seconds s asked"
    elif [ "$exit_status" -ne 0 ]; then
        problem="it exited with status $exit_status"
    fi
    echo "$name: ${runs:-?} runs in $elapsed s, $findings findings${problem:+: FAILED, $problem} (log: $log)"
    [ -z "$problem" ]
}
