#!/usr/bin/env python3
# Generates content/scenes/Gameplay.json and the Mission* templates: python3 tools/gen_gameplay/gen.py [REPO]
import importlib
import json, math, os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import *  # noqa: E402,F401,F403




def build_mission(lv):
    try:
        module = importlib.import_module(f"level{lv.n}")
    except ModuleNotFoundError as e:
        if e.name != f"level{lv.n}":
            raise
        return [lv.finish_zone(), lv.hazard_zone()]
    return module.mission(lv)


# The levels first: what they build decides parts of the shared objects (opponents, car parts, HUD).
levels = [Level(n + 1, *row) for n, row in enumerate(LEVELS)]
mission_kids = {lv.n: build_mission(lv) for lv in levels}
# What all levels share on the streets: a Level 0 whose top objects and car parts join the scene.
streets = Level(0, "Streets", None, None, None, False)
importlib.import_module("streets").build(streets)
levels_and_streets = levels + [streets]

objects = []
objects.append(obj("Sun", [{"type": "Light", "fields": {"type": "Directional", "color": "#FFF4E0", "intensity": 1.15,
                                                          "shadows": True}}],
                   id=1, transform={"rotation": [52, -35, 0]}))
objects.append(obj("Camera", [{"type": "Camera", "fields": {"fieldOfView": 60, "farClipPlane": 1400,
                                                              "backgroundColor": "#9CC3E6"}},
                              {"type": "FollowCamera", "fields": {"distance": 8, "height": 3.6, "lookHeight": 1.6}},
                              {"type": "AudioListener"}],
                   id=2, transform={"position": [0, 3.6, -48]}))
objects.append(obj("City", [{"type": "CityBuilder", "fields": {"seed": 7, "minHeight": 9, "maxHeight": 48,
                                                                 "highwayLength": 400, "details": True}}], id=3))
objects.append(obj("EventSystem", [{"type": "EventSystem"},
                                   {"type": "StandaloneInputModule", "fields": {"forceModuleActive": True}}], id=4))
MM = 230
objects.append(obj("Minimap", [{"type": "Minimap", "fields": {
    "height": 140, "orthographicSize": 70, "rotateWithTarget": False,
    "viewRect": [round((1280 - 16 - MM) / 1280, 4), round((720 - 16 - MM) / 720, 4), round(MM / 1280, 4),
                 round(MM / 720, 4)],
    "panelColor": "#0B122080", "targetIcon": "arrow"}}], id=5))

