# What the patient-transport levels (3, 7, 8 and 10) share: each character's ambulance, the stand
# the robot takes it from, the two parking bays with their markers, the stretcher crews, the
# viewpoint cameras and the hints of every stage. rescue(lv, place) builds a level's mission
# children from where its pieces are (see Place).
#
# A mission's children, in the order the car trigger needs: 0 "Rescue" (shown when the player
# gets in: the pickup stage, then the hospital stage), 1 "OnFoot" (shown if the player got out),
# then the stand, the ambulances, the ambulance camera, the controls and the level's own pieces.
#
# The ambulance (one per character, only the chosen one stays in the level): children
#   0 the body          1 the left rear door ("isclosed")   2 the right rear door ("isclose")
#   3 the light bar     4-7 the wheels (FL, FR, RL, RR)
#   8, 9 the front ("PlayerCar") and back ("CTB") parking sensors of the pickup
#   10, 11 the same two of the hospital
#   12 the loading door's entry point ("Finish")   13 the traffic sensor ("Plyr")
#   14 the driving form (what the car trigger shows)
#   15 the pickup viewpoint   16 the hospital viewpoint
# The sensors sit on the car's centre line, SENSOR_REACH ahead of and behind its centre.
#
# A bay is marked on the ground by two pads: the front one ("TP", the bay's head half) and the
# back one ("TP1", a strip at its mouth). The ambulance parks when its front sensor is on the
# front pad and its back sensor on the back pad at once: its centre from 1.3 m short of the bay's
# centre to 0.7 m past it, a window of two metres that the ambulance's coasting (it stops about
# where the pedal is let go) makes easy to hit. Stopping shorter leaves the back sensor outside,
# so it does not park.
import math

from armed_cars import FORM_CAM, canvas, enter_button, hint, info_panel
from city import landmark
from common import (BRA, CAR_CAMERA_CLIP, CC, CHARACTERS, GAME_CONTROLLER, MINIMAP, MISSIONS, PLAYER_HUD, POWER_SLIDER,
                    ROBOT_CAMERA, ROBOT_FORMS, label, mesh, shows)
from scene_builders import GEAR_SPRITES, bind, img, key, obj, ref, rt, vehicle_sound

LENGTH = 5.2            # the ambulance, nose to tail
SENSOR_REACH = 2.5      # the sensors' distance from its centre
FRONT_PAD = (0.5, 3.5)  # the front pad along a bay's axis, from its centre
BACK_PAD = (-3.8, -1.8)
PAD_WIDTH = 3.2       # the width of the bay inside its lines: the sensors may be 1.6 off its axis
# A bay on a kerb or in the hospital's open forecourt has no neighbours, so it takes a sloppier
# line: with the keys' full lock a driver coming in off a turn or across a lane ends a metre or two
# off the axis, and setting the whole ambulance over by a metre with a short S is hard.
OPEN_PAD_WIDTH = 4.4
WALK_Y = 0.02
HOSPITAL_BAY = landmark("hospitalBay")
HOSPITAL_DOOR = landmark("hospitalDoor")
VIEW_CAM = dict(FORM_CAM, depth=2)
# The pickup viewpoint, (x, z, heading) on the ambulance, by where the crew comes from; the camera
# stands 10 m behind it along its heading, 4.5 m up. A crew from the left in the open car park:
# over the left flank at the open doors. A crew crossing the street: from straight behind, up the
# street past the doors. A crew on the kerb's pavement: from behind the right rear, up the kerb,
# so the body and the beacon stand to the left of the crew, not in front of it.
LEFT_VIEW = (0, -3.2, 125)
REAR_VIEW = (1.5, -3.2, 0)
KERB_VIEW = (2, -3.2, -15)
BOTTOM = dict(amin=(0.5, 0), amax=(0.5, 0), pivot=(0.5, 0))


def rotate(yaw, x, z):
    """A local offset (x, z) of something heading `yaw`, in world axes."""
    a = math.radians(yaw)
    return x * math.cos(a) + z * math.sin(a), -x * math.sin(a) + z * math.cos(a)


