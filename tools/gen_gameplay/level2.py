# Level 2, "Armed pursuit": the player drives its car into the marked zone by the arms depot,
# takes the armed car parked there, and destroys the enemy car that comes for it with the car's
# guns; the wreck marks the finish. Two burning fuel spills on the street lose the level.
#
# Also the pieces the armed-car levels share (level6.py imports them): the hand-built car body,
# the projectile and its blast templates, the on-screen bars, buttons and panels.
import json

from common import *  # noqa: F401,F403

FORM_CAM = {"fieldOfView": 60, "farClipPlane": 1400, "backgroundColor": "#9CC3E6", "depth": 1}
ROBOT_CAMERA, CAR_CAMERA = 810, 811
PLAYER_HUD = 820             # the on-foot HUD canvas (form button, robot help)
MISSIONS = [101 + n for n in range(10)]
PROJECTILE = "CarTorpedo"
BLAST = "CarTorpedoBlast"


def car_body(lv, body, trim, extras=()):
    """Child 0 of a combat car: the body whose renderer turns black when the car is destroyed,
    with its cabin, wheels, lamps and any extra parts (guns) under it."""
    kids = [obj("Cabin", [mesh("box", trim, (1.6, 0.5, 2.0))], id=lv.nid(), transform={"position": [0, 1.15, -0.2]})]
    for name, x, z in [("WheelFL", -0.9, 1.3), ("WheelFR", 0.9, 1.3), ("WheelRL", -0.9, -1.3), ("WheelRR", 0.9, -1.3)]:
        kids.append(obj(name, [mesh("wheel", "#0D0D0D", (0.7, 0.7, 0.7))], id=lv.nid(),
                        transform={"position": [x, 0.35, z]}))
    for x in (-0.6, 0.6):
        kids.append(obj("Lamp", [mesh("box", "#FFF4C0", (0.36, 0.14, 0.06), shadows=False)], id=lv.nid(),
                        transform={"position": [x, 0.72, 2.01]}))
    kids += list(extras)
    return obj("Body", [mesh("box", body, (1.8, 0.6, 4.0), (0, 0.6, 0))], kids, id=lv.nid())


def barrel(lv, x, y, z, color="#2A2E36", length=1.5):
    return obj("Barrel", [mesh("cylinder", color, (0.16, length / 2, 0.16))], id=lv.nid(),
               transform={"position": [x, y, z], "rotation": [90, 0, 0]})


def hint(lv, text, color="#FFE08A", y=-78, opaque=False):
    # An opaque one covers an earlier hint in the same place.
    return obj("Hint", [rt((0, y), (560, 40), **TC), img("#0B1220" if opaque else "#0B1220B0", False)],
               [label("Text", text, (0, 0), (560, 40), 20, color)], id=lv.nid())


def canvas(lv, name, kids, order=2, active=True, id=None):
    return obj(name, [rt((0, 0), (0, 0), **FULL), {"type": "Canvas", "fields": {"sortingOrder": order}}], kids,
               id=id if id is not None else lv.nid(), active=active)


def info_panel(lv, name, title, lines, ok_target, ok_method, color="#FFD040", id=None):
    """A small card in the middle of the screen with an OK button; inactive."""
    kids = [label("Title", title, (0, 70), (460, 48), 30, color)]
    y = 22
    for t in lines:
        kids.append(label("Text", t, (0, y), (440, 32), 20, "#D6E2F5"))
        y -= 32
    kids.append(button("Ok", "OK", ok_method, pos=(0, -74), size=(160, 52), color="#2FA35A", target=ok_target,
                       id=lv.nid()))
    return obj(name, [rt((0, 40), (480, 220), **CENTER), img("#0E1626F0")],
               [obj("Accent", [rt((0, 107), (480, 6)), img(color, False)], id=lv.nid())] + kids,
               id=id if id is not None else lv.nid(), active=False)


def fire_button(lv, car_id, id):
    return obj("Fire", [rt((-186, 176), (150, 104), **BRA), img("#D23A2AF0"),
                        {"type": "Button", "fields": {"onClick": [{"target": car_id, "method": "Shoot"}]}},
                        {"type": "AudioSource", "fields": {"clip": "shot", "playOnAwake": False, "volume": 0.8}}],
               [label("Label", "FIRE", (0, 12), (150, 50), 30), label("Key", "[F]", (0, -28), (150, 30), 17,
                                                                         "#FFD0C8")], id=id)


def enter_button(car_id, id):
    return button("EnterCar", "GET IN", "oncarbuttonclick", pos=(0, 150), size=(220, 80), color="#F2C230",
                  textColor="#14161C", fsize=28, target=car_id, id=id, active=False, amin=(0.5, 0), amax=(0.5, 0),
                  pivot=(0.5, 0))


