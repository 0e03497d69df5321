#!/usr/bin/env bash
# ./run.sh [hx4400fp|hx8800fp] [options...]: builds the programs if needed and starts one, on the
# simulated bench unless --visa or --drivers names the platform's libraries.
cd "$(dirname "$0")"
source scripts/prepare.sh
program=${1:-hx4400fp}
[ $# -gt 0 ] && shift
case "$program" in
    hx4400fp) binary=build/generic/hx4400fp ;;
    hx8800fp) binary=build/lxi/hx8800fp ;;
    *) echo "usage: ./run.sh [hx4400fp|hx8800fp]" >&2; exit 2 ;;
esac
install_missing_packages $HX_PACKAGES
configure_build build
build_targets build hx4400fp hx8800fp
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
    echo "No display: run it as 'xvfb-run -a ./run.sh $program'." >&2
    exit 1
fi
simulate=--simulate
for argument in "$@"; do
    case "$argument" in
        --visa | --visa=* | --drivers | --drivers=*) simulate= ;;
    esac
done
echo "==> Starting $binary${simulate:+ $simulate}${*:+ $*}" >&2
exec "$binary" ${simulate:+"$simulate"} "$@"