def at(base, yaw, x, z):
    dx, dz = rotate(yaw, x, z)
    return round(base[0] + dx, 3), round(base[1] + dz, 3)


class Place:
    """Where a level's rescue happens: the stand (x, z, heading) the ambulance waits at, the pickup
    bay (x, z, heading of a parked ambulance), where the pickup crew starts, and the hints."""

    def __init__(self, stand, pickup, crew_from, stand_hint, pickup_hint, power=False, painted=True,
                 stand_active=True, pickup_view=LEFT_VIEW):
        self.stand, self.pickup, self.crew_from = stand, pickup, crew_from
        self.pickup_view = pickup_view    # the pickup viewpoint: (x, z, heading) on the ambulance
        self.stand_hint, self.pickup_hint, self.power = stand_hint, pickup_hint, power
        self.painted = painted            # the city paints the pickup bay; else the level does
        self.stand_active = stand_active  # False: another stage shows the stand (and its hint)


def trigger_box(size, center=(0, 0, 0)):
    return {"type": "BoxCollider", "fields": {"isTrigger": True, "size": list(size), "center": list(center)}}


def sensor(name, behaviour, tag, z):
    return obj(name, [trigger_box((0.5, 0.6, 0.5), (0, 1.0, 0)), {"type": behaviour}], tag=tag,
               transform={"position": [0, 0, z]})


def door(name, x, controller, sign, k):
    # The hinge sits at the rear corner; the panel reaches to the middle of the back.
    return obj(name, [{"type": "Animator", "enabled": False, "fields": {"controller": controller}}],
               [obj("Panel", [mesh("box", "#F4F6F8", (0.98, 1.5, 0.06), (sign * 0.5, 0.75, -0.03))],
                    [obj("Window", [mesh("box", "#2A3A4E", (0.5, 0.42, 0.02), (sign * 0.5, 1.1, -0.07),
                                         shadows=False)]),
                     obj("Cross", [mesh("box", "#D62828", (0.32, 0.08, 0.02), (sign * 0.5, 0.55, -0.07),
                                        shadows=False)])])],
               key=k, transform={"position": [x, 0.62, -LENGTH / 2]})


def ambulance_body(stripe):
    kids = [
        obj("Module", [mesh("box", "#F4F6F8", (2.06, 1.55, 3.35), (0, 0.78, 0))],
            transform={"position": [0, 0.62, -0.9]}),
        obj("Windscreen", [mesh("box", "#22324A", (1.76, 0.5, 0.05), (0, 0, 0), False)],
            transform={"position": [0, 1.45, 1.63], "rotation": [-18, 0, 0]}),
        obj("SideWindows", [mesh("box", "#22324A", (2.04, 0.42, 0.9), (0, 0, 0), False)],
            transform={"position": [0, 1.42, 1.1]}),
        obj("Stripe", [mesh("box", stripe, (2.1, 0.2, 5.06), (0, 0, 0), False)], transform={"position": [0, 1.05, 0]}),
        obj("Bumper", [mesh("box", "#3A3F4A", (2.02, 0.22, 0.16), (0, 0, 0))], transform={"position": [0, 0.55, 2.56]}),
    ]
    for side in (-1, 1):
        kids.append(obj("CrossBar", [mesh("box", "#D62828", (0.02, 0.2, 0.7), (0, 0, 0), False)],
                        transform={"position": [side * 1.04, 1.85, -0.9]}))
        kids.append(obj("CrossPost", [mesh("box", "#D62828", (0.02, 0.7, 0.2), (0, 0, 0), False)],
                        transform={"position": [side * 1.04, 1.85, -0.9]}))
        kids.append(obj("Headlamp", [mesh("box", "#FFF4C0", (0.4, 0.16, 0.05), (0, 0, 0), False)],
                        transform={"position": [side * 0.65, 0.9, 2.6]}))
        kids.append(obj("TailLamp", [mesh("box", "#E02020", (0.14, 0.4, 0.05), (0, 0, 0), False)],
                        transform={"position": [side * 0.96, 1.5, -2.58]}))
    # The cab's front half: lower than the module behind it.
    return obj("Body", [mesh("box", "#F4F6F8", (2.0, 0.95, LENGTH), (0, 0.95, 0))], kids)


