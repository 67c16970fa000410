"""The face's geometry: every number the pictures are drawn to that the plug-in's face also uses.

Art pixels (the 1536 x 1024 space of the face pictures, x right, y down) unless said otherwise. The drawing modules
read them from here, documents.py writes them into art.json's "rig", and the plug-in's own copy
(Source/PluginEditor/FaceRig.h) is compared with that rig by its tests. Plain Python: no drawing library needed.
"""

ART_W, ART_H = 1536, 1024
DESIGN_W, DESIGN_H = 720, 480  # design pixels: the editor's design size
DESIGN_TO_ART = ART_W / DESIGN_W

# The lever, a rod on a pivot under the boot, seen from above with the view tilted by 60 degrees (cos 60 = 1/2).
PIVOT = (671, 704)
LEVER_LENGTH = 358
MOUTH_HEIGHT = 70  # along the upright lever, where it passes the boot's mouth
EYE_DISTANCE = 1500
VIEW_TILT_DEGREES = 60
SIDEWAYS_TILT_DEGREES = 18.231  # per gate unit
FORWARD_TILT_DEGREES = 16.341  # per gate unit
REST_KNOB = (PIVOT[0], PIVOT[1] - LEVER_LENGTH // 2)
REST_MOUTH = (PIVOT[0], PIVOT[1] - MOUTH_HEIGHT // 2)
HOLE_TRAVEL = {"sideways": 0.6, "up": 1.0, "down": 0.4, "bottomRowSideways": 0.5}
LEVER_ART = (68.0, 77.0)  # the lever picture's box; the face stretches its height to the lever's length
LEVER_BELOW_MOUTH = 14  # how far below the mouth the stretched lever picture ends

# The boot: its picture's corner, the rubber's base ellipse (its top edge is where the rubber meets the panel), the
# outer edge of the mouth's rolled lip and the dark hole the lever enters (centre x, centre y, radius x, radius y).
BOOT_ORIGIN = (450, 590)
BASE_CX, BASE_CY, BASE_RX, BASE_RY = 671.0, 800.0, 188.0, 174.0
MOUTH_CX, MOUTH_CY, MOUTH_RX, MOUTH_RY = 671.0, 671.0, 50.0, 36.0
HOLE_CX, HOLE_CY, HOLE_RX, HOLE_RY = float(REST_MOUTH[0]), float(REST_MOUTH[1]), 29.0, 19.0
BOOT_UPPER_EDGE_Y = int(BASE_CY - BASE_RY)
MOUTH_IN_BOOT = (REST_MOUTH[0] - BOOT_ORIGIN[0], REST_MOUTH[1] - BOOT_ORIGIN[1])

# The gate plate with the printed H: column x, top and bottom slot ends per column, the middle bar, the marker dot.
GATE_PLATE = (900.0, 588.0, 252.0, 258.0)
GATE_X = (958.0, 1026.0, 1094.0)
GATE_TOP = (664.0, 666.0, 671.0)
GATE_BOTTOM = (760.0, 762.0, 767.0)
GATE_BAR = 714.0
GROOVE_WIDTH = 19
MARKER_RADIUS = 7.5

# The knob and its shadow: picture boxes, the knob's anchor on the lever's tip and the ball's radius; the shadow's
# offset from the knob (x as it is, y times the knob's perspective).
KNOB_ART = (236.0, 235.0)
KNOB_ANCHOR = (117.27441, 116.97508)
KNOB_RADIUS = 110.0
SHADOW_ART = (260.0, 200.0)
SHADOW_OFFSET = (6, 69.4)

# The heater: its well, the tab picture (its centre line TAB_CENTRE from its left edge travels TRACK_LEFT to
# TRACK_RIGHT) and the blend slider's area over it.
HEATER_RECESS = (182.0, 118.0, 630.0, 154.0)
HEATER_RECESS_CORNER = 22
TAB_ART = (70.0, 122.0)
TAB_TOP = 128
TAB_CENTRE = 40.0
TRACK_LEFT, TRACK_RIGHT = 232.0, 763.0
BLEND_AREA = (190, 110, 615, 150)

KEY_AREAS = ((888.0, 116.0, 122.0, 154.0), (1060.0, 116.0, 122.0, 154.0))  # Insert, Send

# Design pixels: the maker's logo, and the gear labels' click areas on the printed H (each PRINT_SIZE square).
LOGO_AREA = (670, 430, 44, 44)
PRINT_AREAS = {
    "1": (432.19, 283.12), "3": (463.59, 285.47), "5": (495.47, 286.88),
    "2": (430.78, 353.44), "4": (462.19, 355.78), "R": (497.34, 356.72), "N": (464.06, 319.69),
}
PRINT_SIZE = 33.75
LOGO_CENTRE = ((LOGO_AREA[0] + LOGO_AREA[2] // 2) * ART_W / float(DESIGN_W),
               (LOGO_AREA[1] + LOGO_AREA[3] // 2) * ART_W / float(DESIGN_W))
LOGO_RADIUS = LOGO_AREA[2] // 2 * ART_W / float(DESIGN_W)
