#!/usr/bin/env bash
# Builds the libFuzzer targets of the file readers with clang in build-fuzz and runs each
# over a seed corpus made from examples/ and tests/data/ (and small TSPLIB files and solver
# outputs when ../shared/tsplib beside the source tree is there) plus the inputs that once
# failed, kept in tests/fuzz/regressions/TARGET/.
#   scripts/fuzz.sh                    a fixed seed and FUZZ_RUNS inputs per target (default
#                                      50000) from a fresh corpus, so the run does not depend on
#                                      the machine's speed (temporary names and clock readings
#                                      still steer the mutations a little)
#   FUZZ_SECONDS=600 scripts/fuzz.sh   a random seed for that many seconds per target, to hunt
#                                      for new faults; copy what it finds into regressions/
#   FUZZ_WORKERS=4                     with FUZZ_SECONDS: that many fuzzing processes per target
#                                      sharing its corpus (default 1)
#   FUZZ_TARGETS="ConcordeFuzz"        only these targets (default all)
#   FUZZ_JOBS=4                        parallel compile jobs (default: ninja's own)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-fuzz
all_targets=(ProjectFileFuzz TextImportFuzz TsplibFuzz ConcordeFuzz TspsolFuzz CsvFuzz GeoJsonFuzz
  TsplibTourFuzz MapImportFuzz)
targets=(${FUZZ_TARGETS:-${all_targets[*]}})
if [ -n "${FUZZ_SECONDS:-}" ]; then
  limit=(-max_total_time="$FUZZ_SECONDS")
  if [ "${FUZZ_WORKERS:-1}" -gt 1 ]; then
    limit+=(-fork="$FUZZ_WORKERS")
  fi
else
  limit=(-seed=1 -runs="${FUZZ_RUNS:-50000}")
fi

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DROVAN_FUZZ=ON -DROVAN_BUILD_UI=OFF -DROVAN_BUILD_BENCH=OFF >/dev/null
ninja -C "$build" ${FUZZ_JOBS:+-j "$FUZZ_JOBS"} "${targets[@]}"