# Character roots 31..34. Each root holds its two forms: child 0 the car (its child 0 the siren
# light the siren button lights, child 1 the gun muzzle), child 1 the fighting robot (its child 0
# the jump effect). Ids per character k: car 400+40k, muzzle +2, robot +10, jump effect +11,
# spark +12; siren mounts 41..44, siren lights 51..54 (blue halves 61..64).
players = []
for k, (name, body, trim, scale) in enumerate(CHARACTERS):
    sx, sz, _ = LEVELS[0][1]
    pos = [sx, 0.02, sz] if k == 0 else [-6 + 4 * k, 0.02, -60]
    cid, rid = CAR_IDS[k], ROBOT_IDS[k]
    light = obj("SirenLight", [
        {"type": "Light", "fields": {"type": "Point", "color": "#FF2A2A", "intensity": 2.4, "range": 14}},
        {"type": "MeshRenderer", "fields": {"mesh": "box", "materials": ["#FF3030"], "meshScale": [0.22, 0.2, 0.2],
                                            "meshOffset": [-0.14, 0, 0], "castShadows": False}}],
        [obj("Blue", [{"type": "Light", "fields": {"type": "Point", "color": "#2A5BFF", "intensity": 2.4,
                                                     "range": 14}},
                      {"type": "MeshRenderer", "fields": {"mesh": "box", "materials": ["#3060FF"],
                                                          "meshScale": [0.22, 0.2, 0.2], "castShadows": False}}],
             id=61 + k, transform={"position": [0.14, 0, 0]})],
        id=51 + k, active=False, transform={"position": [0, 1.56, -0.6]})
    muzzle = obj("GunMuzzle", None, id=cid + 2, transform={"position": [0, 0.8, 2.3]})
    mount = obj("SirenMount", [{"type": "MeshRenderer", "fields": {"mesh": "box", "materials": ["#1A1D24"],
                                                                   "meshScale": [0.56, 0.1, 0.26]}}],
                id=41 + k, transform={"position": [0, 1.45, -0.6]})
    car = obj(f"Car{k + 1}", [
        {"type": "Rigidbody", "fields": {"mass": 1200, "centerOfMass": [0, 0.1, 0]}},
        {"type": "BoxCollider", "fields": {"size": [1.8, 0.7, 4.2], "center": [0, 0.75, 0]}},
        {"type": "CarController", "fields": {"topSpeed": 110, "engineTorque": 420}},
        {"type": "CarInputStage"},
        {"type": "PrimitiveModel", "fields": {"kind": "Car", "bodyColor": body, "trimColor": trim}}]
        + [c for lv in levels_and_streets for c in lv.car_components],
        [light, muzzle, mount] + [make(k) for lv in levels_and_streets for make in lv.car_children],
        id=cid, tag="PlayerCar", active=False)
    jump = obj("JumpEffect", [{"type": "MeshRenderer", "fields": {
        "mesh": "cylinder", "materials": ["#FFB03080"], "meshScale": [1.8, 0.05, 1.8], "meshOffset": [0, 0.05, 0],
        "castShadows": False}}], id=rid + 1, active=False)
    spark = obj("Spark", [{"type": "MeshRenderer", "fields": {
        "mesh": "sphere", "materials": ["#FFE060"], "meshScale": [0.35, 0.35, 0.35], "castShadows": False}}],
        id=rid + 2, active=False, transform={"position": [0, 1.5, 0.9]})
    robot = obj(f"Robot{k + 1}", [
        {"type": "CharacterController", "fields": {"height": 2.2, "radius": 0.5, "center": [0, 1.1, 0]}},
        {"type": "PrimitiveModel", "fields": {"kind": "Robot", "bodyColor": body, "trimColor": trim}},
        {"type": "Animator", "fields": {"controller": "Robot", "applyRootMotion": True}},
        {"type": "AudioSource", "fields": {"clip": "crash", "playOnAwake": False}},
        {"type": "PlayerController", "fields": {"Spark": {"ref": rid + 2}}}]
        + [c for lv in levels_and_streets for c in lv.robot_components],
        [jump, spark] + [make(k) for lv in levels_and_streets for make in lv.robot_children],
        id=rid, tag="Player", transform={"scale": scale})
    # The enemy robots chase the active "PlayerCar": the root carries the tag too, so they find
    # the chosen character while its car is still hidden; the anchor keeps the root on whichever
    # form is out, so they (and the minimap) follow the player, not the start point.
    players.append(obj(f"Player{k + 1}", [{"type": "ActiveFormAnchor"}], [car, robot], id=31 + k, tag="PlayerCar",
                       transform={"position": pos}))
objects.append(obj("Players", None, players, id=30))
# The form cameras: the robot's orbit camera and the car's chase camera (ShootScript swaps them;
# both outrank the root-following camera above by depth, which stays as the audio listener).
FORM_CAM = {"fieldOfView": 60, "farClipPlane": 1400, "backgroundColor": "#9CC3E6", "depth": 1}
objects.append(obj("RobotCamera", [{"type": "Camera", "fields": FORM_CAM},
                                   {"type": "ThirdPersonCamera", "fields": {
                                       "playerTargets": [{"ref": r} for r in ROBOT_IDS], "height": 2.7,
                                       "distance": 6, "maxDistance": 9, "pitch": 20, "recenterDelay": 0.6,
                                       "recenterSpeed": 140, "cullingMask": CAMERA_WALLS}}], id=810))
