# Level 4, "Motorbike courier": the player drives its car into the yellow courier zone at the
# foot of the highway, where the RIDE button comes up (the zone's TriggerHandler shows it, and the
# motorbike's own BikeTrigger while the robot stands beside it). On the bike (the on-screen wheel,
# race and reverse, FIRE; the keys and gamepad press the same) the player rides east out of town:
# three road blocks stand across the highway, damageable targets the bike's two guns wear down
# and the level's RoadBlockStage breaks; past them the drop-off zone wins the level. An oil spill
# on the north lane between the blocks loses it (the level's hazard), and a crash into a block
# above 50 km/h throws the rider off for five seconds (MyMotorAnimation).
#
# Mission4's children: 0 what getting on starts (the road blocks' stage and its hints), 1 what
# getting off starts (a hint to get back on), then the zone, its marker, the motorbike, its
# camera and ragdoll, the level's interface, the drop-off and the spill. The road blocks are top
# objects (weapons find a target on the root of what they hit), inactive until the stage starts.
import math

from armed_cars import BLAST, FORM_CAM, PROJECTILE, canvas, hint, write_templates
from common import BRA, CAR_CAMERA, CAR_CAMERA_CLIP, CAR_FORMS, MINIMAP, MISSIONS, PLAYER_HUD, label, mesh, shows
from scene_builders import bind, img, key, obj, ref, rt, vehicle_sound

ZONE = (240, -120)            # the courier zone, on the road to the highway
BIKE = (254, -125.5, 90)      # parked at the south kerb past the zone (clear of its volume), facing east
BLOCKS = [380, 460, 540]      # road blocks across the highway (x; the highway runs along z = -120)
SPILL = (500, -113)           # the oil spill on the north lane
DROP_OFF = (640, -120)
RIDER_CLIPS = ["stand", "ride", "right", "left", "back", "jump"]
BL = dict(amin=(0, 0), amax=(0, 0), pivot=(0, 0))
RM = dict(amin=(1, 0.5), amax=(1, 0.5), pivot=(1, 0.5))
BC = dict(amin=(0.5, 0), amax=(0.5, 0), pivot=(0.5, 0))


def box_collider(size, center=(0, 0, 0), trigger=False):
    f = {"size": list(size), "center": list(center)}
    if trigger:
        f["isTrigger"] = True
    return {"type": "BoxCollider", "fields": f}


def road_block(n):
    """A striped barrier across the whole highway (turned to face the traffic), a target of 20 on this
    level (TargetDamageController)."""
    kids = [obj("Stripe", [mesh("box", "#F2F2F2", (1.2, 0.6, 1.02), (-12 + 3 * k, 1.5, 0), False)])
            for k in range(9)]
    kids.append(obj("Lamp", [mesh("sphere", "#FF5A3C", (0.35, 0.35, 0.35), (0, 2.6, 0), False),
                             {"type": "Light", "fields": {"type": "Point", "color": "#FF5A3C", "intensity": 1.5,
                                                          "range": 9}}]))
    return obj(f"RoadBlock{n + 1}", [
        box_collider((30, 2.4, 1), (0, 1.2, 0)),
        mesh("box", "#D8342A", (30, 2.4, 1), (0, 1.2, 0)),
        {"type": "TargetDamageController"}], kids,
        active=False, transform={"position": [BLOCKS[n], 0, -120], "rotation": [0, 90, 0]})


def hold(name, text, target, down, up, pos, size, color, fsize=22, hint_text=None, **anchor):
    kids = [label("Label", text, (0, 8 if hint_text else 0), size, fsize)]
    if hint_text:
        kids.append(label("Key", hint_text, (0, -size[1] / 2 + 16), (size[0], 24), 14, "#C8D4E8"))
    return obj(name, [rt(pos, size, **anchor), img(color), {"type": "HoldButton", "fields": {
        "onPress": [bind(target, down)], "onRelease": [bind(target, up)]}}], kids)


def tap(name, text, target, method, pos, size, color, fsize=22, hint_text=None, text_color="#FFFFFF", key=None,
        active=True, extra=(), on_press=False, **anchor):
    """A button calling method on a click, or as it goes down with on_press (the gun, which fires
    again while it stays held)."""
    kids = [label("Label", text, (0, 10 if hint_text else 0), size, fsize, text_color)]
    if hint_text:
        kids.append(label("Key", hint_text, (0, -size[1] / 2 + 16), (size[0], 24), 14, text_color))
    return obj(name, [rt(pos, size, **anchor), img(color),
                      {"type": "HoldButton", "fields": {"onPress": [bind(target, method)]}} if on_press else
                      {"type": "Button", "fields": {"onClick": [bind(target, method)]}}] + list(extra),
               kids, key=key, active=active)


