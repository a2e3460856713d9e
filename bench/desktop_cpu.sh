#!/bin/bash
# The CPU the desktop game takes: kestrom runs under Xvfb at each scale and
# with each way of scaling the picture, first played for a while (xdotool
# moves the mouse, drags boxes, gives orders and types test keys), then
# paused with F9 while the mouse still moves. The game's user and system time
# in each phase is reported as a share of one core, the X server's beside it.
#
#   bench/desktop_cpu.sh [BUILD_DIR] [DATA_DIR]
#
# BUILD_DIR defaults to build/; without DATA_DIR a small data set is written
# into a temporary directory. Needs Xvfb and xdotool. The environment picks
# what is measured:
#
#   SCALES="2 3 4"      the window scales (default: 3)
#   SCALERS="sdl own"   sdl: SDL's own scaling (KESTROM_OWN_SCALING=0);
#                       own: the game's, where SDL draws on the CPU (default: own)
#   PLAY_SECONDS=20     how long each game is played
#   PAUSE_SECONDS=10    how long it stays paused
#   PERF_DIR=DIR        also record each game's playing phase with perf into DIR
#
# The game gets the rest of the environment: KESTROM_SOUND=0 against 1 (with
# SDL_AUDIODRIVER=dummy where there is no sound card) shows what the sound costs.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
game="$build/platform/desktop/kestrom"
scales=${SCALES:-3}
scalers=${SCALERS:-own}
play_seconds=${PLAY_SECONDS:-20}
pause_seconds=${PAUSE_SECONDS:-10}

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "desktop_cpu: $tool is missing" >&2; exit 2; }
done
[ -x "$game" ] || { echo "desktop_cpu: no $game; build first" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A .ep picture of one colour: ten header bytes, the largest column and row
# as little-endian words, then the pixels.
solid_ep() {  # width height colour file
  local w=$1 h=$2 c=$3
  {
    printf 'BENCHPIC\0\0'
    printf "\\x$(printf %02x $(((w - 1) & 255)))\\x$(printf %02x $(((w - 1) >> 8)))"
    printf "\\x$(printf %02x $(((h - 1) & 255)))\\x$(printf %02x $(((h - 1) >> 8)))"
    head -c $((w * h)) /dev/zero | tr '\0' "\\$(printf %03o "$c")"
  } >"$4"
}

data="$work/data"
mkdir -p "$data"
if [ -n "${2:-}" ]; then
  cp -r "$(cd "$2" && pwd)/." "$data/"
else
  mkdir -p "$data/ep"
  {
    head -c 60 /dev/zero
    for i in $(seq 0 255); do
      printf "\\x$(printf %02x $((i % 64)))\\x$(printf %02x $((i * 3 % 64)))\\x$(printf %02x $((i * 7 % 64)))"
    done
  } >"$data/game2.pal"
  : >"$data/ep/dir.dat"
  for n in $(seq 1 15); do
    solid_ep 5 7 $((100 + n)) "$data/ep/ship$n.ep"
    printf 'ship%d.ep\r\n' "$n" >>"$data/ep/dir.dat"
  done
  i=0
  for f in b2boom1 b2boom2 b2boom3 bboom1 bboom2 bboom3 iboom1k iboom2k iboom3k iboom4k \
           iboom5k iboom6k iboom7k; do
    solid_ep $((3 + i % 5)) $((3 + i % 5)) $((150 + i)) "$data/ep/$f.ep"
    i=$((i + 1))
  done
  solid_ep 320 200 3 "$data/ep/bgpic.ep"
fi

exec 3< <(Xvfb -displayfd 1 -screen 0 1600x1200x24 -nolisten tcp 2>/dev/null & echo "pid $!")
read -r _ xvfb_pid <&3
read -r display <&3
export DISPLAY=":$display"

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
share() {  # ticks nanoseconds
  awk -v t="$1" -v hz="$hz" -v ns="$2" 'BEGIN { printf "%.2f", t * 1e11 / hz / ns }'
}

# Sets phase_game and phase_x: the shares of one core over the command's run.
measure() {
  local game0 x0 t0 ns
  game0=$(cpu_ticks "$game_pid")
  x0=$(cpu_ticks "$xvfb_pid")
  t0=$(date +%s%N)
  "$@"
  ns=$(($(date +%s%N) - t0))
  phase_game=$(share $(($(cpu_ticks "$game_pid") - game0)) "$ns")
  phase_x=$(share $(($(cpu_ticks "$xvfb_pid") - x0)) "$ns")
}

# Play: sweep the cursor about, drag a box, give an order, add ships, look at the map.
play() {
  local end=$(($(date +%s) + play_seconds))
  while [ "$(date +%s)" -lt "$end" ]; do
    xdotool mousemove_relative -- 120 40
    sleep 0.3
    xdotool mousedown 1 mousemove_relative -- -90 -60 mouseup 1
    sleep 0.3
    xdotool click 3 key s
    sleep 0.3
    xdotool keydown alt key Prior keyup alt
    sleep 0.3
    xdotool mousemove_relative -- -30 20
  done
}

# Paused: the host pointer still moves over the window.
paused() {
  local end=$(($(date +%s) + pause_seconds))
  while [ "$(date +%s)" -lt "$end" ]; do
    xdotool mousemove_relative -- 40 10
    sleep 0.5
    xdotool mousemove_relative -- -40 -10
    sleep 0.5
  done
}

machine=$(lscpu | sed -n 's/^Model name: *//p' | head -1)
printf 'machine: %s (%s cores); each game played %s s, then paused %s s\n' \
  "$machine" "$(nproc)" "$play_seconds" "$pause_seconds"
printf '%-6s %-8s %10s %10s %10s %10s\n' scale scaling playing 'X server' paused 'X server'

for scale in $scales; do
  for scaler in $scalers; do
    case $scaler in
      sdl) own=0 ;;
      own) own=1 ;;
      *) echo "desktop_cpu: unknown scaler $scaler (sdl or own)" >&2; exit 2 ;;
    esac
    run="$work/run-$scale-$scaler"
    cp -r "$data" "$run"
    (cd "$run" && KESTROM_SCALE=$scale KESTROM_OWN_SCALING=$own exec "$game" \
      >"$run/out.txt" 2>"$run/err.txt") &
    game_pid=$!
    window=$(timeout 10 xdotool search --sync --class '^kestrom$' | head -1)
    [ -n "$window" ] || { echo "desktop_cpu: no window appeared" >&2; exit 1; }
    xdotool windowfocus --sync "$window"
    xdotool mousemove --window "$window" $((160 * scale)) $((100 * scale)) click 1
    sleep 1
    perf_pid=
    if [ -n "${PERF_DIR:-}" ]; then
      mkdir -p "$PERF_DIR"
      perf record -g -o "$PERF_DIR/kestrom-$scale-$scaler.data" -p "$game_pid" \
        -- sleep "$play_seconds" >/dev/null 2>&1 &
      perf_pid=$!
    fi
    measure play
    playing=$phase_game
    playing_x=$phase_x
    [ -n "$perf_pid" ] && wait "$perf_pid" || true
    xdotool key F9
    sleep 1
    measure paused
    printf '%-6s %-8s %9s%% %9s%% %9s%% %9s%%\n' "$scale" "$scaler" "$playing" "$playing_x" \
      "$phase_game" "$phase_x"
    xdotool key Escape  # resumes and reaches the game, which ends
    sleep 0.5
    xdotool key Escape
    wait "$game_pid" || true
    game_pid=
  done
done
