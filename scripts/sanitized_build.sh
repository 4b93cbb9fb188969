#!/usr/bin/env bash
# The clang build with the address and undefined-behaviour sanitizers and libFuzzer's coverage,
# in build-fuzz/, shared by the fuzzers (scripts/fuzz.sh) and the sanitized tests
# (scripts/test_sanitized.sh): configures it when missing, then builds the targets given (all
# when none), JOBS at a time (default: the cores).
#
#   bash scripts/sanitized_build.sh [TARGET]...
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=build-fuzz
if [ ! -f "$build/build.ninja" ]; then
  launcher=()
  command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # -O1 with line tables only, as sanitizer builds usually are: reports still name every file
  # and line, and the build and its links take far less time than with full debug info.
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DCMAKE_CXX_COMPILER="${FUZZ_CXX:-clang++-14}" "${launcher[@]}" -DQUIBBET_FUZZ=ON \
    -DQUIBBET_BENCH=OFF -DQUIBBET_WERROR=OFF >/dev/null
fi
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
cmake --build "$build" --parallel "${JOBS:-$(nproc)}" "${targets[@]}"
