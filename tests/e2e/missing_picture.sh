#!/usr/bin/env bash
# A missing picture stops start-up: the error names the file in a small box of the game's own
# (drawn with the bundled font, so it needs no X core fonts and no zenity), no game window
# appears, and the exit status is non-zero once the box is closed, whichever way it is closed.
source "$(dirname "$0")/lib.bash"
start_x
rm "$GAME/Food/Carrot2.png"

# Starts the game and waits for its box; sets BOX.
open_box() {
  "$GAME/munchfall" >"$WORK/game.out" 2>"$WORK/game.err" &
  GAME_PID=$!
  wait_for 30 has_viewable Munchfall || fail "no error box"
  BOX=
  for id in $(viewable_windows Munchfall); do
    w=$(xwininfo -id "$id" | awk '/Width:/ {print $2}')
    [ "$w" != 800 ] || fail "the game window was shown"
    BOX=$id
  done
}

# Waits for the game to end after the box was closed; fails if it does not, or ends with 0.
expect_end() {  # how it was closed
  wait_for 10 bash -c "! kill -0 $GAME_PID" || fail "$1: the game is still running"
  local status=0
  wait "$GAME_PID" || status=$?
  GAME_PID=
  [ "$status" -ne 0 ] || fail "$1: exit status 0"
  echo "ok: closed by $1, exit status $status"
}

open_box
WIN=$BOX
shot error-box
grep -q "Food/Carrot2.png" "$WORK/game.err" || fail "stderr does not name the file: $(cat "$WORK/game.err")"
# The box is the game's: its parchment colour fills most of it, and the text is dark on it.
share=$(color_share "$ART/error-box.png" '#FAECC8' 0 0 200 40)
awk -v s="$share" 'BEGIN { exit !(s > 0.5) }' || fail "the box is not drawn by the game (parchment $share)"
xdotool key --window "$BOX" Return
expect_end Return

open_box
xdotool key --window "$BOX" Escape
expect_end Escape

open_box
# OK is centred at the bottom of the box.
geom=$(xwininfo -id "$BOX")
w=$(echo "$geom" | awk '/Width:/ {print $2}')
h=$(echo "$geom" | awk '/Height:/ {print $2}')
xdotool mousemove --window "$BOX" $((w / 2)) $((h - 42)) click 1
expect_end "a click on OK"

open_box
kill -TERM "$GAME_PID"
expect_end SIGTERM

# A game folder far down a long path: the box wraps the path at its slashes, stays inside the
# screen and no wider than the game's window, and stderr still names the whole file.
DEEP="$WORK/$(printf 'a-rather-long-folder-name-%02d/' $(seq 1 12))"
DEEP=${DEEP%/}
mkdir -p "$DEEP"
mv "$GAME" "$DEEP/game"
GAME="$DEEP/game"
open_box
WIN=$BOX
shot error-box-long-path
import -window root "$ART/error-box-long-path-screen.png"
geom=$(xwininfo -id "$BOX")
w=$(echo "$geom" | awk '/Width:/ {print $2}')
x=$(echo "$geom" | awk '/Absolute upper-left X:/ {print $4}')
[ "$w" -le 800 ] || fail "the box is $w px wide"
[ "$x" -ge 0 ] && [ $((x + w)) -le 1024 ] || fail "the box at x $x, $w px wide, leaves the screen"
grep -qF "$GAME/Food/Carrot2.png" "$WORK/game.err" || fail "stderr does not name the whole path"
share=$(color_share "$ART/error-box-long-path.png" '#FAECC8' 0 0 200 40)
awk -v s="$share" 'BEGIN { exit !(s > 0.5) }' || fail "the long-path box is not drawn (parchment $share)"
xdotool key --window "$BOX" Return
expect_end "Return, on the long path's box"
