#!/usr/bin/env bash
# The installer's start to its first painted frame, the whole process timed by hyperfine as the
# engine starts it (headless, mode 1, each language), beside a minimal window program on the same
# platform (bench_setup_minimal: one full-screen window painted once), then the language switch's
# rebuild of every page (bench_setup). Build first: scripts/build.sh build/bench -DCMAKE_BUILD_TYPE=Release
#   bench/setup.sh [build folder] [runs] [other installer]
# Then the programs are run in turn, the minimal one, the other installer (an older build, to
# compare) if given and this build's, and each run's processor time (user + system) is read from
# wait4: on a loaded machine the wall clock of back-to-back runs says little. Each start that
# counts comes right after a start of the minimal program that does not: a start is slower after
# a larger program has just ended (the minimal program by 0.1-0.5 ms after the installer), so
# taking the two in plain turns would slow the reference and flatter the installer. Last, the
# first start (no profile or registry of the installer's yet), on a machine copied anew for each
# start, with C:\WINDOWS as laid out and with 20,000 files more.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/bench}" && pwd)
runs=${2:-60}
other=${3:-}
installer="$build/setup/pirod-setup"
minimal="$build/bench/bench_setup_minimal"
engine="$build/tools/setupengine/zelk_setup_engine"
machine=$(mktemp -d)

# A machine as the engine lays it out; the script ends the run at its first step, when the
# first frame is painted and the wizard would wait for input.
"$engine" --program /bin/true --root "$machine" >/dev/null
echo End > "$machine/end.txt"
# The same machine before any start, as laid out and with 20,000 files more in C:\WINDOWS, for
# the first starts at the end.
first=$(mktemp -d)
crowded=$(mktemp -d)
trap 'rm -rf "$machine" "$first" "$crowded"' EXIT
cp -a "$machine/." "$first/"
cp -a "$machine/." "$crowded/"
python3 - "$crowded/c/WINDOWS" <<'PY'
import os, sys
os.makedirs(sys.argv[1], exist_ok=True)
for i in range(20000):
    open(os.path.join(sys.argv[1], 'file%05d.dat' % i), 'wb').close()
PY
unset DISPLAY ZELK_DISPLAY
export ZELK_ROOT="$machine" ZELK_SCRIPT="$machine/end.txt" \
       ZELK_SETTINGS='SetModuleFileName C:\Setup\Setup.exe'
uptime
for lang in 0 1 2; do
    echo "== start to first frame, language $lang, beside the minimal window program"
    ZELK_CMDLINE="\"C:\\Setup\\Setup.exe\"\"$lang\"\"1\"" \
        hyperfine -N --style basic --warmup 5 --runs "$runs" --export-json "$machine/times.json" \
        "$minimal" "$installer" | grep -E 'Benchmark|Time|Range'
    # Medians: the machine may be loaded by others.
    python3 - "$machine/times.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))['results']
m = [x['median'] * 1000 for x in r]
print('medians: minimal %.1f ms, installer %.1f ms, ratio %.2f' % (m[0], m[1], m[1] / m[0]))
PY
done
uptime
for lang in 0 1 2; do
    echo "== processor time, language $lang, the programs in turn after the minimal one, medians of $runs"
    ZELK_CMDLINE="\"C:\\Setup\\Setup.exe\"\"$lang\"\"1\"" \
        python3 - "$runs" "$minimal" ${other:+"$other"} "$installer" <<'PY'
import os, statistics, sys
runs, programs = int(sys.argv[1]), sys.argv[2:]
times = {p: [] for p in programs}
def start(p):
    pid = os.posix_spawn(p, [p], os.environ)
    _, status, ru = os.wait4(pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit('%s ended with %d' % (p, os.waitstatus_to_exitcode(status)))
    return (ru.ru_utime + ru.ru_stime) * 1000
for i in range(runs + 3):
    for p in programs:
        start(programs[0])   # the same start before each one that counts
        t = start(p)
        if i >= 3:  # the first turns warm the caches
            times[p].append(t)
base = statistics.median(times[programs[0]])
for p in programs:
    m = statistics.median(times[p])
    print('%-60s %6.2f ms  %.2fx' % (p[-60:], m, m / base))
PY
done
uptime
# The first start, the one a user meets: each on a machine laid out anew (the engine's layout
# copied, untimed), its C:\WINDOWS as laid out and with 20,000 files more, in turn with the
# minimal program as above. The installer writes its profile there some fifty times, so a write
# that read the folder would cost the folder's size at each. The copies are made a batch at a
# time, flushed to the disk and left to settle before the batch's starts: a start right after
# copying 20,000 files (and removing the last copy's) shares the machine with the kernel's
# writing back and freeing them, which moved the crowded start's extra between 1% and 27% from
# run to run.
echo "== processor time of the first start, language 0, C:\WINDOWS of 0 and 20,000 files more, medians of $runs"
ZELK_CMDLINE='"C:\Setup\Setup.exe""0""1"' \
    python3 - "$runs" "$first" "$crowded" "$minimal" ${other:+"$other"} "$installer" <<'PY'
import os, shutil, statistics, sys, tempfile, time
runs, plain, crowded, minimal, installers = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:]
cases = [('minimal window program', minimal, plain)]
for p in installers:
    cases += [(p[-40:] + ', as laid out', p, plain), (p[-40:] + ', 20,000 files more', p, crowded)]
times = {c[0]: [] for c in cases}
def start(program, root):
    env = dict(os.environ, ZELK_ROOT=root)
    pid = os.posix_spawn(program, [program], env)
    _, status, ru = os.wait4(pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit('%s ended with %d' % (program, os.waitstatus_to_exitcode(status)))
    return (ru.ru_utime + ru.ru_stime) * 1000
batch, done = 10, 0
while done < runs + 3:
    n = min(batch, runs + 3 - done)
    copies = {}
    for name, _, layout in cases:
        for i in range(n):
            fresh = tempfile.mkdtemp()
            shutil.rmtree(fresh)
            shutil.copytree(layout, fresh, symlinks=True)
            copies[name, i] = fresh
    os.sync()
    time.sleep(2)
    for i in range(n):
        for name, program, _ in cases:
            start(minimal, copies[name, i])
            t = start(program, copies[name, i])
            if done + i >= 3:  # the first turns warm the caches
                times[name].append(t)
    for fresh in copies.values():
        shutil.rmtree(fresh)
    done += n
base = statistics.median(times[cases[0][0]])
for name, _, _ in cases:
    m = statistics.median(times[name])
    print('%-60s %6.2f ms  %.2fx' % (name, m, m / base))
PY
uptime
unset ZELK_ROOT ZELK_SCRIPT ZELK_SETTINGS
echo "== language switch"
"$build/bench/bench_setup" --benchmark_filter=LanguageSwitch --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true
