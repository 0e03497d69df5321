# Sourced by run.sh and test.sh: installs missing Debian packages, configures and builds, telling
# on standard error what each step does, how it gets on and how long it took.
#   install_missing_packages <packages...>
#   configure_build <build folder> [extra cmake arguments...]
#   build_targets <build folder> [targets...]       (no targets: everything)
#   run_step <title> <command...>                   (any other step, told the same way)
# Off a terminal a step tells its progress every HX_PROGRESS_SECONDS (5) seconds at most.
set -euo pipefail

# What building and running the programs needs, and what the tests need besides.
HX_PACKAGES="g++ cmake ninja-build qt6-base-dev qt6-charts-dev libqt6opengl6-dev nlohmann-json3-dev fonts-dejavu-core xvfb xauth x11-utils"
HX_TEST_PACKAGES="libbenchmark-dev python3-pyvisa desktop-file-utils appstream dpkg-dev file lintian help2man"
# The cross-build for Windows: its compiler, and wine to run its tests.
HX_WINDOWS_PACKAGES="g++-mingw-w64-x86-64 wine64"
hx_installed_packages=0
hx_progress_seconds=${HX_PROGRESS_SECONDS:-5}
hx_step_start=$SECONDS
hx_sudo=()

# The lines of the tools' output that only tell their progress.
hx_apt_progress='^(Downloading|Installing) [0-9]+%: |^\(Reading database|^(Selecting|Preparing|Unpacking|Setting up|Processing triggers)'
hx_cmake_progress='^-- '
hx_build_progress='^\[[0-9]+/[0-9]+\] |^-- |^ninja: no work to do'

install_missing_packages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    hx_sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        hx_sudo=(sudo)
        # Asks for the password now, before a progress line could cover the question.
        sudo -v || return 1
    fi
    run_step "Updating the package lists (apt-get update)" hx_apt update || return 1
    run_step "Installing ${missing[*]} (apt-get install)" \
        hx_apt install -y --no-install-recommends "${missing[@]}" || return 1
    hx_installed_packages=1
}

# Configures a new build folder, and an existing one again after packages were installed, so that
# what they bring is found.
configure_build() {
    local dir=$1
    shift
    [ -f "$dir/CMakeCache.txt" ] && [ "$hx_installed_packages" -eq 0 ] && return 0
    run_step "Configuring $dir/ (cmake)" hx_logged "$dir.log" "$hx_cmake_progress" \
        cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
}

build_targets() {
    local dir=$1
    shift
    run_step "Building ${*:-everything} in $dir/ (cmake --build)" \
        hx_logged "$dir.log" "$hx_build_progress" \
        env NINJA_STATUS='[%f/%t] ' cmake --build "$dir" ${1:+--target "$@"}
}

# Tells what a step does, runs it, and tells how long it took or that it failed.
run_step() {
    local title=$1 status=0
    shift
    echo "==> $title" >&2
    hx_step_start=$SECONDS
    "$@" || status=$?
    if [ "$status" -eq 0 ]; then
        echo "    done in $(hx_duration $((SECONDS - hx_step_start)))" >&2
    else
        echo "    failed after $(hx_duration $((SECONDS - hx_step_start)))" >&2
    fi
    return "$status"
}

hx_duration() {
    if [ "$1" -ge 60 ]; then
        echo "$(($1 / 60)) min $(($1 % 60)) s"
    else
        echo "$1 s"
    fi
}

# apt-get with its status lines ("dlstatus:1:18.2:Retrieving file 1 of 9") told as progress.
hx_apt() {
    "${hx_sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -qq -o APT::Status-Fd=1 "$@" 2>&1 \
        | sed -u -E -e 's/^dlstatus:[^:]*:([0-9]+)[.0-9]*:/Downloading \1%: /' \
            -e 's/^pmstatus:[^:]*:([0-9]+)[.0-9]*:/Installing \1%: /' \
        | hx_show_progress "$hx_apt_progress"
}

# Runs a tool with its whole output kept in the log and shown as hx_show_progress shows it.
hx_logged() {
    local log=$1 pattern=$2
    shift 2
    "$@" 2>&1 | tee "$log" | hx_show_progress "$pattern" \
        || { echo "The whole output is in $log." >&2; return 1; }
}

# Shows a tool's output on standard error as it comes. The lines that only tell its progress (those
# matching the pattern) share one status line on a terminal, with the step's time so far, ticking
# each second while the tool is quiet. Off a terminal the latest of them is told every few seconds
# at most (and the last one at the end), and again whenever the tool has been quiet that long.
# Every other line (an error, a warning) shows in full at once.
hx_show_progress() {
    local pattern=$1 line partial="" latest="" status told=-1000 untold=0
    local terminal=0 width=80 wait=()
    [ "$hx_progress_seconds" -gt 0 ] && wait=(-t "$hx_progress_seconds")
    if [ -t 2 ]; then
        terminal=1
        wait=(-t 1)
        width=$(tput cols 2>/dev/null || echo 80)
    fi
    while :; do
        status=0
        IFS= read -r "${wait[@]}" line || status=$?
        if [ "$status" -gt 128 ]; then # quiet for a while; a partial line waits for its end
            partial+=$line
            hx_tell_progress
            continue
        fi
        line=$partial$line
        partial=""
        if [ "$status" -ne 0 ] && [ -z "$line" ]; then
            break
        elif [[ $line =~ $pattern ]]; then
            latest=$line
            untold=1
            [ "$terminal" -eq 1 ] || [ $((SECONDS - told)) -ge "$hx_progress_seconds" ] \
                && hx_tell_progress
        else
            [ "$terminal" -eq 0 ] || printf '\r\033[K' >&2
            printf '%s\n' "$line" >&2
            [ "$terminal" -eq 0 ] || hx_tell_progress
        fi
        [ "$status" -eq 0 ] || break
    done
    if [ "$terminal" -eq 1 ]; then
        printf '\r\033[K' >&2
    elif [ "$untold" -eq 1 ]; then
        hx_tell_progress
    fi
}

# The status line of hx_show_progress, whose variables it uses.
hx_tell_progress() {
    local text
    text="    $(hx_duration $((SECONDS - hx_step_start))): ${latest:-working}"
    if [ "$terminal" -eq 1 ]; then
        printf '\r\033[K%s' "${text:0:width-1}" >&2
    else
        printf '%s\n' "$text" >&2
        told=$SECONDS
        untold=0
    fi
}
