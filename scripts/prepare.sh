# Sourced by run.sh and test.sh: installs missing Debian packages, configures and builds.
# prepare_build <build folder> [extra cmake arguments...]
set -euo pipefail

HX_PACKAGES="g++ cmake ninja-build qt6-base-dev qt6-charts-dev libqt6opengl6-dev fonts-dejavu-core libbenchmark-dev xvfb xauth x11-utils"

install_missing_packages() {
    local missing=()
    for package in $HX_PACKAGES; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    echo "Installing ${missing[*]} ..." >&2
    $sudo apt-get update -qq >/dev/null
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
}

prepare_build() {
    local dir=$1
    shift
    install_missing_packages
    local log="$dir.log"
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >"$log" 2>&1 \
            || { cat "$log" >&2; return 1; }
    fi
    cmake --build "$dir" >"$log" 2>&1 || { cat "$log" >&2; return 1; }
}
