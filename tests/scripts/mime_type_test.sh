#!/usr/bin/env bash
# The curve files' MIME type as a file manager finds it (GLib's guess over a MIME database built
# from the system's types and ours): a file the program exported is a curve file, any other JSON
# stays application/json. Exits 77 (skipped) without update-mime-database or gio.
set -uo pipefail
source_dir=$1
for tool in update-mime-database gio; do
    command -v "$tool" >/dev/null || { echo "$tool not installed"; exit 77; }
done
[ -f /usr/share/mime/packages/freedesktop.org.xml ] || { echo "no freedesktop.org.xml"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$work/mime/packages/"
cp "$source_dir/app/resources/rosettarium-mime.xml" "$work/mime/packages/rosettarium.xml"
update-mime-database "$work/mime" 2>/dev/null || { echo "FAIL: update-mime-database"; exit 1; }

failures=0
# check NAME EXPECTED CONTENT
check() {
    printf '%b' "$3" >"$work/$1"
    local type
    type=$(XDG_DATA_HOME="$work/none" XDG_DATA_DIRS="$work" gio info -a standard::content-type "$work/$1" |
           sed -n 's/.*content-type: //p')
    if [ "$type" != "$2" ]; then
        echo "FAIL: $1 is '$type', expected $2"
        failures=$((failures + 1))
    fi
}
exported='{\n  "format": "rosettarium-curves",\n  "version": 1,\n  "curves": []\n}\n'
check kurven.json application/x-rosettarium-curves "$exported"
check "Meine Kurven.JSON" application/x-rosettarium-curves "$exported"
check other.json application/json '{"format": "geojson", "a": 1}\n'
check array.json application/json '[1, 2, 3]\n'
# Without the ending the content still tells.
check kurven application/x-rosettarium-curves "$exported"
[ "$failures" -eq 0 ]
