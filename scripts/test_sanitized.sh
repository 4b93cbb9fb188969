#!/usr/bin/env bash
# Builds everything with the address and undefined-behaviour sanitizers (clang, build-fuzz/, see
# scripts/sanitized_build.sh) and runs every test there, under a virtual X server when there is no
# display, like test.sh. Any finding stops the program that met it, so its test fails. Leaks
# inside the system's D-Bus and Mesa libraries are not the game's and are suppressed
# (scripts/lsan.supp); nothing else is.
#
#   bash scripts/test_sanitized.sh [CTEST_REGEX]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/sanitized_build.sh
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Mesa unloads its OpenGL driver before the leak check, which then cannot name the library its
# leaks come from; keeping the driver loaded lets the suppression file name it.
keep=()
driver=/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so
[ -f "$driver" ] && keep=(env "LD_PRELOAD=$driver")
run_tests=("${keep[@]}" ctest --test-dir build-fuzz --output-on-failure --parallel "${JOBS:-$(nproc)}")
[ $# -gt 0 ] && run_tests+=(-R "$1")
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 720x1280x24" "${run_tests[@]}"
else
  "${run_tests[@]}"
fi
