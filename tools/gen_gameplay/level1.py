# Level 1, "Robot patrol": the robot fights the enemy robots in the square, then drives to the checkpoint.
#
# Stage one: three enemy robots wait in the square ahead of the start and come at the
# player; a spawner in the square sends REINFORCEMENTS more, one at a time while fewer than its cap
# are standing, so the goal is finite and shown as "n / N". The robots hit back once the player is
# in reach; the robot's health bar shows it and a knock-out loses the level. The stage behaviour
# counts the robots put down, clears their bodies, stops the spawner once the last reinforcement
# is sent and, when all of them are down, reveals stage two: the checkpoint on the crossing north-west
# of the square (a zone that ends the level through the stage's Wait2 call, its marker on the
# minimap) and its hint. The timer under the mission loses the level when it runs out; the spill
# down the start street loses it too.
from common import GAME_CONTROLLER, KNOCK_OUT_REASON, ROBOT_FORMS, ROOT, SHOOT
from level5 import health_hud
from scene_builders import bind, img, key, obj, ref, rt, txt, write

# Enemy robot spots (x, z, heading) and their car forms, which take their places while
# the player is a car.
ENEMY_SPOTS = [(-6, -20, 160), (0, -16, 180), (6, -20, 200)]
ENEMY_SPEED = 3.2
ENEMY_TURN = 4
# The spawner stands south of the monument (its round plinth is 5 in radius) and places robots up to
# `radius` units either way of itself; the cap counts every enemy robot standing in the scene.
SPAWNER = (0, -14)
SPAWN_RADIUS = 5
SPAWN_CAP = 4
SPAWN_INTERVAL = 8
REINFORCEMENTS = 3
TOTAL = len(ENEMY_SPOTS) + REINFORCEMENTS
# The robots come right up to the player (they stop this far off, in punching reach of both)...
CLOSE_IN = 1.8
# ...and their blows cost health points each, the reach and the seconds between two (the robot has 100).
BLOW_DAMAGE = 4
BLOW_REACH = 2.6
BLOW_INTERVAL = 2.0
# The checkpoint covers the crossing north-west of the square: from where the fight ends, a car
# reaches it in a straight line that passes well clear of the monument (a checkpoint behind the
# monument drew newcomers head-on into its plinth), and its marker stays in sight on the way.
CHECKPOINT = (-40, 40)
CHECKPOINT_SIZE = (22, 4, 22)
ENEMY_TEMPLATE = "Level1EnemyRobot"


def enemy_components():
    return [
        {"type": "CharacterController", "fields": {"height": 2.2, "radius": 0.5, "center": [0, 1.1, 0]}},
        {"type": "PrimitiveModel", "fields": {"kind": "Robot", "bodyColor": "#5A5F6E", "trimColor": "#B02A2A"}},
        {"type": "Animator", "fields": {"controller": "EnemyRobot"}},
        {"type": "EnemyAI", "fields": {"Speed": ENEMY_SPEED, "RotationDamping": ENEMY_TURN,
                                       "chaseDistance": CLOSE_IN, "punchDistance": CLOSE_IN - 0.3,
                                       "blowDamage": BLOW_DAMAGE, "blowReach": BLOW_REACH,
                                       "blowInterval": BLOW_INTERVAL}}]


def write_enemy_template():
    tmpl = {"object": obj("EnemyRobot", enemy_components(), tag="Enemy")}
    write(ROOT, f"content/templates/{ENEMY_TEMPLATE}.json", tmpl)


def banner(name, text, y, color, active=True, height=44, width=700, fsize=22):
    """A line of text on a dark strip at the top of the screen, under the clock; its child 0 the text."""
    return obj(name, [rt((0, y), (width, height), (0.5, 1), (0.5, 1), (0.5, 1)), img("#0B1220C8", False)],
               [obj("Text", [rt((0, 0), (width - 20, height)), txt(text, fsize, color)])], active=active)


def mission(lv):
    write_enemy_template()
    robots = [obj(f"EnemyRobot{e + 1}", enemy_components(), tag="Enemy",
                  transform={"position": [x, 0.02, z], "rotation": [0, yaw, 0]})
              for e, (x, z, yaw) in enumerate(ENEMY_SPOTS)]
    cars = [obj(f"EnemyCar{e + 1}", [
        {"type": "BoxCollider", "fields": {"size": [1.8, 0.7, 4.2], "center": [0, 0.75, 0]}},
        {"type": "PrimitiveModel", "fields": {"kind": "Car", "bodyColor": "#3A3F4E", "trimColor": "#B02A2A"}}],
        active=False, transform={"position": [x, 0.02, z], "rotation": [0, yaw, 0]})
        for e, (x, z, yaw) in enumerate(ENEMY_SPOTS)]
    lv.opponents += list(zip(robots, cars))

    spawner = obj("EnemySpawner", [{"type": "EnemySpawner", "fields": {
        "Objectman": [{"template": ENEMY_TEMPLATE}], "timeSpawn": SPAWN_INTERVAL, "enemyCount": SPAWN_CAP,
        "radius": SPAWN_RADIUS, "Tag": "Enemy"}}],
        transform={"position": [SPAWNER[0], 0.02, SPAWNER[1]]})

    # The checkpoint's volume stands from the start without its marker; it reports every car that
    # drives in to the stage, which ends the level (Wait2) once the robots are down.
    stage_key = key()
    checkpoint = lv.finish_zone(CHECKPOINT, name="Checkpoint", size=CHECKPOINT_SIZE)
    zone = checkpoint["components"][1]["fields"]
    zone["onEnter"] = bind(stage_key, "NextStageReached")
    zone["once"] = False
    # Only the car counts: the stage asks the player to drive there.
    zone["tags"] = ["PlayerCar"]
    marker = checkpoint["children"][0]
    marker["active"] = False

    fight_hint = banner("FightHint", f"Put all {TOTAL} robots down: walk up to each one and PUNCH  [{{punch}}]", -96,
                        "#FFE08A")
    status = banner("Status", f"ROBOTS DOWN 0 / {TOTAL}", -146, "#D6E2F5", height=36, width=260, fsize=18)
    drive_hint = banner("DriveHint", "All robots down!  Turn into the car  [{transform}]  and drive to the green checkpoint",
                        -96, "#7CF0A8", active=False, width=800)
    hints = obj("Hints", [rt(), {"type": "Canvas", "fields": {"sortingOrder": 1}}], [fight_hint, status, drive_hint])

    stage = obj("Stage", [{"type": "DefeatEnemiesStage", "fields": {
        "enemies": [ref(r, "EnemyAI") for r in robots],
        "spawner": ref(spawner, "EnemySpawner"),
        "roster": ref(SHOOT, "ShootScript"),
        "clearDelay": 3,
        "reinforcements": REINFORCEMENTS,
        "statusFormat": "ROBOTS DOWN {} / {}",
        "reveal": [ref(marker), ref(drive_hint)],
        "onNextStageReached": [bind(GAME_CONTROLLER, "Wait2")],
        "conceal": [ref(fight_hint)],
        "status": ref(status["children"][0], "Text")}}], key=stage_key)

    hud, bar = health_hud()
    knock_out = obj("KnockOut", [{"type": "KnockOutLoss", "fields": {
        "fighters": [ref(r, "vCharacterStandalone") for r in ROBOT_FORMS],
        "bar": ref(bar, "Slider"),
        "onKnockedOut": bind(GAME_CONTROLLER, "LoseBecause", KNOCK_OUT_REASON)}}])

    return [checkpoint, lv.hazard_zone()] + robots + cars + [spawner, stage, hints, knock_out, hud]
