#!/usr/bin/env bash
# Builds the libraries of the web build with emscripten: SDL2, SDL2_image (its own stb decoder,
# miniz for saving), SDL2_ttf with FreeType (its own bundled inflate for WOFF), SDL2_mixer (WAV,
# and MP3 through dr_mp3), from Debian 12's source packages, fetched with apt-get source through
# a private apt folder (the machine's own sources stay as they are).
#
#   bash tools/web/deps.sh PREFIX
#
# PREFIX receives include/ and lib/. A finished prefix is kept (a stamp names the versions and
# this script's hash), so a second run returns at once. The libraries are compiled from fixed
# lists of files rather than through their own build systems: SDL's CMake configure alone under
# emcmake takes minutes, and several of their checks fail under emscripten.
set -euo pipefail

prefix=${1:?usage: deps.sh PREFIX}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # emcc's JS step needs acorn from Debian's node modules

# Versions that resolve in bookworm's main pocket.
sources=(libsdl2=2.26.5+dfsg-1 libsdl2-image=2.6.3+dfsg-1 libsdl2-ttf=2.20.1+dfsg-2
  libsdl2-mixer=2.6.2+dfsg-2 freetype=2.12.1+dfsg-5+deb12u4)
stamp="${sources[*]} $(sha256sum "$here/deps.sh" | cut -c1-16)"
if [ -f "$prefix/stamp" ] && [ "$(cat "$prefix/stamp")" = "$stamp" ]; then
  exit 0
fi
start=$(date +%s)
rm -rf "$prefix"
work="$prefix.work"
rm -rf "$work"
mkdir -p "$work/apt/lists/partial" "$work/dl" "$work/src" "$prefix/include/SDL2" "$prefix/lib"

# --- The source packages --------------------------------------------------------------------
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
  >"$work/apt/sources.list"
apt_opts=(-o Dir::Etc::sourcelist="$work/apt/sources.list" -o Dir::Etc::sourceparts=/dev/null
  -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache" -o APT::Sandbox::User=root -qq)
apt-get "${apt_opts[@]}" update
(cd "$work/dl" && apt-get "${apt_opts[@]}" source --download-only "${sources[@]}" >/dev/null)
for f in "$work"/dl/*.orig.tar.*; do tar xf "$f" -C "$work/src"; done
src="$work/src"
sdl=$(echo "$src"/SDL2-2.*) img=$(echo "$src"/SDL2_image-*) ttf=$(echo "$src"/SDL2_ttf-*)
mix=$(echo "$src"/SDL2_mixer-*) ft=$(echo "$src"/freetype-2.*)

cflags=(-O2 -w)
# Compiles the given sources in parallel into the static library lib<name>.a.
library() {
  local name=$1; shift
  local flags=()
  while [ "$1" != -- ]; do flags+=("$1"); shift; done
  shift
  local obj="$work/obj/$name"
  mkdir -p "$obj"
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c \
    'src=$1; shift; emcc "$@" -c "$src" -o "'"$obj"'/$(echo "$src" | md5sum | cut -c1-12).o"' _ {} "${cflags[@]}" "${flags[@]}"
  emar rcs "$prefix/lib/lib$name.a" "$obj"/*.o
}

# --- SDL2 --------------------------------------------------------------------------------
cp "$sdl"/include/*.h "$prefix/include/SDL2/"
# The game draws on the window surface: no OpenGL ES renderer.
sed "/define SDL_VIDEO_RENDER_OGL_ES2/d" "$sdl/include/SDL_config_emscripten.h" >"$prefix/include/SDL2/SDL_config.h"
sdl_sources=("$sdl"/src/*.c)
for d in atomic audio cpuinfo dynapi events file haptic joystick joystick/virtual locale misc power \
  render render/software sensor stdlib thread timer video video/yuv2rgb \
  audio/emscripten audio/dummy audio/disk filesystem/emscripten joystick/emscripten locale/emscripten \
  misc/emscripten power/emscripten video/emscripten haptic/dummy sensor/dummy loadso/dlopen \
  thread/generic timer/unix; do
  sdl_sources+=("$sdl/src/$d"/*.c)
done
library SDL2 -I"$prefix/include/SDL2" -I"$sdl/include" -DUSING_GENERATED_CONFIG_H -- "${sdl_sources[@]}"

# --- SDL2_image: PNG through stb_image, saved through miniz ----------------------------------
cp "$img/SDL_image.h" "$prefix/include/SDL2/"
library SDL2_image -I"$prefix/include/SDL2" -DLOAD_PNG -DUSE_STBIMAGE -DSDL_IMAGE_SAVE_PNG=1 \
  -DLOAD_BMP -- $(ls "$img"/IMG*.c | grep -v IMG_WIC.c)

# --- FreeType: TrueType and WOFF, the smooth rasteriser, the auto-hinter --------------------
mkdir -p "$work/ftconfig/freetype/config"
cat >"$work/ftconfig/freetype/config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
MODULES
cp -r "$ft/include/"* "$prefix/include/"
library freetype -I"$work/ftconfig" -I"$ft/include" -DFT2_BUILD_LIBRARY \
  -DFT_CONFIG_MODULES_H='<freetype/config/ftmodule.h>' -- \
  "$ft"/src/base/{ftsystem,ftinit,ftdebug,ftbase,ftbbox,ftbitmap,ftglyph,ftmm,ftstroke,ftsynth}.c \
  "$ft"/src/{autofit/autofit,truetype/truetype,psnames/psnames,sfnt/sfnt,smooth/smooth,gzip/ftgzip}.c

# --- SDL2_ttf -------------------------------------------------------------------------------
cp "$ttf/SDL_ttf.h" "$prefix/include/SDL2/"
library SDL2_ttf -I"$prefix/include/SDL2" -I"$prefix/include" -DTTF_USE_HARFBUZZ=0 -- "$ttf/SDL_ttf.c"

# --- SDL2_mixer: WAV, and MP3 through dr_mp3 ------------------------------------------------
cp "$mix/include/SDL_mixer.h" "$prefix/include/SDL2/"
library SDL2_mixer -I"$prefix/include/SDL2" -I"$mix/src" -I"$mix/src/codecs" -I"$mix/src/codecs/dr_libs" -DMUSIC_WAV -DMUSIC_MP3_DRMP3 -- \
  "$mix"/src/{mixer,music,utils,effect_position,effect_stereoreverse,effects_internal}.c \
  "$mix"/src/codecs/{load_aiff,load_voc,mp3utils,music_wav,music_drmp3}.c

rm -rf "$work"
echo "$stamp" >"$prefix/stamp"
echo "== web libraries built in $(( $(date +%s) - start )) s (in $prefix)"
