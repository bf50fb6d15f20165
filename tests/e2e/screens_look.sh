#!/usr/bin/env bash
# Every screen over the scene as a player sees it, from the keyboard alone, on a 1920 x 1080
# screen with a window manager: the options, the board a name is picked on, the reset question,
# how to play, the pause menu and the leave-round question, in Russian and then in English
# (switched on the options' language row), in the 800 x 600 window and in fullscreen fill.
# Screenshots of each go to the artifacts to look at. Checked: each screen shows (the highlight's
# yellow is there), the volume shown after M leaves how to play's title as it was, and a name
# picked with the arrows and typed on the board is the one the settings file keeps.
source "$(dirname "$0")/lib.bash"
SCREEN_W=1920 SCREEN_H=1080
HILITE='#ffdc00'  # the highlighted choice or key
CONF="$XDG_CONFIG_HOME/munchfall/settings.toml"

start_x "${SCREEN_W}x${SCREEN_H}"
start_wm
start_game
xdotool windowactivate --sync "$WIN" 2>/dev/null || true
key() { for k in "$@"; do xdotool key --window "$WIN" "$k"; sleep 0.15; done; sleep 0.3; }
times() { local n=$1 k=$2; for _ in $(seq "$n"); do key "$k"; done; }

# Where the scene is in the window: x y w h (SX, SY, SW, SH).
SX=0 SY=0 SW=800 SH=600
# A part of the scene, in scene px, as "x y w h" in the window.
at() { awk -v x="$1" -v y="$2" -v w="$3" -v h="$4" -v sx=$SX -v sy=$SY -v k="$(awk -v a=$SW 'BEGIN { print a / 800 }')" \
  'BEGIN { printf "%d %d %d %d", sx + x * k, sy + y * k, w * k, h * k }'; }
# Takes screenshot NAME until it shows a highlighted choice or key.
d=
lit_shot() {  # name
  showing() {
    shot "$1"
    d=$(color_share "$ART/$1.png" "$HILITE" $(at 0 0 800 600))
    awk -v s="$d" 'BEGIN { exit !(s > 0.0001) }'
  }
  wait_for 5 showing "$1" || fail "$1: no highlight on the screen ($d of it)"
}

# One pass over every screen, from the menu with nothing highlighted, back to it.
visit() {  # tag
  local t=$1
  key Down Down Down Down Return            # the options, on the volume
  lit_shot "$t-options"
  key Up Up Up Return                       # the name's row: the board
  lit_shot "$t-name-board"
  key Escape Down Return                    # back on the name, down to the reset question
  lit_shot "$t-reset-question"
  key Escape Escape                         # the options, the menu (nothing highlighted)
  key Down Down Down Down Down Return       # how to play
  lit_shot "$t-help"
  # M shows the sound's state for a moment: never over the title.
  key m
  shot "$t-help-muted"
  local title diff
  title=$(at 250 6 300 56)  # the title, a little way round it
  diff=$(region_diff "$ART/$t-help.png" "$ART/$t-help-muted.png" $title || true)
  [ "$diff" -lt 20 ] || fail "$t: the sound's label covers how to play's title ($diff pixels)"
  diff=$(region_diff "$ART/$t-help.png" "$ART/$t-help-muted.png" $(at 0 0 800 600) || true)
  [ "$diff" -gt 100 ] ||
    fail "$t: M showed nothing on how to play"
  key m Escape Down Return                  # sound on again; the menu; New Game
  sleep 0.5
  key Escape                                # the pause menu
  lit_shot "$t-pause-menu"
  key Down Down Down Return                 # leave the round?
  lit_shot "$t-leave-question"
  key Return                                # back to the menu
  sleep 0.5
}

wait_for 5 size_is 800 600 || fail "on a 1080p screen the window opens at $(win_size), not 1x"
visit ru-1x
# The name on the board: "A", right to "b", typed "7", then Return (Done once something is typed).
key Down Down Down Down Return Up Up Up Return Return Right Return
xdotool type --window "$WIN" 7
sleep 0.3
key Return
grep -q "^player_name = 'Ab7'$" "$CONF" || fail "the name picked is not kept: $(cat "$CONF")"
# English from the language row (as the desktop, English, Russian), then back to the menu.
key Up Up Up Up Up Up Up Up Up Up Right Escape
grep -q "^language = 'en'$" "$CONF" || fail "the language row did not choose English"
visit en-1x

xdotool key --window "$WIN" F11
wait_for 5 size_is "$SCREEN_W" "$SCREEN_H" || fail "F11: the window is $(win_size), not fullscreen"
SX=240 SY=0 SW=1440 SH=1080
sleep 0.5
visit en-fill
key Down Down Down Down Return Down Down Down Down Down Down Left Left Escape  # Russian again
grep -q "^language = 'ru'$" "$CONF" || fail "the language row did not choose Russian"
visit ru-fill
kill -0 "$GAME_PID" || fail "the game ended"
echo "ok: every screen shown in both languages at 1x and in fill; screenshots in $ART"