objects.append(obj("CarCamera", [{"type": "Camera", "fields": FORM_CAM},
                                 {"type": "ThirdPersonCamera", "fields": {
                                     "playerTargets": [{"ref": c} for c in CAR_IDS], "height": 1.6,
                                     "distance": 7.5, "maxDistance": 10, "pitch": 11, "recenterDelay": 0,
                                     "recenterSpeed": 160, "cullingMask": CAMERA_WALLS}}], id=811, active=False))


starts = []
for n, (lname, (x, z, yaw), fin, haz, timed) in enumerate(LEVELS):
    starts.append(obj(f"Level{n + 1}", None, None, id=11 + n,
                      transform={"position": [x, 0.02, z], "rotation": [0, yaw, 0]}))
objects.append(obj("StartPoints", None, starts, id=10))

objects.append(obj("Music", [{"type": "AudioSource", "fields": {"clip": "music", "loop": True, "volume": 0.55,
                                                                "playOnAwake": True}}], id=7))
objects.append(obj("SirenSound", [{"type": "AudioSource", "fields": {"clip": "siren", "loop": True, "volume": 0.6,
                                                                     "mute": True, "playOnAwake": True}}], id=8))

# Missions: LevelManager 100, mission objects 101..110. A level module (levelN.py) builds what
# its mission holds; the others keep the placeholder finish and hazard zones.
missions = []
timers = {}
for lv in levels:
    n = lv.n - 1
    kids = mission_kids[lv.n]
    if lv.timed:
        tid = 700 + n * 10
        labelId = tid + 2
        kids.append(obj("Timer", [rt(), {"type": "Canvas", "fields": {"sortingOrder": 1}},
                                  {"type": "timerhandler", "fields": {"timer": {"ref": labelId, "component": "Text"},
                                                                      "gcmm": {"ref": 6,
                                                                               "component": "GameControllerMain"}}}],
                        [obj("Clock", [rt((0, -16), (196, 62), (0.5, 1), (0.5, 1), (0.5, 1)), img("#0B1220D0", False)],
                             [obj("Time", [rt((14, 0), (150, 56)), txt("06:00", 36, "#FFE08A")], id=labelId),
                              obj("Dot", [rt((-70, 0), (14, 14)), img("#FF5A3C", False)])],
                             id=tid + 1)], id=tid))
        timers[lv.n] = tid
    missions.append(obj(f"Mission{lv.n}", None, kids, id=101 + n, active=False))
for lv in levels_and_streets:
    objects.extend(lv.top)
objects.append(obj("LevelManager", [{"type": "LevelManager"}], missions, id=100))

# ---------------------------------------------------------------------------------------------
# HUD canvas.
hud = []
for k, (bname, text, method, color) in enumerate([
        ("Pause", "PAUSE", "onpaused", "#26324AE0"), ("Settings", "STEERING", "onsettingbtn", "#26324AE0"),
        ("Menu", "MENU", "Menu", "#26324AE0"), ("Restart", "RESTART", "Restart", "#26324AE0")]):
    hud.append(button(bname, text, method, pos=(16 + k * 126, -16), size=(118, 50), color=color, fsize=19, **TL))

# Siren button 210, overlay 211 (first child).
hud.append(obj("Siren", [rt((-16, 12), (120, 120), (1, 0.5), (1, 0.5), (1, 0.5)), img("#C0392B"),
                         {"type": "Button", "fields": {"onClick": [{"target": 6, "method": "hornbtn"}]}}],
               [obj("Off", [rt((0, 0), (120, 120)), img("#0B1220B8", False)],
                    [label("Text", "OFF", (0, 14), (120, 30), 20, "#FFB0A8")], id=211),
                obj("Lamp", [rt((0, 14), (44, 30)), img("#FF6A5A", False)]),
                label("Label", "SIREN", (0, -22), (120, 30), 20)], id=210))

