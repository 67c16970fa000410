"""The whole face (the "panel" picture): enamel console, heater scale, key bank, gate plate, boot and lettering."""

import math

import cairo
import numpy as np

import boot
from canvas import Canvas, blur, colour, gradient, noise, rounded, smoothstep, upsampled
from rig import (ART_H, ART_W, DESIGN_H, DESIGN_TO_ART, DESIGN_W, GATE_BAR, GATE_BOTTOM, GATE_PLATE, GATE_TOP, GATE_X,
                 GROOVE_WIDTH, HEATER_RECESS, HEATER_RECESS_CORNER, KEY_AREAS, LOGO_CENTRE, LOGO_RADIUS, PRINT_AREAS,
                 PRINT_SIZE, TRACK_LEFT, TRACK_RIGHT)

BACKGROUND = 0x1F1D1B
IVORY = 0xF2E9DC
SECONDARY = 0x9A918A
COLD, WARM, HOT = 0x3D7FD9, 0xD9C9A8, 0xE0442E

KEY_BANK = (870.0, 100.0, 330.0, 186.0)




def _drop_shadow(cv, add_path, box, dx, dy, radius, strength):
    win = cv.window(box, abs(dx) + abs(dy) + 4 * radius)
    m = cv.mask(add_path, win=win)
    cv.shade(cv.blurred(cv.shifted(m, dx, dy), radius) * strength, win=win)


def _inner_shadow(cv, add_path, box, dx, dy, radius, strength):
    win = cv.window(box, abs(dx) + abs(dy) + 4 * radius)
    m = cv.mask(add_path, win=win)
    outside_shifted = 1.0 - cv.shifted(m, dx, dy)
    cv.shade(m * np.clip(cv.blurred(outside_shifted, radius), 0, 1) * strength, win=win)


def _brushed_metal(cv, add_path, seed, base_tl, base_br, box):
    """Satin aluminium: a diagonal light gradient with fine horizontal brushing."""
    win = cv.window(box, 2.0)
    m = cv.mask(add_path, win=win)
    X, Y = cv.grid(win)
    x, y, w, h = box
    t = np.clip(((X - x) / w * 0.55 + (Y - y) / h * 0.45), 0.0, 1.0)
    base = np.array(base_tl)[None, None, :] * (1 - t[..., None]) + np.array(base_br)[None, None, :] * t[..., None]
    streaks = blur(noise(m.shape[0], m.shape[1], seed, 0), 30 * cv.sx, axes=(1,))
    streaks = streaks / max(streaks.std(), 1e-9)
    sheen = np.exp(-(((X - x) / w - (Y - y) / h * 0.6 - 0.15) / 0.22) ** 2) * 0.10
    lum = 1.0 + 0.035 * streaks + sheen
    cv.paint_layer(base * lum[..., None], m, win)


def _bevel(cv, add_path, width, light_alpha, dark_alpha, box):
    x, y, w, h = box
    c = cv.ctx
    add_path(c)
    c.set_line_width(width)
    c.set_source(gradient(x, y, x + w, y + h, [(0.0, (1, 1, 1, light_alpha)), (0.5, (1, 1, 1, 0.0)),
                                                       (0.5, (0, 0, 0, 0.0)), (1.0, (0, 0, 0, dark_alpha))]))
    c.stroke()


def _screw(cv, x, y, r, angle):
    c = cv.ctx
    c.save()
    cv.ellipse(x + 1.2, y + 1.6, r + 1.0, r + 1.0)
    c.set_source_rgba(0, 0, 0, 0.45)
    c.fill()
    cv.ellipse(x, y, r, r)
    g = cairo.RadialGradient(x - r * 0.4, y - r * 0.45, r * 0.1, x, y, r * 1.05)
    g.add_color_stop_rgba(0.0, 0.93, 0.92, 0.89, 1)
    g.add_color_stop_rgba(0.6, 0.62, 0.60, 0.57, 1)
    g.add_color_stop_rgba(1.0, 0.32, 0.31, 0.29, 1)
    c.set_source(g)
    c.fill()
    # Cross slot, lit on its lower-right wall.
    for a in (angle, angle + math.pi / 2):
        dx, dy = math.cos(a) * r * 0.72, math.sin(a) * r * 0.72
        c.set_line_cap(cairo.LINE_CAP_ROUND)
        c.set_line_width(r * 0.28)
        c.move_to(x - dx + 0.5, y - dy + 0.6); c.line_to(x + dx + 0.5, y + dy + 0.6)
        c.set_source_rgba(1, 1, 1, 0.35); c.stroke()
        c.move_to(x - dx, y - dy); c.line_to(x + dx, y + dy)
        c.set_source_rgba(0.12, 0.11, 0.10, 0.9); c.stroke()
    c.restore()