def ambulance(k, pos, yaw, power, me, driver, doors, view):
    """Character k's ambulance, parked at pos heading yaw (see the child table at the top); `me`,
    `driver` and `doors` are the keys of the ambulance, its driving form and its two doors."""
    colour = CHARACTERS[k][1]
    wheels = [obj(f"Wheel{w}", [mesh("wheel", "#111111", (0.76, 0.76, 0.76))],
                  transform={"position": [x, 0.38, z]})
              for w, (x, z) in zip(("FL", "FR", "RL", "RR"), ((-0.88, 1.7), (0.88, 1.7), (-0.88, -1.6), (0.88, -1.6)))]
    light_bar = obj("LightBar", [mesh("box", "#1A1D24", (1.2, 0.1, 0.3), (0, 0, 0))], [
        obj("Red", [mesh("box", "#FF3030", (0.5, 0.14, 0.24), (-0.3, 0.1, 0), False),
                    {"type": "Light", "fields": {"type": "Point", "color": "#FF2A2A", "intensity": 1.6, "range": 9}}]),
        obj("Blue", [mesh("box", "#3060FF", (0.5, 0.14, 0.24), (0.3, 0.1, 0), False),
                     {"type": "Light", "fields": {"type": "Point", "color": "#2A5BFF", "intensity": 1.6,
                                                  "range": 9}}])],
        transform={"position": [0, 1.48, 0.55]})
    comps = [
        {"type": "Rigidbody", "fields": {"mass": 1500, "centerOfMass": [0, 0.2, 0]}},
        {"type": "BoxCollider", "fields": {"size": [2.0, 1.75, LENGTH], "center": [0, 1.3, 0]}},
        {"type": "CarController", "fields": {
            "wheelPositions": [[-0.88, 0.45, 1.7], [0.88, 0.45, 1.7], [-0.88, 0.45, -1.6], [0.88, 0.45, -1.6]],
            "wheelRadius": 0.38, "topSpeed": 100, "engineTorque": 520, "brakeForce": 14000,
            # Engine braking: let go of the pedal at parking speed and it stops within a few
            # metres (2.7 m/s^2), where a free roll would carry it out of the car park.
            "coastBraking": 4000,
            "wheelModels": [ref(w) for w in wheels]}},
        {"type": "GlassBreaker"},
    ] + vehicle_sound()
    if power:
        comps.append({"type": "CarPower", "fields": {"sd": ref(POWER_SLIDER, "Slider"),
                                                     "gm": ref(GAME_CONTROLLER, "GameControllerMain")}})
    kids = [
        ambulance_body(colour),
        door("DoorL", -1.0, "AmbulanceDoorL", 1, doors[0]),
        door("DoorR", 1.0, "AmbulanceDoorR", -1, doors[1]),
        light_bar,
    ] + wheels + [
        sensor("FrontSensor", "parkingtrigger", "PlayerCar", SENSOR_REACH),
        sensor("BackSensor", "parkingtriggeer", "CTB", -SENSOR_REACH),
        sensor("FrontSensor2", "parkingtrigger1", "PlayerCar", SENSOR_REACH),
        sensor("BackSensor2", "parkingtriggeer1", "CTB", -SENSOR_REACH),
        # Deep enough that a crew walking at the bay's loading point meets it wherever in the bay
        # the ambulance stopped.
        obj("Entry", [trigger_box((2.4, 2.0, 2.6), (0, 1.0, -LENGTH / 2 - 1.1))], tag="Finish"),
        obj("TrafficSensor", [trigger_box((2.1, 1.6, LENGTH + 0.1), (0, 1.1, 0))], tag="Plyr"),
        obj("Driver", [{"type": "CarInputStage", "fields": {"car": ref(me, "CarController")}}], key=driver,
            active=False),
        # The viewpoints: the view camera stands behind each, along its heading. The pickup's is
        # the place's (see LEFT_VIEW); the hospital's looks over the ambulance's left rear at the
        # entrance the crew walks to.
        obj("PickupView", None, transform={"position": [view[0], 0, view[1]], "rotation": [0, view[2], 0]}),
        obj("HospitalView", None, transform={"position": [1.2, 0, 3.0], "rotation": [0, 35, 0]}),
    ]
    return obj(f"Ambulance{k + 1}", comps, kids, key=me, tag="PlayerCar",
               transform={"position": [pos[0], 0.05, pos[1]], "rotation": [0, yaw, 0]})


