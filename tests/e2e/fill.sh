#!/usr/bin/env bash
# Fullscreen that fills, with the default settings (scaling = "fill"), on a 1920 x 1080 screen
# with a window manager: F11 shows the scene at 1440 x 1080, centred between black bars left and
# right, sharp (pixels blended only at their edges), and the pointer lands on a button where it
# is shown; a window resized by the window manager fills its new size the same way.
source "$(dirname "$0")/lib.bash"
SCREEN_W=1920 SCREEN_H=1080
BUTTONS=(560 10 240 310)  # the menu buttons, in scene coordinates: x y w h

start_x "${SCREEN_W}x${SCREEN_H}"
start_wm
"$GAME/munchfall-sim" --folder "$GAME" --shot "0:$ART/00-scene.png" || fail "the runner failed"
start_game

# Pixels of the menu buttons more than a blend away from the composed scene (of 74 400); a
# lower scale blends more of its pixels (FUZZ).
FUZZ=3%
buttons_differ() {  # unscaled-file
  convert "$ART/00-scene.png" -alpha off -crop "${BUTTONS[2]}x${BUTTONS[3]}+${BUTTONS[0]}+${BUTTONS[1]}" +repage "$WORK/a.png"
  convert "$1" -alpha off -crop "${BUTTONS[2]}x${BUTTONS[3]}+${BUTTONS[0]}+${BUTTONS[1]}" +repage "$WORK/b.png"
  { compare -metric AE -fuzz "$FUZZ" "$WORK/a.png" "$WORK/b.png" null: 2>&1 || true; } | cut -d' ' -f1 | cut -d. -f1
}
# Takes screenshot NAME until the scene at (x, y), w x h, sampled back, shows the menu's
# buttons; the bars beside it, given as "x y w h" in BARS, must be black.
d=
fills() {  # name x y w h
  shot "$1"
  unscale "$ART/$1.png" "$2" "$3" "$4" "$5" "$WORK/$1-1x.png"
  d=$(buttons_differ "$WORK/$1-1x.png")
  [ "$d" -lt 300 ]
}
bars_black() {  # name
  local bar
  for bar in "${BARS[@]}"; do
    [ "$(brightest "$ART/$1.png" $bar)" = 0 ] || fail "$1: the bar at $bar is not black"
  done
}

# --- F11: 1440 x 1080 at x = 240 ------------------------------------------------------------
size_is 800 600 || fail "on a 1080p screen the window opens at $(win_size), not 1x"
xdotool key --window "$WIN" F11
wait_for 5 size_is "$SCREEN_W" "$SCREEN_H" || fail "F11: the window is $(win_size), not fullscreen"
wait_for 5 fills 01-fullscreen 240 0 1440 1080 ||
  fail "fullscreen does not show the scene at 1440 x 1080 centred ($d pixels differ)"
BARS=("0 0 240 1080" "1680 0 240 1080")
bars_black 01-fullscreen
# The scene's edges are where the bars end.
for edge in "240 0 2 1080" "1678 0 2 1080"; do
  [ "$(brightest "$ART/01-fullscreen.png" $edge)" != 0 ] || fail "fullscreen: no scene at $edge"
done
# Sharp: sampled back and scaled up again by 1.8 nearest neighbour, it is what was shown but
# for the blended edges between pixels.
convert "$WORK/01-fullscreen-1x.png" -sample '1440x1080!' "$WORK/resharp.png"
convert "$ART/01-fullscreen.png" -alpha off -crop 1440x1080+240+0 +repage "$WORK/shown.png"
soft=$({ compare -metric AE -fuzz 25% "$WORK/shown.png" "$WORK/resharp.png" null: 2>&1 || true; } |
  cut -d' ' -f1 | cut -d. -f1)
[ "$soft" -lt $((1440 * 1080 / 10)) ] || fail "fullscreen is not sharp: $soft pixels far from their scene pixel"

# The pointer over New Game where fill shows it lights it up; on the bar it touches nothing.
xdotool mousemove --window "$WIN" 100 100
sleep 0.5
shot 02-pointer-on-bar
unscale "$ART/02-pointer-on-bar.png" 240 0 1440 1080 "$WORK/bar-1x.png"
d=$(buttons_differ "$WORK/bar-1x.png")
[ "$d" -lt 300 ] || fail "a pointer on the bar changed the menu ($d pixels differ)"
xdotool mousemove --window "$WIN" $((240 + 660 * 18 / 10)) $((58 * 18 / 10))
hovered() {
  shot 03-hover
  unscale "$ART/03-hover.png" 240 0 1440 1080 "$WORK/hover-1x.png"
  [ "$(buttons_differ "$WORK/hover-1x.png")" -gt 500 ]
}
wait_for 5 hovered || fail "fullscreen: New Game did not light up under the pointer"

# --- Back to the window, then resized to 1000 x 1000: 1000 x 750 at y = 125 -----------------
xdotool key --window "$WIN" F11
wait_for 5 size_is 800 600 || fail "F11 again: the window is $(win_size), not 800 x 600"
xdotool windowsize "$WIN" 1000 1000
wait_for 5 size_is 1000 1000 || fail "the resized window is $(win_size)"
xdotool mousemove --window "$WIN" 500 20  # on the top bar, away from the buttons
FUZZ=20%  # 1.25: a pixel in four or five is a blend
wait_for 5 fills 04-resized 0 125 1000 750 ||
  fail "the resized window does not fill 1000 x 750 ($d pixels differ)"
BARS=("0 0 1000 125" "0 875 1000 125")
bars_black 04-resized
kill -0 "$GAME_PID" || fail "the game ended"
echo "ok: fullscreen 1920 x 1080 fills 1440 x 1080 at 240, 0 ($soft soft pixels); a 1000 x 1000 window fills 1000 x 750"