def bike_wheel(wheel_key):
    """The bike's steering wheel, bottom left where the car's wheel is (and over it)."""
    kids = [obj("Face", [rt((0, 0), (150, 150)), img("#0B1220", False)])]
    for s in range(16):
        a = 2 * math.pi * s / 16
        kids.append(obj("Rim", [rt((round(92 * math.sin(a), 2), round(92 * math.cos(a), 2)), (38, 22)),
                                img("#3A4A6A", False)], transform={"rotation": [0, 0, round(-math.degrees(a), 2)]}))
    kids += [obj("Bar", [rt((0, 0), (180, 18)), img("#D8A030", False)]),
             obj("Hub", [rt((0, 0), (54, 54)), img("#C8D0DE", False)], transform={"rotation": [0, 0, 45]}),
             obj("Mark", [rt((0, 92), (16, 24)), img("#E04040", False)])]
    return obj("BikeWheel", [rt((28, 28), (220, 220), **BL), img("#0B1220")],
               [obj("Wheel", [rt((0, 0), (220, 220)), img("#00000001"),
                              {"type": "Steering_Script", "fields": {"UI_Element": ref(wheel_key, "Image")}}], kids,
                    key=wheel_key)])


def mission(lv):
    write_templates()
    bike, rider, ragdoll, event, crash, exit_point = key(), key(), key(), key(), key(), key()
    zone_key, ride_button, bike_canvas, bike_controls, wheel, fire = key(), key(), key(), key(), key(), key()
    bike_camera, marker, status = key(), key(), key()

    blocks = [road_block(n) for n in range(len(BLOCKS))]
    lv.top.extend(blocks)

    # Child 0: getting on puts the blocks on the road and says what to do.
    courier = obj("Courier", [{"type": "RoadBlockStage", "fields": {
        "blocks": [ref(b, "TargetDamageController") for b in blocks], "breakEffect": {"template": BLAST},
        "status": ref(status, "Text")}}], [
        canvas("CourierUI", [
            hint("Shoot the road blocks [{fire}], keep off the oil, ride to the drop-off", opaque=True),
            obj("Blocks", [rt((0, -124), (300, 34), amin=(0.5, 1), amax=(0.5, 1), pivot=(0.5, 1)),
                           img("#0B1220C0", False)],
                [obj("Text", [rt((0, 0), (300, 34)), {"type": "Text", "fields": {
                    "text": "ROAD BLOCKS LEFT  3", "fontSize": 19, "color": "#FFD0C8", "alignment": "MiddleCenter",
                    "raycastTarget": False}}], key=status)])], order=3)],
        active=False)
    # Child 1: getting off leaves the bike parked; the way on is the same button beside it.
    on_foot = obj("OnFoot", None, [canvas("OnFootUI", [
        hint("Walk back to the motorbike and press RIDE", "#8FD3FF", y=-168, opaque=True)], order=3)], active=False)

    # The courier zone: the player's car arriving hides it and shows the RIDE button.
    zone = obj("CourierZone", [
        box_collider((10, 4, 10), (0, 2, 0), trigger=True),
        {"type": "TriggerHandler", "fields": {"trigger": ref(zone_key), "carbutton": ref(ride_button),
                                              "Bikebutton": ref(ride_button)}}], [
        obj("Ring", [mesh("cylinder", "#F2C23090", (10, 0.04, 10), (0, 0.05, 0), False)]),
        obj("Beam", [mesh("cylinder", "#FFD85050", (1.2, 6, 1.2), (0, 6, 0), False)]),
        canvas("ZoneHint", [hint("Turn into your car [{transform}] and drive into the yellow zone")], order=2)],
        key=zone_key, transform={"position": [ZONE[0], 0.02, ZONE[1]]})
    objective_marker = obj("Item[Button](Clone)", [{"type": "MinimapMarker", "fields": {
        "icon": "marker", "color": "#F2C230", "size": 0.09}}], transform={"position": [ZONE[0], 0.02, ZONE[1]]})

    # The motorbike. Its rider (shown while riding) hands it the on-screen controls through the
    # bike's input stage and is the model the riding clips play on.
    muzzles = [obj(f"Muzzle{s}", None, transform={"position": [x, 0.9, 1.3]}) for s, x in (("L", -0.32), ("R", 0.32))]
    motorbike = obj("Motorbike", [
        {"type": "Rigidbody", "fields": {"mass": 200, "centerOfMass": [0, 0.3, 0]}},
        # Its bottom below the suspension tops, so a hard landing leaves the wheels above the road.
        box_collider((0.4, 0.75, 1.8), (0, 0.675, 0)),
        box_collider((3.6, 3, 4), (0, 1.5, 0), trigger=True),
        {"type": "InputMotorcycleController"},
        *vehicle_sound(0.25),
        {"type": "BikeTrigger", "fields": {
            "bikeplayer": [ref(rider)] * 4, "mainplayer": [ref(c) for c in CAR_FORMS],
            "bikecanvas": ref(bike_canvas), "ruvocanvas": ref(PLAYER_HUD, "Canvas"),
            "ruvocamera": ref(CAR_CAMERA), "bikecamera": ref(bike_camera), "bikebutton": ref(ride_button),
            "Playerposition": ref(exit_point), "blminii": ref(MINIMAP, "Minimap"),
            "levelss": [ref(m) for m in MISSIONS], "mmicon": ref(marker, "MinimapMarker")}},
        {"type": "BikeShooting", "fields": {
            "ShootButton": ref(fire), "torpedoSpawns": [ref(m) for m in muzzles],
            "torpedoPrefab": {"template": PROJECTILE}, "HitClip": "shot"}},
        {"type": "MyMotorAnimation", "fields": {
            "player": ref(rider), "playerRoot": ref(ragdoll), "eventPoint": ref(event), "hardcrash": ref(crash),
            **{f"animations.{c}": c for c in RIDER_CLIPS}, "RestTime": 5}}], [
        obj("Rider", [
            {"type": "BikeInputStage", "fields": {"motorcycle": ref(bike, "InputMotorcycleController")}},
            {"type": "PrimitiveModel", "fields": {"kind": "Humanoid", "bodyColor": "#F2C230", "trimColor": "#22262E"}},
            {"type": "Animation", "fields": {"clip": "stand", "clips": RIDER_CLIPS}},
            {"type": "AudioSource", "fields": {"clip": "hit", "playOnAwake": False}}],
            key=rider, active=False, transform={"position": [0, 0.5, -0.3], "scale": [0.6, 0.6, 0.6]}),
        obj("EventPoint", None, key=event, transform={"position": [0, 0.7, 1.2], "rotation": [-12, 0, 0]}),
        obj("HardCrash", [{"type": "AudioSource", "fields": {"clip": "crash", "playOnAwake": False}}], key=crash),
        obj("ExitPoint", None, key=exit_point, transform={"position": [0, 0, 4]}),
        obj("Marker", [{"type": "MinimapMarker", "fields": {"icon": "marker", "color": "#40A0FF", "size": 0.07}}],
            key=marker)] + muzzles + [
        obj("Frame", [mesh("box", "#D8A030", (0.35, 0.45, 1.5), (0, 0.75, 0))]),
        obj("Tank", [mesh("box", "#B07A18", (0.45, 0.3, 0.6), (0, 1.05, 0.3))]),
        obj("Seat", [mesh("box", "#1A1A1A", (0.32, 0.12, 0.7), (0, 1.02, -0.35))]),
        obj("Bars", [mesh("box", "#B8BCC4", (0.8, 0.06, 0.06), (0, 1.25, 0.62))]),
        obj("Crate", [mesh("box", "#8A5A2A", (0.6, 0.45, 0.5), (0, 1.32, -0.85))]),
        obj("Guns", [mesh("box", "#2A2E36", (0.9, 0.12, 0.3), (0, 0.9, 1.0))]),
        obj("FrontWheel", [mesh("wheel", "#1A1A1A", (0.7, 0.7, 0.7))], transform={"position": [0, 0.35, 0.7]}),
        obj("RearWheel", [mesh("wheel", "#1A1A1A", (0.7, 0.7, 0.7))], transform={"position": [0, 0.35, -0.7]})],
        key=bike, tag="PlayerCar",
        transform={"position": [BIKE[0], 0.02, BIKE[1]], "rotation": [0, BIKE[2], 0]})

    # The rider's ragdoll: a torso and five parts jointed to it, off until a crash throws him.
    def limb(name, at, size, mass, anchor, shape="box", swing=60):
        c = {"type": "SphereCollider", "fields": {"radius": size[0] / 2}} if shape == "sphere" else box_collider(size)
        return obj(name, [c, mesh(shape, "#22262E" if name in ("Head", "ThighL", "ThighR") else "#F2C230", size),
                          {"type": "Rigidbody", "fields": {"mass": mass}},
                          {"type": "CharacterJoint", "fields": {"connectedBody": ref(ragdoll, "Rigidbody"),
                                                                "anchor": list(anchor), "swingLimit": swing,
                                                                "twistLimit": 25}}],
                   transform={"position": list(at)})
    thrown = obj("RiderRagdoll", [box_collider((0.32, 0.46, 0.22)), mesh("box", "#F2C230", (0.32, 0.46, 0.22)),
                                  {"type": "Rigidbody", "fields": {"mass": 10}}], [
        limb("Head", (0, 0.37, 0.04), (0.22, 0.22, 0.22), 2.5, (0, -0.13, 0), "sphere", 40),
        limb("ArmL", (-0.22, 0.05, 0.25), (0.09, 0.09, 0.5), 1.5, (0, 0, -0.25)),
        limb("ArmR", (0.22, 0.05, 0.25), (0.09, 0.09, 0.5), 1.5, (0, 0, -0.25)),
        limb("ThighL", (-0.1, -0.22, 0.2), (0.12, 0.12, 0.42), 4, (0, 0, -0.21)),
        limb("ThighR", (0.1, -0.22, 0.2), (0.12, 0.12, 0.42), 4, (0, 0, -0.21))],
        key=ragdoll, transform={"position": [BIKE[0] - 0.3, 1.42, BIKE[1]], "rotation": [0, BIKE[2], 0]})

    camera = obj("MotorbikeCamera", [{"type": "Camera", "fields": FORM_CAM}, {"type": "ThirdPersonCamera", "fields": {
        "target": ref(bike), "height": 1.6, "distance": 6, "maxDistance": 9, "pitch": 12, "recenterDelay": 0,
        "recenterSpeed": 160, **CAR_CAMERA_CLIP}}], key=bike_camera, active=False)

    # The bike's control layer: its wheel, race and reverse, FIRE, GET OFF. The wheel, the pedals
    # and FIRE lie over the car form's wheel, pedals and gear button (still up underneath).
    controls = canvas("MotorbikeControls", [
        obj("BikeController", [{"type": "BikeController", "fields": {"sc": ref(wheel, "Steering_Script")}}],
            key=bike_controls),
        bike_wheel(wheel),
        shows(hold("Race", "RACE", bike_controls, "racebtndown", "racebtnup", (-28, 28), (150, 190), "#2FA35A", 22,
                   "W", **BRA), "race"),
        shows(hold("Reverse", "REVERSE", bike_controls, "reversebtndown", "reversebtnup", (-170, 28), (130, 130),
                   "#5A6680", 19, "S", **BRA), "reverse"),
        shows(tap("Fire", "FIRE", bike, "Shoot", (-304, 28), (140, 130), "#D23A2A", 30, "[{fire}]", key=fire,
                  on_press=True, extra=[{"type": "AudioSource", "fields": {"clip": "shot", "playOnAwake": False,
                                                                          "volume": 0.8}}], **BRA), "fire"),
        tap("GetOff", "GET OFF", bike, "onBikeridebuttonclick", (-16, 110), (150, 64), "#D8A030", 20, "[{get-on-off}]",
            text_color="#14161C", **RM),
    ], order=4, active=False, key=bike_canvas)

    ui = canvas("Level4UI", [
        tap("Ride", "RIDE", bike, "onBikeridebuttonclick", (0, 150), (220, 80), "#F2C230", 28, "[{get-on-off}]",
            text_color="#14161C", key=ride_button, active=False, **BC),
    ], order=4)

    spill = lv.hazard_zone(SPILL, name="OilSpill")
    spill["children"].append(obj("Oil", [mesh("cylinder", "#101216E0", (7, 0.02, 7), (0, 0.03, 0), False)]))

    return [courier, on_foot, zone, objective_marker, motorbike, thrown, camera, controls, ui,
            lv.finish_zone(DROP_OFF, name="DropOff", size=(12, 4, 20)), spill]
