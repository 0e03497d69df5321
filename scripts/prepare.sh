# Sourced by run.sh and test.sh: installs missing Debian packages, configures and builds.
#   install_missing_packages <packages...>
#   configure_build <build folder> [extra cmake arguments...]
#   build_targets <build folder> [targets...]       (no targets: everything)
set -euo pipefail

# What building and running the programs needs, and what the tests need besides.
HX_PACKAGES="g++ cmake ninja-build qt6-base-dev qt6-charts-dev libqt6opengl6-dev nlohmann-json3-dev fonts-dejavu-core xvfb xauth x11-utils"
HX_TEST_PACKAGES="libbenchmark-dev python3-pyvisa desktop-file-utils appstream dpkg-dev file lintian help2man"
# The cross-build for Windows: its compiler, and wine to run its tests.
HX_WINDOWS_PACKAGES="g++-mingw-w64-x86-64 wine64"
hx_installed_packages=0

install_missing_packages() {
    local missing=()
    for package in "$@"; do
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
    hx_installed_packages=1
}

# Configures a new build folder, and an existing one again after packages were installed, so that
# what they bring is found.
configure_build() {
    local dir=$1
    shift
    [ -f "$dir/CMakeCache.txt" ] && [ "$hx_installed_packages" -eq 0 ] && return 0
    local log="$dir.log"
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >"$log" 2>&1 \
        || { cat "$log" >&2; return 1; }
}

build_targets() {
    local dir=$1
    shift
    local log="$dir.log"
    cmake --build "$dir" ${1:+--target "$@"} >"$log" 2>&1 || { cat "$log" >&2; return 1; }
}
