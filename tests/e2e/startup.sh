#!/usr/bin/env bash
# The real game starts under X: an 800 x 600 window named Munchfall showing the menu.
source "$(dirname "$0")/lib.bash"
start_x
start_game
geom=$(xwininfo -id "$WIN")
echo "$geom" | grep -q 'Width: 800' || fail "window width: $geom"
echo "$geom" | grep -q 'Height: 600' || fail "window height: $geom"

# The New Game button (200 x 100 at 560, 8, filled with GUI/NewGame1.png) is drawn: the middle
# of the button has the mean colour of the middle of its picture, and it stands out from the
# sky just left of it. Colours as "r g b", 0..255.
pic=$(convert "$GAME/GUI/NewGame1.png" -resize 200x100\! -crop 120x50+40+22 +repage -resize 1x1\! \
  -depth 8 -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)] %[fx:int(255*a)]' info:) ||
  fail "cannot read GUI/NewGame1.png"
set -- $pic
[ "$4" -ge 250 ] || fail "the middle of GUI/NewGame1.png is not opaque (alpha $4): nothing to compare with"
want="$1 $2 $3"
# Largest difference of one channel between two "r g b" colours.
rgb_dist() { awk -v a="$1" -v b="$2" 'BEGIN { split(a, p); split(b, q); d = 0
  for (i = 1; i <= 3; ++i) { e = p[i] - q[i]; if (e < 0) e = -e; if (e > d) d = e }; print d }'; }
btn= sky=
button_drawn() {
  shot menu
  btn=$(region_rgb "$ART/menu.png" 600 30 120 50)
  sky=$(region_rgb "$ART/menu.png" 530 10 28 90)
  [ "$(rgb_dist "$btn" "$want")" -le 12 ] && [ "$(rgb_dist "$btn" "$sky")" -ge 60 ]
}
wait_for 10 button_drawn || fail "New Game button not seen: button area $btn, its picture $want, sky beside $sky"
# The frame is a real scene, not a blank window.
sd=$(convert "$ART/menu.png" -colorspace Gray -format '%[fx:standard_deviation]' info:)
awk -v s="$sd" 'BEGIN { exit !(s > 0.02) }' || fail "screenshot looks blank (sd $sd)"
kill -0 "$GAME_PID" || fail "the game exited"
# Records.dat is made at start-up.
[ -f "$GAME/Records.dat" ] || echo "note: no Records.dat yet (made by the high-score load)"
echo "ok: window 800x600, menu shown (New Game $btn, its picture $want, sky $sky)"
