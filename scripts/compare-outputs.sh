#!/usr/bin/env bash
# Records what rovan-cli prints for every command on the bundled examples and on seeded random
# projects, so that a change meant to keep behaviour (a restructuring, say) can be checked
# against the outputs from before it:
#   scripts/compare-outputs.sh BUILD_DIR OUT_DIR          write the outputs into OUT_DIR
#   diff -r OUT_BEFORE OUT_AFTER                          nothing printed: nothing changed
# Run times and the date line are masked, since they differ from run to run.
set -euo pipefail
cd "$(dirname "$0")/.."
cli=$(realpath "$1")/rovan-cli
out=$2
if [ -e "$out" ] && [ -n "$(ls -A "$out")" ]; then
  echo "compare-outputs: $out is not empty" >&2
  exit 2
fi
mkdir -p "$out"

# Commands that build a tour from nothing, and those that start from one.
# Commands that build a tour from nothing, those that complete the hull's partial tour, and
# those that start from a complete one.
constructions=(nearest-neighbor sweep savings random spacefilling-curve band quad convex-hull)
insertions=(nearest-insertion farthest-insertion cheapest-insertion priciest-insertion
  minimum-ratio-insertion)
from_a_tour=(two-exchange three-exchange chain-exchange annealing-exchange one-tree evaluate)

mask_stats() { awk -F'\t' 'NR <= 2 { next } { OFS = "\t"; if (NF >= 10 && NR > 4) $10 = "-"; print }'; }
mask_json() { sed -E 's/"runTime":[^,}]*/"runTime":0/g'; }

record() { # record NAME INPUT ARGS...
  local name=$1 input=$2
  shift 2
  local status=0
  "$cli" ${input:+"$input"} "$@" --stats --json "$out/$name.json.raw" \
    >"$out/$name.stdout.raw" 2>"$out/$name.stderr" || status=$?
  echo "exit $status" >>"$out/$name.stderr"
  mask_stats <"$out/$name.stdout.raw" >"$out/$name.stdout"
  if [ -f "$out/$name.json.raw" ]; then mask_json <"$out/$name.json.raw" >"$out/$name.json"; fi
  rm -f "$out/$name.stdout.raw" "$out/$name.json.raw"
}

inputs=(examples/planar.rovan examples/planar.dat examples/geographic.dat examples/network.dat)
for input in "${inputs[@]}"; do
  base=$(basename "$input" | tr . _)
  for command in "${constructions[@]}"; do
    record "$base-$command" "$input" --run "$command"
  done
  for command in "${insertions[@]}"; do
    record "$base-hull-$command" "$input" --run convex-hull --run "$command"
  done
  for command in "${from_a_tour[@]}"; do
    record "$base-nn-$command" "$input" --run nearest-neighbor --run "$command"
  done
done
for seed in 1 2 3; do
  for command in "${constructions[@]}"; do
    record "random$seed-$command" "" --random "40:$seed" --run "$command"
  done
  for command in "${insertions[@]}"; do
    record "random$seed-hull-$command" "" --random "40:$seed" --run convex-hull --run "$command"
  done
  for command in "${from_a_tour[@]}"; do
    record "random$seed-sweep-$command" "" --random "40:$seed" --run sweep --run "$command"
  done
  record "random$seed-atsp-mip" "" --random "9:$seed" --run nearest-neighbor --yes --run atsp-mip
  record "random$seed-all-algorithms" "" --random "25:$seed" --yes --run all-algorithms
done
echo "$(ls "$out" | wc -l) files in $out"
