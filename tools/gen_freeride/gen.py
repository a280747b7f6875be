#!/usr/bin/env python3
# Generates content/scenes/FreeRide.json and the instrument textures: python3 tools/gen_freeride/gen.py [REPO]
#
# FreeRide: a sandbox for the keyboard-ridden motorbike. A loop of road round a grass field, a
# kicker ramp on the east straight and a table-top on the west one, a tyre wall where the east
# straight runs out into the north bend, crates and barrels in the infield. The bike carries
# MotorAnimation (its rider, the ragdoll and the two crash sounds) and MotorGUI (the dial in the
# bottom-right corner); the camera is MotorCamera with three mounts (helmet, side, the ramp's
# grandstand). On-screen buttons hold the same keys the keyboard does, and the gamepad reaches
# them too (see README's controls table).
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dial  # noqa: E402
from scene_builders import bind, box_collider, img, key, mesh, obj, ref, rt, txt, vehicle_sound, write  # noqa: E402

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
RIDER_LAYER = 10                         # the bike and its rider: the camera looks past them
SIGHT_MASK = ~(1 << RIDER_LAYER)         # what pulls the camera in: every other layer
START = (60, 0, -70)                     # the south end of the east straight, facing north


def solid(name, pos, size, color, yaw=0, pitch=0):
    """A static box standing on the ground at pos (its bottom at pos's height)."""
    h = size[1]
    return obj(name, [box_collider(size, (0, h / 2, 0)), mesh("box", color, size, (0, h / 2, 0))],
               transform={"position": list(pos), "rotation": [pitch, yaw, 0]})


def ramp(name, at, yaw, length=8, width=6, rise=12):
    """A slab pitched up by `rise` degrees toward heading `yaw`, its low end buried at the road."""
    t = 0.5
    a = math.radians(rise)
    y = length / 2 * math.sin(a) - t / 2 * math.cos(a)
    return obj(name, [box_collider((width, t, length)), mesh("box", "#C9A24A", (width, t, length))],
               [obj("Stripe", [mesh("box", "#1E2228", (0.4, 0.02, length), (0, t / 2 + 0.01, 0), False)])],
               transform={"position": [at[0], round(y, 3), at[1]], "rotation": [-rise, yaw, 0]})


def label(name, text, pos, size, fsize=20, color="#FFFFFF", align="MiddleCenter"):
    return obj(name, [rt(pos, size), txt(text, fsize, color, align)])


def key_button(name, text, action, pos, size, color, anchors, fsize=22, hint=None):
    """An on-screen button that holds the action `action` while pressed, as its keys do."""
    kids = [label("Label", text, (0, 8 if hint else 0), size, fsize)]
    if hint:
        kids.append(label("Key", hint, (0, -size[1] / 2 + 16), (size[0], 24), 14, "#C8D4E8"))
    return obj(name, [rt(pos, size, **anchors), img(color), {"type": "InputButton", "fields": {"actionName": action}}],
               kids)


BL = dict(amin=(0, 0), amax=(0, 0), pivot=(0, 0))
BR = dict(amin=(1, 0), amax=(1, 0), pivot=(1, 0))
TR = dict(amin=(1, 1), amax=(1, 1), pivot=(1, 1))

BIKE, RIDER, RAGDOLL, EVENT, CRASH = key("Bike"), key("Rider"), key("Ragdoll"), key("Event"), key("Crash")
HELP_SKIN, DISPLAY_SKIN = key("HelpSkin"), key("DisplaySkin")
MOUNTS = [key("HelmetView"), key("SideView"), key("RampView")]

objects = [
    obj("Sun", [{"type": "Light", "fields": {"type": "Directional", "color": "#FFF4E0", "intensity": 1.15,
                                               "shadows": True}}], transform={"rotation": [50, -30, 0]}),
    # Reached from the main menu straight, not through the loading screen: the menu's banner
    # would cover the help box's first line.
    obj("Banner", [{"type": "HideBanner"}]),
    obj("EventSystem", [{"type": "EventSystem", "fields": {"focusOnlyWhilePaused": True}},
                        {"type": "StandaloneInputModule", "fields": {"forceModuleActive": True}}]),
    obj("HelpSkin", [{"type": "GuiSkin", "fields": {"fontSize": 15, "boxBackground": "#0B1220B8",
                                                     "labelText": "#E6EEF8"}}], key=HELP_SKIN),
    # The speed label is 100 wide: "100 KM/H" runs past its edge rather than onto a second line.
    obj("DisplaySkin", [{"type": "GuiSkin", "fields": {"font": "DejaVuSans-Bold", "fontSize": 22,
                                                        "labelWordWrap": False}}], key=DISPLAY_SKIN),
]

