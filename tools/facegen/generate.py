#!/usr/bin/python3
"""Draws Tarnwick's face: ten pictures at three densities, and the face description documents.

    tools/facegen/install-deps.sh        # once, as root
    tools/facegen/generate.py [REPO]     # writes REPO/art and REPO/common/art (REPO defaults to this checkout)

The output is deterministic: running it again gives byte-identical files.
"""

import os
import subprocess
import sys
from concurrent.futures import ProcessPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import boot  # noqa: E402
import documents  # noqa: E402
import panel  # noqa: E402
import parts  # noqa: E402
from canvas import FONT  # noqa: E402
from pngfile import write_png  # noqa: E402
from rig import ART_W, BOOT_ORIGIN  # noqa: E402

import numpy as np  # noqa: E402

# Pixel sizes per density (1x, 2x, 3x); the face stretches each into its art-space box.
SIZES = {
    "keydown": ((57, 72), (114, 144), (172, 217)),
    "keyup": ((57, 72), (114, 144), (172, 217)),
    "knob": ((111, 110), (221, 220), (332, 330)),
    "knobshadow": ((122, 94), (244, 188), (366, 281)),
    "lever": ((32, 36), (64, 71), (96, 107)),
    "tab": ((33, 57), (66, 114), (98, 172)),
    "logo": ((44, 44), (88, 88), (132, 132)),
}
DRAWERS = {"keydown": parts.key_down, "keyup": parts.key_up, "knob": parts.knob, "knobshadow": parts.knob_shadow,
           "lever": parts.lever, "tab": parts.tab, "logo": parts.logo}
BOOT_SIZES = ((217, 204), (433, 407), (648, 611))
KIT_PICTURES = ("logo",)   # the maker's badge belongs with the kit's shared art


def boot_origin(panel_width):
    c = panel_width / float(ART_W)
    return int(np.floor(BOOT_ORIGIN[0] * c + 1e-9)), int(np.floor(BOOT_ORIGIN[1] * c + 1e-9))


def face_pictures(density):
    """panel, boot (the panel's pixels under the boot) and bootweight at one density."""
    cv = panel.draw(density)
    rgb = cv.rgb()
    ox, oy = boot_origin(cv.w)
    bw, bh = BOOT_SIZES[density - 1]
    crop = rgb[oy:oy + bh, ox:ox + bw]
    assert crop.shape == (bh, bw, 3), "boot picture must lie inside the panel"

    c = cv.w / float(ART_W)
    xs = (ox + np.arange(bw) + 0.5) / c
    ys = (oy + np.arange(bh) + 0.5) / c
    X, Y = np.meshgrid(xs, ys)
    wt = boot.weight(X, Y)
    wt[0, :] = wt[-1, :] = 0.0
    wt[:, 0] = wt[:, -1] = 0.0
    grey = np.rint(np.clip(wt, 0, 1) * 255).astype(np.uint8)
    return {"panel": rgb, "boot": crop, "bootweight": np.stack([grey, grey, grey], axis=-1)}


def loose_picture(job):
    name, density = job
    w, h = SIZES[name][density - 1]
    return name, density, DRAWERS[name](w, h)


def check_font():
    found = subprocess.run(["fc-match", FONT + ":bold", "family"], capture_output=True, text=True).stdout.strip()
    if found != FONT:
        sys.exit(f"the lettering needs the font '{FONT}' (found '{found}'): run tools/facegen/install-deps.sh")


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
    check_font()
    art_dir = os.path.join(root, "art")
    kit_dir = os.path.join(root, "common", "art")
    os.makedirs(art_dir, exist_ok=True)
    os.makedirs(kit_dir, exist_ok=True)

    def picture_path(name, density):
        return os.path.join(kit_dir if name in KIT_PICTURES else art_dir, f"{name}@{density}x.png")

    with ProcessPoolExecutor() as pool:
        faces = pool.map(face_pictures, (1, 2, 3))
        loose = pool.map(loose_picture, [(n, d) for n in SIZES for d in (1, 2, 3)])
        for density, pictures in zip((1, 2, 3), faces):
            for name, pixels in pictures.items():
                write_png(picture_path(name, density), pixels)
        for name, density, pixels in loose:
            write_png(picture_path(name, density), pixels)

    for path, text in documents.documents(root):
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)


if __name__ == "__main__":
    main()