def pad(name, tag, bay, along, colour, lit_colour, hospital, back, width):
    """One of a bay's two pads: a trigger (tagged for its sensor) drawn as a glowing strip, which
    lights up while the vehicle's sensor for it is on it."""
    x, z, yaw = bay
    lo, hi = along
    cx, cz = at((x, z), yaw, 0, (lo + hi) / 2)
    depth = hi - lo
    lit = key()
    return obj(name, [trigger_box((width, 1.2, depth), (0, 0.6, 0)),
                      # Above the car park's and the forecourt's raised surface.
                      mesh("box", colour, (width, 0.02, depth), (0, 0.19, 0), False),
                      {"type": "ParkingPadLight", "fields": {"hospital": hospital, "back": back, "lit": ref(lit)}}],
               [obj("Lit", [mesh("box", lit_colour, (width + 0.3, 0.02, depth + 0.3), (0, 0.2, 0), False)],
                    key=lit, active=False)],
               tag=tag, transform={"position": [cx, 0.02, cz], "rotation": [0, yaw, 0]})


def bay_pads(bay, hospital=False, width=PAD_WIDTH):
    return [pad("FrontPad", "TP", bay, FRONT_PAD, "#30E070D0", "#C8FFD8F0", hospital, False, width),
            pad("BackPad", "TP1", bay, BACK_PAD, "#F2C230D0", "#FFF4B8F0", hospital, True, width)]


def bay_lines(bay, width):
    """Painted lines round a bay where the city has none, just outside its pads."""
    x, z, yaw = bay
    lines = []
    half = width / 2 + 0.3
    for side in (-1, 1):
        cx, cz = at((x, z), yaw, side * half, 0)
        lines.append(obj("BayLine", [mesh("box", "#F2C230", (0.2, 0.02, 8.0), (0, 0.03, 0), False)],
                         transform={"position": [cx, 0.02, cz], "rotation": [0, yaw, 0]}))
    cx, cz = at((x, z), yaw, 0, 4.0)
    lines.append(obj("BayEnd", [mesh("box", "#F2C230", (2 * half + 0.2, 0.02, 0.2), (0, 0.03, 0), False)],
                     transform={"position": [cx, 0.02, cz], "rotation": [0, yaw, 0]}))
    return lines


def bay_check(hospital):
    """At the foot of the screen, under the ambulance: whether the vehicle's front and back are in the bay, each lit while its
    sensor is on its pad, so a driver who is nearly parked sees which end to move."""
    boxes = []
    for n, (name, back) in enumerate((("FRONT", False), ("BACK", True))):
        on = key()
        boxes.append(obj(f"{name.title()}Check", [
            rt(((n * 2 - 1) * 86 - 60, 30), (164, 34), **BOTTOM), img("#0B1220C8", False),
            {"type": "ParkingPadLight", "fields": {"hospital": hospital, "back": back, "lit": ref(on)}}], [
            label("Out", f"{name}: OUT", (0, 0), (164, 34), 17, "#9AA8BE"),
            obj("In", [rt((0, 0), (164, 34)), img("#2FA35A", False)],
                [label("Text", f"{name}: IN", (0, 0), (164, 34), 17, "#FFFFFF")], key=on, active=False)]))
    return canvas("BayCheck", boxes, order=3)


def minimap_marker(name, pos, colour, size=0.1, active=True, k=None):
    return obj(name, [{"type": "MinimapMarker", "fields": {"icon": "marker", "color": colour, "size": size}}],
               # A tall, broad column of light: seen over the traffic and the roofs from a street away.
               [obj("Beacon", [mesh("cylinder", colour[:7] + "78", (1.1, 14, 1.1), (0, 14, 0), False)])],
               key=k, active=active, transform={"position": [pos[0], 0.02, pos[1]]})


