# Level 2, "Armed pursuit": the player drives its car into the marked zone by the arms depot,
# takes the armed car parked there, and destroys the enemy car that comes for it with the car's
# guns; the wreck marks the finish. Two burning fuel spills on the street lose the level.
# The armed-car pieces it shares with level 6 are armed_cars.py.
from armed_cars import (PROJECTILE, barrel, canvas, car_body, car_camera, car_physics, drivers, enemy_car,
                        enter_button, fire_button, hint, info_panel, write_templates)
from city import landmark
from common import (CAR_CAMERA, CAR_FORMS, MINIMAP, MISSIONS, PLAYER_HUD, TC, attacker_marker, mesh, slider_bar,
                    wreck_smoke)
from scene_builders import key, obj, ref, vehicle_sound


def spill(lv, name, pos):
    """A burning fuel spill: a hazard zone with flames over it."""
    z = lv.hazard_zone(pos, name=name)
    z["children"].append(obj("Flames", [{"type": "ParticleSystem", "fields": {
        "startLifetime": 0.9, "startSpeed": 2.5, "startSize": 0.8, "startColor": "#FF7A20C0", "rateOverTime": 40,
        "shapeAngle": 10, "shapeRadius": 2.5, "maxParticles": 60, "gravityModifier": -0.2}},
        {"type": "Light", "fields": {"type": "Point", "color": "#FF6A20", "intensity": 2.5, "range": 12}}],
        transform={"position": [0, 0.2, 0], "rotation": [-90, 0, 0]}))
    return z


# ---------------------------------------------------------------------------------------------
ZONE = landmark("armsDepot")  # the marked zone by the arms depot
ARMED_CAR = (-76, 40, 90)  # parked facing east, just past the zone
ENEMY = (-6, 40, -90)      # comes down the street from the east


