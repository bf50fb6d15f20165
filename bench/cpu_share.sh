#!/usr/bin/env bash
# The real game's CPU share, beside the floor, in one run: the game under a private Xvfb with
# openbox, sound mixed on SDL's dummy device, no input but what starts, pauses and scales the
# round. For each state, the CPU of the whole process (all its threads) as a share of one core
# and the main thread's wake-ups per second (the times it went to sleep and was woken, its
# voluntary context switches), over SECONDS_PER_STATE (default 20):
#   menu, round 1x, round fill (F11 on 1920 x 1080: 1440 x 1080), round paused, and on a
#   2560 x 1600 screen a round at 2x and then at 1x again; the floor is bench's present-only
#   program, a prebuilt frame shown 64 times a second.
# Usage: bench/cpu_share.sh build/game build/bench/munchfall_present_floor [OUT_DIR]
# Writes the table to OUT_DIR/cpu_share/cpu_share.txt (default build/bench-artifacts).
set -euo pipefail
game=$(realpath "$1")
floor=$(realpath "$2")
out=${3:-$(dirname "$game")/bench-artifacts}
here=$(cd "$(dirname "$0")" && pwd)
W=${SECONDS_PER_STATE:-20}
# The end-to-end tests' helpers: a private Xvfb, openbox, the game started from a copy.
set -- "$game" "$out"
TEST_NAME=cpu_share
source "$here/../tests/e2e/lib.bash"
export SDL_AUDIODRIVER=dummy
HZ=$(getconf CLK_TCK)

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
switches() {
  awk '/^voluntary_ctxt_switches/ { print $2 }' \
    "/proc/$1/task/$1/status"
}
rows=()
# Measures process $2 for W seconds as row $1.
measure() {  # name pid
  sleep 2  # settle
  local t0 s0 t1 s1
  t0=$(ticks "$2") s0=$(switches "$2")
  sleep "$W"
  t1=$(ticks "$2") s1=$(switches "$2")
  local row
  row=$(awk -v n="$1" -v a="$t0" -v b="$t1" -v c="$s0" -v d="$s1" -v hz="$HZ" -v w="$W" \
    'BEGIN { printf "%-22s %6.2f %% %8.0f /s", n, 100 * (b - a) / hz / w, (d - c) / w }')
  echo "$row"
  rows+=("$row")
}

# --- 1920 x 1080: menu, 1x, fill, paused, the floor -------------------------------------------
start_x 1920x1080
start_wm
start_game
measure "menu" "$GAME_PID"
xdotool mousemove --window "$WIN" 660 58 click 1  # New Game
xdotool mousemove --window "$WIN" 400 590         # off the buttons
measure "round 1x" "$GAME_PID"
xdotool key --window "$WIN" F11
measure "round fill 1440x1080" "$GAME_PID"
xdotool key --window "$WIN" F11
sleep 1
xdotool key --window "$WIN" p
measure "round paused" "$GAME_PID"
kill "$GAME_PID"
wait "$GAME_PID" 2>/dev/null || true
GAME_PID=
"$floor" &
FLOOR=$!
measure "floor (present only)" "$FLOOR"
kill "$FLOOR"
wait "$FLOOR" 2>/dev/null || true
kill "$WM_PID" "$XVFB_PID" 2>/dev/null || true
wait "$WM_PID" "$XVFB_PID" 2>/dev/null || true
WM_PID= XVFB_PID=
rm -f "$WORK/display"  # the next server writes its number there

# --- 2560 x 1600: the window opens at 2x; a round at 2x, then at 1x -----------------------------
start_x 2560x1600
start_wm
start_game
xdotool mousemove --window "$WIN" 1320 116 click 1  # New Game at 2x
xdotool mousemove --window "$WIN" 800 1180
measure "round 2x" "$GAME_PID"
xdotool key --window "$WIN" ctrl+minus
measure "round 1x (same server)" "$GAME_PID"

{
  echo "state                  CPU (one core)  main-thread wake-ups"
  printf '%s\n' "${rows[@]}"
  echo "($W s each, one run; $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
} | tee "$ART/cpu_share.txt"
