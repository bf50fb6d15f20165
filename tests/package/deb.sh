#!/usr/bin/env bash
# The Debian package on a clean Debian 12: `cpack -G DEB` makes it (lintian finds no error),
# apt installs it into a minimal bookworm chroot, a player there (not root) starts the game from
# PATH under Xvfb, sees the menu and plays a round to its end, and the result is saved in the
# player's own data folder; `apt-get remove --purge` then leaves no file behind outside the
# player's home. Needs root (chroot, mounts) and the Debian mirror; skipped (77) without root.
#   deb.sh BUILD_DIR ART_DIR
set -euo pipefail
BUILD=$1
ART="$2/deb"
HERE=$(cd "$(dirname "$0")" && pwd)
[ "$(id -u)" -eq 0 ] || { echo "skipped: needs root (chroot and mounts)"; exit 77; }
for tool in cpack dpkg-shlibdeps lintian file; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (bash tools/setup.sh test installs it)" >&2; exit 1; }
done
rm -rf "$ART"
mkdir -p "$ART"
BASE=/var/tmp/mf-clean-base
# Packages apt has fetched once are kept for the next run (each run works on a copy).
APT_CACHE=/var/tmp/mf-deb-apt-archives
WORK=$(mktemp -d /var/tmp/mf-deb.XXXXXX)
ROOT="$WORK/root"
START=$SECONDS
phase_start=$SECONDS

fail() { echo "FAIL: $*" >&2; exit 1; }
phase() {  # name: the time of the phase that just ended
  echo "$1: $((SECONDS - phase_start)) s" | tee -a "$ART/times.txt"
  phase_start=$SECONDS
}

mounted_under() { grep -q " $ROOT/" /proc/mounts; }
cleanup() {
  for m in tmp dev proc; do
    mountpoint -q "$ROOT/$m" 2>/dev/null && umount -R -l "$ROOT/$m" 2>/dev/null
  done
  # Only a chroot with nothing mounted in it is removed: /dev is the machine's own.
  if mounted_under; then
    echo "warning: $ROOT still has mounts; it is left in place" >&2
  else
    rm -rf "$WORK"
  fi
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

in_root() {  # command...: as root in the chroot
  chroot "$ROOT" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}

# --- The package --------------------------------------------------------------------------------
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
ARCH=$(dpkg --print-architecture)
DEB="munchfall_${VERSION}_${ARCH}.deb"
(cd "$BUILD" && cpack -G DEB -B "$WORK/pkg") >"$ART/cpack.log" 2>&1 || fail "cpack: $(tail -5 "$ART/cpack.log")"
[ -f "$WORK/pkg/$DEB" ] || fail "cpack made no $DEB: $(ls "$WORK/pkg")"
field() { dpkg-deb -f "$WORK/pkg/$DEB" "$1"; }
# field | what it must hold
while IFS='|' read -r name want; do
  # From a string: grep -q ending the pipe early would fail dpkg-deb with SIGPIPE.
  grep -Eq -- "$want" <<<"$(field "$name")" || fail "control field $name is '$(field "$name")'"
done <<'EOF'
Package|^munchfall$
Section|^games$
Priority|^optional$
Maintainer|^[^<]+ <[^@>]+@[^>]+>$
Depends|libsdl2-2\.0-0 .*libsdl2-image-2\.0-0|libsdl2-image-2\.0-0 .*libsdl2-2\.0-0
Description|^catch falling food
EOF
dpkg-deb -x "$WORK/pkg/$DEB" "$WORK/unpacked"
exe="$WORK/unpacked/usr/lib/games/munchfall/munchfall"
file -b "$exe" | grep -q ', stripped' || fail "the executable is not stripped: $(file -b "$exe")"
[ ! -e "$WORK/unpacked/usr/lib/games/munchfall/munchfall-sim" ] || fail "the developer's runner is in the package"
for lang in $(grep -v '^#' "$(dirname "$0")/../../po/LINGUAS"); do
  msgunfmt "$WORK/unpacked/usr/share/locale/$lang/LC_MESSAGES/munchfall.mo" >/dev/null 2>&1 ||
    fail "no catalogue for $lang in the package"
done
copyright="$WORK/unpacked/usr/share/doc/munchfall/copyright"
grep -q '^License: Expat$' "$copyright" && grep -q '^License: OFL-1.1$' "$copyright" ||
  fail "the copyright file lacks a licence"
status=0
lintian --fail-on error "$WORK/pkg/$DEB" >"$ART/lintian.txt" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "lintian: $(grep '^E:' "$ART/lintian.txt" || tail -5 "$ART/lintian.txt")"
! grep -q '^W:' "$ART/lintian.txt" || fail "lintian warns: $(grep '^W:' "$ART/lintian.txt")"
phase "package and lintian"

# --- A clean Debian 12 --------------------------------------------------------------------------
# The base of ../shared/tools/fresh-machine-check, made here the same way if there is none yet.
exec 9>"$BASE.lock"
flock 9
if [ ! -f "$BASE/.complete" ]; then
  # Another check may be making it right now.
  for _ in $(seq 900); do
    [ -f "$BASE/.complete" ] || ! pgrep -f "debootstrap .*$BASE" >/dev/null || { sleep 1; continue; }
    break
  done
fi
if [ ! -f "$BASE/.complete" ]; then
  command -v debootstrap >/dev/null || fail "debootstrap is missing (bash tools/setup.sh test installs it)"
  mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
  [ -n "$mirror" ] || mirror=$(awk '$1 == "deb" { print $2; exit }' /etc/apt/sources.list 2>/dev/null)
  [ -n "$mirror" ] || fail "no Debian mirror in apt's sources"
  rm -rf "$BASE"
  debootstrap --variant=minbase bookworm "$BASE" "$mirror" >"$ART/debootstrap.log" 2>&1 ||
    fail "debootstrap: $(tail -5 "$ART/debootstrap.log")"
  rm -f "$BASE/etc/apt/sources.list"
  cp /etc/apt/sources.list.d/debian.sources "$BASE/etc/apt/sources.list.d/" 2>/dev/null ||
    cp /etc/apt/sources.list "$BASE/etc/apt/"
  touch "$BASE/.complete"
fi
flock -u 9
mkdir -p "$ROOT"
cp -a "$BASE/." "$ROOT/"
rm -f "$ROOT/.complete"
cp /etc/resolv.conf "$ROOT/etc/resolv.conf" 2>/dev/null || true
mkdir -p "$ROOT/usr/local/share/ca-certificates" "$ROOT/etc/ssl/certs"
cp -a /usr/local/share/ca-certificates/. "$ROOT/usr/local/share/ca-certificates/" 2>/dev/null || true
cp /etc/ssl/certs/ca-certificates.crt "$ROOT/etc/ssl/certs/" 2>/dev/null || true
mount -t proc proc "$ROOT/proc"
mount --rbind /dev "$ROOT/dev"
mount --make-rslave "$ROOT/dev"
mount -t tmpfs tmpfs "$ROOT/tmp"
mkdir -p "$APT_CACHE" "$ROOT/var/cache/apt/archives"
cp "$APT_CACHE"/*.deb "$ROOT/var/cache/apt/archives/" 2>/dev/null || true
phase "clean system"

# --- The test tools, the package's dependencies, a player --------------------------------------
in_root apt-get update -qq >"$ART/apt.log" 2>&1 || fail "apt-get update: $(tail -5 "$ART/apt.log")"
in_root apt-get install -y -qq --no-install-recommends xvfb xdotool x11-utils imagemagick \
  >>"$ART/apt.log" 2>&1 || fail "installing the test tools: $(tail -5 "$ART/apt.log")"
# What the package needs comes first, so that the comparison below sees the package alone.
in_root apt-get satisfy -y -qq --no-install-recommends "$(field Depends)" >>"$ART/apt.log" 2>&1 ||
  fail "installing the dependencies: $(tail -5 "$ART/apt.log")"
# Kept for the next run; a file appears in the cache whole or not at all.
for f in "$ROOT"/var/cache/apt/archives/*.deb; do
  [ -e "$f" ] && [ ! -e "$APT_CACHE/${f##*/}" ] || continue
  cp "$f" "$APT_CACHE/.${f##*/}.$$" && mv -f "$APT_CACHE/.${f##*/}.$$" "$APT_CACHE/${f##*/}"
