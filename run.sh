#!/usr/bin/env bash
# ./run.sh [hx4400fp|hx8800fp] [Qt options...]: builds if needed and starts a program.
cd "$(dirname "$0")"
source scripts/prepare.sh
program=${1:-hx4400fp}
[ $# -gt 0 ] && shift
case "$program" in
    hx4400fp) binary=build/generic/hx4400fp ;;
    hx8800fp) binary=build/lxi/hx8800fp ;;
    *) echo "usage: ./run.sh [hx4400fp|hx8800fp]" >&2; exit 2 ;;
esac
prepare_build build
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
    echo "No display: run it as 'xvfb-run -a ./run.sh $program'." >&2
    exit 1
fi
exec "$binary" "$@"
