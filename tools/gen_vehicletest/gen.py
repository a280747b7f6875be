#!/usr/bin/env python3
# Generates content/scenes/VehicleTest.json: python3 tools/gen_vehicletest/gen.py [REPO]
#
# A small parking lot to try getting into and out of vehicles: the player's robot (laid out as
# a gameplay character root), a parked car with its CarTrigger and a parked motorbike with its
# BikeTrigger, each with its enter button, its own camera rig, control layer and minimap marker,
# and a checklist whose ticks are the triggers' two stages (child 0 on entering, child 1 on
# leaving). Every level's entry of the triggers' stage lists points at the same checklist row.
# The car is driven away only in the two levels whose rule frees the entered car: it is its own
# `bluecar` (level 6), and its child 10 (the model's wheels, after the seven children below) is
# what the minimap follows in level 2. In the other levels the car stays parked, as there.
import math, os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from scene_builders import (GEAR_SPRITES, bind, box_collider, img, key, mesh, obj, ref, rt, txt, vehicle_sound,  # noqa: E402
                            write, write_gear_sprites)

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')


def label(name, text, pos=(0, 0), size=(200, 40), fsize=22, color="#FFFFFF", align="MiddleCenter", **anchor):
    return obj(name, [rt(pos, size, **anchor), txt(text, fsize, color, align)])


def button(name, text, target, method, pos, size, color, fsize=22, textColor="#FFFFFF", key=None, active=True,
           **anchor):
    return obj(name, [rt(pos, size, **anchor), img(color), {"type": "Button", "fields": {
        "onClick": [bind(target, method)]}}], [label("Label", text, (0, 0), size, fsize, textColor)],
        key=key, active=active)


def hold(name, text, target, down, up, pos, size, color, fsize=22, key=None, **anchor):
    return obj(name, [rt(pos, size, **anchor), img(color), {"type": "HoldButton", "fields": {
        "onPress": [bind(target, down)], "onRelease": [bind(target, up)]}}],
        [label("Label", text, (0, 0), size, fsize)], key=key)


BL = dict(amin=(0, 0), amax=(0, 0), pivot=(0, 0))
BR = dict(amin=(1, 0), amax=(1, 0), pivot=(1, 0))
BC = dict(amin=(0.5, 0), amax=(0.5, 0), pivot=(0.5, 0))
TL = dict(amin=(0, 1), amax=(0, 1), pivot=(0, 1))
TC = dict(amin=(0.5, 1), amax=(0.5, 1), pivot=(0.5, 1))
RM = dict(amin=(1, 0.5), amax=(1, 0.5), pivot=(1, 0.5))
FULL = dict(amin=(0, 0), amax=(1, 1))

# The objects the triggers, controls and scripts point at, made before the objects themselves.
MINIMAP, ROBOT, SPARK = key("Minimap"), key("Robot"), key("Spark")
ROBOT_CAMERA, CAR_CAMERA, BIKE_CAMERA = key("RobotCamera"), key("CarCamera"), key("BikeCamera")
CAR, CAR_DRIVER, CAR_EXIT, CAR_MARKER = key("Car"), key("CarDriver"), key("CarExit"), key("CarMarker")
BIKE, BIKE_RIDER, BIKE_EXIT, BIKE_MARKER = key("Bike"), key("BikeRider"), key("BikeExit"), key("BikeMarker")
FOOT_CANVAS = key("FootControls")
CAR_BUTTON, BIKE_BUTTON, NEXT_OBJECTIVE = key("GetIn"), key("Ride"), key("NextObjective")
CAR_STAGES, BIKE_STAGES = key("CarStages"), key("BikeStages")
CAR_CANVAS, CAR_CONTROLS, CAR_WHEEL, GEAR = key("CarControls"), key("carcontrller"), key("CarWheel"), key("Gear")
BIKE_CANVAS, BIKE_CONTROLS, BIKE_WHEEL = key("BikeControls"), key("BikeController"), key("BikeWheel")

ROBOT_START = (0, 0.02, 1)
CAR_POS, CAR_YAW = (0, 0, 9), 90      # across the robot's path, facing east
BIKE_POS, BIKE_YAW = (-9, 0, 1), 0    # to the robot's left, facing north

objects = []
objects.append(obj("Sun", [{"type": "Light", "fields": {"type": "Directional", "color": "#FFF4E0", "intensity": 1.15,
                                                          "shadows": True}}],
                   transform={"rotation": [52, -35, 0]}))