# Power slider 220 (sdd).
hud.append(obj("Power", [rt((16, -80), (262, 30), (0, 1), (0, 1), (0, 1)), img("#0B1220C0", False)],
               [label("Caption", "POWER", (-92, 0), (70, 30), 15, "#A8C4E8"),
                obj("Bar", [rt((36, 0), (180, 14)), img("#26324A", False),
                            {"type": "Slider", "fields": {"minValue": 0, "maxValue": 100, "value": 100,
                                                          "fillRect": {"ref": 222, "component": "RectTransform"},
                                                          "interactable": False}}],
                    [obj("Fill", [rt((0, 0), (0, 0), (0, 0), (1, 1)), img("#4FD08A", False)], id=222)], id=221)],
               id=220))

# Steering wheel 230: a rim of 20 segments round a hub.
wheelKids = [obj("Face", [rt((0, 0), (150, 150)), img("#0B122050", False)])]
R = 92
for s in range(20):
    a = 2 * math.pi * s / 20
    wheelKids.append(obj("Rim", [rt((round(R * math.sin(a), 2), round(R * math.cos(a), 2)), (31, 22)),
                                 img("#2A3142", False)],
                         transform={"rotation": [0, 0, round(-math.degrees(a), 2)]}))
wheelKids += [
    obj("Spoke", [rt((0, 0), (180, 18)), img("#8A96AE", False)]),
    obj("SpokeDown", [rt((0, -45), (18, 90)), img("#8A96AE", False)]),
    obj("Hub", [rt((0, 0), (54, 54)), img("#C8D0DE", False)], transform={"rotation": [0, 0, 45]}),
    obj("Mark", [rt((0, R), (16, 24)), img("#E04040", False)]),
]
hud.append(obj("SteeringWheel", [rt((28, 28), (220, 220), (0, 0), (0, 0), (0, 0)), img("#00000000")],
               [obj("Wheel", [rt((0, 0), (220, 220)), img("#00000001"),
                              {"type": "Steering_Script", "fields": {"UI_Element": {"ref": 231, "component": "Image"}}}],
                    wheelKids, id=231)], id=230))
# Steering buttons 240 (they press the car controls' handlers, CC).
CC = 851
hud.append(obj("SteeringButtons", [rt((28, 28), (290, 130), (0, 0), (0, 0), (0, 0))], [
    obj("Left", [rt((-75, 0), (130, 130)), img("#26324AD8"), {"type": "HoldButton", "fields": {
        "onPress": [{"target": CC, "method": "btndown", "arg": 0}], "onRelease": [{"target": CC, "method": "btnup"}]}}],
        [label("Arrow", "«", (0, 12), (130, 70), 64), label("Text", "LEFT", (0, -40), (130, 30), 18, "#A8C4E8")]),
    obj("Right", [rt((75, 0), (130, 130)), img("#26324AD8"), {"type": "HoldButton", "fields": {
        "onPress": [{"target": CC, "method": "btndown", "arg": 1}], "onRelease": [{"target": CC, "method": "btnup"}]}}],
        [label("Arrow", "»", (0, 12), (130, 70), 64), label("Text", "RIGHT", (0, -40), (130, 30), 18, "#A8C4E8")]),
], id=240, active=False))
hud += [h for lv in levels_and_streets for h in lv.hud]
objects.append(obj("HUD", [rt(), {"type": "Canvas", "fields": {"sortingOrder": 0}}], hud, id=200))

# ---------------------------------------------------------------------------------------------
# The forms' controls. Bottom right, as on a phone: the pedals (car) or punch and jump (robot),
# with the form button above them. The keyboard and gamepad press the same handlers.
RA = dict(amin=(1, 0.5), amax=(1, 0.5), pivot=(1, 0.5))
# PlayerHUD 820: the form buttons, then (child 2) what only the robot shows.
playerHud = [
    button("ToCar", "TO CAR  [T]", "TransformerToCar", pos=(-16, -98), size=(150, 76), color="#D8A030", fsize=21,
           textColor="#14161C", id=821, target=SHOOT, **RA),
    button("ToRobot", "TO ROBOT  [T]", "CarToTransfromer", pos=(-16, -98), size=(150, 76), color="#D8A030",
           fsize=19, textColor="#14161C", id=822, target=SHOOT, active=False, **RA),
    obj("RobotHelp", [rt((-70, 40), (460, 30), (0.5, 0), (0.5, 0), (0.5, 0)), img("#0B122090", False)],
        [label("Text", "Stick or WASD walk   H punch   J jump   T car", (0, 0), (460, 30), 17, "#D6E2F5")], id=823),
]
objects.append(obj("PlayerHUD", [rt(), {"type": "Canvas", "fields": {"sortingOrder": 1}}], playerHud, id=820))


