# Sourced by scripts/demo and scripts/soak: a local Quokka network on 127.0.0.x and a station's
# config.ini pointed at it.

directory_address=127.0.0.2
master_address=127.0.0.3

# start_local_network BIN_DIR OUT_DIR [extra quokka-testnet options]: a directory host, one master
# with a few rooms and talking stations; stopped when the calling script exits, before the exit
# trap the caller had set.
start_local_network() {
  local bin=$1 net=$2
  shift 2
  mkdir -p "$net"
  rm -f "$net/services.ini"

  # Speech for one talking station when a synthesiser is at hand; the stations talk tones otherwise.
  local voice=()
  if command -v espeak-ng >/dev/null && command -v sox >/dev/null; then
    if espeak-ng -w "$net/speech-22k.wav" \
         "CQ CQ, this is the Quokka test network. One, two, three, four, five. Over." 2>/dev/null \
       && sox -q "$net/speech-22k.wav" -r 8000 -c 1 -b 16 -e signed-integer "$net/speech.wav"; then
      voice=(--wav "$net/speech.wav")
    fi
  fi

  "$bin/quokka-testnet" --out "$net" \
    --directory-address "$directory_address" --master-address "$master_address" \
    --room TEST --room LOCAL1 --room SPAIN:spain --room MEXICO:mexico --room ARGENTINA:argentina \
    "${voice[@]}" "$@" >"$net/testnet.log" 2>&1 &
  testnet_pid=$!
  # Stopped when the calling script exits, before what the caller had set to run then (a trap
  # of its own would otherwise be replaced, and the network started after it is then the one
  # thing that gets cleaned up).
  local earlier=""
  if [ -n "$(trap -p EXIT)" ]; then
    eval "set -- $(trap -p EXIT)"
    earlier=$3
  fi
  trap "stop_local_network${earlier:+; $earlier}" EXIT

  # quokka-testnet writes services.ini once everything listens.
  for _ in $(seq 100); do
    [ -f "$net/services.ini" ] && return 0
    if ! kill -0 "$testnet_pid" 2>/dev/null; then
      cat "$net/testnet.log" >&2
      exit 1
    fi
    sleep 0.1
  done
  echo "quokka-testnet did not come up; see $net/testnet.log" >&2
  exit 1
}

stop_local_network() {
  kill -TERM "$testnet_pid" 2>/dev/null || true
  wait "$testnet_pid" 2>/dev/null || true
}

# write_station_config FILE CALLSIGN AUTO_START(0|1) NET_DIR: a fresh station in the room TEST.
write_station_config() {
  cat >"$1" <<INI
[DEFAULTS]
myCall = $2
dmrID = 0
message = Quokka demo
master = $master_address
language = English
location = International

[AUTO]
chkbox_auto = $3
room = TEST

$(cat "$4/services.ini")
INI
}