# The listener's camera; the rigs below outrank it by depth and one of them is always active.
objects.append(obj("Camera", [{"type": "Camera", "fields": {"fieldOfView": 60, "farClipPlane": 600,
                                                              "backgroundColor": "#9CC3E6"}},
                              {"type": "AudioListener"}],
                   transform={"position": [0, 6, -14], "rotation": [16, 0, 0]}))
# Opened straight from the command line no level has been chosen: play the lot as level 6,
# whose rules free the entered car.
objects.append(obj("Level", [{"type": "DefaultLevelNumber", "fields": {"level": 6}}]))
objects.append(obj("EventSystem", [{"type": "EventSystem", "fields": {"focusOnlyWhilePaused": True}},
                                   {"type": "StandaloneInputModule", "fields": {"forceModuleActive": True}}]))
MM = 200
objects.append(obj("Minimap", [{"type": "Minimap", "fields": {
    "target": ref(ROBOT), "height": 90, "orthographicSize": 34, "rotateWithTarget": False,
    "viewRect": [round((1280 - 16 - MM) / 1280, 4), round((720 - 16 - MM) / 720, 4), round(MM / 1280, 4),
                 round(MM / 720, 4)],
    "panelColor": "#0B122080", "targetIcon": "arrow"}}], key=MINIMAP))

# ---------------------------------------------------------------------------------------------
# The lot: asphalt with painted bays, kerbs, a few blocks round it and lamp posts.
lot = [obj("Ground", [box_collider((400, 1, 400)), mesh("box", "#5F7A55", (400, 1, 400))], tag="City",
           transform={"position": [0, -0.5, 0]}),
       obj("Asphalt", [mesh("box", "#3A3E46", (90, 0.02, 70), shadows=False)], transform={"position": [0, 0.01, 8]})]
for k in range(7):
    x = -18 + 6 * k
    lot.append(obj("BayLine", [mesh("box", "#E8E8E0", (0.15, 0.02, 5), shadows=False)],
                   transform={"position": [x, 0.025, 22]}))
for x in (-45, 45):
    lot.append(obj("Kerb", [box_collider((0.6, 0.3, 70), (0, 0.15, 0)), mesh("box", "#9A9C9E", (0.6, 0.3, 70),
                                                                          (0, 0.15, 0))],
                   transform={"position": [x, 0, 8]}))
BLOCKS = [((-36, 40), (18, 14, 12), "#B9A58C"), ((-12, 44), (22, 22, 10), "#8F9BAE"), ((14, 42), (16, 10, 12), "#C8B8A0"),
          ((38, 40), (14, 26, 14), "#7E8A7C"), ((-60, 0), (14, 18, 30), "#A49A8E"), ((62, 10), (16, 12, 26), "#9AA4B0")]
for (x, z), (w, h, d), color in BLOCKS:
    lot.append(obj("Block", [box_collider((w, h, d), (0, h / 2, 0)), mesh("box", color, (w, h, d), (0, h / 2, 0)),
                             ], [obj("Roof", [mesh("box", "#5A5E66", (w + 0.6, 0.5, d + 0.6), (0, h + 0.25, 0))])],
                   tag="City", transform={"position": [x, 0, z]}))
for x, z in ((-30, -20), (30, -20), (-30, 30), (30, 30)):
    lot.append(obj("Lamp", [mesh("cylinder", "#2E3238", (0.25, 3, 0.25), (0, 3, 0)),
                            box_collider((0.4, 6, 0.4), (0, 3, 0))],
                   [obj("Head", [mesh("box", "#FFF1C0", (0.9, 0.25, 0.5), (0, 6.1, 0), shadows=False)])],
                   tag="City", transform={"position": [x, 0, z]}))
objects.append(obj("Lot", None, lot))

