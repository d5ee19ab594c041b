#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target (or those named) for SECONDS each, one job, starting from the seeds in
# corpus/<target>/. What a run finds is kept in WORK/<target>/ (growing corpus, crash-* files,
# log), never in the repository.
#   tests/fuzz/run.sh BUILD_DIR [SECONDS] [TARGET...]
set -eu
build=$1
seconds=${2:-150}
shift $(( $# >= 2 ? 2 : $# ))
here=$(cd "$(dirname "$0")" && pwd)
work=${WORK:-$build/fuzz-work}
targets=${*:-$(cd "$here" && ls fuzz_*.cpp | sed 's/\.cpp$//')}
status=0
for target in $targets; do
  mkdir -p "$work/$target/corpus" "$work/$target/artifacts"
  [ -d "$here/corpus/$target" ] && cp -n "$here/corpus/$target"/* "$work/$target/corpus/" 2>/dev/null || true
  echo "== $target ($seconds s)"
  if QT_QPA_PLATFORM=offscreen "$build/tests/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=5 \
       -print_final_stats=1 -artifact_prefix="$work/$target/artifacts/" "$work/$target/corpus" \
       >"$work/$target/log" 2>&1; then
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb|^#[0-9]+.*DONE' "$work/$target/log" || true
  else
    status=1
    echo "   FAILED: see $work/$target/log"; grep -E '^==[0-9]+==ERROR|SUMMARY|deadly signal|timeout' "$work/$target/log" | head -5
  fi
done
exit $status
