# Level 6, "Blue car": the robot walks to the charging bay, takes the blue car, and destroys the
# two enemy cars that come for it, one down the avenue from the north and one along the street
# from the east, with the car's three guns. Every crash into the city costs the car power; an
# empty bar loses the level (a watched video refills it to half).
from armed_cars import (PROJECTILE, barrel, canvas, car_body, car_camera, car_physics, drivers, enemy_car,
                        enter_button, fire_button, hint, info_panel, wreck_marker, write_templates)
from city import landmark
from common import (BRA, CC, FULL, GAME_CONTROLLER, MINIMAP, MISSIONS, PLAYER_HUD, POWER_SLIDER, ROBOT_CAMERA,
                    ROBOT_FORMS, attacker_marker, label, mesh, shows, slider_bar, wreck_smoke)
from scene_builders import bind, img, key, obj, ref, rt, vehicle_sound

BLUE_CAR = landmark("chargingBay") + (0,)  # parked in the charging bay, facing north up the avenue
ENEMIES = [((40, 205), 180, 9), ((122, 121), 270, 6.5)]  # (x, z), heading, speed
# The traffic car looping round the block north of the hospital turns through the crossing where
# the second enemy car waits: the level keeps it off the streets (the third entry of levelhandler).
CLEARED_TRAFFIC = "TrafficCar5"


def pedal(name, text, pos, size, color, down, up, car=None):
    # Opaque: they sit where the robot's punch and jump buttons are, over them. The race pedal
    # also raises the car's engine pitch (CarScript) while it is held.
    press, release = [bind(CC, down)], [bind(CC, up)]
    if car is not None:
        press.append(bind(car, "OnRace"))
        release.append(bind(car, "OnStop"))
    return obj(name, [rt(pos, size, **BRA), img(color), {"type": "HoldButton", "fields": {
        "onPress": press, "onRelease": release}}],
        [label("Label", text, (0, 0), size, 22)])


