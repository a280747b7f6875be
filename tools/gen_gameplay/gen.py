#!/usr/bin/env python3
# Generates content/scenes/Gameplay.json and the Mission* templates: python3 tools/gen_gameplay/gen.py [REPO]
import importlib
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import (BRA, CAMERA_WALLS, CAR_CAMERA, CAR_CAMERA_CLIP, CAR_FORMS, CC, CHARACTERS, FULL,  # noqa: E402
                    GAME_CONTROLLER, HUD, LEVELS, MINIMAP, MISSIONS, PLAYER_HUD, PLAYER_ROOTS, POWER_SLIDER, ROBOT_CAMERA,
                    ROBOT_FORMS, ROOT, SHOOT, TL, Level, button, label, mesh, panel, wreck_smoke,
                    shows, write_edge_arrow)
from scene_builders import (GEAR_SPRITES, bind, img, key, obj, ref, rt, txt, vehicle_sound, write,  # noqa: E402
                            write_gear_sprites)

# A player car left on its side this many seconds rights itself where it lies, saying so.
RIGHT_AFTER = 2.0
RIGHTED_NOTICE = key("RightedNotice")
# A player car pushed this many seconds against something it cannot move says how to back out.
STUCK_AFTER = 1.5
STUCK_NOTICE = key("StuckNotice")


def build_mission(lv):
    with lv.ids():
        try:
            module = importlib.import_module(f"level{lv.n}")
        except ModuleNotFoundError as e:
            if e.name != f"level{lv.n}":
                raise
            return [lv.finish_zone(), lv.hazard_zone()]
        return module.mission(lv)


def level_parts(what, k):
    """What every level adds under character k's car or robot form, each in its level's id range."""
    parts = []
    for lv in levels_and_streets:
        with lv.ids():
            parts += [make(k) for make in getattr(lv, what)]
    return parts


# The levels first: what they build decides parts of the shared objects (opponents, car parts, HUD).
levels = [Level(n + 1, *row) for n, row in enumerate(LEVELS)]
mission_kids = {lv.n: build_mission(lv) for lv in levels}
# What all levels share on the streets: a Level 0 whose top objects and car parts join the scene.
streets = Level(0, "Streets", None, None, None, False)
with streets.ids():
    importlib.import_module("streets").build(streets)
levels_and_streets = levels + [streets]

objects = []
objects.append(obj("Sun", [{"type": "Light", "fields": {"type": "Directional", "color": "#FFF4E0", "intensity": 1.15,
                                                          "shadows": True}}],
                   transform={"rotation": [52, -35, 0]}))
objects.append(obj("Camera", [{"type": "Camera", "fields": {"fieldOfView": 60, "farClipPlane": 1400,
                                                              "backgroundColor": "#9CC3E6"}},
                              {"type": "FollowCamera", "fields": {"distance": 8, "height": 3.6, "lookHeight": 1.6}},
                              {"type": "AudioListener"}],
                   transform={"position": [0, 3.6, -48]}))
objects.append(obj("City", [{"type": "CityBuilder", "fields": {"seed": 7, "minHeight": 9, "maxHeight": 48,
                                                                 "highwayLength": 400, "details": True}}]))
# The touch-gesture layer sits with the event system; the steering panel's switch sets whether
# touches on the on-screen controls stay with the controls.
# While the level runs the arrows and the pad's buttons are the player's: the keyboard focus waits
# for a pause, except on the cards the level shows during play (focusWhilePlaying).
objects.append(obj("EventSystem", [{"type": "EventSystem", "fields": {"focusOnlyWhilePaused": True}},
                                   {"type": "StandaloneInputModule", "fields": {"forceModuleActive": True}},
                                   {"type": "TouchGestures"}]))
MM = 230
objects.append(obj("Minimap", [{"type": "Minimap", "fields": {
    "height": 140, "orthographicSize": 70, "rotateWithTarget": False,
    "viewRect": [round((1280 - 16 - MM) / 1280, 4), round((720 - 16 - MM) / 720, 4), round(MM / 1280, 4),
                 round(MM / 720, 4)],
    "panelColor": "#0B122080", "targetIcon": "arrow", "headingFromActiveChild": True}}], key=MINIMAP))

# Character roots Player1..4. Each root holds its two forms: child 0 the car, child 1 the fighting
# robot (its child 0 the jump effect). The car's child 0 is its body, whose renderer turns black
# when the car is wrecked (CarScript), child 1 the siren light the siren button lights, child 2
# the gun muzzle; its own audio source is the engine, whose pitch the race pedal raises.
players = []
muzzles = []


