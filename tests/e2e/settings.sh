#!/usr/bin/env bash
# The settings file: a bad entry is named on stderr and the game starts on its default; a
# setting changed in play is written to the file and is still there after a restart.
source "$(dirname "$0")/lib.bash"
start_x
CONF="$XDG_CONFIG_HOME/munchfall/settings.toml"
mkdir -p "$(dirname "$CONF")"
printf 'volume = 45\ncolour = "green"\n[keys]\njump = ["Space", "Up"]\n' > "$CONF"

start_game
grep -q "volume" "$WORK/game.err" || fail "the bad volume is not named: $(cat "$WORK/game.err")"
grep -q "colour" "$WORK/game.err" || fail "the unknown key is not named: $(cat "$WORK/game.err")"
xdotool key --window "$WIN" m
wait_for 5 grep -q 'mute = true' "$CONF" || fail "mute was not kept: $(cat "$CONF")"
grep -q 'volume = 100' "$CONF" || fail "the bad volume was not replaced by the default: $(cat "$CONF")"
kill "$GAME_PID"; wait "$GAME_PID" 2>/dev/null || true; GAME_PID=

start_game
[ ! -s "$WORK/game.err" ] || grep -qv "settings.toml" "$WORK/game.err" || fail "the kept file was not read cleanly: $(cat "$WORK/game.err")"
# M again unmutes: it toggles the kept mute, not the default.
xdotool key --window "$WIN" m
wait_for 5 grep -q 'mute = false' "$CONF" || fail "mute did not survive the restart: $(cat "$CONF")"
xdotool key --window "$WIN" minus
wait_for 5 grep -q 'volume = 90' "$CONF" || fail "the volume step was not kept: $(cat "$CONF")"
ls "$(dirname "$CONF")" | grep -qv '^settings.toml$' && fail "a temporary file was left: $(ls "$(dirname "$CONF")")"
echo "ok: settings kept across a restart"
