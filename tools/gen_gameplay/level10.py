# Level 10, "Last call": everything at once against the clock. Three enemy robots stand between
# the start on the road into town and the ambulance; once they are down the ambulance can be
# taken, the patient picked up at the crash on the roadside and carried to the hospital. The
# robots come at the player's robot and hit back; a knock-out loses the level. Crashing into the
# city drains the ambulance's power; an empty bar loses the level, and so does the clock.
from common import GAME_CONTROLLER, KNOCK_OUT_REASON, PLAYER_ROOTS, ROBOT_FORMS, SHOOT
from rescue import KERB_VIEW, Place, rescue, stand_of
from armed_cars import canvas, hint
from level1 import BLOW_DAMAGE, BLOW_INTERVAL, BLOW_REACH, CLOSE_IN
from level5 import health_hud
from scene_builders import bind, obj, ref

ROBOTS = [(586, -117, 90), (584, -122, 90), (582, -114, 90)]


def robot(n, x, z, yaw):
    return obj(f"EnemyRobot{n}", [
        {"type": "CharacterController", "fields": {"height": 2.2, "radius": 0.5, "center": [0, 1.1, 0]}},
        {"type": "PrimitiveModel", "fields": {"kind": "Robot", "bodyColor": "#4A4E5A", "trimColor": "#C0392B"}},
        {"type": "Animator", "fields": {"controller": "EnemyRobot"}},
        # They come right up and hit back, as the first level's do.
        {"type": "EnemyAI", "fields": {"Speed": 3.0, "RotationDamping": 4, "chaseDistance": CLOSE_IN,
                                       "punchDistance": CLOSE_IN - 0.3, "blowDamage": BLOW_DAMAGE,
                                       "blowReach": BLOW_REACH, "blowInterval": BLOW_INTERVAL}}], tag="Enemy",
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
        # The ambulance waiting behind the robots is a "PlayerCar" too, and comes first in the
        # scene: pointed at the character's root, they come for the player, not walk to it.
        "chaseTargets": [ref(p) for p in PLAYER_ROOTS],
        "reveal": [ref(stand_of(kids))], "conceal": [ref(fight_hint)]}}])
    # Their blows cost health: the bar shows it, and a knock-out loses the level.
    hud, bar = health_hud()
    knock_out = obj("KnockOut", [{"type": "KnockOutLoss", "fields": {
        "fighters": [ref(r, "vCharacterStandalone") for r in ROBOT_FORMS], "bar": ref(bar, "Slider"),
        "onKnockedOut": bind(GAME_CONTROLLER, "LoseBecause", KNOCK_OUT_REASON)}}])
    return kids + robots + cars + [stage, fight_hint, knock_out, hud]