def car_model(body, trim):
    """The car form's model, built here rather than by a model component so the body comes first:
    (body with its cabin, then after the other children the turret and the wheels)."""
    shell = obj("Body", [mesh("box", body, (1.8, 0.6, 4.0), (0, 0.6, 0))],
                [obj("Cabin", [mesh("box", trim, (1.6, 0.5, 2.0))], transform={"position": [0, 1.15, -0.2]})])
    turret = obj("Turret", [mesh("cylinder", trim, (0.5, 0.1, 0.5))], transform={"position": [0, 1.45, 0.2]})
    wheels = obj("Wheels", None, [obj(w, [mesh("wheel", "#0D0D0D", (0.7, 0.7, 0.7))],
                                      transform={"position": [x, 0.35, z]})
                                  for w, x, z in [("WheelFL", -0.9, 1.3), ("WheelFR", 0.9, 1.3),
                                                  ("WheelRL", -0.9, -1.3), ("WheelRR", 0.9, -1.3)]])
    return shell, [turret, wheels]


for k, (name, body, trim, scale) in enumerate(CHARACTERS):
    sx, sz, _ = LEVELS[0][1]
    pos = [sx, 0.02, sz] if k == 0 else [-6 + 4 * k, 0.02, -60]
    light = obj("SirenLight", [
        {"type": "Light", "fields": {"type": "Point", "color": "#FF2A2A", "intensity": 2.4, "range": 14}},
        {"type": "MeshRenderer", "fields": {"mesh": "box", "materials": ["#FF3030"], "meshScale": [0.22, 0.2, 0.2],
                                            "meshOffset": [-0.14, 0, 0], "castShadows": False}}],
        [obj("Blue", [{"type": "Light", "fields": {"type": "Point", "color": "#2A5BFF", "intensity": 2.4,
                                                     "range": 14}},
                      {"type": "MeshRenderer", "fields": {"mesh": "box", "materials": ["#3060FF"],
                                                          "meshScale": [0.22, 0.2, 0.2], "castShadows": False}}],
             transform={"position": [0.14, 0, 0]})],
        active=False, transform={"position": [0, 1.56, -0.6]})
    muzzle = obj("GunMuzzle", None, transform={"position": [0, 0.8, 2.3]})
    muzzles.append(muzzle)
    mount = obj("SirenMount", [{"type": "MeshRenderer", "fields": {"mesh": "box", "materials": ["#1A1D24"],
                                                                   "meshScale": [0.56, 0.1, 0.26]}}],
                transform={"position": [0, 1.45, -0.6]})
    shell, model_rest = car_model(body, trim)
    # Last child: the smoke a level's CarScript shows when this car is wrecked.
    smoke = wreck_smoke("WreckSmoke")
    car_scripts = [dict(c, fields=dict(c["fields"], smoke=ref(smoke))) if c["type"] == "CarScript" else c
                   for lv in levels_and_streets for c in lv.car_components]
    car = obj(f"Car{k + 1}", [
        {"type": "Rigidbody", "fields": {"mass": 1200, "centerOfMass": [0, 0.1, 0]}},
        {"type": "BoxCollider", "fields": {"size": [1.8, 0.7, 4.2], "center": [0, 0.75, 0]}},
        {"type": "CarController", "fields": {"topSpeed": 110, "engineTorque": 420}},
        {"type": "CarInputStage", "fields": {"rightAfter": RIGHT_AFTER, "rightedNotice": ref(RIGHTED_NOTICE),
                                             "stuckAfter": STUCK_AFTER, "stuckNotice": ref(STUCK_NOTICE)}}]
        + vehicle_sound()
        + car_scripts,
        [shell, light, muzzle, mount] + level_parts("car_children", k) + model_rest + [smoke],
        key=CAR_FORMS[k], tag="PlayerCar", active=False)
    jump = obj("JumpEffect", [{"type": "MeshRenderer", "fields": {
        "mesh": "cylinder", "materials": ["#FFB03080"], "meshScale": [1.8, 0.05, 1.8], "meshOffset": [0, 0.05, 0],
        "castShadows": False}}], active=False)
    spark = obj("Spark", [{"type": "MeshRenderer", "fields": {
        "mesh": "sphere", "materials": ["#FFE060"], "meshScale": [0.35, 0.35, 0.35], "castShadows": False}}],
        active=False, transform={"position": [0, 1.5, 0.9]})
    robot = obj(f"Robot{k + 1}", [
        {"type": "CharacterController", "fields": {"height": 2.2, "radius": 0.5, "center": [0, 1.1, 0]}},
        {"type": "PrimitiveModel", "fields": {"kind": "Robot", "bodyColor": body, "trimColor": trim}},
        {"type": "Animator", "fields": {"controller": "Robot", "applyRootMotion": True}},
        {"type": "AudioSource", "fields": {"clip": "crash", "playOnAwake": False}},
        {"type": "PlayerController", "fields": {"Spark": ref(spark)}}]
        + [c for lv in levels_and_streets for c in lv.robot_components],
        [jump, spark] + level_parts("robot_children", k),
        key=ROBOT_FORMS[k], tag="Player", transform={"scale": scale})
    # The enemy robots chase the active "PlayerCar": the root carries the tag too, so they find
    # the chosen character while its car is still hidden; the anchor keeps the root on whichever
    # form is out, so they (and the minimap) follow the player, not the start point.
    players.append(obj(f"Player{k + 1}", [{"type": "ActiveFormAnchor"}], [car, robot], key=PLAYER_ROOTS[k],
                       tag="PlayerCar", transform={"position": pos}))
