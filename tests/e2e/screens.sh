#!/usr/bin/env bash
# The window on a large desktop, with a window manager as on a real one, scaling by whole
# numbers (scaling = "whole"): a 3840 x 2160 screen
# opens the window at a whole-number scale of 2 or more, sharp (every scene pixel a whole block);
# a click at New Game's scaled place starts a round; F11 and Alt+Enter go fullscreen with the
# scene centred between black bars, where the bars hit nothing; Ctrl + - and Ctrl + = step the
# window's size, plain = does not. Writes the game's CPU in a round at 2x and at 1x to cpu.txt.
source "$(dirname "$0")/lib.bash"
HZ=$(getconf CLK_TCK)
YELLOW='#ffff00'  # the score and time labels
SCREEN_W=3840 SCREEN_H=2160
# Where the scene's menu buttons are, in scene coordinates: x y w h.
BUTTONS=(560 10 240 310)

export XDG_CONFIG_HOME="$WORK/config"  # the player's settings stay here
# Whole-number scaling: fullscreen keeps a whole scale with bars (fill has a test of its own).
mkdir -p "$XDG_CONFIG_HOME/munchfall"
echo 'scaling = "whole"' >"$XDG_CONFIG_HOME/munchfall/settings.toml"
start_x "${SCREEN_W}x${SCREEN_H}"
start_wm
# The scene as the game composes it, at 1x: what every screenshot must show, scaled.
"$GAME/munchfall-sim" --folder "$GAME" --shot "0:$ART/00-scene.png" || fail "the runner failed"
start_game

# Waits for the window to be the scene at a scale: 800 * S x 600 * S.
expect_scale() {  # scale what
  wait_for 5 size_is $((800 * $1)) $((600 * $1)) || fail "$2: the window is $(win_size), not ${1}x"
}

