#!/usr/bin/env bash
# The own curves' file under stress, through rosettarium-cli: adds killed at random moments, removes
# from a hard-linked file killed likewise, two writers at once, an unwritable folder, a full disk
# (tmpfs, and ext2, which cannot reserve space) and damaged files. Each ends with a file that parses
# and holds every curve whose add returned, or with the file unchanged.
# usage: curves_reliability.sh PATH-TO-ROSETTARIUM-CLI [KILLS] [KILLED-REMOVES]
set -uo pipefail

CLI=$1
KILLS=${2:-200}
WORK=$(mktemp -d)
MOUNTED=""
cleanup() {
    [ -n "$MOUNTED" ] && umount "$MOUNTED"
    rm -rf "$WORK"
}
KILLED_REMOVES=${3:-20}
trap cleanup EXIT
FAILURES=0

fail() {
    echo "FAIL: $*" >&2
    FAILURES=$((FAILURES + 1))
}

# use_data_folder DIR: the CLI's data folder becomes DIR/Rosettarium/rosettarium.
use_data_folder() {
    export XDG_DATA_HOME=$1
    FILE=$1/Rosettarium/rosettarium/curves.json
    mkdir -p "$(dirname "$FILE")"
}

# own_names: the own curves as listed; fails the check when the file has a problem.
own_names() {
    local errors
    errors=$("$CLI" curves --own 2>&1 >"$WORK/own") || return 1
    [ -z "$errors" ] || { echo "$errors" >&2; return 1; }
    sed 's/\town$//' "$WORK/own"
}

sigkill_during_adds() {
    use_data_folder "$WORK/kill"
    local log=$WORK/kill/returned i=0 loops=() group tries
    : >"$log"
    # Job control puts each loop into a process group of its own before it runs.
    set -m
    for ((kill = 1; kill <= KILLS; kill++)); do
        bash -c '
            i=$1
            while :; do
                "$0" curves add "K$i" --formula "SIN($i*W)" >/dev/null && echo "K$i" >>"$2"
                i=$((i + 1))
            done' "$CLI" "$((kill * 1000))" "$log" &
        local loop=$!
        loops+=("$loop")
        sleep "$(printf '0.%03d' $((RANDOM % 60 + 5)))"
        kill -KILL -- "-$loop" 2>/dev/null
        wait "$loop" 2>/dev/null
        if ! own_names >"$WORK/names"; then
            fail "after kill $kill the file does not parse"
            set +m
            return
        fi
        if [ -n "$(sort "$log" | comm -23 - <(sort "$WORK/names"))" ]; then
            fail "after kill $kill a curve whose add returned is missing"
            set +m
            return
        fi
    done
    set +m
    # A killed add may still be exiting (on a loaded machine, for a while): until it is gone, its
    # temporary belongs to a live writer and rightly stays.
    for group in "${loops[@]}"; do
        for ((tries = 0; tries < 400; tries++)); do
            kill -0 -- "-$group" 2>/dev/null || break
            sleep 0.05
        done
    done
    "$CLI" curves add Danach --formula W >/dev/null || fail "no add after the kills"
    local left
    left=$(find "$(dirname "$FILE")" -name '.curves.json.tmp*' | wc -l)
    [ "$left" = 0 ] || fail "$left temporary files left after the next add"
    echo "SIGKILL: $KILLS kills, $(wc -l <"$WORK/names") curves kept, every returned add among them"
}

# A big file with a second name (hard link), its removes killed at random moments: both names
# always hold a whole file, the second the old curves.
sigkill_during_removes_with_a_hard_link() {
    use_data_folder "$WORK/linked"
    awk 'BEGIN {
        printf "{\"format\": \"rosettarium-curves\", \"version\": 1, \"curves\": ["
        for (i = 1; i <= 40000; i++) printf "%s{\"name\": \"L%d\", \"formula\": \"SIN(%d*W)\"}", (i > 1 ? ", " : ""), i, i
        print "]}"
    }' >"$WORK/big.json"
    "$CLI" curves import "$WORK/big.json" >/dev/null || { fail "the big file cannot be imported"; return; }
    local kill torn=0
    set -m
    for ((kill = 1; kill <= KILLED_REMOVES; kill++)); do
        ln -f "$FILE" "$WORK/linked/second.json"
        "$CLI" curves remove "L$kill" >/dev/null 2>&1 &
        local remover=$!
        sleep "$(printf '0.%03d' $((RANDOM % 300 + 5)))"
        kill -KILL "$remover" 2>/dev/null
        wait "$remover" 2>/dev/null
        own_names >/dev/null || torn=$((torn + 1))
        XDG_DATA_HOME=$WORK/second "$CLI" curves import "$WORK/linked/second.json" >/dev/null 2>&1 ||
            torn=$((torn + 1))
        rm -rf "$WORK/second"
    done
    set +m
    [ "$torn" = 0 ] || fail "killed removes on a hard-linked file: $torn torn files"
    echo "SIGKILL during removes from a hard-linked 40 000-curve file: $KILLED_REMOVES kills, $torn torn files"
}

two_writers() {
    use_data_folder "$WORK/two"
    local writer
    for writer in A B; do
        (for i in $(seq 1 100); do "$CLI" curves add "$writer$i" --formula W >/dev/null || exit 1; done) &
    done
    wait
    local count
    count=$(own_names | wc -l)
    [ "$count" = 200 ] || fail "two writers: $count curves instead of 200"
    echo "Two writers: $count of 200 curves"
}

