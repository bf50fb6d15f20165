#!/usr/bin/env bash
# The frame benchmark's figures and ratios, ours over the plain SDL way, in CPU per frame (the
# whole process), for both scenes at each output: RUNS runs (default 3) of BM_FrameOurs and
# BM_FramePlainSdl under a private Xvfb of 1920 x 1200, REPS repetitions each (default 3) in a
# random order, so that the machine's load drifting during a run weighs on both ways alike, and
# the median of them all. A run whose two ways stop drawing the same picture fails, and so
# does this script.
# Usage: bench/frame_ratios.sh build/bench/munchfall_bench [OUT_DIR]
# Writes the table to OUT_DIR/frame_ratios/frame_ratios.txt (default build/bench-artifacts),
# each run's output beside it; the frames the plain benchmark compared are in OUT_DIR/frame_ratios.
set -euo pipefail
bench=$(realpath "$1")
out=${2:-$(dirname "$(dirname "$bench")")/bench-artifacts}/frame_ratios
RUNS=${RUNS:-3}
REPS=${REPS:-3}
mkdir -p "$out"
cd "$out"
rm -f run-*.txt run-*.log
for ((i = 1; i <= RUNS; ++i)); do
  xvfb-run -a -s '-screen 0 1920x1200x24' "$bench" --benchmark_filter='BM_Frame(Ours|PlainSdl)/' \
    --benchmark_repetitions="$REPS" --benchmark_enable_random_interleaving=true \
    --benchmark_color=false >"run-$i.txt" 2>"run-$i.log" || {
    cat "run-$i.log" >&2
    exit 1
  }
done

# "name  wall us  CPU us  iterations ...": the repetitions' rows (not the aggregates), as
# "way/output/[renderer/]scene run cpu_us"; then the median of each over all runs (run "all")
# and within each run (for the range of the ratios, ours and plain paired within a run).
for f in run-*.txt; do
  run=${f#run-}
  awk -v run="${run%.txt}" '$1 ~ /^BM_Frame(Ours|PlainSdl)\/[0-9\/]*process_time\/real_time$/ && $5 == "us" {
    n = $1; sub(/\/process_time\/real_time/, "", n); print n, run, $4; print n, "all", $4 }' "$f"
done |
  sort -k1,1 -k2,2 -k3,3n |
  awk '{ if ($1 " " $2 != key) { flush(); key = $1 " " $2; n = 0 } v[++n] = $3 }
       function flush() { if (n) print key, (n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2) }
       END { flush() }' >medians.txt

awk -v runs="$RUNS" -v reps="$REPS" -v load="$(cut -d' ' -f1-3 /proc/loadavg)" '
  { med[$1, $2] = $3; if ($2 != "all") seen[$2] = 1 }
  function ratio(a, b,   r, lo, hi, k) {
    lo = 1e9; hi = 0
    for (k in seen)
      if (med[b, k]) { r = med[a, k] / med[b, k]; lo = r < lo ? r : lo; hi = r > hi ? r : hi }
    return sprintf("%.2f [%.2f-%.2f]", med[a, "all"] / med[b, "all"], lo, hi)
  }
  END {
    split("window 1x 800x600|window 2x 1600x1200|fullscreen 1920x1080 at 1x|fill 1440x1080 on 1920x1080", outs, "|")
    split("busy|real round", scenes, "|")
    printf "%-30s %-10s %6s %8s %-17s %8s %-17s\n", "output", "scene", "ours", "plain sw", "ratio [runs]",
      "plain gl", "ratio [runs]"
    for (o = 0; o < 4; ++o)
      for (s = 0; s < 2; ++s) {
        ours = "BM_FrameOurs/" o "/" s
        sw = "BM_FramePlainSdl/" o "/0/" s
        gl = "BM_FramePlainSdl/" o "/1/" s
        printf "%-30s %-10s %6.0f %8.0f %-17s %8.0f %-17s\n", outs[o + 1], scenes[s + 1],
          med[ours, "all"], med[sw, "all"], ratio(ours, sw), med[gl, "all"], ratio(ours, gl)
      }
    printf "(us of CPU a frame, medians of %d runs x %d repetitions, the ratio of the medians and its range over the runs; plain sw: SDL software renderer, plain gl: its default, OpenGL on llvmpipe; load %s)\n", runs, reps, load
  }' medians.txt | tee frame_ratios.txt