def _enamel(cv):
    c = cv.ctx
    c.set_source_rgba(*colour(BACKGROUND))
    c.paint()
    face = lambda ctx: rounded(ctx, 8, 8, ART_W - 16, ART_H - 16, 40)
    face(c)
    c.set_source(gradient(0, 0, ART_W, ART_H, [(0.0, colour(0x37322D)), (0.55, colour(0x2A2724)),
                                                       (1.0, colour(0x23201D))]))
    c.fill()

    # Fine leather grain and a soft mottle, then a vignette that keeps the eye on the stick.
    X, Y = cv.grid()
    grain = noise(cv.h, cv.w, 11, 0.9 * cv.sx)
    mottle = upsampled(noise(cv.h // 8, cv.w // 8, 12, 26 * cv.sx / 8), cv.h, cv.w)
    d = np.sqrt(((X - 720) / 930.0) ** 2 + ((Y - 600) / 640.0) ** 2)
    vignette = 1.0 - 0.42 * smoothstep(0.35, 1.25, d)
    factor = (1.0 + 0.022 * grain + 0.03 * mottle) * vignette
    rgb = cv.rgb().astype(np.float64) / 255.0
    cv.paint_layer(rgb * factor[..., None], np.ones_like(factor))

    _bevel(cv, lambda ctx: rounded(ctx, 9.5, 9.5, ART_W - 19, ART_H - 19, 38.5), 3.0, 0.16, 0.5,
           (0, 0, ART_W, ART_H))




CONSOLE_PAD = (424.0, 552.0, 772.0, 452.0)


def _console_pad(cv):
    """A padded leather panel round the stick and the gate, double-stitched, standing a little proud."""
    c = cv.ctx
    x, y, w, h = CONSOLE_PAD
    pad = lambda ctx: rounded(ctx, x, y, w, h, 34)
    _drop_shadow(cv, pad, CONSOLE_PAD, 3, 5, 6, 0.55)
    pad(c)
    c.set_source(gradient(x, y, x + w, y + h, [(0, (1, 0.93, 0.85, 0.06)), (1, (0, 0, 0, 0.10))]))
    c.fill()
    _inner_shadow(cv, pad, CONSOLE_PAD, -3, -4, 6, 0.22)   # the padding rounds off toward the lower right
    _bevel(cv, lambda ctx: rounded(ctx, x + 1, y + 1, w - 2, h - 2, 33), 2.0, 0.14, 0.35, CONSOLE_PAD)

    # Stitches: short thread dashes, each with a hair of shadow and a sunken hole at both ends.
    inset = 13.0
    stitch = lambda ctx: rounded(ctx, x + inset, y + inset, w - 2 * inset, h - 2 * inset, 34 - inset)
    c.save()
    c.set_dash([9.0, 5.0])
    c.set_line_cap(cairo.LINE_CAP_BUTT)
    c.translate(0.6, 1.0)
    stitch(c)
    c.set_line_width(2.6)
    c.set_source_rgba(0, 0, 0, 0.55)
    c.stroke()
    c.translate(-0.6, -1.0)
    stitch(c)
    c.set_line_width(2.2)
    c.set_source_rgba(0.62, 0.55, 0.46, 0.9)
    c.stroke()
    c.restore()


def _heater(cv):
    c = cv.ctx
    x, y, w, h = HEATER_RECESS
    recess = lambda ctx: rounded(ctx, x, y, w, h, HEATER_RECESS_CORNER)
    recess(c)
    c.set_source(gradient(x, y, x, y + h, [(0, colour(0x1A1816)), (1, colour(0x201D1B))]))
    c.fill()
    _inner_shadow(cv, recess, HEATER_RECESS, 5, 7, 7, 0.75)
    recess(c)
    c.set_line_width(2.0)
    c.set_source(gradient(x, y, x + w * 0.3, y + h, [(0, (0, 0, 0, 0.5)), (1, (1, 0.95, 0.88, 0.13))]))
    c.stroke()

    # The slot the tab rides in.
    slot = lambda ctx: rounded(ctx, 220, 182, 555, 15, 7.5)
    slot(c)
    c.set_source_rgba(*colour(0x070606))
    c.fill()
    _inner_shadow(cv, slot, (220, 182, 555, 15), 2, 3, 2.5, 0.9)
    c.move_to(226, 197.6); c.line_to(769, 197.6)
    c.set_line_width(1.6)
    c.set_source_rgba(1, 0.95, 0.88, 0.16)
    c.stroke()

    # The heater scale: cold blue through pale warm to hot red.
    strip = lambda ctx: rounded(ctx, TRACK_LEFT - 4, 212, TRACK_RIGHT - TRACK_LEFT + 8, 10, 5)
    strip(c)
    c.set_source(gradient(TRACK_LEFT, 0, TRACK_RIGHT, 0, [(0, colour(COLD)), (0.5, colour(WARM)),
                                                                 (1, colour(HOT))]))
    c.fill_preserve()
    c.set_source(gradient(0, 212, 0, 222, [(0, (1, 1, 1, 0.28)), (0.5, (1, 1, 1, 0.0)),
                                                  (1, (0, 0, 0, 0.25))]))
    c.fill_preserve()
    c.set_line_width(1.2)
    c.set_source_rgba(0, 0, 0, 0.55)
    c.stroke()

    for i in range(11):
        tx = TRACK_LEFT + i * (TRACK_RIGHT - TRACK_LEFT) / 10
        major = i in (0, 5, 10)
        c.move_to(tx, 228)
        c.line_to(tx, 243 if major else 236)
        c.set_line_width(3.0 if major else 2.0)
        c.set_source_rgba(*colour(IVORY, 0.85 if major else 0.5))
        c.stroke()

    _printed(cv, "COLD", TRACK_LEFT - 2, 265, 19, "left", 2.5, _mix(COLD, 0xFFFFFF, 0.25))
    _printed(cv, "HOT", TRACK_RIGHT + 2, 265, 19, "right", 2.5, _mix(HOT, 0xFFFFFF, 0.2))
    _printed(cv, "ECHO BLEND", x + 6, y - 13, 20, "left", 3.5, SECONDARY)


def _mix(a, b, t):
    ca, cb = colour(a), colour(b)
    r, g, bl = [ca[i] + (cb[i] - ca[i]) * t for i in range(3)]
    return (int(r * 255) << 16) | (int(g * 255) << 8) | int(bl * 255)


def _printed(cv, text, x, y, size, align, spacing, argb, alpha=1.0):
    """Lettering printed on the enamel: a hair of shadow below it keeps it crisp on the dark ground."""
    c = cv.ctx
    c.save()
    c.translate(0.0, 1.4)
    cv.text_path(text, x, y, size, align, spacing)
    c.set_source_rgba(0, 0, 0, 0.5 * alpha)
    c.fill()
    c.restore()
    cv.text_path(text, x, y, size, align, spacing)
    c.set_source_rgba(*colour(argb, alpha))
    c.fill()


def _key_bank(cv):
    c = cv.ctx
    x, y, w, h = KEY_BANK
    plate = lambda ctx: rounded(ctx, x, y, w, h, 18)
    _drop_shadow(cv, plate, KEY_BANK, 6, 9, 9, 0.7)
    _brushed_metal(cv, plate, 21, (0.80, 0.78, 0.75), (0.52, 0.50, 0.47), KEY_BANK)
    _bevel(cv, lambda ctx: rounded(ctx, x + 1.2, y + 1.2, w - 2.4, h - 2.4, 17), 2.4, 0.7, 0.45, KEY_BANK)

    for kx, ky, kw, kh in KEY_AREAS:
        well = lambda ctx, kx=kx: rounded(ctx, kx + 5, ky + 2, kw - 10, kh - 6, 9)
        # A bright chamfer round each opening, then the dark well itself.
        rounded(c, kx + 2, ky - 1, kw - 4, kh, 11)
        c.set_source(gradient(kx, ky, kx + kw, ky + kh, [(0, (0, 0, 0, 0.45)), (1, (1, 1, 1, 0.55))]))
        c.fill()
        well(c)
        c.set_source_rgba(*colour(0x0C0B0A))
        c.fill()
        _inner_shadow(cv, well, (kx, ky, kw, kh), 3, 5, 5, 0.9)

    for (kx, ky, kw, kh), word in zip(KEY_AREAS, ("INSERT", "SEND")):
        _printed(cv, word, kx + kw / 2, 318, 19, "centre", 3.5, IVORY)

    for sx, sy in ((x + 16, y + h / 2), (x + w - 16, y + h / 2)):
        _screw(cv, sx, sy, 7.0, 0.5)


def _print_centre(label):
    px, py = PRINT_AREAS[label]
    return (px + PRINT_SIZE / 2) * DESIGN_TO_ART, (py + PRINT_SIZE / 2) * DESIGN_TO_ART


def _gate_path(ctx):
    for i in range(3):
        ctx.move_to(GATE_X[i], GATE_TOP[i])
        ctx.line_to(GATE_X[i], GATE_BOTTOM[i])
    ctx.move_to(GATE_X[0], GATE_BAR)
    ctx.line_to(GATE_X[2], GATE_BAR)


def _gate_plate(cv):
    c = cv.ctx
    x, y, w, h = GATE_PLATE
    plate = lambda ctx: rounded(ctx, x, y, w, h, 26)
    _drop_shadow(cv, plate, GATE_PLATE, 7, 10, 10, 0.75)
    _brushed_metal(cv, plate, 31, (0.84, 0.82, 0.79), (0.55, 0.53, 0.50), GATE_PLATE)
    _bevel(cv, lambda ctx: rounded(ctx, x + 1.2, y + 1.2, w - 2.4, h - 2.4, 25), 2.4, 0.75, 0.5, GATE_PLATE)

    # The engraved H: a lit lower-right lip, a shadowed upper-left wall, a dark floor.
    groove = float(GROOVE_WIDTH)
    c.set_line_cap(cairo.LINE_CAP_ROUND)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    for dx, dy, width, rgba in ((1.3, 1.5, groove + 1.0, (1, 1, 1, 0.6)), (-0.9, -1.0, groove, (0, 0, 0, 0.45)),
                                (0, 0, groove - 1.0, colour(0x1B1917))):
        c.save()
        c.translate(dx, dy)
        _gate_path(c)
        c.set_line_width(width)
        c.set_source_rgba(*rgba)
        c.stroke()
        c.restore()
    win = cv.window(GATE_PLATE)
    m = cv.mask(_gate_path, stroke_width=groove - 1.0, win=win)
    inner = m * np.clip(cv.blurred(1.0 - cv.shifted(m, 3.0, 3.5), 2.5), 0, 1)
    cv.shade(inner * 0.8, win=win)

    for label in ("1", "3", "5", "2", "4", "R"):
        cx, cy = _print_centre(label)
        c.save()
        c.translate(0.9, 1.1)
        cv.text_box_centre(label, cx, cy, 42)
        c.set_source_rgba(1, 1, 1, 0.55)
        c.fill()
        c.restore()
        cv.text_box_centre(label, cx, cy, 42)
        c.set_source_rgba(*colour(0x1E1C1A))
        c.fill()

    for sx, sy in ((x + 17, y + 17), (x + w - 17, y + 17), (x + 17, y + h - 17), (x + w - 17, y + h - 17)):
        _screw(cv, sx, sy, 7.5, 0.35 + sx * 0.01)


def _boot(cv):
    win = cv.window((440.0, 580.0, 490.0, ART_H - 580.0))
    X, Y = cv.grid(win)
    cv.shade(cv.blurred(cv.shifted(boot.shadow_mask(X, Y), 10, 15), 13) * 0.8, win=win)
    rgb, cov = boot.render(X, Y, cv.pixel_size())
    cv.paint_layer(rgb, cov, win)


def _name_plate(cv):
    c = cv.ctx
    # Chrome block letters with a small shadow: the product's name, quiet, off to the side.
    c.save()
    c.translate(2.0, 3.0)
    cv.text_path("TARNWICK", 74, 930, 50, "left", 9)
    c.set_source_rgba(0, 0, 0, 0.7)
    c.fill()
    c.restore()
    cv.text_path("TARNWICK", 74, 930, 50, "left", 9)
    c.set_source(gradient(0, 894, 0, 930, [(0.0, colour(0xEEE9E0)), (0.48, colour(0xB9B2A7)),
                                                  (0.52, colour(0x8A847B)), (1.0, colour(0xD8D1C5))]))
    c.fill()
    _printed(cv, "VOCAL DELAY", 77, 968, 18, "left", 7.0, SECONDARY)


def _logo_seat(cv):
    cx, cy = LOGO_CENTRE
    seat = lambda ctx: (ctx.new_sub_path(), ctx.arc(cx, cy, LOGO_RADIUS + 3, 0, 2 * math.pi))
    _drop_shadow(cv, seat, (cx - 60, cy - 60, 120, 120), 3, 4, 5, 0.6)
    c = cv.ctx
    c.new_sub_path()
    c.arc(cx, cy, LOGO_RADIUS + 4.5, 0, 2 * math.pi)
    c.set_line_width(2.0)
    c.set_source(gradient(cx - 50, cy - 50, cx + 50, cy + 50, [(0, (0, 0, 0, 0.5)), (1, (1, 0.95, 0.9, 0.2))]))
    c.stroke()


def draw(density):
    cv = Canvas(DESIGN_W * density, DESIGN_H * density, ART_W, ART_H)
    _enamel(cv)
    _console_pad(cv)
    _heater(cv)
    _key_bank(cv)
    _gate_plate(cv)
    _name_plate(cv)
    _logo_seat(cv)
    _boot(cv)
    return cv
