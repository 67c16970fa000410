"""The loose pictures drawn over the panel: knob, knob shadow, lever, heater tab, keys and the maker's badge.

Each is drawn in its own art-pixel box (the rectangle the face stretches it into) at the picture's pixel size.
"""

import math

import cairo
import numpy as np

from canvas import Canvas, colour, gradient, rounded, smoothstep
from rig import KNOB_ANCHOR, KNOB_ART, KNOB_RADIUS, LEVER_ART, SHADOW_ART, TAB_ART, TAB_CENTRE

LIGHT = np.array([-0.48, -0.62, 0.62]); LIGHT /= np.linalg.norm(LIGHT)
HALF = LIGHT + np.array([0.0, 0.0, 1.0]); HALF /= np.linalg.norm(HALF)
IVORY = np.array([0.96, 0.905, 0.78])
ORANGE = 0xFF7A3D

LEVER_RADIUS = 18.0
# The face stretches the lever picture from the knob to 14 art pixels below the boot's mouth: 71 to 230 art pixels
# in all, depending on the gear. Over the picture's last LEVER_END_FADE art pixels (so over the same share of
# whatever length is drawn) the rod fades out, and its lower end sinks into the dark of the mouth instead of ending
# square. In gears 2 and R, the shortest lever whose end shows, the fade covers the 14 pixels below the mouth; in
# gears 1 and 5 it begins 13 pixels above the mouth, where the face's shading already darkens the rod.
LEVER_END_FADE = 9.0
KEY_ART = (122.0, 154.0)
LOGO_ART = 94.0


def _dot(nx, ny, nz, v):
    return nx * v[0] + ny * v[1] + nz * v[2]


def knob(w, h):
    """A glossy ivory ball with the shift pattern engraved round its top."""
    cv = Canvas(w, h, *KNOB_ART)
    X, Y = cv.grid()
    ax, ay = KNOB_ANCHOR
    dx, dy = (X - ax) / KNOB_RADIUS, (Y - ay) / KNOB_RADIUS
    r = np.sqrt(dx * dx + dy * dy)
    nz = np.sqrt(np.clip(1.0 - r * r, 0.0, 1.0))
    ndl = _dot(dx, dy, nz, LIGHT)
    wrap = np.clip((ndl + 0.35) / 1.35, 0.0, 1.0)
    ndh = np.clip(_dot(dx, dy, nz, HALF), 0.0, 1.0)
    rgb = IVORY[None, None, :] * (0.15 + 0.79 * wrap ** 1.4)[..., None]
    # Warm bounce from the panel on the lower right, a cooler sky on the upper left rim.
    fresnel = (1.0 - nz) ** 3
    lower_right = np.clip((dx + dy) * 0.8 + 0.2, 0.0, 1.0)
    rgb += (fresnel * lower_right)[..., None] * np.array([0.30, 0.22, 0.15])
    rgb += (fresnel * (1 - lower_right))[..., None] * np.array([0.10, 0.11, 0.13])
    # A broad sheen and a small bright window reflection, both toward the light.
    rgb += (ndh ** 24 * 0.22 + ndh ** 420 * 0.9)[..., None]
    alpha = np.clip((1.0 - r) * KNOB_RADIUS / cv.pixel_size() + 0.5, 0.0, 1.0)
    cv.paint_layer(rgb, alpha)

    # Engraved H round the pole: drawn on the tangent plane at the top and pressed onto the sphere.
    c = cv.ctx
    cos60, sin60 = 0.5, math.sqrt(3) / 2

    def on_ball(u, v):
        n = math.sqrt(u * u + v * v + KNOB_RADIUS * KNOB_RADIUS)
        px, py, pz = KNOB_RADIUS * u / n, KNOB_RADIUS * v / n, KNOB_RADIUS * KNOB_RADIUS / n
        return ax + px, ay - (cos60 * pz + sin60 * py)

    def polyline(points):
        for i, (u, v) in enumerate(points):
            x, y = on_ball(u, v)
            (c.move_to if i == 0 else c.line_to)(x, y)

    def steps(u0, v0, u1, v1, n=12):
        return [(u0 + (u1 - u0) * k / n, v0 + (v1 - v0) * k / n) for k in range(n + 1)]

    def pattern():
        for u in (-24.0, 0.0, 24.0):
            polyline(steps(u, 22.0, u, -22.0))
        polyline(steps(-24.0, 0.0, 24.0, 0.0))

    c.set_line_cap(cairo.LINE_CAP_ROUND)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    for ox, oy, width, rgba in ((0.8, 1.0, 5.0, (1, 1, 1, 0.45)), (0, 0, 4.2, (0.30, 0.26, 0.22, 0.85))):
        c.save()
        c.translate(ox, oy)
        pattern()
        c.set_line_width(width)
        c.set_source_rgba(*rgba)
        c.stroke()
        c.restore()
    for (u, v), label in zip(((-24, 31), (0, 31), (24, 31), (-24, -33), (0, -33), (24, -33)), "135" "24R"):
        x, y = on_ball(u, v)
        c.save()
        c.translate(x, y)
        c.scale(1.0, 0.86)
        cv.text_box_centre(label, 0, 0, 13.5)
        c.set_source_rgba(0.30, 0.26, 0.22, 0.85)
        c.fill()
        c.restore()
    return cv.rgba()