# ---------------------------------------------------------------------------------------------
# The player's character root, as in the gameplay scene: child 0 its car form (unused here,
# kept hidden; its child 0 the body, child 1 the siren light), child 1 the robot on foot (tag
# "Player"), child 0 of which is the jump effect.
BODY, TRIM = "#E0632A", "#2A2F3A"
car_form = obj("Car1", [
    {"type": "Rigidbody", "fields": {"mass": 1200, "centerOfMass": [0, 0.1, 0]}},
    box_collider((1.8, 0.7, 4.2), (0, 0.75, 0)),
    {"type": "CarController", "fields": {"topSpeed": 110, "engineTorque": 420}}],
    [obj("Body", [mesh("box", BODY, (1.8, 0.6, 4.0), (0, 0.6, 0))],
         [obj("Cabin", [mesh("box", TRIM, (1.6, 0.5, 2.0))], transform={"position": [0, 1.15, -0.2]})]),
     obj("SirenLight", None, active=False, transform={"position": [0, 1.56, -0.6]}),
     obj("GunMuzzle", None, transform={"position": [0, 0.8, 2.3]}),
     obj("Wheels", None, [obj(w, [mesh("wheel", "#0D0D0D", (0.7, 0.7, 0.7))], transform={"position": [x, 0.35, z]})
                          for w, x, z in [("WheelFL", -0.9, 1.3), ("WheelFR", 0.9, 1.3), ("WheelRL", -0.9, -1.3),
                                          ("WheelRR", 0.9, -1.3)]])],
    tag="PlayerCar", active=False)
robot = obj("Robot1", [
    {"type": "CharacterController", "fields": {"height": 2.2, "radius": 0.5, "center": [0, 1.1, 0]}},
    {"type": "PrimitiveModel", "fields": {"kind": "Robot", "bodyColor": BODY, "trimColor": TRIM}},
    {"type": "Animator", "fields": {"controller": "Robot", "applyRootMotion": True}},
    {"type": "AudioSource", "fields": {"clip": "crash", "playOnAwake": False}},
    {"type": "PlayerController", "fields": {"Spark": ref(SPARK)}}],
    [obj("JumpEffect", [mesh("cylinder", "#FFB03080", (1.8, 0.05, 1.8), (0, 0.05, 0), shadows=False)],
         active=False),
     obj("Spark", [mesh("sphere", "#FFE060", (0.35, 0.35, 0.35), shadows=False)], key=SPARK, active=False,
         transform={"position": [0, 1.5, 0.9]})],
    key=ROBOT, tag="Player")
objects.append(obj("Players", None, [obj("Player1", None, [car_form, robot], tag="PlayerCar",
                                         transform={"position": list(ROBOT_START)})]))

# ---------------------------------------------------------------------------------------------
# The parked car. Its driver (shown while driving) feeds the car the controls through the car's
# input stage; the exit point beside the driver's door is where the robot steps out.
car = obj("ParkedCar", [
    {"type": "Rigidbody", "fields": {"mass": 1200, "centerOfMass": [0, 0.1, 0]}},
    box_collider((1.8, 0.7, 4.2), (0, 0.75, 0)),
    box_collider((5.6, 3, 7), (0, 1.5, 0), trigger=True),
    {"type": "CarController", "fields": {"topSpeed": 110, "engineTorque": 420}},
    {"type": "PrimitiveModel", "fields": {"kind": "Car", "bodyColor": "#C8202A", "trimColor": "#1E2228"}},
    *vehicle_sound(),
    {"type": "CarTrigger", "fields": {
        "carplayer": [ref(CAR_DRIVER)], "mainplayer": [ref(ROBOT)],
        "carcanvas": ref(CAR_CANVAS), "ruvocanvas": ref(FOOT_CANVAS, "Canvas"),
        "ruvocamera": ref(ROBOT_CAMERA), "carcamera": ref(CAR_CAMERA), "carbutton": ref(CAR_BUTTON),
        "playerposition": ref(CAR_EXIT), "blmini": ref(MINIMAP, "Minimap"),
        "levelsss": [ref(CAR_STAGES)] * 10, "NextObjective": ref(NEXT_OBJECTIVE),
        "mmicon": ref(CAR_MARKER, "MinimapMarker"), "bluecar": ref(CAR)}}],
    [obj("Driver", [{"type": "CarInputStage", "fields": {"car": ref(CAR, "CarController")}},
                    {"type": "PrimitiveModel", "fields": {"kind": "Robot", "bodyColor": BODY, "trimColor": TRIM}}],
         key=CAR_DRIVER, active=False, transform={"position": [-0.4, 0.35, -0.1], "scale": [0.5, 0.5, 0.5]}),
     obj("ExitPoint", None, key=CAR_EXIT, transform={"position": [-3.5, -0.14, 0.2]}),
     obj("Marker", [{"type": "MinimapMarker", "fields": {"icon": "marker", "color": "#FF4040", "size": 0.07}}],
         key=CAR_MARKER)]
    + [obj(n, [mesh("box", c, (0.36, 0.14, 0.06), shadows=False)], transform={"position": [x, 0.78, z]})
       for n, c, x, z in (("HeadlightL", "#FFF6D8", -0.6, 2.12), ("HeadlightR", "#FFF6D8", 0.6, 2.12),
                          ("TaillightL", "#E02020", -0.6, -2.12), ("TaillightR", "#E02020", 0.6, -2.12))],
    key=CAR, transform={"position": list(CAR_POS), "rotation": [0, CAR_YAW, 0]})
