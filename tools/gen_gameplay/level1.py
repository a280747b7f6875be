# Level 1, "Robot patrol": the robot fights the enemy robots in the square, then drives to the checkpoint.
from common import *  # noqa: F401,F403

# Three enemy robots wait in the square ahead of the start (ids 600..602), with their car forms
# (610..612), which take their places while the player is a car.
ENEMY_SPOTS = [(-6, -20, 160), (0, -16, 180), (6, -20, 200)]


def mission(lv):
    robots = [obj(f"EnemyRobot{e + 1}", [
        {"type": "CharacterController", "fields": {"height": 2.2, "radius": 0.5, "center": [0, 1.1, 0]}},
        {"type": "PrimitiveModel", "fields": {"kind": "Robot", "bodyColor": "#5A5F6E", "trimColor": "#B02A2A"}},
        {"type": "Animator", "fields": {"controller": "EnemyRobot"}},
        {"type": "EnemyAI"}], id=600 + e, tag="Enemy",
        transform={"position": [x, 0.02, z], "rotation": [0, yaw, 0]}) for e, (x, z, yaw) in enumerate(ENEMY_SPOTS)]
    cars = [obj(f"EnemyCar{e + 1}", [
        {"type": "BoxCollider", "fields": {"size": [1.8, 0.7, 4.2], "center": [0, 0.75, 0]}},
        {"type": "PrimitiveModel", "fields": {"kind": "Car", "bodyColor": "#3A3F4E", "trimColor": "#B02A2A"}}],
        id=610 + e, active=False, transform={"position": [x, 0.02, z], "rotation": [0, yaw, 0]})
        for e, (x, z, yaw) in enumerate(ENEMY_SPOTS)]
    lv.opponents += [(600 + e, 610 + e) for e in range(len(ENEMY_SPOTS))]
    return [lv.finish_zone(), lv.hazard_zone()] + robots + cars
