#!/usr/bin/env bash
# Without any display the game says so and ends, instead of running where nobody can see it.
source "$(dirname "$0")/lib.bash"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$GAME/munchfall" >"$WORK/out" 2>&1 || status=$?
[ "$status" -ne 0 ] || fail "the game ran without a display"
[ "$status" -ne 124 ] || fail "the game kept running without a display"
grep -q "Cannot open the game window" "$WORK/out" || fail "no clear message: $(cat "$WORK/out")"
echo "ok: $(grep 'Cannot open' "$WORK/out")"
