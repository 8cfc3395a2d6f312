#!/usr/bin/env bash
# scripts/fuzz's judgement of one run (run_fuzz_target): a broken dictionary, a killed fuzzer, a
# short run and an unreadable run count fail; a whole clean run passes.
#   fuzz_run_test.sh stub       against a stand-in that behaves as libFuzzer does in each case
#   fuzz_run_test.sh libfuzzer  against a real libFuzzer target built here with clang, for 1 s
#                               (exits 77, skipped, when clang cannot build one)
set -uo pipefail
source "$(dirname "$0")/../../scripts/lib/fuzzrun.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect PASS|FAIL TEXT NAME BINARY SECONDS [ARGUMENTS...]: runs the target, checks the outcome and
# that the printed line contains TEXT.
expect() {
    local wanted=$1 text=$2 name=$3
    shift 3
    local line outcome=PASS
    line=$(run_fuzz_target "$name" "$1" "$2" "$work/$name" "${@:3}") || outcome=FAIL
    if [ "$outcome" = "$wanted" ] && [[ "$line" == *"$text"* ]]; then
        echo "ok   $name: $line"
    else
        echo "FAIL $name: wanted $wanted with \"$text\", got $outcome: $line"
        failures=$((failures + 1))
    fi
}

stub_cases() {
    local stub="$work/stub"
    # The stand-in reads its case from STUB_CASE and the time from -max_total_time=, as libFuzzer does.
    cat >"$stub" <<'STUB'
#!/usr/bin/env bash
seconds=0
for arg in "$@"; do case "$arg" in -max_total_time=*) seconds=${arg#*=};; esac; done
stats() { echo "Done $1 runs in $seconds second(s)"; echo "stat::number_of_executed_units: $1"; }
case "$STUB_CASE" in
    clean) sleep "$seconds"; stats 1234 ;;
    broken-dictionary) echo "ParseDictionaryFile: error in line 1"; exit 1 ;;
    killed) echo "INFO: Running with entropic power schedule"; kill -9 $$ ;;
    short) stats 17 ;;
    no-count) sleep "$seconds"; echo "Done ? runs" ;;
    nothing-run) sleep "$seconds"; stats 0 ;;
esac
STUB
    chmod +x "$stub"
    STUB_CASE=clean expect PASS "1234 runs" clean "$stub" 1
    STUB_CASE=broken-dictionary expect FAIL "run count cannot be read" broken-dictionary "$stub" 1
    STUB_CASE=killed expect FAIL "killed by signal 9" killed "$stub" 1
    STUB_CASE=short expect FAIL "ran 0 s of the 1 s asked" short "$stub" 1
    STUB_CASE=no-count expect FAIL "run count cannot be read" no-count "$stub" 1
    STUB_CASE=nothing-run expect FAIL "ran no input" nothing-run "$stub" 1
}

libfuzzer_cases() {
    local fuzzer="$work/fuzzer"
    # Finds every input a crash when FUZZ_CRASH is set.
    cat >"$work/fuzzer.cpp" <<'SOURCE'
#include <cstddef>
#include <cstdint>
#include <cstdlib>
extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t)
{
    if (std::getenv("FUZZ_CRASH"))
        std::abort();
    return 0;
}
SOURCE
    if ! clang++ -fsanitize=fuzzer "$work/fuzzer.cpp" -o "$fuzzer" 2>"$work/clang.log"; then
        echo "skipped: clang cannot build a libFuzzer target here: $(head -n 1 "$work/clang.log")"
        exit 77
    fi
    printf '"SIN("\n' >"$work/good.dict"
    printf 'SIN( without its quotes\n' >"$work/broken.dict"
    expect PASS " runs in " real-clean "$fuzzer" 1 -dict="$work/good.dict"
    expect FAIL "run count cannot be read" real-broken-dictionary "$fuzzer" 1 -dict="$work/broken.dict"
    FUZZ_CRASH=1 expect FAIL "1 findings" real-finding "$fuzzer" 1 -dict="$work/good.dict"
}

case "${1:-}" in
    stub) stub_cases ;;
    libfuzzer) libfuzzer_cases ;;
    *) echo "usage: fuzz_run_test.sh stub|libfuzzer" >&2; exit 2 ;;
esac
[ "$failures" -eq 0 ]
