#!/usr/bin/env bash
# Munchfall set-up for Debian 12: installs what is missing, fetches the bundled font, builds,
# and then plays or tests.
#
#   bash tools/setup.sh play        # build and start the game
#   bash tools/setup.sh test        # build (plus a sanitizer and a web build) and run every test
#   bash tools/setup.sh web         # build the browser version and serve it on 127.0.0.1
#   bash tools/setup.sh web-build   # only build it, into build-web/site/
#
# Safe to run again: it installs only what is missing and rebuilds only what changed.
set -euo pipefail

mode=${1:-play}
case "$mode" in play|test|build|web|web-build) ;; *) echo "usage: $0 play|test|build|web|web-build" >&2; exit 2 ;; esac
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
jobs=$(nproc 2>/dev/null || echo 2)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# --- Debian packages ---------------------------------------------------------------------
# What building and playing need (gettext: the translations' tools, msgfmt and xgettext).
packages=(build-essential cmake pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libfontconfig-dev
  libx11-dev libxext-dev
  fonts-dejavu-core nlohmann-json3-dev libtomlplusplus-dev lame npm gettext)
# What the tests add: GoogleTest and Google Benchmark; the X tools of the end-to-end tests and
# ss (iproute2), which sees the game's connections to the X server;
# clang and its runtime for the fuzzer; the checks of the installed desktop entry, metadata and
# icons; dpkg-shlibdeps (dpkg-dev, with file), lintian and a clean chroot for the Debian package;
# zlib, for a test that makes a huge picture in a small file.
test_packages=(libgtest-dev libbenchmark-dev zlib1g-dev
  xvfb xdotool x11-utils imagemagick openbox iproute2
  clang libclang-rt-14-dev
  desktop-file-utils appstream
  dpkg-dev file lintian debootstrap)
# The web build: Debian's emscripten (its compiler, and node for its JS steps); the browser
# tests drive Debian's Chromium.
web_packages=(emscripten)
[ "$mode" = test ] && packages+=("${test_packages[@]}" "${web_packages[@]}" chromium)
case "$mode" in web|web-build) packages+=("${web_packages[@]}") ;; esac
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
# A node/npm that came with the machine serves as well as Debian's npm package.
if command -v npm >/dev/null 2>&1; then
  filtered=(); for p in "${missing[@]}"; do [ "$p" = npm ] || filtered+=("$p"); done
  missing=("${filtered[@]+"${filtered[@]}"}")
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "== installing: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi

# --- The bundled font: Comic Relief (SIL OFL 1.1) from the npm registry ----------------------
fonts="$root/.deps/fonts"
font_version=5.3.0
if [ ! -f "$fonts/comic-relief-cyrillic-700-normal.woff" ]; then
  echo "== fetching @fontsource/comic-relief@$font_version"
  tmp=$(mktemp -d)
  (cd "$tmp" && npm pack --silent "@fontsource/comic-relief@$font_version" >/dev/null)
  tar xzf "$tmp"/fontsource-comic-relief-*.tgz -C "$tmp"
  mkdir -p "$fonts"
  for s in latin cyrillic; do for w in 400 700; do
    cp "$tmp/package/files/comic-relief-$s-$w-normal.woff" "$fonts/"
  done; done
  cp "$tmp/package/LICENSE" "$fonts/LICENSE"
  rm -rf "$tmp"
fi

# --- Build ---------------------------------------------------------------------------------
werror=OFF
[ "${CI:-}" = true ] && werror=ON
build() {  # dir, extra cmake args...
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -DMUNCHFALL_WERROR=$werror "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}

# The tests and benchmarks are built where their libraries are: always for `test`, and for
# `play` and `build` on a machine that has them already.
with_tests=OFF
if [ "$mode" = test ] || { installed libgtest-dev && installed libbenchmark-dev; }; then
  with_tests=ON
fi
build "$root/build" -DMUNCHFALL_TESTS=$with_tests -DMUNCHFALL_BENCH=$with_tests

# The browser version in build-web/ (its pictures and sounds are the desktop build's): the
# libraries first (tools/web/deps.sh, kept in .deps/web/ once built), then the game and the
# runner for node.
web_build() {
  echo "== the web build"
  export NODE_PATH=/usr/share/nodejs  # emcc's JS step needs Debian's acorn
  bash "$root/tools/web/deps.sh" "$root/.deps/web"
  emcmake cmake -S "$root" -B "$root/build-web" -DMUNCHFALL_WERROR=$werror -DCMAKE_BUILD_TYPE=Release \
    -DMUNCHFALL_WEB_DEPS="$root/.deps/web" -DMUNCHFALL_NATIVE_BUILD="$root/build" >/dev/null
  cmake --build "$root/build-web" -j"$jobs"
}

case "$mode" in
  web-build)
    web_build
    echo "== the page is in $root/build-web/site/"
    ;;
  web)
    web_build
    exec node "$root/tools/web/serve.mjs" "$root/build-web/site" "${PORT:-8000}"
    ;;
  play)
    exec "$root/build/game/munchfall"
    ;;
  test)
    summary=$(mktemp)
    (cd "$root/build" && ctest --output-on-failure -j"$jobs") | tee -a "$summary"
    echo "== the same tests under AddressSanitizer + UndefinedBehaviorSanitizer"
    build "$root/build-asan" -DMUNCHFALL_SANITIZE=ON -DMUNCHFALL_BUILD_ART=OFF \
      -DMUNCHFALL_BUILD_MUSIC=OFF -DMUNCHFALL_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
    (cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      LSAN_OPTIONS=suppressions="$root/tests/lsan.supp" \
      ctest --output-on-failure -j"$jobs" -E '^e2e\.') | tee -a "$summary"
    web_build
    # puppeteer-core for the browser tests (it drives Debian's Chromium; it downloads no browser).
    if [ ! -d "$root/tests/web/node_modules/puppeteer-core" ]; then
      (cd "$root/tests/web" && npm ci --no-audit --no-fund --silent)
    fi
    echo "== the web tests"
    (cd "$root/build-web" && ctest --output-on-failure -j"$jobs") | tee -a "$summary"
    echo "== fuzzing the high-score file for ${FUZZ_SECONDS:-60} s"
    CC=clang CXX=clang++ build "$root/build-fuzz" -DMUNCHFALL_FUZZ=ON -DMUNCHFALL_BUILD_ART=OFF \
      -DMUNCHFALL_BUILD_MUSIC=OFF
    corpus="$root/build-fuzz/corpus"
    mkdir -p "$corpus"
    SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions="$root/tests/lsan.supp" "$root/build-fuzz/tests/fuzz/records_fuzz" -max_total_time="${FUZZ_SECONDS:-60}" \
      -rss_limit_mb=2048 -artifact_prefix="$root/build-fuzz/" "$corpus" "$root/tests/fuzz/corpus" 2>&1 | tail -n 3
    # Both test runs together, as the last line.
    total=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$summary" | awk '{ s += $1 } END { print s + 0 }')
    failed=$(sed -n 's/.* \([0-9]*\) tests failed out of.*/\1/p' "$summary" | awk '{ s += $1 } END { print s + 0 }')
    rm -f "$summary"
    echo "tests: $((total - failed)) passed, $failed failed"
    ;;
esac