objects.append(car)

# The parked motorbike, ridden by its rider through the bike's input stage.
bike = obj("ParkedBike", [
    {"type": "Rigidbody", "fields": {"mass": 200, "centerOfMass": [0, 0.3, 0]}},
    box_collider((0.4, 0.6, 1.8), (0, 0.75, 0)),
    box_collider((3.6, 3, 4), (0, 1.5, 0), trigger=True),
    {"type": "InputMotorcycleController"},
    *vehicle_sound(0.25),
    {"type": "BikeTrigger", "fields": {
        "bikeplayer": [ref(BIKE_RIDER)], "mainplayer": [ref(ROBOT)],
        "bikecanvas": ref(BIKE_CANVAS), "ruvocanvas": ref(FOOT_CANVAS, "Canvas"),
        "ruvocamera": ref(ROBOT_CAMERA), "bikecamera": ref(BIKE_CAMERA), "bikebutton": ref(BIKE_BUTTON),
        "Playerposition": ref(BIKE_EXIT), "blminii": ref(MINIMAP, "Minimap"),
        "levelss": [ref(BIKE_STAGES)] * 10, "mmicon": ref(BIKE_MARKER, "MinimapMarker")}}],
    [obj("Rider", [{"type": "BikeInputStage", "fields": {"motorcycle": ref(BIKE, "InputMotorcycleController")}},
                   {"type": "PrimitiveModel", "fields": {"kind": "Robot", "bodyColor": BODY, "trimColor": TRIM}}],
         key=BIKE_RIDER, active=False, transform={"position": [0, 0.55, -0.25], "scale": [0.55, 0.55, 0.55]}),
     obj("ExitPoint", None, key=BIKE_EXIT, transform={"position": [2.4, -0.06, 0]}),
     obj("Marker", [{"type": "MinimapMarker", "fields": {"icon": "marker", "color": "#40A0FF", "size": 0.06}}],
         key=BIKE_MARKER),
     obj("Frame", [mesh("box", "#2F6FDB", (0.35, 0.45, 1.5), (0, 0.75, 0))]),
     obj("Tank", [mesh("box", "#1E4CA8", (0.45, 0.3, 0.6), (0, 1.05, 0.3))]),
     obj("Seat", [mesh("box", "#1A1A1A", (0.32, 0.12, 0.7), (0, 1.02, -0.35))]),
     obj("Bars", [mesh("box", "#B8BCC4", (0.8, 0.06, 0.06), (0, 1.25, 0.62))]),
     obj("FrontWheel", [mesh("wheel", "#1A1A1A", (0.7, 0.7, 0.7))], transform={"position": [0, 0.35, 0.7]}),
     obj("RearWheel", [mesh("wheel", "#1A1A1A", (0.7, 0.7, 0.7))], transform={"position": [0, 0.35, -0.7]})],
    key=BIKE, transform={"position": [BIKE_POS[0], 0, BIKE_POS[2]], "rotation": [0, BIKE_YAW, 0]})
objects.append(bike)

# ---------------------------------------------------------------------------------------------
# The three camera rigs: the robot's orbit camera, the car's and the motorbike's chase cameras.
RIG = {"fieldOfView": 60, "farClipPlane": 600, "backgroundColor": "#9CC3E6", "depth": 1}
objects.append(obj("RobotCamera", [{"type": "Camera", "fields": RIG}, {"type": "ThirdPersonCamera", "fields": {
    "playerTargets": [ref(ROBOT)], "height": 1.9, "distance": 6.5, "maxDistance": 9, "pitch": 16,
    "recenterDelay": 0.6, "recenterSpeed": 140}}], key=ROBOT_CAMERA))
