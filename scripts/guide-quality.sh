#!/usr/bin/env bash
# Measures the algorithm commands on TSPLIB instances with known optima and writes the
# quality table of the user guide: scripts/guide-quality.sh [BUILD_DIR [TSPLIB_DIR]]
#
# Each row runs rovan-cli on every instance in INSTANCES (construction alone, an insertion
# after Convex Hull, an improvement after Nearest Neighbor, ...), takes the length of the
# last run from the JSON and compares it with the optimum listed in optima.md. The table
# replaces what stands between the quality markers in src/ui/resources/userguide.html, so
# run it again after changing an algorithm and commit the guide.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
tsplib=${2:-../shared/tsplib}
cli="$build/rovan-cli"
guide=src/ui/resources/userguide.html
# Small planar instances (EUC_2D) with known optima; override with INSTANCES="a b".
instances=${INSTANCES:-"eil51 berlin52 st70 eil76 pr76 kroA100 eil101 ch130"}
# Exact searches only on the instances up to this many facilities.
exact_limit=${EXACT_LIMIT:-150}
limit=${TIME_LIMIT:-60}

if [ ! -x "$cli" ]; then
  echo "guide-quality: $cli not built; skipped" >&2
  exit 0
fi
if [ ! -f "$tsplib/optima.md" ]; then
  echo "guide-quality: no TSPLIB files in $tsplib; skipped" >&2
  exit 0
fi
command -v jq >/dev/null || { echo "guide-quality: needs jq" >&2; exit 1; }

optimum() {  # NAME -> optimum from optima.md ("| name | TSP | n | ... | optimum | ...")
  awk -F'|' -v n="$1" '{ gsub(/ /, "", $2) } $2 == n { gsub(/ /, "", $7); print $7; exit }' \
    "$tsplib/optima.md"
}

# label|kind|runs: kind "tour" compares the last run's distance, "bound" its lower bound.
rows=(
  "Random|tour|random"
  "Nearest Neighbor|tour|nearest-neighbor"
  "Sweep|tour|sweep"
  "Savings (Serial)|tour|savings"
  "Band|tour|band"
  "Spacefilling Curve|tour|spacefilling-curve"
  "Nearest Insertion (from Convex Hull)|tour|convex-hull nearest-insertion"
  "Farthest Insertion (from Convex Hull)|tour|convex-hull farthest-insertion"
  "Cheapest Insertion (from Convex Hull)|tour|convex-hull cheapest-insertion"
  "Priciest Insertion (from Convex Hull)|tour|convex-hull priciest-insertion"
  "Minimum Ratio Insertion (from Convex Hull)|tour|convex-hull minimum-ratio-insertion"
  "Optimal Insertion (from Convex Hull)|tour|convex-hull optimal-insertion"
  "2-Opt Exchange (after Nearest Neighbor)|tour|nearest-neighbor two-exchange"
  "3-Opt Exchange (after Nearest Neighbor)|tour|nearest-neighbor three-exchange"
  "Chain-Opt Exchange (after Nearest Neighbor)|tour|nearest-neighbor chain-exchange"
  "Annealing Exchange (after Nearest Neighbor)|tour|nearest-neighbor annealing-exchange"
  "Or-Opt with neighbour lists (after Nearest Neighbor)|tour|nearest-neighbor or-opt-neighbours"
  "Lin-Kernighan (after Nearest Neighbor)|tour|nearest-neighbor lin-kernighan"
  "All Algorithms (best tour)|best|all-algorithms"
  "1-Tree (lower bound below optimum)|bound|one-tree"
  "Branch-and-Cut|exact|branch-and-cut"
)

known=$("$cli" --list-commands)
out=$(mktemp)
trap 'rm -f "$out"' EXIT
{
  echo "<table border=\"1\" cellpadding=\"3\" cellspacing=\"0\">"
  echo "<tr><th>command</th><th>mean % over optimum</th><th>worst %</th><th>median time (s)</th><th>instances</th></tr>"
  for row in "${rows[@]}"; do
    IFS='|' read -r label kind runs <<<"$row"
    missing=
    for r in $runs; do grep -qx "$r" <<<"$known" || missing=$r; done
    if [ -n "$missing" ]; then
      echo "guide-quality: $missing not on this build; row \"$label\" left out" >&2
      continue
    fi
    excess=() times=() names=()
    for name in $instances; do
      file="$tsplib/tsp/$name.tsp"
      opt=$(optimum "$name")
      [ -f "$file" ] && [ -n "$opt" ] || continue
      if [ "$kind" = exact ]; then
        n=$(awk -F: '/^DIMENSION/ { gsub(/ /, "", $2); print $2 }' "$file")
        [ "$n" -le "$exact_limit" ] || continue
      fi
      args=(--yes --set timeLimit="$limit" --set reportLevel=1)
      for r in $runs; do args+=(--run "$r"); done
      start=$(date +%s.%N)
      if ! "$cli" "$file" "${args[@]}" --json - >"$out" 2>/dev/null; then
        echo "guide-quality: $label on $name failed" >&2
        continue
      fi
      case $kind in
        tour | exact) value=$(jq '.stats[-1].distance' "$out") ;;
        best) value=$(jq '(.facilities | length) as $n
                          | [.stats[] | select(.tourFacilityCount == $n) | .distance] | min' "$out") ;;
        bound) value=$(jq '.stats[-1].lowerBound' "$out") ;;
      esac
      total=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.3f", b - a }')
      excess+=("$(awk -v v="$value" -v o="$opt" 'BEGIN { d = (v - o) / o * 100; if (d < 0) d = -d; printf "%.2f", d }')")
      times+=("$total")
      # An exact search stopped by its budget has a gap left: say so beside the name.
      if [ "$kind" = exact ] && [ "$(jq '.stats[-1].gap > 1e-9' "$out")" = true ]; then
        names+=("$name (not proven in ${limit} s)")
      else
        names+=("$name")
      fi
    done
    [ ${#excess[@]} -gt 0 ] || continue
    mean=$(printf '%s\n' "${excess[@]}" | awk '{ s += $1 } END { printf "%.1f", s / NR }')
    worst=$(printf '%s\n' "${excess[@]}" | sort -g | tail -1 | awk '{ printf "%.1f", $1 }')
    median=$(printf '%s\n' "${times[@]}" | sort -g | awk '{ a[NR] = $1 } END { printf "%.3f", a[int((NR + 1) / 2)] }')
    echo "<tr><td>$label</td><td align=\"right\">$mean</td><td align=\"right\">$worst</td><td align=\"right\">$median</td><td>$(IFS=,; echo "${names[*]}" | sed 's/,/, /g')</td></tr>"
  done
  echo "</table>"
  echo "<p><small>Measured by scripts/guide-quality.sh on $(date -u +%Y-%m-%d) ($(uname -m)); times are the median wall-clock time of the whole rovan-cli process (reading the file included) on a shared machine, a rough guide only.</small></p>"
} >"$out.table"

awk -v table="$out.table" '
  /<!-- quality:begin -->/ { print; while ((getline line < table) > 0) print line; skip = 1; next }
  /<!-- quality:end -->/ { skip = 0 }
  !skip' "$guide" >"$guide.new"
mv "$guide.new" "$guide"
rm -f "$out.table"
echo "guide-quality: table written into $guide"
