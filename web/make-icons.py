"""Draws the page's icons from the baked content: python3 make-icons.py ASSET_DIR OUT_DIR.

The first alien of the character atlas on the page's night-sky colours, at 192 and 512 pixels;
the alien stays inside the middle 60 %, so a launcher that crops the icon to a circle keeps it."""
import json
import os
import sys

from PIL import Image, ImageDraw

SIZES = (192, 512)
TOP, BOTTOM = (0x1A, 0x0F, 0x3A), (0x8F, 0x5B, 0xD6)


def alien(assets):
    with open(os.path.join(assets, "image", "character.plist"), encoding="utf-8") as plist:
        atlas = json.load(plist)
    frame = atlas["frames"]["Character_01.png"]
    sheet = Image.open(os.path.join(assets, "image", atlas["texture"])).convert("RGBA")
    return sheet.crop((frame["x"], frame["y"], frame["x"] + frame["w"], frame["y"] + frame["h"]))


def icon(picture, size):
    image = Image.new("RGBA", (size, size))
    draw = ImageDraw.Draw(image)
    for row in range(size):
        share = row / (size - 1)
        draw.line([(0, row), (size, row)], fill=tuple(round(a + (b - a) * share) for a, b in zip(TOP, BOTTOM)))
    side = round(size * 0.6)
    scaled = picture.resize((side, side), Image.LANCZOS)
    image.alpha_composite(scaled, ((size - side) // 2, (size - side) // 2))
    return image


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make-icons.py ASSET_DIR OUT_DIR")
    picture = alien(sys.argv[1])
    for size in SIZES:
        icon(picture, size).save(os.path.join(sys.argv[2], f"icon-{size}.png"), optimize=True)


if __name__ == "__main__":
    main()