def mission(lv):
    write_templates()
    car, zone_key, enter, fire, camera, controls = key(), key(), key(), key(), key(), key()
    exit_point, next_objective, marker, objective, finish_key = key(), key(), key(), key(), key()

    armour, armour_bar = slider_bar("Armour", "ARMOUR", (16, -116), 100, 100, "#E0A030")
    enemy_bar_box, enemy_bar = slider_bar("EnemyHealth", "ENEMY", (0, -128), 600, 600, "#E04A3A", anchors=TC,
                                          width=360)

    # The armed car. Children: 0 body, 1 and 2 the gun muzzles, 3..6 the drivers, 7 where the
    # player gets out, 8 its marker, 9 its headlight, 10 the point the minimap follows.
    # Two guns in the front wings, level with another car's flank.
    guns = [barrel(x, 0.95, 2.0, length=1.0) for x in (-0.62, 0.62)]
    guns.append(obj("RoofRack", [mesh("box", "#2A2E36", (1.3, 0.12, 1.2))], transform={"position": [0, 1.45, -0.2]}))
    muzzles = [obj("MuzzleL", None, transform={"position": [-0.62, 0.95, 2.6]}),
               obj("MuzzleR", None, transform={"position": [0.62, 0.95, 2.6]})]
    car_drivers = drivers(car)
    smoke = wreck_smoke()
    armed = obj("ArmedCar", car_physics() + [
        # The volume sits inside the solid box, where no robot can stand: in this level the car is
        # offered by the marked zone to the player's own car, never to a robot walking up to it.
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1.4, 0.8, 3.8], "center": [0, 0.85, 0]}},
        *vehicle_sound(),
        {"type": "CarScript", "fields": {"sd": ref(armour_bar, "Slider"), "smoke": ref(smoke)}},
        {"type": "CarShooting", "fields": {
            "ShootButton": ref(fire), "torpedoSpawns": [ref(m) for m in muzzles],
            "torpedoSpawns1": [], "torpedoPrefab": {"template": PROJECTILE}, "HitClip": "shot"}},
        {"type": "CarTrigger", "fields": {
            "carplayer": [ref(d) for d in car_drivers],
            "mainplayer": [ref(c) for c in CAR_FORMS],
            "carcanvas": ref(controls), "ruvocanvas": ref(PLAYER_HUD, "Canvas"),
            "ruvocamera": ref(CAR_CAMERA), "carcamera": ref(camera), "carbutton": ref(enter),
            "playerposition": ref(exit_point), "blmini": ref(MINIMAP, "Minimap"),
            "levelsss": [ref(m) for m in MISSIONS], "NextObjective": ref(next_objective),
            "mmicon": ref(marker, "MinimapMarker")}}],
        [car_body("#6B8E3A", "#2D3320", guns)] + muzzles + car_drivers
        + [obj("ExitPoint", None, key=exit_point, transform={"position": [-3, 0, 0]}),
           obj("Marker", [{"type": "MinimapMarker", "fields": {"icon": "marker", "color": "#F2C230",
                                                              "size": 0.08}}], key=marker),
           obj("Headlight", [{"type": "Light", "fields": {"type": "Point", "color": "#FFF2D0", "intensity": 1.0,
                                                          "range": 9}}],
               transform={"position": [0, 0.8, 2.2]}),
           obj("MinimapPoint", None, transform={"position": [0, 0, 0]}), smoke],
        key=car, tag="PlayerCar",
        transform={"position": [ARMED_CAR[0], 0.02, ARMED_CAR[1]], "rotation": [0, ARMED_CAR[2], 0]})

    # The shared race pedal drives the armed car too, and raises its engine's pitch.
    lv.engines.append(car)

    # The marked zone: the player's car arriving hides its beam and hint and shows the enter
    # button. The volume and its ring stay, so a car that drove through (or backed off the armed
    # car, which hides the button) gets the button back each time it drives in again.
    marking = key()
    zone = obj("ArmsDepotZone", [
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [10, 4, 10], "center": [0, 2, 0]}},
        {"type": "TriggerHandler", "fields": {"trigger": ref(marking), "carbutton": ref(enter)}}], [
        obj("Ring", [mesh("cylinder", "#F2C23090", (10, 0.04, 10), (0, 0.05, 0), False)]),
        obj("Marking", None, [
            obj("Beam", [mesh("cylinder", "#FFD85050", (1.2, 6, 1.2), (0, 6, 0), False)]),
            canvas("ZoneHint", [hint("Turn into your car [{transform}] and drive into the marked yellow zone")], order=2)],
            key=marking)],
        key=zone_key, transform={"position": [ZONE[0], 0.02, ZONE[1]]})
    objective_marker = obj("Item[Button](Clone)", [{"type": "MinimapMarker", "fields": {
        "icon": "marker", "color": "#F2C230", "size": 0.09}}],
        transform={"position": [ZONE[0], 0.02, ZONE[1]]})

    # What entering the car starts (child 0): the enemy car and its bar; the wreck shows the finish.
    finish = lv.zone("WreckFinish", (0, 0), "Wait2", "MissionFinishMarker", size=(16, 4, 16), key=finish_key)
    finish["active"] = False
    finish["transform"] = {"position": [0, 0, 0]}
    finish_marker = finish["children"][0]
    finish["children"].append(canvas("WreckHint", [hint("Drive up to the wreck to finish", "#8FF0B0", opaque=True)],
                                     order=3))
    enemy = enemy_car("EnemyCar", ENEMY[:2], ENEMY[2], car, enemy_bar, objective, finish_key, finish_marker, [finish])
    pursuit = obj("Pursuit", None, [enemy, canvas("PursuitUI", [hint("Destroy the enemy car!", "#FF9A8A"),
                                                                enemy_bar_box, attacker_marker([car])], order=2)],
                  active=False)
    # Child 1: what getting out starts (nothing more to do on foot in this level).
    on_foot = obj("OnFoot", None, None, active=False)

    ui = canvas("Level2UI", [
        enter_button(car, enter),
        canvas("ArmedCarControls", [fire_button(car, fire), armour], order=3, active=False, key=controls),
        info_panel("WreckPanel", "ENEMY CAR DESTROYED", ["Drive up to the wreck", "to finish the job."],
                   enemy, "okbtn", key=objective),
        info_panel("NextObjective", "ON FOOT AGAIN", ["The armed car stays parked here."], car, "okbtnn",
                   "#8FD3FF", key=next_objective),
    ], order=4)

    return [pursuit, on_foot, zone, objective_marker, armed, car_camera(car, camera), ui,
            spill(lv, "FuelSpill", (-146, 40)), spill(lv, "FuelSpill2", (-120, 14))]

