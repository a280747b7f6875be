# Level 5, "Street brawl": the robot fights a street gang on foot at the south-west corner of
# the square. One gang member at a time: each one knocked out reveals the next (the humanoid
# death hook shows child 1 of the fallen one's parent), and the last reveals the exit. Their
# jabs wear the robot's health down; a knock-out loses the level, and so does the open manhole.
#
# The stages nest so that child 1 of every enemy's parent is what comes next:
#   Stage1 [Enemy1, Stage2 [Enemy2, Stage3 [Enemy3, ExitStage [Exit, Hint], Hint], Hint], Hint]
# Each stage's hint sits on a canvas drawn above the one before, so the newest hint shows.
from common import GAME_CONTROLLER, KNOCK_OUT_REASON, ROBOT_FORMS, label
from scene_builders import bind, img, key, obj, ref, rt

# Where each gang member waits (x, z, yaw), all across the corner the robot starts facing, so
# whoever comes next walks up into the robot's fists.
GANG = [
    ("Enemy1", (-32.0, -32.5, 225), 100, "#C44A3A", "#2B2B33"),
    ("Enemy2", (-31.0, -32.5, 225), 125, "#D8B23A", "#33302B"),
    ("Enemy3", (-32.5, -31.0, 225), 150, "#7A3AC4", "#1E1B26"),
]
EXIT = (-31, -31)
HAZARD = (-40, -54)  # an open manhole in the street behind the start
HINT_SORT = 4
ROBOT_HEALTH = 100
JAB = 6  # what each of the gang's jabs costs the robot


def robot_fist():
    # Every robot form lands its punches on humanoids through this fist: the punch clips call
    # Strike when the arm is out (see content/anim/robot.json).
    return {"type": "MeleeWeapon", "fields": {"damage.value": 25, "damage.attackName": "Punch",
                                              "reach": 2.1, "strikeHeight": 1.3, "hitClip": "hit"}}


def health_bar():
    fill = key()
    return obj("HealthBar", [{"type": "HealthBar", "fields": {"fillBar": ref(fill)}}], [
        obj("Back", [{"type": "MeshRenderer", "fields": {"mesh": "box", "materials": ["#14161C"],
                                                         "meshScale": [1.04, 0.16, 0.04], "castShadows": False}}]),
        obj("Fill", [{"type": "MeshRenderer", "fields": {"mesh": "box", "materials": ["#E04A3A"],
                                                         "meshScale": [0.96, 0.1, 0.04], "meshOffset": [0.48, 0, 0],
                                                         "castShadows": False}}],
            key=fill, transform={"position": [-0.48, 0, -0.03]}),
    ], transform={"position": [0, 2.3, 0]})


def gang_member(name, spot, health, body, trim):
    x, z, yaw = spot
    sparks = key()
    return obj(name, [
        {"type": "CharacterController", "fields": {"height": 1.8, "radius": 0.42, "center": [0, 0.9, 0]}},
        {"type": "PrimitiveModel", "fields": {"kind": "Humanoid", "bodyColor": body, "trimColor": trim}},
        {"type": "Animator", "fields": {"controller": "Humanoid"}},
        {"type": "HitParticle", "fields": {"burstCount": 14, "particles": ref(sparks, "ParticleSystem")}},
        {"type": "AudioSource", "fields": {"playOnAwake": False}},
        {"type": "MinimapMarker", "fields": {"icon": "marker", "color": "#FF4A3A", "size": 0.06}},
        {"type": "HumanoidEnemyAI", "fields": {
            "maxHealth": health, "currentHealth": health, "targetTag": "Player", "sensingRadius": 12,
            "loseRadius": 30, "chaseSpeed": 2.6, "turnSpeed": 300, "attackDistance": 1.45, "attackInterval": 1.3,
            "attackDamage.value": JAB, "attackDamage.attackName": "Jab", "deathAnimationLength": 2.2}},
        {"type": "HumanoidDeathHook"}],
        [health_bar(), obj("HitSparks", [{"type": "ParticleSystem", "fields": {
            "playOnAwake": False, "looping": False, "startColor": "#FFD23A", "startSpeed": 4, "startLifetime": 0.35,
            "startSize": 0.12, "emissionEnabled": False, "shapeAngle": 40}}], key=sparks)],
        tag="Enemy",
        transform={"position": [x, 0.02, z], "rotation": [0, yaw, 0]})


def hint(order, title, line, color):
    return obj("Hint", [rt(), {"type": "Canvas", "fields": {"sortingOrder": order}}], [
        obj("Card", [rt((0, -78), (560, 74), (0.5, 1), (0.5, 1), (0.5, 1)), img("#0B1220", False)], [
            obj("Accent", [rt((0, 34), (560, 6)), img(color, False)]),
            label("Title", title, (0, 10), (540, 34), 24, color),
            label("Text", line, (0, -18), (540, 28), 18, "#D6E2F5"),
        ])])


def robot_health():
    # The robot's own health on foot: the gang's jabs wear it down, a breather lets it recover.
    return {"type": "vCharacterStandalone", "fields": {"maxHealth": ROBOT_HEALTH, "healthRecovery": 4,
                                                       "healthRecoveryDelay": 3}}


def health_hud():
    """The robot's health bar at the top left, under the power bar; returns (canvas, the slider's key)."""
    bar, fill = key(), key()
    box = obj("Health", [rt((16, -116), (262, 28), (0, 1), (0, 1), (0, 1)), img("#0B1220C8", False)], [
        label("Caption", "HEALTH", (-83, 0), (90, 28), 14, "#A8C4E8"),
        obj("Bar", [rt((40, 0), (166, 12)), img("#26324A", False),
                    {"type": "Slider", "fields": {"minValue": 0, "maxValue": ROBOT_HEALTH, "value": ROBOT_HEALTH,
                                                  "fillRect": ref(fill, "RectTransform"),
                                                  "interactable": False}}],
            [obj("Fill", [rt((0, 0), (0, 0), (0, 0), (1, 1)), img("#4FD08A", False)], key=fill)], key=bar)])
    return obj("Hud", [rt(), {"type": "Canvas", "fields": {"sortingOrder": 2}}], [box]), bar


def mission(lv):
    lv.robot_components.append(robot_fist())
    lv.robot_components.append(robot_health())
    hud, bar = health_hud()
    knock_out = obj("KnockOut", [{"type": "KnockOutLoss", "fields": {
        "fighters": [ref(r, "vCharacterStandalone") for r in ROBOT_FORMS],
        "bar": ref(bar, "Slider"),
        "onKnockedOut": bind(GAME_CONTROLLER, "LoseBecause", KNOCK_OUT_REASON)}}])
    exit_stage = obj("ExitStage", None, [
        lv.finish_zone(EXIT, name="Exit"),
        hint(HINT_SORT + len(GANG), "THE GANG IS DOWN", "Walk into the green exit ring", "#40E080"),
    ], active=False)
    nxt = exit_stage
    for k in reversed(range(len(GANG))):
        name, spot, health, body, trim = GANG[k]
        stage = obj(f"Stage{k + 1}", None, [
            gang_member(name, spot, health, body, trim),
            nxt,
            hint(HINT_SORT + k, f"STREET BRAWL  {k + 1} / {len(GANG)}",
                 "Face the thug and punch with H (turn with A / D)", "#FF8A5A"),
        ], active=k == 0)
        nxt = stage
    return [nxt, lv.hazard_zone(HAZARD, reason="You fell into the open manhole"), knock_out, hud]
