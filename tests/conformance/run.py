#!/usr/bin/env python3
"""Runs Windows' conformance files built against the platform subset and compares what they did
with the expectations.

  run.py BIN [--update] [--jobs N] [--timeout S] [--only NAME...] [--run-skipped] [--repeat N]

BIN holds the programs (conform_<dll>_<file>). Each runs in a fresh machine of its own (a new
ZELK_ROOT), headless, within the time limit, and so does each test function listed as not run,
alone (WINETEST_ONLY): its checks up to its crash or hang count with the file's. Fails on any
difference from the expectations:
  - a check line fails that is not listed, or fails more or less often than listed, or a listed
    line no longer fails or no longer runs (take it out with --update);
  - a test function (or START_TEST's own body) runs more or fewer checks, or passes more or fewer,
    than its counts line says: checks that stop running are a failure, not a pass;
  - an `outside` line whose failures were not all in the reach of a function the subset lacks
    (called before the check with no function of the subset called since), or that names another
    function than the one they went through, or that has no words and its function no reason in
    missing.txt; a line of another reason whose failures all went through such a function;
  - a file does not run to its end (a crash, an abort, a hang, an exit) and the expectations do
    not say it ends early, or one said to end early runs to its end;
  - a test function listed as not run runs to its end when run alone, or the file calls no such
    function;
  - in a run of every file (no --only), expectations of a file files.txt no longer names.
--update writes the expectations from this run, keeping the reason and words of every line still
failing and the ranges still met; a line whose failures all went through a stub is `outside`,
named after it (a new one only when missing.txt gives that stub a reason), a line with a failure
no stub's reach covers is `fault` unless a person gave it another reason (to be looked at).
--repeat N runs each file N times and tells what varied between the runs: a range is given only
to a line shown to vary so.

The expectations (expected.txt), grouped by the function a check is on:
  # Function
  Function  file.c:LINE  caller  FAILURES  reason  [words]
  -         dll/file     ends    -         reason  [words]    (the file ends early)
  -         dll/file     skips   test_x    reason  [words]    (test_x is run alone, up to its end)
  =         dll/file     test_x  RUN       PASSED  [words]    (the checks test_x runs and passes)
FAILURES, RUN and PASSED are a number, or a range LOW-HIGH for a line that varies between runs
(the words say why). A test function is listed as not run with the file only where the file's own
code would crash or hang in it for want of a capability the subset lacks; --run-skipped runs them
with the file all the same.
reasons: outside (the subset lacks the function and the system never calls it), decision (a
deviation recorded in docs/decisions/, named in the words), harness (a difference of the harness:
a resource script only the source package has, a 64-bit type...), fault (differs from Windows,
not yet mended).
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
EXPECTED = os.path.join(HERE, 'expected.txt')
FILES = os.path.join(HERE, 'files.txt')
MISSING = os.path.join(HERE, 'missing.txt')


def read_files():
    with open(FILES) as f:
        return [l.strip() for l in f if re.match(r'^[a-z0-9_]+/[a-z0-9_]+$', l.strip())]


class Check:
    def __init__(self, passed, failed, skipped, stubs, unexplained):
        self.passed, self.failed, self.skipped = passed, failed, skipped
        self.stubs = stubs              # {stub: failures in its reach}
        self.unexplained = unexplained  # failures in the reach of no stub

    def stub(self):
        """The stub most of the line's failures went through, or ''."""
        return max(sorted(self.stubs), key=lambda n: self.stubs[n]) if self.stubs else ''


class Result:
    def __init__(self, name):
        self.name = name          # dll/file
        self.checks = {}          # (file.c, line, caller) -> Check
        self.functions = {}       # test function -> (checks run, passing)
        self.stubs = {}
        self.skipped = []         # the test functions not run, as listed
        self.ended = []           # the test functions that returned
        self.alone = {}           # test function not run with the file -> how its run alone ended
        self.status = 'ended'     # done, or how it ended otherwise
        self.seconds = 0.0
        self.output = ''


