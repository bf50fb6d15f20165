#!/usr/bin/env bash
# A game folder the player may not write in: a clear message when Records.dat cannot be made
# or opened, and a writable Records.dat in it is still saved at the round end. Runs the
# headless runner as an unprivileged user (root may write anywhere).
source "$(dirname "$0")/lib.bash"
as_player() {
  if [ "$(id -u)" -eq 0 ]; then setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"; else "$@"; fi
}
SIM="$GAME/munchfall-sim"
chmod -R a+rX "$WORK"
chmod 755 "$WORK"

# 1. No Records.dat and a read-only folder: start-up stops, naming the file.
chmod a-w "$GAME"
status=0
as_player "$SIM" --folder "$GAME" --until 100 >"$WORK/out1" 2>&1 || status=$?
[ "$status" -ne 0 ] || fail "start-up went on without a Records.dat"
grep -q "Records.dat" "$WORK/out1" || fail "message does not name Records.dat: $(cat "$WORK/out1")"
echo "1: $(cat "$WORK/out1")"

# 2. A writable Records.dat in the read-only folder: a round's result is saved in place.
chmod u+w "$GAME"
head -c 1188 /dev/zero > "$GAME/Records.dat"
chmod 666 "$GAME/Records.dat"
chmod a-w "$GAME"
printf '1000 click 660 58\n1500 key down D\n2200 key up D\n121500 key down Return\n' > "$WORK/round.script"
chmod a+r "$WORK/round.script"
mkdir -m 777 "$WORK/out"
as_player "$SIM" --folder "$GAME" --script "$WORK/round.script" --dump 123000:"$WORK/out/end.json" \
  --until 123000 >"$WORK/out2" 2>&1 || fail "the round in a read-only folder failed: $(tail -5 "$WORK/out2")"
grep -q '"MessageBox": null' "$WORK/out/end.json" || fail "a box is still open: $(grep MessageBox "$WORK/out/end.json")"
[ "$(stat -c %s "$GAME/Records.dat")" = 1188 ] || fail "Records.dat changed size"
score=$(od -A n -t d4 -j 212 -N 4 "$GAME/Records.dat" | tr -d ' ')
[ "$score" -gt 0 ] || fail "the result was not saved (place 1 holds $score)"
echo "2: saved in place, place 1 holds $score"

# 3. A read-only Records.dat: start-up stops, naming it.
chmod u+w "$GAME"; chmod 444 "$GAME/Records.dat"
status=0
as_player "$SIM" --folder "$GAME" --until 100 >"$WORK/out3" 2>&1 || status=$?
[ "$status" -ne 0 ] || fail "start-up went on with a read-only Records.dat"
grep -q "Records.dat" "$WORK/out3" || fail "message does not name Records.dat: $(cat "$WORK/out3")"
echo "3: $(cat "$WORK/out3")"
chmod -R u+w "$GAME"
echo "ok: read-only folder handled"
