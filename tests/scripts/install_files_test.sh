#!/usr/bin/env bash
# cmake --install puts what the desktop and the package need in their places: the desktop entry,
# the metainfo (valid, its newest release the program's version), the curve files' MIME type,
# the icon as SVG and drawn at every size of the hicolor theme, both manual pages with the
# program's version, the copyright file and the compressed changelog.
#   install_files_test.sh BUILD_DIR VERSION
set -uo pipefail
build=$1 version=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
share=$prefix/share
for file in applications/rosettarium.desktop metainfo/io.github.rosettarium.Rosettarium.metainfo.xml \
            mime/packages/rosettarium.xml icons/hicolor/scalable/apps/rosettarium.svg \
            doc/rosettarium/copyright doc/rosettarium/changelog.gz \
            lintian/overrides/rosettarium man/man1/rosettarium.1.gz man/man1/rosettarium-cli.1.gz; do
    [ -s "$share/$file" ] || fail "$file not installed"
done
for size in 16 24 32 48 64 128 256; do
    icon=$share/icons/hicolor/${size}x${size}/apps/rosettarium.png
    # Width and height from the PNG's header.
    got=$(od -An -tu1 -j16 -N8 "$icon" 2>/dev/null | awk '{print $3*256+$4 "x" $7*256+$8}')
    [ "$got" = "${size}x${size}" ] || fail "$icon is '$got', not ${size}x${size}"
done
for page in rosettarium rosettarium-cli; do
    gzip -dc "$share/man/man1/$page.1.gz" | head -1 | grep -qF "\"Rosettarium $version\"" ||
        fail "$page.1 does not carry version $version"
done
entry=$(gzip -dc "$share/doc/rosettarium/changelog.gz" | head -1)
[ "$entry" = "rosettarium ($version) unstable; urgency=medium" ] || fail "changelog begins '$entry'"
newest=$(grep -o '<release version="[^"]*"' "$share/metainfo/io.github.rosettarium.Rosettarium.metainfo.xml" | head -1)
[ "$newest" = "<release version=\"$version\"" ] || fail "the metainfo's newest release is '$newest', not $version"
grep -qx 'Exec=rosettarium %f' "$share/applications/rosettarium.desktop" || fail "the desktop entry takes no file"
grep -qx 'MimeType=application/x-rosettarium-curves;' "$share/applications/rosettarium.desktop" ||
    fail "the desktop entry names no curve file type"
if command -v appstreamcli >/dev/null; then
    # Screenshots are addresses on the web: not fetched. One pedantic note stays (an upper-case
    # letter in the id, as reverse-DNS ids of applications have it).
    out=$(appstreamcli validate --pedantic --no-net "$share/metainfo/io.github.rosettarium.Rosettarium.metainfo.xml" 2>&1) ||
        fail "appstreamcli: $out"
    notes=$(grep -E '^[EWIP]: ' <<<"$out" | grep -v 'cid-contains-uppercase-letter')
    [ -z "$notes" ] || fail "appstreamcli notes: $notes"
else
    echo "appstreamcli not installed (scripts/package installs it): the metainfo is not validated here"
fi
[ "$failures" -eq 0 ]
