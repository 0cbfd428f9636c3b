#!/usr/bin/env python3
"""Makes Windows' conformance files build against the platform subset.

  prepare.py source WINE FILE OUT
      FILE (dlls/<dll>/tests/<name>.c of the source package at WINE) as C++ at OUT: wide literals
      become UTF-16 (the subset's WCHAR is char16_t), and each test function START_TEST calls asks
      the adapter first whether it runs (the expectations may list it as not run).
  prepare.py names WINE LIST HEADER STUBS
      For each name of LIST (the names the files use that the subset lacks), its definition read
      from the source package's headers at WINE/include into HEADER: a macro's value, a type, or
      for a function a declaration whose stub in STUBS reports the call and fails.
  prepare.py resources WINE SCRIPT OUT
      The resource script SCRIPT (dlls/<dll>/tests/resource.rc) at OUT with what the build's
      resource compiler reads: its dialogs, bitmaps and string tables (menus and accelerator
      tables, which the subset does not load from resources, are left out); the bitmaps it names
      are read beside SCRIPT. A dialog with a control's creation data is left out too (the
      build's compiler does not take it).
  prepare.py calls LIBRARY WRAPPERS OPTIONS
      For each Win32 function LIBRARY (the subset) defines, a link-time wrapper in WRAPPERS (C++,
      its body in assembly) that notes the call (zelk_subset_called) and goes on to the function,
      and the linker's options that put it in place (--wrap) in OPTIONS: the adapter tells by it
      whether the subset ran between a stub's call and a check.
  prepare.py discover WINE LIST FILE... -- COMPILER FLAGS...
      Compiles the files and adds to LIST each undeclared name the source package's headers
      define, until the files compile or no new name helps; prints what is still wrong.
"""
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