# The corpus starts afresh from the seeds on every run.
corpus=$build/corpus
rm -rf "$corpus"
for target in "${all_targets[@]}"; do mkdir -p "$corpus/$target"; done
cp examples/*.rovan "$corpus/ProjectFileFuzz/"
# A text data set is one input: parameter file, facility file and distance file joined by
# form feeds, with the file names the target writes.
for dat in examples/*.dat; do
  base=${dat%.dat}
  name=$(basename "$base")
  {
    sed -e "s/$name\.pts/case.pts/" -e "s/$name\.dist/case.dist/" "$dat"
    printf '\f'
    cat "$base.pts"
    printf '\f'
    if [ -f "$base.dist" ]; then cat "$base.dist"; fi
  } >"$corpus/TextImportFuzz/$name"
done
tsplib=../shared/tsplib
if [ -d "$tsplib" ]; then
  for file in tsp/ulysses16.tsp tsp/berlin52.tsp tsp/gr24.tsp tsp/bays29.tsp tsp/brazil58.tsp atsp/br17.atsp; do
    [ -f "$tsplib/$file" ] && cp "$tsplib/$file" "$corpus/TsplibFuzz/"
  done
fi
printf 'NAME: t\nTYPE: TSP\nDIMENSION: 3\nEDGE_WEIGHT_TYPE: EUC_2D\nNODE_COORD_SECTION\n1 0 0\n2 3.5 4\n3 10 0\nEOF\n' \
  >"$corpus/TsplibFuzz/tiny.tsp"
# The solution readers: the reader tests' logs (read against the 300 x 400 rectangle the
# target makes by default), an edge list an outside solver wrote and small reports of the
# MIP solver, whose column layout the tspsol reader reads.
cp tests/data/concorde_*.log "$corpus/ConcordeFuzz/"
cp tests/data/tspsol_*.log "$corpus/TspsolFuzz/"
if [ -d "$tsplib/formats" ]; then
  cp "$tsplib"/formats/edgelist/*.edg "$corpus/ConcordeFuzz/" 2>/dev/null || true
  for out in "$tsplib"/formats/glpk/*.out; do
    [ -f "$out" ] && [ "$(stat -c %s "$out")" -le 65536 ] && cp "$out" "$corpus/TspsolFuzz/"
  done
fi
# The facility tables and tour files: small hand-written ones in each layout the readers
# take, and the optimal tours TSPLIB ships.
printf 'label,name,x,y,shape,color\r\nA,"Mill, old",10,20,Ellipse,Red\r\nB,"Say ""hi""",30,40,2,#102030\r\n' \
  >"$corpus/CsvFuzz/planar.csv"
printf 'Lat;Lon;Name\n51,5;-0,1275;London\n48,85;2,35;Paris\n' >"$corpus/CsvFuzz/semicolon.csv"
printf 'x\ty\n1\t2\n"3"\t4\n' >"$corpus/CsvFuzz/tabs.tsv"
printf '{"type":"FeatureCollection","features":[{"type":"Feature","id":"a","geometry":{"type":"Point","coordinates":[2.35,48.85]},"properties":{"name":"Paris","label":"PAR","shape":"Diamond","color":"Blue"}},{"type":"Feature","geometry":{"type":"LineString","coordinates":[[0,0],[1,1]]},"properties":{"title":"t","tourLength":1.5}}]}\n' \
  >"$corpus/GeoJsonFuzz/collection.geojson"
printf '{"type":"Feature","rovan":{"projection":"planar","title":"P"},"geometry":{"type":"Point","coordinates":[500,500]},"properties":{"label":7}}\n' \
  >"$corpus/GeoJsonFuzz/planar.geojson"
printf 'NAME : t\nTYPE : TOUR\nDIMENSION : 5\nTOUR_SECTION\n1\n3\n5\n2\n4\n-1\nEOF\n' \
  >"$corpus/TsplibTourFuzz/five.tour"
printf 'TYPE: TOUR\r\nTOUR_SECTION\r\n5 4 3 2 1\r\n' >"$corpus/TsplibTourFuzz/crlf.tour"
if [ -d "$tsplib/tsp" ]; then
  cp "$tsplib/tsp/gr24.opt.tour" "$tsplib/tsp/ulysses16.opt.tour" "$corpus/TsplibTourFuzz/" 2>/dev/null || true
fi
# The map import: a first byte that picks the format (0 GeoJSON, 1 shapefile, 2 GeoPackage,
# 3 KML, ...; plus 8 for an equirectangular and 16 for a Mercator project, else planar), then
# the file; a shapefile's main file and index are preceded by their lengths (four bytes
# each, little-endian) and followed by its attribute table. The bundled map gives the seeds,
# converted to the other formats when the converter (gdal-bin) is there.
map=examples/island.geojson
{ printf '\x08'; cat "$map"; } >"$corpus/MapImportFuzz/island-geojson"
{ printf '\x00'; cat "$map"; } >"$corpus/MapImportFuzz/island-planar"
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) \
  $((($1 >> 16) & 255)) $((($1 >> 24) & 255)); }
if command -v ogr2ogr >/dev/null; then
  converted=$(mktemp -d)
  for kind in Polygon LineString Point; do
    ogr2ogr -q -f "ESRI Shapefile" -where "OGR_GEOMETRY='$kind'" "$converted/$kind.shp" "$map" 2>/dev/null &&
      { printf '\x11'; printf "$(le32 "$(stat -c %s "$converted/$kind.shp")")"
        printf "$(le32 "$(stat -c %s "$converted/$kind.shx")")"
        cat "$converted/$kind.shp" "$converted/$kind.shx" "$converted/$kind.dbf"; } \
        >"$corpus/MapImportFuzz/island-$kind-shp"
  done
  ogr2ogr -q -f KML "$converted/island.kml" "$map" 2>/dev/null &&
    { printf '\x0b'; cat "$converted/island.kml"; } >"$corpus/MapImportFuzz/island-kml"
  ogr2ogr -q -f GPKG "$converted/island.gpkg" "$map" 2>/dev/null &&
    { printf '\x0a'; cat "$converted/island.gpkg"; } >"$corpus/MapImportFuzz/island-gpkg"
  rm -rf "$converted"
fi

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in "${targets[@]}"; do
  echo "== fuzzing $target (${limit[*]})"
  if compgen -G "tests/fuzz/regressions/$target/*" >/dev/null; then
    cp "tests/fuzz/regressions/$target"/* "$corpus/$target/"
  fi
  mkdir -p "$build/artifacts/$target"
  "$build/tests/fuzz/$target" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$target/" "$corpus/$target"
done
