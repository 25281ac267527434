#!/usr/bin/env bash
# rovan-experiment: runs every pair of a problem and a command pipeline as its own rovan-cli
# process over GNU parallel, on this machine or on several, and gathers the last statistics
# row of every run into one CSV with a summary table per pipeline.
set -euo pipefail

usage() {
  cat <<'EOF'
usage: rovan-experiment [options] -p PIPELINE [-p PIPELINE...] PROBLEM...

Runs every PROBLEM with every PIPELINE, each pair as its own rovan-cli process (--json),
writes one CSV row per run and prints a summary table per pipeline.

PROBLEM is a problem file (.tsp, .atsp, .dat, .rovan), a folder (its .tsp, .atsp, .dat and
.rovan files), or random:N:SEEDS: one planar project of N random facilities per seed, named
random-N-SEED; SEEDS is a comma list of seeds and ranges, e.g. random:100:1-5,9.

  -p, --pipeline LIST     commands run one after the other in one rovan-cli process,
                          e.g. nearest-neighbor,two-exchange (see rovan-cli --list-commands)
  -o, --output FILE       the CSV to write (default experiment.csv)
  -w, --work DIR          joblogs and run outputs (default: FILE without .csv, plus .runs)
  -j, --jobs N            runs at once on each machine (default: the number of cores)
      --optima FILE       known optima: "NAME OPTIMUM" lines, or a markdown table with
                          columns Instance (or Name) and Optimum
      --time-limit S      the project's timeLimit for every command (--set timeLimit=S)
      --timeout S         kill a run after S seconds (default with --time-limit: S times
                          the longest pipeline's commands, plus 60)
      --memory SIZE       memory of each machine (e.g. 8G); a run whose distance matrix
                          would not fit in its share (SIZE / jobs) runs alone afterwards
      --set NAME=VALUE    passed to every run before its commands
      --sshloginfile FILE spread the runs over the machines listed (GNU parallel's format)
      --cli PATH          the rovan-cli to run (default: beside this script, else on PATH)
      --resume            continue an interrupted experiment in the same work folder
      --fresh             discard an earlier experiment's runs in the work folder
      --bar, --no-bar     progress bar (default: when standard error is a terminal)
  -h, --help              show this text

Exit status: 0 when every run succeeded, 1 when a run failed or timed out (the CSV is still
written), 2 on a usage error, 3 when interrupted (continue with --resume).
EOF
}

die_usage() {
  echo "rovan-experiment: $*" >&2
  echo "(rovan-experiment --help shows the options)" >&2
  exit 2
}

output=experiment.csv
work=
jobs=
optima=
time_limit=
timeout=
memory=
sshloginfile=
cli=${ROVAN_CLI:-}
resume=0
fresh=0
bar=auto
pipelines=()
problems=()
sets=()

while [ $# -gt 0 ]; do
  option=$1
  value=
  case $option in
    --*=*) value=${option#*=}; option=${option%%=*}; set -- "$option" "$value" "${@:2}" ;;
  esac
  case $option in
    -p|--pipeline|-o|--output|-w|--work|-j|--jobs|--optima|--time-limit|--timeout|--memory|\
    --set|--sshloginfile|--cli)
      [ $# -ge 2 ] || die_usage "$option needs a value"
      value=$2
      shift 2 ;;
    *) shift ;;
  esac
  case $option in
    -p|--pipeline) pipelines+=("$value") ;;
    -o|--output) output=$value ;;
    -w|--work) work=$value ;;
    -j|--jobs) jobs=$value ;;
    --optima) optima=$value ;;
    --time-limit) time_limit=$value ;;
    --timeout) timeout=$value ;;
    --memory) memory=$value ;;
    --set) sets+=("$value") ;;
    --sshloginfile) sshloginfile=$value ;;
    --cli) cli=$value ;;
    --resume) resume=1 ;;
    --fresh) fresh=1 ;;
    --bar) bar=1 ;;
    --no-bar) bar=0 ;;
    -h|--help) usage; exit 0 ;;
    --) problems+=("$@"); break ;;
    -*) die_usage "unknown option $option" ;;
    *) problems+=("$option") ;;
  esac
done

