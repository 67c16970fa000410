"""The rubber gear boot: a bellows cone from a chrome trim ring on the panel up to the mouth round the lever.

Seen from the front and above, the cone's apex (the mouth) sits near the far edge of its base, so the folds are
broad in front and crowded behind. Shading is computed per pixel from a height field over the rings.
"""

import numpy as np

from canvas import noise, smoothstep
# Art space: the rubber's base ellipse (its top edge, art y 626, is where it meets the panel), the mouth's rolled lip
# and the dark hole the lever enters.
from rig import (BASE_CX, BASE_CY, BASE_RX, BASE_RY, HOLE_CX, HOLE_CY, HOLE_RX, HOLE_RY, MOUTH_CX, MOUTH_CY,
                 MOUTH_RX, MOUTH_RY)

TRIM_WIDTH = 14.0
FOLDS = 5

# Light from the upper left, a little in front.
LIGHT = np.array([-0.50, -0.62, 0.60]); LIGHT /= np.linalg.norm(LIGHT)
HALF = LIGHT + np.array([0.0, 0.0, 1.0]); HALF /= np.linalg.norm(HALF)


def _ring(t):
    return (BASE_CX + (MOUTH_CX - BASE_CX) * t, BASE_CY + (MOUTH_CY - BASE_CY) * t,
            BASE_RX + (MOUTH_RX - BASE_RX) * t, BASE_RY + (MOUTH_RY - BASE_RY) * t)


def ring_parameter(X, Y):
    """0 on the base ellipse, 1 on the mouth's lip; -1 outside the base; points inside the lip give 1."""
    def inside(t):
        cx, cy, rx, ry = _ring(t)
        return ((X - cx) / rx) ** 2 + ((Y - cy) / ry) ** 2 <= 1.0

    lo = np.zeros_like(X)
    hi = np.ones_like(X)
    for _ in range(24):
        mid = 0.5 * (lo + hi)
        ok = inside(mid)
        lo = np.where(ok, mid, lo)
        hi = np.where(ok, hi, mid)
    t = lo
    t = np.where(inside(np.ones_like(X)), 1.0, t)
    return np.where(inside(np.zeros_like(X)), t, -1.0)


def _ellipse_radius(X, Y, cx, cy, rx, ry):
    return np.sqrt(((X - cx) / rx) ** 2 + ((Y - cy) / ry) ** 2)


def weight(X, Y):
    """How far each point of the boot follows the lever: 0 at the trim, 1 over the folds round the mouth."""
    t = ring_parameter(X, Y)
    return np.where(t < 0, 0.0, smoothstep(0.10, 0.62, t))


def shadow_mask(X, Y):
    """Where the boot and its trim stand on the panel (for the cast shadow)."""
    q = _ellipse_radius(X, Y, BASE_CX, BASE_CY, BASE_RX + TRIM_WIDTH, BASE_RY + TRIM_WIDTH)
    return np.clip((1.0 - q) * BASE_RY * 0.5 + 0.5, 0.0, 1.0)


def _shade_rubber(nx, ny, nz, albedo, sheen):
    diffuse = np.clip(nx * LIGHT[0] + ny * LIGHT[1] + nz * LIGHT[2], 0.0, 1.0)
    specular = np.clip(nx * HALF[0] + ny * HALF[1] + nz * HALF[2], 0.0, 1.0) ** 9
    lum = albedo * (0.35 + 2.6 * diffuse) + sheen * specular
    return lum