def car_camera(lv, car_id, id, name="ArmedCarCamera"):
    return obj(name, [{"type": "Camera", "fields": FORM_CAM},
                                  {"type": "ThirdPersonCamera", "fields": {
                                      "target": {"ref": car_id}, "height": 1.7, "distance": 8, "maxDistance": 10,
                                      "pitch": 11, "recenterDelay": 0, "recenterSpeed": 160}}], id=id, active=False)


def drivers(lv, car_id):
    """The driving form of each player: what the car trigger shows on entering. Each hands the
    car's controller the on-screen pedals and wheel while it is active."""
    return [obj(f"Driver{k + 1}", [{"type": "CarInputStage", "fields": {
        "car": {"ref": car_id, "component": "CarController"}}}], id=lv.nid(), active=False) for k in range(4)]


def car_physics():
    return [
        {"type": "Rigidbody", "fields": {"mass": 1200, "centerOfMass": [0, 0.1, 0]}},
        {"type": "BoxCollider", "fields": {"size": [1.8, 1.2, 4.2], "center": [0, 0.85, 0]}},
        {"type": "CarController", "fields": {"topSpeed": 110, "engineTorque": 420}},
        # Cars the player takes smash the glass arcades like the character's own car.
        {"type": "GlassBreaker"},
    ]


def enemy_car(lv, name, pos, yaw, target_id, bar_id, objective_id, reveal_id, next_marker_id, extra_kids=(),
              marker_name="Item[Button](Clone)", speed=9, damping=1.6, body="#3A3F4E", trim="#B02A2A"):
    """An enemy car: child 0 the body, child 1 its minimap marker, child 2 the gun (child 0 the
    muzzle), then what the level adds (its wreck's marker, a zone the wreck reveals)."""
    # The gun sits in the grille, at the height of a car's flank, so its shots meet the target.
    gun = obj("Gun", [mesh("box", "#22252C", (0.7, 0.3, 0.3))],
              [obj("Muzzle", None, id=lv.nid(), transform={"position": [0, 0, 0.7]}),
               barrel(lv, 0, 0, 0.35, "#15171C", 0.7)],
              id=lv.nid(), transform={"position": [0, 0.95, 2.05]})
    marker = obj(marker_name, [{"type": "MinimapMarker", "fields": {"icon": "marker", "color": "#FF3B30",
                                                                    "size": 0.08}}], id=lv.nid())
    return obj(name, [
        {"type": "BoxCollider", "fields": {"size": [1.8, 1.2, 4.2], "center": [0, 0.8, 0]}},
        {"type": "AudioSource", "fields": {"clip": "shot", "playOnAwake": False, "volume": 0.7}},
        {"type": "carAi", "fields": {
            "Player": {"ref": target_id}, "Distance": 1000, "RotationDamping": damping, "Speed": speed,
            "torpedoPrefab": {"template": PROJECTILE}, "triggerforbutton": {"ref": reveal_id}, "HitClip": "shot",
            "health": {"ref": bar_id, "component": "Slider"}, "Objective": {"ref": objective_id},
            "mmicon": {"ref": next_marker_id, "component": "MinimapMarker"}}}],
        [car_body(lv, body, trim, [obj("Spikes", [mesh("box", "#B02A2A", (1.9, 0.12, 0.3))], id=lv.nid(),
                                       transform={"position": [0, 0.55, 2.1]})]), marker, gun] + list(extra_kids),
        id=lv.nid(), tag="EnemyCars", transform={"position": [pos[0], 0.02, pos[1]], "rotation": [0, yaw, 0]})


def wreck_marker(lv, id):
    return obj("WreckMarker", [{"type": "MinimapMarker", "fields": {"icon": "marker", "color": "#202020",
                                                                    "size": 0.07, "shown": False}}], id=id)