[ ${#pipelines[@]} -gt 0 ] || die_usage "give at least one pipeline (-p nearest-neighbor,two-exchange)"
[ ${#problems[@]} -gt 0 ] || die_usage "give at least one problem file, folder or random:N:SEEDS"
[ $resume -eq 0 ] || [ $fresh -eq 0 ] || die_usage "--resume and --fresh exclude each other"
if [ -n "$jobs" ] && ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
  die_usage "--jobs must be a whole number of at least 1, not \"$jobs\""
fi
jobs=${jobs:-$(nproc)}
for number in "$time_limit" "$timeout"; do
  if [ -n "$number" ] && ! [[ $number =~ ^[0-9]+([.][0-9]+)?$ ]]; then
    die_usage "a time must be a number of seconds, not \"$number\""
  fi
done
if [ -n "$optima" ] && ! [ -r "$optima" ]; then
  die_usage "cannot read the optima file $optima"
fi
if [ -n "$sshloginfile" ] && ! [ -r "$sshloginfile" ]; then
  die_usage "cannot read the login file $sshloginfile"
fi
command -v parallel >/dev/null || { echo "rovan-experiment: GNU parallel is not installed (scripts/install-deps.sh)" >&2; exit 2; }
command -v python3 >/dev/null || { echo "rovan-experiment: python3 is not installed" >&2; exit 2; }

# The rovan-cli beside this script (installed together, or the build tree's from scripts/).
if [ -z "$cli" ]; then
  here=$(cd "$(dirname "$(realpath "$0")")" && pwd)
  for candidate in "$here/rovan-cli" "$here/../build/rovan-cli"; do
    if [ -x "$candidate" ]; then cli=$(realpath "$candidate"); break; fi
  done
  cli=${cli:-rovan-cli}
fi
command -v "$cli" >/dev/null || die_usage "rovan-cli not found: give --cli PATH"

if [ -z "$work" ]; then
  work="${output%.csv}.runs"
fi
if [ $fresh -eq 1 ]; then
  rm -rf -- "$work/runs" "$work"/joblog-* "$work"/jobs-* "$work/plan.json" "$work/sshloginfile-alone"
fi
if [ $resume -eq 0 ] && [ -e "$work/plan.json" ]; then
  die_usage "$work holds an earlier experiment: continue it with --resume or discard it with --fresh"
fi
if [ $resume -eq 1 ] && ! [ -e "$work/plan.json" ]; then
  die_usage "$work holds no experiment to resume"
fi
mkdir -p -- "$work/runs"

read -r -d '' program <<'PY' || true
import csv, json, math, os, re, shlex, signal, subprocess, sys, tempfile

EXTENSIONS = (".tsp", ".atsp", ".dat", ".rovan")
# Commands that keep a second n x n matrix beside the distances (measured roughly with
# the peak resident size of rovan-cli runs).
SECOND_MATRIX = {"savings", "all-algorithms", "assignment-branch-and-bound",
                 "transformed-branch-and-bound", "atsp-mip", "branch-and-cut"}
PER_FACILITY = 1024
# rovan-cli's message when a command reaches the project's time limit.
TIME_LIMIT_STOP = "The algorithm was stopped because its time limit of"
BASE = 8 << 20


def fail(message, status=2):
    print("rovan-experiment: " + message, file=sys.stderr)
    sys.exit(status)


def parse_seeds(text, problem_arg):
    seeds = []
    for part in text.split(","):
        m = re.fullmatch(r"(\d+)(?:-(\d+))?", part.strip())
        if not m:
            fail('bad seeds "%s" in %s (seeds are a comma list of numbers and ranges A-B)' % (text, problem_arg))
        low = int(m.group(1))
        high = int(m.group(2)) if m.group(2) else low
        if low > high or high > 32767:
            fail("seeds in %s must lie in 0..32767, ranges low-high" % problem_arg)
        seeds.extend(range(low, high + 1))
    return seeds


def tsplib_dimension(path):
    try:
        with open(path, "r", errors="replace") as f:
            for _, line in zip(range(200), f):
                m = re.match(r"\s*DIMENSION\s*:?\s*(\d+)", line)
                if m:
                    return int(m.group(1))
                if "SECTION" in line:
                    break
    except OSError:
        pass
    return None


def dat_points(path):
    try:
        with open(path, "r", errors="replace") as f:
            for line in f:
                m = re.match(r"\s*\[number_of_points\]\s+(\d+)", line)
                if m:
                    return int(m.group(1))
    except OSError:
        pass
    return None


def last_json(text):
    for line in reversed(text.splitlines()):
        if line.startswith("{"):
            try:
                return json.loads(line)
            except ValueError:
                return None
    return None


def probe_size(cli, path):
    try:
        done = subprocess.run([cli, path, "--json", "-"], capture_output=True, text=True, timeout=600)
    except (OSError, subprocess.TimeoutExpired):
        return None
    project = last_json(done.stdout)
    return len(project["facilities"]) if project else None


def problem_size(cli, path, need):
    if path.endswith((".tsp", ".atsp")):
        return tsplib_dimension(path)
    if path.endswith(".dat"):
        return dat_points(path)
    return probe_size(cli, path) if need else None


def expand_problems(problem_args):
    problems = []
    for problem_arg in problem_args:
        m = re.fullmatch(r"random:(\d+):(.+)", problem_arg)
        if problem_arg.startswith("random:"):
            if not m or int(m.group(1)) > 32767:
                fail('bad problem "%s": write random:N:SEEDS, e.g. random:100:1-5' % problem_arg)
            n = int(m.group(1))
            for seed in parse_seeds(m.group(2), problem_arg):
                name = "random-%d-%d" % (n, seed)
                problems.append({"name": name, "source": "random:%d:%d" % (n, seed), "size": n,
                                 "args": "--title %s --random %d:%d" % (name, n, seed)})
            continue
        if os.path.isdir(problem_arg):
            files = sorted(os.path.join(problem_arg, f) for f in os.listdir(problem_arg) if f.endswith(EXTENSIONS))
            if not files:
                fail("the folder %s holds no .tsp, .atsp, .dat or .rovan file" % problem_arg)
        else:
            files = [problem_arg]
        for path in files:
            # Absolute, so that the runs find it from any folder and on other machines.
            path = os.path.abspath(path)
            if "\t" in path or "\n" in path:
                fail("a problem file's name must not hold a tab or a line break: %r" % path)
            name = os.path.splitext(os.path.basename(path))[0]
            problems.append({"name": name, "source": path, "size": None, "args": shlex.quote(path)})
    return problems


def parse_memory(text):
    m = re.fullmatch(r"(\d+(?:\.\d+)?)\s*([KMGT]?)(?:i?B)?", text.strip(), re.I)
    if not m:
        fail('--memory takes a size such as 8G or 512M, not "%s"' % text)
    return int(float(m.group(1)) * 1024 ** " KMGT".index((m.group(2) or " ").upper()))


def estimate(size, commands):
    matrices = 2 if any(c in SECOND_MATRIX for c in commands) else 1
    return 8 * size * size * matrices + PER_FACILITY * size + BASE


def plan(args):
    cli, work, jobs, memory, time_limit, sets = args[:6]
    rest = args[6:]
    split = rest.index("--")
    pipelines, problem_args = rest[:split], rest[split + 1:]
    known = set(subprocess.run([cli, "--list-commands"], capture_output=True, text=True,
                               check=True).stdout.split())
    parsed = []
    for pipeline in pipelines:
        commands = [c.strip() for c in pipeline.split(",") if c.strip()]
        if not commands:
            fail('empty pipeline "%s"' % pipeline)
        for c in commands:
            if c not in known:
                fail('unknown command "%s" in pipeline %s (see rovan-cli --list-commands)' % (c, pipeline))
        parsed.append((",".join(commands), commands))
    problems = expand_problems(problem_args)
    budget = parse_memory(memory) if memory else None
    share = budget // int(jobs) if budget else None
    for p in problems:
        if p["size"] is None:
            p["size"] = problem_size(cli, p["source"], budget is not None)
    common = []
    if time_limit:
        common.append("--set timeLimit=" + time_limit)
    common += ["--set " + shlex.quote(s) for s in sets.split("\n") if s]
    entries = []
    for pi, p in enumerate(problems):
        for name, commands in parsed:
            need = estimate(p["size"], commands) if p["size"] is not None else None
            alone = bool(share is not None and need is not None and need > share)
            runs = " ".join(common + ["--run " + c for c in commands])
            entries.append({"id": "%04d" % (len(entries) + 1), "problem": pi, "pipeline": name,
                            "commands": len(commands), "memory": need, "alone": alone,
                            "args": p["args"] + " " + runs})
    state = {"problems": problems, "jobs": entries, "memory": budget, "perJob": share,
             "jobsAtOnce": int(jobs), "longest": max(len(c) for _, c in parsed)}
    plan_path = os.path.join(work, "plan.json")
    if os.path.exists(plan_path):
        with open(plan_path) as f:
            earlier = json.load(f)
        if [(j["id"], j["args"], j["alone"]) for j in earlier["jobs"]] != \
           [(j["id"], j["args"], j["alone"]) for j in entries]:
            fail("the problems, pipelines or settings differ from the experiment in %s: "
                 "give the same ones to resume, or --fresh to start again" % work)
        # GNU parallel takes a job whose output file exists as done: the outputs of runs
        # that were cut off must go, so that they run again.
        finished = {}
        for which in ("shared", "alone"):
            finished.update(read_joblog(os.path.join(work, "joblog-" + which),
                                        os.path.join(work, "jobs-" + which)))
        for j in entries:
            if j["id"] not in finished:
                for suffix in (".out", ".out.err", ".out.seq"):
                    path = os.path.join(work, "runs", j["id"] + suffix)
                    if os.path.exists(path):
                        os.unlink(path)
    write_atomically(plan_path, lambda f: json.dump(state, f, indent=1))
    for which, alone in (("shared", False), ("alone", True)):
        lines = ["%s\t%s\n" % (j["id"], j["args"]) for j in entries if j["alone"] == alone]
        write_atomically(os.path.join(work, "jobs-" + which), lambda f: f.writelines(lines))
    print(state["longest"])


def write_atomically(path, write):
    folder = os.path.dirname(os.path.abspath(path))
    handle, temporary = tempfile.mkstemp(prefix="." + os.path.basename(path) + ".", dir=folder)
    try:
        with os.fdopen(handle, "w", newline="") as f:
            write(f)
            f.flush()
            os.fsync(f.fileno())
        if os.path.exists(path):
            os.chmod(temporary, os.stat(path).st_mode & 0o777)
        else:
            os.chmod(temporary, 0o644)
        os.replace(temporary, path)
    except BaseException:
        if os.path.exists(temporary):
            os.unlink(temporary)
        raise


def read_optima(path):
    optima = {}
    if not path:
        return optima
    with open(path, errors="replace") as f:
        lines = f.read().splitlines()
    name_col = value_col = None
    for line in lines:
        text = line.strip()
        if text.startswith("|"):
            cells = [c.strip() for c in text.strip("|").split("|")]
            lowered = [c.lower() for c in cells]
            if "optimum" in lowered and ("instance" in lowered or "name" in lowered):
                name_col = lowered.index("instance" if "instance" in lowered else "name")
                value_col = lowered.index("optimum")
                continue
            if name_col is not None and max(name_col, value_col) < len(cells):
                try:
                    optima[cells[name_col]] = float(cells[value_col])
                except ValueError:
                    pass
            continue
        name_col = None
        if not text or text.startswith("#"):
            continue
        m = re.fullmatch(r"(\S+?)\s*[:\s]\s*([-+]?\d+(?:\.\d*)?(?:[eE][-+]?\d+)?)(?:\s.*)?", text)
        if m:
            optima[m.group(1)] = float(m.group(2))
    return optima


def read_joblog(path, jobs_path):
    ids = []
    if os.path.exists(jobs_path):
        with open(jobs_path) as f:
            ids = [line.split("\t", 1)[0] for line in f if line.strip()]
    entries = {}
    if not os.path.exists(path):
        return entries
    with open(path) as f:
        for line in f.read().splitlines()[1:]:
            cells = line.split("\t")
            if len(cells) < 8 or not cells[0].isdigit():
                continue
            seq = int(cells[0])
            if 1 <= seq <= len(ids):
                entries[ids[seq - 1]] = {"host": cells[1], "wall": float(cells[3]),
                                         "exit": int(cells[6]), "signal": int(cells[7])}
    return entries


def number(value):
    if value is None or (isinstance(value, float) and not math.isfinite(value)):
        return ""
    if isinstance(value, float) and value.is_integer() and abs(value) < 1e15:
        return str(int(value))
    return repr(value)


def collect(args):
    work, output, optima_path, timeout = args
    with open(os.path.join(work, "plan.json")) as f:
        state = json.load(f)
    log = {}
    for which in ("shared", "alone"):
        log.update(read_joblog(os.path.join(work, "joblog-" + which), os.path.join(work, "jobs-" + which)))
    missing = [j["id"] for j in state["jobs"] if j["id"] not in log]
    if missing:
        fail("%d of %d runs have not finished: continue with --resume" % (len(missing), len(state["jobs"])), 3)
    optima = read_optima(optima_path)
    rows = []
    for job in state["jobs"]:
        problem = state["problems"][job["problem"]]
        entry = log[job["id"]]
        result = os.path.join(work, "runs", job["id"] + ".out")
        stdout = stderr = ""
        if os.path.exists(result):
            with open(result, errors="replace") as f:
                stdout = f.read()
        if os.path.exists(result + ".err"):
            with open(result + ".err", errors="replace") as f:
                stderr = f.read()
        project = last_json(stdout)
        row = {"problem": problem["name"], "source": problem["source"],
               "facilities": problem["size"], "optimum": None, "pipeline": job["pipeline"],
               "status": "ok", "exit": entry["exit"], "distance": None, "lower_bound": None,
               "run_time": None, "total_time": None, "wall_time": entry["wall"],
               "host": entry["host"], "alone": "yes" if job["alone"] else "no",
               "reference": None, "over_reference": None, "message": ""}
        if project is not None:
            row["facilities"] = len(project.get("facilities", []))
            title = project.get("title", "")
            if problem["name"] not in optima and title in optima:
                row["optimum"] = optima[title]
            stats = project.get("stats", [])
            if stats:
                last = stats[-1]
                row["distance"] = last.get("distance")
                row["lower_bound"] = last.get("lowerBound")
                row["run_time"] = last.get("runTime")
                row["total_time"] = sum(r.get("runTime") or 0 for r in stats)
        if problem["name"] in optima:
            row["optimum"] = optima[problem["name"]]
        if entry["signal"] != 0 or entry["exit"] < 0:
            timed_out = bool(timeout) and entry["wall"] >= 0.95 * float(timeout)
            row["status"] = "timeout" if timed_out else "killed"
            row["exit"] = None
            row["message"] = ("no result within %s s" % timeout) if timed_out else \
                "killed by signal %d" % entry["signal"]
        elif entry["exit"] != 0 or project is None or not project.get("stats"):
            lines = [l for l in stderr.splitlines() if l.strip()]
            row["message"] = lines[-1] if lines else ("no statistics row" if entry["exit"] == 0 else "")
            # A command stopped at the project's time limit records no row of its own.
            stopped = any(TIME_LIMIT_STOP in l for l in lines)
            row["status"] = "timeout" if stopped else "failed"
        if row["status"] != "ok":
            # The last row, if any, is an earlier command's, not the pipeline's result.
            for column in ("distance", "lower_bound", "run_time", "total_time"):
                row[column] = None
        rows.append(row)
    # Percent over the optimum, or over the best tour any pipeline found for the problem.
    best = {}
    for row in rows:
        if row["status"] == "ok" and row["distance"] is not None:
            best[row["source"]] = min(best.get(row["source"], math.inf), row["distance"])
    for row in rows:
        reference = row["optimum"] if row["optimum"] else best.get(row["source"])
        row["reference"] = reference
        if row["status"] == "ok" and reference and row["distance"] is not None:
            row["over_reference"] = 100.0 * (row["distance"] - reference) / reference
    columns = ["problem", "source", "facilities", "optimum", "pipeline", "status", "exit",
               "distance", "lower_bound", "run_time", "total_time", "wall_time", "host", "alone",
               "reference", "over_reference", "message"]

    def write(f):
        out = csv.writer(f, lineterminator="\n")
        out.writerow(columns)
        for row in rows:
            out.writerow([number(row[c]) if isinstance(row[c], (int, float)) and not isinstance(row[c], bool)
                          else ("" if row[c] is None else row[c]) for c in columns])
    write_atomically(output, write)
    summarize(rows, state, output)
    return 0 if all(r["status"] == "ok" for r in rows) else 1


def summarize(rows, state, output):
    order = []
    for row in rows:
        if row["pipeline"] not in order:
            order.append(row["pipeline"])
    with_optimum = any(r["optimum"] for r in rows)
    without = any(not r["optimum"] for r in rows)
    basis = "optimum" if not without else ("best found" if not with_optimum else "optimum, else best found")
    table = [["pipeline", "runs", "ok", "failed", "timeout", "mean %", "worst %", "mean time s"]]
    for name in order:
        mine = [r for r in rows if r["pipeline"] == name]
        ok = [r for r in mine if r["status"] == "ok"]
        over = [r["over_reference"] for r in ok if r["over_reference"] is not None]
        times = [r["total_time"] for r in ok if r["total_time"] is not None]
        table.append([name, str(len(mine)), str(len(ok)),
                      str(sum(r["status"] in ("failed", "killed") for r in mine)),
                      str(sum(r["status"] == "timeout" for r in mine)),
                      "%.2f" % (sum(over) / len(over)) if over else "-",
                      "%.2f" % max(over) if over else "-",
                      "%.4g" % (sum(times) / len(times)) if times else "-"])
    widths = [max(len(line[i]) for line in table) for i in range(len(table[0]))]
    print("Percent over the %s; time: the engine's run time of all commands of a run." % basis)
    for k, line in enumerate(table):
        print("  ".join(cell.ljust(widths[i]) if i == 0 else cell.rjust(widths[i])
                        for i, cell in enumerate(line)))
        if k == 0:
            print("  ".join("-" * w for w in widths))
    alone = [j for j in state["jobs"] if j["alone"]]
    if alone:
        print("\nRun alone, as their distance matrix would not fit beside the others "
              "(memory %s, %s per run at %d at once):" % (size_text(state["memory"]),
                                                           size_text(state["perJob"]), state["jobsAtOnce"]))
        for job in alone:
            problem = state["problems"][job["problem"]]
            warning = "; more than the whole memory" if job["memory"] > state["memory"] else ""
            print("  %s (%d facilities) with %s: about %s%s" % (problem["name"], problem["size"],
                                                               job["pipeline"], size_text(job["memory"]), warning))
    problems = [r for r in rows if r["status"] != "ok"]
    if problems:
        print("\nRuns that did not succeed:")
        for r in problems:
            exit_text = " (exit %s)" % r["exit"] if r["exit"] not in (None, 0) and r["status"] == "failed" else ""
            print("  %s with %s: %s%s%s" % (r["problem"], r["pipeline"], r["status"], exit_text,
                                          ": " + r["message"] if r["message"] else ""))
    print("\n%d runs written to %s" % (len(rows), output))


def size_text(size):
    for unit, scale in (("GiB", 1 << 30), ("MiB", 1 << 20), ("KiB", 1 << 10)):
        if size >= scale:
            return "%.1f %s" % (size / scale, unit)
    return "%d B" % size


if __name__ == "__main__":
    # A termination unwinds like an interruption, so no temporary file stays behind.
    for stop in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(stop, lambda received, frame: sys.exit(128 + received))
    if sys.argv[1] == "plan":
        plan(sys.argv[2:])
    else:
        sys.exit(collect(sys.argv[2:]))
PY

set_lines=
if [ ${#sets[@]} -gt 0 ]; then
  set_lines=$(printf '%s\n' "${sets[@]}")
fi
longest=$(python3 -c "$program" plan "$cli" "$work" "$jobs" "$memory" "$time_limit" "$set_lines" \
  "${pipelines[@]}" -- "${problems[@]}")
if [ -z "$timeout" ] && [ -n "$time_limit" ]; then
  timeout=$(python3 -c "print(round($time_limit * $longest + 60, 3))")
fi

interrupted() {
  echo "rovan-experiment: interrupted; continue with: rovan-experiment --resume (same arguments)" >&2
  exit 3
}
trap interrupted INT TERM HUP

# Runs one pass of the plan: its job lines are "ID<TAB>rovan-cli arguments" (quoted for the
# shell); each run's JSON goes to runs/ID.out and its messages to runs/ID.out.err.
run_pass() { # run_pass NAME JOBS_AT_ONCE
  local name=$1 at_once=$2
  local jobs_file="$work/jobs-$name"
  [ -s "$jobs_file" ] || return 0
  local options=(--colsep '\t' --joblog "$work/joblog-$name" --results "$work/runs/{1}.out"
    -j "$at_once")
  [ $resume -eq 0 ] || options+=(--resume)
  [ -z "$timeout" ] || options+=(--timeout "$timeout")
  if [ -n "$sshloginfile" ] && [ "$at_once" = 1 ]; then
    # A login's own count ("4/host") would outnumber -j 1: one run at a time on each machine.
    sed -E 's#^[[:space:]]*[0-9]+/##' "$sshloginfile" >"$work/sshloginfile-alone"
    options+=(--sshloginfile "$work/sshloginfile-alone")
  elif [ -n "$sshloginfile" ]; then
    options+=(--sshloginfile "$sshloginfile")
  fi
  if [ "$bar" = 1 ] || { [ "$bar" = auto ] && [ -t 2 ]; }; then options+=(--bar); fi
  local status=0
  parallel "${options[@]}" "$(printf '%q' "$cli") {=2 uq() =} --json -" <"$jobs_file" >/dev/null || status=$?
  # parallel's status counts the failed runs; 255 is its own failure.
  if [ $status -eq 255 ]; then
    echo "rovan-experiment: GNU parallel failed" >&2
    exit 2
  fi
}

run_pass shared "$jobs"
run_pass alone 1
trap - INT TERM HUP
python3 -c "$program" collect "$work" "$output" "$optima" "$timeout"
