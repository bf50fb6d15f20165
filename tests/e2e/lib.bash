# Helpers for the end-to-end tests: a private Xvfb, a copy of the game folder, the game window.
# Sourced by the tests; each test gets GAME_DIR (the built game folder) and ART_DIR (where
# screenshots are kept) as $1 and $2.

set -euo pipefail
GAME_SRC=$1
ART_DIR=$2
XCLOSE=${3:-}
TEST_NAME=$(basename "$0" .sh)
ART="$ART_DIR/$TEST_NAME"
rm -rf "$ART"
mkdir -p "$ART"
WORK=$(mktemp -d)
GAME="$WORK/game"
cp -a "$GAME_SRC" "$GAME"
rm -f "$GAME/Records.dat"
# The player's own settings and scores stay out of the tests, and the tests out of them.
export XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data"
XVFB_PID=
GAME_PID=
WM_PID=

cleanup() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null || true
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Waits until a command succeeds, polling every 0.1 s for at most $1 seconds.
wait_for() {
  local limit=$1; shift
  local end=$((SECONDS + limit))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.1
  done
}

# A private Xvfb; DISPLAY names it (XNUM is its number). Options after the size go to the server
# as they are, after ours (so "-listen tcp" undoes our "-nolisten tcp").
start_x() {  # [WIDTHxHEIGHT [OPTIONS...]], 1024x768 unless given
  local fd_file="$WORK/display" size=${1:-1024x768}
  shift $(($# > 0))
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp "$@" 3>"$fd_file" 2>"$WORK/xvfb.log" &
  XVFB_PID=$!
  wait_for 20 test -s "$fd_file" || fail "Xvfb did not start"
  XNUM=$(head -n1 "$fd_file")
  export DISPLAY=":$XNUM"
}

# A window manager on the display, as on a desktop (fullscreen needs one); returns once it runs.
start_wm() {
  command -v openbox >/dev/null || fail "openbox is not installed"
  openbox >"$WORK/openbox.log" 2>&1 &
  WM_PID=$!
  wait_for 20 bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    fail "openbox did not start"
}

# Starts the game; sets WIN to its window once it is mapped. It speaks the desktop's language:
# LANG is GAME_LANG (by default ru_RU.UTF-8, so the game speaks Russian as the runner does,
# whether or not that locale is generated), LANGUAGE is GAME_LANGUAGE, LC_* are unset.
# The game plays as for a player who has started it before (a settings file of the defaults), so
# how to play does not open by itself; FIRST_START=1 starts it as for the very first time.
start_game() {
  local conf="$XDG_CONFIG_HOME/munchfall/settings.toml"
  if [ "${FIRST_START:-0}" != 1 ] && [ ! -e "$conf" ]; then
    mkdir -p "$(dirname "$conf")"
    : >"$conf"
  fi
  env -u LC_ALL -u LC_MESSAGES LANGUAGE="${GAME_LANGUAGE:-}" LANG="${GAME_LANG:-ru_RU.UTF-8}" \
    "$GAME/munchfall" >"$WORK/game.out" 2>"$WORK/game.err" &
  GAME_PID=$!
  wait_for 30 xdotool search --onlyvisible --name '^Munchfall$' || {
    cat "$WORK/game.err" >&2
    fail "no visible window named Munchfall"
  }
  WIN=$(xdotool search --onlyvisible --name '^Munchfall$' | head -n1)
}

# Ids of the mapped windows whose title is exactly $1 (also those xdotool cannot see by name).
viewable_windows() {
  xwininfo -root -tree | sed -n "s/^ *\(0x[0-9a-f]*\) \"$1\".*/\1/p" | while read -r id; do
    xwininfo -id "$id" | grep -q 'Map State: IsViewable' && echo "$id"
  done
}

has_viewable() { [ -n "$(viewable_windows "$1")" ]; }

shot() {  # name
  import -window "$WIN" "$ART/$1.png"
}

# Mean colour of a region of a screenshot as "r g b" (0..255).
region_rgb() {  # file x y w h
  convert "$1" -crop "$4x$5+$2+$3" +repage -resize 1x1\! -depth 8 -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:
}

# Bounding box "W H X Y" of the pixels of exactly one colour, or "0 0 0 0" if none.
color_box() {  # file colour
  local g
  g=$(convert "$1" -alpha off -fill black +opaque "$2" -format '%@' info: 2>/dev/null)
  echo "$g" | sed 's/[x+]/ /g' | awk '{ if ($1 + 0 == 0 || $2 + 0 == 0 || ($1 >= 799 && $2 >= 599)) print "0 0 0 0"; else print $1, $2, $3, $4 }'
}

# Share (0..1) of the pixels of a region that have one colour (within 10 %).
color_share() {  # file colour x y w h
  convert "$1" -alpha off -crop "$5x$6+$3+$4" +repage -fuzz 10% -fill black +opaque "$2" \
    -fill white -opaque "$2" -colorspace Gray -format '%[fx:mean]' info:
}

# How many pixels of a region differ between two screenshots.
region_diff() {  # a b x y w h
  convert "$1" -alpha off -crop "$5x$6+$3+$4" +repage "$WORK/diff-a.png"
  convert "$2" -alpha off -crop "$5x$6+$3+$4" +repage "$WORK/diff-b.png"
  compare -metric AE "$WORK/diff-a.png" "$WORK/diff-b.png" null: 2>&1 | cut -d' ' -f1 | cut -d. -f1
}

# CPU time the game used so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$GAME_PID/stat"; }

# Size of the game window as "W H" (the client area, without the frame).
win_size() {
  xwininfo -id "$WIN" | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w, h }'
}
size_is() { [ "$(win_size)" = "$1 $2" ]; }
# The scene as it is in a screenshot: the part at (x, y), w x h, scaled back to 800 x 600.
unscale() {  # file x y w h out
  convert "$1" -alpha off -crop "$4x$5+$2+$3" +repage -sample '800x600!' "$6"
}
# The brightest channel value in a region: 0 when all of it is black.
brightest() {  # file x y w h
  convert "$1" -alpha off -crop "$4x$5+$2+$3" +repage -format '%[max]' info:
}