# How many pixels of a picture are not part of a whole S x S block: 0 when it is the scene
# scaled by S nearest neighbour, many when it is smoothed or scaled by a fraction.
not_blocks() {  # file scale
  local w h
  read -r w h < <(identify -format '%w %h\n' "$1")
  convert "$1" -alpha off "$WORK/picture.png"
  convert "$WORK/picture.png" -sample "$((w / $2))x$((h / $2))!" -sample "${w}x${h}!" "$WORK/blocks.png"
  { compare -metric AE "$WORK/picture.png" "$WORK/blocks.png" null: 2>&1 || true; } | cut -d' ' -f1 |
    cut -d. -f1
}
# Screenshots NAME until the part at (x, y), w x h (all of it unless given) is whole blocks of
# the scale: a window just resized shows its old picture until the next frame reaches it.
# Sets N to what the last one had outside whole blocks.
N=
sharp_shot() {  # name scale [x y w h]
  local name=$1 scale=$2
  shift 2
  blocks_now() {
    shot "$name"
    if [ $# -eq 4 ]; then
      convert "$ART/$name.png" -crop "$3x$4+$1+$2" +repage "$WORK/part.png"
    else
      cp "$ART/$name.png" "$WORK/part.png"
    fi
    N=$(not_blocks "$WORK/part.png" "$scale")
    [ "$N" -eq 0 ]
  }
  wait_for 5 blocks_now "$@"
}
# Pixels of the menu buttons that differ from the composed scene (out of 74 400).
buttons_differ() {  # unscaled-file
  region_diff "$ART/00-scene.png" "$1" "${BUTTONS[@]}" || true
}

# --- The window at start: the largest whole scale that fits, sharp ------------------------
# Its size is not pinned: no maximum for the window manager, a minimum below 1x.
hints=$(xprop -id "$WIN" WM_NORMAL_HINTS)
! grep -q 'maximum size' <<<"$hints" || fail "the window has a maximum size: $hints"
read -r w h < <(win_size)
S=$((w / 800))
[ "$S" -ge 2 ] && [ "$w" = $((800 * S)) ] && [ "$h" = $((600 * S)) ] ||
  fail "on a ${SCREEN_W} x ${SCREEN_H} screen the window is $w x $h, not a 2x or larger scene"
menu_shown() {
  shot "01-window-${S}x"
  unscale "$ART/01-window-${S}x.png" 0 0 "$w" "$h" "$WORK/menu-1x.png"
  d=$(buttons_differ "$WORK/menu-1x.png")
  [ "$d" -lt 200 ]
}
d=
wait_for 10 menu_shown || fail "the ${S}x window does not show the scene's buttons ($d pixels differ)"
n=$(not_blocks "$ART/01-window-${S}x.png" "$S")
[ "$n" -eq 0 ] || fail "the ${S}x window is not sharp: $n pixels outside whole blocks"

# --- Fullscreen with F11: centred, black bars, sharp -------------------------------------
xdotool key --window "$WIN" F11
wait_for 5 size_is "$SCREEN_W" "$SCREEN_H" || fail "F11: the window is $(win_size), not fullscreen"
FS=$(( SCREEN_W / 800 < SCREEN_H / 600 ? SCREEN_W / 800 : SCREEN_H / 600 ))
FX=$(( (SCREEN_W - 800 * FS) / 2 )) FY=$(( (SCREEN_H - 600 * FS) / 2 ))
sharp_shot 02-fullscreen "$FS" "$FX" "$FY" $((800 * FS)) $((600 * FS)) ||
  fail "fullscreen is not sharp at ${FS}x: $N pixels outside whole blocks"
# The four bars, each a little way in from the scene's edge.
for bar in "0 0 $SCREEN_W $FY" "0 $((FY + 600 * FS)) $SCREEN_W $FY" "0 $FY $FX $((600 * FS))" \
  "$((FX + 800 * FS)) $FY $FX $((600 * FS))"; do
  [ "$(brightest "$ART/02-fullscreen.png" $bar)" = 0 ] || fail "fullscreen: the bar at $bar is not black"
done
# The edges of the scene are where the bars end: its first rows and columns are not black.
edge=$(region_rgb "$ART/02-fullscreen.png" "$FX" "$FY" $((800 * FS)) "$FS")
[ "$edge" != "0 0 0" ] || fail "fullscreen: the scene does not start at $FX, $FY"
unscale "$ART/02-fullscreen.png" "$FX" "$FY" $((800 * FS)) $((600 * FS)) "$WORK/fs-1x.png"
d=$(buttons_differ "$WORK/fs-1x.png")
[ "$d" -lt 200 ] || fail "fullscreen does not show the scene's buttons centred ($d pixels differ)"

# On the top bar, where New Game would be unscaled: nothing is hovered, a click starts nothing.
xdotool mousemove --window "$WIN" 660 58
sleep 0.5
xdotool click --window "$WIN" 1
sleep 0.5
shot 03-fullscreen-click-on-bar
unscale "$ART/03-fullscreen-click-on-bar.png" "$FX" "$FY" $((800 * FS)) $((600 * FS)) \
  "$WORK/bar-1x.png"
d=$(buttons_differ "$WORK/bar-1x.png")
[ "$d" -lt 200 ] || fail "a pointer on the bar changed the menu ($d pixels differ)"
# On New Game itself, scaled and moved with the scene: it lights up.
xdotool mousemove --window "$WIN" $((FX + 660 * FS)) $((FY + 58 * FS))
hovered() {
  shot 04-fullscreen-hover
  unscale "$ART/04-fullscreen-hover.png" "$FX" "$FY" $((800 * FS)) $((600 * FS)) "$WORK/hover-1x.png"
  [ "$(buttons_differ "$WORK/hover-1x.png")" -gt 500 ]
}
wait_for 5 hovered || fail "fullscreen: New Game did not change under the pointer"
xdotool mousemove --window "$WIN" $((FX + 400 * FS)) $((FY + 400 * FS))  # away again

# --- Back to the window; a click at New Game's scaled place starts a round ----------------
xdotool key --window "$WIN" F11
expect_scale "$S" "F11 again"
sleep 0.5
xdotool mousemove --window "$WIN" $((660 * S)) $((58 * S)) click 1
round_on() {
  shot "05-round-${S}x"
  unscale "$ART/05-round-${S}x.png" 0 0 $((800 * S)) $((600 * S)) "$WORK/round-1x.png"
  awk -v s="$(color_share "$WORK/round-1x.png" "$YELLOW" 616 552 184 48)" 'BEGIN { exit !(s > 0.01) }'
}
wait_for 5 round_on || fail "a click at New Game's ${S}x place did not start a round"
d=$(buttons_differ "$WORK/round-1x.png")
[ "$d" -gt 5000 ] || fail "the menu buttons are still there in the round ($d pixels differ)"
sharp_shot "05-round-${S}x" "$S" || fail "the round at ${S}x is not sharp: $N pixels outside whole blocks"

# --- Ctrl + - down to 2x and 1x: the CPU of the round at each, taken in turns ------------------
step_to() {  # key scale
  xdotool key --window "$WIN" "$1"
  expect_scale "$2" "$1"
}
while [ "$S" -gt 2 ]; do S=$((S - 1)); step_to ctrl+minus "$S"; done
sharp_shot 06-round-2x 2 || fail "the round at 2x is not sharp: $N pixels outside whole blocks"
cpu2=0 cpu1=0
for turn in 1 2; do
  sleep 1; t0=$(cpu_ticks); sleep 10; t1=$(cpu_ticks); cpu2=$((cpu2 + t1 - t0))
  step_to ctrl+minus 1
  sleep 1; t0=$(cpu_ticks); sleep 10; t1=$(cpu_ticks); cpu1=$((cpu1 + t1 - t0))
  [ "$turn" = 2 ] || step_to ctrl+equal 2
done
shot 07-round-1x
round1x() { awk -v s="$(color_share "$ART/07-round-1x.png" "$YELLOW" 616 552 184 48)" 'BEGIN { exit !(s > 0.01) }'; }
round1x || fail "the round at 1x does not show its time label"
pct() { awk -v t="$1" -v hz="$HZ" 'BEGIN { printf "%.1f", 100 * t / hz / 20 }'; }
p1=$(pct "$cpu1") p2=$(pct "$cpu2")
ratio=$(awk -v a="$cpu1" -v b="$cpu2" 'BEGIN { printf "%.2f", (a > 0 ? b / a : 0) }')
echo "round at 1x ${p1}% 2x ${p2}% (of one core, 20 s each in 10 s turns), 2x/1x ${ratio}" \
  > "$ART/cpu.txt"
# Not a timing test: a bound far above what the scale costs, against presenting gone wrong.
awk -v a="$cpu1" -v b="$cpu2" 'BEGIN { exit !(b <= 3 * a + 20) }' ||
  fail "the round at 2x took ${p2}% of a core against ${p1}% at 1x"

# --- The window's keys step its size within 1x .. the largest; plain = is not one of them ---
xdotool key --window "$WIN" ctrl+minus  # already the smallest: stays
xdotool key --window "$WIN" equal
sleep 0.5
size_is 800 600 || fail "Ctrl + - below 1x or plain = changed the window to $(win_size)"
for want in 2 $((w / 800)); do step_to ctrl+equal "$want"; S=$want; done
xdotool key --window "$WIN" KP_Add  # without Ctrl it is not the window's
xdotool key --window "$WIN" ctrl+equal  # the largest already: stays
sleep 0.5
size_is $((800 * S)) $((600 * S)) || fail "Ctrl+= went past the largest scale: $(win_size)"
shot "08-window-${S}x-again"
xdotool key --window "$WIN" ctrl+KP_Subtract
expect_scale $((S - 1)) "Ctrl + keypad -"
sharp_shot "08-window-$((S - 1))x-keypad" $((S - 1)) || fail "the window at $((S - 1))x is not sharp"
xdotool key --window "$WIN" ctrl+KP_Add
expect_scale "$S" "Ctrl + keypad +"

# --- Alt+Enter: fullscreen in the round, and back ---------------------------------------
xdotool key --window "$WIN" alt+Return
wait_for 5 size_is "$SCREEN_W" "$SCREEN_H" || fail "Alt+Enter: the window is $(win_size), not fullscreen"
sharp_shot 09-round-fullscreen "$FS" "$FX" "$FY" $((800 * FS)) $((600 * FS)) ||
  fail "the round fullscreen is not sharp: $N pixels outside whole blocks"
[ "$(brightest "$ART/09-round-fullscreen.png" 0 0 "$FX" "$SCREEN_H")" = 0 ] ||
  fail "the round fullscreen: the left bar is not black"
xdotool key --window "$WIN" alt+Return
expect_scale "$S" "Alt+Enter again"
kill -0 "$GAME_PID" || fail "the game ended"
echo "ok: ${SCREEN_W} x ${SCREEN_H}: window at $((w / 800))x, fullscreen at ${FS}x; CPU in a round 1x ${p1}%, 2x ${p2}% (x${ratio})"
