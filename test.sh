#!/usr/bin/env bash
# ./test.sh [build folder] [extra cmake arguments...]: builds everything and runs every test,
# telling each step and its time on standard error. HX_BUILD_TARGETS builds only those targets,
# HX_CTEST_ARGS passes arguments to ctest.
cd "$(dirname "$0")"
source scripts/prepare.sh
dir=${1:-build}
[ $# -gt 0 ] && shift
install_missing_packages $HX_PACKAGES $HX_TEST_PACKAGES
configure_build "$dir" "$@"
build_targets "$dir" ${HX_BUILD_TARGETS:-}
cd "$dir"
run_step "Testing in $dir/ (ctest)" env QT_QPA_PLATFORM=offscreen \
    ctest --output-on-failure -j"$(nproc)" ${HX_CTEST_ARGS:-}
