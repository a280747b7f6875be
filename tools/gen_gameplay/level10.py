# Level 10, "Last call": everything at once against the clock. Three enemy robots stand between
# the start on the road into town and the ambulance; once they are down the ambulance can be
# taken, the patient picked up at the crash on the roadside and carried to the hospital.
# Crashing into the city drains the ambulance's power; an empty bar loses the level, and so does
# the clock.
from common import SHOOT
from rescue import KERB_VIEW, Place, rescue, stand_of
from armed_cars import canvas, hint
from scene_builders import obj, ref

ROBOTS = [(586, -117, 90), (584, -122, 90), (582, -114, 90)]


def robot(n, x, z, yaw):
    return obj(f"EnemyRobot{n}", [
        {"type": "CharacterController", "fields": {"height": 2.2, "radius": 0.5, "center": [0, 1.1, 0]}},
        {"type": "PrimitiveModel", "fields": {"kind": "Robot", "bodyColor": "#4A4E5A", "trimColor": "#C0392B"}},
        {"type": "Animator", "fields": {"controller": "EnemyRobot"}},
        {"type": "EnemyAI", "fields": {"Speed": 3.0, "RotationDamping": 4}}], tag="Enemy",
        transform={"position": [x, 0.02, z], "rotation": [0, yaw, 0]})


def robot_car(n, x, z, yaw):
    return obj(f"EnemyCar{n}", [
        {"type": "BoxCollider", "fields": {"size": [1.8, 0.7, 4.2], "center": [0, 0.75, 0]}},
        {"type": "PrimitiveModel", "fields": {"kind": "Car", "bodyColor": "#4A4E5A", "trimColor": "#C0392B"}}],
        active=False, transform={"position": [x, 0.02, z], "rotation": [0, yaw, 0]})


def mission(lv):
    place = Place(stand=(566, -116, -90), pickup=(430, -114, -90), crew_from=(437, -102),
                  stand_hint="The robots are down: get into the ambulance",
                  pickup_hint="Last call: the crash on the roadside. Park in the yellow bay",
                  power=True, painted=False, stand_active=False, pickup_view=KERB_VIEW)
    kids = rescue(lv, place)
    robots = [robot(n + 1, *r) for n, r in enumerate(ROBOTS)]
    cars = [robot_car(n + 1, *r) for n, r in enumerate(ROBOTS)]
    lv.opponents += list(zip(robots, cars))
    fight_hint = canvas("FightHint", [hint("Beat the three robots in your way: punch them  [{punch}]", "#FF9A8A")],
                        order=2)
    stage = obj("Fight", [{"type": "DefeatEnemiesStage", "fields": {
        "enemies": [ref(r, "EnemyAI") for r in robots], "roster": ref(SHOOT, "ShootScript"), "clearDelay": 3,
        "reveal": [ref(stand_of(kids))], "conceal": [ref(fight_hint)]}}])
    return kids + robots + cars + [stage, fight_hint]
