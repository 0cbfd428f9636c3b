#!/usr/bin/env python3
"""The conformance runner's verdicts, on stand-in programs that write what a conformance file's
run writes (its counts per line and how it ended), or end as a crashing or hanging file does."""
import os
import stat
import subprocess
import sys
import tempfile
import unittest

RUN = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'run.py')

EXPECTED = """\
# GetClipRgn
GetClipRgn  a.c:10  test_one  2  fault
GetObjectW  a.c:20  test_one  1  outside  the wide form
-  dll/b  ends  -  fault  crash (SIGABRT)
=  dll/a  test_one  8  5
"""
MISSING = """\
GetRandomRgn  # the system keeps no clip regions of its own
GetObjectW
"""


class Runner(unittest.TestCase):
    def run_case(self, program_a, program_b='echo done >"$WINETEST_RESULTS"', expected=EXPECTED, update=False,
                 extra=()):
        with tempfile.TemporaryDirectory() as tmp:
            bindir = os.path.join(tmp, 'bin')
            os.mkdir(bindir)
            for name, body in (('conform_dll_a', program_a), ('conform_dll_b', program_b)):
                path = os.path.join(bindir, name)
                with open(path, 'w') as f:
                    f.write('#!/bin/sh\n' + body + '\n')
                os.chmod(path, stat.S_IRWXU)
            files = os.path.join(tmp, 'files.txt')
            with open(files, 'w') as f:
                f.write('dll/a\ndll/b\n')
            exp = os.path.join(tmp, 'expected.txt')
            with open(exp, 'w') as f:
                f.write(expected)
            missing = os.path.join(tmp, 'missing.txt')
            with open(missing, 'w') as f:
                f.write(MISSING)
            args = [sys.executable, RUN, bindir, '--wine', tmp, '--files', files, '--expected', exp, '--missing',
                    missing, '--timeout', '2', '--skip-timeout', '2']
            r = subprocess.run(args + (['--update'] if update else []) + list(extra), capture_output=True, text=True)
            with open(exp) as f:
                return r.returncode, r.stdout, f.read()

    @staticmethod
    def results(*checks, end='done', functions=None):
        """A file's results: checks (file, line, caller, passed, failed, skipped, stubs, unexplained), and
        the counts of its test functions, by default all the checks in test_one."""
        if functions is None and checks:
            functions = {'test_one': (sum(int(c[3]) + int(c[4]) for c in checks), sum(int(c[3]) for c in checks))}
        lines = ''.join('check\\t%s\\n' % '\\t'.join(c) for c in checks)
        lines += ''.join('function\\t%s\\t%d\\t%d\\t0\\n' % (f, r, p) for f, (r, p) in (functions or {}).items())
        return 'printf "%s%s\\n" >"$WINETEST_RESULTS"' % (lines, end)

    # dll/a's lines as expected: a.c:10 fails twice, a.c:20 once after a call of GetObjectW.
    LINE10 = ('a.c', '10', 'test_one', '5', '2', '0', '', '2')
    LINE20 = ('a.c', '20', 'test_one', '0', '1', '0', 'GetObjectW=1', '0')

    @staticmethod
    def line(base, **changes):
        fields = ['file', 'line', 'caller', 'passed', 'failed', 'skipped', 'stubs', 'unexplained']
        return tuple(changes.get(f, v) for f, v in zip(fields, base))

    def test_verdicts(self):
        crash_b = self.results(end='ended') + '; kill -ABRT $$'
        l10, l20, line = self.LINE10, self.LINE20, self.line
        cases = [
            # (what, the program of dll/a, the expectations, passes, words in the output)
            ('as listed', self.results(l10, l20), EXPECTED, True, ['as expected']),
            ('a line fails more often', self.results(line(l10, failed='3', unexplained='3'), l20), EXPECTED, False,
             ['a.c:10 (test_one, GetClipRgn): 3 failures, listed 2']),
            ('a new line fails', self.results(l10, l20, ('a.c', '11', 'test_one', '0', '1', '0', '', '1')), EXPECTED,
             False, ['a.c:11 (test_one): 1 failures, none listed']),
            ('a line fails less often', self.results(line(l10, passed='6', failed='1', unexplained='1'), l20),
             EXPECTED, False, ['a.c:10 (test_one, GetClipRgn): 1 failures, listed 2']),
            ('a listed line passes', self.results(line(l10, passed='7', failed='0', unexplained='0'), l20,
                                                  functions={'test_one': (8, 5)}), EXPECTED, False,
             ['a.c:10 (test_one, GetClipRgn): listed with 2 failures, passes now']),
            ('a listed line no longer runs', self.results(l20, functions={'test_one': (8, 5)}), EXPECTED, False,
             ['a.c:10 (test_one, GetClipRgn): listed with 2 failures, no longer runs']),
            ('checks stop running, what runs passes', self.results(line(l10, passed='2'), l20), EXPECTED, False,
             ['dll/a test_one: 5 checks run, 2 passing; listed 8 run, 5 passing']),
            ('a test function without counts', self.results(l10, l20, functions={'test_one': (8, 5),
                                                                                 'test_two': (1, 1)}),
             EXPECTED, False, ['dll/a test_two: 1 checks run, 1 passing, and no counts listed']),
            ('counts within a listed range', self.results(line(l10, passed='6'), l20),
             EXPECTED.replace('test_one  8  5', 'test_one  7-9  4-6  a timing loop'), True, ['as expected']),
            ('outside with no stub before the failure', self.results(l10, line(l20, stubs='', unexplained='1')),
             EXPECTED, False, ['a.c:20 (test_one, GetObjectW): outside, but 1 of its failures went through no '
                               'function the subset lacks']),
            ('outside naming another stub', self.results(l10, line(l20, stubs='GetRandomRgn=1')), EXPECTED, False,
             ['a.c:20 (test_one, GetObjectW): outside, but its failures went through GetRandomRgn']),
            ('outside with no words or reason', self.results(l10, l20), EXPECTED.replace('  the wide form', ''), False,
             ['outside with no words, and missing.txt gives GetObjectW no reason']),
            ('a decision whose failures all went through a stub', self.results(l10, l20),
             EXPECTED.replace('1  outside  the wide form', '1  decision  gdi.md'), False,
             ['a.c:20 (test_one, GetObjectW): decision, but every failure went through GetObjectW, which the '
              'subset lacks: outside']),
            ('a crash not listed', 'kill -SEGV $$', EXPECTED, False, ['dll/a: crash (SIGSEGV)']),
            ('a hang', 'sleep 30', EXPECTED, False, ['dll/a: hang']),
            ('an exit before the end', 'exit 3', EXPECTED, False, ['dll/a: ended early (exit code 3)']),
        ]
        for what, a, expected, passes, words in cases:
            with self.subTest(what):
                rc, out, _ = self.run_case(a, crash_b, expected=expected)
                self.assertEqual(rc == 0, passes, out)
                for w in words:
                    self.assertIn(w, out)
        rc, out, _ = self.run_case(self.results(l10, l20), self.results())
        self.assertNotEqual(rc, 0, out)
        self.assertIn('dll/b now runs to its end: take out its ends line', out)

    def test_test_functions_not_run(self):
        # dll/a lists test_two as not run: the program is told so through WINETEST_SKIP and says it
        # passed over it, or it crashes in it. Run alone (WINETEST_ONLY), it crashes still or runs to
        # its end.
        listed = EXPECTED + '-  dll/a  skips  test_two  outside  it waits for a second thread\n'
        honours = ('case " $WINETEST_SKIP " in *" test_two "*) printf "skipped\\ttest_two\\n" >"$WINETEST_RESULTS";; '
                   '*) kill -SEGV $$;; esac; ')
        alone_crashes = '[ -n "$WINETEST_ONLY" ] && kill -SEGV $$; '
        alone_ends = '[ -n "$WINETEST_ONLY" ] && { printf "returned\\ttest_two\\ndone\\n" >"$WINETEST_RESULTS"; exit 0; }; '
        # Alone, it checks twice (one failure) and crashes.
        alone_checks = ('[ -n "$WINETEST_ONLY" ] && { printf "check\\ta.c\\t30\\ttest_two\\t1\\t1\\t0\\t\\t1\\n'
                        'function\\ttest_two\\t2\\t1\\t0\\nended\\n" >"$WINETEST_RESULTS"; kill -SEGV $$; }; ')
        counts_two = '=  dll/a  test_two  2  1\n'
        with_counts = listed + counts_two + 'GetClipRgn  a.c:30  test_two  1  fault\n'
        # START_TEST returns before it calls the function: the function did not run to its end.
        alone_not_called = '[ -n "$WINETEST_ONLY" ] && { echo done >"$WINETEST_RESULTS"; exit 0; }; '
        ran = self.results(self.LINE10, self.LINE20)
        appended = ran.replace('>"$WINETEST_RESULTS"', '>>"$WINETEST_RESULTS"')
        crash_b = self.results(end='ended') + '; kill -ABRT $$'
        cases = [
            ('passed over and reported', alone_crashes + honours + appended, listed, [], True,
             ['done; alone: test_two crash', 'dll/a test_two: outside, it waits for a second thread']),
            # Alone, its checks up to the crash count with the file's, as listed or not.
            ('alone, its checks as listed', alone_checks + honours + appended, with_counts, [], True,
             ['as expected']),
            ('alone, a check passes now', alone_checks.replace('\\t1\\t1\\t0\\t\\t1', '\\t2\\t0\\t0\\t\\t0')
             .replace('test_two\\t2\\t1', 'test_two\\t2\\t2') + honours + appended, with_counts, [], False,
             ['dll/a test_two: 2 checks run, 2 passing; listed 2 run, 1 passing',
              'a.c:30 (test_two, GetClipRgn): listed with 1 failures, passes now']),
            ('alone, its failing check not listed', alone_checks + honours + appended, listed + counts_two, [], False,
             ['a.c:30 (test_two): 1 failures, none listed']),
            ('alone it runs to its end', alone_ends + honours + appended, listed, [], False,
             ['dll/a test_two: listed as not run, but runs to its end alone']),
            ('alone, START_TEST returns before calling it', alone_not_called + honours + appended, listed, [], True,
             ['as expected']),
            ('run all the same, it still crashes', honours + appended, listed, ['--run-skipped'], False,
             ['dll/a: crash (SIGSEGV)']),
            ('listed, but no such test function', alone_crashes + ran, listed, [], False,
             ['dll/a: test_two is listed as not run, but START_TEST calls no such test function']),
            ('not listed: the crash fails', honours + appended, EXPECTED, [], False, ['dll/a: crash (SIGSEGV)']),
        ]
        for what, a, expected, extra, passes, words in cases:
            with self.subTest(what):
                rc, out, _ = self.run_case(a, crash_b, expected=expected, extra=extra)
                self.assertEqual(rc == 0, passes, out)
                for w in words:
                    self.assertIn(w, out)
        rc, out, written = self.run_case(honours + appended, crash_b, expected=listed, update=True)
        self.assertIn('-  dll/a  skips  test_two  outside  it waits for a second thread', written.splitlines())

    def test_a_file_dropped_from_the_list(self):
        # dll/c has expectations but files.txt no longer names it: a run of every file says so, a
        # run of some does not; --update of every file drops its lines, of some keeps them.
        dropped = EXPECTED + '=  dll/c  test_one  3  3\nGetClipRgn  c.c:5  test_one  1  fault\n'
        a, crash_b = self.results(self.LINE10, self.LINE20), self.results(end='ended') + '; kill -ABRT $$'
        rc, out, _ = self.run_case(a, crash_b, expected=dropped)
        self.assertNotEqual(rc, 0, out)
        self.assertIn('dll/c: listed in the expectations, but files.txt does not name it: it no longer runs', out)
        self.assertIn('c.c: 1 lines listed, but no file of files.txt runs it', out)
        rc, out, _ = self.run_case(a, crash_b, expected=dropped, extra=['--only', 'dll/a', 'dll/b'])
        self.assertEqual(rc, 0, out)
        for only, kept in (([], False), (['--only', 'dll/a'], True)):
            rc, out, written = self.run_case(a, crash_b, expected=dropped, update=True, extra=only)
            self.assertEqual('dll/c' in written and 'c.c:5' in written, kept, written)

    def test_update_keeps_reasons_and_takes_new_ones(self):
        a = self.results(('a.c', '10', 'test_one', '5', '1', '0', '', '1'),
                         ('a.c', '20', 'test_one', '0', '1', '0', 'GetRandomRgn=1', '0'),
                         ('a.c', '30', 'test_two', '0', '4', '0', 'GetRandomRgn=3,GetMenu=1', '0'),
                         ('a.c', '40', 'test_two', '0', '2', '0', 'GetMenu=2', '0'),
                         ('a.c', '50', 'test_two', '0', '1', '0', 'GetRandomRgn=1', '1'),
                         ('a.c', '70', 'test_two', '0', '1', '0', 'GetMenu=1', '0'),
                         functions={'test_one': (7, 5), 'test_two': (8, 0)})
        expected = EXPECTED.replace('2  fault', '2  decision  gdi.md').replace(
            'test_one  8  5', 'test_one  6-8  4-5  a timing loop') + 'SetTimer  a.c:60  test_one  0-1  decision  on time\n' \
            + 'GetMenuBarInfo  a.c:70  test_two  1  decision  no menu bar\n'

        rc, out, written = self.run_case(a, self.results(end='ended') + '; kill -ABRT $$', expected=expected,
                                         update=True)
        self.assertEqual(rc, 0, out)
        lines = [l for l in written.splitlines() if l and not l.startswith('#')]
        self.assertEqual(lines, [
            '-  dll/b  ends  -  fault  crash (SIGABRT)',
            '=  dll/a  test_one  6-8  4-5  a timing loop',     # within its range: kept
            '=  dll/a  test_two  8  0',
            'GetClipRgn  a.c:10  test_one  1  decision  gdi.md',
            'GetMenu  a.c:40  test_two  2  fault',              # missing.txt gives no reason
            'GetMenu  a.c:70  test_two  1  outside  no menu bar',   # every failure through a stub: outside
            'GetRandomRgn  a.c:20  test_one  1  outside  the wide form',   # named after what it went through
            'GetRandomRgn  a.c:30  test_two  4  outside',
            'GetRandomRgn  a.c:50  test_two  1  fault',         # a failure went through no stub
            'SetTimer  a.c:60  test_one  0-1  decision  on time',   # passing, within its range: kept
        ])


if __name__ == '__main__':
    unittest.main()
