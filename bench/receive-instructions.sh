#!/usr/bin/env bash
# Instructions per received frame on the receive thread, counted by callgrind: unlike CPU time,
# the count does not depend on the machine's load or on what waking a thread costs on it.
# Usage: bench/receive-instructions.sh path/to/bench_link
set -euo pipefail
bench=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
talk=10
table=$(cd "$work" && valgrind --tool=callgrind --separate-threads=yes "$bench" "$talk" 1 2>/dev/null)
frames=$(sed -n 's/^| frames played \/ matched to the master.s relay | \([0-9]*\) .*/\1/p' <<<"$table")
[ -n "$frames" ] && [ "$frames" -gt 0 ] || { echo "bench_link printed no frame count" >&2; exit 1; }

# The inclusive instruction count of a function, in the one thread profile that mentions both marks.
count() {
  local mark=$1 other_mark=$2 function=$3 file
  for file in "$work"/callgrind.out.*-*; do
    [ -f "$file.txt" ] || callgrind_annotate --inclusive=yes "$file" 2>/dev/null >"$file.txt"
    grep -qF "$mark" "$file.txt" && grep -qF "$other_mark" "$file.txt" || continue
    awk -v f="$function" 'index($0, f) { gsub(",", "", $1); print $1; exit }' "$file.txt"
    return
  done
}
per_frame() { awk -v n="${1:-0}" -v f="$frames" 'BEGIN { printf "%.0f", n / f }'; }

client=$(count 'ReceiveWorker::rxAudioStream()' 'ReceiveWorker::rxAudioStream()' 'ReceiveWorker::rxAudioStream()')
device=$(count 'ReceiveWorker::rxAudioStream()' 'ReceiveWorker::rxAudioStream()' 'Pa_WriteStream')
floor=$(count 'BareReceiver::run(' 'PaStream::write' 'BareReceiver::run(')

echo "### Receive thread, instructions per frame (callgrind, a station talking $talk s)"
echo
echo "| measure | instructions per frame |"
echo "|---|---|"
echo "| the client's receive thread (receive, dispatch, play, meter) | $(per_frame "$client") |"
echo "| of which PortAudio's write to the device | $(per_frame "$device") |"
echo "| a bare thread doing recvfrom and the same PortAudio write | $(per_frame "$floor") |"
echo