def input_button(name, text, pos, size, color, key="", button_name="", id=None):
    f = {}
    if key:
        f["keyName"] = key
    if button_name:
        f["buttonName"] = button_name
    return obj(name, [rt(pos, size, **BRA), img(color), {"type": "InputButton", "fields": f}],
               [label("Label", text, (0, 0), size, 24)], id=id)


# CharacterControls 840: the robot's punch and jump, and bottom left the thumbstick 843 that feeds
# the "Horizontal" and "Vertical" axes the keyboard's WASD and the gamepad's stick feed too. Its
# disc covers the steering wheel, which stays on screen in robot form.
def write_disc(name, ring):
    """A white disc (or ring) with soft edges, tinted by the image colour."""
    import struct, zlib
    n, rows = 128, b""
    for y in range(n):
        rows += b"\0"
        for x in range(n):
            d = math.hypot(x + 0.5 - n / 2, y + 0.5 - n / 2) / (n / 2)
            a = min(1.0, max(0.0, (1 - d) * n / 3))
            if ring:
                a *= min(1.0, max(0.0, (d - 0.86) * n / 3)) * 0.9 + 0.1
            rows += bytes([255, 255, 255, round(a * 255)])
    chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", n, n, 8, 6, 0, 0, 0)) + \
        chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    open(f"{ROOT}/content/textures/{name}.png", "wb").write(png)


write_disc("JoystickBase", True)
write_disc("JoystickKnob", False)
joystick = obj("Joystick", [rt((20, 20), (250, 250), (0, 0), (0, 0), (0, 0)),
                            {"type": "Image", "fields": {"sprite": "JoystickKnob", "color": "#101828F2"}},
                            {"type": "VirtualJoystick", "fields": {"range": 80, "knob": {"ref": 844,
                                                                                          "component": "RectTransform"}}}],
               [obj("Ring", [rt((0, 0), (236, 236)), {"type": "Image", "fields": {
                   "sprite": "JoystickBase", "color": "#8FA4C4C0", "raycastTarget": False}}]),
                label("Label", "WALK", (0, -84), (120, 30), 15, "#8FA4C4"),
                obj("Knob", [rt((0, 0), (104, 104)),
                             {"type": "Image", "fields": {"sprite": "JoystickKnob", "color": "#C8D6F0E0",
                                                          "raycastTarget": False}}], id=844)], id=843)
character_controls = obj("CharacterControls", [rt((0, 0), (0, 0), **FULL),
                                                {"type": "Canvas", "fields": {"sortingOrder": 1}}], [
    input_button("Punch", "PUNCH", (-28, 28), (150, 150), "#C0392BD8", key="h", id=841),
    input_button("Jump", "JUMP", (-196, 28), (120, 120), "#2F6FDBD8", button_name="Jump", id=842),
    joystick,
], id=840)
# The robot's controls sit inside the form buttons' layer (after its child 2), so a vehicle the
# player gets into, which hides that layer, takes the stick and the punch away with it.
next(o for o in objects if o["id"] == 820)["children"].append(character_controls)


def pedal(name, text, pos, size, color, down, up, id):
    return obj(name, [rt(pos, size, **BRA), img(color), {"type": "HoldButton", "fields": {
        "onPress": [{"target": CC, "method": down}], "onRelease": [{"target": CC, "method": up}]}}],
        [label("Label", text, (0, 0), size, 22)], id=id, active=False)


