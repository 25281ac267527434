#!/usr/bin/env bash
# Tests rovan-experiment against single rovan-cli runs of the same pairs:
#   tests/experiment-test.sh CASE EXPERIMENT_SCRIPT ROVAN_CLI DATA_DIR
# CASE is full (the CSV and the summary), resume, timeout, loopback or usage. Exits 77 (skipped) when
# GNU parallel or python3 is missing.
set -euo pipefail
case=$1
experiment=$(realpath "$2")
cli=$(realpath "$3")
data=$(realpath "$4")
command -v parallel >/dev/null && command -v python3 >/dev/null || exit 77

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

problems=("$data/square8.tsp" "$data/rect14.tsp" "$data/scatter11.tsp" "$data/broken.tsp" random:12:3-4)
pipelines=(-p "nearest-neighbor,two-exchange" -p "spacefilling-curve,three-exchange")
# 8 MiB of base and 1 KiB per facility are estimated beside the matrix: with two runs at
# once this budget leaves room for 12 facilities but not for 14.
memory=$((2 * (8 * 1024 * 1024 + 14000)))

# Checks an experiment's CSV row by row against single rovan-cli runs of the same pairs.
check_csv() { # check_csv FILE
  python3 - "$cli" "$1" <<'PY' || fail "$1 does not match single rovan-cli runs"
import csv, json, subprocess, sys
cli, path = sys.argv[1:]
rows = list(csv.DictReader(open(path)))
problems = ["square8", "rect14", "scatter11", "broken", "random-12-3", "random-12-4"]
pipelines = ["nearest-neighbor,two-exchange", "spacefilling-curve,three-exchange"]
expected = [(p, q) for p in problems for q in pipelines]
assert [(r["problem"], r["pipeline"]) for r in rows] == expected, [(r["problem"], r["pipeline"]) for r in rows]
best = {}
for r in rows:
    if r["problem"] == "broken":
        assert r["status"] == "failed" and r["exit"] == "1", r
        assert "broken.tsp" in r["message"] and r["distance"] == "", r
        continue
    assert r["status"] == "ok" and r["exit"] == "0", r
    if r["source"].startswith("random:"):
        n, seed = r["source"].split(":")[1:]
        args = ["--random", "%s:%s" % (n, seed)]
    else:
        args = [r["source"]]
    for command in r["pipeline"].split(","):
        args += ["--run", command]
    single = json.loads(subprocess.run([cli] + args + ["--json", "-"], capture_output=True,
                                       text=True, check=True).stdout)
    last = single["stats"][-1]
    assert float(r["distance"]) == last["distance"], (r, last)
    assert float(r["lower_bound"]) == last["lowerBound"], (r, last)
    assert int(r["facilities"]) == len(single["facilities"]), r
    assert float(r["run_time"]) >= 0 and float(r["total_time"]) >= float(r["run_time"]), r
    best[r["problem"]] = min(best.get(r["problem"], float("inf")), last["distance"])
    # Only the 14-facility problem does not fit two at once in the memory budget.
    assert r["alone"] == ("yes" if r["problem"] == "rect14" else "no"), r
optima = {"square8": 80.0, "rect14": 140.0}
for r in rows:
    if r["status"] != "ok":
        continue
    reference = optima.get(r["problem"], best[r["problem"]])
    assert r["optimum"] == ("%g" % optima[r["problem"]] if r["problem"] in optima else ""), r
    assert abs(float(r["over_reference"]) - 100 * (float(r["distance"]) - reference) / reference) < 1e-9, r
PY
}

# The runs in the joblogs of a work folder.
finished() { cat "$1"/joblog-* 2>/dev/null | awk '$1 ~ /^[0-9]+$/' | wc -l; }

# A small experiment, its CSV checked against single runs, its summary, and a second start
# over the same work folder refused without --resume.
test_full() {
  local status=0
  "$experiment" --cli "$cli" -j 2 --memory "$memory" --optima "$data/optima.txt" -o full.csv \
    "${pipelines[@]}" "${problems[@]}" >full.summary 2>full.err || status=$?
  [ $status -eq 1 ] || fail "an experiment with a failing run exits 1, not $status"
  check_csv full.csv
  local pipeline
  for pipeline in nearest-neighbor,two-exchange spacefilling-curve,three-exchange; do
    grep -Eq "^$pipeline +6 +5 +1 +0 " full.summary || fail "the summary has no line for $pipeline"
  done
  grep -q "^Run alone" full.summary || fail "the summary does not name the runs made alone"
  grep -q "broken with nearest-neighbor,two-exchange: failed (exit 1)" full.summary ||
    fail "the summary does not name the failed run"
  [ -z "$(find . -name '.full.csv.*')" ] || fail "a temporary file was left behind"

  local before
  before=$(cat full.csv)
  status=0
  "$experiment" --cli "$cli" -o full.csv "${pipelines[@]}" "${problems[@]}" >/dev/null 2>&1 || status=$?
  [ $status -eq 2 ] || fail "reusing a work folder without --resume exits 2, not $status"
  [ "$(cat full.csv)" = "$before" ] || fail "a refused experiment changed the CSV"
}

