#!/usr/bin/env bash
# Plain stand-in pictures (flat colours) for building without the art generator.
# usage: placeholder-art.sh GAME_DIR EMBED_DIR
set -euo pipefail
game=$1 embed=$2
mkdir -p "$game"/{GUI,GUI/en,Food,Bonuses,OrcRight,OrcLeft} "$embed"
pic() { [ -f "$3" ] || convert -size "$1" "xc:$2" "PNG32:$3"; }
pic 1000x300 '#6fb3e0' "$embed/backdrop.png"
pic 124x157 '#2f6b2f' "$embed/woods.png"
pic 100x50 '#e8c040' "$embed/arrow.png"
pic 176x270 '#f0deb0' "$embed/parchment.png"
for g in slow invert speed magnet sponge; do pic 52x185 '#c04040' "$embed/gauge_$g.png"; done
for d in GUI GUI/en; do
  for b in NewGame Records Exit; do pic 200x100 '#8a5a2b' "$game/$d/${b}1.png"; pic 200x100 '#b07a3b' "$game/$d/${b}2.png"; done
done
pic 185x52 '#3a2a1a' "$game/GUI/Flag.png"; pic 185x52 '#3a2a1a' "$game/GUI/Flag1.png"
pic 100x50 '#e8c040' "$game/GUI/ArrowR.png"; pic 100x50 '#ffe070' "$game/GUI/ArrowRC.png"
pic 256x256 '#5a8a3a' "$game/GUI/Icon.png"
for f in Apple1 Apple2 Apple3 Banana1 Banana2 Banana3 WaterMelon1 WaterMelon2 WaterMelon3 Carrot1 Carrot2 Meat1 Meat2 Meat3 NoEat1 NoEat2; do
  pic 64x64 '#d04020' "$game/Food/$f.png"; done
for b in Time Clock FruitsToTime Speed Magnet Sponge; do pic 80x80 '#f0c020' "$game/Bonuses/$b.png"; done
for side in OrcRight OrcLeft; do
  for k in 1 2 3; do for p in Head Foot HandRight HandLeft; do pic 96x96 none "$game/$side/$p$k.png"; done; done
  for k in 1 2 3 4 5; do pic 96x96 none "$game/$side/Torso$k.png"; done
done
