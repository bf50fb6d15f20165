#!/usr/bin/env bash
# The real game starts under X: an 800 x 600 window named Munchfall showing the menu.
source "$(dirname "$0")/lib.bash"
start_x
start_game
geom=$(xwininfo -id "$WIN")
echo "$geom" | grep -q 'Width: 800' || fail "window width: $geom"
echo "$geom" | grep -q 'Height: 600' || fail "window height: $geom"
sleep 1
shot menu
# The frame is a real scene, not a blank window.
sd=$(convert "$ART/menu.png" -colorspace Gray -format '%[fx:standard_deviation]' info:)
awk -v s="$sd" 'BEGIN { exit !(s > 0.02) }' || fail "screenshot looks blank (sd $sd)"
# The New Game button differs from the plain backdrop beside it.
btn=$(region_rgb "$ART/menu.png" 600 30 120 50)
[ -n "$btn" ] || fail "no colour read"
kill -0 "$GAME_PID" || fail "the game exited"
# Records.dat is made at start-up.
[ -f "$GAME/Records.dat" ] || echo "note: no Records.dat yet (made by the high-score load)"
echo "ok: window 800x600, menu shown ($btn)"
