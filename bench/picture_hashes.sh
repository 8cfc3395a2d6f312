#!/usr/bin/env bash
# Hashes of pictures beyond the default set, for checking that a speed-up changes no byte:
# families, long and far ranges, 0.1 degree steps, mirrored radii, scale 2, as PNG, SVG and PDF
# (the PDF's creation date replaced by a fixed one of the same length), and animations to GIF.
# Usage: bench/picture_hashes.sh ROSETTARIUM-CLI OUTDIR   writes the sha256 list to OUTDIR.sha
set -euo pipefail

cli=${1:?usage: $0 ROSETTARIUM-CLI OUTDIR}
out=${2:?usage: $0 ROSETTARIUM-CLI OUTDIR}
rm -rf "$out"
mkdir -p "$out"

n=0
picture() { # options...; one picture in each format
    n=$((n + 1))
    for format in png svg pdf; do
        "$cli" render "$@" --format "$format" --out "$out/p$n.$format" >/dev/null 2>&1 || true
    done
    if [ -f "$out/p$n.pdf" ]; then
        LC_ALL=C sed -E -i 's/CreationDate \(D:[0-9]{14}[^)]*\)/CreationDate (D:00000000000000Z)/' "$out/p$n.pdf"
    fi
}

for variant in "" "--negative mirror" "--scale 2" "--step 0.1" "--rotate --scheme dark"; do
    # shellcheck disable=SC2086 # the variant is a list of options
    {
        picture $variant --formula 'W' --from 0 --to 36000 --zoom 40
        picture $variant --formula '2*SIN(2*W)' --from 0 --to 36000
        picture $variant --formula '1+SIN(7*W/13)' --from -50000 --to -40000
        picture $variant --formula 'COS(5*W)' --from 1000000 --to 1000720
        picture $variant --formula 'SIN(W)+COS(3*W)' --from 1e9 --to '1e9+720'
        picture $variant --formula 'SIN(W)' --from -1e9 --to -999999000
        picture $variant --formula 'W/1000' --from 9000 --to 11000 --fit
        picture $variant --formula '2*SIN(P*W)' --family 0:5:50
        picture $variant --formula 'P*COS(W)+1' --family -3:3:20 --from -720 --to 720
        picture $variant --curve 'Drehendes Kleeblatt' --family 0:10:50 --step 0.1
        picture $variant --curve 'Archimedische Spirale' --from 0 --to 20000 --fit
        picture $variant --formula 'SIN(W*1.5)*5' --zoom -3
        picture $variant --formula 'W' --from 0 --to 3600 --zoom -2
        picture $variant --formula '1/SIN(W)' --from 0.1 --to 360
    }
done

"$cli" animate --curve 'Drehendes Kleeblatt' --p-from 0 --p-to 10 --p-step 0.1 --out "$out/a1.gif" >/dev/null 2>&1 || true
"$cli" animate --formula 'SIN(P*W)' --p-from 0 --p-to 3 --p-step 0.05 --step 0.1 --mode restart \
    --out "$out/a2.gif" >/dev/null 2>&1 || true
"$cli" animate --formula 'W/100' --from 0 --to 36000 --p-from 0 --p-to 1 --p-step 0.1 --scheme dark \
    --out "$out/a3.gif" >/dev/null 2>&1 || true
"$cli" animate --formula 'P*SIN(3*W)' --p-from 1 --p-to 2 --p-step 0.1 --size 300x200 \
    --out "$out/a4.gif" >/dev/null 2>&1 || true

(cd "$out" && find . -type f | sort | xargs sha256sum) >"$out.sha"
wc -l <"$out.sha"