done
in_root useradd --create-home --shell /bin/bash player
mkdir -p "$ROOT/opt/mf-test"
cp "$WORK/pkg/$DEB" "$ROOT/opt/mf-test/"
cp "$HERE/play_installed.sh" "$HERE/../e2e/lib.bash" "$ROOT/opt/mf-test/"
chmod -R a+rX "$ROOT/opt/mf-test"
phase "test tools and dependencies"

# Every path of the system but the ones apt, the kernel and the player own anyway.
file_list() {
  in_root find / \( -path /proc -o -path /dev -o -path /sys -o -path /tmp -o -path /run \
    -o -path /var/lib/dpkg -o -path /var/lib/apt -o -path /var/cache -o -path /var/log \
    -o -path /home/player \) -prune -o -printf '%y %p\n' | LC_ALL=C sort
}
file_list >"$WORK/before.txt"

# --- Installed, played, removed -----------------------------------------------------------------
in_root apt-get install -y -qq --no-install-recommends "/opt/mf-test/$DEB" >>"$ART/apt.log" 2>&1 ||
  fail "apt-get install ./$DEB: $(tail -5 "$ART/apt.log")"
in_root dpkg -L munchfall >"$ART/files.txt"
# The comparison sees what a package installs.
file_list >"$WORK/installed.txt"
grep -qx 'l /usr/games/munchfall' "$WORK/installed.txt" && grep -qx 'f /usr/lib/games/munchfall/munchfall' "$WORK/installed.txt" ||
  fail "the file list does not show the installed game"
phase "install"

status=0
in_root setpriv --reuid=player --regid=player --init-groups -- /usr/bin/env -i HOME=/home/player \
  USER=player LOGNAME=player LANG=C.UTF-8 PATH=/usr/local/bin:/usr/bin:/bin:/usr/games \
  bash /opt/mf-test/play_installed.sh /usr/share/games/munchfall /home/player/art \
  >"$ART/play.log" 2>&1 || status=$?
cp -a "$ROOT/home/player/art/play_installed/." "$ART/" 2>/dev/null || true
[ "$status" -eq 0 ] || fail "playing as a player: $(tail -5 "$ART/play.log")"
phase "a round played"

in_root apt-get remove --purge -y -qq munchfall >>"$ART/apt.log" 2>&1 || fail "apt-get remove --purge munchfall"
file_list >"$WORK/after.txt"
if ! diff "$WORK/before.txt" "$WORK/after.txt" >"$ART/left-behind.diff"; then
  fail "install, play and removal changed the system: $(head -20 "$ART/left-behind.diff")"
fi
rm -f "$ART/left-behind.diff"
phase "removal"
echo "ok: $DEB built, installed, played by a player and removed without a trace ($((SECONDS - START)) s)"
