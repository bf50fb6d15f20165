#!/usr/bin/env bash
# FIFOs where the game expects files (settings.toml, gamecontrollerdb.txt, the music, a sound
# effect) neither hang the start nor keep SIGTERM from ending the game; a stderr nobody reads
# any more does not end it at its first warning.
source "$(dirname "$0")/lib.bash"
start_x

expect_gone() {  # what was running
  kill -TERM "$GAME_PID"
  wait_for 5 bash -c "! kill -0 $GAME_PID" || fail "$1: SIGTERM did not end the game"
  wait "$GAME_PID" || true
  GAME_PID=
  echo "ok: $1"
}

CONFIG="$XDG_CONFIG_HOME/munchfall"
mkdir -p "$CONFIG"
mkfifo "$CONFIG/settings.toml" "$CONFIG/gamecontrollerdb.txt"
rm "$GAME/music/main.mp3" "$GAME/sfx/click.wav"
mkfifo "$GAME/music/main.mp3" "$GAME/sfx/click.wav"
start_game
shot fifos
grep -q "settings.toml.*FIFO" "$WORK/game.err" || fail "the FIFO settings.toml was not named: $(cat "$WORK/game.err")"
grep -q "gamecontrollerdb.txt.*FIFO" "$WORK/game.err" || fail "the FIFO gamecontrollerdb.txt was not named"
expect_gone "FIFOs for the settings, the pad mappings, the music and an effect"

# A warning at the start (an unknown setting) to a stderr whose reader has gone.
rm "$CONFIG/settings.toml" "$CONFIG/gamecontrollerdb.txt"
printf 'volume = 40\nno_such_setting = 1\n' > "$CONFIG/settings.toml"
"$GAME/munchfall" >"$WORK/game.out" 2> >(exit 0) &
GAME_PID=$!
wait_for 30 xdotool search --onlyvisible --name '^Munchfall$' || fail "no window with stderr closed"
WIN=$(xdotool search --onlyvisible --name '^Munchfall$' | head -n1)
sleep 1
kill -0 "$GAME_PID" || fail "the game ended at a warning to a closed stderr"
# M changes a setting: the save's note or failure goes to the closed stderr too.
xdotool key --window "$WIN" m
sleep 1
kill -0 "$GAME_PID" || fail "the game ended after M with stderr closed"
expect_gone "a closed stderr"
