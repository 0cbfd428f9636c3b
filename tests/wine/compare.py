#!/usr/bin/env python3
"""Runs every case of tests/wine/cases/ twice, under Wine (one driver run for all of them, on one
virtual screen) and on Linux through the stand-in engine (a fresh machine for each), then holds
the two sides against each other: every picture pixel by pixel, where a differing region must lie
inside a difference explained in tests/wine/differences.txt, and the exit code, the registry
values and the profile the installer left, value by value. Exits 1 on anything else.
    compare.py ENGINE DRIVER SHOTS OUT_DIR [--windows-64]
ENGINE is the Linux build's stand-in engine, DRIVER the driver program (tests/wine/driver.c,
run by wine), SHOTS the picture comparer (tests/wine/shots.c); OUT_DIR gets the pictures and
the results. With --windows-64 only the cases marked "Windows 64" run, and they run only so.

A case file: header lines, then the steps both sides read (Wait, Click, MouseMove, Key, KeyDown,
KeyUp, Screenshot NAME).
    Languages 0 1 2        the case runs once for each, named FILE-lang0 ...
    Cmdline <text>         the installer's command line
    Each <word> ...        the case runs once for each word, which stands for "%" in its
                           lines, named FILE-WORD-lang0 ...; "word=text": text stands for "%"
    Profile <line>         a line of the installer's profile before the start
    Folder <name>          a folder C:\<name> on both sides, in any letters; under Wine it holds
                           the installer's files, so that a command line may start it from there
                           (the Linux side starts it from C:\Setup as always). One line a folder,
                           a folder before the ones inside it
    Group <name>           one more Start-menu group of the user's, on both sides
    Unkept <value>         a registry or profile value ("profile [Section] Key") not held
                           against the other side, with the reason in the case's comment
    Windows 64             the case is of a 32-bit program on 64-bit Windows: under Wine it
                           runs in a 64-bit prefix (compare.py --windows-64), and the Linux
                           side gets the program folders such a program is given there
"{a|b|c}" in a line is the alternative of the case's language (0, 1, 2): coordinates and
arguments that differ by language. Without "Languages" or "Each" the case runs once, as FILE."""
import concurrent.futures
import fnmatch
import os
import re
import signal
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
KEY_LINE = re.compile(r'^\[(.*)\]$')


def expand(path):
    """The runs of one case file: (name, command line, profile lines, steps, folders, groups,
    unkept values, whether of 64-bit Windows)."""
    stem = os.path.splitext(os.path.basename(path))[0]
    lines = [l.rstrip('\n') for l in open(path, encoding='utf-8')]
    langs, each = [None], [None]
    windows64 = 'Windows 64' in lines
    for l in lines:
        if l.startswith('Languages '):
            langs = [int(x) for x in l.split()[1:]]
        elif l.startswith('Each '):
            each = l.split()[1:]
    runs = []
    for word in each:
        word, _, value = (word or '').partition('=')
        value = value or word
        for lang in langs:
            def pick(m, lang=lang):
                alts = m.group(1).split('|')
                return alts[lang] if lang is not None and lang < len(alts) else alts[0]
            cmdline, profile, steps, folders, groups, unkept = None, [], [], [], [], []
            for l in lines:
                if not l.strip() or l.lstrip().startswith('#') or l.startswith(('Languages ', 'Each ')) or l == 'Windows 64':
                    continue
                l = re.sub(r'\{([^{}]*\|[^{}]*)\}', pick, l)
                if word:
                    l = l.replace('%', value)
                if l.startswith('Cmdline '):
                    cmdline = l[len('Cmdline '):]
                elif l.startswith('Profile '):
                    profile.append(l[len('Profile '):])
                elif l.startswith('Folder '):
                    folders.append(l[len('Folder '):])
                elif l.startswith('Group '):
                    groups.append(l[len('Group '):])
                elif l.startswith('Unkept '):
                    unkept.append(l[len('Unkept '):])
                else:
                    steps.append(l)
            name = '-'.join([stem] + ([word] if word else []) +
                            (['lang%d' % lang] if lang is not None else []))
            runs.append((name, cmdline, profile, steps, folders, groups, unkept, windows64))
    return runs


def shot_name(step):
    return step.split(None, 1)[1].strip() if step.startswith('Screenshot ') else None