objects.append(obj("Players", None, players))
# The form cameras: the robot's orbit camera and the car's chase camera (ShootScript swaps them;
# both outrank the root-following camera above by depth, which stays as the audio listener).
FORM_CAM = {"fieldOfView": 60, "farClipPlane": 1400, "backgroundColor": "#9CC3E6", "depth": 1}
objects.append(obj("RobotCamera", [{"type": "Camera", "fields": FORM_CAM},
                                   {"type": "ThirdPersonCamera", "fields": {
                                       "playerTargets": [ref(r) for r in ROBOT_FORMS], "height": 2.7,
                                       "distance": 6, "maxDistance": 9, "pitch": 20, "recenterDelay": 0.6,
                                       "recenterSpeed": 140, "cullingMask": CAMERA_WALLS}}], key=ROBOT_CAMERA))
objects.append(obj("CarCamera", [{"type": "Camera", "fields": FORM_CAM},
                                 {"type": "ThirdPersonCamera", "fields": {
                                     "playerTargets": [ref(c) for c in CAR_FORMS], "height": 1.6,
                                     "distance": 7.5, "maxDistance": 10, "pitch": 11, "recenterDelay": 0,
                                     "recenterSpeed": 160, **CAR_CAMERA_CLIP}}], key=CAR_CAMERA, active=False))


starts = []
for n, (lname, (x, z, yaw), fin, haz, timed) in enumerate(LEVELS):
    starts.append(obj(f"Level{n + 1}", None, None, transform={"position": [x, 0.02, z], "rotation": [0, yaw, 0]}))
objects.append(obj("StartPoints", None, starts))

objects.append(obj("Music", [{"type": "AudioSource", "fields": {"clip": "music", "loop": True, "volume": 0.55,
                                                                "playOnAwake": True, "group": "Music"}}],
                   key="Music"))
objects.append(obj("SirenSound", [{"type": "AudioSource", "fields": {"clip": "siren", "loop": True, "volume": 0.6,
                                                                     "mute": True, "playOnAwake": True}}], key="SirenSound"))

# Missions: the LevelManager and its mission objects Mission1..10. A level module (levelN.py)
# builds what its mission holds; the others keep the placeholder finish and hazard zones.
missions = []
timers = {}
for lv in levels:
    n = lv.n - 1
    kids = mission_kids[lv.n]
    if lv.timed:
        time = key()
        timer = obj("Timer", [rt(), {"type": "Canvas", "fields": {"sortingOrder": 1}},
                              {"type": "timerhandler", "fields": {"timer": ref(time, "Text"),
                                                                  "gcmm": ref(GAME_CONTROLLER, "GameControllerMain")}}],
                    [obj("Clock", [rt((0, -16), (196, 62), (0.5, 1), (0.5, 1), (0.5, 1)), img("#0B1220D0", False)],
                         [obj("Time", [rt((14, 0), (150, 56)), txt("06:00", 36, "#FFE08A")], key=time),
                          obj("Dot", [rt((-70, 0), (14, 14)), img("#FF5A3C", False)])])])
        kids.append(timer)
        timers[lv.n] = timer
    missions.append(obj(f"Mission{lv.n}", None, kids, key=MISSIONS[n], active=False))
for lv in levels_and_streets:
    objects.extend(lv.top)
objects.append(obj("LevelManager", [{"type": "LevelManager"}], missions))

# ---------------------------------------------------------------------------------------------
# HUD canvas.
hud = []
for k, (bname, text, method, color) in enumerate([
        ("Pause", "PAUSE", "onpaused", "#26324AE0"), ("Settings", "STEERING", "onsettingbtn", "#26324AE0"),
        ("Menu", "MENU", "Menu", "#26324AE0"), ("Restart", "RESTART", "Restart", "#26324AE0")]):
    hud.append(button(bname, text, method, pos=(16 + k * 126, -16), size=(118, 50), color=color, fsize=19, **TL))