# CarControls 850: child 0 the handlers, 1 the per-player car joysticks (shown in car form), 2
# and 3 the pedals (car form only); the gear button rides on the brake pedal so it hides with it.
def gear_button():
    return obj("Gear", [rt((-48, 0), (96, 96), (0, 0), (0, 0), (1, 0)), img("#26324AD8"),
                        {"type": "Button", "fields": {"onClick": [{"target": CC, "method": "Gear"}]}}],
               [label("Label", "GEAR [G]", (0, 0), (96, 96), 17)], id=852)


brake = pedal("Brake", "BRAKE", (-162, 28), (120, 130), "#B03A30D8", "brakebuttndown", "brakebuttnUp", 855)
brake["children"].append(gear_button())
objects.append(obj("CarControls", [rt(), {"type": "Canvas", "fields": {"sortingOrder": 0}}], [
    obj("carcontrller", [{"type": "carcontrller", "fields": {
        "str": {"ref": 231, "component": "Steering_Script"}, "gearimg": {"ref": 852, "component": "Image"},
        "gearsp": ["", ""]}}], id=CC),
    obj("Joysticks", [rt((0, 0), (0, 0), **FULL)], [obj(f"Joystick{k + 1}", [rt((0, 0), (0, 0))], id=856 + k, active=False)
                            for k in range(4)], id=853),
    pedal("Race", "RACE", (-28, 28), (120, 190), "#2FA35AD8", "Racebuttndown", "RacebuttnUp", 854),
    brake,
], id=850))

# The fade 860: a full-screen black picture the "Fade" animation darkens for the swap.
objects.append(obj("Fade", [rt(), {"type": "Canvas", "fields": {"sortingOrder": 30}}], [
    obj("FadeImage", [rt((0, 0), (0, 0), **FULL), img("#00000000", False),
                      {"type": "AudioSource", "fields": {"clip": "transform", "playOnAwake": False}},
                      {"type": "Animator", "fields": {"controller": "Fade"}}], id=861)], id=860))

objects.append(obj("ShootScript", [{"type": "ShootScript", "fields": {
    "torpedoSpawns": [{"ref": CAR_IDS[0] + 2}],
    "torpedoPrefab": {"template": "CarFormShell"},
    "TransformerCamera": {"ref": 810}, "CarCamera": {"ref": 811},
    "CartoTransformerButton": {"ref": 822}, "TransformertoCarButton": {"ref": 821},
    "FadeImage": {"ref": 861},
    "EnemiesInScene": [{"ref": r} for lv in levels for r, _ in lv.opponents],
    "EnemiesCars": [{"ref": c} for lv in levels for _, c in lv.opponents],
    "CharacterControls": {"ref": 840}, "CarControls": {"ref": 850}, "PlayerHUD": {"ref": 820},
    "PlayersTransFormer": [{"ref": r} for r in ROBOT_IDS], "Cars": [{"ref": c} for c in CAR_IDS],
    "CarsJoystick": [{"ref": 856 + k} for k in range(4)]}}], id=SHOOT))

# ---------------------------------------------------------------------------------------------
# Panels canvas.
panels = []
settings = obj("SettingsPanel", [rt((0, 0), (0, 0), **FULL), img("#05080FA8")], [
    obj("Card", [rt((0, 0), (620, 380)), img("#0E1626F0")], [
        obj("Accent", [rt((0, 187), (620, 6)), img("#4FC3F7", False)]),
        label("Title", "STEERING", (0, 136), (560, 56), 38, "#8FD3FF"),
        label("Text", "How do you want to steer your vehicles?", (0, 88), (560, 36), 21, "#D6E2F5"),
        button("Wheel", "WHEEL", "controlls", 0, pos=(-200, -10), size=(180, 120), color="#2F6FDB"),
        button("Buttons", "BUTTONS", "controlls", 1, pos=(0, -10), size=(180, 120), color="#2F6FDB"),
        button("Tilt", "TILT", "controlls", 2, pos=(200, -10), size=(180, 120), color="#2F6FDB"),
        label("Hint", "Tilt steers by leaning the device left or right.",
              (0, -130), (580, 36), 17, "#8FA4C4"),
    ])], id=300, active=False)
