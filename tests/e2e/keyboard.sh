#!/usr/bin/env bash
# The game from the keyboard alone, as a new player meets it, under a window manager: the very
# first start opens how to play, Esc closes it; Down and Return start a round; the pause menu,
# its options and how to play, and back; the whole round played to its end box, closed with
# Return. The pointer never moves.
source "$(dirname "$0")/lib.bash"
YELLOW='#ffff00'  # the score and time labels
HILITE='#ffdc00'  # the highlighted choice of a screen
OKBTN='#ecb43c'   # the message box's OK button
CONF="$XDG_CONFIG_HOME/munchfall/settings.toml"

start_x
start_wm
FIRST_START=1 start_game
xdotool windowactivate --sync "$WIN" 2>/dev/null || true
key() { xdotool key --window "$WIN" "$@"; sleep 0.3; }
# Whether a screenshot shows the scene dimmed under a screen (the sky's corner dark).
dimmed() { set -- $(region_rgb "$ART/$1.png" 0 0 40 40); [ $(($1 + $2 + $3)) -lt 300 ]; }
lit() { ! dimmed "$1"; }

help_up() { shot 01-first-start-help; dimmed 01-first-start-help; }
wait_for 10 help_up || fail "how to play did not open on the very first start"
wait_for 5 test -s "$CONF" || fail "the first start kept no settings file"
key Escape
menu_up() { shot 02-menu; lit 02-menu; }
wait_for 5 menu_up || fail "Esc did not close how to play"

# Down highlights New Game (its hover picture), Return starts the round.
key Down
shot 03-highlight
[ "$(region_diff "$ART/02-menu.png" "$ART/03-highlight.png" 560 8 200 100)" -gt 500 ] ||
  fail "Down did not highlight New Game"
key Return
round_on() { shot 04-round; awk -v s="$(color_share "$ART/04-round.png" "$YELLOW" 616 552 185 52)" 'BEGIN { exit !(s > 0.01) }'; }
wait_for 5 round_on || fail "Return did not start the round"
start=$SECONDS

# The pause menu: Continue highlighted; to Options and back, to how to play and back, then
# Esc goes on.
key Escape
paused() { shot 05-pause-menu; dimmed 05-pause-menu && [ "$(color_box "$ART/05-pause-menu.png" "$HILITE" | cut -d' ' -f1)" -gt 20 ]; }
wait_for 5 paused || fail "Esc did not open the pause menu"
key Down
key Return
shot 06-options
[ "$(region_diff "$ART/05-pause-menu.png" "$ART/06-options.png" 150 60 500 440)" -gt 5000 ] ||
  fail "Return on Options opened nothing"
key Right  # the volume back up is no change at 100 %; Left then Right leaves it as it was
key Left
wait_for 5 grep -q 'volume = 90' "$CONF" || fail "the volume change was not kept: $(cat "$CONF")"
key Right
wait_for 5 grep -q 'volume = 100' "$CONF" || fail "the volume change was not kept: $(cat "$CONF")"
key Escape
key Down
key Return
shot 07-pause-help
[ "$(region_diff "$ART/05-pause-menu.png" "$ART/07-pause-help.png" 40 60 700 440)" -gt 5000 ] ||
  fail "Return on How to play opened nothing"
key Escape
key Escape
resumed() { shot 08-resumed; lit 08-resumed; }
wait_for 5 resumed || fail "Esc did not go on with the round"

# The orc walks and jumps on the keys through the rest of the round; the end box comes.
for k in d a space d a; do
  xdotool keydown --window "$WIN" "$k"; sleep 0.6; xdotool keyup --window "$WIN" "$k"
done
box_up() { shot 09-round-end; set -- $(color_box "$ART/09-round-end.png" "$OKBTN"); [ "$1" -gt 50 ]; }
wait_for $((140 - (SECONDS - start))) box_up || fail "no round-end box"
key Return
box_gone() { shot 10-after; set -- $(color_box "$ART/10-after.png" "$OKBTN"); [ "$1" -lt 50 ]; }
wait_for 5 box_gone || fail "Return did not close the round-end box"
[ "$(stat -c %s "$GAME/Records.dat")" = 1188 ] || fail "the result was not saved"
kill "$GAME_PID"; wait "$GAME_PID" 2>/dev/null || true; GAME_PID=

# A second start opens the menu, not how to play.
start_game
second() { shot 11-second-start; lit 11-second-start; }
sleep 1
wait_for 5 second || fail "how to play opened again on a later start"
echo "ok: a whole round from the keyboard alone"