# The siren button, its overlay the first child.
siren = obj("Siren", [rt((-16, 12), (120, 120), (1, 0.5), (1, 0.5), (1, 0.5)), img("#C0392B"),
                      {"type": "Button", "fields": {"onClick": [bind(GAME_CONTROLLER, "hornbtn")]}}],
            [obj("Off", [rt((0, 0), (120, 120)), img("#0B1220B8", False)],
                 [label("Text", "OFF", (0, 14), (120, 30), 20, "#FFB0A8")]),
             obj("Lamp", [rt((0, 14), (44, 30)), img("#FF6A5A", False)]),
             label("Label", "SIREN", (0, -22), (120, 30), 20)])
hud.append(siren)

# The power slider (sdd).
power_fill = key()
hud.append(obj("Power", [rt((16, -80), (262, 30), (0, 1), (0, 1), (0, 1)), img("#0B1220C0", False)],
               [label("Caption", "POWER", (-92, 0), (70, 30), 15, "#A8C4E8"),
                obj("Bar", [rt((36, 0), (180, 14)), img("#26324A", False),
                            {"type": "Slider", "fields": {"minValue": 0, "maxValue": 100, "value": 100,
                                                          "fillRect": ref(power_fill, "RectTransform"),
                                                          "interactable": False}}],
                    [obj("Fill", [rt((0, 0), (0, 0), (0, 0), (1, 1)), img("#4FD08A", False)], key=power_fill)],
                    key=POWER_SLIDER)]))

# The steering wheel: a rim of 20 segments round a hub.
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
wheel = key()
steering_wheel = obj("SteeringWheel", [rt((28, 28), (220, 220), (0, 0), (0, 0), (0, 0)), img("#00000000")],
                     [obj("Wheel", [rt((0, 0), (220, 220)), img("#00000001"),
                                    {"type": "Steering_Script", "fields": {"UI_Element": ref(wheel, "Image")}}],
                          wheelKids, key=wheel)])
hud.append(steering_wheel)
# The steering buttons (they press the car controls' handlers, CC).
steering_buttons = obj("SteeringButtons", [rt((28, 28), (290, 130), (0, 0), (0, 0), (0, 0))], [
    obj("Left", [rt((-75, 0), (130, 130)), img("#26324AD8"), {"type": "HoldButton", "fields": {
        "onPress": [bind(CC, "btndown", 0)], "onRelease": [bind(CC, "btnup")], "showsAction": "steer-left"}}],
        [label("Arrow", "«", (0, 12), (130, 70), 64), label("Text", "LEFT", (0, -40), (130, 30), 18, "#A8C4E8")]),
    obj("Right", [rt((75, 0), (130, 130)), img("#26324AD8"), {"type": "HoldButton", "fields": {
        "onPress": [bind(CC, "btndown", 1)], "onRelease": [bind(CC, "btnup")], "showsAction": "steer-right"}}],
        [label("Arrow", "»", (0, 12), (130, 70), 64), label("Text", "RIGHT", (0, -40), (130, 30), 18, "#A8C4E8")]),
], active=False)
hud.append(steering_buttons)
# Said once, the first time the opponents turn into cars with the player.
swap_notice = obj("SwapNotice", [rt((0, -196), (640, 44), (0.5, 1), (0.5, 1), (0.5, 1)), img("#5A1A14D8", False)],
                  [label("Text", "The enemy robots turned into cars too!", (0, 0), (620, 44), 22, "#FFD0A0")],
                  active=False)
hud.append(swap_notice)
# Said when a car left on its side puts itself back on its wheels where it lay.
hud.append(obj("RightedNotice", [rt((0, -246), (640, 44), (0.5, 1), (0.5, 1), (0.5, 1)), img("#14324AD8", False)],
               [label("Text", "Your car was put back on its wheels", (0, 0), (620, 44), 22, "#CDE8FF")],
               key=RIGHTED_NOTICE, active=False))
hud.append(obj("StuckNotice", [rt((0, -296), (640, 44), (0.5, 1), (0.5, 1), (0.5, 1)), img("#4A3A14D8", False)],
               [label("Text", "Stuck? Back up with [{reverse}], then steer round", (0, 0), (620, 44), 22, "#FFE8B0")],
               key=STUCK_NOTICE, active=False))
hud += [h for lv in levels_and_streets for h in lv.hud]
objects.append(obj("HUD", [rt(), {"type": "Canvas", "fields": {"sortingOrder": 0}}], hud, key=HUD))