def knob_shadow(w, h):
    """The soft shadow the ball throws on the boot below and behind it."""
    cv = Canvas(w, h, *SHADOW_ART)
    X, Y = cv.grid()
    d = np.sqrt(((X - 130.0) / 122.0) ** 2 + ((Y - 100.0) / 92.0) ** 2)
    alpha = 0.72 * (1.0 - smoothstep(0.0, 1.0, d)) ** 1.6
    cv.paint_layer(np.zeros((h, w, 3)) + np.array([0.02, 0.015, 0.01]), alpha)
    return cv.rgba()


def lever(w, h):
    """A chrome rod seen across its width, fading out at its lower end; the face stretches it lengthwise."""
    cv = Canvas(w, h, *LEVER_ART)
    X, Y = cv.grid()
    u = (X - LEVER_ART[0] / 2) / LEVER_RADIUS
    nz = np.sqrt(np.clip(1.0 - u * u, 0.0, 1.0))
    env = (0.16 + 0.95 * np.exp(-((u + 0.42) / 0.16) ** 2) + 0.32 * np.exp(-((u - 0.58) / 0.13) ** 2)
           + 0.18 * np.exp(-((u + 0.05) / 0.35) ** 2) - 0.10 * np.exp(-((u - 0.15) / 0.12) ** 2))
    env *= 0.55 + 0.45 * nz
    rgb = np.stack([env * 0.97, env * 0.97, env * 1.0], axis=-1)
    rgb += (np.clip(u - 0.6, 0, 1) * 0.5)[..., None] * np.array([0.25, 0.17, 0.10])   # warm panel bounce
    alpha = np.clip((1.0 - np.abs(u)) * LEVER_RADIUS / cv.pixel_size() + 0.5, 0.0, 1.0)
    alpha *= smoothstep(LEVER_ART[1], LEVER_ART[1] - LEVER_END_FADE, Y)
    cv.paint_layer(rgb, alpha)
    return cv.rgba()






def _soft_shadow(cv, add_path, dx, dy, radius, strength):
    m = cv.mask(add_path)
    cv.shade(cv.blurred(cv.shifted(m, dx, dy), radius) * strength)