def write_templates():
    """The projectile of the armed cars and the enemy cars, and the blast it leaves."""
    projectile = {"object": {"id": 1, "name": PROJECTILE, "components": [
        {"type": "Rigidbody", "fields": {"mass": 0.1, "useGravity": False}},
        {"type": "Mover", "fields": {"speed": 80}},
        {"type": "TorpedoController", "fields": {"damageValue": 10, "explosionPrefab": {"template": BLAST}}},
        # A shot that hits nothing is gone after 200 m.
        {"type": "DestroyByTime", "fields": {"lifeTime": 2.5}},
        mesh("sphere", "#FFC040", (0.22, 0.22, 0.9), shadows=False),
        {"type": "Light", "fields": {"type": "Point", "color": "#FFB040", "intensity": 2, "range": 5}}]}}
    blast = {"object": {"id": 1, "name": BLAST, "components": [
        {"type": "ParticleSystem", "fields": {"duration": 0.5, "looping": False, "startLifetime": 0.45,
                                              "startSpeed": 6, "startSize": 0.45, "startColor": "#FF9A30",
                                              "rateOverTime": 0, "burstCount": 18, "shapeAngle": 80,
                                              "maxParticles": 18, "gravityModifier": 0.4}},
        {"type": "Light", "fields": {"type": "Point", "color": "#FF7A20", "intensity": 3, "range": 7}},
        {"type": "AudioSource", "fields": {"clip": "hit", "playOnAwake": True, "volume": 0.6}},
        {"type": "DestroyByTime", "fields": {"lifeTime": 0.6}}]}}
    for name, t in ((PROJECTILE, projectile), (BLAST, blast)):
        open(f'{ROOT}/content/templates/{name}.json', 'w').write(dump(t) + '\n')


def spill(lv, name, pos):
    """A burning fuel spill: a hazard zone with flames over it."""
    z = lv.hazard_zone(pos, name=name)
    z["children"].append(obj("Flames", [{"type": "ParticleSystem", "fields": {
        "startLifetime": 0.9, "startSpeed": 2.5, "startSize": 0.8, "startColor": "#FF7A20C0", "rateOverTime": 40,
        "shapeAngle": 10, "shapeRadius": 2.5, "maxParticles": 60, "gravityModifier": -0.2}},
        {"type": "Light", "fields": {"type": "Point", "color": "#FF6A20", "intensity": 2.5, "range": 12}}],
        id=lv.nid(), transform={"position": [0, 0.2, 0], "rotation": [-90, 0, 0]}))
    return z


# ---------------------------------------------------------------------------------------------
ZONE = (-92, 40)          # the marked zone by the arms depot
ARMED_CAR = (-76, 40, 90)  # parked facing east, just past the zone
ENEMY = (-6, 40, -90)      # comes down the street from the east