# ---------------------------------------------------------------------------------------------
# The forms' controls. Bottom right, as on a phone: the pedals (car) or punch and jump (robot),
# with the form button above them. The keyboard and gamepad press the same handlers.
RA = dict(amin=(1, 0.5), amax=(1, 0.5), pivot=(1, 0.5))
# The PlayerHUD: the form buttons, then (child 2) what only the robot shows.
to_car = shows(button("ToCar", "TO CAR  [{transform}]", "TransformerToCar", pos=(-16, -98), size=(150, 76), color="#D8A030",
                fsize=21, textColor="#14161C", target=SHOOT, **RA), "transform")
to_robot = shows(button("ToRobot", "TO ROBOT  [{transform}]", "CarToTransfromer", pos=(-16, -98), size=(150, 76), color="#D8A030",
                  fsize=19, textColor="#14161C", target=SHOOT, active=False, **RA), "transform")
playerHud = [
    to_car, to_robot,
    obj("RobotHelp", [rt((-70, 40), (540, 30), (0.5, 0), (0.5, 0), (0.5, 0)), img("#0B122090", False)],
        [label("Text", "[{walk-forward/walk-left/walk-back/walk-right}] walk   [{punch}] punch   [{jump}] jump   [{transform}] car",
               (0, 0), (540, 30), 17, "#D6E2F5")]),
]
player_hud = obj("PlayerHUD", [rt(), {"type": "Canvas", "fields": {"sortingOrder": 1}}], playerHud, key=PLAYER_HUD)
objects.append(player_hud)


def input_button(name, text, pos, size, color, action="", button_name=""):
    f = {}
    if action:
        f["actionName"] = action
    if button_name:
        f["buttonName"] = button_name
    return obj(name, [rt(pos, size, **BRA), img(color), {"type": "InputButton", "fields": f}],
               [label("Label", text, (0, 0), size, 24)])


# The CharacterControls: the robot's punch and jump, and bottom left the thumbstick that feeds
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
    os.makedirs(f"{ROOT}/content/textures", exist_ok=True)
    with open(f"{ROOT}/content/textures/{name}.png", "wb") as f:
        f.write(png)


write_disc("JoystickBase", True)
write_disc("JoystickKnob", False)
write_gear_sprites(ROOT)
write_edge_arrow()
knob = key()
joystick = obj("Joystick", [rt((20, 20), (250, 250), (0, 0), (0, 0), (0, 0)),
                            {"type": "Image", "fields": {"sprite": "JoystickKnob", "color": "#101828F2"}},
                            {"type": "VirtualJoystick", "fields": {"range": 80, "knob": ref(knob, "RectTransform")}}],
               [obj("Ring", [rt((0, 0), (236, 236)), {"type": "Image", "fields": {
                   "sprite": "JoystickBase", "color": "#8FA4C4C0", "raycastTarget": False}}]),
                label("Label", "WALK", (0, -84), (120, 30), 15, "#8FA4C4"),
                obj("Knob", [rt((0, 0), (104, 104)),
                             {"type": "Image", "fields": {"sprite": "JoystickKnob", "color": "#C8D6F0E0",
                                                          "raycastTarget": False}}], key=knob)])
character_controls = obj("CharacterControls", [rt((0, 0), (0, 0), **FULL),
                                                {"type": "Canvas", "fields": {"sortingOrder": 1}}], [
    shows(input_button("Punch", "PUNCH", (-28, 28), (150, 150), "#C0392BD8", action="punch"), "punch"),
    shows(input_button("Jump", "JUMP", (-196, 28), (120, 120), "#2F6FDBD8", button_name="Jump"), "jump"),
    joystick,
])
# The robot's controls sit inside the form buttons' layer (after its child 2), so a vehicle the
# player gets into, which hides that layer, takes the stick and the punch away with it.
player_hud["children"].append(character_controls)


def pedal(name, text, pos, size, color, down, up, also=()):
    """A pedal pressing the car controls' handlers, and then (press, release) of each pair in `also`."""
    return obj(name, [rt(pos, size, **BRA), img(color), {"type": "HoldButton", "fields": {
        "onPress": [bind(CC, down)] + [p for p, _ in also], "onRelease": [bind(CC, up)] + [r for _, r in also]}}],
        [label("Label", text, (0, 0), size, 22)], active=False)


