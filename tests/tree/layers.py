#!/usr/bin/env python3
"""Checks that every folder includes and links only the folders below it.

    layers.py SOURCE_DIR [LIBRARIES NM]

Includes: every #include of a source or header under a layered folder is resolved to the folder
that holds the header (the including file's own folder first, as the compiler does); one that
lands in a higher folder fails, unless LAYERS allows it below. Links, with the list of a build's
static libraries (a line each: target|archive|the targets it links, as tests/CMakeLists.txt
writes it): a folder's library may link only the libraries of the folders below it, and need
symbols only from itself, those libraries and outside ones; a symbol that only a higher folder's
library defines fails. The layer block of docs/ARCHITECTURE.md must name the same folders in the
same order.
"""
import os
import re
import subprocess
import sys

# Bottom to top: each folder, the library it builds (None: programs only) and the higher folders
# whose headers it may include nonetheless, with the reason.
LAYERS = [
    ("platform/host", "platform_host",
     {"platform/win32": "the Windows types, structures and constants of its calls; it links "
                        "nothing of platform_win32, whose window manager registers with it"}),
    ("platform/win32", "platform_win32", {}),
    ("platform/mfc", "platform_mfc", {}),
    ("platform/winmain", "platform_winmain", {}),
    ("lib/base", "zelk_base", {}),
    ("lib/convert", "zelk_convert", {}),
    ("lib/image", "zelk_image", {}),
    ("lib/view", "zelk_view", {}),
    ("lib/controls", "zelk_controls", {}),
    ("lib/forms", "zelk_forms", {}),
    ("lib/trees", "zelk_trees", {}),
    ("lib/charts", "zelk_charts", {}),
    ("lib/editor", "zelk_editor", {}),
    ("demo", None, {}),
    ("setup", "zelk_setup", {}),
]
FOLDERS = [f for f, _, _ in LAYERS]
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE = (".h", ".hpp", ".c", ".cc", ".cpp", ".inl")


def folder_of(path):
    """The layered folder a source path (relative to the tree) lies in, or None."""
    for f in sorted(FOLDERS, key=len, reverse=True):
        if path == f or path.startswith(f + "/"):
            return f
    return None


def sources(root):
    for f in FOLDERS:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, f)):
            dirnames.sort()
            for name in sorted(filenames):
                if name.endswith(SOURCE):
                    yield os.path.relpath(os.path.join(dirpath, name), root)


def check_includes(root):
    files = list(sources(root))
    headers = {}
    for path in files:
        headers.setdefault(os.path.basename(path), set()).add(path)
    faults = []
    for path in files:
        layer = FOLDERS.index(folder_of(path))
        allowed = LAYERS[layer][2]
        with open(os.path.join(root, path), encoding="latin-1") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                name = m.group(2)
                beside = os.path.normpath(os.path.join(os.path.dirname(path), name))
                if m.group(1) == '"' and beside in files:
                    targets = {beside}
                else:
                    targets = {p for p in headers.get(os.path.basename(name), ())
                               if p.endswith("/" + name)}
                for target in sorted(targets):
                    to = folder_of(target)
                    if FOLDERS.index(to) > layer and to not in allowed:
                        faults.append(f"{path}:{number}: includes {target}, which lies in {to}, "
                                      f"above {FOLDERS[layer]}")
    return faults


def symbols(output):
    """The symbols an archive defines (weak ones too) and the ones it needs, from nm's list."""
    defined, needed = set(), set()
    for line in output.splitlines():
        parts = line.split()
        if len(parts) < 2 or line.endswith(":"):
            continue
        name, kind = parts[0], parts[1]
        if kind == "U":
            needed.add(name)
        elif kind in "TDBRVWGSCtdbrvwgsui":
            defined.add(name)
    return defined, needed - defined


def check_links(listing, nm):
    targets = {t: f for f, t, _ in LAYERS if t}
    libraries = {}
    with open(listing, encoding="utf-8") as f:
        for line in f:
            name, archive, links = line.rstrip("\n").split("|")
            if name in targets:
                libraries[targets[name]] = (name, archive, links)
    faults = []
    # Declared links: a name of a higher folder's library among them, generator expressions
    # around it or not.
    for folder, (name, _, links) in libraries.items():
        layer = FOLDERS.index(folder)
        for other, to in targets.items():
            if FOLDERS.index(to) > layer and re.search(r"(?<![\w:])" + other + r"(?![\w])", links):
                faults.append(f"{name} links {other}, the library of {to} above {folder}")
    # Needed symbols, the archives listed all at once.
    listings = []
    for folder in FOLDERS:
        if folder in libraries:
            name, archive, _ = libraries[folder]
            if not os.path.exists(archive):
                faults.append(f"{name}: no library at {archive}")
                continue
            listings.append((folder, subprocess.Popen([nm, "--extern-only", "--format=posix", archive],
                                                      stdout=subprocess.PIPE, text=True)))
    tables = []
    for folder, process in listings:
        output, _ = process.communicate()
        if process.returncode != 0:
            faults.append(f"{nm} failed on the library of {folder}")
        tables.append((folder, *symbols(output)))
    for i, (folder, _, needed) in enumerate(tables):
        below = set().union(*(d for _, d, _ in tables[:i + 1]))
        for symbol in sorted(needed - below):
            for higher, defined, _ in tables[i + 1:]:
                if symbol in defined:
                    faults.append(f"{folder} needs {demangle(symbol)}, defined in {higher} above it")
                    break
    return faults


def demangle(name):
    try:
        return subprocess.run(["c++filt", name], check=True, capture_output=True,
                              text=True).stdout.strip()
    except OSError:
        return name


def check_document(root):
    """The folders of the layer block in docs/ARCHITECTURE.md, top first, as LAYERS has them."""
    with open(os.path.join(root, "docs/ARCHITECTURE.md"), encoding="utf-8") as f:
        text = f.read()
    m = re.search(r"## Layers and targets\n.*?```\n(.*?)```", text, re.S)
    if not m:
        return ["docs/ARCHITECTURE.md: no layer block under 'Layers and targets'"]
    named = [line.split()[0].rstrip("/") for line in m.group(1).splitlines() if line.strip()]
    listed = [f for f in named if f in FOLDERS]
    if listed != FOLDERS[::-1]:
        return ["docs/ARCHITECTURE.md: the layer block lists " + ", ".join(listed)
                + "; the layers, top first, are " + ", ".join(FOLDERS[::-1])]
    return []


def main(argv):
    root = argv[1]
    faults = check_includes(root) + check_document(root)
    if len(argv) > 3:
        faults += check_links(argv[2], argv[3])
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
