#!/usr/bin/env bash
# A game folder the player may not write in: the table goes to the player's own data folder
# (starting as a copy of the folder's Records.dat), a whole writable Records.dat in it is copied
# too, never rewritten in place, and a read-only Records.dat is read and the result saved to the
# player's folder.
# Runs the headless runner as an unprivileged user (root may write anywhere).
source "$(dirname "$0")/lib.bash"
as_player() {
  if [ "$(id -u)" -eq 0 ]; then setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"; else "$@"; fi
}
SIM="$GAME/munchfall-sim"
chmod -R a+rX "$WORK"
chmod 755 "$WORK"
DATA="$WORK/data"  # the player's XDG_DATA_HOME
mkdir -m 777 "$DATA" "$WORK/out"
printf '1000 click 660 58\n1500 key down D\n2200 key up D\n121500 key down Return\n' > "$WORK/round.script"
chmod a+r "$WORK/round.script"
play_round() {  # log
  XDG_DATA_HOME="$DATA" as_player "$SIM" --folder "$GAME" --script "$WORK/round.script" \
    --dump 123000:"$WORK/out/end.json" --until 123000 >"$1" 2>&1 \
    || fail "the round failed: $(tail -5 "$1")"
  grep -q '"MessageBox": null' "$WORK/out/end.json" || fail "a box is still open"
}
place1() { od -A n -t d4 -j 212 -N 4 "$1" | tr -d ' '; }

# 1. No Records.dat and a read-only folder: the round's result goes to the player's folder.
chmod a-w "$GAME"
play_round "$WORK/out1"
[ ! -e "$GAME/Records.dat" ] || fail "a Records.dat was made in the read-only folder"
[ "$(stat -c %s "$DATA/munchfall/Records.dat")" = 1188 ] || fail "no table in the player's folder"
[ "$(place1 "$DATA/munchfall/Records.dat")" -gt 0 ] || fail "the result was not saved"
echo "1: saved to the player's folder, place 1 holds $(place1 "$DATA/munchfall/Records.dat")"
rm -rf "$DATA/munchfall"

# 2. A whole writable Records.dat in the read-only folder: never rewritten in place (a write cut
# short there would lose it); the table starts as a copy of it in the player's folder.
chmod u+w "$GAME"
{ head -c 108 /dev/zero; printf '\x04Seed'; head -c 99 /dev/zero; printf '\x05\x00\x00\x00'
  head -c 864 /dev/zero; } > "$GAME/Records.dat"
chmod 666 "$GAME/Records.dat"
chmod a-w "$GAME"
before=$(md5sum < "$GAME/Records.dat")
play_round "$WORK/out2"
[ "$(md5sum < "$GAME/Records.dat")" = "$before" ] || fail "the writable Records.dat was rewritten in place"
[ "$(stat -c %s "$DATA/munchfall/Records.dat")" = 1188 ] || fail "no table in the player's folder"
[ "$(place1 "$DATA/munchfall/Records.dat")" -gt 5 ] || fail "the result was not saved"
[ "$(od -A n -t d4 -j 320 -N 4 "$DATA/munchfall/Records.dat" | tr -d ' ')" = 5 ] ||
  fail "the table did not start as a copy of the game folder's"
echo "2: copied, saved to the player's folder, place 1 holds $(place1 "$DATA/munchfall/Records.dat")"
rm -rf "$DATA/munchfall"

# 3. A read-only Records.dat: it is read, and the result goes to the player's folder.
chmod u+w "$GAME"; chmod 444 "$GAME/Records.dat"
before=$(md5sum < "$GAME/Records.dat")
play_round "$WORK/out3"
[ "$(md5sum < "$GAME/Records.dat")" = "$before" ] || fail "the read-only Records.dat changed"
[ "$(stat -c %s "$DATA/munchfall/Records.dat")" = 1188 ] || fail "no table in the player's folder"
# The old first place (the seed of step 2) moved down or stayed: the table started as a copy.
old=$(od -A n -t d4 -j 212 -N 4 "$GAME/Records.dat" | tr -d ' ')
grep -q "\"Score\": $old" "$WORK/out/end.json" || fail "the table did not start as a copy"
echo "3: read the read-only file, saved to the player's folder"
chmod -R u+w "$GAME"
echo "ok: read-only folder handled"