# ---------------------------------------------------------------------------------------------
# The field, the loop of road and what stands on it.
field = [obj("Ground", [box_collider((800, 1, 800)), mesh("box", "#5F8A4E", (800, 1, 800))],
             transform={"position": [0, -0.5, 0]})]
ROAD, W = "#3A3E46", 12
for x in (-60, 60):  # the two straights
    field.append(obj("Straight", [mesh("box", ROAD, (W, 0.02, 160), shadows=False)],
                     [obj("Line", [mesh("box", "#E8E8E0", (0.25, 0.02, 160), (0, 0.01, 0), False)])],
                     transform={"position": [x, 0.01, 0]}))
SEG = 18
for cz, sign in ((80, 1), (-80, -1)):  # the two bends, each half a circle of radius 60
    for s in range(SEG):
        a = math.pi * (s + 0.5) / SEG
        x, z = 60 * math.cos(a), cz + sign * 60 * math.sin(a)
        heading = math.degrees(math.atan2(-math.sin(a) * sign, math.cos(a)))
        field.append(obj("Bend", [mesh("box", ROAD, (W, 0.02, 60 * math.pi / SEG + 0.6), shadows=False)],
                         transform={"position": [round(x, 3), 0.012, round(z, 3)],
                                    "rotation": [0, round(heading + 90 * sign, 3) if sign < 0 else round(heading - 90, 3), 0]}))
# Jumps: a kicker on the east straight, a table-top (up, flat, down) on the west one.
field.append(ramp("Kicker", (60, -10), 0))
field.append(ramp("TableUp", (-60, 22), 180, rise=10))
field.append(solid("TableTop", (-60, 0, 8), (6, 1.39, 12), "#B89240"))
field.append(ramp("TableDown", (-60, -6), 0, rise=10))
# The tyre wall where the east straight runs out into the bend: ride straight on and you crash.
field.append(solid("TyreWall", (60, 0, 104), (14, 1.3, 1.6), "#1C1E22"))
for k in range(7):
    field.append(obj("Tyre", [mesh("wheel", "#2A2C30", (1.6, 1.6, 1.6))],
                     transform={"position": [54 + 2 * k, 1.3, 104], "rotation": [0, 90, 0]}))
# The infield: a row of crates across a run, barrels to weave through.
for k in range(5):
    field.append(solid("Crate", (-8 + 4 * k, 0, 30), (1.4, 1.4, 1.4), "#A0703C", yaw=8 * k))
for k in range(6):
    field.append(obj("Barrel", [box_collider((0.8, 1.1, 0.8), (0, 0.55, 0)),
                                mesh("cylinder", "#D04A2A", (0.8, 0.55, 0.8), (0, 0.55, 0))],
                     transform={"position": [0, 0, -40 + 9 * k]}))
for x, z, h in ((-160, 120, 24), (150, 150, 16), (170, -120, 30), (-150, -160, 20), (0, 220, 36)):
    field.append(solid("Block", (x, 0, z), (30, h, 24), "#9AA4B0"))
objects.append(obj("Track", None, field))

# ---------------------------------------------------------------------------------------------
# The camera: chasing the bike, or on one of its mounts (C); the help box; R restarts. It comes
# before the bike, so its help box is drawn before the display sets the GUI colour.
objects.append(obj("RampView", None, key=MOUNTS[2], transform={"position": [80, 9, -28], "rotation": [17, -52, 0]}))
objects.append(obj("MotorCamera", [
    {"type": "Camera", "fields": {"fieldOfView": 60, "farClipPlane": 1200, "backgroundColor": "#9CC3E6"}},
    {"type": "AudioListener"},
    {"type": "MotorCamera", "fields": {
        "target": ref(BIKE), "smooth": 0.3, "distance": 5, "haight": 2.2, "Angle": 12,
        "cameraSwitchView": [ref(m) for m in MOUNTS], "GUISkin": ref(HELP_SKIN, "GuiSkin"),
        "lineOfSightMask": SIGHT_MASK}}],
    transform={"position": [START[0], 4, START[2] - 6]}))

