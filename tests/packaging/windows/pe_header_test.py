"""The PE headers of the Windows programs: what makes two builds of one commit the same bytes, and
what Windows reads before it starts them.

    pe_header_test.py PROGRAM.exe...

Each program's COFF header carries no link time (a time stamp of 0: the linker would otherwise
write the moment of the build, and every rebuild would differ), and its optional header says it
is terminal-server aware (IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE), so that Remote
Desktop sessions give it no per-user copies of the Windows folder's INI files and registry.
"""

import struct
import sys

PE_SIGNATURE = b"PE\0\0"
TERMINAL_SERVER_AWARE = 0x8000
# Offsets in the PE32+ optional header.
OPTIONAL_MAGIC_PE32_PLUS = 0x20B
DLL_CHARACTERISTICS = 70


def header_faults(path):
    with open(path, "rb") as f:
        data = f.read(4096)
    if data[:2] != b"MZ":
        return ["no MZ header"]
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != PE_SIGNATURE:
        return ["no PE signature"]
    coff = pe + 4
    time_stamp = struct.unpack_from("<I", data, coff + 4)[0]
    optional = coff + 20
    magic, = struct.unpack_from("<H", data, optional)
    if magic != OPTIONAL_MAGIC_PE32_PLUS:
        return [f"not a 64-bit (PE32+) program: optional header magic {magic:#x}"]
    characteristics, = struct.unpack_from("<H", data, optional + DLL_CHARACTERISTICS)
    faults = []
    if time_stamp != 0:
        faults.append(f"link time stamp {time_stamp}, not 0")
    if not characteristics & TERMINAL_SERVER_AWARE:
        faults.append(f"not terminal-server aware (DllCharacteristics {characteristics:#06x})")
    return faults


def main():
    failed = False
    for path in sys.argv[1:]:
        for fault in header_faults(path):
            print(f"FAILED: {path}: {fault}")
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