# Interrupted after the first runs (the whole process group, as Ctrl-C does), then resumed:
# no CSV in between, every pair run once, and the CSV of an uninterrupted experiment.
test_resume() {
  printf '#!/bin/sh\nsleep 0.2\nexec "%s" "$@"\n' "$cli" >slow-cli
  chmod +x slow-cli
  setsid "$experiment" --cli ./slow-cli -j 2 --memory "$memory" --optima "$data/optima.txt" \
    -o resumed.csv "${pipelines[@]}" "${problems[@]}" >/dev/null 2>&1 &
  local leader=$! _
  for _ in $(seq 200); do
    [ "$(finished resumed.runs)" -ge 2 ] && break
    sleep 0.02
  done
  kill -TERM -- -"$leader" 2>/dev/null || true
  wait "$leader" 2>/dev/null || true
  [ ! -e resumed.csv ] || fail "an interrupted experiment wrote its CSV"
  local done_before
  done_before=$(finished resumed.runs)
  if [ "$done_before" -lt 2 ] || [ "$done_before" -ge 12 ]; then
    fail "the interruption came after $done_before runs, not between the first and the last"
  fi
  local status=0
  "$experiment" --cli "$cli" -j 2 --memory "$memory" --optima "$data/optima.txt" -o resumed.csv \
    --resume "${pipelines[@]}" "${problems[@]}" >/dev/null 2>&1 || status=$?
  [ $status -eq 1 ] || fail "the resumed experiment exits 1 (one failing problem), not $status"
  [ "$(finished resumed.runs)" -eq 12 ] || fail "the resumed experiment has $(finished resumed.runs) runs for 12 pairs"
  check_csv resumed.csv

  status=0
  "$experiment" --cli "$cli" -o resumed.csv --resume -p nearest-neighbor "${problems[@]}" >/dev/null 2>&1 || status=$?
  [ $status -eq 2 ] || fail "resuming with other pipelines exits 2, not $status"
}

# A run past --timeout is killed, one that reaches the project's time limit stops: both
# are rows with status timeout and no result. The two experiments run side by side.
test_timeout() {
  local status=0 limited=0
  "$experiment" --cli "$cli" --time-limit 1 -o limited.csv -p nearest-neighbor,three-exchange \
    random:1500:1 >limited.summary 2>/dev/null &
  local background=$!
  "$experiment" --cli "$cli" --timeout 0.5 -o killed.csv -p nearest-neighbor,three-exchange \
    random:3000:1 >killed.summary 2>/dev/null || status=$?
  wait "$background" || limited=$?
  [ $status -eq 1 ] || fail "an experiment with a killed run exits 1, not $status"
  [ $limited -eq 1 ] || fail "an experiment with a run stopped at its time limit exits 1, not $limited"
  grep -q '^random-3000-1,random:3000:1,3000,,"nearest-neighbor,three-exchange",timeout,,,,,,' killed.csv ||
    fail "the killed run is not a row with status timeout"
  grep -q '^random-1500-1,random:1500:1,1500,,"nearest-neighbor,three-exchange",timeout,1,,,,,' limited.csv ||
    fail "the run stopped at its time limit is not a row with status timeout"
  grep -q "time limit of 1.00 seconds" limited.summary || fail "the summary does not say the time limit stopped the run"
}

# --sshloginfile reaches GNU parallel: ":" is this machine, without ssh.
test_loopback() {
  printf '2/:\n' >logins
  local status=0
  "$experiment" --cli "$cli" --sshloginfile logins -o loopback.csv -p nearest-neighbor \
    "$data/square8.tsp" random:12:3 >/dev/null 2>&1 || status=$?
  [ $status -eq 0 ] || fail "an experiment over the login file exits $status"
  [ "$(grep -c ',nearest-neighbor,ok,0,.*,:,no,' loopback.csv)" -eq 2 ] ||
    fail "the runs over the login file are not two successful rows on host :"
}

test_usage() {
  local arguments status
  for arguments in "random:10:1" "-p no-such-command random:10:1" "-p nearest-neighbor random:10" \
    "-p nearest-neighbor random:10:40000" "-p nearest-neighbor -j 0 random:10:1"; do
    status=0
    # shellcheck disable=SC2086 # the cases are word lists
    "$experiment" --cli "$cli" -o usage.csv $arguments >/dev/null 2>&1 || status=$?
    [ $status -eq 2 ] || fail "rovan-experiment $arguments exits 2, not $status"
  done
}

case $case in
  full|resume|timeout|loopback|usage) "test_$case" ;;
  *) echo "unknown case $case" >&2; exit 2 ;;
esac
[ $failures -eq 0 ] || exit 1
echo "experiment $case tests passed"
