#!/usr/bin/env python3
"""Draws ORVCleanP's pictures and writes them as the files the .rc names:

  orvcleanp.ico  the program's icon, 32 x 32: a light-blue folder with a sparkle
  obs.ico        the 24 x 24 picture beside the warning text: an amber triangle
  buttons.bmp    the toolbar's 93 pictures of 16 x 16, left to right; number 29
                 (view files), 30 (start cleaning) and 65 (exit) are drawn, the
                 others are blank

Pure Python, no imaging library: shapes are tested at 4 x 4 points per pixel
for smooth edges. The output is committed; run this only to change a picture:
    python3 app/resources/draw_pictures.py
"""
import math
import os
import struct

SAMPLES = 4


class Canvas:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [[(0.0, 0.0, 0.0, 0.0)] * width for _ in range(height)]

    def fill(self, inside, colour, opacity=1.0):
        """Paints colour (r, g, b) over every point for which inside(x, y) holds."""
        r, g, b = (c / 255.0 for c in colour)
        step = 1.0 / SAMPLES
        for py in range(self.height):
            for px in range(self.width):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if inside(px + (sx + 0.5) * step, py + (sy + 0.5) * step):
                            hits += 1
                if hits == 0:
                    continue
                a = opacity * hits / (SAMPLES * SAMPLES)
                dr, dg, db, da = self.pixels[py][px]
                out_a = a + da * (1 - a)
                mix = lambda s, d: (s * a + d * da * (1 - a)) / out_a
                self.pixels[py][px] = (mix(r, dr), mix(g, dg), mix(b, db), out_a)

    def bgra_rows_bottom_up(self):
        for row in reversed(self.pixels):
            out = bytearray()
            for r, g, b, a in row:
                out += bytes((round(b * 255), round(g * 255), round(r * 255), round(a * 255)))
            yield bytes(out)


# Shapes: functions of a point.
def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def rounded(x0, y0, x1, y1, radius):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
    return inside


def circle(cx, cy, radius):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def ring(cx, cy, outer, inner):
    return lambda x, y: inner ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= outer ** 2


def line(x0, y0, x1, y1, width):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
    return inside


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


# The palette: cool blues and slate, with amber and red as the only warm colours.
SLATE = (52, 74, 96)
DEEP_BLUE = (36, 92, 150)
ICE_BLUE = (126, 178, 226)
PALE_BLUE = (200, 224, 245)
PAPER = (252, 253, 255)
LINE_GREY = (150, 170, 190)
AMBER = (236, 170, 48)
AMBER_DARK = (176, 112, 20)
STRAW = (226, 186, 92)
WOOD = (140, 92, 52)
RED = (200, 48, 40)


def view_files(c):
    """A page with text lines, and a magnifier over its corner."""
    c.fill(polygon([(2.5, 1.5), (9.5, 1.5), (12.5, 4.5), (12.5, 14.5), (2.5, 14.5)]), SLATE)
    c.fill(polygon([(3.5, 2.5), (9.0, 2.5), (11.5, 5.0), (11.5, 13.5), (3.5, 13.5)]), PAPER)
    c.fill(polygon([(9.0, 2.5), (11.5, 5.0), (9.0, 5.0)]), PALE_BLUE)
    for y in (6.0, 8.0, 10.0):
        c.fill(rect(5, y, 10, y + 1), LINE_GREY)
    c.fill(line(12.0, 12.0, 15.0, 15.0, 2.2), SLATE)
    c.fill(circle(10.0, 10.0, 3.6), PALE_BLUE, 0.85)
    c.fill(ring(10.0, 10.0, 3.8, 2.6), DEEP_BLUE)


