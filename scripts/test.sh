#!/usr/bin/env bash
# Builds everything and runs every test. Without a display the tests run under a virtual X
# server (Xvfb, software OpenGL), so the window-mode tests run too.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
run_tests=(ctest --test-dir build --output-on-failure --parallel "$(nproc)")
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 720x1280x24" "${run_tests[@]}"
else
  "${run_tests[@]}"
fi
