#!/usr/bin/env python3
"""Writes the package's palette bitmap tvpos.bmp (24 by 24, 16 colours) and its icon
package_kavron.ico (32 by 32, 16 colours) from the pixel map below: a card terminal
with a card in its slot. Run it after changing the map; both files are committed."""
import os
import struct

# The 16-colour palette, (red, green, blue), indexed 0 to F.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
    (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BACKGROUND = 0xD  # magenta: the palette's transparent colour (the bottom-left pixel)

TERMINAL = [
    "........................",
    ".......CCCCCCCCCC.......",
    ".......CBBCCCCCCC.......",
    ".......CBBCCCFFCC.......",
    ".....00000000000000.....",
    ".....08888888888880.....",
    ".....08000000000080.....",
    ".....080AAAAAAAA080.....",
    ".....080A00A0A0A080.....",
    ".....080AAAAAAAA080.....",
    ".....080A000A0AA080.....",
    ".....080AAAAAAAA080.....",
    ".....08000000000080.....",
    ".....08888888888880.....",
    ".....087F7F7F7F7F80.....",
    ".....08888888888880.....",
    ".....087F7F7F7F7F80.....",
    ".....08888888888880.....",
    ".....087F7F7F7F7F80.....",
    ".....08888888888880.....",
    ".....0899888AA8BB80.....",
    ".....08888888888880.....",
    ".....00000000000000.....",
    "........................",
]


def pixels(rows, background):
    return [[background if c == "." else int(c, 16) for c in row] for row in rows]


def palette_bytes():
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)


def packed_rows(grid):
    """4-bit rows, bottom row first, each padded to a multiple of four bytes."""
    out = b""
    for row in reversed(grid):
        data = bytes((row[i] << 4) | row[i + 1] for i in range(0, len(row), 2))
        out += data + b"\0" * (-len(data) % 4)
    return out


def info_header(width, height, image_size):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, image_size, 2835, 2835, 16, 0)


def bitmap(grid):
    image = packed_rows(grid)
    offset = 14 + 40 + 16 * 4
    header = struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
    return header + info_header(len(grid[0]), len(grid), len(image)) + palette_bytes() + image


def icon(grid):
    size = len(grid)
    colour = packed_rows([[0 if p == BACKGROUND else p for p in row] for row in grid])
    mask = b""  # one bit a pixel, 1 where the screen shows through
    for row in reversed(grid):
        bits = 0
        for p in row:
            bits = (bits << 1) | (p == BACKGROUND)
        mask += bits.to_bytes(size // 8, "big") + b"\0" * (-(size // 8) % 4)
    image = info_header(size, size * 2, len(colour) + len(mask)) + palette_bytes() + colour + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def main():
    assert all(len(row) == 24 for row in TERMINAL) and len(TERMINAL) == 24
    here = os.path.dirname(os.path.abspath(__file__))
    small = pixels(TERMINAL, BACKGROUND)
    with open(os.path.join(here, "tvpos.bmp"), "wb") as f:
        f.write(bitmap(small))
    # The icon: the same terminal on a 32 by 32 ground.
    large = [[BACKGROUND] * 32 for _ in range(4)]
    large += [[BACKGROUND] * 4 + row + [BACKGROUND] * 4 for row in small]
    large += [[BACKGROUND] * 32 for _ in range(4)]
    with open(os.path.join(here, "package_kavron.ico"), "wb") as f:
        f.write(icon(large))


if __name__ == "__main__":
    main()
