"""The face description documents: art.json (this face), common.json (kit defaults) and charset.json (for artists)."""

import json

import boot
import panel
import parts

GLYPHS_ORDER = "0123456789.-+% ABCDEFGHIJKLMNOPQRSTUVWXYZ"


def _dump(document):
    return json.dumps(document, indent=2, ensure_ascii=True) + "\n"


def art_json():
    layout = {
        "content": [0, 0, 720, 480],
        "logo": [670, 430, 44, 44],
        "blend": [89.06, 51.56, 288.28, 70.31],
        "insert": [416.25, 54.38, 57.19, 72.19],
        "send": [496.88, 54.38, 57.19, 72.19],
        "print1": [432.19, 283.12, 33.75, 33.75],
        "print3": [463.59, 285.47, 33.75, 33.75],
        "print5": [495.47, 286.88, 33.75, 33.75],
        "print2": [430.78, 353.44, 33.75, 33.75],
        "print4": [462.19, 355.78, 33.75, 33.75],
        "printR": [497.34, 356.72, 33.75, 33.75],
        "printN": [464.06, 319.69, 33.75, 33.75],
    }
    rig = {
        "space": {"width": 1536, "height": 1024, "note": "art pixels; design pixels are art pixels x 720/1536"},
        "lever": {"pivot": [671, 704], "length": 358, "mouthHeight": 70, "eyeDistance": 1500,
                  "viewTiltDegrees": 60, "sidewaysTiltDegreesPerGateUnit": 18.231,
                  "forwardTiltDegreesPerGateUnit": 16.341, "restKnob": [671, 525], "restMouth": [671, 669],
                  "holeTravel": {"sideways": 0.6, "up": 1.0, "down": 0.4, "bottomRowSideways": 0.5},
                  "pictureWidth": 68, "extendsBelowMouth": 14},
        "boot": {"origin": [450, 590], "mouthInBoot": [221, 79], "upperEdgeY": 626,
                 "baseEllipse": [boot.BASE_CX, boot.BASE_CY, boot.BASE_RX, boot.BASE_RY],
                 "hole": [boot.HOLE_CX, boot.HOLE_CY, boot.HOLE_RX, boot.HOLE_RY],
                 "weight": "bootweight red channel: 0 at the trim and the picture's edges, 255 over the folds round the mouth"},
        "printedGate": {"columnsX": list(panel.GATE_X), "topY": list(panel.GATE_TOP),
                        "bottomY": list(panel.GATE_BOTTOM), "barY": panel.GATE_BAR, "markerRadius": 7.5,
                        "grooveWidth": 19, "plate": list(panel.GATE_PLATE),
                        "hitCircles": {k: [round(v * 1536 / 720, 2) for v in layout[k]] for k in
                                       ("print1", "print3", "print5", "print2", "print4", "printR", "printN")}},
        "keys": {"insert": list(panel.KEY_AREAS[0]), "send": list(panel.KEY_AREAS[1])},
        "tab": {"size": list(parts.TAB_ART), "top": 128, "centreLineFromLeft": parts.TAB_CENTRE,
                "travelX": [panel.TRACK_LEFT, panel.TRACK_RIGHT]},
        "knob": {"size": list(parts.KNOB_ART), "anchor": list(parts.KNOB_ANCHOR), "radius": parts.KNOB_RADIUS},
        "knobShadow": {"size": list(parts.SHADOW_ART), "offsetX": 6, "offsetYTimesPerspective": 69.4},
        "logo": {"centre": [round(v, 3) for v in panel.LOGO_CENTRE], "radius": round(panel.LOGO_RADIUS, 3)},
    }
    return _dump({
        "_comment": [
            "Tarnwick's face: the centre console of a touring car, drawn by tools/facegen (do not edit by hand).",
            "layout: named areas in design pixels (720 x 480), x, y, width, height.",
            "rig: the geometry the pictures were drawn to, in art pixels (1536 x 1024); for reference only.",
        ],
        "design": {"width": 720, "height": 480},
        "layout": layout,
        "rig": rig,
    })


def common_json():
    return _dump({
        "_comment": [
            "Kit-wide defaults of the face description; a product's art.json overrides them path by path.",
            "frames: cells in each horizontal film strip; glyphs.order: the cells of the glyph strip;",
            "knob: the sweep of a kit knob in degrees, 0 pointing straight up.",
        ],
        "frames": {"toggle": 2, "button": 2, "lamp": 3, "selector": 3},
        "glyphs": {"order": GLYPHS_ORDER},
        "knob": {"startDegrees": -150, "endDegrees": 150},
    })


def charset_json():
    return _dump({
        "_comment": [
            "For the people who draw the glyph strip; the kit never reads this file.",
            "One strip of character cells, left to right in glyphs.order of common.json.",
        ],
        "strips": [{
            "name": "glyphs",
            "cells": len(GLYPHS_ORDER),
            "order": GLYPHS_ORDER,
            "cellWidthOverHeight": 0.62,
            "notes": [
                "Draw every density at its own resolution; cells are equal in width, with no gaps between them.",
                "Keep the baseline at the same height in every cell; the space cell is left empty.",
                "Letters are capitals only: lower-case text is shown in capitals.",
            ],
        }],
    })