# The CarControls: child 0 the handlers, 1 the per-player car joysticks (shown in car form), 2
# and 3 the pedals (car form only); the gear button rides on the brake pedal so it hides with it.
gear = obj("Gear", [rt((-48, 0), (96, 96), (0, 0), (0, 0), (1, 0)), {"type": "Image", "fields": {"sprite": GEAR_SPRITES[0], "color": "#FFFFFFF0"}}, {"type": "GearPicture", "fields": {"sprites": GEAR_SPRITES}},
                    {"type": "Button", "fields": {"onClick": [bind(CC, "Gear")], "showsAction": "gear"}}],
           [label("Label", "GEAR [{gear}]", (0, -34), (96, 24), 13, "#A8C4E8")])
brake = shows(pedal("Brake", "BRAKE", (-162, 28), (120, 130), "#B03A30D8", "brakebuttndown", "brakebuttnUp"), "brake")
brake["children"].append(gear)
car_joysticks = [obj(f"Joystick{k + 1}", [rt((0, 0), (0, 0))], active=False) for k in range(4)]
car_controls = obj("CarControls", [rt(), {"type": "Canvas", "fields": {"sortingOrder": 0}}], [
    obj("carcontrller", [{"type": "carcontrller", "fields": {
        "str": ref(wheel, "Steering_Script"), "gearimg": ref(gear, "Image"), "gearsp": GEAR_SPRITES}}], key=CC),
    obj("Joysticks", [rt((0, 0), (0, 0), **FULL)], car_joysticks),
    # The race pedal also raises the engine's pitch on every car the levels give a CarScript.
    shows(pedal("Race", "RACE", (-28, 28), (120, 190), "#2FA35AD8", "Racebuttndown", "RacebuttnUp",
                [(bind(c, "OnRace"), bind(c, "OnStop")) for lv in levels for c in lv.engines]), "race"),
    brake,
])
objects.append(car_controls)

# The fade: a full-screen black picture the "Fade" animation darkens for the swap.
fade_image = obj("FadeImage", [rt((0, 0), (0, 0), **FULL), img("#00000000", False),
                               {"type": "AudioSource", "fields": {"clip": "transform", "playOnAwake": False}},
                               {"type": "Animator", "fields": {"controller": "Fade"}}])
objects.append(obj("Fade", [rt(), {"type": "Canvas", "fields": {"sortingOrder": 30}}], [fade_image]))

objects.append(obj("ShootScript", [{"type": "ShootScript", "fields": {
    "torpedoSpawns": [ref(muzzles[0])],
    "torpedoPrefab": {"template": "CarFormShell"},
    "TransformerCamera": ref(ROBOT_CAMERA), "CarCamera": ref(CAR_CAMERA),
    "CartoTransformerButton": ref(to_robot), "TransformertoCarButton": ref(to_car),
    "FadeImage": ref(fade_image),
    "EnemiesInScene": [ref(r) for lv in levels for r, _ in lv.opponents],
    "EnemiesCars": [ref(c) for lv in levels for _, c in lv.opponents],
    "CharacterControls": ref(character_controls), "CarControls": ref(car_controls), "PlayerHUD": ref(player_hud),
    "PlayersTransFormer": [ref(r) for r in ROBOT_FORMS], "Cars": [ref(c) for c in CAR_FORMS],
    "CarsJoystick": [ref(j) for j in car_joysticks],
    "swapNotice": ref(swap_notice), "swapNoticeSeconds": 4}}], key=SHOOT))

# ---------------------------------------------------------------------------------------------
# Panels canvas.
panels = []
gesture_switch, gesture_mark = key(), key()
gestures = obj("Gestures", [rt((0, -166), (560, 34))], [
    obj("Switch", [rt((-262, 0), (34, 34)), img("#26324A"),
                   {"type": "Toggle", "fields": {"isOn": True, "graphic": ref(gesture_mark, "Image"),
                                                 "onValueChanged": [bind(gesture_switch, "SetCompatibility")]}},
                   {"type": "UICompatibility"}],
        [obj("Mark", [rt((0, 0), (22, 22)), img("#4FC3F7", False)], key=gesture_mark)], key=gesture_switch),
    label("Text", "Touches on the on-screen controls work only the controls", (22, 0), (500, 34), 17, "#D6E2F5",
          "MiddleLeft")])