# expect_refused LABEL MESSAGE ARGS...: exit 1, MESSAGE on standard error, the file unchanged.
expect_refused() {
    local label=$1 message=$2
    shift 2
    cp "$FILE" "$WORK/before"
    "$@" >/dev/null 2>"$WORK/errors"
    local status=$?
    [ "$status" = 1 ] || fail "$label: exit $status instead of 1"
    grep -qF -- "$message" "$WORK/errors" || fail "$label: no message \"$message\": $(cat "$WORK/errors")"
    cmp -s "$FILE" "$WORK/before" || fail "$label: the file changed"
    echo "$label: exit $status, $(head -c 160 "$WORK/errors" | head -n 1)"
}

unwritable_folder() {
    use_data_folder "$WORK/locked"
    "$CLI" curves add Vorher --formula W >/dev/null
    local folder
    folder=$(dirname "$FILE")
    chmod 0755 "$WORK" "$WORK/locked" "$WORK/locked/Rosettarium" "$folder"
    chmod 0644 "$FILE"
    chmod 0666 "$FILE.lock"
    if [ "$(id -u)" = 0 ]; then
        # root writes anywhere: the change is made as another user.
        expect_refused "Unwritable folder" "kann nicht geschrieben werden" \
            setpriv --reuid=65534 --regid=65534 --clear-groups "$CLI" curves add Neu --formula W
    else
        chmod 0555 "$folder"
        expect_refused "Unwritable folder" "kann nicht geschrieben werden" "$CLI" curves add Neu --formula W
        chmod 0755 "$folder"
    fi
}

full_disk() {
    local disk=$WORK/disk
    mkdir -p "$disk"
    if mount -t tmpfs -o size=256k tmpfs "$disk" 2>/dev/null; then
        MOUNTED=$disk
        use_data_folder "$disk"
        for i in $(seq 1 20); do "$CLI" curves add "Eintrag $i" --formula W >/dev/null; done
        dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null
        expect_refused "Full disk (tmpfs)" "No space left on device" "$CLI" curves add Neu --formula W
        umount "$disk" && MOUNTED=""
    else
        # No file system to fill: a file size limit makes the write fail the same way.
        use_data_folder "$disk"
        for i in $(seq 1 20); do "$CLI" curves add "Eintrag $i" --formula W >/dev/null; done
        expect_refused "Full disk (file size limit)" "kann nicht geschrieben werden" \
            bash -c 'trap "" XFSZ; ulimit -f 1; exec "$0" curves add Neu --formula W' "$CLI"
    fi
}

# ext2 reserves no space ahead (no fallocate): a full disk there with a hard-linked curve file.
full_disk_without_reservation() {
    local disk=$WORK/ext2
    mkdir -p "$disk"
    truncate -s 4M "$WORK/ext2.img"
    if mkfs.ext2 -q -F "$WORK/ext2.img" >/dev/null 2>&1 && mount -o loop -t ext2 "$WORK/ext2.img" "$disk" 2>/dev/null; then
        MOUNTED=$disk
        use_data_folder "$disk"
        for i in $(seq 1 2000); do printf '{"name": "Eintrag %d", "formula": "W"},' "$i"; done |
            sed 's/^/{"format": "rosettarium-curves", "version": 1, "curves": [/; s/,$/]}/' >"$WORK/many.json"
        "$CLI" curves import "$WORK/many.json" >/dev/null
        ln -f "$FILE" "$disk/second.json"
        dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null
        expect_refused "Full disk (ext2, hard-linked file)" "No space left on device" \
            "$CLI" curves add Neu --formula W
        umount "$disk" && MOUNTED=""
    else
        echo "Full disk (ext2): skipped, no loop device can be mounted here"
    fi
}

damaged_files() {
    use_data_folder "$WORK/damaged"
    local good='{"format": "rosettarium-curves", "version": 1, "curves": [{"name": "Gut", "formula": "W"}'
    local long
    long=$(printf 'N%.0s' $(seq 1 10000))
    printf '%s]}' "$good" | head -c 50 >"$WORK/truncated"
    head -c 10485760 /dev/urandom >"$WORK/garbage"
    printf '%s]}' "${good/\"version\": 1/\"version\": 7}" >"$WORK/version"
    printf '%s, {"name": "Gut", "formula": "W"}]}' "$good" >"$WORK/duplicate"
    printf '%s, {"name": "%s", "formula": "W"}]}' "$good" "$long" >"$WORK/longname"
    printf '%s, {"name": "Gross", "formula": "W", "step": 1e400}]}' "$good" >"$WORK/overflow"
    local damage
    for damage in truncated:"kein gültiges JSON" garbage:"kein gültiges JSON" \
        version:"unbekannte Formatversion 7" duplicate:"der Name kommt schon" longname:"länger als 200 Zeichen (10000)" \
        overflow:'"step" ist zu groß (1e400)'; do
        cp "$WORK/${damage%%:*}" "$FILE"
        expect_refused "Damaged file (${damage%%:*})" "${damage#*:}" "$CLI" curves add Neu --formula W
    done
}

sigkill_during_adds
sigkill_during_removes_with_a_hard_link
two_writers
unwritable_folder
full_disk
full_disk_without_reservation
damaged_files

[ "$FAILURES" = 0 ] || { echo "$FAILURES failures" >&2; exit 1; }
echo "All reliability checks passed"
