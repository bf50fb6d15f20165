#!/usr/bin/env bash
# A missing picture stops start-up: the error names the file, no game window appears, and the
# exit status is non-zero once the error box is closed.
source "$(dirname "$0")/lib.bash"
start_x
rm "$GAME/Food/Carrot2.png"
"$GAME/munchfall" >"$WORK/game.out" 2>"$WORK/game.err" &
GAME_PID=$!
# The error box (a small window of its own) comes up; the 800 x 600 game window never does.
wait_for 30 has_viewable Munchfall || fail "no error box"
sleep 0.5
for id in $(viewable_windows Munchfall); do
  w=$(xwininfo -id "$id" | awk '/Width:/ {print $2}')
  [ "$w" != 800 ] || fail "the game window was shown"
  BOX=$id
done
WIN=$BOX
shot error-box
grep -q "Food/Carrot2.png" "$WORK/game.err" || fail "stderr does not name the file: $(cat "$WORK/game.err")"
xdotool key --window "$BOX" Return
status=0
wait_for 10 bash -c "! kill -0 $GAME_PID" || { xdotool key --window "$BOX" Escape; sleep 1; }
wait "$GAME_PID" || status=$?
GAME_PID=
[ "$status" -ne 0 ] || fail "exit status 0"
echo "ok: start-up failed with status $status: $(head -c 200 "$WORK/game.err")"