def tab(w, h):
    """The heater slide's chrome cap, knurled on top, with the orange index line on its centre."""
    cv = Canvas(w, h, *TAB_ART)
    c = cv.ctx
    left, right = TAB_CENTRE - 23.0, TAB_CENTRE + 23.0
    body = lambda ctx: rounded(ctx, left, 14, right - left, 96, 9)
    _soft_shadow(cv, body, 4, 6, 4, 0.8)

    # Front face, darker and turned away from the light.
    rounded(c, left, 62, right - left, 48, 8)
    c.set_source(gradient(0, 62, 0, 110, [(0, (0.58, 0.57, 0.55, 1)), (1, (0.26, 0.25, 0.24, 1))]))
    c.fill()
    rounded(c, left, 62, right - left, 48, 8)
    c.set_source(gradient(left, 0, right, 0, [(0, (1, 1, 1, 0.16)), (0.3, (1, 1, 1, 0)), (0.85, (0, 0, 0, 0)),
                                               (1, (0, 0, 0, 0.3))]))
    c.fill()

    # Top face: satin chrome with grip ridges.
    top = lambda ctx: rounded(ctx, left, 14, right - left, 54, 9)
    top(c)
    c.set_source(gradient(left, 14, right, 68, [(0, (0.97, 0.96, 0.93, 1)), (0.55, (0.74, 0.73, 0.70, 1)),
                                                 (1, (0.55, 0.54, 0.52, 1))]))
    c.fill()
    for i in range(6):
        y = 23.0 + i * 7.0
        c.move_to(left + 5, y + 1.0); c.line_to(right - 5, y + 1.0)
        c.set_line_width(1.6); c.set_source_rgba(1, 1, 1, 0.55); c.stroke()
        c.move_to(left + 5, y); c.line_to(right - 5, y)
        c.set_line_width(1.6); c.set_source_rgba(0.2, 0.19, 0.18, 0.55); c.stroke()
    top(c)
    c.set_line_width(1.6)
    c.set_source(gradient(left, 14, right, 68, [(0, (1, 1, 1, 0.8)), (1, (0.1, 0.1, 0.1, 0.5))]))
    c.stroke()
    c.move_to(left + 6, 67.5); c.line_to(right - 6, 67.5)
    c.set_line_width(1.4); c.set_source_rgba(1, 1, 1, 0.6); c.stroke()

    # Index line over top and front.
    c.set_line_cap(cairo.LINE_CAP_ROUND)
    c.move_to(TAB_CENTRE, 18); c.line_to(TAB_CENTRE, 105)
    c.set_line_width(4.0)
    c.set_source_rgba(*colour(ORANGE))
    c.stroke()
    c.move_to(TAB_CENTRE - 0.8, 18); c.line_to(TAB_CENTRE - 0.8, 64)
    c.set_line_width(1.2)
    c.set_source_rgba(1, 0.9, 0.8, 0.55)
    c.stroke()
    return cv.rgba()


def _key(w, h, top_y, top_h, front_h, darkness, shadow):
    cv = Canvas(w, h, *KEY_ART)
    c = cv.ctx
    left, right = 13.0, 109.0
    front_y = top_y + top_h - 10
    body = lambda ctx: rounded(ctx, left, top_y, right - left, front_y + front_h - top_y, 10)
    if shadow > 0:
        _soft_shadow(cv, body, 3, 7, 5, shadow)
    k = darkness

    # Front face: ivory bakelite turned down, shading into the well.
    rounded(c, left, front_y, right - left, front_h, 9)
    c.set_source(gradient(0, front_y, 0, front_y + front_h, [(0, (0.80 * k, 0.76 * k, 0.67 * k, 1)),
                                                             (1, (0.50 * k, 0.46 * k, 0.40 * k, 1))]))
    c.fill()
    rounded(c, left, front_y, right - left, front_h, 9)
    c.set_source(gradient(left, 0, right, 0, [(0, (1, 1, 1, 0.14)), (0.18, (1, 1, 1, 0)), (0.8, (0, 0, 0, 0)),
                                               (1, (0, 0, 0, 0.32))]))
    c.fill()

    # Top face, lit, with a shallow finger dish.
    top = lambda ctx: rounded(ctx, left, top_y, right - left, top_h, 11)
    top(c)
    c.set_source(gradient(left, top_y, right, top_y + top_h, [(0, (0.99 * k, 0.96 * k, 0.89 * k, 1)),
                                                               (1, (0.84 * k, 0.80 * k, 0.71 * k, 1))]))
    c.fill()
    # A slightly hollowed top: a soft shadow under the far rim, a sheen along the near half.
    top(c)
    c.set_source(gradient(0, top_y, 0, top_y + top_h, [(0, (0.3, 0.24, 0.15, 0.0)), (0.12, (0.3, 0.24, 0.15, 0.14)),
                                                        (0.45, (1, 1, 1, 0.0)), (0.78, (1, 1, 1, 0.16)),
                                                        (1, (1, 1, 1, 0.0))]))
    c.fill()
    top(c)
    c.set_line_width(1.8)
    c.set_source(gradient(left, top_y, right, top_y + top_h, [(0, (1, 1, 1, 0.9)), (0.6, (1, 1, 1, 0.1)),
                                                               (1, (0, 0, 0, 0.25))]))
    c.stroke()
    # The rounded front edge of the top catches the light.
    c.move_to(left + 9, top_y + top_h - 1.5); c.line_to(right - 9, top_y + top_h - 1.5)
    c.set_line_width(2.0); c.set_source_rgba(1, 0.98, 0.93, 0.55 * k); c.stroke()
    return cv.rgba()


