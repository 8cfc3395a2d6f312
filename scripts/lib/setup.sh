# Shared by scripts/run and scripts/test: installs the Debian packages the build needs when
# any is missing (no network is touched otherwise) and configures and builds a tree.
# Source it; it defines ensure_packages and build_tree.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD_PACKAGES=(cmake make g++ pkg-config libgtest-dev libgmock-dev qt6-base-dev qt6-svg-dev qt6-translations-l10n libgl-dev
                fonts-dejavu-core fontconfig librsvg2-bin desktop-file-utils libicu-dev nlohmann-json3-dev
                libgif-dev libwebp-dev zlib1g-dev libcairo2-dev libgeos-dev poppler-utils clang-format-14)
# What scripts/package and the package test need besides: dpkg-shlibdeps, lintian, appstreamcli,
# man, gio (the curve files' type as a file manager sees it) and the updates of the MIME and
# desktop databases that run when the package is installed.
PACKAGE_PACKAGES=(dpkg-dev lintian appstream man-db libglib2.0-bin shared-mime-info desktop-file-utils)

# ensure_packages PACKAGE...: apt-get install the ones not yet installed.
ensure_packages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# build_tree DIR [CMAKE OPTIONS...] [-- TARGETS...]: configure (once) and build DIR.
build_tree() {
    local dir="$1"; shift
    local options=() targets=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do options+=("$1"); shift; done
    [ "${1:-}" = "--" ] && shift
    targets=("$@")
    cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release "${options[@]}" >/dev/null || return 1
    local target_args=()
    for target in "${targets[@]}"; do target_args+=(--target "$target"); done
    cmake --build "$dir" --parallel "$(nproc)" "${target_args[@]}"
}

# package_tree: the Release tree a package is made from: build/ when it is missing or a plain
# Release build (scripts/run and scripts/test make it so), else build-package/, configured once.
package_tree() {
    local cache="$ROOT/build/CMakeCache.txt"
    if [ ! -f "$cache" ] || { grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$cache" &&
        ! grep -qE '^(ROSETTARIUM_(SANITIZE|FUZZ|FORMULA_ONLY):BOOL=ON|ROSETTARIUM_STATIC_CLI:BOOL=OFF|CMAKE_CXX_FLAGS:STRING=.+)$' "$cache"; }; then
        echo "$ROOT/build"
    else
        echo "$ROOT/build-package"
    fi
}
