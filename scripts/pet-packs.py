#!/usr/bin/env python3
"""Draws Nimbrel's own pixel pets and writes them as pet packs.

Each pack is a folder resources/pets/curated/<slug>/ holding "pet.json" and "sheet.png";
resources/pets/pet-catalog.json lists them. A sheet has one row per clip (idle, walk, run,
sleep, ...), with one transparent row between clips and transparent columns between frames,
so the program finds the clips and frames from the transparency alone. Every sprite is drawn
here from a few shapes; nothing is copied from anywhere.

Run it from the repository's root after changing a pet: python3 scripts/pet-packs.py
"""
import json
import os
import struct
import zlib

CELL = 22  # one frame's drawing square, in pixels
GAP = 2    # transparent pixels between frames and between clips
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "pets")


def png(path, width, height, pixels):
    """Writes RGBA pixels (a list of rows of (r, g, b, a)) as a PNG file."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    data += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def hexrgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4)) + (255,)


class Canvas:
    def __init__(self):
        self.px = [[None] * CELL for _ in range(CELL)]

    def put(self, x, y, colour):
        if 0 <= x < CELL and 0 <= y < CELL:
            self.px[y][x] = colour

    def rect(self, x0, y0, w, h, colour):
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                self.put(x, y, colour)

    def ellipse(self, cx, cy, rx, ry, fill, outline):
        for y in range(CELL):
            for x in range(CELL):
                d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
                if d <= 1.0:
                    self.put(x, y, fill)
        # An outline: filled pixels next to an empty one.
        edge = []
        for y in range(CELL):
            for x in range(CELL):
                if self.px[y][x] is fill:
                    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                        nx, ny = x + dx, y + dy
                        if not (0 <= nx < CELL and 0 <= ny < CELL) or self.px[ny][nx] is None:
                            edge.append((x, y))
                            break
        for x, y in edge:
            self.px[y][x] = outline


def creature(spec, clip, frame):
    """One frame of a pet: a round body on legs with the pet's own features."""
    c = Canvas()
    fill, dark, light = spec["fill"], spec["outline"], spec["belly"]
    eye = spec.get("eye", hexrgb("1b1b22"))
    cx = 11
    lying = clip == "sleep"
    bob = 0
    if clip in ("idle", "sleep"):
        bob = frame % 2
    elif clip == "walk":
        bob = (0, 1, 0, 1)[frame]
    elif clip == "run":
        bob = (0, 1, 1, 0)[frame]
    elif clip == "hop":
        bob = (0, -2, -4, -2)[frame]
    rx, ry = spec["rx"], spec["ry"]
    if lying:
        rx, ry = rx + 1, ry - 2
    cy = 19 - ry - spec["legs"] + bob
    if lying:
        cy = 19 - ry
    # Legs first, under the body.
    if spec["legs"] and not lying:
        stride = {"walk": (1, 0, -1, 0), "run": (2, 0, -2, 0)}.get(clip, (0, 0, 0, 0))
        s = stride[frame % 4]
        foot = 19 + min(bob, 0)
        for base in (cx - rx // 2 - 1, cx + rx // 2):
            x = base + s
            s = -s
            c.rect(x, cy + ry - 1, 2, foot - (cy + ry - 1) + 1, dark)
    c.ellipse(cx, cy, rx, ry, fill, dark)
    # Belly.
    for y in range(cy + 1, cy + ry - 1):
        for x in range(cx - rx // 2 + 1, cx + rx // 2):
            if c.px[y][x] is fill:
                c.px[y][x] = light
    spec["features"](c, cx, cy, rx, ry, clip, frame)
    # Eyes: closed when asleep and on the idle blink.
    closed = lying or (clip == "idle" and frame == 3)
    ey = cy - ry // 3
    look = 1 if clip in ("walk", "run") else 0
    for ex in (cx - 2 + look, cx + 2 + look):
        if closed:
            c.put(ex, ey, dark)
            c.put(ex + 1, ey, dark)
        else:
            c.put(ex, ey, eye)
            c.put(ex, ey - 1, eye)
            c.put(ex + 1, ey - 1, hexrgb("ffffff"))
    return c


def ears(colour):
    def draw(c, cx, cy, rx, ry, clip, frame):
        top = cy - ry
        for side in (-1, 1):
            x = cx + side * (rx // 2)
            c.rect(x - 1, top - 1, 3, 2, colour)
            c.put(x, top - 2, colour)
    return draw


def tail(colour, up=True):
    def draw(c, cx, cy, rx, ry, clip, frame):
        x = cx - rx
        wag = frame % 2 if clip != "sleep" else 0
        for i in range(3):
            c.put(x - i, cy - (i if up else -i) - wag, colour)
    return draw


def antenna(colour, tip):
    def draw(c, cx, cy, rx, ry, clip, frame):
        top = cy - ry
        c.rect(cx, top - 3, 1, 3, colour)
        c.put(cx, top - 4, tip if frame % 2 == 0 else colour)
    return draw


def leaf(colour):
    def draw(c, cx, cy, rx, ry, clip, frame):
        top = cy - ry
        c.rect(cx, top - 2, 1, 2, colour)
        c.rect(cx + 1, top - 3, 2, 1, colour)
        c.rect(cx - 2, top - 3 - (frame % 2), 2, 1, colour)
    return draw


def crust(colour):
    def draw(c, cx, cy, rx, ry, clip, frame):
        for y in range(CELL):
            for x in range(CELL):
                if c.px[y][x] is not None and y < cy - ry + 2:
                    c.px[y][x] = colour
    return draw


def cheeks(colour):
    def draw(c, cx, cy, rx, ry, clip, frame):
        c.put(cx - 4, cy, colour)
        c.put(cx + 4, cy, colour)
    return draw


def both(*parts):
    def draw(*args):
        for p in parts:
            p(*args)
    return draw


PETS = [
    dict(slug="ember-cat", name="Ember Cat", kind="creature", rx=6, ry=5, legs=2,
         fill=hexrgb("f08a3c"), outline=hexrgb("7a3a14"), belly=hexrgb("ffd2a6"),
         features=both(ears(hexrgb("7a3a14")), tail(hexrgb("f08a3c"))),
         clips=["idle", "walk", "run", "sleep"]),
    dict(slug="moss-frog", name="Moss Frog", kind="creature", rx=7, ry=4, legs=1,
         fill=hexrgb("5fb84a"), outline=hexrgb("2c5a22"), belly=hexrgb("cdeeb0"),
         features=cheeks(hexrgb("f28c9a")), clips=["idle", "hop", "walk", "sleep"]),
    dict(slug="puff-ghost", name="Puff Ghost", kind="character", rx=6, ry=7, legs=0,
         fill=hexrgb("eef0ff"), outline=hexrgb("6a6f9a"), belly=hexrgb("ffffff"),
         features=cheeks(hexrgb("ffb3c8")), clips=["idle", "hop", "sleep"]),
    dict(slug="tin-robot", name="Tin Robot", kind="character", rx=6, ry=6, legs=3,
         fill=hexrgb("9fb3c8"), outline=hexrgb("3d4a5a"), belly=hexrgb("d6e2ee"),
         eye=hexrgb("2fd3ff"), features=antenna(hexrgb("3d4a5a"), hexrgb("ff4d4d")),
         clips=["idle", "walk", "run"]),
    dict(slug="toast-buddy", name="Toast Buddy", kind="object", rx=6, ry=6, legs=2,
         fill=hexrgb("f2c66d"), outline=hexrgb("8a5a1c"), belly=hexrgb("fbe3a8"),
         features=crust(hexrgb("b97a2e")), clips=["idle", "walk", "sleep"]),
    dict(slug="sprout-pot", name="Sprout Pot", kind="object", rx=5, ry=5, legs=1,
         fill=hexrgb("c46a4a"), outline=hexrgb("6b3322"), belly=hexrgb("e0937a"),
         features=leaf(hexrgb("3fa34d")), clips=["idle", "hop", "walk"]),
    dict(slug="berry-slime", name="Berry Slime", kind="creature", rx=7, ry=5, legs=0,
         fill=hexrgb("b05fd6"), outline=hexrgb("542a6e"), belly=hexrgb("e0b3f2"),
         features=cheeks(hexrgb("ff8ac2")), clips=["idle", "hop", "sleep"]),
]

FRAMES = {"idle": 4, "walk": 4, "run": 4, "sleep": 2, "hop": 4}


def sheet(spec):
    clips = spec["clips"]
    cols = max(FRAMES[c] for c in clips)
    width = cols * CELL + (cols - 1) * GAP
    height = len(clips) * CELL + (len(clips) - 1) * GAP
    pixels = [[(0, 0, 0, 0)] * width for _ in range(height)]
    for row, clip in enumerate(clips):
        for frame in range(FRAMES[clip]):
            canvas = creature(spec, clip, frame)
            ox, oy = frame * (CELL + GAP), row * (CELL + GAP)
            for y in range(CELL):
                for x in range(CELL):
                    if canvas.px[y][x] is not None:
                        pixels[oy + y][ox + x] = canvas.px[y][x]
    return width, height, pixels


def main():
    catalog = []
    for spec in PETS:
        folder = os.path.join(ROOT, "curated", spec["slug"])
        os.makedirs(folder, exist_ok=True)
        width, height, pixels = sheet(spec)
        png(os.path.join(folder, "sheet.png"), width, height, pixels)
        manifest = {"id": spec["slug"], "displayName": spec["name"],
                    "description": "A Nimbrel pixel pet: " + ", ".join(spec["clips"]) + ".",
                    "spritesheetPath": "sheet.png"}
        with open(os.path.join(folder, "pet.json"), "w") as f:
            json.dump(manifest, f, indent=1)
            f.write("\n")
        base = "bundle:pets/curated/" + spec["slug"] + "/"
        catalog.append({"slug": spec["slug"], "name": spec["name"], "kind": spec["kind"],
                        "by": "Nimbrel", "sheet": base + "sheet.png", "json": base + "pet.json"})
    with open(os.path.join(ROOT, "pet-catalog.json"), "w") as f:
        json.dump(catalog, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