def start_cleaning(c):
    """A broom sweeping, with a sparkle where it has swept."""
    c.fill(line(14.5, 1.5, 8.5, 7.5, 1.7), WOOD)
    bristles = [(6.8, 5.6), (10.4, 9.2), (7.0, 15.2), (0.8, 9.0)]
    c.fill(polygon(bristles), STRAW)
    for t in (0.25, 0.5, 0.75):
        x0 = 6.8 + (10.4 - 6.8) * t
        y0 = 5.6 + (9.2 - 5.6) * t
        x1 = 0.8 + (7.0 - 0.8) * t
        y1 = 9.0 + (15.2 - 9.0) * t
        c.fill(line(x0, y0, x1, y1, 0.6), AMBER_DARK)
    c.fill(line(6.4, 6.0, 10.0, 9.6, 1.4), DEEP_BLUE)
    c.fill(polygon([(13, 9.5), (13.6, 11.4), (15.5, 12), (13.6, 12.6), (13, 14.5), (12.4, 12.6),
                    (10.5, 12), (12.4, 11.4)]), ICE_BLUE)


def exit_program(c):
    """An open door with an arrow leading out."""
    c.fill(rect(2, 1, 10, 15.5), SLATE)
    c.fill(rect(3, 2, 9, 15.5), PALE_BLUE)
    c.fill(polygon([(3, 2), (7.5, 3.5), (7.5, 15.5), (3, 15.5)]), DEEP_BLUE)
    c.fill(circle(6.3, 9.0, 0.7), PAPER)
    c.fill(line(8.5, 8.5, 12.5, 8.5, 2.0), RED)
    c.fill(polygon([(11.5, 5.0), (15.5, 8.5), (11.5, 12.0)]), RED)


def program_icon(c):
    """A light-blue folder with a sparkle: a clean data folder."""
    c.fill(rounded(2, 5, 15, 11, 1.5), DEEP_BLUE)
    c.fill(rounded(2, 8, 30, 28, 2), DEEP_BLUE)
    c.fill(rounded(3, 9.5, 29, 27, 1.5), ICE_BLUE)
    c.fill(rect(3, 9.5, 29, 12), PALE_BLUE)
    star = []
    for i in range(8):
        angle = math.pi / 4 * i - math.pi / 2
        radius = 7.5 if i % 2 == 0 else 2.2
        star.append((21 + radius * math.cos(angle), 18.5 + radius * math.sin(angle)))
    c.fill(polygon(star), PAPER)
    c.fill(circle(11, 20, 1.6), PAPER, 0.9)


def warning_picture(c):
    """An amber triangle with an exclamation mark, beside the warning text."""
    c.fill(polygon([(12, 1.0), (23.2, 21.5), (0.8, 21.5)]), AMBER_DARK)
    c.fill(polygon([(12, 3.4), (21.3, 20.3), (2.7, 20.3)]), AMBER)
    c.fill(polygon([(10.8, 8), (13.2, 8), (12.6, 15), (11.4, 15)]), SLATE)
    c.fill(circle(12, 17.6, 1.3), SLATE)


def bmp_bytes(canvas):
    rows = b"".join(canvas.bgra_rows_bottom_up())
    header = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 32, 0, len(rows),
                         2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(rows), 0, 0, 14 + len(header))
    return file_header + header + rows


def ico_bytes(canvas):
    xor = b"".join(canvas.bgra_rows_bottom_up())
    mask_stride = ((canvas.width + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(canvas.pixels):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a < 0.5 / 255:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height * 2, 1, 32, 0,
                         len(xor) + len(mask), 0, 0, 0, 0)
    image = header + xor + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", canvas.width % 256, canvas.height % 256, 0, 0, 1, 32,
                        len(image), 6 + 16)
    return directory + entry + image


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    strip = Canvas(93 * 16, 16)
    for index, draw in ((29, view_files), (30, start_cleaning), (65, exit_program)):
        tile = Canvas(16, 16)
        draw(tile)
        for y in range(16):
            strip.pixels[y][index * 16:index * 16 + 16] = tile.pixels[y]
    icon = Canvas(32, 32)
    program_icon(icon)
    warning = Canvas(24, 24)
    warning_picture(warning)
    for name, data in (("buttons.bmp", bmp_bytes(strip)), ("orvcleanp.ico", ico_bytes(icon)),
                       ("obs.ico", ico_bytes(warning))):
        with open(os.path.join(here, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
