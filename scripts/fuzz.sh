#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/*_fuzz.cpp) with clang into build-fuzz/ (scripts/sanitized_build.sh)
# and runs each one for SECONDS (default 60) on a copy of its seed corpus (fuzz/corpus/<target>/),
# JOBS at a time (default: the cores, at most 6). Prints the runs and the findings of every target; a finding
# (a crash, leak, timeout or memory blow-up) is kept as build-fuzz/findings/<target>/<kind>-<hash>
# with its report in build-fuzz/logs/<target>.log, and makes the script fail.
#
#   bash scripts/fuzz.sh [SECONDS]
#   FUZZ_TARGETS="coins receipt" bash scripts/fuzz.sh 600      # only these targets
#   build-fuzz/fuzz_coins build-fuzz/findings/coins/crash-...  # replays one finding
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
cores="$(nproc)"
jobs="${JOBS:-$((cores < 6 ? cores : 6))}"
build=build-fuzz

targets=()
if [ -n "${FUZZ_TARGETS:-}" ]; then
  read -r -a targets <<<"$FUZZ_TARGETS"
else
  for source in fuzz/*_fuzz.cpp; do
    name="$(basename "$source" _fuzz.cpp)"
    targets+=("$name")
  done
fi
JOBS="$jobs" bash scripts/sanitized_build.sh "${targets[@]/#/fuzz_}"

# Runs one target; its log ends with libFuzzer's "Done N runs" line.
# Each runs in a folder of its own: whatever files a target's inputs make (the command line's
# --timeline and --screenshot create theirs while their arguments are checked) land there.
run_target() {
  local name="$1"
  local root="$PWD/$build"
  local corpus="$root/corpus/$name" findings="$root/findings/$name" work="$root/work/$name"
  mkdir -p "$corpus" "$findings" "$root/logs" "$work"
  cp -n fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true
  (cd "$work" && "$root/fuzz_$name" "$corpus" -max_total_time="$seconds" -timeout=20 \
    -rss_limit_mb=2560 -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$findings/" \
    >"$root/logs/$name.log" 2>&1) || true
}

export -f run_target
export build seconds
echo "Fuzzing ${#targets[@]} targets for ${seconds} s each, ${jobs} at a time"
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_target {}'

status=0
printf '%-16s %12s %8s %9s  %s\n' target runs corpus findings ""
for name in "${targets[@]}"; do
  log="$build/logs/$name.log"
  runs="$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || true)"
  [ -z "$runs" ] && runs="$(grep -o '^#[0-9]*' "$log" | tail -1 | tr -d '#' || true)"
  entries="$(find "$build/corpus/$name" -type f | wc -l)"
  found="$(find "$build/findings/$name" -type f | wc -l)"
  note=""
  if [ "$found" -gt 0 ]; then
    status=1
    note="see $build/findings/$name/ and $log"
  elif ! grep -q 'Done [0-9]* runs' "$log"; then
    status=1
    note="did not finish; see $log"
  fi
  printf '%-16s %12s %8s %9s  %s\n' "$name" "${runs:-0}" "$entries" "$found" "$note"
done
exit "$status"
