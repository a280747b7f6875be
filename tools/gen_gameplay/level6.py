# Level 6, "Blue car": the robot walks to the charging bay, takes the blue car, and destroys the
# two enemy cars that come for it, one down the avenue from the north and one along the street
# from the east, with the car's three guns. Every crash into the city costs the car power; an
# empty bar loses the level (a watched video refills it to half).
from common import *  # noqa: F401,F403
from level2 import (BRA, CENTER, MISSIONS, PLAYER_HUD, PROJECTILE, ROBOT_CAMERA, barrel, canvas, car_body,  # noqa: F401
                    car_camera, car_physics, drivers, enemy_car, enter_button, fire_button, hint, info_panel, mesh,
                    slider_bar, wreck_marker)

BLUE_CAR = (40, 128, 0)       # parked in the charging bay, facing north up the avenue
ENEMIES = [((40, 205), 180, 9), ((122, 121), 270, 6.5)]  # (x, z), heading, speed


def pedal(lv, name, text, pos, size, color, down, up):
    # Opaque: they sit where the robot's punch and jump buttons are, over them.
    return obj(name, [rt(pos, size, **BRA), img(color), {"type": "HoldButton", "fields": {
        "onPress": [{"target": CC, "method": down}], "onRelease": [{"target": CC, "method": up}]}}],
        [label("Label", text, (0, 0), size, 22)], id=lv.nid())


