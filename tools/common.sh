# Sourced by the commands in this folder and by CI. Progress goes to standard error.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

as_root() {
    if ((EUID == 0)); then "$@"; else sudo "$@"; fi
}

update_package_lists() {
    as_root apt-get update -qq >&2
}

# need PACKAGE...: installs the Debian packages that are missing.
need() {
    if ! command -v dpkg-query >/dev/null; then
        echo "This is not Debian; going on as if these were installed: $*" >&2
        return
    fi
    local package missing=()
    for package; do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed* ]] || missing+=("$package")
    done
    ((${#missing[@]} > 0)) || return 0
    echo "Installing ${missing[*]}" >&2
    update_package_lists
    as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get install -qq -y --no-install-recommends "${missing[@]}" >&2
}

# build NAME[:TARGET] [CMAKE_OPTION...]: brings build/NAME up to date, in silence when it already is.
build() {
    local folder=$ROOT/build/${1%:*} target=all
    [[ $1 != *:* ]] || target=${1#*:}
    shift
    need g++ cmake ninja-build
    if [[ ! -f $folder/build.ninja || $(cat "$folder/options" 2>/dev/null) != "$*" ]]; then
        cmake -S "$ROOT" -B "$folder" -G Ninja "$@" >/dev/null
        echo "$*" >"$folder/options"
    fi
    ninja -C "$folder" -j "$(nproc)" "$target" |
        sed -u '/^ninja: Entering directory/d; /^ninja: no work to do/d; /Re-checking globbed directories/d' >&2
}

# run_tests NAME [CTEST_OPTION...]
run_tests() {
    ctest --test-dir "$ROOT/build/$1" -j "$(nproc)" --output-on-failure --no-tests=error "${@:2}"
}
