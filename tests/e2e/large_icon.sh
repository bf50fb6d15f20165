#!/usr/bin/env bash
# A window-icon picture far larger than any window system takes (2048 x 2048) is scaled down:
# the game starts and shows its menu instead of dying on an X error.
source "$(dirname "$0")/lib.bash"
start_x
convert -size 2048x2048 xc:'#3a7d2c' "$GAME/GUI/Icon.png"
cp "$GAME/GUI/Icon.png" "$GAME/OrcRight/Head1.png"  # the picture used where the icon is missing
start_game
sleep 1
kill -0 "$GAME_PID" || fail "the game died: $(cat "$WORK/game.err")"
shot menu
grep -q "X Error" "$WORK/game.err" && fail "X error: $(cat "$WORK/game.err")"
echo "ok: started with a 2048 px icon picture"