def key_up(w, h):
    """A radio key standing proud: a tall lit top over a long front face, with a deep shadow."""
    return _key(w, h, top_y=8.0, top_h=60.0, front_h=74.0, darkness=1.0, shadow=0.75)


def key_down(w, h):
    """The same key pushed in: its top sits lower, little of the front shows, and it falls into the well's shade."""
    return _key(w, h, top_y=36.0, top_h=60.0, front_h=30.0, darkness=0.84, shadow=0.35)


def logo(w, h):
    """The maker's round enamel badge: a chrome bezel round red enamel and an ivory P."""
    cv = Canvas(w, h, LOGO_ART, LOGO_ART)
    c = cv.ctx
    cx = cy = LOGO_ART / 2
    R = LOGO_ART / 2 - 1.0
    c.new_sub_path(); c.arc(cx, cy, R, 0, 2 * math.pi)
    c.set_source(gradient(cx - R, cy - R, cx + R, cy + R, [(0, (0.97, 0.96, 0.93, 1)), (0.45, (0.62, 0.61, 0.58, 1)),
                                                             (0.55, (0.40, 0.39, 0.37, 1)), (1, (0.78, 0.76, 0.72, 1))]))
    c.fill()
    c.new_sub_path(); c.arc(cx, cy, R - 6.5, 0, 2 * math.pi)
    c.set_source(gradient(cx - R, cy - R, cx + R, cy + R, [(0, (0.25, 0.24, 0.22, 1)), (1, (0.92, 0.9, 0.86, 1))]))
    c.fill()
    c.new_sub_path(); c.arc(cx, cy, R - 8.0, 0, 2 * math.pi)
    enamel = cairo.RadialGradient(cx - 12, cy - 14, 4, cx, cy, R)
    enamel.add_color_stop_rgba(0, 0.78, 0.16, 0.12, 1)
    enamel.add_color_stop_rgba(1, 0.40, 0.06, 0.05, 1)
    c.set_source(enamel)
    c.fill()
    c.new_sub_path(); c.arc(cx, cy, R - 13.5, 0, 2 * math.pi)
    c.set_line_width(1.6); c.set_source_rgba(0.95, 0.88, 0.72, 0.8); c.stroke()
    c.save(); c.translate(0.8, 1.2)
    cv.text_box_centre("P", cx + 1.0, cy, 44); c.set_source_rgba(0.1, 0.0, 0.0, 0.6); c.fill()
    c.restore()
    cv.text_box_centre("P", cx + 1.0, cy, 44)
    c.set_source_rgba(*colour(0xF2E9DC)); c.fill()
    # Glass-like gloss over the enamel.
    c.save()
    c.new_sub_path(); c.arc(cx, cy, R - 8.0, 0, 2 * math.pi); c.clip()
    c.translate(cx - 6, cy - 16); c.scale(1.0, 0.62)
    c.new_sub_path(); c.arc(0, 0, 30, 0, 2 * math.pi)
    gloss = cairo.RadialGradient(0, -8, 2, 0, 0, 30)
    gloss.add_color_stop_rgba(0, 1, 1, 1, 0.42)
    gloss.add_color_stop_rgba(1, 1, 1, 1, 0.0)
    c.set_source(gloss); c.fill()
    c.restore()
    return cv.rgba()
