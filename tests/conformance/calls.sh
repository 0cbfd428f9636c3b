#!/usr/bin/env bash
# Lists the platform's Win32 functions the installer and the library call: the undefined symbols
# of lib/, setup/ and the MFC subset's objects that the Win32 subset defines, one name a line.
#   tests/conformance/calls.sh BUILD
set -euo pipefail
build=${1:?usage: calls.sh BUILD}
# Plain functions of the Win32 subset (its own helpers live in namespaces).
defined=$(nm -C --defined-only "$build/platform/win32/libplatform_win32.a" 2>/dev/null |
          awk '$2 == "T" { $1 = ""; $2 = ""; print }' | sed 's/^ *//' | grep -v '::' | sed -n 's/^\([A-Za-z_][A-Za-z0-9_]*\)(.*/\1/p' | sort -u)
objects=$(find "$build/lib" "$build/setup" "$build/platform/mfc" -name '*.o' -o -name '*.a' | grep -v -e '/tests/' -e 'CMakeFiles/.*pch')
used=$(nm -C -u $objects 2>/dev/null | sed 's/^ *U //' | sed -n 's/^\([A-Za-z_][A-Za-z0-9_]*\)(.*/\1/p' | sort -u)
comm -12 <(echo "$defined") <(echo "$used")