# ---------------------------------------------------------------------------------------------
# The bike. Its rider (the riding model, animated by the six clips) sits on it; the crash ray
# starts at its nose; the crash sound rides along; the two bike mounts of the camera are on it.
SEAT_Y = 0.5
rider = obj("Rider", [
    {"type": "PrimitiveModel", "fields": {"kind": "Humanoid", "bodyColor": "#E0632A", "trimColor": "#22262E"}},
    {"type": "Animation", "fields": {"clip": "stand", "clips": ["stand", "ride", "right", "left", "back", "jump"]}},
    # The rider's cry as he is thrown.
    {"type": "AudioSource", "fields": {"clip": "hit", "playOnAwake": False}}],
    key=RIDER, transform={"position": [0, SEAT_Y, -0.3], "scale": [0.6, 0.6, 0.6]})
bike = obj("Motorbike", [
    {"type": "Rigidbody", "fields": {"mass": 200, "centerOfMass": [0, 0.3, 0]}},
    # Its bottom below the wheels' suspension tops: a hard landing that bottoms the bike out
    # leaves the wheels above the road, so they take it up again.
    box_collider((0.4, 0.75, 1.8), (0, 0.675, 0)),
    # The engine revs within the dial's scale (idle below 1000, the change up at 5000 in the red).
    {"type": "MotorcycleController", "fields": {"idleRpm": 900, "peakRpm": 3600, "maxRpm": 5600, "shiftUpRpm": 5000,
                                                "shiftDownRpm": 2400, "finalDrive": 3.05, "engineTorque": 81}},
    {"type": "MotorAnimation", "fields": {
        "player": ref(RIDER), "playerRoot": ref(RAGDOLL), "eventPoint": ref(EVENT), "hardcrash": ref(CRASH),
        "animations.stand": "stand", "animations.ride": "ride", "animations.right": "right",
        "animations.left": "left", "animations.back": "back", "animations.jump": "jump", "RestTime": 5}},
    {"type": "MotorGUI", "fields": {"arrow": "MotorArrow", "tachoMeter": "MotorTachoMeter",
                                    "GUISkin": ref(DISPLAY_SKIN, "GuiSkin")}},
    *vehicle_sound(0.25)], [
    rider,
    # Tipped up a little, so the crash ray in the air looks nearly level: a bike landing a jump
    # nose first crashes only when it comes down steeper than about 40 degrees.
    obj("EventPoint", None, key=EVENT, transform={"position": [0, 0.7, 1.2], "rotation": [-12, 0, 0]}),
    obj("HardCrash", [{"type": "AudioSource", "fields": {"clip": "crash", "playOnAwake": False}}], key=CRASH),
    obj("HelmetView", None, key=MOUNTS[0], transform={"position": [0, 1.9, -0.05], "rotation": [8, 0, 0]}),
    obj("SideView", None, key=MOUNTS[1], transform={"position": [-6, 3.5, -1.5], "rotation": [22, 72, 0]}),
    obj("Frame", [mesh("box", "#2F6FDB", (0.35, 0.45, 1.5), (0, 0.75, 0))]),
    obj("Tank", [mesh("box", "#1E4CA8", (0.45, 0.3, 0.6), (0, 1.05, 0.3))]),
    obj("Seat", [mesh("box", "#1A1A1A", (0.32, 0.12, 0.7), (0, 1.02, -0.35))]),
    obj("Bars", [mesh("box", "#B8BCC4", (0.8, 0.06, 0.06), (0, 1.25, 0.62))]),
    obj("Lamp", [mesh("box", "#FFF6D8", (0.2, 0.14, 0.06), (0, 1.0, 0.82), False)]),
    obj("FrontWheel", [mesh("wheel", "#1A1A1A", (0.7, 0.7, 0.7))], transform={"position": [0, 0.35, 0.7]}),
    obj("RearWheel", [mesh("wheel", "#1A1A1A", (0.7, 0.7, 0.7))], transform={"position": [0, 0.35, -0.7]})],
    key=BIKE, transform={"position": list(START)})
bike["layer"] = RIDER_LAYER
objects.append(bike)


