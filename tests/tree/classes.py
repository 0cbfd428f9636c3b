#!/usr/bin/env python3
"""The class index: where each class of the library and the installer is defined.

    classes.py SOURCE_DIR            fails when docs/CLASSES.md differs from the sources
    classes.py SOURCE_DIR --write    writes docs/CLASSES.md from the sources

Every class, structure, union and named enumeration defined at the top level of a header under
lib/ or setup/ is listed with its header. A name defined in two headers fails in both modes: one
program would hold two types of that name.
"""
import os
import re
import sys

FOLDERS = ("lib", "setup")
INDEX = "docs/CLASSES.md"
# A definition, not a declaration: the name is followed by a base list, a brace or the line's
# end, not by a semicolon or a template's arguments. An export macro may stand before the name.
DEFINITION = re.compile(r"^(?:template\s*<[^>]*>\s*)?(?:class|struct|union|enum(?:\s+class)?)"
                        r"(?:\s+[A-Z][A-Z0-9_]*_[A-Z0-9_]+)?\s+([A-Za-z_]\w*)\s*"
                        r"(?:final\s*)?(?::[^;]*)?\{?[^;]*$")
HEAD = """# Classes

Where each class, structure and enumeration of the library (`lib/`) and the installer (`setup/`)
is defined. Written by `tests/tree/classes.py --write`; the test `tree_classes` fails when a
header no longer matches it.

| name | header |
|---|---|
"""


def definitions(root):
    found = {}
    for folder in FOLDERS:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith(".h"):
                    continue
                path = os.path.relpath(os.path.join(dirpath, name), root)
                with open(os.path.join(root, path), encoding="latin-1") as f:
                    for line in f:
                        m = DEFINITION.match(line.split("//")[0].rstrip())
                        if m:
                            found.setdefault(m.group(1), set()).add(path)
    return found


def index_text(found):
    rows = [f"| `{name}` | `{min(paths)}` |\n" for name, paths in
            sorted(found.items(), key=lambda item: (item[0].lower(), item[0]))]
    return HEAD + "".join(rows)


def main(argv):
    root = argv[1]
    found = definitions(root)
    faults = [f"{name} is defined in {' and '.join(sorted(paths))}"
              for name, paths in sorted(found.items()) if len(paths) > 1]
    text = index_text(found)
    path = os.path.join(root, INDEX)
    if len(argv) > 2 and argv[2] == "--write":
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    else:
        try:
            with open(path, encoding="utf-8") as f:
                kept = f.read()
        except OSError:
            kept = ""
        if kept != text:
            listed = set(re.findall(r"^\| `(\w+)` \| `([^`]+)` \|$", kept, re.M))
            wanted = set(re.findall(r"^\| `(\w+)` \| `([^`]+)` \|$", text, re.M))
            faults += [f"{INDEX} lists {n} in {p}, which the sources do not define there"
                       for n, p in sorted(listed - wanted)]
            faults += [f"{INDEX} lacks {n} ({p})" for n, p in sorted(wanted - listed)]
            if not faults:
                faults.append(f"{INDEX} differs from what classes.py --write gives")
            faults.append(f"(tests/tree/classes.py {root} --write brings {INDEX} up to date)")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
