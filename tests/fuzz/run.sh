#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target (or those named) for SECONDS each, one after the other, starting from the
# seeds in corpus/<target>/. What a run finds is kept in WORK/<target>/ (growing corpus,
# artifacts/crash-* files, log), never in the repository; one line of figures per target is added
# to WORK/figures.tsv. Exit status 1 when a target found something.
#   tests/fuzz/run.sh BUILD_DIR [SECONDS] [TARGET...]
# A target whose source has a line `// Fuzz max_len: N` is fed inputs up to N bytes from the first
# run on (libFuzzer's default is 4096, grown slowly): the faults of the structural parsers so far
# needed inputs of 100 kB and more.
set -eu
build=$1
seconds=${2:-150}
shift $(( $# >= 2 ? 2 : $# ))
here=$(cd "$(dirname "$0")" && pwd)
work=${WORK:-$build/fuzz-work}
targets=${*:-$(cd "$here" && ls fuzz_*.cpp | sed 's/\.cpp$//')}
status=0
mkdir -p "$work"
for target in $targets; do
  mkdir -p "$work/$target/corpus" "$work/$target/artifacts"
  [ -d "$here/corpus/$target" ] && cp -n "$here/corpus/$target"/* "$work/$target/corpus/" 2>/dev/null || true
  length=$(sed -n 's|^// Fuzz max_len: *\([0-9]*\).*|\1|p' "$here/$target.cpp" | head -1)
  lengthOptions=${length:+-max_len=$length -len_control=0}
  echo "== $target ($seconds s${length:+, inputs up to $length bytes})"
  # Leaks are looked for at the end of each input; Qt keeps its plugin and codec caches for the
  # life of the process, which is not a leak.
  # shellcheck disable=SC2086
  if QT_QPA_PLATFORM=offscreen nice "$build/tests/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
       $lengthOptions -print_final_stats=1 -artifact_prefix="$work/$target/artifacts/" "$work/$target/corpus" \
       >"$work/$target/log" 2>&1; then
    result=clean
  else
    status=1
    result=FAILED
    echo "   FAILED: see $work/$target/log"; grep -E '^==[0-9]+==ERROR|SUMMARY|deadly signal|timeout|out-of-memory' "$work/$target/log" | head -5
  fi
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target/log" | tail -1)
  done_line=$(grep -E '^#[0-9]+.*(DONE|INITED)' "$work/$target/log" | tail -1)
  coverage=$(echo "$done_line" | sed -n 's/.* cov: \([0-9]*\).*/\1/p')
  features=$(echo "$done_line" | sed -n 's/.* ft: \([0-9]*\).*/\1/p')
  rate=$(echo "$done_line" | sed -n 's/.* exec\/s: \([0-9]*\).*/\1/p')
  rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$work/$target/log" | tail -1)
  inputs=$(ls "$work/$target/corpus" | wc -l)
  largest=$(ls -lS "$work/$target/corpus" | awk 'NR==2 {print $5}')
  findings=$(ls "$work/$target/artifacts" | wc -l)
  echo "   executions ${executions:-?}, edges ${coverage:-?}, features ${features:-?}, corpus $inputs (largest ${largest:-0} bytes), findings $findings"
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$target" "$seconds" "${length:-4096}" "${executions:-?}" \
    "${rate:-?}" "${coverage:-?}" "${features:-?}" "$inputs" "${largest:-0}" "${rss:-?}" "$findings" "$result" >>"$work/figures.tsv"
done
exit $status
