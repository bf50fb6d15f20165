#!/usr/bin/env bash
# Run by deb.sh inside the chroot, as the player: the installed game, started by its name from
# PATH under a private Xvfb, shows its menu; a round is played to its end and its box closed;
# the result is in the player's data folder, and the command answers --version.
#   play_installed.sh DATA_DIR ART_DIR      (DATA_DIR: the installed pictures)
source "$(dirname "$0")/lib.bash"
# The player's own folders, as a player has them: the defaults under the home.
unset XDG_DATA_HOME XDG_CONFIG_HOME
SKIN='#6ec23e'    # the orc's skin
YELLOW='#ffff00'  # the score and time labels
OKBTN='#ecb43c'   # the OK button of the message box
RECORDS="$HOME/.local/share/munchfall/Records.dat"

[ "$(command -v munchfall)" = /usr/games/munchfall ] || fail "munchfall on PATH is '$(command -v munchfall)'"
munchfall --version | grep -q '^munchfall [0-9]' || fail "munchfall --version"

start_x
munchfall >"$WORK/game.out" 2>"$WORK/game.err" &
GAME_PID=$!
wait_for 30 xdotool search --onlyvisible --name '^Munchfall$' || {
  cat "$WORK/game.err" >&2
  fail "no visible window named Munchfall"
}
WIN=$(xdotool search --onlyvisible --name '^Munchfall$' | head -n1)
geom=$(xwininfo -id "$WIN")
echo "$geom" | grep -q 'Width: 800' && echo "$geom" | grep -q 'Height: 600' || fail "window: $geom"

# The very first start opens how to play, and keeps the settings so that it does not again:
# Esc closes it.
wait_for 10 test -s "$HOME/.config/munchfall/settings.toml" || fail "no settings file after the first start"
xdotool key --window "$WIN" Escape

# The menu: New Game drawn from the installed picture (the middle of the button has the mean
# colour of the middle of GUI/NewGame1.png), and the orc standing in it.
want=$(convert "$GAME_SRC/GUI/NewGame1.png" -resize 200x100\! -crop 120x50+40+22 +repage \
  -resize 1x1\! -depth 8 -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:)
near() {  # whether two "r g b" colours differ by at most 12 in every channel
  awk -v a="$1" -v b="$2" 'BEGIN { split(a, p); split(b, q)
    for (i = 1; i <= 3; ++i) { e = p[i] - q[i]; if (e > 12 || e < -12) exit 1 } }'
}
menu_shown() {
  shot 01-menu
  near "$(region_rgb "$ART/01-menu.png" 600 30 120 50)" "$want" &&
    [ "$(color_box "$ART/01-menu.png" "$SKIN" | cut -d' ' -f1)" -gt 20 ]
}
wait_for 10 menu_shown || fail "the menu is not shown"

# New Game: the time label shows; a few steps, then the round runs out its 120 s.
xdotool mousemove --window "$WIN" 660 58 click 1
round_on() { shot 02-round; awk -v s="$(color_share "$ART/02-round.png" "$YELLOW" 616 552 185 52)" 'BEGIN { exit !(s > 0.01) }'; }
wait_for 5 round_on || fail "the round did not start"
for dir in d a d a; do
  xdotool keydown --window "$WIN" "$dir"; sleep 0.5; xdotool keyup --window "$WIN" "$dir"
done
box_up() { shot 03-round-end; set -- $(color_box "$ART/03-round-end.png" "$OKBTN"); [ "$1" -gt 50 ]; }
# A round is 120 s; what the orc catches standing there may add seconds to it.
wait_for 240 box_up || fail "no message box at the round end"
xdotool key --window "$WIN" Return
box_gone() { shot 04-after; set -- $(color_box "$ART/04-after.png" "$OKBTN"); [ "$1" -lt 50 ]; }
wait_for 5 box_gone || fail "Return did not close the box"
saved() { [ "$(stat -c %s "$RECORDS" 2>/dev/null)" = 1188 ]; }
wait_for 5 saved || fail "no 1188-byte $RECORDS: $(ls -la "$(dirname "$RECORDS")" 2>&1)"

kill -TERM "$GAME_PID"
wait_for 10 bash -c "! kill -0 $GAME_PID" || fail "the game did not end on SIGTERM"
GAME_PID=
echo "ok: menu shown, a round played, $RECORDS saved"