# The ragdoll: the torso (its root, playerRoot) and five parts jointed to it, laid where the seated
# rider is; switched on by the crash and off while riding.
def limb(name, at, size, mass, anchor, color, shape="box", swing=60):
    c = ({"type": "SphereCollider", "fields": {"radius": size[0] / 2}} if shape == "sphere" else box_collider(size))
    o = obj(name, [c, mesh(shape, color, size), {"type": "Rigidbody", "fields": {"mass": mass}},
                   {"type": "CharacterJoint", "fields": {"connectedBody": ref(RAGDOLL, "Rigidbody"), "anchor": list(anchor),
                                                         "swingLimit": swing, "twistLimit": 25}}],
            transform={"position": list(at)})
    o["layer"] = RIDER_LAYER
    return o


HIP = START[1] + SEAT_Y + 0.6  # the riding model's hips in the world
ragdoll = obj("RiderRagdoll", [box_collider((0.32, 0.46, 0.22)), mesh("box", "#E0632A", (0.32, 0.46, 0.22)),
                               {"type": "Rigidbody", "fields": {"mass": 10}}], [
    limb("Head", (0, 0.37, 0.04), (0.22, 0.22, 0.22), 2.5, (0, -0.13, 0), "#22262E", "sphere", 40),
    limb("ArmL", (-0.22, 0.05, 0.25), (0.09, 0.09, 0.5), 1.5, (0, 0, -0.25), "#E0632A"),
    limb("ArmR", (0.22, 0.05, 0.25), (0.09, 0.09, 0.5), 1.5, (0, 0, -0.25), "#E0632A"),
    limb("ThighL", (-0.1, -0.22, 0.2), (0.12, 0.12, 0.42), 4, (0, 0, -0.21), "#22262E"),
    limb("ThighR", (0.1, -0.22, 0.2), (0.12, 0.12, 0.42), 4, (0, 0, -0.21), "#22262E")],
    key=RAGDOLL, transform={"position": [START[0], round(HIP + 0.3, 3), START[2] - 0.3]})
ragdoll["layer"] = RIDER_LAYER
objects.append(ragdoll)

# ---------------------------------------------------------------------------------------------
# On-screen controls: they hold the riding keys, so touch, keyboard and gamepad ride alike. The
# top row sits below the advertising banner the main menu leaves up.
objects.append(obj("Controls", [rt(), {"type": "Canvas", "fields": {"sortingOrder": 1}}], [
    key_button("Left", "LEFT", "bike-lean-left", (24, 24), (120, 120), "#26324AD0", BL, 22, "{bike-lean-left}"),
    key_button("Right", "RIGHT", "bike-lean-right", (156, 24), (120, 120), "#26324AD0", BL, 22, "{bike-lean-right}"),
    key_button("Gas", "GAS", "bike-ride", (-280, 24), (110, 150), "#2FA35AD8", BR, 22, "{bike-ride}"),
    key_button("Brake", "BRAKE", "bike-back", (-400, 24), (110, 110), "#B03A30D8", BR, 20, "{bike-back}"),
    key_button("Handbrake", "HAND", "bike-handbrake", (-400, 146), (110, 64), "#5A6680D8", BR, 18, "{bike-handbrake}"),
    key_button("Camera", "CAMERA", "camera", (-16, -66), (140, 64), "#26324AD8", TR, 20, "{camera}"),
    key_button("Restart", "RESTART", "restart", (-168, -66), (140, 64), "#26324AD8", TR, 20, "{restart}"),
    obj("Menu", [rt((-320, -66), (120, 64), **TR), img("#D8A030"),
                 {"type": "LoadExamples"},
                 {"type": "Button", "fields": {"onClick": [bind("Menu", "LoadExample", "MainMenu")]}}],
        [label("Label", "MENU", (0, 0), (120, 64), 20, "#14161C")], key="Menu"),
]))

scene = {"settings": {
    "about": "FreeRide: the keyboard-ridden motorbike on a loop of road with ramps and obstacles, its chase camera, help box and instrument display",
    "skyTop": "#4F86C6", "skyHorizon": "#CFE3F2", "skyGround": "#6E7F62",
    "fogColor": "#C9DCEB", "fogStart": 200, "fogEnd": 800},
    "objects": objects}
write(ROOT, "content/scenes/FreeRide.json", scene)

os.makedirs(os.path.join(ROOT, "content", "textures"), exist_ok=True)
for name, paint in (("MotorTachoMeter", dial.tacho), ("MotorArrow", dial.arrow)):
    with open(os.path.join(ROOT, "content", "textures", name + ".png"), "wb") as f:
        f.write(paint())
print("ok")
