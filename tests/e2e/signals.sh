#!/usr/bin/env bash
# SIGINT and SIGTERM end the game at once: in the menu, in a round (which is then not entered
# in the table), and while a message box is open.
source "$(dirname "$0")/lib.bash"
start_x

expect_gone() {  # what was running
  wait_for 5 bash -c "! kill -0 $GAME_PID" || fail "$1: the game is still running"
  wait "$GAME_PID" || true
  GAME_PID=
  echo "ok: $1"
}

start_game
kill -INT "$GAME_PID"
expect_gone "SIGINT in the menu"

start_game
xdotool mousemove --window "$WIN" 660 58 click 1
sleep 1.5
kill -TERM "$GAME_PID"
expect_gone "SIGTERM in a round"
if [ -f "$GAME/Records.dat" ]; then
  [ "$(stat -c %s "$GAME/Records.dat")" -eq 0 ] || fail "the round was entered in Records.dat"
fi

# A hover picture that is missing opens the game's error box over the menu.
rm "$GAME/GUI/Exit2.png"
start_game
# The pointer is moved off and onto Exit at every try: a move made before the window takes
# pointer events (a loaded machine) would otherwise never reach it.
wait_for 10 bash -c "xdotool mousemove --window $WIN 200 200 mousemove --window $WIN 668 282 && sleep 0.2 && import -window $WIN $WORK/box.png && convert $WORK/box.png -crop 1x1+400+300 -format '%[hex:p{0,0}]' info: | grep -qi FAECC8" \
  || fail "no error box over the menu"
cp "$WORK/box.png" "$ART/box.png"
kill -TERM "$GAME_PID"
expect_gone "SIGTERM with a box open"
