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
GetObjectW  a.c:20  test_one  1  outside
-  dll/b  ends  -  fault  crash (SIGABRT)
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
            args = [sys.executable, RUN, bindir, '--wine', tmp, '--files', files, '--expected', exp, '--timeout', '2']
            r = subprocess.run(args + (['--update'] if update else []) + list(extra), capture_output=True, text=True)
            with open(exp) as f:
                return r.returncode, r.stdout, f.read()

    @staticmethod
    def results(*checks, end='done'):
        lines = ''.join('check\\t%s\\n' % '\\t'.join(c) for c in checks)
        return 'printf "%s%s\\n" >"$WINETEST_RESULTS"' % (lines, end)

    def test_verdicts(self):
        crash_b = self.results(end='ended') + '; kill -ABRT $$'
        cases = [
            # (what the program of dll/a writes, the program of dll/b, passes, words in the output)
            ('as listed', self.results(('a.c', '10', 'test_one', '5', '2', '0', ''),
                                       ('a.c', '20', 'test_one', '0', '1', '0', 'GetObjectW')), crash_b,
             True, ['as expected']),
            ('a line fails more often', self.results(('a.c', '10', 'test_one', '5', '3', '0', '')), crash_b,
             False, ['a.c:10 (test_one): 3 failures, expected 2']),
            ('a new line fails', self.results(('a.c', '11', 'test_one', '0', '1', '0', '')), crash_b,
             False, ['a.c:11 (test_one): 1 failures']),
            ('a line fails less often', self.results(('a.c', '10', 'test_one', '6', '1', '0', ''),
                                                     ('a.c', '20', 'test_one', '0', '1', '0', '')), crash_b,
             True, ['now passing', 'a.c:10 (test_one, GetClipRgn): 1 failures, expected 2']),
            ('a listed line passes', self.results(('a.c', '20', 'test_one', '0', '1', '0', '')), crash_b,
             True, ['a.c:10 (test_one, GetClipRgn): not run or passing']),
            ('a crash not listed', 'kill -SEGV $$', crash_b, False, ['dll/a: crash (SIGSEGV)']),
            ('a hang', 'sleep 30', crash_b, False, ['dll/a: hang']),
            ('an exit before the end', 'exit 3', crash_b, False, ['dll/a: ended early (exit code 3)']),
            ('an expected crash that runs to its end', self.results(('a.c', '10', 'test_one', '5', '2', '0', ''),
                                                                    ('a.c', '20', 'test_one', '0', '1', '0', '')),
             self.results(), True, ['dll/b now runs to its end']),
        ]
        for what, a, b, passes, words in cases:
            with self.subTest(what):
                rc, out, _ = self.run_case(a, b)
                self.assertEqual(rc == 0, passes, out)
                for w in words:
                    self.assertIn(w, out)

    def test_test_functions_not_run(self):
        # dll/a lists test_two as not run: the program is told so through WINETEST_SKIP and says it
        # passed over it, or it crashes in it.
        listed = EXPECTED + '-  dll/a  skips  test_two  outside  it waits for a second thread\n'
        honours = ('case " $WINETEST_SKIP " in *" test_two "*) printf "skipped\\ttest_two\\n" >"$WINETEST_RESULTS";; '
                   '*) kill -SEGV $$;; esac; ')
        ran = self.results(('a.c', '10', 'test_one', '5', '2', '0', ''), ('a.c', '20', 'test_one', '0', '1', '0', ''))
        appended = ran.replace('>"$WINETEST_RESULTS"', '>>"$WINETEST_RESULTS"')
        crash_b = self.results(end='ended') + '; kill -ABRT $$'
        cases = [
            ('passed over and reported', honours + appended, listed, [], True,
             ['done (not run: test_two)', 'dll/a test_two: outside, it waits for a second thread']),
            ('run all the same, it still crashes', honours + appended, listed, ['--run-skipped'], False,
             ['dll/a: crash (SIGSEGV)']),
            ('listed, but no such test function', ran, listed, [], False,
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

    def test_update_keeps_reasons_and_takes_new_ones(self):
        a = self.results(('a.c', '10', 'test_one', '5', '1', '0', ''), ('a.c', '30', 'test_two', '0', '4', '0', 'GetRandomRgn'))
        rc, out, written = self.run_case(a, self.results(end='ended') + '; kill -ABRT $$',
                                         expected=EXPECTED.replace('2  fault', '2  decision  gdi.md'), update=True)
        self.assertEqual(rc, 0, out)
        lines = [l for l in written.splitlines() if l and not l.startswith('#')]
        self.assertEqual(lines, ['-  dll/b  ends  -  fault  crash (SIGABRT)',
                                 'GetClipRgn  a.c:10  test_one  1  decision  gdi.md',
                                 'GetRandomRgn  a.c:30  test_two  4  outside'])


if __name__ == '__main__':
    unittest.main()