def render(X, Y, pixel_art):
    """Colour (h x w x 3) and coverage (h x w) of the boot with its trim ring, for pixel centres X, Y."""
    t = ring_parameter(X, Y)

    # Height field: a cone rising toward the mouth with rounded bellows folds, shallower near the mouth.
    tc = np.clip(t, 0.0, 1.0)
    fold_amp = 20.0 * (1.0 - 0.55 * tc) * smoothstep(0.0, 0.05, tc) * (1.0 - smoothstep(0.93, 1.0, tc))
    # The folds behind the mouth are crowded and mostly hidden: keep them shallow there.
    _, ring_cy, _, ring_ry = _ring(tc)
    facing = np.clip((Y - ring_cy) / ring_ry, -1.0, 1.0)
    fold_amp = fold_amp * (0.3 + 0.7 * smoothstep(-0.95, 0.15, facing))
    phase = 2.0 * np.pi * FOLDS * tc
    ridge = 1.0 - np.abs(np.cos(0.5 * phase)) ** 1.6   # broad rounded crests, tight creases
    height = 110.0 * tc ** 0.8 + fold_amp * ridge
    gy, gx = np.gradient(height, pixel_art)
    slope = np.hypot(gx, gy)
    limit = np.where(slope > 2.2, 2.2 / np.maximum(slope, 1e-9), 1.0)
    gx, gy = gx * limit, gy * limit
    norm = np.sqrt(gx * gx + gy * gy + 1.0)
    nx, ny, nz = -gx / norm, -gy / norm, 1.0 / norm

    lum = _shade_rubber(nx, ny, nz, 0.07, 0.30)
    valley = (1.0 - ridge) ** 3 * smoothstep(0.0, 0.05, tc)
    lum = lum * (1.0 - 0.6 * valley)
    lum = lum * (0.45 + 0.55 * smoothstep(0.0, 0.07, tc))            # contact shadow at the trim

    # The mouth: a rolled lip round a dark hole.
    q = _ellipse_radius(X, Y, HOLE_CX, HOLE_CY, HOLE_RX, HOLE_RY)
    lip = (t >= 1.0) & (q > 1.0)
    qo = _ellipse_radius(X, Y, MOUTH_CX, MOUTH_CY, MOUTH_RX, MOUTH_RY)
    u = np.clip((q - 1.0) / np.maximum((q - 1.0) + (1.0 - qo), 1e-6), 0.0, 1.0)   # 0 at the hole, 1 at the lip's edge
    rxv, ryv = (X - HOLE_CX) / HOLE_RX ** 2, (Y - HOLE_CY) / HOLE_RY ** 2
    rl = np.maximum(np.hypot(rxv, ryv), 1e-9)
    angle = (u - 0.5) * np.pi * 0.95
    lnx, lny, lnz = rxv / rl * np.sin(angle), ryv / rl * np.sin(angle), np.cos(angle)
    lip_lum = _shade_rubber(lnx, lny, lnz, 0.06, 0.28) * (0.55 + 0.45 * smoothstep(0.0, 0.35, u))
    lum = np.where(lip, lip_lum, lum)

    hole = q <= 1.0
    depth = np.clip((Y - (HOLE_CY - HOLE_RY)) / (2 * HOLE_RY), 0.0, 1.0)
    hole_lum = 0.012 + 0.03 * (1.0 - depth) ** 2
    hole_edge = np.clip((1.0 - q) * HOLE_RY / pixel_art + 0.5, 0.0, 1.0)
    lum = np.where(hole, lum * (1 - hole_edge) + hole_lum * hole_edge, lum)

    # Moulded rubber is never perfectly smooth: a faint fine grain.
    lum = lum * (1.0 + 0.03 * noise(X.shape[0], X.shape[1], 41, 0.8 / pixel_art))
    rgb = np.stack([lum * 1.00, lum * 0.97, lum * 0.93], axis=-1)

    # Chrome trim ring round the base: a half-round bead, bright toward the light.
    qb = _ellipse_radius(X, Y, BASE_CX, BASE_CY, BASE_RX, BASE_RY)
    qt = _ellipse_radius(X, Y, BASE_CX, BASE_CY, BASE_RX + TRIM_WIDTH, BASE_RY + TRIM_WIDTH)
    inner_d = (qb - 1.0) * BASE_RY          # art px outside the rubber's edge (approximately)
    outer_d = (1.0 - qt) * (BASE_RY + TRIM_WIDTH)
    v = np.clip(inner_d / TRIM_WIDTH, 0.0, 1.0)
    rxv, ryv = (X - BASE_CX) / BASE_RX ** 2, (Y - BASE_CY) / BASE_RY ** 2
    rl = np.maximum(np.hypot(rxv, ryv), 1e-9)
    ang = (v - 0.5) * np.pi * 0.9
    tnx, tny, tnz = rxv / rl * np.sin(ang), ryv / rl * np.sin(ang), np.cos(ang)
    ndl = np.clip(tnx * LIGHT[0] + tny * LIGHT[1] + tnz * LIGHT[2], 0.0, 1.0)
    specular = np.clip(tnx * HALF[0] + tny * HALF[1] + tnz * HALF[2], 0.0, 1.0)
    chrome = 0.16 + 0.62 * ndl ** 2.5 + 0.55 * specular ** 40
    trim_rgb = np.stack([chrome * 1.0, chrome * 0.97, chrome * 0.92], axis=-1)
    # The rubber tucks under the ring: a dark seam on its inner edge.
    trim_rgb *= (0.55 + 0.45 * smoothstep(0.0, 0.18, v))[..., None]

    rubber_cov = np.clip((1.0 - qb) * BASE_RY / pixel_art + 0.5, 0.0, 1.0)[..., None]
    rgb = rgb * rubber_cov + trim_rgb * (1.0 - rubber_cov)
    coverage = np.clip(outer_d / pixel_art + 0.5, 0.0, 1.0)
    return rgb, coverage
