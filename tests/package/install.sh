#!/usr/bin/env bash
# `cmake --install` into a temporary root, as a package would install the game (prefix /usr):
# Debian's games layout and nothing outside it, the desktop entry and the AppStream metadata
# valid and naming the installed files, every icon a picture of its size with the head in the
# middle, the man page, the command's answers to --help, --version and a wrong argument; the
# installed game started through the command on PATH shows its menu and writes nothing under
# its own folders; a marker that is broken stops start-up naming it; the developer's runner is
# installed only on request; another prefix gets a man page naming its own folders.
#   install.sh BUILD_DIR GAME_DIR ART_DIR XCLOSE
BUILD=$1
shift
source "$(dirname "$0")/../e2e/lib.bash"
ID=io.github.munchfall.Munchfall
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
[ -n "$VERSION" ] || fail "no project version in $BUILD/CMakeCache.txt"
ROOT="$WORK/root"

DESTDIR="$ROOT" cmake --install "$BUILD" --prefix /usr >"$WORK/install.log" 2>&1 ||
  fail "cmake --install failed: $(tail -5 "$WORK/install.log")"

# --- The layout -------------------------------------------------------------------------------
# Every file, and where it may be.
files=$(cd "$ROOT" && find . \( -type f -o -type l \) | sed 's|^\.||' | sort)
allowed='^/usr/games/munchfall$
^/usr/lib/games/munchfall/(munchfall|data-folder)$
^/usr/share/games/munchfall/[^/]+/.+$
^/usr/share/applications/'"$ID"'\.desktop$
^/usr/share/metainfo/'"$ID"'\.metainfo\.xml$
^/usr/share/locale/[a-z]+/LC_MESSAGES/munchfall\.mo$
^/usr/share/icons/hicolor/[0-9]+x[0-9]+/apps/'"$ID"'\.png$
^/usr/share/man/man6/munchfall\.6\.gz$
^/usr/share/doc/munchfall/(copyright|changelog\.gz)$'
stray=$(echo "$files" | grep -Ev "$allowed" || true)
[ -z "$stray" ] || fail "installed outside the expected places: $stray"
for f in /usr/games/munchfall /usr/lib/games/munchfall/munchfall /usr/lib/games/munchfall/data-folder \
  /usr/share/games/munchfall/GUI/Icon.png /usr/share/games/munchfall/fonts/LICENSE-ComicRelief.txt \
  /usr/share/applications/$ID.desktop /usr/share/metainfo/$ID.metainfo.xml \
  /usr/share/man/man6/munchfall.6.gz /usr/share/doc/munchfall/copyright \
  /usr/share/doc/munchfall/changelog.gz /usr/share/locale/ru/LC_MESSAGES/munchfall.mo; do
  echo "$files" | grep -qx "$f" || fail "not installed: $f"
done
# The data folder holds exactly what the game folder's folders hold (pictures, music, fonts…),
# but for the catalogues, which go to the system's locale folder.
data_list() { (cd "$1" && find . -mindepth 2 -type f ! -path './locale/*' | sort); }
diff <(cd "$GAME_SRC/locale" && find . -type f | sort) <(cd "$ROOT/usr/share/locale" && find . -type f | sort) \
  >"$WORK/locale.diff" || fail "the installed catalogues differ from the built ones: $(cat "$WORK/locale.diff")"
diff <(data_list "$GAME_SRC") <(data_list "$ROOT/usr/share/games/munchfall") >"$WORK/data.diff" ||
  fail "the data folder differs from the game folder: $(cat "$WORK/data.diff")"
# The command is a relative link to the executable; the marker names the data folder from there.
[ "$(readlink "$ROOT/usr/games/munchfall")" = ../lib/games/munchfall/munchfall ] ||
  fail "games/munchfall links to '$(readlink "$ROOT/usr/games/munchfall")'"
named=$(grep -v '^#' "$ROOT/usr/lib/games/munchfall/data-folder" | grep -v '^ *$' | head -n1)
[ "$(cd "$ROOT/usr/lib/games/munchfall/$named" && pwd -P)" = "$(cd "$ROOT/usr/share/games/munchfall" && pwd -P)" ] ||
  fail "the marker names '$named'"
# Modes a package wants: executables 755, everything else 644, folders 755.
bad_modes=$(cd "$ROOT" && find . -mindepth 1 -type d ! -perm 755 -o -type f ! -name munchfall ! -perm 644 -o \
  -type f -name munchfall ! -perm 755)
[ -z "$bad_modes" ] || fail "unusual modes: $bad_modes"

# --- Desktop entry and metadata ----------------------------------------------------------------
desktop="$ROOT/usr/share/applications/$ID.desktop"
metainfo="$ROOT/usr/share/metainfo/$ID.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --explain "$metainfo" >"$WORK/appstream.log" 2>&1 ||
  fail "appstreamcli validate: $(cat "$WORK/appstream.log")"
