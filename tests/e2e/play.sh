#!/usr/bin/env bash
# A whole game as a player plays it, with real X input: the menu and a hover, a round with the
# orc walking both ways and jumping and a catch, the round end closed with a click on OK, the
# high-score list, a location transition and a round in location 2, then the close box.
# (The game's CPU share in the menu and in a round is bench/cpu_share.sh's to measure.)
source "$(dirname "$0")/lib.bash"
[ -x "$XCLOSE" ] || fail "xclose helper missing"
SKIN='#6ec23e'        # the orc's skin
YELLOW='#ffff00'      # the score and time labels
BOX='#faecc8'         # the message box panel
OKBTN='#ecb43c'       # its OK button

start_x
start_game
sleep 1
shot 01-menu

# Hovering New Game swaps its picture.
xdotool mousemove --window "$WIN" 660 58
hovered() { shot 02-hover; [ "$(region_diff "$ART/01-menu.png" "$ART/02-hover.png" 560 8 200 100)" -gt 500 ]; }
wait_for 5 hovered || fail "New Game did not change under the pointer"

# New Game: the time label shows.
xdotool click --window "$WIN" 1
round_on() { shot 03-round; awk -v s="$(color_share "$ART/03-round.png" "$YELLOW" 616 552 185 52)" 'BEGIN { exit !(s > 0.01) }'; }
wait_for 5 round_on || fail "the round did not start"
orc_x() { set -- $(color_box "$1" "$SKIN"); echo $(( $3 + $1 / 2 )); }
orc_top() { set -- $(color_box "$1" "$SKIN"); echo "$4"; }
# Screenshots NAME until the orc's centre x (or its top y) passes a bound: sets X (or TOP) to
# the last value seen. Used with wait_for, so a slow frame is waited for up to a deadline.
x_above() { shot "$1"; X=$(orc_x "$ART/$1.png"); [ "$X" -gt "$2" ]; }
x_below() { shot "$1"; X=$(orc_x "$ART/$1.png"); [ "$X" -lt "$2" ]; }
top_above() { shot "$1"; TOP=$(orc_top "$ART/$1.png"); [ "$TOP" -lt "$2" ]; }
X= TOP=
x0=$(orc_x "$ART/03-round.png")

# The key holds are the player's input; what they did is then polled for.
xdotool keydown --window "$WIN" d; sleep 1; xdotool keyup --window "$WIN" d
wait_for 3 x_above 04-walked-right $((x0 + 100)) || fail "D did not walk right ($x0 -> $X)"
x1=$X
xdotool keydown --window "$WIN" a; sleep 0.5; xdotool keyup --window "$WIN" a
wait_for 3 x_below 05-walked-left $((x1 - 50)) || fail "A did not walk left ($x1 -> $X)"
top0=$(orc_top "$ART/05-walked-left.png")
xdotool keydown --window "$WIN" space; sleep 0.3; xdotool keyup --window "$WIN" space
# The orc is in the air for well under the deadline; it must rise more than 60 px on the way.
wait_for 3 top_above 06-jump $((top0 - 60)) || fail "Space did not jump 60 px (top $top0, last seen $TOP)"
sleep 1.5

# A catch: the score changes (and its tag floats up).
shot 07-before-catch
caught() { shot 08-catch; [ "$(region_diff "$ART/07-before-catch.png" "$ART/08-catch.png" 0 552 185 52)" -gt 30 ]; }
for dir in a d a d a d; do
  caught && break
  xdotool keydown --window "$WIN" "$dir"; sleep 0.4; xdotool keyup --window "$WIN" "$dir"
  wait_for 8 caught && break
done
caught || fail "nothing was caught"

# The round ends after its 120 s with the congratulation box (a caught bonus may add time or
# hold the clock, hence the margin).
box_up() { shot 09-round-end; set -- $(color_box "$ART/09-round-end.png" "$OKBTN"); [ "$1" -gt 50 ]; }
wait_for 170 box_up || fail "no message box at the round end"
set -- $(color_box "$ART/09-round-end.png" "$OKBTN")
xdotool mousemove --window "$WIN" $(( $3 + $1 / 2 )) $(( $4 + $2 / 2 )) click 1
box_gone() { shot 10-records; set -- $(color_box "$ART/10-records.png" "$OKBTN"); [ "$1" -lt 50 ]; }
wait_for 5 box_gone || fail "OK did not close the box"
size=$(stat -c %s "$GAME/Records.dat")
[ "$size" = 1188 ] || fail "Records.dat is $size bytes"
saved=$(md5sum < "$GAME/Records.dat")

# To location 2 and a round there: the orc slides on after the key is let go.
xdotool mousemove --window "$WIN" 700 575 click 1
sleep 1.5; shot 11-transition
left_arrow() { shot 12-location2; [ "$(region_diff "$ART/11-transition.png" "$ART/12-location2.png" 32 551 113 49)" -gt 300 ]; }
wait_for 10 left_arrow || fail "the transition did not end at location 2"
sleep 0.5
xdotool mousemove --window "$WIN" 660 58 click 1
round2_on() { shot 13-round2; awk -v s="$(color_share "$ART/13-round2.png" "$YELLOW" 616 552 185 52)" 'BEGIN { exit !(s > 0.01) }'; }
wait_for 5 round2_on || fail "the round in location 2 did not start"
xdotool keydown --window "$WIN" d; sleep 1.2; xdotool keyup --window "$WIN" d
shot 14-released
r1=$(orc_x "$ART/14-released.png")
wait_for 3 x_above 15-slid $((r1 + 20)) || fail "no slide in location 2 ($r1 -> $X after the release)"

# The close box ends the game at once; the unfinished round is not entered.
"$XCLOSE" "$WIN"
wait_for 10 bash -c "! kill -0 $GAME_PID" || fail "the close box did not end the game"
status=0; wait "$GAME_PID" || status=$?; GAME_PID=
[ "$status" = 0 ] || fail "exit status $status"
[ "$(md5sum < "$GAME/Records.dat")" = "$saved" ] || fail "Records.dat changed by the unfinished round"
echo "ok: played through"
