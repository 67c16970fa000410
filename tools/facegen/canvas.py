"""A picture being drawn: a cairo ARGB surface addressed in art pixels, with numpy access to its pixels.

Every picture is drawn at its own pixel size; sx and sy are its pixels per art pixel along each axis, so the
same drawing code produces each density at full resolution instead of scaling one.
"""

import math

import cairo
import numpy as np

FONT = "URW Gothic"


class Canvas:
    def __init__(self, width_px, height_px, art_width, art_height):
        self.w, self.h = width_px, height_px
        self.sx = width_px / art_width
        self.sy = height_px / art_height
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width_px, height_px)
        self.ctx = cairo.Context(self.surface)
        self.ctx.scale(self.sx, self.sy)
        options = cairo.FontOptions()
        options.set_antialias(cairo.ANTIALIAS_GRAY)
        options.set_hint_style(cairo.HINT_STYLE_NONE)
        options.set_hint_metrics(cairo.HINT_METRICS_OFF)
        self.ctx.set_font_options(options)

    # --- pixels -------------------------------------------------------------------------------------

    def grid(self, win=None):
        """Art-space coordinates of every pixel centre (of the picture, or of a window): (X, Y)."""
        rows, cols = win if win is not None else (slice(0, self.h), slice(0, self.w))
        xs = (np.arange(cols.start, cols.stop) + 0.5) / self.sx
        ys = (np.arange(rows.start, rows.stop) + 0.5) / self.sy
        return np.meshgrid(xs, ys)

    def pixel_size(self):
        """One pixel in art units (the finer axis): the width of an anti-aliased edge."""
        return 1.0 / max(self.sx, self.sy)

    def window(self, box, pad=0.0):
        """Pixel rows and columns (two slices) covering an art-space box (x, y, w, h) grown by pad."""
        x, y, w, h = box
        x0 = max(0, int(np.floor((x - pad) * self.sx)))
        y0 = max(0, int(np.floor((y - pad) * self.sy)))
        x1 = min(self.w, int(np.ceil((x + w + pad) * self.sx)))
        y1 = min(self.h, int(np.ceil((y + h + pad) * self.sy)))
        return slice(y0, y1), slice(x0, x1)

    def paint_layer(self, rgb, alpha, win=None):
        """Composites a straight-alpha float layer (rgb ... x 3, alpha, 0..1) over the picture, or over a window."""
        rows, cols = win if win is not None else (slice(0, self.h), slice(0, self.w))
        lh, lw = alpha.shape
        a = np.clip(alpha, 0.0, 1.0)[..., None]
        premul = np.clip(rgb, 0.0, 1.0) * a
        bgra = np.empty((lh, lw, 4), np.uint8)
        bgra[..., 0] = np.rint(premul[..., 2] * 255)
        bgra[..., 1] = np.rint(premul[..., 1] * 255)
        bgra[..., 2] = np.rint(premul[..., 0] * 255)
        bgra[..., 3] = np.rint(a[..., 0] * 255)
        layer = cairo.ImageSurface.create_for_data(bytearray(bgra.tobytes()), cairo.FORMAT_ARGB32, lw, lh)
        self.ctx.save()
        self.ctx.identity_matrix()
        self.ctx.set_source_surface(layer, cols.start, rows.start)
        self.ctx.rectangle(cols.start, rows.start, lw, lh)
        self.ctx.fill()
        self.ctx.restore()

    def rgba(self):
        """The picture as straight-alpha uint8 RGBA, h x w x 4."""
        self.surface.flush()
        data = np.ndarray((self.h, self.w, 4), np.uint8, self.surface.get_data(), strides=(self.surface.get_stride(), 4, 1))
        b, g, r, a = [data[..., i].astype(np.float64) for i in range(4)]
        safe = np.where(a > 0, a, 1.0)
        out = np.empty((self.h, self.w, 4), np.uint8)
        for i, ch in enumerate((r, g, b)):
            out[..., i] = np.where(a > 0, np.clip(np.rint(ch * 255.0 / safe), 0, 255), 0)
        out[..., 3] = a
        return out

    def rgb(self):
        """The picture as uint8 RGB (it must be opaque)."""
        return np.ascontiguousarray(self.rgba()[..., :3])

    # --- vector helpers (art units) ----------------------------------------------------------------

    def ellipse(self, cx, cy, rx, ry):
        c = self.ctx
        c.save()
        c.translate(cx, cy)
        c.scale(rx, ry)
        c.new_sub_path()
        c.arc(0, 0, 1, 0, 2 * math.pi)
        c.restore()

    def text_path(self, text, x, y, size, align="left", spacing=0.0, bold=True):
        """Adds the outline of text with its baseline at y; align is left, centre or right of x."""
        c = self.ctx
        c.select_font_face(FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
        c.set_font_size(size)
        advances = [c.text_extents(ch).x_advance for ch in text]
        total = sum(advances) + spacing * (len(text) - 1)
        start = {"left": x, "centre": x - total / 2, "right": x - total}[align]
        pen = start
        for ch, adv in zip(text, advances):
            c.move_to(pen, y)
            c.text_path(ch)
            pen += adv + spacing
        return start, total

    def text_box_centre(self, text, cx, cy, size, spacing=0.0, bold=True):
        """Adds text centred on (cx, cy) by its ink box."""
        c = self.ctx
        c.select_font_face(FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
        c.set_font_size(size)
        ext = c.text_extents(text)
        self.text_path(text, cx - (ext.x_bearing + ext.width / 2), cy - (ext.y_bearing + ext.height / 2), size,
                       "left", spacing, bold)

    def mask(self, add_path, stroke_width=None, win=None):
        """Coverage (0..1) of the path that add_path(ctx) adds (filled, or stroked with round ends), over the
        picture or a window of it."""
        rows, cols = win if win is not None else (slice(0, self.h), slice(0, self.w))
        surface = cairo.ImageSurface(cairo.FORMAT_A8, cols.stop - cols.start, rows.stop - rows.start)
        ctx = cairo.Context(surface)
        ctx.translate(-cols.start, -rows.start)
        ctx.scale(self.sx, self.sy)
        add_path(ctx)
        if stroke_width is None:
            ctx.fill()
        else:
            ctx.set_line_width(stroke_width)
            ctx.set_line_cap(cairo.LINE_CAP_ROUND)
            ctx.set_line_join(cairo.LINE_JOIN_ROUND)
            ctx.stroke()
        surface.flush()
        data = np.ndarray((surface.get_height(), surface.get_width()), np.uint8, surface.get_data(),
                          strides=(surface.get_stride(), 1))
        return data.astype(np.float64) / 255.0

    def shifted(self, a, dx_art, dy_art):
        """a moved by an art-space offset (whole pixels), edges filled with 0."""
        dx, dy = int(round(dx_art * self.sx)), int(round(dy_art * self.sy))
        out = np.zeros_like(a)
        h, w = a.shape
        out[max(dy, 0):h + min(dy, 0), max(dx, 0):w + min(dx, 0)] = a[max(-dy, 0):h - max(dy, 0), max(-dx, 0):w - max(dx, 0)]
        return out

    def blurred(self, a, radius_art):
        return blur(a, radius_art * self.sx)

    def shade(self, darkness, rgb=(0.0, 0.0, 0.0), win=None):
        """Paints a flat colour with the given per-pixel alpha (a shadow or a glow)."""
        layer = np.empty(darkness.shape + (3,))
        layer[...] = rgb
        self.paint_layer(layer, darkness, win)


def rounded(ctx, x, y, w, h, r):
    """Adds a rounded rectangle to ctx's path."""
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def gradient(x0, y0, x1, y1, stops):
    """A linear gradient from (offset, rgba) stops."""
    g = cairo.LinearGradient(x0, y0, x1, y1)
    for offset, rgba in stops:
        g.add_color_stop_rgba(offset, *rgba)
    return g


def colour(argb, alpha=1.0):
    return ((argb >> 16) & 255) / 255.0, ((argb >> 8) & 255) / 255.0, (argb & 255) / 255.0, alpha


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0.0, 1.0)
    return t * t * (3 - 2 * t)


def blur(a, radius_px, axes=(0, 1)):
    """Separable box blur, three passes (close to Gaussian); radius in pixels; edges clamped."""
    r = max(1, int(round(radius_px)))
    out = a.astype(np.float64)
    for _ in range(3):
        for axis in axes:
            pad = [(0, 0)] * out.ndim
            pad[axis] = (r + 1, r)
            p = np.pad(out, pad, mode="edge")
            cs = np.cumsum(p, axis=axis)
            n = out.shape[axis]
            hi = np.take(cs, np.arange(2 * r + 1, 2 * r + 1 + n), axis=axis)
            lo = np.take(cs, np.arange(0, n), axis=axis)
            out = (hi - lo) / (2 * r + 1)
    return out


def upsampled(a, h, w):
    """Bilinear resize of a small smooth field to h x w."""
    sh, sw = a.shape
    ys = np.linspace(0, sh - 1, h)
    xs = np.linspace(0, sw - 1, w)
    rows = np.array([np.interp(xs, np.arange(sw), r) for r in a])
    return np.array([np.interp(ys, np.arange(sh), c) for c in rows.T]).T


def noise(h, w, seed, smooth_px):
    """Deterministic soft noise, zero mean, about unit deviation."""
    rng = np.random.RandomState(seed)
    n = rng.standard_normal((h, w))
    if smooth_px > 0:
        n = blur(n, smooth_px)
    std = n.std()
    return n / std if std > 0 else n
