#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The CTest fixture `pulseaudio`: a private PulseAudio daemon in DIR for the test programs that
# play and capture (tests/audio/PulseAudioDevice.h finds it through QUOKKA_TEST_PULSE_DIR).
#   pulse-fixture.sh start DIR    stops a daemon an interrupted run left, starts a fresh one
#   pulse-fixture.sh stop DIR
# Two 8 kHz mono null sinks: `spk` (the default output) and `mic`, whose monitor is the default
# input; an ALSA configuration in DIR/asound.conf routes every PCM to the daemon.
set -eu
action=$1
dir=$2

stop() {
  [ -f "$dir/pid" ] || return 0
  pid=$(cat "$dir/pid")
  rm -f "$dir/pid"
  # Only a pulseaudio of ours: the number may have been reused since an interrupted run.
  grep -q pulseaudio "/proc/$pid/cmdline" 2>/dev/null || return 0
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
}

case $action in
stop) stop; exit 0 ;;
start) ;;
*) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac

stop
rm -rf "$dir"
mkdir -p "$dir/home"
mkdir -m 700 "$dir/run"
cat >"$dir/test.pa" <<'PA'
load-module module-native-protocol-unix auth-anonymous=1
# norewinds=1: without it the monitor loses the start of each new stream.
load-module module-null-sink sink_name=spk format=s16le rate=8000 channels=1 norewinds=1
load-module module-null-sink sink_name=mic format=s16le rate=8000 channels=1 norewinds=1
set-default-sink spk
set-default-source mic.monitor
PA
printf 'pcm.!default { type pulse }\nctl.!default { type pulse }\n' >"$dir/asound.conf"
command -v pulseaudio >/dev/null || { echo "pulseaudio is not installed (Debian packages pulseaudio and pulseaudio-utils)" >&2; exit 1; }
export XDG_RUNTIME_DIR="$dir/run" HOME="$dir/home"
unset PULSE_SERVER
pulseaudio -n -F "$dir/test.pa" --daemonize=no --exit-idle-time=-1 --disallow-exit \
  --log-target=file:"$dir/pulse.log" </dev/null >/dev/null 2>&1 &
echo $! >"$dir/pid"
for _ in $(seq 100); do
  PULSE_SERVER="unix:$dir/run/pulse/native" pactl info >/dev/null 2>&1 && exit 0
  sleep 0.1
done
echo "pulseaudio did not start; see $dir/pulse.log" >&2
stop
exit 1
