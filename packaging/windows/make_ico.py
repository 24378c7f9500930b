#!/usr/bin/env python3
"""Builds the Windows program icon from the PNG artwork.

    make_ico.py OUTPUT.ico INPUT.png...

Each PNG becomes one classic icon image: a bottom-up 24-bit BGR bitmap followed by a
1-bit AND mask (set bits are transparent). Older shells and resource tools read only
this form, so no PNG-compressed entries are written. A pixel is opaque when its alpha
is at least half; transparent pixels get black colour so that XOR-ing them onto the
screen changes nothing. The output depends only on the input pixels, so the committed
icon can be checked against a fresh build of it.

Standard library only: PNG is decoded here with zlib.
"""

import struct
import sys
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 4: 2, 6: 4}  # colour type -> samples per pixel (8-bit only)


def read_png(path):
    """Returns (width, height, rows) with rows of (r, g, b, a) tuples, top row first."""
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(PNG_SIGNATURE):
        raise ValueError(f"{path}: not a PNG file")
    pos = len(PNG_SIGNATURE)
    header = None
    idat = bytearray()
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    if header is None:
        raise ValueError(f"{path}: no IHDR chunk")
    width, height, depth, colour, _compression, _filter, interlace = header
    if depth != 8 or colour not in CHANNELS or interlace != 0:
        raise ValueError(f"{path}: only 8-bit, non-interlaced grey/RGB/RGBA PNGs are supported")
    bpp = CHANNELS[colour]
    stride = width * bpp
    raw = zlib.decompress(bytes(idat))
    rows = []
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        unfilter(kind, line, previous, bpp)
        rows.append([pixel(line[x * bpp:(x + 1) * bpp], colour) for x in range(width)])
        previous = line
    return width, height, rows


def unfilter(kind, line, previous, bpp):
    for i in range(len(line)):
        left = line[i - bpp] if i >= bpp else 0
        up = previous[i]
        upper_left = previous[i - bpp] if i >= bpp else 0
        if kind == 0:
            predictor = 0
        elif kind == 1:
            predictor = left
        elif kind == 2:
            predictor = up
        elif kind == 3:
            predictor = (left + up) // 2
        elif kind == 4:
            p = left + up - upper_left
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - upper_left)
            predictor = left if pa <= pb and pa <= pc else up if pb <= pc else upper_left
        else:
            raise ValueError(f"unknown PNG filter type {kind}")
        line[i] = (line[i] + predictor) & 0xFF


def pixel(samples, colour):
    if colour == 0:
        return samples[0], samples[0], samples[0], 255
    if colour == 2:
        return samples[0], samples[1], samples[2], 255
    if colour == 4:
        return samples[0], samples[0], samples[0], samples[1]
    return tuple(samples)


def icon_image(width, height, rows):
    """One icon image: BITMAPINFOHEADER, 24-bit colour rows, AND mask rows, all bottom-up."""
    colour_stride = (width * 3 + 3) & ~3
    mask_stride = ((width + 31) // 32) * 4
    colour = bytearray()
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray()
        bits = bytearray(mask_stride)
        for x, (r, g, b, a) in enumerate(row):
            if a >= 128:
                line += bytes((b, g, r))
            else:
                line += b"\0\0\0"
                bits[x // 8] |= 0x80 >> (x % 8)
        colour += line + bytes(colour_stride - len(line))
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 24, 0,
                         len(colour) + len(mask), 0, 0, 0, 0)
    return header + colour + mask


def build_ico(images):
    """images: list of (width, height, image bytes); returns the whole .ico file."""
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries = bytearray()
    body = bytearray()
    for width, height, image in images:
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 24,
                               len(image), offset + len(body))
        body += image
    return directory + entries + body


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    images = []
    for path in argv[2:]:
        width, height, rows = read_png(path)
        images.append((width, height, icon_image(width, height, rows)))
    images.sort(key=lambda image: image[0])
    with open(argv[1], "wb") as f:
        f.write(build_ico(images))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