def crew_model(lying):
    """Two medics carrying a stretcher with the patient on it, walking along +z."""
    kids = []
    for name, z in (("MedicFront", 1.35), ("MedicBack", -1.35)):
        kids.append(obj(name, [{"type": "PrimitiveModel", "fields": {"kind": "Humanoid", "bodyColor": "#2E9E6A",
                                                                    "trimColor": "#F0F4F8"}},
                               {"type": "Animator", "fields": {"controller": "StretcherCrew"}}],
                        transform={"position": [0, 0, z]}))
    stretcher = obj("Stretcher", [mesh("box", "#C8CDD6", (0.62, 0.08, 2.0), (0, 0, 0))], [
        obj("Sheet", [mesh("box", "#F4F6F8", (0.58, 0.06, 1.9), (0, 0.07, 0), False)]),
        obj("Patient", [mesh("box", lying, (0.46, 0.2, 1.15), (0, 0.2, -0.25))],
            [obj("Head", [mesh("sphere", "#E8B890", (0.26, 0.26, 0.26), (0, 0.22, 0.55))])]),
    ], transform={"position": [0, 0.95, 0]})
    return kids + [stretcher]


def crew(name, behaviour, fields, start, facing, lying="#3A6FD8"):
    """A walking stretcher crew; its kinematic body lets its trigger meet the ambulance's and the
    hospital's entry points, and its "Patient" tag halts the traffic in front of it."""
    return obj(name, [{"type": "Rigidbody", "fields": {"mass": 160, "isKinematic": True, "useGravity": False}},
                      trigger_box((1.3, 2.0, 3.6), (0, 1.0, 0)),
                      {"type": behaviour, "fields": fields}], crew_model(lying), tag="Patient",
               transform={"position": [start[0], WALK_Y, start[1]], "rotation": [0, facing, 0]})


def view_camera(name, distance, height):
    # It stands clear of the ambulance by where its viewpoint points, so nothing pulls it in.
    return obj(name, [{"type": "Camera", "fields": VIEW_CAM},
                      {"type": "FollowCamera", "fields": {"distance": distance, "height": height, "lookHeight": 1.1,
                                                          "rotationDamping": 4, "heightDamping": 3,
                                                          "collideWithWalls": False}}])


def pedal(name, text, pos, size, color, down, up):
    return obj(name, [rt(pos, size, **BRA), img(color), {"type": "HoldButton", "fields": {
        "onPress": [bind(CC, down)], "onRelease": [bind(CC, up)]}}], [label("Label", text, (0, 0), size, 22)])


def gear():
    return obj("Gear", [rt((-48, 0), (96, 96), (0, 0), (0, 0), (1, 0)), {"type": "Image", "fields": {"sprite": GEAR_SPRITES[0], "color": "#FFFFFFF0"}}, {"type": "GearPicture", "fields": {"sprites": GEAR_SPRITES}},
                        {"type": "Button", "fields": {"onClick": [bind(CC, "Gear")], "showsAction": "gear"}}],
               [label("Label", "GEAR [{gear}]", (0, -34), (96, 24), 13, "#A8C4E8")])