def run_linux(engine, work, out, run):
    """The case through the stand-in engine on a machine of its own; its printed state."""
    name, cmdline, profile, steps, folders, groups, _, windows64 = run
    root = os.path.join(work, 'machine-' + name)
    subprocess.run(['rm', '-rf', root], check=True)
    os.makedirs(os.path.join(root, 'c', 'WINDOWS'))
    if profile:
        with open(os.path.join(root, 'c', 'WINDOWS', 'Setup.INI'), 'wb') as f:
            f.write(''.join(p + '\r\n' for p in profile).encode())
    script = os.path.join(out, name + '.linux')
    with open(script, 'w') as f:
        f.write('SetScreenSize 1024 768\n')
        if windows64:
            f.write('SetSpecialFolder 0x0026 "C:\\Program Files (x86)"\n'
                    'SetSpecialFolder 0x002B "C:\\Program Files (x86)\\Common Files"\n')
        for s in steps:
            n = shot_name(s)
            f.write('Screenshot %s\n' % os.path.join(out, 'linux-%s-%s.png' % (name, n)) if n else s + '\n')
        f.write('End 5\n')
    r = subprocess.run([engine, '--root', root, '--cmdline', cmdline, '--script', script] +
                       [a for g in groups for a in ('--group', g)] + [a for f in folders for a in ('--folder', f)],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    subprocess.run(['rm', '-rf', root])
    return r.stdout.decode('utf-8', 'replace')


def wine_script(runs, out):
    """One driver script for every case."""
    lines = []
    for name, cmdline, profile, steps, folders, groups, _, _ in runs:
        lines.append('Case ' + name)
        lines += ['Profile ' + p for p in profile]
        lines += ['Group ' + g for g in groups]
        lines += ['Folder ' + f for f in folders]
        lines.append('Start ' + cmdline)
        for s in steps:
            n = shot_name(s)
            lines.append('Screenshot Z:%s' % os.path.join(out, 'wine-%s-%s.bmp' % (name, n)) if n else s)
        # A program that ends returns at once; the limit is only for one that does not. Under Wine
        # on a loaded machine (the code pages run at once) ending took more than 5 s at times.
        lines += ['End 20', 'Dump']
    return '\n'.join(lines) + '\n'


def split_wine(text):
    """The driver's output by case."""
    cases, cur = {}, None
    for l in text.splitlines():
        if l.startswith('== '):
            cur = l[3:]
            cases[cur] = []
        elif cur is not None:
            cases[cur].append(l)
    return {k: '\n'.join(v) for k, v in cases.items()}


def state(text):
    """What a side printed after the run, as {what: value}: the exit code, each registry value,
    each profile entry; driver complaints and anything unexpected are kept too."""
    values, section = {}, None
    for l in text.replace('\0', '').splitlines():
        m = KEY_LINE.match(l)
        if l.startswith('exit '):
            values['exit code'] = l[5:]
        elif l.startswith(('took ', 'note: ')):
            continue
        elif l.startswith('driver:'):
            values.setdefault('driver', []).append(l)
        elif section and section.startswith('HKEY_') and m is None:
            if l != '(no key)':
                name, _, value = l.partition(' ')
                values['%s\\%s' % (section, name)] = value
        elif m:
            head = m.group(1)
            if section and section.startswith('profile ') and not head.startswith(('HKEY_', 'profile ')):
                section = 'profile [%s]' % head
            else:
                section = head
        elif section and section.startswith('profile') and l and l != '(no file)':
            name, _, value = l.partition('=')
            values['%s %s' % (section, name)] = value
    return values


def read_differences(path):
    """The explained differences: (shot pattern, x, y, w, h, reason)."""
    out = []
    for l in open(path, encoding='utf-8'):
        l = l.strip()
        if not l or l.startswith('#'):
            continue
        pattern, x, y, w, h, reason = l.split(None, 5)
        out.append((pattern, int(x), int(y), int(w), int(h), reason))
    return out


REGION = re.compile(r'^differs at x=(\d+) y=(\d+) w=(\d+) h=(\d+) \((\d+) pixels\)$')
EXPLAINED = re.compile(r'^explained (\d+) (\d+)$')


def compare_shot(tool, out, shot, differences):
    """(failed, report lines) for one picture: pixels inside the rectangles explained for it
    are counted apart; any other differing pixel fails."""
    masks = [d for d in differences if fnmatch.fnmatch(shot, d[0])]
    wine = os.path.join(out, 'wine-%s.bmp' % shot)
    r = subprocess.run([tool, wine, os.path.join(out, 'linux-%s.png' % shot), os.path.join(out, 'wine-%s.png' % shot)] +
                       ['%d,%d,%d,%d' % m[1:5] for m in masks], stdout=subprocess.PIPE, universal_newlines=True)
    if os.path.exists(wine):
        os.remove(wine)
    said = r.stdout.splitlines()
    explained = [EXPLAINED.match(l) for l in said if l.startswith('explained ')]
    said = [l for l in said if not l.startswith('explained ')]
    regions = [REGION.match(l) for l in said]
    if r.returncode or not said or (said != ['identical'] and None in regions):
        return True, ['%s: FAILS, %s' % (shot, '; '.join(said) or 'no answer')]
    lines = ['  explained, %s pixels: %s' % (m.group(2), masks[int(m.group(1))][5]) for m in explained]
    if said == ['identical']:
        return False, ['%s: %s' % (shot, 'the same but for explained differences' if lines else 'identical')] + lines
    lines += ['  FAILS, differs at x=%s y=%s w=%s h=%s (%s pixels)' % m.groups() for m in regions]
    return True, ['%s: differs' % shot] + lines


def main():
    engine, driver, tool, out = sys.argv[1:5]
    windows64 = sys.argv[5:] == ['--windows-64']
    # The Linux side's machines live in OUT: runs of other code pages go beside this one.
    work = out
    runs = []
    for f in sorted(os.listdir(os.path.join(HERE, 'cases'))):
        if f.endswith('.txt'):
            runs += [r for r in expand(os.path.join(HERE, 'cases', f)) if r[7] == windows64]
    differences = read_differences(os.path.join(HERE, 'differences.txt'))
    if not runs:
        print('Wine comparison: FAILED, no case to run')
        return 1

    with open(os.path.join(out, 'all.driver'), 'w', encoding='utf-8') as f:
        f.write(wine_script(runs, out))
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        linux = {run[0]: pool.submit(run_linux, engine, work, out, run) for run in runs}
        # The driver ends a program that hangs after 20 s; a whole minute a case means Wine hangs.
        with open(os.path.join(out, 'all.driver')) as script:
            # On the virtual screen run.sh made (DISPLAY); Wine's own complaints go to a file.
            with open(os.path.join(out, 'wine-stderr.txt'), 'wb') as err:
                p = subprocess.Popen(['wine', driver], stdin=script, stdout=subprocess.PIPE, stderr=err,
                                     start_new_session=True)
            try:
                stdout, _ = p.communicate(timeout=60 * len(runs))
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
                stdout, _ = p.communicate()
                stdout += b'\ndriver: the run did not end within a minute a case\n'
        wine_text = stdout.decode('utf-8', 'replace')
        linux = {k: v.result() for k, v in linux.items()}
    with open(os.path.join(out, 'wine.txt'), 'w') as f:
        f.write(wine_text)
    wine = split_wine(wine_text)

    failed, report, complaints = False, [], []
    for name, _, _, steps, _, _, unkept, _ in runs:
        with open(os.path.join(out, name + '.linux.txt'), 'w') as f:
            f.write(linux[name])
        for s in steps:
            n = shot_name(s)
            if n:
                bad, lines = compare_shot(tool, out, '%s-%s' % (name, n), differences)
                failed |= bad
                report += lines
        ws, ls = state(wine.get(name, 'driver: the case did not run')), state(linux[name])
        if 'driver' in ws:
            # The Wine side did not get through the case: its own words say why, and the
            # values it could not leave are not listed one by one.
            failed = True
            complaints.append('%s: %s' % (name, '; '.join(ws['driver'])))
            report.append('%s: FAILS under Wine: %s' % (name, '; '.join(ws['driver'])))
            continue
        diffs = ['%s: Wine %s, Linux %s' % (k, ws.get(k, '(none)'), ls.get(k, '(none)'))
                 for k in sorted(set(ws) | set(ls)) if ws.get(k) != ls.get(k) and k not in unkept]
        failed |= bool(diffs)
        report += ['%s: %s' % (name, l) for l in wine.get(name, '').splitlines() if l.startswith(('note: ', 'took '))]
        report += ['%s: registry and profile %s' % (name, 'FAIL, differ in' if diffs else 'the same (%d values)' % len(ls))]
        report += ['  ' + d for d in diffs]
    with open(os.path.join(out, 'results.txt'), 'w') as f:
        f.write('\n'.join(report) + '\n')
    print('\n'.join(report))
    # Last, where a log's tail shows it: the cases the Wine side did not get through.
    for c in complaints:
        print('did not run under Wine: ' + c)
    if complaints:
        with open(os.path.join(out, 'wine-stderr.txt'), 'rb') as f:
            said = f.read().decode('utf-8', 'replace').splitlines()[-20:]
        print('\n'.join(['Wine said on its error output:'] + ['  ' + l for l in said] if said else
                         ['Wine said nothing on its error output']))
    print('Wine comparison: %s' % ('FAILED' if failed else 'passed'))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