WIDE = re.compile(r'(?<![A-Za-z0-9_])L(["\'])')
# `class` as a name in the code; a string, a character or a comment is matched whole and kept.
CLASS = re.compile(r'("(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'|/\*.*?\*/|//[^\n]*)|\bclass\b', re.S)
# A member reached through the source package's named unions (a file built with NONAMELESSUNION:
# dm.u1.s1.dmScale), where the subset's structures hold it directly.
NAMED_UNION = re.compile(r'(\.|->)u\d\.s\d\.')


def as_cpp(text):
    # In C `class` is a name like any other.
    code = CLASS.sub(lambda m: m.group(1) or 'class_', WIDE.sub(r'u\1', text))
    return NAMED_UNION.sub(r'\1', code)


START = re.compile(r'^START_TEST\s*\(\s*\w+\s*\)', re.M)
VOID_FUNCTION = re.compile(r'^(?:static\s+)?(?:inline\s+)?void\s+(\w+)\s*\(', re.M)
STATEMENT_CALL = re.compile(r'(?:^|[;{}]|\belse\b|\))\s*(\w+)\s*\(', re.M)


def body_end(text, start):
    """The index past the closing brace of the block whose opening brace is the first after start
    (strings, characters and comments passed over); -1 without one."""
    depth, i = 0, text.find('{', start)
    if i < 0:
        return -1
    while i < len(text):
        c = text[i]
        if c in '"\'':
            i += 1
            while i < len(text) and text[i] != c:
                i += 2 if text[i] == '\\' else 1
        elif text.startswith('/*', i):
            i = text.find('*/', i + 2)
            if i < 0:
                return -1
            i += 1
        elif text.startswith('//', i):
            i = text.find('\n', i)
            if i < 0:
                return -1
        elif c == '{':
            depth += 1
        elif c == '}':
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return -1


def guard_test_functions(text, file):
    """Each function of the file without an answer (void) that START_TEST's body calls as a
    statement becomes, within that body only, a call the adapter may decline:
    winetest_run_function() says whether it runs, and its checks are counted as its own until
    winetest_end_function(). The lines keep their numbers."""
    m = START.search(text)
    end = body_end(text, m.end()) if m else -1
    if end < 0:
        return text
    body = text[m.end():end]
    defined = set(VOID_FUNCTION.findall(text[:m.start()]))
    names = sorted({n for n in STATEMENT_CALL.findall(body) if n in defined})
    if not names:
        return text
    first = text.count('\n', 0, m.start()) + 1
    after = text.count('\n', 0, end) + 1
    guards = ''.join('#define %s(...) (winetest_run_function("%s") ? (%s(__VA_ARGS__), winetest_end_function()) '
                     ': (void)0)\n' % (n, n, n) for n in names)
    undo = ''.join('#undef %s\n' % n for n in names)
    return (text[:m.start()] + guards + '#line %d "%s"\n' % (first, file) + text[m.start():end] + '\n' + undo +
            '#line %d "%s"\n' % (after, file) + text[end:])


def read_headers(wine):
    texts = []
    # The driver kit's headers (include/ddk) after the others: a few files reach their types.
    for sub in ('include', os.path.join('include', 'ddk')):
        inc = os.path.join(wine, sub)
        for name in sorted(os.listdir(inc)):
            if name.endswith(('.h', '.rh')):
                with open(os.path.join(inc, name), errors='replace') as f:
                    texts.append(f.read())
    return '\n'.join(texts)


def strip_comments(text):
    text = re.sub(r'/\*.*?\*/', ' ', text, flags=re.S)
    return re.sub(r'//[^\n]*', '', text)


INTEGRAL = ('DWORD', 'UINT', 'INT', 'LONG', 'ULONG', 'WORD', 'int')


class Headers:
    """The source package's headers as one text (comments taken out), with where each macro is
    first defined and the names declared as functions: one pass over the text for all names,
    not one a name."""
    DEFINE = re.compile(r'^[ \t]*#[ \t]*define[ \t]+(\w+)\b', re.M)
    BODY = re.compile(r'((?:[^\n]*\\\n)*[^\n]*)')
    FUNCTION = re.compile(r'\b(?:WINAPI|WINAPIV|NTAPI|WINBASEAPI|CDECL)\s+(\w+)\s*\(')
    NUMBER_FUNCTION = re.compile(r'\b(%s)\s+(?:WINAPI|WINAPIV|NTAPI|CDECL)\s+(\w+)\s*\(' % '|'.join(INTEGRAL))

    def __init__(self, text):
        self.text = text
        self.defines = {}
        for m in self.DEFINE.finditer(text):
            self.defines.setdefault(m.group(1), m.end())
        self.functions = {m.group(1) for m in self.FUNCTION.finditer(text)}
        self.number_types = {}
        for m in self.NUMBER_FUNCTION.finditer(text):
            self.number_types.setdefault(m.group(2), m.group(1))


def find_macro(headers, name):
    if name not in headers.defines:
        return None
    body = headers.BODY.match(headers.text, headers.defines[name]).group(1)
    # A name Windows defines with TEXT() is narrow in the subset's ANSI build.
    if re.fullmatch(r'\s*L"[^"]*"\s*', body):
        body = body.replace('L"', '"', 1)
    body = as_cpp(body)
    return '#ifndef %s\n#define %s%s\n#endif\n' % (name, name, body)


def find_function(headers, name):
    return name in headers.functions




def stub_type(headers, name):
    """A stub answers a number as the number type the headers give (a switch needs one type); any
    other answer converts to what the caller keeps it in."""
    return headers.number_types.get(name, 'zelk_stubret')


def block_around(text, start, end):
    """The typedef that holds text[start:end], from its 'typedef' to its ';'."""
    begin = text.rfind('typedef', 0, start)
    if begin < 0:
        return None
    depth = 0
    i = begin
    while i < len(text):
        c = text[i]
        if c == '{':
            depth += 1
        elif c == '}':
            depth -= 1
        elif c == ';' and depth == 0:
            block = text[begin:i + 1]
            return block if begin <= start and i >= end else None
        i += 1
    return None


def find_type(text, name):
    # typedef struct/union/enum ... { ... } name, ...;
    for m in re.finditer(r'}\s*(?:[A-Z_]+\s+)?(?:[\w\s,*]*?,\s*)?\*?\s*' + re.escape(name) + r'\s*[,;]', text):
        block = block_around(text, m.start(), m.end() - 1)
        # the names after the last brace, not a member's
        if block and re.match(r'typedef\s+(struct|union|enum)\b', block) and \
                re.search(r'\b%s\b' % re.escape(name), block[block.rindex('}'):]):
            return block
    if re.search(r'\bDECLARE_HANDLE\(\s*%s\s*\)' % re.escape(name), text):
        return 'typedef struct %s__ { int unused; } *%s;' % (name, name)
    # typedef ret (CALLBACK *new)(args);
    m = re.search(r'typedef\s+[^;{}()]*\(\s*(?:\w+\s+)?\*\s*' + re.escape(name) + r'\s*\)\s*\([^;{}]*\)\s*;', text)
    if m:
        return m.group(0)
    # typedef old new;
    m = re.search(r'typedef\s+[^;{}()]*?\b' + re.escape(name) + r'\s*(?:,[^;]*)?;', text)
    if m:
        return m.group(0)
    # an enumerator: the whole enum, with its typedef or without
    for m in re.finditer(r'\b' + re.escape(name) + r'\s*(?:=[^,}]*)?[,}]', text):
        block = block_around(text, m.start(), m.end())
        if block and block.startswith('typedef') and re.match(r'typedef\s+enum\b', block):
            return block
        block = enum_around(text, m.start())
        if block:
            return block
    return None


def enum_around(text, start):
    """The `enum tag { ... };` (no typedef) whose braces hold text[start]."""
    brace = text.rfind('{', 0, start)
    if brace < 0 or '}' in text[brace:start]:
        return None
    head = re.search(r'\benum\s+\w+\s*$', text[:brace])
    end = text.find('}', start)
    close = re.match(r'}\s*;', text[end:]) if end >= 0 else None
    if not head or not close:
        return None
    return text[head.start():end + close.end()]


def definitions(headers, names):
    """Macros, then types (in the order given), then functions; returns (declarations, function names)."""
    macros, types, functions = [], [], []
    for name in names:
        macro = find_macro(headers, name)
        if macro:
            macros.append(macro)
        elif find_function(headers, name):
            functions.append(name)
        else:
            block = find_type(headers.text, name)
            if block and block + '\n' not in types:
                types.append(block + '\n')
    return macros + ordered(types) + ['%s %s(...);\n' % (stub_type(headers, f), f) for f in functions], functions


def ordered(blocks):
    """Each type after the types it uses."""
    def defines(block):
        fp = re.match(r'typedef\s+[^;{}()]*\(\s*(?:\w+\s+)?\*\s*(\w+)\s*\)', block)
        if fp:  # typedef ret (CALLBACK *new)(args);
            return {fp.group(1)}
        if '}' in block:
            tail = block[block.rindex('}'):]
        else:  # typedef old new, *pnew;
            tail = ' '.join(re.findall(r'\w+', block)[2:])
        return set(re.findall(r'\w+', tail)) | set(re.findall(r'typedef\s+(?:struct|union|enum)\s+(\w+)', block))
    names = [defines(b) for b in blocks]
    done, out = set(), []

    def visit(i, seen):
        if i in done or i in seen:
            return
        seen.add(i)
        body = set(re.findall(r'\w+', blocks[i]))
        for j, n in enumerate(names):
            if j != i and (body & n) - names[i]:
                visit(j, seen)
        done.add(i)
        out.append(blocks[i])
    for i in range(len(blocks)):
        visit(i, set())
    return out


def read_list(path):
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return [l.split('#')[0].strip() for l in f if l.split('#')[0].strip()]


def write_if_changed(path, text):
    if os.path.exists(path):
        with open(path) as f:
            if f.read() == text:
                return
    with open(path, 'w') as f:
        f.write(text)


def names_cmd(wine, listfile, header, stubs):
    headers = Headers(strip_comments(read_headers(wine)))
    names = read_list(listfile)
    decls, functions = definitions(headers, names)
    write_if_changed(header, '// Generated by tests/conformance/prepare.py from the source package\'s headers.\n'
                     '#pragma once\n' + ''.join(decls))
    body = ['// Generated by tests/conformance/prepare.py: the functions the subset lacks.\n',
            '#include "wine/test.h"\n', 'void zelk_stub_called(const char *name);\n']
    for f in functions:
        t = stub_type(headers, f)
        body.append('%s %s(...) { zelk_stub_called("%s"); SetLastError(ERROR_CALL_NOT_IMPLEMENTED); '
                    'return %s(); }\n' % (t, f, f, t))
    write_if_changed(stubs, ''.join(body))


# Functions of the subset whose calls are not noted: the last error is what a stub leaves, and a
# file sets it before a call to see whether the call changes it; the rectangle and string helpers
# answer from their arguments alone (a check compares what a stub left through them), and their
# own checks hold them to Windows.
UNNOTED = {'GetLastError', 'SetLastError', 'SetRect', 'SetRectEmpty', 'CopyRect', 'IsRectEmpty', 'EqualRect',
           'PtInRect', 'OffsetRect', 'InflateRect', 'IntersectRect', 'UnionRect', 'SubtractRect', 'lstrlenA',
           'lstrcmpA', 'lstrcmpiA', 'lstrcpyA', 'lstrcpynA', 'lstrcatA', 'wsprintfA', 'wvsprintfA', 'MulDiv'}


def calls_cmd(library, wrappers, options):
    out = subprocess.run(['nm', '-g', '--defined-only', library], capture_output=True, text=True, check=True).stdout
    mangled = sorted({l.split()[2] for l in out.splitlines() if len(l.split()) == 3 and l.split()[1] == 'T'
                      and l.split()[2].startswith('_Z')})
    names = subprocess.run(['c++filt'], input='\n'.join(mangled), capture_output=True, text=True,
                           check=True).stdout.splitlines()
    # The Win32 functions: outside any namespace or class, and not operators.
    wrapped = [m for m, n in zip(mangled, names)
               if re.match(r'^[A-Za-z]\w*\(', n) and not n.startswith('operator') and n.split('(')[0] not in UNNOTED]
    # Whatever the function's arguments, the wrapper leaves every register and the stack as the
    # caller set them: it writes one byte and jumps.
    body = ['// Generated by tests/conformance/prepare.py: each call of a function of the subset is noted.\n',
            'asm(R"(\n\t.text\n']
    for m in wrapped:
        body.append('\t.globl __wrap_%s\n\t.type __wrap_%s, @function\n__wrap_%s:\n'
                    '\tmovb $1, zelk_subset_called(%%rip)\n\tjmp __real_%s\n' % (m, m, m, m))
    body.append(')");\n')
    write_if_changed(wrappers, ''.join(body))
    write_if_changed(options, ''.join('-Wl,--wrap=%s\n' % m for m in wrapped))


UNDECLARED = re.compile(r"error: ‘(\w+)’ (?:was not declared in this scope|does not name a type|has not been declared"
                        r"|is not a (?:type|class|namespace)|was not declared)")


def write_list(listfile, names):
    # A function's reason (after its name, from '#': why the system never calls it) stays with it.
    reasons = {}
    if os.path.exists(listfile):
        with open(listfile) as f:
            for line in f:
                name, sep, why = line.partition('#')
                if name.strip() and sep:
                    reasons[name.strip()] = why.strip()
    with open(listfile, 'w') as f:
        f.write('# The names Windows\' conformance files use that the subset lacks; their definitions are read\n'
                '# from the source package\'s headers at build time (prepare.py names). Made by prepare.py discover.\n'
                '# A function\'s reason, after its name, says why the system never calls it: the words of each\n'
                '# `outside` line of expected.txt that goes through it (run.py checks that it has some).\n')
        for n in names:
            f.write(n + ('  # ' + reasons[n] if n in reasons else '') + '\n')


def discover_cmd(wine, listfile, files, compiler):
    headers = Headers(strip_comments(read_headers(wine)))
    names = read_list(listfile)
    with tempfile.TemporaryDirectory() as tmp:
        header = os.path.join(tmp, 'zelk_missing.h')
        for rounds in range(40):
            decls, _ = definitions(headers, names)
            with open(header, 'w') as f:
                f.write('#pragma once\n' + ''.join(decls))
            new, errors = [], {}

            def compile_one(path):
                cpp = os.path.join(tmp, os.path.basename(path) + '.cpp')
                with open(path, errors='replace') as f:
                    src = as_cpp(f.read())
                with open(cpp, 'w') as f:
                    f.write(src)
                return subprocess.run(compiler + ['-I', tmp, '-fsyntax-only', cpp], capture_output=True, text=True)

            with concurrent.futures.ThreadPoolExecutor(4) as pool:
                results = list(pool.map(compile_one, files))
            for path, r in zip(files, results):
                errors[path] = [l for l in r.stderr.splitlines() if 'error:' in l]
                for m in UNDECLARED.finditer(r.stderr):
                    n = m.group(1)
                    # Windows' names have capitals; a lower-case one is the file's own, undeclared
                    # after an earlier error.
                    if n.lower() != n and n not in names and n not in new and definitions(headers, [n])[0]:
                        new.append(n)
            if not new:
                break
            names += new
            write_list(listfile, names)
            print('discover: %d names' % len(names), flush=True)
    for path, errs in errors.items():
        print('%s: %d errors' % (path, len(errs)))
        for e in errs[:15]:
            print('  ' + e)


KEPT_RESOURCES = ('DIALOG', 'DIALOGEX', 'BITMAP', 'STRINGTABLE')
# The statements between a resource's name line and its block.
OPTIONS = ('STYLE', 'EXSTYLE', 'CAPTION', 'FONT', 'CLASS', 'MENU', 'LANGUAGE', 'CHARACTERISTICS', 'VERSION')


def resources_cmd(wine, script, out):
    with open(os.path.join(wine, script), errors='replace') as f:
        text = strip_comments(f.read())
    folder = os.path.dirname(os.path.join(wine, script))
    kept = []
    resource = []   # the lines of the resource being read, and whether it is kept
    keep = True
    depth = 0
    for line in text.split('\n') + ['']:
        words = re.findall(r'"(?:[^"\\]|\\.)*"|[{}]|[A-Za-z_0-9.]+', line)
        if depth == 0 and (not line.strip() or line.lstrip().startswith('#') or
                           words[0] == 'STRINGTABLE' or len(words) > 1 and words[0] not in OPTIONS and
                           re.fullmatch(r'[A-Z]+|[0-9]+', words[1])):
            if keep:
                kept += resource
            resource = []
            keep = not line.lstrip().startswith('#include')   # the compiler knows the headers' names
            if words and not line.lstrip().startswith('#'):
                keep = (words[0] if words[0] == 'STRINGTABLE' else words[1]) in KEPT_RESOURCES
        for w in words:
            if w in ('{', 'BEGIN'):
                depth += 1
            elif w in ('}', 'END'):
                depth -= 1
        # A control with creation data (a block after its size) leaves out its dialog.
        if re.match(r'\s*CONTROL\b[^{]*\{', line):
            keep = False
        # A bitmap is read beside the source package's script; a wide string is narrow.
        line = re.sub(r'^(\s*\w+\s+BITMAP\s+)"?([\w.]+)"?',
                      lambda m: m.group(1) + '"%s"' % os.path.join(folder, m.group(2)), line)
        resource.append(WIDE.sub(r'\1', line))
    write_if_changed(out, '\n'.join(kept) + '\n')


def main(argv):
    if argv[1] == 'source':
        wine, file, out = argv[2:5]
        with open(os.path.join(wine, file), errors='replace') as f:
            write_if_changed(out, '#line 1 "%s"\n' % file + guard_test_functions(as_cpp(f.read()), file))
    elif argv[1] == 'names':
        names_cmd(*argv[2:6])
    elif argv[1] == 'resources':
        resources_cmd(*argv[2:5])
    elif argv[1] == 'calls':
        calls_cmd(*argv[2:5])
    elif argv[1] == 'discover':
        sep = argv.index('--')
        discover_cmd(argv[2], argv[3], argv[4:sep], argv[sep + 1:])
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main(sys.argv)