def rescue(lv, place):
    """The mission's children of a patient-transport level (see the top of this file)."""
    cars, drivers, doors = [key() for _ in range(4)], [key() for _ in range(4)], [(key(), key()) for _ in range(4)]
    controls, button, stand, next_panel, camera, stand_marker = (key() for _ in range(6))
    hospital_stage, pickup_crew, delivery_crew, aboard, approach = (key() for _ in range(5))
    loading_point, entrance_point, exit_point = key(), key(), key()
    car_refs = [ref(c) for c in cars]
    px, pz, pyaw = place.pickup
    hx, hz = HOSPITAL_BAY
    # The city's painted bays sit in a row, so their pads keep inside the lines; a level's own bay
    # stands alone.
    if place.painted:
        pickup_pads = bay_pads(place.pickup)
    else:
        pickup_pads = bay_pads(place.pickup, width=OPEN_PAD_WIDTH) + bay_lines(place.pickup, OPEN_PAD_WIDTH)

    # The pickup: the bay's pads and marker, and once parked the crew coming out with the
    # patient, the view of it, and word of the patient aboard.
    pickup_crews = [crew(f"Crew{k + 1}", "StretcherManager", {
        "targetpoints": ref(loading_point), "ambulncpp": ref(aboard),
        "anm": ref(doors[k][0], "Animator"), "anmm": ref(doors[k][1], "Animator"),
        "amblncnvs": ref(controls, "Canvas"), "ambulacnee": car_refs},
        place.crew_from, yaw_to(place.crew_from, at((px, pz), pyaw, 0, -LENGTH / 2 - 1.1))) for k in range(4)]
    pickup = obj("Pickup", [{"type": "Parking", "fields": {
        "StrectcherPP": ref(pickup_crew), "carcnvs": ref(controls, "Canvas"), "ambulance": car_refs,
        "nextparking": ref(hospital_stage)}}], pickup_pads + [
        # The current objective's marker, by the minimap's convention: the stage removes it.
        minimap_marker("Item[Button](Clone)", (px, pz), "#F2C230"),
        obj("LoadingPoint", None, key=loading_point,
            transform={"position": [*_xyz(at((px, pz), pyaw, 0, -LENGTH / 2 - 1.1))]}),
        canvas("PickupHint", [hint(place.pickup_hint, opaque=True)], order=4),
        bay_check(False),
        obj("PickupCrew", [{"type": "ChosenVehicle", "fields": {"vehicles": [ref(c) for c in pickup_crews]}}],
            [view_camera("PickupCamera", 10, 4.5)] + pickup_crews + [
                canvas("CrewHint", [hint("Parked!  The crew is bringing the patient to the doors", "#7CF0A8",
                                         opaque=True)], order=5)], key=pickup_crew, active=False),
        obj("PatientAboard", None, [canvas("AboardHint", [hint(
            "Patient aboard!  The hospital is next: wait for the doors", "#7CF0A8", opaque=True)], order=6)],
            key=aboard, active=False),
    ])

    # The hospital: its bay's pads, the way there, and once parked the crew carrying the patient
    # in, framed from the hospital viewpoint.
    door_x, door_z = HOSPITAL_DOOR
    crew_start = (hx + 2.8, hz - 3.2)
    hospital = obj("Hospital", [{"type": "Parking1", "fields": {
        "StrectcherPP": ref(delivery_crew), "StrectcherPP1": ref(approach), "carcnvs": ref(controls, "Canvas"),
        "ambulance": car_refs, "gcm": ref(GAME_CONTROLLER, "GameControllerMain")}}],
        bay_pads((hx, hz, 0), hospital=True, width=OPEN_PAD_WIDTH) + [
        # Between parking (which hides the way there) and the crew coming out: covers the stand's
        # hint, which would otherwise show through for that moment.
        canvas("ParkedHint", [hint("Parked at the hospital!  The doors are opening", "#7CF0A8", opaque=True)],
               order=4),
        obj("Approach", None, [
            minimap_marker("HospitalMarker", (hx, hz), "#40E080"),
            canvas("HospitalHint", [hint("Patient aboard!  Drive to the hospital (green on the map) and park in "
                                         "its bay", "#7CF0A8", opaque=True)], order=5),
            bay_check(True)], key=approach),
        obj("Entrance", [trigger_box((6, 3, 2), (0, 1.5, 0))], tag="Finnish",
            transform={"position": [door_x, 0.02, door_z - 0.5]}),
        obj("EntrancePoint", None, key=entrance_point, transform={"position": [door_x, WALK_Y, door_z + 0.5]}),
        obj("DeliveryCrew", None, [
            view_camera("HospitalCamera", 14, 6),
            crew("Crew", "StretcherManager1", {"targetpoints": ref(entrance_point)}, crew_start,
                 yaw_to(crew_start, (door_x, door_z))),
            canvas("DeliveryHint", [hint("Well driven!  The crew is taking the patient in", "#7CF0A8",
                                         opaque=True)], order=6)], key=delivery_crew, active=False),
    ], key=hospital_stage, active=False)

    # Under every stage's hint from getting in on, so the stand's hint never shows through again;
    # it is seen alone only once the patient is delivered and the stages are gone.
    done_hint = canvas("DeliveredHint", [hint("Patient delivered!  Well driven", "#7CF0A8", opaque=True)], order=3)
    rescue_stage = obj("Rescue", None, [pickup, hospital, done_hint], active=False)
    on_foot = obj("OnFoot", None, None, active=False)

    sx, sz, syaw = place.stand
    ambulances = obj("Ambulances", [{"type": "ChosenVehicle", "fields": {
        "vehicles": car_refs, "drivers": [ref(d) for d in drivers], "minimap": ref(MINIMAP, "Minimap")}}],
        [ambulance(k, (sx, sz), syaw, place.power, cars[k], drivers[k], doors[k], place.pickup_view) for k in range(4)])
    stand_obj = obj("Stand", [
        {"type": "Rigidbody", "fields": {"mass": 1, "isKinematic": True}},
        trigger_box((9, 3, 11), (0, 1.5, 0)),
        {"type": "CarTrigger", "fields": {
            "carplayer": [ref(d) for d in drivers], "mainplayer": [ref(r) for r in ROBOT_FORMS],
            "carcanvas": ref(controls), "ruvocanvas": ref(PLAYER_HUD, "Canvas"), "ruvocamera": ref(ROBOT_CAMERA),
            "carcamera": ref(camera), "carbutton": ref(button), "playerposition": ref(exit_point),
            "blmini": ref(MINIMAP, "Minimap"), "levelsss": [ref(m) for m in MISSIONS],
            "NextObjective": ref(next_panel), "mmicon": ref(stand_marker, "MinimapMarker")}}], [
        # Where the robot is put on getting out: beside the ambulance's left door, inside the volume.
        obj("ExitPoint", None, key=exit_point, transform={"position": [-2.8, 0, 0]}),
        obj("AmbulanceMarker", [{"type": "MinimapMarker", "fields": {"icon": "marker", "color": "#4FC3F7",
                                                                     "size": 0.09}}], key=stand_marker),
        canvas("StandHint", [hint(place.stand_hint)], order=2)],
        key=stand, active=place.stand_active, transform={"position": [sx, 0.02, sz], "rotation": [0, syaw, 0]})

    chase = obj("AmbulanceCamera", [{"type": "Camera", "fields": FORM_CAM},
                                    {"type": "ThirdPersonCamera", "fields": {
                                        "playerTargets": car_refs, "height": 3.0, "distance": 11, "maxDistance": 12,
                                        "pitch": 19, "recenterDelay": 0, "recenterSpeed": 160,
                                        **CAR_CAMERA_CLIP}}], key=camera, active=False)
    brake = shows(pedal("Brake", "BRAKE", (-196, 28), (130, 130), "#B03A30", "brakebuttndown", "brakebuttnUp"), "brake")
    brake["children"].append(gear())
    pedals = canvas("AmbulanceControls", [
        shows(pedal("Race", "RACE", (-28, 28), (150, 190), "#2FA35A", "Racebuttndown", "RacebuttnUp"), "race"), brake],
        order=4, active=False, key=controls)
    ui = canvas("RescueUI", [
        enter_button(stand, key=button),
        info_panel("NextObjective", "ON FOOT AGAIN", ["The ambulance stays here."], stand, "okbtnn", "#8FD3FF",
                   key=next_panel)], order=5)
    return [rescue_stage, on_foot, stand_obj, ambulances, chase, pedals, ui]


def stand_of(children):
    """The stand among rescue()'s children, for a level that shows it later."""
    return children[2]


def _xyz(xz):
    return xz[0], WALK_Y, xz[1]


def yaw_to(a, b):
    return round(math.degrees(math.atan2(b[0] - a[0], b[1] - a[1])), 2)