def mission(lv):
    write_templates()
    n = lv.n
    car_id, zone_id, button_id, fire_id = lv.nid(), lv.nid(), lv.nid(), lv.nid()
    camera_id, controls_id, exit_id, next_id = lv.nid(), lv.nid(), lv.nid(), lv.nid()
    marker_id, follow_id, objective_id, finish_id, finish_marker_id = (lv.nid() for _ in range(5))
    pursuit_id = lv.nid()
    muzzles = [lv.nid(), lv.nid()]
    driver_ids = [lv.nid() for _ in range(4)]

    armour, armour_bar = slider_bar(lv, "Armour", "ARMOUR", (16, -116), 100, 100, "#E0A030")
    enemy_bar_box, enemy_bar = slider_bar(lv, "EnemyHealth", "ENEMY", (0, -128), 600, 600, "#E04A3A", anchors=TC,
                                          width=360)

    # The armed car. Children: 0 body, 1 and 2 the gun muzzles, 3..6 the drivers, 7 where the
    # player gets out, 8 its marker, 9 its headlight, 10 the point the minimap follows.
    # Two guns in the front wings, level with another car's flank.
    guns = [barrel(lv, x, 0.95, 2.0, length=1.0) for x in (-0.62, 0.62)]
    guns.append(obj("RoofRack", [mesh("box", "#2A2E36", (1.3, 0.12, 1.2))], id=lv.nid(),
                    transform={"position": [0, 1.45, -0.2]}))
    armed = obj("ArmedCar", car_physics() + [
        # The volume sits inside the solid box, where no robot can stand: in this level the car is
        # offered by the marked zone to the player's own car, never to a robot walking up to it.
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1.4, 0.8, 3.8], "center": [0, 0.85, 0]}},
        {"type": "AudioSource", "fields": {"clip": "engine", "loop": True, "volume": 0.3, "playOnAwake": False}},
        {"type": "CarScript", "fields": {"sd": {"ref": armour_bar, "component": "Slider"}}},
        {"type": "CarShooting", "fields": {
            "ShootButton": {"ref": fire_id}, "torpedoSpawns": [{"ref": m} for m in muzzles],
            "torpedoSpawns1": [], "torpedoPrefab": {"template": PROJECTILE}, "HitClip": "shot"}},
        {"type": "CarTrigger", "fields": {
            "carplayer": [{"ref": d} for d in driver_ids],
            "mainplayer": [{"ref": c} for c in CAR_IDS],
            "carcanvas": {"ref": controls_id}, "ruvocanvas": {"ref": PLAYER_HUD, "component": "Canvas"},
            "ruvocamera": {"ref": CAR_CAMERA}, "carcamera": {"ref": camera_id}, "carbutton": {"ref": button_id},
            "playerposition": {"ref": exit_id}, "blmini": {"ref": MINIMAP, "component": "Minimap"},
            "levelsss": [{"ref": m} for m in MISSIONS], "NextObjective": {"ref": next_id},
            "mmicon": {"ref": marker_id, "component": "MinimapMarker"}}}],
        [car_body(lv, "#6B8E3A", "#2D3320", guns),
         obj("MuzzleL", None, id=muzzles[0], transform={"position": [-0.62, 0.95, 2.6]}),
         obj("MuzzleR", None, id=muzzles[1], transform={"position": [0.62, 0.95, 2.6]})]
        + [dict(d, id=driver_ids[k]) for k, d in enumerate(drivers(lv, car_id))]
        + [obj("ExitPoint", None, id=exit_id, transform={"position": [-3, 0, 0]}),
           obj("Marker", [{"type": "MinimapMarker", "fields": {"icon": "marker", "color": "#F2C230",
                                                              "size": 0.08}}], id=marker_id),
           obj("Headlight", [{"type": "Light", "fields": {"type": "Point", "color": "#FFF2D0", "intensity": 1.0,
                                                          "range": 9}}], id=lv.nid(),
               transform={"position": [0, 0.8, 2.2]}),
           obj("MinimapPoint", None, id=follow_id, transform={"position": [0, 0, 0]})],
        id=car_id, tag="PlayerCar",
        transform={"position": [ARMED_CAR[0], 0.02, ARMED_CAR[1]], "rotation": [0, ARMED_CAR[2], 0]})

    # The marked zone: the player's car arriving hides it and shows the enter button.
    zone = obj("ArmsDepotZone", [
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [10, 4, 10], "center": [0, 2, 0]}},
        {"type": "TriggerHandler", "fields": {"trigger": {"ref": zone_id}, "carbutton": {"ref": button_id}}}], [
        obj("Ring", [mesh("cylinder", "#F2C23090", (10, 0.04, 10), (0, 0.05, 0), False)], id=lv.nid()),
        obj("Beam", [mesh("cylinder", "#FFD85050", (1.2, 6, 1.2), (0, 6, 0), False)], id=lv.nid()),
        canvas(lv, "ZoneHint", [hint(lv, "Turn into your car [T] and drive into the yellow zone")], order=2)],
        id=zone_id, transform={"position": [ZONE[0], 0.02, ZONE[1]]})
    objective_marker = obj("Item[Button](Clone)", [{"type": "MinimapMarker", "fields": {
        "icon": "marker", "color": "#F2C230", "size": 0.09}}], id=lv.nid(),
        transform={"position": [ZONE[0], 0.02, ZONE[1]]})

    # What entering the car starts (child 0): the enemy car and its bar; the wreck shows the finish.
    finish = lv.zone("WreckFinish", (0, 0), "Wait2", "MissionFinishMarker", size=(16, 4, 16), id=finish_id)
    finish["active"] = False
    finish["transform"] = {"position": [0, 0, 0]}
    finish["children"][0]["id"] = finish_marker_id
    finish["children"].append(canvas(lv, "WreckHint", [hint(lv, "Drive up to the wreck to finish", "#8FF0B0",
                                                            opaque=True)], order=3))
    enemy = enemy_car(lv, "EnemyCar", ENEMY[:2], ENEMY[2], car_id, enemy_bar, objective_id, finish_id,
                      finish_marker_id, [finish])
    pursuit = obj("Pursuit", None, [enemy, canvas(lv, "PursuitUI", [hint(lv, "Destroy the enemy car!", "#FF9A8A"),
                                                                     enemy_bar_box], order=2)],
                  id=pursuit_id, active=False)
    # Child 1: what getting out starts (nothing more to do on foot in this level).
    on_foot = obj("OnFoot", None, None, id=lv.nid(), active=False)

    ui = canvas(lv, "Level2UI", [
        enter_button(car_id, button_id),
        canvas(lv, "ArmedCarControls", [fire_button(lv, car_id, fire_id), armour], order=3, active=False,
               id=controls_id),
        info_panel(lv, "WreckPanel", "ENEMY CAR DESTROYED", ["Drive up to the wreck", "to finish the job."],
                   enemy["id"], "okbtn", id=objective_id),
        info_panel(lv, "NextObjective", "ON FOOT AGAIN", ["The armed car stays parked here."], car_id, "okbtnn",
                   "#8FD3FF", id=next_id),
    ], order=4)

    return [pursuit, on_foot, zone, objective_marker, armed, car_camera(lv, car_id, camera_id), ui,
            spill(lv, "FuelSpill", (-146, 40)), spill(lv, "FuelSpill2", (-120, 14))]

