#!/usr/bin/env bash
# The Debian package as a user meets it: scripts/package builds it (from build/ when scripts/test
# left a Release tree there), apt-get installs it, the programs, manual pages, bash completion,
# desktop entry and curve file type are tried from the installed paths by a user with an empty
# home (nobody, when run as root), then apt-get purge removes it and nothing of it may be left.
# Needs root or password-less sudo; skips with the reason otherwise, or when rosettarium is
# installed already (it would be purged).
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/setup.sh"

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    if ! sudo -n true 2>/dev/null; then
        echo "Package test skipped: installing a package needs root or sudo without a password."
        exit 0
    fi
    sudo="sudo -n"
fi
if [[ "$(dpkg-query -W -f='${Status}' rosettarium 2>/dev/null)" == *installed* ]]; then
    echo "Package test skipped: rosettarium is installed on this machine, and the test would purge it."
    exit 0
fi

"$ROOT/scripts/package"
tree=$(package_tree)
version=$("$tree/cli/rosettarium-cli" --version)
version=${version#rosettarium-cli }
deb="$ROOT/dist/rosettarium_${version}_amd64.deb"

work=$(mktemp -d)
# The user of the checks below reaches its home inside.
chmod 755 "$work"
installed=""
cleanup() {
    [ -n "$installed" ] && DEBIAN_FRONTEND=noninteractive $sudo apt-get purge -y -qq rosettarium >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "Package test: $*" >&2
    exit 1
}

echo "Installing $deb"
# apt-get reads a local package only with a path; as root it notes that its sandbox user cannot
# read the file, which is harmless here.
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt-get install failed"; }
installed=yes
dpkg-query -L rosettarium | sort >"$work/files"

# as_user COMMAND...: runs COMMAND as a user with an empty home and no display.
home="$work/home"
mkdir -p "$home"
as_user() {
    local run=()
    if [ "$(id -u)" -eq 0 ]; then
        chown -R nobody:nogroup "$home"
        run=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    fi
    env -i PATH=/usr/bin:/bin HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
        LANG=C.UTF-8 "${run[@]}" "$@"
}

echo "Trying the installed programs"
[ "$(as_user /usr/bin/rosettarium-cli --version)" = "rosettarium-cli $version" ] || fail "rosettarium-cli --version"
as_user /usr/bin/rosettarium-cli render --formula '2*SIN(2*W)' --out "$home/klee.png"
[ "$(head -c 8 "$home/klee.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "render wrote no PNG"
# The PDF's labels need DejaVu Sans through fontconfig, which the package depends on.
as_user /usr/bin/rosettarium-cli render --formula '2*SIN(2*W)' --out "$home/klee.pdf"
[[ "$(pdffonts "$home/klee.pdf")" == *DejaVuSans* ]] || fail "the PDF does not embed DejaVu Sans"
as_user /usr/bin/rosettarium-cli curves add "Halbe Rose" --formula 'P*SIN(3*W)' --p 2 >/dev/null
as_user /usr/bin/rosettarium-cli curves export "$home/kurven.json" >/dev/null

for page in rosettarium rosettarium-cli; do
    path=$(as_user man -w "$page") || fail "man -w $page found nothing"
    [ "$path" = "/usr/share/man/man1/$page.1.gz" ] || fail "man -w $page gave $path"
    text=$(as_user man -P cat "$page" 2>"$work/man.log") || fail "man $page failed"
    [ ! -s "$work/man.log" ] || fail "man $page warns: $(cat "$work/man.log")"
    [[ "$text" == *"Rosettarium $version"* ]] || fail "man $page lacks the version"
done

completion=/usr/share/bash-completion/completions/rosettarium-cli
words=$(as_user bash -c 'source "$0"; COMP_WORDS=(rosettarium-cli re); COMP_CWORD=1; _rosettarium_cli; echo "${COMPREPLY[*]}"' "$completion")
[ "$words" = "render" ] || fail "completion of 're' gave '$words'"

# The window answers --help and --version without a display; offscreen it starts and keeps
# running until stopped.
[ "$(as_user /usr/bin/rosettarium --version)" = "rosettarium $version" ] || fail "rosettarium --version"
[[ "$(as_user /usr/bin/rosettarium --help)" == "usage: rosettarium "* ]] || fail "rosettarium --help"
status=0
as_user env QT_QPA_PLATFORM=offscreen timeout 5 /usr/bin/rosettarium >"$work/window.log" 2>&1 || status=$?
[ "$status" -eq 124 ] || { cat "$work/window.log" >&2; fail "the window ended with status $status before it was stopped"; }

# What a file manager sees: the curve file's type, and the window among its applications.
desktop-file-validate /usr/share/applications/rosettarium.desktop
type=$(as_user gio info -a standard::content-type "$home/kurven.json" | sed -n 's/.*content-type: //p')
[ "$type" = "application/x-rosettarium-curves" ] || fail "an exported curve file is of type '$type'"
echo '{"a": 1}' >"$home/other.json"
type=$(as_user gio info -a standard::content-type "$home/other.json" | sed -n 's/.*content-type: //p')
[ "$type" = "application/json" ] || fail "a plain JSON file is of type '$type'"
[[ "$(as_user gio mime application/x-rosettarium-curves)" == *rosettarium.desktop* ]] ||
    fail "rosettarium.desktop is not offered for curve files"
for size in 16 24 32 48 64 128 256; do
    icon=/usr/share/icons/hicolor/${size}x${size}/apps/rosettarium.png
    # Width and height from the PNG's header.
    [ "$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3*256+$4 "x" $7*256+$8}')" = "${size}x${size}" ] ||
        fail "$icon is not $size pixels square"
done

echo "Purging"
DEBIAN_FRONTEND=noninteractive $sudo apt-get purge -y -qq rosettarium >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt-get purge failed"; }
installed=""
left=()
while read -r path; do
    [ "$path" = "/." ] && continue
    if [ -d "$path" ] && [ ! -L "$path" ]; then
        # A folder stays only when another package owns it or holds something in it.
        [ -z "$(ls -A "$path")" ] && ! dpkg-query -S "$path" >/dev/null 2>&1 && left+=("$path")
    elif [ -e "$path" ] || [ -L "$path" ]; then
        left+=("$path")
    fi
done <"$work/files"
# What the triggers made from the package's files goes with them.
[ -e /usr/share/mime/application/x-rosettarium-curves.xml ] && left+=(/usr/share/mime/application/x-rosettarium-curves.xml)
grep -qs "rosettarium" /usr/share/applications/mimeinfo.cache && left+=("rosettarium in /usr/share/applications/mimeinfo.cache")
[ ${#left[@]} -eq 0 ] || fail "left after purge: ${left[*]}"
echo "Package test passed: $(wc -l <"$work/files") paths installed, used and purged"
