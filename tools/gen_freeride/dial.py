# The motorbike's instrument textures, painted here and written as PNGs: the tachometer dial
# (MotorTachoMeter) and its needle (MotorArrow). Both are 256 x 256 and drawn over the same
# 250 x 250 square, the needle turned about the square's centre, pointing up at 0 degrees.
# The dial's marks follow the needle's law: angle = rpm / 20 - 175 (clockwise from up), so the
# 1000 rpm marks fall at -175, -125, ... 75 degrees, and the red band runs to the 90-degree stop.
import math
import struct
import zlib

SIZE = 256
C = (SIZE - 1) / 2


def _png(pixels):
    raw = b"".join(b"\0" + bytes(row) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


class Canvas:
    def __init__(self):
        self.px = [[0.0] * (SIZE * 4) for _ in range(SIZE)]

    def blend(self, x, y, rgba, cover):
        if not (0 <= x < SIZE and 0 <= y < SIZE) or cover <= 0:
            return
        a = rgba[3] * min(1.0, cover)
        row = self.px[y]
        i = x * 4
        da = row[i + 3]
        oa = a + da * (1 - a)
        for k in range(3):
            row[i + k] = (rgba[k] * a + row[i + k] * da * (1 - a)) / oa if oa > 0 else 0
        row[i + 3] = oa

    def disc(self, r_in, r_out, rgba, a0=None, a1=None):
        """A ring (or disc) about the centre; with a0, a1 only the part between those needle angles."""
        for y in range(SIZE):
            for x in range(SIZE):
                dx, dy = x - C, y - C
                d = math.hypot(dx, dy)
                cover = min(d - r_in + 0.5, r_out - d + 0.5, 1.0)
                if cover <= 0:
                    continue
                if a0 is not None:
                    ang = math.degrees(math.atan2(dx, -dy))  # clockwise from up
                    if not (a0 <= ang <= a1):
                        continue
                self.blend(x, y, rgba, cover)

    def line(self, ang, r0, r1, width, rgba):
        """A bar along the needle angle ang from radius r0 to r1."""
        ux, uy = math.sin(math.radians(ang)), -math.cos(math.radians(ang))
        for y in range(SIZE):
            for x in range(SIZE):
                dx, dy = x - C, y - C
                along = dx * ux + dy * uy
                across = abs(-dx * uy + dy * ux)
                cover = min(along - r0 + 0.5, r1 - along + 0.5, width / 2 - across + 0.5, 1.0)
                if cover > 0:
                    self.blend(x, y, rgba, cover)

    def rect(self, x0, y0, x1, y1, rgba):
        for y in range(int(y0), int(math.ceil(y1))):
            for x in range(int(x0), int(math.ceil(x1))):
                self.blend(x, y, rgba, 1.0)

    def png(self):
        return _png([[max(0, min(255, round(v * 255))) for v in row] for row in self.px])


# Seven-segment digits: segments a b c d e f g.
_SEGMENTS = {0: "abcdef", 1: "bc", 2: "abged", 3: "abgcd", 4: "fgbc", 5: "afgcd", 6: "afgedc", 7: "abc",
             8: "abcdefg", 9: "abcdfg"}


def digit(cv, n, cx, cy, h, rgba):
    w, t = h * 0.55, max(2, h * 0.16)
    x0, y0 = cx - w / 2, cy - h / 2
    seg = {"a": (x0, y0, x0 + w, y0 + t), "g": (x0, cy - t / 2, x0 + w, cy + t / 2), "d": (x0, y0 + h - t, x0 + w, y0 + h),
           "f": (x0, y0, x0 + t, cy), "b": (x0 + w - t, y0, x0 + w, cy),
           "e": (x0, cy, x0 + t, y0 + h), "c": (x0 + w - t, cy, x0 + w, y0 + h)}
    for s in _SEGMENTS[n]:
        cv.rect(*seg[s], rgba)


def needle_angle(rpm):
    return max(-180.0, min(90.0, rpm / 20 - 175))


def tacho():
    cv = Canvas()
    cv.disc(0, 126, (0.08, 0.10, 0.14, 0.92))          # the face
    cv.disc(119, 126, (0.72, 0.76, 0.82, 1))           # the bezel
    cv.disc(96, 112, (0.86, 0.16, 0.12, 0.95), needle_angle(4500), 90)  # the red band
    for rpm in range(0, 5300, 250):
        major = rpm % 1000 == 0
        cv.line(needle_angle(rpm), 94 if major else 104, 116, 5 if major else 2.5,
                (0.95, 0.95, 0.97, 1) if major else (0.7, 0.74, 0.8, 1))
    for n in range(6):
        a = math.radians(needle_angle(n * 1000))
        digit(cv, n, C + 78 * math.sin(a), C - 78 * math.cos(a), 16, (0.95, 0.95, 0.97, 1))
    # "x1000" under the top: a small 1 and three noughts.
    for k, n in enumerate((1, 0, 0, 0)):
        digit(cv, n, C - 16 + k * 10, C - 58, 10, (0.6, 0.66, 0.74, 1))
    return cv.png()


def arrow():
    cv = Canvas()
    cv.line(0, -14, 100, 7, (0.98, 0.35, 0.12, 1))   # the needle, pointing up, a short tail behind the hub
    cv.line(0, 60, 100, 3, (1.0, 0.85, 0.55, 1))      # its bright tip
    cv.disc(0, 13, (0.20, 0.22, 0.26, 1))              # the hub
    cv.disc(0, 5, (0.75, 0.78, 0.84, 1))
    return cv.png()