entry() { awk -v k="$1=" 'index($0, k) == 1 { print substr($0, length(k) + 1); exit }' "$desktop"; }
[ "$(entry Exec)" = munchfall ] || fail "Exec=$(entry Exec)"
[ "$(entry Icon)" = "$ID" ] || fail "Icon=$(entry Icon)"
grep -q "<id>$ID</id>" "$metainfo" || fail "metadata id"
grep -q "<launchable type=\"desktop-id\">$ID.desktop</launchable>" "$metainfo" || fail "metadata launchable"
grep -q "<release version=\"$VERSION\"" "$metainfo" || fail "metadata release is not $VERSION"
# Russian merged in from po/ru.po, in both.
for key in 'Name[ru]' 'GenericName[ru]' 'Comment[ru]' 'Keywords[ru]'; do
  [ -n "$(entry "$key")" ] || fail "the desktop entry has no $key"
done
[ "$(entry 'Comment[ru]')" = 'Ловите падающую еду голодным орком' ] || fail "Comment[ru]=$(entry 'Comment[ru]')"
for tag in name summary p li caption; do
  grep -q "<$tag xml:lang=\"ru\">" "$metainfo" || fail "the metadata has no Russian <$tag>"
done

# --- Icons: each a PNG of its size, the head in the middle of it --------------------------------
for n in 16 22 24 32 48 64 128 256 512; do
  icon="$ROOT/usr/share/icons/hicolor/${n}x${n}/apps/$ID.png"
  [ -f "$icon" ] || fail "no ${n}x${n} icon"
  # Size, format, and the box of the pixels that are not transparent (W H X Y).
  set -- $(identify -format '%w %h %m ' "$icon" 2>/dev/null) \
    $(convert "$icon" -alpha extract -threshold 50% -format '%@' info: | sed 's/[x+]/ /g')
  [ "$1 $2 $3" = "$n $n PNG" ] || fail "${n}x${n} icon is '$1 $2 $3'"
  w=$4 h=$5 x=$6 y=$7
  [ "$((w * 10))" -ge "$((n * 7))" ] || fail "${n}x${n} icon: the head is only $w px wide"
  dx=$((2 * x + w - n)) dy=$((2 * y + h - n))
  [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] || fail "${n}x${n} icon: head ${w}x${h} at $x,$y is not centred"
done
cmp -s "$ROOT/usr/share/games/munchfall/GUI/Icon.png" "$ROOT/usr/share/icons/hicolor/256x256/apps/$ID.png" ||
  fail "GUI/Icon.png is not the 256 px icon"

# --- Man page and documents ---------------------------------------------------------------------
man6="$ROOT/usr/share/man/man6/munchfall.6.gz"
gzip -t "$man6" || fail "man page: not gzip"
# Compressed without a name or time in the header (bytes 4..7 are the time, flag 8 a name).
[ "$(od -A n -t u1 -j 3 -N 5 "$man6" | tr -s ' ')" = " 0 0 0 0 0" ] || fail "man page: gzip header has a name or time"
zcat "$man6" | grep -q '^munchfall \\- ' || fail "man page: no NAME line"
for want in /usr/share/games/munchfall/ /usr/lib/games/munchfall/munchfall /usr/games/munchfall \
  'Records.dat' '\-\-version'; do
  zcat "$man6" | grep -qF -- "$want" || fail "man page does not mention $want"
done
if command -v man >/dev/null; then
  warnings=$(zcat "$man6" | LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l -Tutf8 - 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man page: $warnings"
fi
copyright="$ROOT/usr/share/doc/munchfall/copyright"
head -n1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright: not machine-readable"
for lic in Expat OFL-1.1; do
  grep -q "^License: $lic\$" "$copyright" || fail "copyright: no $lic text"
done

# --- The command's own answers ------------------------------------------------------------------
cmd="$ROOT/usr/games/munchfall"
# arguments | status | what stdout shows | what stderr shows (empty: nothing) | LANG (en_US.UTF-8)
while IFS='|' read -r args want_status want_out want_err lang; do
  status=0
  # shellcheck disable=SC2086
  env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG="${lang:-en_US.UTF-8}" "$cmd" $args \
    >"$WORK/cmd.out" 2>"$WORK/cmd.err" || status=$?
  [ "$status" = "$want_status" ] || fail "munchfall $args: exit status $status"
  if [ -n "$want_out" ]; then grep -q -- "$want_out" "$WORK/cmd.out" || fail "munchfall $args: stdout $(cat "$WORK/cmd.out")"
  else [ ! -s "$WORK/cmd.out" ] || fail "munchfall $args: wrote to stdout"; fi
  if [ -n "$want_err" ]; then grep -q -- "$want_err" "$WORK/cmd.err" || fail "munchfall $args: stderr $(cat "$WORK/cmd.err")"
  else [ ! -s "$WORK/cmd.err" ] || fail "munchfall $args: wrote to stderr"; fi
done <<EOF
--version|0|^munchfall $VERSION\$|
--help|0|^Usage: munchfall|
--help|0|language = "en"|
--help|0|^Использование: munchfall||ru_RU.UTF-8
start|2||неизвестный аргумент «start»|ru_RU.UTF-8
--bogus|2||^Usage: munchfall
start|2||unknown argument 'start'
--version --help|2||too many arguments
EOF

# The mean colour "r g b" of the middle of a button's picture, shown at 200 x 100.
button_middle() {
  convert "$1" -resize 200x100\! -crop 120x50+40+22 +repage -resize 1x1\! -depth 8 \
    -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:
}
# Whether two "r g b" colours differ by at most 12 in every channel.
near() {
  awk -v a="$1" -v b="$2" 'BEGIN { split(a, p); split(b, q)
    for (i = 1; i <= 3; ++i) { e = p[i] - q[i]; if (e > 12 || e < -12) exit 1 } }'
}

