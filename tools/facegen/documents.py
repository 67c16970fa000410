"""The face description documents: art.json (this face), common.json (kit defaults) and charset.json (for artists).

Plain Python (no drawing library), so the documents can be checked anywhere:
    tools/facegen/documents.py check [REPO]    # exit status 1, naming the file, if a stored document is not what
                                               # this writes (REPO defaults to this checkout)
"""

import json
import os
import sys

import rig

GLYPHS_ORDER = "0123456789.-+% ABCDEFGHIJKLMNOPQRSTUVWXYZ"


def _dump(document):
    return json.dumps(document, indent=2, ensure_ascii=True) + "\n"


def _design(art_area):
    """An art-space rectangle in design pixels, to two decimals."""
    return [round(v * rig.DESIGN_W / rig.ART_W, 2) for v in art_area]


def art_json():
    print_area = lambda label: [*rig.PRINT_AREAS[label], rig.PRINT_SIZE, rig.PRINT_SIZE]
    layout = {
        "content": [0, 0, rig.DESIGN_W, rig.DESIGN_H],
        "logo": list(rig.LOGO_AREA),
        "blend": _design(rig.BLEND_AREA),
        "insert": _design(rig.KEY_AREAS[0]),
        "send": _design(rig.KEY_AREAS[1]),
        **{"print" + label: print_area(label) for label in ("1", "3", "5", "2", "4", "R", "N")},
    }
    rig_document = {
        "space": {"width": rig.ART_W, "height": rig.ART_H,
                  "note": f"art pixels; design pixels are art pixels x {rig.DESIGN_W}/{rig.ART_W}"},
        "lever": {"pivot": list(rig.PIVOT), "length": rig.LEVER_LENGTH, "mouthHeight": rig.MOUTH_HEIGHT,
                  "eyeDistance": rig.EYE_DISTANCE, "viewTiltDegrees": rig.VIEW_TILT_DEGREES,
                  "sidewaysTiltDegreesPerGateUnit": rig.SIDEWAYS_TILT_DEGREES,
                  "forwardTiltDegreesPerGateUnit": rig.FORWARD_TILT_DEGREES, "restKnob": list(rig.REST_KNOB),
                  "restMouth": list(rig.REST_MOUTH), "holeTravel": dict(rig.HOLE_TRAVEL),
                  "pictureWidth": int(rig.LEVER_ART[0]), "extendsBelowMouth": rig.LEVER_BELOW_MOUTH},
        "boot": {"origin": list(rig.BOOT_ORIGIN), "mouthInBoot": list(rig.MOUTH_IN_BOOT),
                 "upperEdgeY": rig.BOOT_UPPER_EDGE_Y,
                 "baseEllipse": [rig.BASE_CX, rig.BASE_CY, rig.BASE_RX, rig.BASE_RY],
                 "hole": [rig.HOLE_CX, rig.HOLE_CY, rig.HOLE_RX, rig.HOLE_RY],
                 "weight": "bootweight red channel: 0 at the trim and the picture's edges, 255 over the folds round the mouth"},
        "printedGate": {"columnsX": list(rig.GATE_X), "topY": list(rig.GATE_TOP),
                        "bottomY": list(rig.GATE_BOTTOM), "barY": rig.GATE_BAR, "markerRadius": rig.MARKER_RADIUS,
                        "grooveWidth": rig.GROOVE_WIDTH, "plate": list(rig.GATE_PLATE),
                        "hitCircles": {k: [round(v * rig.ART_W / rig.DESIGN_W, 2) for v in layout[k]] for k in
                                       ("print1", "print3", "print5", "print2", "print4", "printR", "printN")}},
        "keys": {"insert": list(rig.KEY_AREAS[0]), "send": list(rig.KEY_AREAS[1])},
        "tab": {"size": list(rig.TAB_ART), "top": rig.TAB_TOP, "centreLineFromLeft": rig.TAB_CENTRE,
                "travelX": [rig.TRACK_LEFT, rig.TRACK_RIGHT]},
        "heater": {"well": list(rig.HEATER_RECESS), "wellCorner": rig.HEATER_RECESS_CORNER,
                   "blendSlider": list(rig.BLEND_AREA)},
        "knob": {"size": list(rig.KNOB_ART), "anchor": list(rig.KNOB_ANCHOR), "radius": rig.KNOB_RADIUS},
        "knobShadow": {"size": list(rig.SHADOW_ART), "offsetX": rig.SHADOW_OFFSET[0],
                       "offsetYTimesPerspective": rig.SHADOW_OFFSET[1]},
        "logo": {"centre": [round(v, 3) for v in rig.LOGO_CENTRE], "radius": round(rig.LOGO_RADIUS, 3)},
    }
    return _dump({
        "_comment": [
            "Tarnwick's face: the centre console of a touring car, drawn by tools/facegen (do not edit by hand).",
            f"layout: named areas in design pixels ({rig.DESIGN_W} x {rig.DESIGN_H}), x, y, width, height.",
            f"rig: the geometry the pictures were drawn to, in art pixels ({rig.ART_W} x {rig.ART_H}); for reference only.",
        ],
        "design": {"width": rig.DESIGN_W, "height": rig.DESIGN_H},
        "layout": layout,
        "rig": rig_document,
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


def documents(root):
    """Each document's path under root with the text this module writes for it."""
    return ((os.path.join(root, "art", "art.json"), art_json()),
            (os.path.join(root, "common", "art", "common.json"), common_json()),
            (os.path.join(root, "common", "art", "charset.json"), charset_json()))


def check(root):
    stale = []
    for path, text in documents(root):
        with open(path, encoding="utf-8") as f:
            if f.read() != text:
                stale.append(path)
    for path in stale:
        print(f"{path} is not what tools/facegen/documents.py writes: run tools/facegen/generate.py")
    return 1 if stale else 0


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3) or sys.argv[1] != "check":
        sys.exit("usage: documents.py check [REPO]")
    here = os.path.dirname(os.path.abspath(__file__))
    sys.exit(check(os.path.abspath(sys.argv[2] if len(sys.argv) == 3 else os.path.join(here, "..", ".."))))
