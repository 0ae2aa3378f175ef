"""Draws the programs' icon, res/Quillet.ico: python3 tools/icon.py OUTPUT.ico

A white airliner seen from above over sky and ground, in a rounded square with a dark blue rim,
drawn on a 48-unit grid and rendered at each size Windows asks for: 16, 20, 24, 32 and 48 pixels
as 32-bit bitmaps with an alpha channel and an AND mask (Windows XP reads those), 256 pixels as a
PNG (Vista and later; a bitmap of that size would add 260 KiB to each program). Every pixel is
the mean of a grid of samples, so the output is the same bytes on every machine.
"""

import struct
import sys
import zlib

RIM = (31, 95, 168)
SKY = (63, 143, 216)
GROUND = (46, 125, 50)
PLANE = (255, 255, 255)
OUTLINE = (20, 70, 140)

# The airliner, nose up, on the 48-unit grid: fuselage, one wing and one tailplane (mirrored
# about x = 24 for the other side). `bold` widens the thin parts so that the small sizes keep a
# fuselage and wing tips at least a pixel and a third wide.
def plane_parts(bold):
    half = 1.0 * bold
    fuselage = [(24 - half, 13.5), (24 - 0.6 * half, 12.4), (24.0, 12.0), (24 + 0.6 * half, 12.4),
                (24 + half, 13.5), (24 + half, 40.0), (24 - half, 40.0)]
    wing = [(23.2, 18.6), (7.0, 26.8), (7.0, 26.8 + 1.6 * bold), (23.2, 24.6)]
    tailplane = [(23.2, 36.2), (18.4, 39.4), (18.4, 39.4 + 1.2 * bold), (23.2, 39.2)]
    return [fuselage, wing, mirrored(wing), tailplane, mirrored(tailplane)]


def mirrored(polygon):
    return [(48.0 - x, y) for x, y in polygon]


def inside_polygon(x, y, polygon):
    inside = False
    n = len(polygon)
    for i in range(n):
        x1, y1 = polygon[i]
        x2, y2 = polygon[(i + 1) % n]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def inside_rounded(x, y, left, top, right, bottom, radius):
    if x < left or x > right or y < top or y > bottom:
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def in_plane(x, y, parts):
    return any(inside_polygon(x, y, part) for part in parts)


def near_plane(x, y, parts, reach):
    return any(in_plane(x + dx, y + dy, parts) for dx, dy in ((reach, 0), (-reach, 0), (0, reach), (0, -reach)))


def sample(x, y, parts):
    """The colour (r, g, b) at grid point (x, y), or None outside the icon."""
    if not inside_rounded(x, y, 1.5, 1.5, 46.5, 46.5, 7.5):
        return None
    if not inside_rounded(x, y, 4.0, 4.0, 44.0, 44.0, 5.0):
        return RIM
    if in_plane(x, y, parts):
        return PLANE
    # The horizon falls gently to the left.
    background = GROUND if y > 35.5 - (x - 4.0) * 4.0 / 40.0 else SKY
    if near_plane(x, y, parts, 0.9):
        return tuple((2 * b + o) // 3 for b, o in zip(background, OUTLINE))
    return background


def render(size):
    """Rows of (r, g, b, a), top row first."""
    samples = 16 if size <= 48 else 4
    step = 48.0 / size / samples
    parts = plane_parts(max(1.0, 32.0 / size))
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = covered = 0
            for sy in range(samples):
                y = (py * samples + sy + 0.5) * step
                for sx in range(samples):
                    colour = sample((px * samples + sx + 0.5) * step, y, parts)
                    if colour:
                        r += colour[0]
                        g += colour[1]
                        b += colour[2]
                        covered += 1
            if covered:
                row.append((r // covered, g // covered, b // covered, covered * 255 // (samples * samples)))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def bitmap(rows):
    """An icon image as Windows XP reads it: BITMAPINFOHEADER, BGRA bottom-up, AND mask."""
    size = len(rows)
    pixels = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for r, g, b, a in row)
    mask_stride = (size + 31) // 32 * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    return header + pixels + bytes(mask)


def png(rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    size = len(rows)
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in rows)
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
        + chunk(b"IDAT", zlib.compress(raw, 9))
        + chunk(b"IEND", b"")
    )


def main():
    images = [(size, bitmap(render(size))) for size in (16, 20, 24, 32, 48)]
    images.append((256, png(render(256))))
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    data = b""
    for size, image in images:
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset + len(data))
        data += image
    with open(sys.argv[1], "wb") as out:
        out.write(directory + data)


if __name__ == "__main__":
    main()
