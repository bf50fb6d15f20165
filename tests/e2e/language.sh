#!/usr/bin/env bash
# The language follows the desktop, in the real game: LANG=en_US.UTF-8 shows the English menu,
# LANG=ru_RU.UTF-8 the Russian one (whether or not the machine has that locale generated),
# LANGUAGE=ru beats LANG=en_US.UTF-8, and language = "en" in the settings beats the desktop.
# Each window's menu buttons are compared with the runner's scene in each language. The real
# game's English round and pause are shot, and the runner shoots, in both languages, the menu,
# a round, the pause, the round-end box and the parchment, for looking at.
source "$(dirname "$0")/lib.bash"
# Where the scene's menu buttons are, in scene coordinates: x y w h.
BUTTONS=(560 10 240 310)
SIM="$GAME/munchfall-sim"
CONF="$XDG_CONFIG_HOME/munchfall/settings.toml"
mkdir -p "$(dirname "$CONF")"

# --- The runner, in both languages ---------------------------------------------------------------
cat >"$WORK/play.script" <<'PLAY'
1000 click 660 58
2000 key down D
2600 key up D
7000 key down Space
7300 key up Space
10000 key down P
10100 key up P
11000 key down P
11100 key up P
123000 key down Return
123100 key up Return
PLAY
for l in en ru; do
  "$SIM" --folder "$GAME" --language "$l" --script "$WORK/play.script" \
    --shot "500:$ART/sim-$l-1-menu.png" --shot "9500:$ART/sim-$l-2-round.png" \
    --shot "10500:$ART/sim-$l-3-pause.png" --shot "122500:$ART/sim-$l-4-round-end.png" \
    --shot "124000:$ART/sim-$l-5-records.png" --dump "122500:$WORK/end-$l.json" ||
    fail "the runner failed in $l"
  grep -q '"MessageBox"' "$WORK/end-$l.json" || true
done
grep -q 'Congratulations' "$WORK/end-en.json" || fail "no English round-end box at 122.5 s"
grep -q 'Поздравляю' "$WORK/end-ru.json" || fail "no Russian round-end box at 122.5 s"
# Without the pointer over them the menus of the two languages must differ, or the comparisons
# below would prove nothing.
d=$(region_diff "$ART/sim-en-1-menu.png" "$ART/sim-ru-1-menu.png" "${BUTTONS[@]}" || true)
[ "$d" -gt 5000 ] || fail "the English and Russian menus look alike ($d pixels differ)"

# --- The real game ------------------------------------------------------------------------------
if locale -a 2>/dev/null | grep -qi '^ru_RU'; then
  echo "note: ru_RU is generated on this machine"
else
  echo "ru_RU is not generated on this machine (locale -a)"
fi
start_x
# The menu shows the buttons of a language: they match the runner's to within a few pixels.
menu_in() {  # en|ru
  shot menu
  [ "$(region_diff "$ART/sim-$1-1-menu.png" "$ART/menu.png" "${BUTTONS[@]}")" -lt 200 ]
}
stop_game() { kill "$GAME_PID"; wait "$GAME_PID" 2>/dev/null || true; GAME_PID=; }
# name | LANG | LANGUAGE | the settings' language | the menu's language
while IFS='|' read -r name lang language setting want; do
  # A settings file always: a first start may show more than the menu.
  printf 'language = "%s"\n' "$setting" >"$CONF"
  GAME_LANG=$lang GAME_LANGUAGE=$language start_game
  wait_for 10 menu_in "$want" || fail "$name: the menu is not in '$want'"
  mv "$ART/menu.png" "$ART/menu-$name.png"
  [ "$name" = english-desktop ] || stop_game
done <<'CASES'
russian-desktop|ru_RU.UTF-8||auto|ru
language-list-beats-lang|en_US.UTF-8|ru|auto|ru
setting-beats-desktop|ru_RU.UTF-8|ru|en|en
english-desktop|en_US.UTF-8||auto|en
CASES
# The English game left running: a round, then the pause over it.
xdotool mousemove --window "$WIN" 660 58 click 1
sleep 2
xdotool mousemove --window "$WIN" 400 450
shot game-en-round
xdotool key --window "$WIN" p
sleep 0.5
shot game-en-pause
# The pause's banners are drawn over the dimmed scene: its title is as wide as the runner's.
white_box() { convert "$1" -crop 800x90+0+200 +repage -fill black -fuzz 4% +opaque white -trim -format '%w' info:; }
[ "$(white_box "$ART/game-en-pause.png")" = "$(white_box "$ART/sim-en-3-pause.png")" ] ||
  fail "the pause title is not the English one ($(white_box "$ART/game-en-pause.png") px wide, not $(white_box "$ART/sim-en-3-pause.png"))"
echo "ok: the menu follows LANG, LANGUAGE and the setting; shots of both languages in $ART"