# --- The installed game, started as a player would ----------------------------------------------
start_x
export HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/.local/share" XDG_CONFIG_HOME="$WORK/home/.config"
mkdir -p "$HOME"
touch "$WORK/before"
sleep 1  # file times have a resolution of whole seconds on some file systems
GAME="$ROOT/usr/games"  # start_game runs $GAME/munchfall: the command's link
start_game
# The menu is drawn from the installed pictures: the middle of New Game has the mean colour of
# the middle of GUI/NewGame1.png.
want=$(button_middle "$ROOT/usr/share/games/munchfall/GUI/NewGame1.png")
menu_shown() { shot installed-menu; near "$(region_rgb "$ART/installed-menu.png" 600 30 120 50)" "$want"; }
wait_for 10 menu_shown || fail "New Game is not drawn from the installed pictures"
"$XCLOSE" "$WIN"
wait_for 10 bash -c "! kill -0 $GAME_PID" || fail "the game did not end on the close box"
status=0; wait "$GAME_PID" || status=$?; GAME_PID=
[ "$status" = 0 ] || fail "the installed game ended with $status: $(cat "$WORK/game.err")"
written=$(find "$ROOT" -newer "$WORK/before")
[ -z "$written" ] || fail "the installed game wrote under its prefix: $written"

# --- A broken marker stops start-up, naming it ----------------------------------------------------
lib="$WORK/broken/usr/lib/games/munchfall"
mkdir -p "$lib" "$WORK/broken/usr/share/games"
cp "$ROOT/usr/lib/games/munchfall/munchfall" "$lib/"
ln -s "$ROOT/usr/share/games/munchfall" "$WORK/broken/usr/share/games/munchfall"
# how the marker is broken | what the error says
while IFS='|' read -r how want; do
  rm -rf "$lib/data-folder"
  case "$how" in
    missing-folder) echo "../../../share/games/elsewhere/" >"$lib/data-folder" ;;
    a-folder) mkdir "$lib/data-folder" ;;
    a-fifo) mkfifo "$lib/data-folder" ;;  # must not hang the start
    only-comments) printf '# nothing here\n\n' >"$lib/data-folder" ;;
  esac
  "$lib/munchfall" >"$WORK/broken.out" 2>"$WORK/broken.err" &
  GAME_PID=$!
  # It ends by itself; an error box, if one is shown, is closed.
  ended() { ! kill -0 "$GAME_PID" 2>/dev/null; }
  box_or_end() { ended || has_viewable Munchfall; }
  wait_for 20 box_or_end || fail "$how: neither an end nor a box"
  if ! ended; then
    for id in $(viewable_windows Munchfall); do xdotool key --window "$id" Return; done
  fi
  wait_for 10 ended || fail "$how: the game did not end"
  status=0; wait "$GAME_PID" || status=$?; GAME_PID=
  [ "$status" -ne 0 ] || fail "$how: exit status 0"
  grep -qF "$lib/data-folder" "$WORK/broken.err" || fail "$how: the error does not name the marker: $(cat "$WORK/broken.err")"
  grep -q -- "$want" "$WORK/broken.err" || fail "$how: the error does not say '$want': $(cat "$WORK/broken.err")"
done <<'EOF'
missing-folder|share/games/elsewhere/
a-folder|Is a directory
a-fifo|a FIFO, not a regular file
only-comments|names no data folder
EOF

# --- The runner only on request; another prefix --------------------------------------------------
DESTDIR="$WORK/dev" cmake --install "$BUILD" --prefix /usr --component Development >/dev/null ||
  fail "installing the Development component failed"
[ "$(cd "$WORK/dev" && find . -type f | sort)" = ./usr/lib/games/munchfall/munchfall-sim ] ||
  fail "the Development component is not just the runner: $(cd "$WORK/dev" && find . -type f)"
DESTDIR="$WORK/opt" cmake --install "$BUILD" --prefix /opt/munchfall >/dev/null || fail "install to /opt/munchfall"
zcat "$WORK/opt/opt/munchfall/share/man/man6/munchfall.6.gz" | grep -qF /opt/munchfall/share/games/munchfall/ ||
  fail "the man page of prefix /opt/munchfall does not name its data folder"
"$WORK/opt/opt/munchfall/games/munchfall" --version | grep -q "^munchfall $VERSION\$" || fail "--version under /opt/munchfall"
echo "ok: installed layout, desktop entry, metadata, icons, man page, command and markers"