panels.append(settings)
panels.append(panel("PausePanel", 310, "PAUSED", "#8FD3FF", ["Take a breath. The city waits."],
                    [("Resume", "RESUME", "Resume", "#2FA35A"), ("Restart", "RESTART", "Restart", "#2F6FDB"),
                     ("Menu", "MENU", "Menu", "#5A6680")]))
panels.append(panel("LevelCompletePanel", 320, "LEVEL COMPLETE", "#FFD040",
                    ["Well driven! +200 cash", "The next level is unlocked."],
                    [("Next", "NEXT", "Next", "#2FA35A"), ("Restart", "REPLAY", "Restart", "#2F6FDB"),
                     ("Menu", "MENU", "Menu", "#5A6680")]))
panels.append(panel("WatchVideoDialog", 330, "OUT OF LUCK", "#FF8A5A",
                    ["Watch a short video to go on", "where you left off?"],
                    [("Watch", "WATCH VIDEO", "watchaddsbtn", "#2FA35A"), ("Decline", "NO THANKS", "notwatchvideo",
                                                                          "#B03A30")]))
panels.append(panel("LevelLosePanel", 340, "LEVEL FAILED", "#FF5A4A", ["Try again: you can do it."],
                    [("Restart", "RESTART", "Restart", "#2F6FDB"), ("Menu", "MENU", "Menu", "#5A6680")]))
panels.append(panel("ExitPanel", 350, "LEAVE THE LEVEL?", "#8FD3FF", ["Your progress in this level is lost."],
                    [("Yes", "YES", "Yes", "#B03A30"), ("No", "NO", "No", "#2F6FDB")], height=300))
objects.append(obj("Panels", [rt(), {"type": "Canvas", "fields": {"sortingOrder": 10}}], panels, id=290))

objects.append(obj("GameController", [{"type": "GameControllerMain", "fields": {
    "LevelCompleteGUI": {"ref": 320}, "LevelLoseGUI": {"ref": 340}, "PauseGUI": {"ref": 310},
    "ExitGUI": {"ref": 350}, "BGMusic": {"ref": 7, "component": "AudioSource"},
    "levelFailCLip": "lose", "LevelCompleteClip": "win",
    "sirenbtnn": {"ref": 210}, "settingpanel": {"ref": 300},
    "mmicontar": {"ref": 5, "component": "Minimap"}, "ads": {"ref": 8, "component": "AudioSource"},
    "tmh": {"ref": timers[1], "component": "timerhandler"}, "watchvideodialog": {"ref": 330},
    "controllss": [{"ref": 230}, {"ref": 240}],
    "positions": [{"ref": 11 + n} for n in range(10)],
    "Playerss": [{"ref": 31 + k} for k in range(4)],
    "ishornpress": False,
    "sdd": {"ref": 221, "component": "Slider"}}}], id=6))

scene = {"settings": {
    "about": "Gameplay: the shared district of all ten levels, the four characters, the mission objects, the HUD and the result panels",
    "skyTop": "#4F86C6", "skyHorizon": "#CFE3F2", "skyGround": "#6E7F62",
    "fogColor": "#C9DCEB", "fogStart": 260, "fogEnd": 1100},
    "objects": objects}


open(f'{ROOT}/content/scenes/Gameplay.json', 'w').write(dump(scene) + '\n')

