#!/usr/bin/env bash
# Where our own X11 presenter stands aside, SDL's window surface shows the frames, and the game
# looks and plays the same: on a display without the MIT-SHM extension, and on one reached over
# TCP (not a local socket); after them, as a control, a plain local display, where the
# presenter is used. In each, on a 1920 x 1080 screen with a window manager: the menu is the
# runner's picture of it, F11 fills the screen with it (1440 x 1080 between black bars) and
# F11 again brings the window back; the pointer lights New Game up and a click starts a round;
# D walks the orc right; the round's frames keep changing (items fall, the clock counts).
# Which way the frames go is seen from outside, as nothing else tells it: our presenter opens a
# connection of its own to the X server beside SDL's, and closes it where it stands aside.
source "$(dirname "$0")/lib.bash"
SKIN='#6ec23e'   # the orc's skin
YELLOW='#ffff00' # the score and time labels

"$GAME/munchfall-sim" --folder "$GAME" --shot "0:$ART/scene.png" || fail "the runner failed"

# The game's connections to the X server, through its local socket or over TCP (ss: the
# server's end of a local one has the socket's path, the game's end names it as its peer).
x_connections() {
  local unix tcp
  unix=$(ss -xpn | awk -v me="pid=$GAME_PID," -v x="@/tmp/.X11-unix/X$XNUM" '
    $5 == x { server[$6] = 1 } index($0, me) { peer[$8] = 1 }
    END { for (p in peer) c += (p in server); print c + 0 }')
  tcp=$(ss -tpn | awk -v me="pid=$GAME_PID," -v port=":$((6000 + XNUM))" '
    index($0, me) && substr($5, length($5) - length(port) + 1) == port { ++c } END { print c + 0 }')
  echo $((unix + tcp))
}
# SDL's own: what the game holds where the presenter stands aside (the same on both such
# displays); where the presenter is used it holds one more.
SDL_CONNECTIONS=

# Pixels of the menu's still part (the buttons, the trees and the sky right of the orc, who
# walks about) farther than FUZZ from the runner's picture, at 1x or from a fill sampled back
# to 800 x 600, where a few blended edges stay.
differs() {  # file fuzz
  convert "$ART/scene.png" -alpha off -crop 480x530+320+0 +repage "$WORK/still-a.png"
  convert "$1" -alpha off -crop 480x530+320+0 +repage "$WORK/still-b.png"
  { compare -metric AE -fuzz "$2" "$WORK/still-a.png" "$WORK/still-b.png" null: 2>&1 || true; } |
    cut -d' ' -f1 | cut -d. -f1
}
orc_x() { set -- $(color_box "$1" "$SKIN"); echo $(($3 + $1 / 2)); }

d= X=
# One display: NAME, what DISPLAY the game gets (":" local, "tcp" over TCP), whether the
# presenter must be in use (1) or not (0), then the server's own options.
play_on() {  # name display presenter [Xvfb options...]
  local name=$1 how=$2 presenter=$3
  shift 3
  start_x 1920x1080 "$@"
  start_wm
  if [ "$how" = tcp ]; then
    DISPLAY="127.0.0.1:$XNUM" start_game
  else
    start_game
  fi
  xdotool mousemove --window "$WIN" 400 300

  # The menu, at 1x and then filling the screen.
  menu() { shot "$name-1-menu"; d=$(differs "$ART/$name-1-menu.png" 0); [ "$d" = 0 ]; }
  wait_for 10 menu || fail "$name: the menu is not the runner's picture ($d pixels differ)"
  local n
  n=$(x_connections)
  if [ "$presenter" = 0 ]; then
    [ -z "$SDL_CONNECTIONS" ] || [ "$n" = "$SDL_CONNECTIONS" ] ||
      fail "$name: the game holds $n connections to the X server, not SDL's $SDL_CONNECTIONS alone"
    SDL_CONNECTIONS=$n
  else
    [ "$n" = $((SDL_CONNECTIONS + 1)) ] ||
      fail "$name: the game holds $n connections to the X server, not SDL's $SDL_CONNECTIONS and our presenter's"
  fi
  xdotool key --window "$WIN" F11
  fills() {
    shot "$name-2-fill"
    unscale "$ART/$name-2-fill.png" 240 0 1440 1080 "$WORK/fill-1x.png"
    d=$(differs "$WORK/fill-1x.png" 20%)
    [ "$d" -lt 300 ] && [ "$(brightest "$ART/$name-2-fill.png" 0 0 240 1080)" = 0 ] &&
      [ "$(brightest "$ART/$name-2-fill.png" 1680 0 240 1080)" = 0 ]
  }
  wait_for 10 fills || fail "$name: F11 does not fill the screen with the menu ($d pixels differ)"
  xdotool key --window "$WIN" F11
  wait_for 5 size_is 800 600 || fail "$name: F11 again left the window at $(win_size)"
  wait_for 10 menu || fail "$name: back in the window, the menu is not drawn ($d pixels differ)"

  # The pointer and a click: New Game lights up, then the round starts.
  xdotool mousemove --window "$WIN" 660 58
  hovered() {
    shot "$name-3-hover"
    [ "$(region_diff "$ART/$name-1-menu.png" "$ART/$name-3-hover.png" 560 8 200 100)" -gt 500 ]
  }
  wait_for 5 hovered || fail "$name: New Game did not light up under the pointer"
  xdotool click --window "$WIN" 1
  xdotool mousemove --window "$WIN" 400 590
  round_on() {
    shot "$name-4-round"
    awk -v s="$(color_share "$ART/$name-4-round.png" "$YELLOW" 616 552 185 52)" 'BEGIN { exit !(s > 0.01) }'
  }
  wait_for 5 round_on || fail "$name: the click did not start a round"

  # A key: D walks the orc right.
  local x0
  x0=$(orc_x "$ART/$name-4-round.png")
  xdotool keydown --window "$WIN" d
  sleep 1
  xdotool keyup --window "$WIN" d
  walked() { shot "$name-5-walked"; X=$(orc_x "$ART/$name-5-walked.png"); [ "$X" -gt $((x0 + 100)) ]; }
  wait_for 3 walked || fail "$name: D did not walk the orc right ($x0 -> $X)"

  # Frames keep coming without input: the sky (items falling) and the clock change.
  sleep 1.2
  shot "$name-6-later"
  d=$(region_diff "$ART/$name-5-walked.png" "$ART/$name-6-later.png" 0 0 800 500 || true)
  [ "$d" -gt 200 ] || fail "$name: nothing moved in the sky in 1.2 s ($d pixels)"
  d=$(region_diff "$ART/$name-5-walked.png" "$ART/$name-6-later.png" 616 552 185 52 || true)
  [ "$d" -gt 30 ] || fail "$name: the clock did not count in 1.2 s ($d pixels)"
  kill -0 "$GAME_PID" || fail "$name: the game ended"

  kill "$GAME_PID" "$WM_PID" "$XVFB_PID" 2>/dev/null || true
  wait "$GAME_PID" "$WM_PID" "$XVFB_PID" 2>/dev/null || true
  GAME_PID= WM_PID= XVFB_PID=
  rm -f "$WORK/display" # the next server writes its number there
  echo "ok: $name"
}

play_on no-mit-shm : 0 -extension MIT-SHM
# The server takes connections from this machine only (its access list holds no other host).
play_on over-tcp tcp 0 -listen tcp
play_on local-shm : 1
