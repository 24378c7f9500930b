#!/usr/bin/env python3
"""Checks the Windows program icon and compiles the resource script with a MinGW windres.

    check_windows_resources.py --windres W --preprocessor CPP --make-ico SCRIPT --sizes 16,32
        --version V --version-text T --include DIR --work DIR RC ICO PNG...

1. ICO holds one image of each size, smallest first, each a classic image: 24-bit colour with a 1-bit AND mask, no PNG entries.
2. ICO is byte for byte what SCRIPT makes from the PNGs, so it follows the artwork.
3. RC compiles, and the compiled resources carry that icon and a version record whose file
   and product version are --version, written --version-text (the build's version; RC takes it
   from quorvane_version.h in --include).
Without --windres (no MinGW binutils on this machine) only 1 and 2 run, and the exit status is
77, which the test run reports as skipped.
"""

import argparse
import os
import struct
import subprocess
import sys

from check_failure import Failure, run_check

RT_ICON, RT_GROUP_ICON, RT_VERSION = 3, 14, 16
SKIPPED = 77


def expect(condition, message):
    if not condition:
        raise Failure(message)


def icon_images(ico):
    """[(width, height, bit count, image bytes)] of an .ico file, in directory order."""
    reserved, kind, count = struct.unpack_from("<HHH", ico, 0)
    expect(reserved == 0 and kind == 1, f"not an icon file (reserved {reserved}, type {kind})")
    images = []
    for i in range(count):
        w, h, colours, _, planes, bits, size, offset = struct.unpack_from("<BBBBHHII", ico, 6 + 16 * i)
        width, height = w or 256, h or 256
        expect(planes == 1 and colours == 0, f"entry {i}: planes {planes}, colours {colours}")
        images.append((width, height, bits, ico[offset:offset + size]))
    return images


