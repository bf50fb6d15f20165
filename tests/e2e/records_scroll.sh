#!/usr/bin/env bash
# The scroll of records keeps its lines in their box: with names as long as a login may be, the
# scroll and everything beside it look exactly as with short names, only the lines differ, and a
# long name is shortened with "…" before its score. Records.dat is read, never changed.
source "$(dirname "$0")/lib.bash"
start_x

# Writes Records.dat: slot 0 empty, then a 108-byte slot per name and score (a length byte, the
# name in cp1251 padded to 100 bytes, 3 fill bytes, the score as a little-endian 32-bit number).
records() {  # name score ...
  local out="$GAME/Records.dat" name len score
  head -c 108 /dev/zero >"$out"
  while [ $# -gt 0 ]; do
    name=$(printf '%s' "$1" | iconv -f UTF-8 -t CP1251 | od -v -An -tx1 | tr -d ' \n')
    len=$((${#name} / 2))
    score=$2
    shift 2
    {
      printf "\\x$(printf %02x "$len")"
      printf "$(echo "$name" | sed 's/../\\x&/g')"
      head -c $((100 - len + 3)) /dev/zero
      for b in 0 8 16 24; do printf "\\x$(printf %02x $(((score >> b) & 255)))"; done
    } >>"$out"
  done
  head -c $((108 * 11 - $(stat -c %s "$out"))) /dev/zero >>"$out"
}

# Shows the scroll and takes a shot of it; the game is closed again.
scroll_shot() {  # name
  start_game
  xdotool mousemove --window "$WIN" 660 170 click 1
  sleep 1
  shot "$1"
  kill "$GAME_PID"
  wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=
}

records anna 98765 bob 4321 carl 3000 dora 2500 emma 2000
scroll_shot short-names
records aleksandr_konstantinopolskiy_1 98765 "Пётр" 4321 WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW 3000 \
  maximilian.von.hohenzollern.32 2500 user12345678901234 2000
cp "$GAME/Records.dat" "$WORK/before.dat"
scroll_shot long-names
cmp -s "$GAME/Records.dat" "$WORK/before.dat" || fail "Records.dat was changed"

# The list box is 313 x 361 at (136, 112): outside it nothing differs.
outside=0
for r in "0 0 800 112" "0 112 136 361" "449 112 351 361" "0 473 800 127"; do
  outside=$((outside + $(region_diff "$ART/short-names.png" "$ART/long-names.png" $r || true)))
done
[ "$outside" -eq 0 ] || fail "$outside pixels differ outside the list box"
inside=$(region_diff "$ART/short-names.png" "$ART/long-names.png" 136 112 313 361 || true)
[ "$inside" -gt 1000 ] || fail "the long names do not show ($inside pixels differ)"
# Each score still shows: the lines' right ends hold text (dark pixels) in both shots.
for n in short-names long-names; do
  dark=$(convert "$ART/$n.png" -alpha off -crop 60x175+380+112 +repage -colorspace Gray \
    -threshold 30% -negate -format '%[fx:mean]' info:)
  awk -v d="$dark" 'BEGIN { exit !(d > 0.02) }' || fail "$n: no scores at the lines' ends ($dark)"
done
echo "ok: long names stay in the list box"
