#!/bin/bash
# The CPU the desktop game takes while it is played and while it is paused:
# kestrom runs under Xvfb at KESTROM_SCALE=3 for 20 seconds while xdotool moves
# the mouse, drags boxes and types test keys, then stands paused (F9) for 10
# seconds; the game's user and system time over each stretch is reported as a
# share of one core. The goals: under 10% playing, under 1% paused.
#
#   bench/desktop_cpu.sh [BUILD_DIR] [DATA_DIR]
#
# BUILD_DIR defaults to build/; without DATA_DIR a small data set is written
# into a temporary directory. Needs Xvfb and xdotool.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
game="$build/platform/desktop/kestrom"
seconds=20
paused_seconds=10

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

if [ -n "${2:-}" ]; then
  data=$(cd "$2" && pwd)
  cp -r "$data/." "$work/"
else
  mkdir -p "$work/ep"
  {
    head -c 60 /dev/zero
    for i in $(seq 0 255); do
      printf "\\x$(printf %02x $((i % 64)))\\x$(printf %02x $((i * 3 % 64)))\\x$(printf %02x $((i * 7 % 64)))"
    done
  } >"$work/game2.pal"
  : >"$work/ep/dir.dat"
  for n in $(seq 1 15); do
    solid_ep 5 7 $((100 + n)) "$work/ep/ship$n.ep"
    printf 'ship%d.ep\r\n' "$n" >>"$work/ep/dir.dat"
  done
  i=0
  for f in b2boom1 b2boom2 b2boom3 bboom1 bboom2 bboom3 iboom1k iboom2k iboom3k iboom4k \
           iboom5k iboom6k iboom7k; do
    solid_ep $((3 + i % 5)) $((3 + i % 5)) $((150 + i)) "$work/ep/$f.ep"
    i=$((i + 1))
  done
  solid_ep 320 200 3 "$work/ep/bgpic.ep"
fi

exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null & echo "pid $!")
read -r _ xvfb_pid <&3
read -r display <&3
export DISPLAY=":$display"

cd "$work"
KESTROM_SCALE=3 "$game" >"$work/out.txt" 2>"$work/err.txt" &
game_pid=$!
window=$(timeout 10 xdotool search --sync --name '^Kestrom' | head -1)
[ -n "$window" ] || { echo "desktop_cpu: no window appeared" >&2; exit 1; }
xdotool windowfocus --sync "$window"
xdotool mousemove --window "$window" 480 360 click 1

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
share() { awk -v t="$1" -v hz="$hz" -v ns="$2" 'BEGIN { printf "%.1f", t * 1e11 / hz / ns }'; }
# begin_stretch, then end_stretch WHAT: one line of the CPU taken in between.
begin_stretch() {
  start_game=$(cpu_ticks "$game_pid")
  start_x=$(cpu_ticks "$xvfb_pid")
  start_time=$(date +%s%N)
}
end_stretch() {
  local ns=$(($(date +%s%N) - start_time))
  local game=$(($(cpu_ticks "$game_pid") - start_game))
  local x=$(($(cpu_ticks "$xvfb_pid") - start_x))
  printf 'kestrom at scale 3, %s for %s s: %s%% of one core (the X server showing it: %s%%)\n' \
    "$1" "$(awk -v ns="$ns" 'BEGIN { printf "%.1f", ns / 1e9 }')" "$(share "$game" "$ns")" \
    "$(share "$x" "$ns")"
}

# Play: sweep the cursor about, drag a box, give an order, add ships, look at the map.
begin_stretch
end=$(($(date +%s) + seconds))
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
playing=$(end_stretch playing)

# Paused, the pointer moved over the window now and then.
xdotool key F9
sleep 1
case "$(xdotool getwindowname "$window")" in
  *paused*) ;;
  *) echo "desktop_cpu: the game did not pause" >&2; exit 1 ;;
esac
begin_stretch
end=$(($(date +%s) + paused_seconds))
while [ "$(date +%s)" -lt "$end" ]; do
  sleep 1
  xdotool mousemove_relative -- 5 5 mousemove_relative -- -5 -5
done
paused=$(end_stretch paused)
xdotool key F9 key Escape
wait "$game_pid" || true
game_pid=

machine=$(lscpu | sed -n 's/^Model name: *//p' | head -1)
printf 'machine: %s (%s cores)\n' "$machine" "$(nproc)"
echo "$playing"
echo "$paused"