def check_image(width, height, bits, image):
    name = f"{width}x{height}"
    expect(not image.startswith(b"\x89PNG"), f"{name}: stored as PNG, not as a bitmap")
    expect(bits == 24, f"{name}: directory says {bits} bits per pixel")
    size, bw, bh, planes, bpp, compression = struct.unpack_from("<IiiHHI", image, 0)
    expect(size == 40, f"{name}: bitmap header of {size} bytes")
    expect((bw, bh) == (width, 2 * height),
           f"{name}: bitmap is {bw}x{bh}; colour and mask need {width}x{2 * height}")
    expect((planes, bpp, compression) == (1, 24, 0),
           f"{name}: planes {planes}, {bpp} bits per pixel, compression {compression}")
    colour_bytes = ((width * 3 + 3) & ~3) * height
    mask_bytes = ((width + 31) // 32) * 4 * height
    expect(len(image) == 40 + colour_bytes + mask_bytes,
           f"{name}: {len(image)} bytes, a 24-bit image with its mask takes {40 + colour_bytes + mask_bytes}")
    mask = image[40 + colour_bytes:]
    expect(any(mask) and not all(b == 0xFF for b in mask),
           f"{name}: the transparency mask is all {'clear' if any(mask) else 'opaque'}")


def read_res(data):
    """[(type, name, bytes)] of a compiled .res file; numeric ids as int, names as str."""
    def ident(pos):
        if struct.unpack_from("<H", data, pos)[0] == 0xFFFF:
            return struct.unpack_from("<H", data, pos + 2)[0], pos + 4
        end = pos
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[pos:end].decode("utf-16-le"), end + 2

    resources = []
    pos = 0
    while pos < len(data):
        data_size, header_size = struct.unpack_from("<II", data, pos)
        kind, p = ident(pos + 8)
        name, p = ident(p)
        body = data[pos + header_size:pos + header_size + data_size]
        if data_size:
            resources.append((kind, name, body))
        pos = (pos + header_size + data_size + 3) & ~3
    return resources


def version_tree(data, pos=0):
    """One node of a version resource: (key, value bytes or text, [children])."""
    length, value_length, is_text = struct.unpack_from("<HHH", data, pos)
    end = pos + length
    p = pos + 6
    key_end = p
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[p:key_end].decode("utf-16-le")
    p = (key_end + 2 + 3) & ~3
    if is_text:
        raw = data[p:p + 2 * value_length]
        value = raw.decode("utf-16-le").split("\0")[0]
        p += 2 * value_length
    else:
        value = data[p:p + value_length]
        p += value_length
    children = []
    p = (p + 3) & ~3
    while p < end:
        child, p = version_tree(data, p)
        children.append(child)
        p = (p + 3) & ~3
    return (key, value, children), end


def check_version(block, version, version_text):
    (key, fixed, children), _ = version_tree(block)
    expect(key == "VS_VERSION_INFO", f"version resource is named {key!r}")
    signature, _, fms, fls, pms, pls = struct.unpack_from("<IIIIII", fixed, 0)
    expect(signature == 0xFEEF04BD, "version resource has no fixed file information")
    wanted = tuple(int(part) for part in version.split("."))
    for what, ms, ls in (("file", fms, fls), ("product", pms, pls)):
        found = (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
        expect(found == wanted, f"{what} version is {found}, expected {wanted}")
    strings = {}
    for child_key, _, tables in children:
        if child_key == "StringFileInfo":
            for _, _, entries in tables:
                strings.update({k: v for k, v, _ in entries})
    for name in ("FileVersion", "ProductVersion"):
        expect(strings.get(name) == version_text,
               f"{name} reads {strings.get(name)!r}, expected {version_text!r}")
    return strings


def check_resources(args):
    with open(args.ico, "rb") as f:
        ico = f.read()
    images = icon_images(ico)
    for image in images:
        check_image(*image)
    sizes = [(w, h) for w, h, _, _ in images]
    wanted = [(int(s), int(s)) for s in args.sizes.split(",")]
    expect(sizes == wanted, f"icon images {sizes}, expected {wanted}")
    print(f"icon images: {sizes}")

    fresh_path = os.path.join(args.work, "fresh.ico")
    subprocess.run([sys.executable, args.make_ico, fresh_path, *args.pngs], check=True)
    with open(fresh_path, "rb") as f:
        expect(f.read() == ico, f"{args.ico} differs from what {args.make_ico} makes of the "
               "PNGs: run it again and commit the result")

    if not args.windres:
        print(f"skipped: no MinGW windres on this machine, {args.rc} was not compiled "
              "(binutils-mingw-w64-x86-64 provides it)")
        return SKIPPED
    outputs = {}
    for form in ("res", "coff"):
        outputs[form] = os.path.join(args.work, f"quorvane.{form}")
        result = subprocess.run(
            [args.windres, f"--preprocessor={args.preprocessor}", "-O", form,
             "-I", args.include, "-i", args.rc, "-o", outputs[form]], capture_output=True, text=True)
        expect(result.returncode == 0, f"windres -O {form} failed:\n{result.stderr}")
    with open(outputs["coff"], "rb") as f:
        expect(f.read(2) == b"\x64\x86", "windres did not write an x86-64 object")

    with open(outputs["res"], "rb") as f:
        resources = read_res(f.read())
    icons = {name: body for kind, name, body in resources if kind == RT_ICON}
    groups = [body for kind, _, body in resources if kind == RT_GROUP_ICON]
    versions = [body for kind, _, body in resources if kind == RT_VERSION]
    expect(len(groups) == 1, f"{len(groups)} icon groups compiled, expected 1")
    expect(len(versions) == 1, f"{len(versions)} version records compiled, expected 1")
    _, _, count = struct.unpack_from("<HHH", groups[0], 0)
    expect(count == len(images), f"compiled icon group has {count} images, the .ico {len(images)}")
    for i, (w, h, bits, image) in enumerate(images):
        gw, gh, _, _, _, gbits, _, icon_id = struct.unpack_from("<BBBBHHIH", groups[0], 6 + 14 * i)
        expect(((gw or 256), (gh or 256), gbits) == (w, h, bits),
               f"compiled group entry {i} is {gw}x{gh}x{gbits}")
        expect(icons.get(icon_id) == image, f"compiled {w}x{h} image differs from the .ico")
    strings = check_version(versions[0], args.version, args.version_text)
    print(f"version record: {args.version}, {strings}")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--sizes", required=True, help="the square sizes, e.g. 16,32")
    for option in ("--make-ico", "--version", "--version-text", "--include", "--work"):
        parser.add_argument(option, required=True)
    parser.add_argument("--windres", help="a MinGW windres; without it RC is not compiled")
    parser.add_argument("--preprocessor", help="the C preprocessor windres runs")
    parser.add_argument("rc")
    parser.add_argument("ico")
    parser.add_argument("pngs", nargs="+")
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    return run_check(lambda: check_resources(args))


if __name__ == "__main__":
    sys.exit(main())