def mission(lv):
    car_id, bay_id, button_id, fire_id, camera_id, controls_id = (lv.nid() for _ in range(6))
    exit_id, next_id, bay_marker_id, objective_id, battle_id, gate_id, win_id = (lv.nid() for _ in range(7))
    muzzles = [lv.nid() for _ in range(3)]
    driver_ids = [lv.nid() for _ in range(4)]
    wreck_ids = [lv.nid() for _ in range(2)]

    armour, armour_bar = slider_bar(lv, "Armour", "ARMOUR", (16, -116), 100, 100, "#E0A030")
    bars = [slider_bar(lv, f"Enemy{e + 1}Health", f"ENEMY {e + 1}", (0, -128 - 36 * e), 600, 600, "#E04A3A",
                       anchors=dict(amin=(0.5, 1), amax=(0.5, 1), pivot=(0.5, 1)), width=360) for e in range(2)]

    # The blue car. Children: 0 body, 1..3 the guns' muzzles, 4..7 the drivers, 8 where the
    # player gets out.
    guns = [barrel(lv, x, 0.95, 2.0, length=1.0) for x in (-0.62, 0.62)]
    guns.append(barrel(lv, 0, 1.5, 0.9, "#1E2A44", 1.6))
    guns.append(obj("Turret", [mesh("cylinder", "#1E2A44", (0.7, 0.12, 0.7))], id=lv.nid(),
                    transform={"position": [0, 1.45, 0.1]}))
    guns.append(obj("Stripe", [mesh("box", "#F2F6FF", (0.3, 0.02, 4.02), (0, 0.905, 0))], id=lv.nid()))
    blue = obj("BlueCar", car_physics() + [
        {"type": "AudioSource", "fields": {"clip": "engine", "loop": True, "volume": 0.3, "playOnAwake": False}},
        {"type": "CarScript", "fields": {"sd": {"ref": armour_bar, "component": "Slider"}}},
        {"type": "CarPower", "fields": {"sd": {"ref": POWER_SLIDER, "component": "Slider"},
                                        "gm": {"ref": GAME_CONTROLLER, "component": "GameControllerMain"}}},
        {"type": "CarShooting", "fields": {
            "ShootButton": {"ref": fire_id}, "torpedoSpawns": [], "torpedoSpawns1": [{"ref": m} for m in muzzles],
            "torpedoPrefab": {"template": PROJECTILE}, "HitClip": "shot"}}],
        [car_body(lv, "#2F6FDB", "#17233A", guns),
         obj("MuzzleL", None, id=muzzles[0], transform={"position": [-0.62, 0.95, 2.6]}),
         obj("MuzzleTop", None, id=muzzles[1], transform={"position": [0, 1.0, 2.4]}),
         obj("MuzzleR", None, id=muzzles[2], transform={"position": [0.62, 0.95, 2.6]})]
        + [dict(d, id=driver_ids[k]) for k, d in enumerate(drivers(lv, car_id))]
        + [obj("ExitPoint", None, id=exit_id, transform={"position": [-3, 0, 0]})],
        id=car_id, tag="PlayerCar",
        transform={"position": [BLUE_CAR[0], 0.02, BLUE_CAR[1]], "rotation": [0, BLUE_CAR[2], 0]})

    # The charging bay around the parked car: its volume offers the car to the robot.
    bay = obj("ChargingBay", [
        {"type": "Rigidbody", "fields": {"mass": 1, "isKinematic": True}},
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [7, 3, 9], "center": [0, 1.5, 0]}},
        {"type": "CarTrigger", "fields": {
            "carplayer": [{"ref": d} for d in driver_ids],
            "mainplayer": [{"ref": r} for r in ROBOT_IDS],
            "carcanvas": {"ref": controls_id}, "ruvocanvas": {"ref": PLAYER_HUD, "component": "Canvas"},
            "ruvocamera": {"ref": ROBOT_CAMERA}, "carcamera": {"ref": camera_id}, "carbutton": {"ref": button_id},
            "playerposition": {"ref": exit_id}, "blmini": {"ref": MINIMAP, "component": "Minimap"},
            "levelsss": [{"ref": m} for m in MISSIONS], "NextObjective": {"ref": next_id},
            "mmicon": {"ref": bay_marker_id, "component": "MinimapMarker"}, "bluecar": {"ref": car_id}}}], [
        obj("Pad", [mesh("box", "#2F6FDB55", (6.4, 0.03, 8.4), (0, 0.03, 0), False)], id=lv.nid()),
        obj("Post", [mesh("box", "#D6E2F5", (0.5, 2.2, 0.5), (0, 1.1, 0))],
            [obj("Lamp", [mesh("sphere", "#4FD08A", (0.35, 0.35, 0.35), shadows=False),
                          {"type": "Light", "fields": {"type": "Point", "color": "#4FD08A", "intensity": 1.5,
                                                       "range": 8}}], id=lv.nid(),
                 transform={"position": [0, 2.4, 0]})], id=lv.nid(), transform={"position": [-3.6, 0, 2.5]}),
        obj("Marker", [{"type": "MinimapMarker", "fields": {"icon": "marker", "color": "#2F9BFF", "size": 0.09}}],
            id=bay_marker_id),
        canvas(lv, "BayHint", [hint(lv, "Walk to the blue car in the charging bay and get in")], order=2)],
        id=bay_id, transform={"position": [BLUE_CAR[0], 0.02, BLUE_CAR[1]], "rotation": [0, BLUE_CAR[2], 0]})

    # Both wrecks win: the first death opens the gate, the second shows the zone inside it (in
    # either order), and the zone covers the whole district, so the blue car is in it at once.
    win_zone = lv.zone("BothDestroyed", (0, 0), "Wait2", "MissionFinishMarker", size=(900, 60, 900), id=win_id)
    win_zone["active"] = False
    win_zone["children"] = []
    gate = obj("WinGate", None, [win_zone], id=gate_id, active=False)

    enemies = []
    reveals = [gate_id, win_id]
    for e, ((x, z), yaw, speed) in enumerate(ENEMIES):
        enemies.append(enemy_car(lv, f"EnemyCar{e + 1}", (x, z), yaw, car_id, bars[e][1], objective_id, reveals[e],
                                 wreck_ids[e], [wreck_marker(lv, wreck_ids[e])], marker_name="Marker", speed=speed,
                                 body="#4A2E5E" if e else "#3A3F4E"))
    battle = obj("Battle", None, enemies + [canvas(lv, "BattleUI", [
        hint(lv, "Destroy both enemy cars! Crashes drain your power", "#FF9A8A", opaque=True)], order=3)],
        id=battle_id, active=False)
    on_foot = obj("OnFoot", None, None, id=lv.nid(), active=False)

    # The blue car's bars join the HUD after its power bar (only this level's car trigger shows
    # them), so the power bar stays the HUD's first. The pedals and the gun come with the battle.
    lv.hud.append(obj("BlueCarBars", [rt((0, 0), (0, 0), **FULL)], [armour, bars[0][0], bars[1][0]],
                      id=controls_id, active=False))
    battle["children"].append(canvas(lv, "BlueCarControls", [
        pedal(lv, "Race", "RACE", (-28, 28), (150, 190), "#2FA35A", "Racebuttndown", "RacebuttnUp"),
        pedal(lv, "Brake", "BRAKE", (-196, 28), (130, 130), "#B03A30", "brakebuttndown", "brakebuttnUp"),
        fire_button(lv, car_id, fire_id)], order=4))
    ui = canvas(lv, "Level6UI", [
        enter_button(bay_id, button_id),
        info_panel(lv, "WreckPanel", "ENEMY CAR DESTROYED", ["Wreck them both to win."], enemies[0]["id"], "okbtn",
                   id=objective_id),
        info_panel(lv, "NextObjective", "ON FOOT AGAIN", ["The blue car stays parked here."], bay_id, "okbtnn",
                   "#8FD3FF", id=next_id),
    ], order=4)

    return [battle, on_foot, bay, blue, car_camera(lv, car_id, camera_id, "BlueCarCamera"), ui, gate]
