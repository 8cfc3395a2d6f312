#!/usr/bin/env bash
# Every relative link and image of the project's Markdown files leads to a file that exists, and a
# link to a heading (#anchor) to a heading that is there, so that a moved page or a renamed
# section shows up here and not in a reader's browser. Links with a scheme (https:, mailto:) are
# not followed. Anchors are made as GitHub makes them: lower case, punctuation removed, blanks
# turned into hyphens.
# Usage: doc_links_test.sh SOURCE_DIR
set -euo pipefail
export LC_ALL=C.UTF-8

root=${1:?usage: $0 SOURCE_DIR}
cd "$root"

# The anchors of a Markdown file's headings, one a line (fenced code left out).
anchors() {
    awk '/^```/ { fenced = !fenced; next } !fenced && /^#+ / { sub(/^#+ +/, ""); print }' "$1" |
        sed -E 's/.*/\L&/; s/[^[:alnum:] _-]//g; s/ /-/g'
}

# The link targets of a Markdown file, as "LINE TARGET" (fenced code and code spans left out).
targets() {
    awk '/^```/ { fenced = !fenced; next } !fenced {
            line = $0
            gsub(/`[^`]*`/, "", line)
            while (match(line, /\]\([^) ]+\)/)) {
                print NR, substr(line, RSTART + 2, RLENGTH - 3)
                line = substr(line, RSTART + RLENGTH)
            }
        }' "$1"
}

mapfile -t pages < <(find . \( -name '.git' -o -name 'build*' -o -name 'dist' \) -prune -o -name '*.md' -print | sort)
[ "${#pages[@]}" -gt 0 ] || { echo "no Markdown files under $root" >&2; exit 1; }

broken=0
checked=0
for page in "${pages[@]}"; do
    dir=$(dirname "$page")
    while read -r line target; do
        case "$target" in
        *:*) continue ;;
        esac
        checked=$((checked + 1))
        path=${target%%#*}
        anchor=
        [ "$path" = "$target" ] || anchor=${target#*#}
        file=$page
        if [ -n "$path" ]; then
            file="$dir/$path"
            if [ ! -e "$file" ]; then
                echo "$page:$line: $target: no such file" >&2
                broken=$((broken + 1))
                continue
            fi
        fi
        if [ -n "$anchor" ]; then
            if [ -d "$file" ] || [[ "$file" != *.md ]]; then
                echo "$page:$line: $target: an anchor into a file that is no Markdown page" >&2
                broken=$((broken + 1))
            elif ! anchors "$file" | grep -qxF -- "$anchor"; then
                echo "$page:$line: $target: no heading with this anchor in $file" >&2
                broken=$((broken + 1))
            fi
        fi
    done < <(targets "$page")
done

echo "${#pages[@]} Markdown files, $checked relative links, $broken broken"
[ "$broken" -eq 0 ]