objects.append(obj("CarCamera", [{"type": "Camera", "fields": RIG}, {"type": "ThirdPersonCamera", "fields": {
    "target": ref(CAR), "height": 1.6, "distance": 7.5, "maxDistance": 10, "pitch": 11, "recenterDelay": 0,
    "recenterSpeed": 160}}], key=CAR_CAMERA, active=False))
objects.append(obj("BikeCamera", [{"type": "Camera", "fields": RIG}, {"type": "ThirdPersonCamera", "fields": {
    "target": ref(BIKE), "height": 1.5, "distance": 5, "maxDistance": 8, "pitch": 12, "recenterDelay": 0,
    "recenterSpeed": 160}}], key=BIKE_CAMERA, active=False))


# ---------------------------------------------------------------------------------------------
def help_line(text):
    """What to do now, at the top between the checklist and the minimap, clear of every control."""
    t = txt(text, 18, "#E6EEF8")
    t["fields"]["wrapping"] = True
    return obj("Help", [rt((100, -16), (620, 64), **TC), img("#0B1220B8", False)],
               [obj("Text", [rt((0, 0), (596, 60)), t])])


# The on-foot layer (switched off as a whole while driving or riding).
objects.append(obj("FootControls", [rt(), {"type": "Canvas", "fields": {"sortingOrder": 1}}], [
    help_line("Walk with W A S D to the red car or the blue motorbike, and press GET IN or RIDE when you stand beside it."),
], key=FOOT_CANVAS))


def wheel(wheel_key, name="SteeringWheel", pos=(28, 28)):
    kids = [obj("Face", [rt((0, 0), (150, 150)), img("#0B122050", False)])]
    R = 92
    for s in range(20):
        a = 2 * math.pi * s / 20
        kids.append(obj("Rim", [rt((round(R * math.sin(a), 2), round(R * math.cos(a), 2)), (31, 22)),
                                img("#2A3142", False)], transform={"rotation": [0, 0, round(-math.degrees(a), 2)]}))
    kids += [obj("Spoke", [rt((0, 0), (180, 18)), img("#8A96AE", False)]),
             obj("SpokeDown", [rt((0, -45), (18, 90)), img("#8A96AE", False)]),
             obj("Hub", [rt((0, 0), (54, 54)), img("#C8D0DE", False)], transform={"rotation": [0, 0, 45]}),
             obj("Mark", [rt((0, R), (16, 24)), img("#E04040", False)])]
    return obj(name, [rt(pos, (220, 220), **BL), img("#00000000")],
               [obj("Wheel", [rt((0, 0), (220, 220)), img("#00000001"),
                              {"type": "Steering_Script", "fields": {"UI_Element": ref(wheel_key, "Image")}}], kids,
                          key=wheel_key)])


# The car's control layer: wheel bottom left, pedals and gear bottom right, the leave button.
objects.append(obj("CarControls", [rt(), {"type": "Canvas", "fields": {"sortingOrder": 2}}], [
    obj("carcontrller", [{"type": "carcontrller", "fields": {
        "str": ref(CAR_WHEEL, "Steering_Script"), "gearimg": ref(GEAR, "Image"), "gearsp": GEAR_SPRITES}}],
        key=CAR_CONTROLS),
    wheel(CAR_WHEEL),
    obj("Gear", [rt((-330, 28), (96, 96), **BR), {"type": "Image", "fields": {"sprite": GEAR_SPRITES[0], "color": "#FFFFFFF0"}}, {"type": "GearPicture", "fields": {"sprites": GEAR_SPRITES}},
                 {"type": "Button", "fields": {"onClick": [bind(CAR_CONTROLS, "Gear")]}}],
        [label("Label", "GEAR [{gear}]", (0, -34), (96, 24), 13, "#A8C4E8")], key=GEAR),
    hold("Race", "RACE", CAR_CONTROLS, "Racebuttndown", "RacebuttnUp", (-28, 28), (120, 190), "#2FA35AD8", **BR),
    hold("Brake", "BRAKE", CAR_CONTROLS, "brakebuttndown", "brakebuttnUp", (-162, 28), (120, 130), "#B03A30D8",
         **BR),
    button("Leave", "LEAVE CAR", CAR, "oncarbuttonclick", (-16, 40), (170, 70), "#D8A030", 21, "#14161C", **RM),
    help_line("RACE (W) drives, the wheel (A D) steers, GEAR (G) reverses, BRAKE (Space) stops. LEAVE CAR gets you out."),
], key=CAR_CANVAS, active=False))