# The mark on the chosen steering mode: a bright band along the bottom of its button.
control_marks = [obj("Chosen", [rt((0, -52), (160, 10)), img("#FFD040", False)], active=False) for _ in range(3)]
settings = obj("SettingsPanel", [rt((0, 0), (0, 0), **FULL), img("#05080FA8")], [
    obj("Card", [rt((0, 0), (620, 380)), img("#0E1626F0")], [
        obj("Accent", [rt((0, 187), (620, 6)), img("#4FC3F7", False)]),
        label("Title", "STEERING", (0, 136), (560, 56), 38, "#8FD3FF"),
        label("Text", "How do you want to steer your vehicles?", (0, 88), (560, 36), 21, "#D6E2F5"),
        button("Wheel", "WHEEL", "controlls", 0, pos=(-200, -10), size=(180, 120), color="#2F6FDB",
               children=[control_marks[0]]),
        button("Buttons", "BUTTONS", "controlls", 1, pos=(0, -10), size=(180, 120), color="#2F6FDB",
               children=[control_marks[1]]),
        button("Tilt", "TILT", "controlls", 2, pos=(200, -10), size=(180, 120), color="#2F6FDB",
               children=[control_marks[2]]),
        label("Hint", "Tilt steers by leaning the device left or right.",
              (0, -126), (580, 36), 17, "#8FA4C4"),
        gestures,
        button("Close", "X", "CloseSettings", pos=(270, 150), size=(56, 56), color="#5A6680", fsize=26),
    ])], active=False)
pause, complete, watch, lose, exit_panel = key(), key(), key(), key(), key()
pause_panel = panel("PausePanel", pause, "PAUSED", "#8FD3FF", ["Take a breath. The city waits."],
                    [("Resume", "RESUME", "Resume", "#2FA35A"), ("Restart", "RESTART", "Restart", "#2F6FDB"),
                     ("Menu", "MENU", "Menu", "#5A6680")])
# The steering panel from the pause too: the HUD's STEERING button lies under the pause's shade,
# and while the level runs the keyboard and pad focus leave the HUD to the player.
pause_panel["children"][0]["children"].append(
    button("Steering", "STEERING", "onsettingbtn", pos=(0, 0), size=(220, 52), color="#26324A", fsize=20))
panels.append(pause_panel)
# Over the pause, which opens it.
panels.append(settings)
complete_panel = panel("LevelCompletePanel", complete, "LEVEL COMPLETE", "#FFD040",
                       ["Level won! +200 cash", "The next level is unlocked."],
                       [("Next", "NEXT", "Next", "#2FA35A"), ("Restart", "REPLAY", "Restart", "#2F6FDB"),
                        ("Menu", "MENU", "Menu", "#5A6680")], fade=True)
# The controller shows the second line only when the win opened a level.
unlocked_note = [c for c in complete_panel["children"][0]["children"] if c["name"] == "Text"][1]
unlocked_note["name"] = "Unlocked"
panels.append(complete_panel)
panels.append(panel("WatchVideoDialog", watch, "OUT OF LUCK", "#FF8A5A",
                    ["Watch a short video to go on", "where you left off?"],
                    [("Watch", "WATCH VIDEO", "watchaddsbtn", "#2FA35A"), ("Decline", "NO THANKS", "notwatchvideo",
                                                                          "#B03A30")], fade=True))
panels.append(panel("LevelLosePanel", lose, "LEVEL FAILED", "#FF5A4A", ["Try again: you can do it."],
                    [("Restart", "RESTART", "Restart", "#2F6FDB"), ("Menu", "MENU", "Menu", "#5A6680")], fade=True))
panels.append(panel("ExitPanel", exit_panel, "LEAVE THE LEVEL?", "#8FD3FF", ["The cash you have won stays yours."],
                    [("Yes", "YES", "Yes", "#B03A30"), ("No", "NO", "No", "#2F6FDB")], height=300))
# Why the level was lost, written by the controller on the loss dialog and the lost panel.
loss_reasons = []
for p in panels:
    if p["name"] in ("WatchVideoDialog", "LevelLosePanel"):
        card = p["children"][0]["children"]
        # The reason goes right under the title; the panel's own lines step down to make room.
        for line in card:
            if line["name"] == "Text":
                line["components"][0]["fields"]["anchoredPosition"][1] -= 34
        reason = label("Reason", "", (0, 76), (500, 40), 28, "#FFD040")
        card.append(reason)
        loss_reasons.append(reason)
objects.append(obj("Panels", [rt(), {"type": "Canvas", "fields": {"sortingOrder": 10}}], panels))

objects.append(obj("GameController", [{"type": "GameControllerMain", "fields": {
    "LevelCompleteGUI": ref(complete), "LevelLoseGUI": ref(lose), "PauseGUI": ref(pause),
    "ExitGUI": ref(exit_panel), "BGMusic": ref("Music", "AudioSource"),
    "levelFailCLip": "lose", "LevelCompleteClip": "win",
    "sirenbtnn": ref(siren), "settingpanel": ref(settings),
    "mmicontar": ref(MINIMAP, "Minimap"), "ads": ref("SirenSound", "AudioSource"),
    # Only a start: the timer of the level being played points the controller at itself as it starts.
    "tmh": ref(timers[1], "timerhandler"), "watchvideodialog": ref(watch),
    "controllss": [ref(steering_wheel), ref(steering_buttons)],
    "positions": [ref(s) for s in starts],
    "Playerss": [ref(p) for p in PLAYER_ROOTS],
    "ishornpress": False,
    "sdd": ref(POWER_SLIDER, "Slider"),
    "lossReasonTexts": [ref(r, "Text") for r in loss_reasons],
    "unlockedNote": ref(unlocked_note),
    "controlMarks": [ref(m) for m in control_marks]}}], key=GAME_CONTROLLER))