def mission(lv):
    write_templates()
    car, bay_key, enter, fire, camera, controls = key(), key(), key(), key(), key(), key()
    exit_point, next_objective, bay_marker, objective, gate_key, win_key = key(), key(), key(), key(), key(), key()
    wrecks = [key(), key()]

    armour, armour_bar = slider_bar("Armour", "ARMOUR", (16, -116), 100, 100, "#E0A030")
    bars = [slider_bar(f"Enemy{e + 1}Health", f"ENEMY {e + 1}", (0, -128 - 36 * e), 600, 600, "#E04A3A",
                       anchors=dict(amin=(0.5, 1), amax=(0.5, 1), pivot=(0.5, 1)), width=360) for e in range(2)]

    # The blue car. Children: 0 body, 1..3 the guns' muzzles, 4..7 the drivers, 8 where the
    # player gets out.
    guns = [barrel(x, 0.95, 2.0, length=1.0) for x in (-0.62, 0.62)]
    guns.append(barrel(0, 1.5, 0.9, "#1E2A44", 1.6))
    guns.append(obj("Turret", [mesh("cylinder", "#1E2A44", (0.7, 0.12, 0.7))], transform={"position": [0, 1.45, 0.1]}))
    guns.append(obj("Stripe", [mesh("box", "#F2F6FF", (0.3, 0.02, 4.02), (0, 0.905, 0))]))
    muzzles = [obj("MuzzleL", None, transform={"position": [-0.62, 0.95, 2.6]}),
               obj("MuzzleTop", None, transform={"position": [0, 1.0, 2.4]}),
               obj("MuzzleR", None, transform={"position": [0.62, 0.95, 2.6]})]
    car_drivers = drivers(car)
    smoke = wreck_smoke()
    blue = obj("BlueCar", car_physics() + [
        *vehicle_sound(),
        {"type": "CarScript", "fields": {"sd": ref(armour_bar, "Slider"), "smoke": ref(smoke)}},
        {"type": "CarPower", "fields": {"sd": ref(POWER_SLIDER, "Slider"),
                                        "gm": ref(GAME_CONTROLLER, "GameControllerMain")}},
        {"type": "CarShooting", "fields": {
            "ShootButton": ref(fire), "torpedoSpawns": [], "torpedoSpawns1": [ref(m) for m in muzzles],
            "torpedoPrefab": {"template": PROJECTILE}, "HitClip": "shot"}}],
        [car_body("#2F6FDB", "#17233A", guns)] + muzzles + car_drivers
        + [obj("ExitPoint", None, key=exit_point, transform={"position": [-3, 0, 0]}), smoke],
        key=car, tag="PlayerCar",
        transform={"position": [BLUE_CAR[0], 0.02, BLUE_CAR[1]], "rotation": [0, BLUE_CAR[2], 0]})

    # The charging bay around the parked car: its volume offers the car to the robot.
    bay = obj("ChargingBay", [
        {"type": "Rigidbody", "fields": {"mass": 1, "isKinematic": True}},
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [7, 3, 9], "center": [0, 1.5, 0]}},
        {"type": "CarTrigger", "fields": {
            "carplayer": [ref(d) for d in car_drivers],
            "mainplayer": [ref(r) for r in ROBOT_FORMS],
            "carcanvas": ref(controls), "ruvocanvas": ref(PLAYER_HUD, "Canvas"),
            "ruvocamera": ref(ROBOT_CAMERA), "carcamera": ref(camera), "carbutton": ref(enter),
            "playerposition": ref(exit_point), "blmini": ref(MINIMAP, "Minimap"),
            "levelsss": [ref(m) for m in MISSIONS], "NextObjective": ref(next_objective),
            "mmicon": ref(bay_marker, "MinimapMarker"), "bluecar": ref(car)}}], [
        obj("Pad", [mesh("box", "#2F6FDB55", (6.4, 0.03, 8.4), (0, 0.03, 0), False)]),
        obj("Post", [mesh("box", "#D6E2F5", (0.5, 2.2, 0.5), (0, 1.1, 0))],
            [obj("Lamp", [mesh("sphere", "#4FD08A", (0.35, 0.35, 0.35), shadows=False),
                          {"type": "Light", "fields": {"type": "Point", "color": "#4FD08A", "intensity": 1.5,
                                                       "range": 8}}],
                 transform={"position": [0, 2.4, 0]})], transform={"position": [-3.6, 0, 2.5]}),
        obj("Marker", [{"type": "MinimapMarker", "fields": {"icon": "marker", "color": "#2F9BFF", "size": 0.09}}],
            key=bay_marker),
        canvas("BayHint", [hint("Walk to the blue car in the charging bay and get in")], order=2)],
        key=bay_key, transform={"position": [BLUE_CAR[0], 0.02, BLUE_CAR[1]], "rotation": [0, BLUE_CAR[2], 0]})

    # Both wrecks win: the first death opens the gate, the second shows the zone inside it (in
    # either order), and the zone covers the whole district, so the blue car is in it at once.
    win_zone = lv.zone("BothDestroyed", (0, 0), "Wait2", "MissionFinishMarker", size=(900, 60, 900), key=win_key)
    win_zone["active"] = False
    # The zone shows no marker of its own.
    win_zone["children"] = []
    gate = obj("WinGate", None, [win_zone], key=gate_key, active=False)

    enemies = []
    reveals = [gate_key, win_key]
    for e, ((x, z), yaw, speed) in enumerate(ENEMIES):
        enemies.append(enemy_car(f"EnemyCar{e + 1}", (x, z), yaw, car, bars[e][1], objective, reveals[e],
                                 wrecks[e], [wreck_marker(wrecks[e])], marker_name="Marker", speed=speed,
                                 body="#4A2E5E" if e else "#3A3F4E"))
    battle = obj("Battle", None, enemies + [canvas("BattleUI", [
        hint("Destroy both enemy cars! Crashes drain your power", "#FF9A8A", opaque=True), attacker_marker([car])],
        order=3)],
        active=False)
    on_foot = obj("OnFoot", None, None, active=False)

    # The blue car's bars join the HUD after its power bar (only this level's car trigger shows
    # them), so the power bar stays the HUD's first. The pedals and the gun come with the battle.
    lv.hud.append(obj("BlueCarBars", [rt((0, 0), (0, 0), **FULL)], [armour, bars[0][0], bars[1][0]],
                      key=controls, active=False))
    battle["children"].append(canvas("BlueCarControls", [
        shows(pedal("Race", "RACE", (-28, 28), (150, 190), "#2FA35A", "Racebuttndown", "RacebuttnUp", car), "race"),
        shows(pedal("Brake", "BRAKE", (-196, 28), (130, 130), "#B03A30", "brakebuttndown", "brakebuttnUp"), "brake"),
        fire_button(car, fire)], order=4))
    ui = canvas("Level6UI", [
        enter_button(bay_key, enter),
        info_panel("WreckPanel", "ENEMY CAR DESTROYED", ["Wreck them both to win."], enemies[0], "okbtn",
                   key=objective),
        info_panel("NextObjective", "ON FOOT AGAIN", ["The blue car stays parked here."], bay_key, "okbtnn",
                   "#8FD3FF", key=next_objective),
    ], order=4)

    clear_way = obj("LevelHandler", [{"type": "levelhandler", "fields": {
        "ene": [ref(e) for e in enemies] + [ref(CLEARED_TRAFFIC)]}}])
    return [battle, on_foot, bay, blue, car_camera(car, camera, "BlueCarCamera"), ui, gate, clear_way]
