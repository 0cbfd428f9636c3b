#!/usr/bin/env python3
"""Runs Windows' conformance files built against the platform subset and compares their failures
with the expectations.

  run.py BIN [--update] [--jobs N] [--timeout S] [--only NAME...] [--run-skipped]

BIN holds the programs (conform_<dll>_<file>). Each runs in a fresh machine of its own (a new
ZELK_ROOT), headless, within the time limit. Fails when a check fails that the expectations do
not list (or fails more often on its line), or when a file does not run to its end (a crash, an
abort, a hang, an exit) and the expectations do not say it ends early. A listed check that now
passes is reported: take it out with --update, which writes the expectations from this run,
keeping the reason of every entry still failing and giving new ones 'outside' (a function the
subset lacks was called) or 'fault' (to be looked at).

The expectations (expected.txt), grouped by the function a check is on:
  # Function
  Function  file.c:LINE  caller  FAILURES  reason  [words]
  -         dll/file     ends    -         reason  [words]    (the file ends early)
  -         dll/file     skips   test_x    reason  [words]    (its test function test_x is not run)
A test function is listed as not run only where the file's own code would crash or hang in it for
want of a capability the subset lacks; the run reports each one it passed over, and fails when a
listed one is not a test function of the file. --run-skipped runs them all the same (to see
whether one still needs its line).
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


def read_files():
    with open(FILES) as f:
        return [l.strip() for l in f if re.match(r'^[a-z0-9_]+/[a-z0-9_]+$', l.strip())]


class Result:
    def __init__(self, name):
        self.name = name          # dll/file
        self.checks = {}          # (file.c, line, caller) -> [passed, failed, skipped, stub]
        self.stubs = {}
        self.skipped = []         # the test functions not run, as listed
        self.status = 'ended'     # done, or how it ended otherwise
        self.seconds = 0.0
        self.output = ''


def run_one(bindir, name, timeout, skips=()):
    res = Result(name)
    program = os.path.join(os.path.abspath(bindir), 'conform_' + name.replace('/', '_'))
    root = tempfile.mkdtemp(prefix='zelk-conform-')
    results = os.path.join(root, 'results.txt')
    env = dict(os.environ, ZELK_ROOT=root, WINETEST_RESULTS=results, WINETEST_SKIP=' '.join(sorted(skips)))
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
                        res.checks[(parts[1], int(parts[2]), parts[3])] = [int(parts[4]), int(parts[5]),
                                                                             int(parts[6]), parts[7]]
                    elif parts[0] == 'stub':
                        res.stubs[parts[1]] = int(parts[2])
                    elif parts[0] == 'skipped':
                        res.skipped.append(parts[1])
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


def read_expected():
    """The checks expected to fail, the files that end early, and the test functions not run
    ({dll/file: {function: (reason, words)}})."""
    checks, ends, skips = {}, {}, {}
    if not os.path.exists(EXPECTED):
        return checks, ends, skips
    with open(EXPECTED) as f:
        for line in f:
            if not line.strip() or line.startswith('#'):
                continue
            fields = line.split(None, 5)
            func, where, caller, count, reason = fields[:5]
            words = fields[5].strip() if len(fields) > 5 else ''
            if caller == 'ends':
                ends[where] = (reason, words)
            elif caller == 'skips':
                skips.setdefault(where, {})[count] = (reason, words)
            else:
                file, ln = where.rsplit(':', 1)
                checks[(file, int(ln), caller)] = (func, int(count), reason, words)
    return checks, ends, skips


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


def write_expected(results, wine):
    old_checks, old_ends, old_skips = read_expected()
    entries = []
    # The test functions not run are written by hand, with their reasons: kept as they are.
    for name, funcs in old_skips.items():
        for func, (reason, words) in funcs.items():
            entries.append(('-', name, 'skips', func, reason, words))
    for res in results:
        dll = res.name.split('/')[0]
        if res.status != 'done':
            reason, words = old_ends.get(res.name, ('fault', res.status))
            entries.append(('-', res.name, 'ends', '-', reason, words))
        for key, (passed, failed, skipped, stub) in sorted(res.checks.items()):
            if failed == 0:
                continue
            old = old_checks.get(key)
            if old:
                func, _, reason, words = old
            else:
                func = function_of(wine, dll, key[0], key[1], stub)
                reason, words = ('outside', '') if stub else ('fault', '')
            entries.append((func, '%s:%d' % (key[0], key[1]), key[2], str(failed), reason, words))
    # The files not run this time keep their entries.
    ran = {r.name for r in results}
    ran_files = {r.name.split('/')[1] + '.c' for r in results}
    for name, (reason, words) in old_ends.items():
        if name not in ran:
            entries.append(('-', name, 'ends', '-', reason, words))
    for key, (func, count, reason, words) in old_checks.items():
        if key[0] not in ran_files:
            entries.append((func, '%s:%d' % (key[0], key[1]), key[2], str(count), reason, words))
    entries.sort(key=lambda e: (e[0] != '-', e[0].lower(), e[1].split(':')[0], int(e[1].split(':')[1])
                                if ':' in e[1] else 0, e[2]))
    with open(EXPECTED, 'w') as f:
        f.write('# The checks of Windows\' conformance files that fail on the platform subset, grouped by the\n'
                '# function they are on, with the reason (tests/conformance/run.py tells the format).\n'
                '# Regenerate: scripts/conformance.sh --update\n')
        group = None
        for e in entries:
            if e[0] != group:
                group = e[0]
                f.write('\n# %s\n' % ('files that end early, and test functions not run' if group == '-' else group))
            f.write('%s  %s  %s  %s  %s%s\n' % (e[0], e[1], e[2], e[3], e[4], '  ' + e[5] if e[5] else ''))


def write_calls(results, wine, listfile, out):
    expected, _, _ = read_expected()
    with open(listfile) as f:
        wanted = [l.strip() for l in f if l.strip()]
    per = {}
    for res in results:
        dll = res.name.split('/')[0]
        for key, (passed, failed, skipped, stub) in res.checks.items():
            exp = expected.get(key)
            func = exp[0] if exp else function_of(wine, dll, key[0], key[1], stub)
            row = per.setdefault(func, {'run': 0, 'passed': 0, 'reasons': {}})
            row['run'] += passed + failed
            row['passed'] += passed
            if failed and exp:
                row['reasons'][exp[2]] = row['reasons'].get(exp[2], 0) + failed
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


def compare(results, run_skipped=False):
    expected, ends, skips = read_expected()
    failures, passing = [], []
    for res in results:
        files = {key[0] for key in res.checks}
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
            passing.append('%s now runs to its end' % res.name)
        for key, (passed, failed, skipped, stub) in sorted(res.checks.items()):
            exp = expected.get(key)
            if failed and (not exp or failed > exp[1]):
                failures.append('%s:%d (%s): %d failures%s%s' % (key[0], key[1], key[2], failed,
                                ', expected %d' % exp[1] if exp else '',
                                ' (after a call of %s)' % stub if stub else ''))
            elif exp and failed < exp[1]:
                passing.append('%s:%d (%s, %s): %d failures, expected %d' % (key[0], key[1], key[2], exp[0], failed,
                                                                             exp[1]))
        if res.status == 'done':
            for key, exp in expected.items():
                if key[0] in files and key not in res.checks:
                    passing.append('%s:%d (%s, %s): not run or passing' % (key[0], key[1], key[2], exp[0]))
    return failures, passing


def main():
    global FILES, EXPECTED
    ap = argparse.ArgumentParser()
    ap.add_argument('bin')
    ap.add_argument('--wine', required=True, help='the unpacked source package')
    ap.add_argument('--update', action='store_true')
    ap.add_argument('--jobs', type=int, default=2)
    ap.add_argument('--timeout', type=int, default=30)
    ap.add_argument('--only', nargs='*')
    ap.add_argument('--run-skipped', action='store_true', help='run the test functions listed as not run too')
    ap.add_argument('--table', help='write the per-file table (Markdown) here')
    ap.add_argument('--calls', nargs=2, metavar=('LIST', 'OUT'),
                    help='for the functions of LIST (tests/conformance/calls.sh), a table of their checks into OUT')
    ap.add_argument('--files', default=FILES, help=argparse.SUPPRESS)
    ap.add_argument('--expected', default=EXPECTED, help=argparse.SUPPRESS)
    args = ap.parse_args()
    FILES, EXPECTED = args.files, args.expected
    names = [n for n in read_files() if not args.only or n in args.only or n.split('/')[1] in args.only]
    expected, ends, skips = read_expected()
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        results = list(pool.map(lambda n: run_one(args.bin, n, args.timeout,
                                                  () if args.run_skipped else skips.get(n, {})), names))
    print('%-22s %8s %8s %9s  %s' % ('file', 'checks', 'passing', 'expected', 'end'))
    rows = []
    for res in results:
        run = sum(c[0] + c[1] for c in res.checks.values())
        passed = sum(c[0] for c in res.checks.values())
        by_reason = {}
        for key, c in res.checks.items():
            if c[1] and key in expected:
                r = expected[key][2]
                by_reason[r] = by_reason.get(r, 0) + min(c[1], expected[key][1])
        end = res.status + (' (not run: %s)' % ', '.join(res.skipped) if res.skipped else '')
        rows.append((res.name, run, passed, by_reason, end, res.seconds))
        print('%-22s %8d %8d %9d  %s, %.1f s' % (res.name, run, passed, sum(by_reason.values()), end, res.seconds))
    not_run = [(r.name, f) for r in results for f in r.skipped]
    if not_run:
        print('\nconformance: test functions not run, as the expectations list')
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
        write_expected(results, args.wine)
        print('conformance: wrote %s' % EXPECTED)
        return 0
    failures, passing = compare(results, args.run_skipped)
    if passing:
        print('\nconformance: now passing (take them out of the expectations: scripts/conformance.sh --update)')
        for p in passing:
            print('  ' + p)
    if failures:
        print('\nconformance: FAILED')
        for p in failures:
            print('  ' + p)
        return 1
    print('\nconformance: as expected')
    return 0


if __name__ == '__main__':
    sys.exit(main())