scene = {"settings": {
    "about": "Gameplay: the shared district of all ten levels, the four characters, the mission objects, the HUD and the result panels",
    "skyTop": "#4F86C6", "skyHorizon": "#CFE3F2", "skyGround": "#6E7F62",
    "fogColor": "#C9DCEB", "fogStart": 260, "fogEnd": 1100},
    "objects": objects}


write(ROOT, "content/scenes/Gameplay.json", scene)


def renderer(shape, color, scale, offset=None, shadows=True):
    f = {"mesh": shape, "materials": [color], "meshScale": scale}
    if offset is not None:
        f["meshOffset"] = offset
    if not shadows:
        f["castShadows"] = False
    return {"type": "MeshRenderer", "fields": f}


finish = {"object": obj("FinishMarker", [
    {"type": "MinimapMarker", "fields": {"icon": "marker", "color": "#40E080", "size": 0.09}}], [
    obj("Ring", [renderer("cylinder", "#30D07090", [10, 0.04, 10], [0, 0.05, 0], False)]),
    obj("Beam", [renderer("cylinder", "#50F0A050", [1.4, 7, 1.4], [0, 7, 0], False)]),
    obj("Flag", [renderer("box", "#2FD07A", [3, 1.6, 0.15], [1.5, 0, 0])], transform={"position": [0, 12.5, 0]})])}
hazard = {"object": obj("HazardMarker", [
    {"type": "MinimapMarker", "fields": {"icon": "marker", "color": "#FF5030", "size": 0.07}}], [
    obj("Spill", [renderer("cylinder", "#E0402080", [7, 0.04, 7], [0, 0.05, 0], False)])] + [
    obj("Cone", [renderer("cylinder", "#FF7A1A", [0.45, 0.45, 0.45], [0, 0.45, 0])],
        transform={"position": [3.2 * sx, 0, 3.2 * sz]})
    for sx, sz in [(-1, -1), (1, -1), (-1, 1), (1, 1)]] + [
    obj("Sign", [renderer("box", "#F2C230", [2.2, 1.4, 0.12], [0, 1.6, 0])],
        [obj("Stripe", [renderer("box", "#1A1A1A", [1.8, 0.3, 0.14], [0, 1.6, 0])])],
        transform={"position": [0, 0, 0]})])}
# The car form's gun fires a ray-swept shell flying on its rigid body; one that meets nothing is
# gone after 200 m. Its blast is a short burst of sparks with a flash.
shell = {"object": obj("CarFormShell", [
    {"type": "Rigidbody", "fields": {"mass": 2, "useGravity": False}},
    {"type": "Mover", "fields": {"speed": 80}},
    {"type": "TorpedoController", "fields": {"damageValue": 10, "explosionPrefab": {"template": "CarFormShellBlast"}}},
    {"type": "DestroyByTime", "fields": {"lifeTime": 2.5}},
    renderer("sphere", "#FFD050", [0.2, 0.2, 0.8], shadows=False),
    {"type": "Light", "fields": {"type": "Point", "color": "#FFC040", "intensity": 2, "range": 5}}])}
shell_blast = {"object": obj("CarFormShellBlast", [
    {"type": "ParticleSystem", "fields": {"duration": 0.5, "looping": False, "startLifetime": 0.4, "startSpeed": 6,
                                          "startSize": 0.4, "startColor": "#FFA040", "rateOverTime": 0,
                                          "burstCount": 16, "shapeAngle": 80, "maxParticles": 16,
                                          "gravityModifier": 0.4}},
    {"type": "Light", "fields": {"type": "Point", "color": "#FF8A30", "intensity": 3, "range": 6}},
    {"type": "AudioSource", "fields": {"clip": "hit", "playOnAwake": True, "volume": 0.6}},
    {"type": "DestroyByTime", "fields": {"lifeTime": 0.6}}])}
write(ROOT, "content/templates/CarFormShell.json", shell)
write(ROOT, "content/templates/CarFormShellBlast.json", shell_blast)
write(ROOT, "content/templates/MissionFinishMarker.json", finish)
write(ROOT, "content/templates/MissionHazardMarker.json", hazard)
print("ok")