def run_one(bindir, name, timeout, skips=(), only=None):
    res = Result(name)
    program = os.path.join(os.path.abspath(bindir), 'conform_' + name.replace('/', '_'))
    root = tempfile.mkdtemp(prefix='zelk-conform-')
    results = os.path.join(root, 'results.txt')
    env = dict(os.environ, ZELK_ROOT=root, WINETEST_RESULTS=results, WINETEST_SKIP=' '.join(sorted(skips)))
    if only:
        env['WINETEST_ONLY'] = only
    for var in ('ZELK_DISPLAY', 'ZELK_SCRIPT', 'ZELK_SETTINGS', 'ZELK_CMDLINE', 'ZELK_KEEP_ROOT'):
        env.pop(var, None)
    start = time.monotonic()
    try:
        p = subprocess.Popen([program], cwd=root, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             start_new_session=True)
        try:
            out, _ = p.communicate(timeout=timeout)
            rc = p.returncode
        except subprocess.TimeoutExpired:
            # Asked first, so that it writes what ran; then ended.
            os.killpg(p.pid, signal.SIGTERM)
            try:
                out, _ = p.communicate(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
                out, _ = p.communicate()
            rc = None
        res.seconds = time.monotonic() - start
        res.output = out.decode(errors='replace')
        done = False
        if os.path.exists(results):
            with open(results) as f:
                for line in f:
                    parts = line.rstrip('\n').split('\t')
                    if parts[0] == 'check':
                        stubs = {}
                        for item in filter(None, parts[7].split(',')):
                            stub, n = item.split('=')
                            stubs[stub] = int(n)
                        res.checks[(parts[1], int(parts[2]), parts[3])] = Check(
                            int(parts[4]), int(parts[5]), int(parts[6]), stubs, int(parts[8]))
                    elif parts[0] == 'function':
                        res.functions[parts[1]] = (int(parts[2]), int(parts[3]))
                    elif parts[0] == 'stub':
                        res.stubs[parts[1]] = int(parts[2])
                    elif parts[0] == 'skipped':
                        res.skipped.append(parts[1])
                    elif parts[0] == 'returned':
                        res.ended.append(parts[1])
                    elif parts[0] == 'done':
                        done = True
        if rc is None:
            res.status = 'hang (over %d s)' % timeout
        elif rc < 0:
            res.status = 'crash (%s)' % signal.Signals(-rc).name
        elif done and rc == 0:
            res.status = 'done'
        else:
            res.status = 'ended early (exit code %d)' % rc
    finally:
        shutil.rmtree(root, ignore_errors=True)
    return res


def read_range(text):
    """A count of the expectations: N, or LOW-HIGH."""
    low, _, high = text.partition('-')
    return int(low), int(high or low)


def show_range(r):
    return str(r[0]) if r[0] == r[1] else '%d-%d' % r


def read_expected():
    """The checks expected to fail ({key: (function, (low, high), reason, words)}), the files that
    end early, the test functions not run ({dll/file: {function: (reason, words)}}) and the counts
    of each test function ({dll/file: {function: ((low, high) run, (low, high) passed, words)}})."""
    checks, ends, skips, counts = {}, {}, {}, {}
    if not os.path.exists(EXPECTED):
        return checks, ends, skips, counts
    with open(EXPECTED) as f:
        for line in f:
            if not line.strip() or line.startswith('#'):
                continue
            fields = line.split(None, 5)
            func, where, caller, count, reason = fields[:5]
            words = fields[5].strip() if len(fields) > 5 else ''
            if func == '=':
                counts.setdefault(where, {})[caller] = (read_range(count), read_range(reason), words)
            elif caller == 'ends':
                ends[where] = (reason, words)
            elif caller == 'skips':
                skips.setdefault(where, {})[count] = (reason, words)
            else:
                file, ln = where.rsplit(':', 1)
                checks[(file, int(ln), caller)] = (func, read_range(count), reason, words)
    return checks, ends, skips, counts


def stub_reasons():
    """The reasons missing.txt gives the functions the subset lacks (`Name  # why the system never
    calls it`): a person's words for every `outside` line that goes through the function."""
    reasons = {}
    if os.path.exists(MISSING):
        with open(MISSING) as f:
            for line in f:
                name, _, why = line.partition('#')
                if name.strip() and why.strip():
                    reasons[name.strip()] = why.strip()
    return reasons


# The function a check is on: the nearest call of a platform function or a stub above or on the
# ok() line, within the same test function of the source.
CALL = re.compile(r'\b([A-Z][A-Za-z0-9]+[A-Z][A-Za-z0-9]*|[A-Z][a-z]+[A-Z]\w*)\s*\(')
NOT_API = {'START_TEST', 'ARRAY_SIZE', 'MAKELONG', 'MAKEWORD', 'MAKELPARAM', 'MAKEWPARAM', 'MAKELANGID', 'RGB',
           'LOWORD', 'HIWORD', 'LOBYTE', 'HIBYTE', 'MAKEINTRESOURCEA', 'MAKEINTRESOURCE', 'GetLastError',
           'SetLastError', 'PALETTEINDEX', 'MAKELCID', 'SUCCEEDED', 'FAILED'}
_sources = {}


def function_of(wine, dll, file, line, stub):
    if stub:
        return stub
    path = os.path.join(wine, 'dlls', dll, 'tests', file)
    if path not in _sources:
        with open(path, errors='replace') as f:
            _sources[path] = f.read().split('\n')
    lines = _sources[path]
    for i in range(min(line, len(lines)) - 1, max(line - 40, 0) - 1, -1):
        text = lines[i]
        if i < line - 1 and re.match(r'^(static\s+)?\w[\w\s\*]*\b\w+\s*\([^;]*$', text) and not text.startswith(' '):
            break  # the start of the test function
        calls = [c for c in CALL.findall(text) if c not in NOT_API and not c.startswith(('ok', 'wine', 'test_'))]
        if calls:
            return calls[-1] if i < line - 1 else calls[0]
    return '?'


def source_files(res):
    """The source files whose checks a result holds (the file's own, and helpers' it includes)."""
    return {key[0] for key in res.checks} | {res.name.split('/')[1] + '.c'}


def within(value, r):
    return r[0] <= value <= r[1]


def write_expected(results, wine, complete):
    """Writes the expectations from this run. A run of some files (--only) keeps the others' lines;
    a complete one drops those of files no longer in files.txt."""
    old_checks, old_ends, old_skips, old_counts = read_expected()
    reasons = stub_reasons()
    entries = []
    listed = set(read_files())
    # The test functions not run are written by hand, with their reasons: kept as they are.
    for name, funcs in old_skips.items():
        if complete and name not in listed:
            continue
        for func, (reason, words) in funcs.items():
            entries.append(('-', name, 'skips', func, reason, words))
    for res in results:
        dll = res.name.split('/')[0]
        if res.status != 'done':
            reason, words = old_ends.get(res.name, ('fault', res.status))
            entries.append(('-', res.name, 'ends', '-', reason, words))
        old = old_counts.get(res.name, {})
        for func, (run, passed) in sorted(res.functions.items()):
            o_run, o_passed, words = old.get(func, ((-1, -1), (-1, -1), ''))
            entries.append(('=', res.name, func, show_range(o_run if within(run, o_run) else (run, run)),
                            show_range(o_passed if within(passed, o_passed) else (passed, passed)), words))
        for key, c in sorted(res.checks.items()):
            if c.failed == 0:
                continue
            count = (c.failed, c.failed)
            old = old_checks.get(key)
            if old:
                func, o_count, reason, words = old
                if within(c.failed, o_count):
                    count = o_count
                # What the failures went through, as the adapter saw it: an outside line without a
                # stub is no longer outside, and a person looks at it; any line whose failures all
                # went through one is outside, named after it.
                if c.stubs and not c.unexplained:
                    func, reason = c.stub(), 'outside'
                elif reason == 'outside':
                    reason = 'fault'
            else:
                func = c.stub() or function_of(wine, dll, key[0], key[1], '')
                reason = 'outside' if c.stubs and not c.unexplained and c.stub() in reasons else 'fault'
                words = ''
            entries.append((func, '%s:%d' % (key[0], key[1]), key[2], show_range(count), reason, words))
    # The files not run this time keep their entries.
    ran = {r.name for r in results}
    ran_files = set().union(*(source_files(r) for r in results)) if results else set()
    for name, (reason, words) in old_ends.items():
        if name not in ran and (name in listed or not complete):
            entries.append(('-', name, 'ends', '-', reason, words))
    for name, funcs in old_counts.items():
        if name not in ran and (name in listed or not complete):
            for func, (run, passed, words) in funcs.items():
                entries.append(('=', name, func, show_range(run), show_range(passed), words))
    written = {(e[1], e[2]) for e in entries}
    for key, (func, count, reason, words) in old_checks.items():
        # A line of another file, or one whose range lets it pass (a check on time), stays.
        if (key[0] not in ran_files and not complete) or (count[0] == 0 and ('%s:%d' % key[:2], key[2]) not in written):
            entries.append((func, '%s:%d' % (key[0], key[1]), key[2], show_range(count), reason, words))
    order = {'-': 0, '=': 1}
    entries.sort(key=lambda e: (order.get(e[0], 2), e[0].lower(), e[1].split(':')[0],
                                int(e[1].split(':')[1]) if ':' in e[1] else 0, e[2]))
    titles = {'-': 'files that end early, and test functions not run',
              '=': 'the checks each test function runs and passes (START_TEST: its own body)'}
    with open(EXPECTED, 'w') as f:
        f.write('# The checks of Windows\' conformance files that fail on the platform subset, grouped by the\n'
                '# function they are on, with the reason, and the checks each test function runs and passes\n'
                '# (tests/conformance/run.py tells the format). Regenerate: scripts/conformance.sh --update\n')
        group = None
        for e in entries:
            if e[0] != group:
                group = e[0]
                f.write('\n# %s\n' % titles.get(group, group))
            f.write('%s  %s  %s  %s  %s%s\n' % (e[0], e[1], e[2], e[3], e[4], '  ' + e[5] if e[5] else ''))


def write_calls(results, wine, listfile, out):
    expected = read_expected()[0]
    with open(listfile) as f:
        wanted = [l.strip() for l in f if l.strip()]
    per = {}
    for res in results:
        dll = res.name.split('/')[0]
        for key, c in res.checks.items():
            exp = expected.get(key)
            func = exp[0] if exp else function_of(wine, dll, key[0], key[1], c.stub())
            row = per.setdefault(func, {'run': 0, 'passed': 0, 'reasons': {}})
            row['run'] += c.passed + c.failed
            row['passed'] += c.passed
            if c.failed and exp:
                row['reasons'][exp[2]] = row['reasons'].get(exp[2], 0) + c.failed
    with open(out, 'w') as f:
        f.write('| function | checks run | passing | expected failures |\n|---|---:|---:|---|\n')
        untested = []
        for func in wanted:
            row = per.get(func)
            if not row:
                untested.append(func)
                continue
            reasons = ', '.join('%d %s' % (n, r) for r, n in sorted(row['reasons'].items()))
            f.write('| %s | %d | %d | %s |\n' % (func, row['run'], row['passed'], reasons or '-'))
        f.write('\nNo check of the files run is on: %s.\n' % ', '.join(untested))


def compare(results, run_skipped=False, complete=False):
    """What differs from the expectations: one line each. A complete run (every file of files.txt)
    also fails on expectations of a file it did not run."""
    expected, ends, skips, counts = read_expected()
    reasons = stub_reasons()
    failures = []
    if complete:
        ran = {r.name for r in results}
        for name in sorted((set(counts) | set(ends) | set(skips)) - ran):
            failures.append('%s: listed in the expectations, but files.txt does not name it: it no longer runs' % name)
        ran_files = set().union(*(source_files(r) for r in results)) if results else set()
        lost = {}
        for key in expected:
            if key[0] not in ran_files:
                lost[key[0]] = lost.get(key[0], 0) + 1
        for file, n in sorted(lost.items()):
            failures.append('%s: %d lines listed, but no file of files.txt runs it' % (file, n))
    for res in results:
        if res.status == 'done' and not run_skipped:
            for func in sorted(set(skips.get(res.name, {})) - set(res.skipped)):
                failures.append('%s: %s is listed as not run, but START_TEST calls no such test function'
                                % (res.name, func))
        if res.status != 'done':
            if res.name not in ends:
                failures.append('%s: %s' % (res.name, res.status))
                tail = res.output.strip().split('\n')[-5:]
                failures.extend('    ' + t for t in tail)
        elif res.name in ends:
            failures.append('%s now runs to its end: take out its ends line' % res.name)
        for key, c in sorted(res.checks.items()):
            exp = expected.get(key)
            went = ' (after a call of %s)' % c.stub() if c.stubs else ''
            if c.failed and not exp:
                failures.append('%s:%d (%s): %d failures, none listed%s' % (key[0], key[1], key[2], c.failed, went))
            elif exp and c.failed and not within(c.failed, exp[1]):
                failures.append('%s:%d (%s, %s): %d failures, listed %s' % (key[0], key[1], key[2], exp[0], c.failed,
                                                                             show_range(exp[1])))
            if c.failed and exp and exp[2] == 'outside':
                where = '%s:%d (%s, %s)' % (key[0], key[1], key[2], exp[0])
                if c.unexplained:
                    failures.append('%s: outside, but %d of its failures went through no function the subset '
                                    'lacks (the subset ran since the last one called)' % (where, c.unexplained))
                elif exp[0] not in c.stubs:
                    failures.append('%s: outside, but its failures went through %s' % (where, ', '.join(sorted(c.stubs))))
                elif not exp[3] and exp[0] not in reasons:
                    failures.append('%s: outside with no words, and missing.txt gives %s no reason' % (where, exp[0]))
            elif c.failed and exp and c.stubs and not c.unexplained:
                failures.append('%s:%d (%s, %s): %s, but every failure went through %s, which the subset lacks: '
                                'outside' % (key[0], key[1], key[2], exp[0], exp[2], c.stub()))
        files = source_files(res)
        for key, exp in sorted(expected.items()):
            if key[0] in files and exp[1][0] > 0 and not (key in res.checks and res.checks[key].failed):
                failures.append('%s:%d (%s, %s): listed with %s failures, %s' % (
                    key[0], key[1], key[2], exp[0], show_range(exp[1]),
                    'passes now' if key in res.checks else 'no longer runs'))
        if run_skipped:
            continue
        listed = counts.get(res.name, {})
        for func in sorted(set(listed) | set(res.functions)):
            run, passed = res.functions.get(func, (0, 0))
            if func not in listed:
                failures.append('%s %s: %d checks run, %d passing, and no counts listed' % (res.name, func, run, passed))
                continue
            e_run, e_passed, _ = listed[func]
            if not within(run, e_run) or not within(passed, e_passed):
                failures.append('%s %s: %d checks run, %d passing; listed %s run, %s passing' % (
                    res.name, func, run, passed, show_range(e_run), show_range(e_passed)))
    return failures


def merge_alone(res, alone, func):
    """A test function listed as not run, run alone up to its crash or hang: its checks count with
    the file's, as if the file had run it that far."""
    for key, c in alone.checks.items():
        mine = res.checks.get(key)
        if not mine:
            res.checks[key] = c
            continue
        mine.passed += c.passed
        mine.failed += c.failed
        mine.skipped += c.skipped
        mine.unexplained += c.unexplained
        for stub, n in c.stubs.items():
            mine.stubs[stub] = mine.stubs.get(stub, 0) + n
    if func in alone.functions:
        res.functions[func] = alone.functions[func]
    res.alone[func] = alone.status
    res.seconds += alone.seconds


def run_all(bindir, names, skips, timeout, skip_timeout, jobs):
    """Runs each file, the test functions listed as not run passed over, and each of those alone
    (WINETEST_ONLY): one that runs to its end alone does not need its line. Gives the files'
    results, the alone runs' checks merged in, and what was false."""
    tasks = [(n, None) for n in names] + [(n, f) for n in names for f in sorted(skips.get(n, {}))]
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        outs = list(pool.map(lambda t: run_one(bindir, t[0], skip_timeout if t[1] else timeout,
                                               skips.get(t[0], {}), only=t[1]), tasks))
    results = outs[:len(names)]
    by_name = {r.name: r for r in results}
    failures = []
    for (name, func), alone in zip(tasks[len(names):], outs[len(names):]):
        if alone.status == 'done' and func in alone.ended:
            failures.append('%s %s: listed as not run, but runs to its end alone (%.1f s)' % (name, func, alone.seconds))
        merge_alone(by_name[name], alone, func)
    return results, failures


def repeat(bindir, names, skips, timeout, jobs, times):
    """Runs each file TIMES times and tells what varied between the runs, and which ranges of the
    expectations did not: a range is kept for a line shown to vary."""
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        runs = list(pool.map(lambda t: run_one(bindir, t[0], timeout, skips.get(t[0], {})),
                             [(n, i) for n in names for i in range(times)]))
    seen_lines, seen_counts = {}, {}
    for res in runs:
        for key, c in res.checks.items():
            seen_lines.setdefault(key, []).append(c.failed)
        for func, v in res.functions.items():
            seen_counts.setdefault((res.name, func), []).append(v)
    expected, _, _, counts = read_expected()
    ran_files = set().union(*(source_files(r) for r in runs)) if runs else set()
    print('conformance: %d runs of each file' % times)
    for key, values in sorted(seen_lines.items()):
        if len(set(values)) > 1 or len(values) < len(runs) // len(names):
            print('  %s:%d (%s): failures %s' % (key[0], key[1], key[2], ', '.join(map(str, values))))
    for (name, func), values in sorted(seen_counts.items()):
        if len(set(values)) > 1:
            print('  %s %s: run, passing %s' % (name, func, ', '.join('%d %d' % v for v in values)))
    for key, exp in sorted(expected.items()):
        if key[0] in ran_files and exp[1][0] != exp[1][1] and len(set(seen_lines.get(key, [None]))) < 2:
            print('  %s:%d (%s): listed %s, but did not vary' % (key[0], key[1], key[2], show_range(exp[1])))
    for name, funcs in sorted(counts.items()):
        for func, (run, passed, _) in sorted(funcs.items()):
            values = seen_counts.get((name, func), [None])
            if name in names and (run[0] != run[1] or passed[0] != passed[1]) and len(set(values)) < 2:
                print('  %s %s: listed %s run, %s passing, but did not vary' % (name, func, show_range(run),
                                                                                 show_range(passed)))


def main():
    global FILES, EXPECTED, MISSING
    ap = argparse.ArgumentParser()
    ap.add_argument('bin')
    ap.add_argument('--wine', required=True, help='the unpacked source package')
    ap.add_argument('--update', action='store_true')
    ap.add_argument('--jobs', type=int, default=2)
    ap.add_argument('--timeout', type=int, default=30)
    ap.add_argument('--skip-timeout', type=int, default=10,
                    help='the time a test function listed as not run is given alone')
    ap.add_argument('--only', nargs='*')
    ap.add_argument('--run-skipped', action='store_true', help='run the test functions listed as not run too')
    ap.add_argument('--repeat', type=int, metavar='N',
                    help='run each file N times and tell what varies between the runs (and what ranges do not)')
    ap.add_argument('--table', help='write the per-file table (Markdown) here')
    ap.add_argument('--calls', nargs=2, metavar=('LIST', 'OUT'),
                    help='for the functions of LIST (tests/conformance/calls.sh), a table of their checks into OUT')
    ap.add_argument('--files', default=FILES, help=argparse.SUPPRESS)
    ap.add_argument('--expected', default=EXPECTED, help=argparse.SUPPRESS)
    ap.add_argument('--missing', default=MISSING, help=argparse.SUPPRESS)
    args = ap.parse_args()
    FILES, EXPECTED, MISSING = args.files, args.expected, args.missing
    names = [n for n in read_files() if not args.only or n in args.only or n.split('/')[1] in args.only]
    expected, ends, skips, _ = read_expected()
    if args.repeat:
        repeat(args.bin, names, skips, args.timeout, args.jobs, args.repeat)
        return 0
    results, false_skips = run_all(args.bin, names, {} if args.run_skipped else skips, args.timeout,
                                   args.skip_timeout, args.jobs)
    print('%-22s %8s %8s %9s  %s' % ('file', 'checks', 'passing', 'expected', 'end'))
    rows = []
    for res in results:
        run = sum(c.passed + c.failed for c in res.checks.values())
        passed = sum(c.passed for c in res.checks.values())
        by_reason = {}
        for key, c in res.checks.items():
            if c.failed and key in expected:
                r = expected[key][2]
                by_reason[r] = by_reason.get(r, 0) + min(c.failed, expected[key][1][1])
        end = res.status + ('; alone: %s' % ', '.join('%s %s' % (f, how.split(' (')[0]) for f, how in
                                                    sorted(res.alone.items())) if res.alone else '')
        rows.append((res.name, run, passed, by_reason, end, res.seconds))
        print('%-22s %8d %8d %9d  %s, %.1f s' % (res.name, run, passed, sum(by_reason.values()), end, res.seconds))
    not_run = [(r.name, f) for r in results for f in r.skipped]
    if not_run:
        print('\nconformance: test functions run alone up to their end, not with the file, as the expectations list')
        for name, func in not_run:
            reason, words = skips.get(name, {}).get(func, ('?', ''))
            print('  %s %s: %s%s' % (name, func, reason, ', ' + words if words else ''))
    if args.table:
        reasons = ['outside', 'decision', 'harness', 'fault']
        with open(args.table, 'w') as f:
            f.write('| file | checks run | passing | %s | end |\n|---|---:|---:|%s---|\n'
                    % (' | '.join(reasons), '---:|' * len(reasons)))
            for name, run, passed, by_reason, status, secs in rows:
                f.write('| %s | %d | %d | %s | %s |\n' % (name, run, passed,
                        ' | '.join(str(by_reason.get(r, 0)) for r in reasons), status))
    if args.calls:
        write_calls(results, args.wine, *args.calls)
    if args.update:
        write_expected(results, args.wine, complete=not args.only)
        print('conformance: wrote %s' % EXPECTED)
        return 0
    failures = compare(results, args.run_skipped, complete=not args.only) + false_skips
    if failures:
        print('\nconformance: FAILED (where a difference is meant, scripts/conformance.sh --update and give new '
              'lines their reasons)')
        for p in failures:
            print('  ' + p)
        return 1
    print('\nconformance: as expected')
    return 0


if __name__ == '__main__':
    sys.exit(main())