finish = {"object": {"id": 1, "name": "FinishMarker", "components": [
    {"type": "MinimapMarker", "fields": {"icon": "marker", "color": "#40E080", "size": 0.09}}], "children": [
    {"id": 2, "name": "Ring", "components": [{"type": "MeshRenderer", "fields": {
        "mesh": "cylinder", "materials": ["#30D07090"], "meshScale": [10, 0.04, 10], "meshOffset": [0, 0.05, 0],
        "castShadows": False}}]},
    {"id": 3, "name": "Beam", "components": [{"type": "MeshRenderer", "fields": {
        "mesh": "cylinder", "materials": ["#50F0A050"], "meshScale": [1.4, 7, 1.4], "meshOffset": [0, 7, 0],
        "castShadows": False}}]},
    {"id": 4, "name": "Flag", "transform": {"position": [0, 12.5, 0]}, "components": [{"type": "MeshRenderer",
        "fields": {"mesh": "box", "materials": ["#2FD07A"], "meshScale": [3, 1.6, 0.15], "meshOffset": [1.5, 0, 0]}}]}
]}}
hazard = {"object": {"id": 1, "name": "HazardMarker", "components": [
    {"type": "MinimapMarker", "fields": {"icon": "marker", "color": "#FF5030", "size": 0.07}}], "children": [
    {"id": 2, "name": "Spill", "components": [{"type": "MeshRenderer", "fields": {
        "mesh": "cylinder", "materials": ["#E0402080"], "meshScale": [7, 0.04, 7], "meshOffset": [0, 0.05, 0],
        "castShadows": False}}]}] + [
    {"id": 3 + c, "name": "Cone", "transform": {"position": [3.2 * sx, 0, 3.2 * sz]}, "components": [
        {"type": "MeshRenderer", "fields": {"mesh": "cylinder", "materials": ["#FF7A1A"],
                                            "meshScale": [0.45, 0.45, 0.45], "meshOffset": [0, 0.45, 0]}}]}
    for c, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)])] + [
    {"id": 8, "name": "Sign", "transform": {"position": [0, 0, 0]}, "components": [{"type": "MeshRenderer", "fields": {
        "mesh": "box", "materials": ["#F2C230"], "meshScale": [2.2, 1.4, 0.12], "meshOffset": [0, 1.6, 0]}}],
     "children": [{"id": 9, "name": "Stripe", "components": [{"type": "MeshRenderer", "fields": {
         "mesh": "box", "materials": ["#1A1A1A"], "meshScale": [1.8, 0.3, 0.14], "meshOffset": [0, 1.6, 0]}}]}]}
]}}
# The car form's gun fires a ray-swept shell flying on its rigid body; one that meets nothing is
# gone after 200 m. Its blast is a short burst of sparks with a flash.
shell = {"object": {"id": 1, "name": "CarFormShell", "components": [
    {"type": "Rigidbody", "fields": {"mass": 2, "useGravity": False}},
    {"type": "Mover", "fields": {"speed": 80}},
    {"type": "TorpedoController", "fields": {"damageValue": 10, "explosionPrefab": {"template": "CarFormShellBlast"}}},
    {"type": "DestroyByTime", "fields": {"lifeTime": 2.5}},
    {"type": "MeshRenderer", "fields": {"mesh": "sphere", "materials": ["#FFD050"], "meshScale": [0.2, 0.2, 0.8],
                                        "castShadows": False}},
    {"type": "Light", "fields": {"type": "Point", "color": "#FFC040", "intensity": 2, "range": 5}}]}}
shell_blast = {"object": {"id": 1, "name": "CarFormShellBlast", "components": [
    {"type": "ParticleSystem", "fields": {"duration": 0.5, "looping": False, "startLifetime": 0.4, "startSpeed": 6,
                                          "startSize": 0.4, "startColor": "#FFA040", "rateOverTime": 0,
                                          "burstCount": 16, "shapeAngle": 80, "maxParticles": 16,
                                          "gravityModifier": 0.4}},
    {"type": "Light", "fields": {"type": "Point", "color": "#FF8A30", "intensity": 3, "range": 6}},
    {"type": "AudioSource", "fields": {"clip": "hit", "playOnAwake": True, "volume": 0.6}},
    {"type": "DestroyByTime", "fields": {"lifeTime": 0.6}}]}}
open(f'{ROOT}/content/templates/CarFormShell.json', 'w').write(dump(shell) + '\n')
open(f'{ROOT}/content/templates/CarFormShellBlast.json', 'w').write(dump(shell_blast) + '\n')
open(f'{ROOT}/content/templates/MissionFinishMarker.json', 'w').write(dump(finish) + '\n')
open(f'{ROOT}/content/templates/MissionHazardMarker.json', 'w').write(dump(hazard) + '\n')
print("ok")