# The motorbike's control layer: its wheel, race and reverse, the get-off button.
objects.append(obj("BikeControls", [rt(), {"type": "Canvas", "fields": {"sortingOrder": 2}}], [
    obj("BikeController", [{"type": "BikeController", "fields": {"sc": ref(BIKE_WHEEL, "Steering_Script")}}],
        key=BIKE_CONTROLS),
    wheel(BIKE_WHEEL),
    hold("Race", "RACE", BIKE_CONTROLS, "racebtndown", "racebtnup", (-28, 28), (120, 190), "#2FA35AD8", **BR),
    hold("Reverse", "REVERSE", BIKE_CONTROLS, "reversebtndown", "reversebtnup", (-162, 28), (120, 130),
         "#5A6680D8", 19, **BR),
    button("GetOff", "GET OFF", BIKE, "onBikeridebuttonclick", (-16, 40), (170, 70), "#D8A030", 21, "#14161C", **RM),
    help_line("RACE (W) rides, REVERSE (S) brakes and backs up, the wheel (A D) steers. GET OFF steps down."),
], key=BIKE_CANVAS, active=False))


# The HUD: title, the checklist (the stages the triggers start), the enter buttons and the
# panel shown after leaving the car.
def pending(text, x):
    return obj("Todo", [rt((x, 0), (120, 30)), img("#26324A", False)],
               [label("Text", text, (0, 0), (120, 30), 16, "#8FA4C4")])


def done(name, text, x):
    return obj(name, [rt((x, 0), (120, 30)), img("#2FA35A", False)],
               [label("Text", text, (0, 0), (120, 30), 16, "#FFFFFF")], active=False)


def row(name, caption, y, first, second, stages):
    return [obj(name, [rt((0, y), (380, 36))], [
        label("Caption", caption, (-125, 0), (120, 30), 18, "#D6E2F5", "MiddleLeft"),
        pending(first[0], 10), pending(second[0], 140)]),
        # The trigger starts child 0 on entering and child 1 on leaving: the two ticks.
        obj(f"{name}Stages", [rt((0, y), (380, 36))], [done("In", first[1], 10), done("Out", second[1], 140)],
            key=stages)]


checklist = obj("Checklist", [rt((16, -16), (400, 150), **TL), img("#0B1220C8", False)], [
    label("Title", "VEHICLE TEST", (0, 52), (380, 36), 24, "#FFD040"),
    *row("Car", "Car", 10, ("get in", "GOT IN"), ("get out", "GOT OUT"), CAR_STAGES),
    *row("Bike", "Motorbike", -32, ("get on", "GOT ON"), ("get off", "GOT OFF"), BIKE_STAGES),
])
next_objective = obj("NextObjective", [rt((0, 0), (0, 0), **FULL), img("#05080F80")], [
    obj("Card", [rt((0, 40), (520, 220)), img("#0E1626F0")], [
        obj("Accent", [rt((0, 107), (520, 6)), img("#FFD040", False)]),
        label("Title", "CAR PARKED", (0, 62), (480, 50), 34, "#FFD040"),
        label("Text", "It stays where you left it. Now try the motorbike.", (0, 10), (480, 36), 20, "#D6E2F5"),
        button("Ok", "OK", CAR, "okbtnn", (0, -60), (180, 56), "#2FA35A"),
    ])], key=NEXT_OBJECTIVE, active=False)
objects.append(obj("HUD", [rt(), {"type": "Canvas", "fields": {"sortingOrder": 3}}], [
    checklist,
    button("GetIn", "GET IN", CAR, "oncarbuttonclick", (-16, 40), (170, 70), "#D8A030", 22, "#14161C",
           key=CAR_BUTTON, active=False, **RM),
    button("Ride", "RIDE", BIKE, "onBikeridebuttonclick", (-16, -50), (170, 70), "#D8A030", 22, "#14161C",
           key=BIKE_BUTTON, active=False, **RM),
    next_objective,
]))

scene = {"settings": {
    "about": "VehicleTest: a parking lot to get into and out of a parked car and a parked motorbike with the robot",
    "skyTop": "#4F86C6", "skyHorizon": "#CFE3F2", "skyGround": "#6E7F62",
    "fogColor": "#C9DCEB", "fogStart": 160, "fogEnd": 600},
    "objects": objects}


write(ROOT, "content/scenes/VehicleTest.json", scene)
write_gear_sprites(ROOT)
print("ok")
