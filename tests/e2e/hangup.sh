#!/usr/bin/env bash
# SIGHUP with the round-end box open ends the game as SIGTERM does, and the result is kept:
# the table is written before the box is shown. Every place of the table holds -1000 points,
# so a round without a catch takes the first place.
source "$(dirname "$0")/lib.bash"
OKBTN='#ecb43c'  # the message box's OK button

slot() {  # a 108-byte place: "Seed", -1000 points
  printf '\x04Seed'; head -c 99 /dev/zero; printf '\x18\xfc\xff\xff'
}
{ head -c 108 /dev/zero; for _ in 1 2 3 4 5 6 7 8 9 10; do slot; done; } > "$GAME/Records.dat"
[ "$(stat -c %s "$GAME/Records.dat")" = 1188 ] || fail "the seeded table is not 1188 bytes"

start_x
start_game
xdotool mousemove --window "$WIN" 660 58 click 1
box_up() { shot round-end; set -- $(color_box "$ART/round-end.png" "$OKBTN"); [ "$1" -gt 50 ]; }
# A round is 120 s; what the orc catches standing there may add seconds to it.
wait_for 240 box_up || fail "no message box at the round end"
kill -HUP "$GAME_PID"
wait_for 5 bash -c "! kill -0 $GAME_PID" || fail "SIGHUP did not end the game"
status=0; wait "$GAME_PID" || status=$?; GAME_PID=
[ "$status" = 0 ] || fail "exit status $status after SIGHUP"

user=$(id -un)
[ "$(stat -c %s "$GAME/Records.dat")" = 1188 ] || fail "Records.dat is not a whole table"
name=$(dd if="$GAME/Records.dat" bs=1 skip=109 count=${#user} 2>/dev/null)
[ "$name" = "$user" ] || fail "place 1 holds '$name', not the round of '$user'"
second=$(dd if="$GAME/Records.dat" bs=1 skip=217 count=4 2>/dev/null)
[ "$second" = Seed ] || fail "place 2 holds '$second', not the old first"
echo "ok: SIGHUP with the box open ended the game, and the round is place 1 of Records.dat"
