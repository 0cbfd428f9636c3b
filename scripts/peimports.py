#!/usr/bin/env python3
"""Lists what a 32-bit Windows program imports, one "library function how" a line (library in
lower case, an import by number as "ordinal N"; how: "import" or "delay"), for
scripts/wincheck.sh imports.
    peimports.py PROGRAM.exe

Delay-loaded imports are found two ways: through the delay import directory of the program's
header, where the linker fills it; and by their descriptors themselves, since GNU ld leaves that
directory empty for the delay-import libraries dlltool makes (the loader's helper is handed the
descriptor directly). A descriptor is 8 words: attributes (1: the rest are relative addresses; 0:
addresses), the library's name, its module handle, its address table, its name table, and three
more. One is taken where its name is a library's ("*.dll") and its name table lists names or
numbers, each of whose entries the address table has room for. Exits 2 on a file that is not
such a program."""
import re
import struct
import sys

DLL_NAME = re.compile(rb'^[A-Za-z0-9_.\-]{1,60}\.dll$', re.IGNORECASE)
FUNCTION_NAME = re.compile(rb'^[A-Za-z_?@$][A-Za-z0-9_?@$]{0,200}$')


class Image:
    def __init__(self, data):
        self.data = data
        if data[:2] != b'MZ':
            raise ValueError('no MZ header')
        pe, = struct.unpack_from('<I', data, 0x3C)
        if data[pe:pe + 4] != b'PE\0\0':
            raise ValueError('no PE header')
        machine, nsections, _, _, _, optsize, _ = struct.unpack_from('<HHIIIHH', data, pe + 4)
        opt = pe + 24
        if machine != 0x14C or struct.unpack_from('<H', data, opt)[0] != 0x10B:
            raise ValueError('not a 32-bit x86 program')
        self.base, = struct.unpack_from('<I', data, opt + 28)
        ndirs, = struct.unpack_from('<I', data, opt + 92)
        self.dirs = [struct.unpack_from('<II', data, opt + 96 + 8 * i) for i in range(min(ndirs, 16))]
        self.sections = []
        for i in range(nsections):
            s = opt + optsize + 40 * i
            vsize, va, rawsize, raw = struct.unpack_from('<IIII', data, s + 8)
            self.sections.append((va, max(vsize, rawsize), raw, rawsize))
        self.size = max(va + size for va, size, _, _ in self.sections)

    def offset(self, rva):
        """The file offset of a relative address, or None where the file holds no byte of it."""
        for va, size, raw, rawsize in self.sections:
            if va <= rva < va + size:
                return raw + rva - va if rva - va < rawsize else None
        return None

    def word(self, rva):
        off = self.offset(rva)
        if off is None or off + 4 > len(self.data):
            return None
        return struct.unpack_from('<I', self.data, off)[0]

    def string(self, rva, limit=256):
        off = self.offset(rva)
        if off is None:
            return None
        end = self.data.find(b'\0', off, off + limit)
        return None if end < 0 else self.data[off:end]

    def names(self, table_rva, iat_rva=None):
        """The entries of a name table: names, "ordinal N"; None where it is not one."""
        out = []
        for i in range(4096):
            entry = self.word(table_rva + 4 * i)
            if entry is None or (iat_rva is not None and self.word(iat_rva + 4 * i) is None):
                return None
            if entry == 0:
                return out
            if entry & 0x80000000:
                out.append('ordinal %d' % (entry & 0xFFFF))
                continue
            name = self.string(entry + 2) if entry < self.size else None
            if not name or not FUNCTION_NAME.match(name):
                return None
            out.append(name.decode())
        return None


def imports(image):
    rva, size = image.dirs[1] if len(image.dirs) > 1 else (0, 0)
    for i in range(size // 20 if rva else 0):
        lookup, _, _, name, first = struct.unpack_from('<IIIII', image.data, image.offset(rva + 20 * i))
        if not name:
            break
        for f in image.names(lookup or first) or []:
            yield image.string(name).decode().lower(), f, 'import'


def delay_descriptor(image, rva):
    """(library, functions) of the delay descriptor at rva, or None."""
    words = [image.word(rva + 4 * i) for i in range(8)]
    if None in words or words[0] not in (0, 1):
        return None
    attrs, name, module, iat, table = words[:5]
    if attrs == 0:
        name, module, iat, table = (v - image.base if v >= image.base else 0 for v in (name, module, iat, table))
    if not (name and module and iat and table) or max(name, module, iat, table) >= image.size:
        return None
    library = image.string(name, 64)
    if not library or not DLL_NAME.match(library):
        return None
    functions = image.names(table, iat)
    return (library.decode().lower(), functions) if functions else None


def delay_imports(image):
    found = {}
    rva, size = image.dirs[13] if len(image.dirs) > 13 else (0, 0)
    for i in range(size // 32 if rva else 0):
        d = delay_descriptor(image, rva + 32 * i)
        if d:
            found[rva + 32 * i] = d
    for va, vsize, raw, rawsize in image.sections:
        for at in range(va, va + min(vsize, rawsize) - 31, 4):
            if at not in found and image.word(at) in (0, 1):
                d = delay_descriptor(image, at)
                if d:
                    found[at] = d
    for library, functions in found.values():
        for f in functions:
            yield library, f, 'delay'


def main():
    try:
        image = Image(open(sys.argv[1], 'rb').read())
    except (OSError, ValueError, struct.error) as e:
        print('peimports: %s: %s' % (sys.argv[1], e), file=sys.stderr)
        return 2
    seen = set()
    for line in list(imports(image)) + list(delay_imports(image)):
        if line not in seen:
            seen.add(line)
            print(' '.join(line))
    return 0


if __name__ == '__main__':
    sys.exit(main())
