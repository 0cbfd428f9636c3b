#!/usr/bin/env bash
# The Win32 functions the system calls, read from its sources (lib/, setup/, tools/, demo/ and
# the MFC subset, headers included, so inline functions and macros count) with the comments
# taken out: a name followed by "(".
#   tests/conformance/calls.sh BUILD     the functions the Win32 subset defines that the sources
#                                        or the built objects call, one a line (run.py --calls
#                                        takes the list)
#   tests/conformance/calls.sh --stubs   the functions missing.txt lists as outside the subset
#                                        that the sources call: each makes the reason of its
#                                        `outside` lines false; fails when there is one
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
called=$(python3 - "$root" "$([ "${1:-}" = "--stubs" ] && echo stubs || echo all)" <<'EOF'
import os, re, sys
root = sys.argv[1]
names, qualified, own = set(), set(), set()
for top in ('lib', 'setup', 'tools', 'demo', 'platform/mfc'):
    for folder, _, files in os.walk(os.path.join(root, top)):
        for f in files:
            if f.endswith(('.cpp', '.h', '.c', '.inl')):
                with open(os.path.join(folder, f), errors='replace') as src:
                    text = src.read()
                text = re.sub(r'/\*.*?\*/', ' ', text, flags=re.S)
                text = re.sub(r'//[^\n]*', '', text)
                text = re.sub(r'"(?:[^"\\\n]|\\.)*"', '""', text)
                names.update(re.findall(r'(?<![\w.>:])(?:::)?([A-Za-z_]\w*)\s*\(', text))
                qualified.update(re.findall(r'(?<![\w.>:])::([A-Za-z_]\w*)\s*\(', text))
                own.update(re.findall(r'\b[A-Za-z_]\w*::([A-Za-z_]\w*)\s*\(', text))
# With --stubs, a name the sources also define as a member of their own (CRaster::SetLayout) counts
# only where it is called as ::Name.
if sys.argv[2] == 'stubs':
    names = (names - own) | qualified
# The ANSI build's names behind the unsuffixed macros (DrawState is DrawStateA).
names |= {n + 'A' for n in names}
print('\n'.join(sorted(names)))
EOF
)
if [ "${1:-}" = "--stubs" ]; then
    # The functions missing.txt gives a reason for (its stubs; macros and types have none).
    stubs=$(sed -n 's/^\([A-Za-z_][A-Za-z0-9_]*\)[[:space:]]*#.*/\1/p' "$here/missing.txt" | sort -u)
    found=$(comm -12 <(echo "$stubs") <(echo "$called"))
    if [ -n "$found" ]; then
        echo "calls.sh: the system calls functions missing.txt lists as outside the subset:" >&2
        echo "$found" >&2
        exit 1
    fi
    exit 0
fi
build=${1:?usage: calls.sh BUILD | calls.sh --stubs}
# Plain functions of the Win32 subset (its own helpers live in namespaces).
defined=$(nm -C --defined-only "$build/platform/win32/libplatform_win32.a" 2>/dev/null |
          awk '$2 == "T" { $1 = ""; $2 = ""; print }' | sed 's/^ *//' | grep -v '::' | sed -n 's/^\([A-Za-z_][A-Za-z0-9_]*\)(.*/\1/p' | sort -u)
# and the undefined symbols of the objects, which see through the macros and templates as built.
objects=$(find "$build/lib" "$build/setup" "$build/platform/mfc" -name '*.o' -o -name '*.a' | grep -v -e '/tests/' -e 'CMakeFiles/.*pch')
used=$(nm -C -u $objects 2>/dev/null | sed 's/^ *U //' | sed -n 's/^\([A-Za-z_][A-Za-z0-9_]*\)(.*/\1/p' | sort -u)
comm -12 <(echo "$defined") <(printf '%s\n' "$called" "$used" | sort -u)
