#!/usr/bin/env bash
# The pause and the player's keys in the real game, with real X input under a window manager:
# the menu does not pause; in a round P, Escape and losing the focus (an xmessage takes it)
# pause it, with the scene dimmed, «Пауза» over it and the round clock standing; coming back
# to the window does not go on, P, Escape or a click does. The arrow keys walk; the minus key
# shows the volume for a moment.
source "$(dirname "$0")/lib.bash"
command -v openbox >/dev/null || fail "openbox missing (a window manager gives and takes the focus)"
command -v xmessage >/dev/null || fail "xmessage missing"
YELLOW='#ffff00' # the score and time labels
SKIN='#6ec23e'   # the orc's skin

start_x
openbox >"$WORK/openbox.log" 2>&1 &
OPENBOX_PID=$!
# The player's own settings are not touched: a fresh, empty config folder.
export XDG_CONFIG_HOME="$WORK/config"
mkdir -p "$XDG_CONFIG_HOME"
start_game
timeout 5 xdotool windowactivate --sync "$WIN" 2>/dev/null || true
sleep 1

# Mean brightness (0..1) of the sky and trees, away from the texts of the overlay.
brightness() { convert "$1" -crop 500x150+0+60 +repage -colorspace Gray -format '%[fx:mean]' info:; }
# Share of pure white pixels where the title «Пауза» stands.
title_white() { color_share "$1" '#ffffff' 300 220 200 70; }
dimmed() { # name: a shot now, darker than the reference by a third at least, with the title
  shot "$1"
  awk -v b="$(brightness "$ART/$1.png")" -v r="$LIGHT" -v t="$(title_white "$ART/$1.png")" \
    'BEGIN { exit !(b < r * 0.67 && t > 0.05) }'
}
undimmed() { # name
  shot "$1"
  awk -v b="$(brightness "$ART/$1.png")" -v r="$LIGHT" 'BEGIN { exit !(b > r * 0.85) }'
}
time_plate_still() { # a b: the round clock shows the same in both
  [ "$(region_diff "$1" "$2" 616 552 185 52)" -eq 0 ]
}

shot 01-menu
LIGHT=$(brightness "$ART/01-menu.png")
# In the menu P and Escape do nothing.
xdotool key --window "$WIN" p
sleep 0.5
undimmed 02-menu-after-p || fail "the menu paused on P"

# A round.
xdotool mousemove --window "$WIN" 660 58 click 1
round_on() { shot 03-round; awk -v s="$(color_share "$ART/03-round.png" "$YELLOW" 616 552 185 52)" 'BEGIN { exit !(s > 0.01) }'; }
wait_for 5 round_on || fail "the round did not start"
sleep 1.2

# P pauses: dimmed, titled, and the round clock stands for 2.5 s.
xdotool key --window "$WIN" p
wait_for 3 dimmed 04-paused-p || fail "P did not pause the round (see 04-paused-p.png)"
sleep 2.5
shot 05-still-paused
dimmed 05-still-paused || fail "the pause ended by itself"
time_plate_still "$ART/04-paused-p.png" "$ART/05-still-paused.png" || fail "the round clock ran while paused"
# P goes on: the overlay goes, and the clock runs again.
xdotool key --window "$WIN" p
wait_for 3 undimmed 06-resumed-p || fail "P did not end the pause"
clock_moved() { shot 07-clock-runs; ! time_plate_still "$ART/06-resumed-p.png" "$ART/07-clock-runs.png"; }
wait_for 4 clock_moved || fail "the round clock did not go on after the pause"

# Losing the focus pauses, and the clock stands still for 3 s; getting the focus back does not
# go on; P does.
xmessage -geometry +0+0 "focus thief" &
THIEF=$!
# The window manager may leave a new window unfocused (its focus-stealing guard weighs the game's
# last input): the thief takes the focus itself once its window is mapped.
THIEF_WIN=$(timeout 5 xdotool search --sync --onlyvisible --class Xmessage 2>/dev/null | head -n1 || true)
[ -n "$THIEF_WIN" ] && { timeout 5 xdotool windowactivate --sync "$THIEF_WIN" 2>/dev/null ||
  xdotool windowfocus "$THIEF_WIN" 2>/dev/null || true; }
wait_for 5 dimmed 08-focus-lost || fail "losing the focus did not pause (see 08-focus-lost.png)"
sleep 3
shot 08-focus-lost-3s
time_plate_still "$ART/08-focus-lost.png" "$ART/08-focus-lost-3s.png" || fail "the round clock ran without the focus"
kill "$THIEF" 2>/dev/null || true
wait "$THIEF" 2>/dev/null || true
timeout 5 xdotool windowactivate --sync "$WIN" 2>/dev/null || xdotool windowfocus "$WIN"
sleep 1.5
dimmed 09-focus-back || fail "the pause ended when the window got the focus back"
xdotool key --window "$WIN" p
wait_for 3 undimmed 10-resumed-p || fail "P did not end the pause after the focus came back"

# Escape pauses; a click goes on, and so does Escape.
xdotool key --window "$WIN" Escape
wait_for 3 dimmed 11-paused-escape || fail "Escape did not pause"
xdotool mousemove --window "$WIN" 300 300 click 1
wait_for 3 undimmed 12-resumed-click || fail "a click did not end the pause"
xdotool key --window "$WIN" Escape
wait_for 3 dimmed 12-paused-escape-again || fail "Escape did not pause again"
xdotool key --window "$WIN" Escape
wait_for 3 undimmed 12-resumed-escape || fail "Escape did not end the pause"

# The arrow keys walk like A and D.
orc_x() { set -- $(color_box "$1" "$SKIN"); echo $(( $3 + $1 / 2 )); }
X=
x_below() { shot "$1"; X=$(orc_x "$ART/$1.png"); [ "$X" -lt "$2" ]; }
x_above() { shot "$1"; X=$(orc_x "$ART/$1.png"); [ "$X" -gt "$2" ]; }
shot 13-before-arrows
x0=$(orc_x "$ART/13-before-arrows.png")
xdotool keydown --window "$WIN" Right; sleep 0.6; xdotool keyup --window "$WIN" Right
wait_for 3 x_above 14-right-arrow $((x0 + 60)) || fail "the right arrow did not walk right ($x0 -> $X)"
x1=$X
xdotool keydown --window "$WIN" Left; sleep 0.6; xdotool keyup --window "$WIN" Left
wait_for 3 x_below 15-left-arrow $((x1 - 60)) || fail "the left arrow did not walk left ($x1 -> $X)"

# The minus key shows the new volume at the top for a moment, then it goes.
shot 16-before-volume
xdotool key --window "$WIN" minus
label_on() { shot 17-volume; [ "$(region_diff "$ART/16-before-volume.png" "$ART/17-volume.png" 250 20 300 40)" -gt 300 ] &&
  awk -v s="$(color_share "$ART/17-volume.png" '#ffffff' 250 20 300 40)" 'BEGIN { exit !(s > 0.03) }'; }
wait_for 3 label_on || fail "no volume label after the minus key"
label_off() { shot 18-volume-gone; awk -v s="$(color_share "$ART/18-volume-gone.png" '#ffffff' 250 20 300 40)" 'BEGIN { exit !(s < 0.01) }'; }
sleep 1
wait_for 3 label_off || fail "the volume label stayed"

kill -0 "$GAME_PID" || fail "the game exited"
kill "$OPENBOX_PID" 2>/dev/null || true
echo "ok: menu unpaused; P, Escape and focus loss pause a round; P, Escape, a click go on; arrows walk; volume shown"
