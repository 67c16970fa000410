"""Deterministic PNG writer: RGB (colour type 2) or RGBA (colour type 6), 8 bits, no ancillary chunks."""

import struct
import zlib

import numpy as np


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _filtered_rows(pixels):
    """Chooses, per row, the filter with the smallest sum of absolute residuals (the usual heuristic)."""
    h, w, ch = pixels.shape
    cur = pixels.reshape(h, w * ch).astype(np.int16)
    up = np.vstack([np.zeros((1, w * ch), np.int16), cur[:-1]])
    left = np.hstack([np.zeros((h, ch), np.int16), cur[:, :-ch]])
    upleft = np.hstack([np.zeros((h, ch), np.int16), up[:, :-ch]])

    p = left + up - upleft
    pa, pb, pc = np.abs(p - left), np.abs(p - up), np.abs(p - upleft)
    paeth = np.where((pa <= pb) & (pa <= pc), left, np.where(pb <= pc, up, upleft))

    candidates = [cur, cur - left, cur - up, cur - ((left + up) // 2), cur - paeth]
    residuals = [(c & 0xFF).astype(np.uint8) for c in candidates]
    costs = np.stack([np.abs(r.astype(np.int8).astype(np.int32)).sum(axis=1) for r in residuals])
    choice = np.argmin(costs, axis=0)

    out = bytearray()
    for y in range(h):
        out.append(int(choice[y]))
        out += residuals[choice[y]][y].tobytes()
    return bytes(out)


def write_png(path, pixels):
    """pixels: uint8 array h x w x 3 (RGB) or h x w x 4 (RGBA, straight alpha)."""
    h, w, ch = pixels.shape
    colour_type = {3: 2, 4: 6}[ch]
    header = struct.pack(">IIBBBBB", w, h, 8, colour_type, 0, 0, 0)
    data = zlib.compress(_filtered_rows(np.ascontiguousarray(pixels, np.uint8)), 9)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"IDAT", data) + _chunk(b"IEND", b""))
