#!/usr/bin/env python3
# Generates the submarine mode: python3 tools/gen_submarine/gen.py [REPO]
#
#   content/scenes/SubmarineMenu.json  the mode's menu (play, back to the game's menu, store page, quit)
#   content/scenes/Submarine.json      the game: the submarine, its camera and controls, the endless
#                                      sea floor, enemies that keep coming, pickups
#   content/scenes/GameOver.json       the total of all games and a slowly circling showcase camera
#   content/templates/Sub*.json        the sea-floor tile, shots, torpedoes, missiles, enemies,
#                                      pickups, the leak spray and the blasts
#
# The screen's middle (a quarter in from every edge) is the repair area: a finger held there
# repairs the leaks, so no control stands inside it. Bars that slide (water level, repair) have a
# cover drawn after them so the part slid out of the frame is hidden.
import math, os, random, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from scene_builders import bind, img, key, mesh, obj, ref, rt, txt, write  # noqa: E402
from scene_builders import box_collider as box  # noqa: E402

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
STORE_PAGE = "https://example.org/shift-city/rate"  # the game's page, as the main menu's RateUsURL

BL = dict(amin=(0, 0), amax=(0, 0), pivot=(0, 0))
BR = dict(amin=(1, 0), amax=(1, 0), pivot=(1, 0))
TL = dict(amin=(0, 1), amax=(0, 1), pivot=(0, 1))
TR = dict(amin=(1, 1), amax=(1, 1), pivot=(1, 1))
TC = dict(amin=(0.5, 1), amax=(0.5, 1), pivot=(0.5, 1))
FULL = dict(amin=(0, 0), amax=(1, 1))
BANNER = 62  # the advertising banner's height across the top, plus a margin
BOLD = "DejaVuSans-Bold"


def label(name, text, pos=(0, 0), size=(200, 40), fsize=22, color="#FFFFFF", align="MiddleCenter", bold=False,
          key=None, active=True, **anchor):
    t = txt(text, fsize, color, align)
    if bold:
        t["fields"]["font"] = BOLD
    return obj(name, [rt(pos, size, **anchor), t], key=key, active=active)


def button(name, text, calls, pos, size, color, fsize=22, key=None, active=True, label_key=None, cancel=False,
           **anchor):
    """`cancel`: Esc and the pad's east button press it (the screen's way back)."""
    fields = {"cancel": True, "onClick": calls} if cancel else {"onClick": calls}
    return obj(name, [rt(pos, size, **anchor), img(color), {"type": "Button", "fields": fields}],
               [label("Label", text, (0, 0), size, fsize, bold=True, key=label_key)], key=key, active=active)


def hold(name, text, press, release, pos, size, color, fsize=22, key=None, **anchor):
    return obj(name, [rt(pos, size, **anchor), img(color), {"type": "HoldButton", "fields": {
        "onPress": [press], "onRelease": [release]}}], [label("Label", text, (0, 0), size, fsize, bold=True)],
        key=key)


def sphere(radius, center=(0, 0, 0), trigger=False):
    f = {"radius": radius}
    if any(center):
        f["center"] = list(center)
    if trigger:
        f["isTrigger"] = True
    return {"type": "SphereCollider", "fields": f}


def sound(clip, volume=0.8, play=False, loop=False, pitch=1):
    f = {"clip": clip, "volume": volume, "playOnAwake": play}
    if loop:
        f["loop"] = True
    if pitch != 1:
        f["pitch"] = pitch
    if clip == "music":
        f["group"] = "Music"  # follows the player's music volume, not the effects'
    return {"type": "AudioSource", "fields": f}


def particles(color, rate=0, speed=3, life=0.8, size=0.3, angle=20, burst=0, looping=True, gravity=0, maxp=200,
              duration=1):
    return {"type": "ParticleSystem", "fields": {
        "duration": duration, "looping": looping, "startLifetime": life, "startSpeed": speed, "startSize": size,
        "startColor": color, "rateOverTime": rate, "burstCount": burst, "shapeAngle": angle,
        "maxParticles": maxp, "gravityModifier": gravity}}


def life(seconds):
    return {"type": "DestroyByTime", "fields": {"lifeTime": seconds}}


def template(name, root, tag=None):
    root["name"] = name
    if tag:
        root["tag"] = tag
    write(ROOT, f"content/templates/{name}.json", {"object": root})


def event_system(playing=False):
    """`playing`: a scene that is played, where the keyboard focus waits for a pause."""
    es = {"type": "EventSystem", "fields": {"focusOnlyWhilePaused": True}} if playing else {"type": "EventSystem"}
    return obj("EventSystem", [es, {"type": "StandaloneInputModule", "fields": {"forceModuleActive": True}}])


UNDERWATER = {"skyTop": "#0B3A5C", "skyHorizon": "#1F6A8C", "skyGround": "#0A2A40",
              "fogColor": "#14506E", "fogStart": 40, "fogEnd": 420}


# ---------------------------------------------------------------------------------------------
# Templates.
def write_templates():
    rnd = random.Random(18)  # the same rocks and weed on every run
    tile = [box((500, 2, 500), (250, -1, 250)), mesh("box", "#B8A878", (500, 2, 500), (250, -1, 250))]
    kids = []
    for _ in range(16):
        x, z = rnd.uniform(20, 480), rnd.uniform(20, 480)
        w, h, d = rnd.uniform(6, 18), rnd.uniform(3, 12), rnd.uniform(6, 18)
        shade = rnd.choice(["#6E6A62", "#5C5A56", "#7A7466", "#585E62"])
        kids.append(obj("Rock", [box((w, h, d), (0, h / 2, 0)), mesh("box", shade, (w, h, d), (0, h / 2, 0))],
                        transform={"position": [round(x, 1), 0, round(z, 1)],
                                   "rotation": [0, round(rnd.uniform(0, 90), 1), 0]}))
    for _ in range(10):
        x, z = rnd.uniform(20, 480), rnd.uniform(20, 480)
        r = rnd.uniform(2, 5)
        kids.append(obj("Boulder", [sphere(r), mesh("sphere", "#6A665E", (2 * r, 1.4 * r, 2 * r))],
                        transform={"position": [round(x, 1), round(0.3 * r, 2), round(z, 1)]}))
    for _ in range(40):
        x, z = rnd.uniform(5, 495), rnd.uniform(5, 495)
        h = rnd.uniform(3, 9)
        green = rnd.choice(["#2E7A3A", "#3C8C40", "#28683A", "#4A9A48"])
        kids.append(obj("Weed", [mesh("cylinder", green, (0.35, h / 2, 0.35), (0, h / 2, 0), shadows=False)],
                        transform={"position": [round(x, 1), 0, round(z, 1)],
                                   "rotation": [round(rnd.uniform(-12, 12), 1), 0, round(rnd.uniform(-12, 12), 1)]}))
    template("SubSeaFloorTile", obj("SubSeaFloorTile", tile, kids), tag="SeaFloorTile")

    def blast(name, color, clip, count=18, speed=6, size=0.5, light=True):
        comps = [particles(color, 0, speed, 0.5, size, 80, count, False, 0, count, 0.5),
                 sound(clip, 0.8, True), life(1.0)]
        if light:
            comps.insert(1, {"type": "Light", "fields": {"type": "Point", "color": color, "intensity": 3, "range": 12}})
        template(name, obj(name, comps))
    blast("SubShotSpark", "#FFE080", "hit", 8, 4, 0.25, light=False)
    blast("SubTorpedoBlast", "#FF9A30", "explosion", 30, 10, 0.9)
    blast("SubMissileBlast", "#FF6A30", "explosion", 24, 8, 0.7)
    blast("SubTargetBlast", "#FFB040", "explosion", 40, 12, 1.2)

    def shot(name, color, speed, damage, trail):
        template(name, obj(name, [
            {"type": "Rigidbody", "fields": {"mass": 0.05, "useGravity": False}},
            {"type": "Mover", "fields": {"speed": speed}},
            mesh("capsule", color[:7], (0.7, 0.7, 3.0), shadows=False),
            {"type": "LineRenderer", "fields": {"startWidth": 0.8, "endWidth": 0.2, "startColor": color,
                                                 "endColor": color[:7] + "00"}},
            {"type": "ShotController", "fields": {"damageValue": damage, "hitEffectPrefab": {"template": "SubShotSpark"},
                                                   "trailLength": trail, "removeAfterHit": 0.5}},
            life(2.5)]))
    shot("SubShot", "#FFE060FF", 120, 6, 16)
    shot("SubEnemyShot", "#FF5040FF", 110, 3, 10)

    template("SubTorpedo", obj("SubTorpedo", [
        {"type": "Rigidbody", "fields": {"mass": 0.5, "useGravity": False}},
        {"type": "Mover", "fields": {"speed": 70}},
        {"type": "TorpedoController", "fields": {"damageValue": 25, "explosionPrefab": {"template": "SubTorpedoBlast"}}},
        mesh("capsule", "#A8B0B8", (0.5, 0.5, 2.2), shadows=False),
        life(5)],
        [obj("Bubbles", [particles("#D8F0FFA0", 40, 1, 0.8, 0.25, 10)], transform={"rotation": [0, 180, 0]})]))

    def missile(name, color, steer, damage, blast_name, launch, thrust, extra=()):
        body = key(name + "Body")
        exhaust = key(name + "Exhaust")
        template(name, obj(name, [
            {"type": "Rigidbody", "fields": {"mass": 1, "useGravity": False, "drag": 3, "angularDrag": 1}},
            {"type": "Mover", "fields": {"speed": launch}},
            {"type": "MissileController", "fields": {
                "body": ref(body), "waitForTrailFade": 1.2, "exhaustParticleSystem": ref(exhaust, "ParticleSystem"),
                "range": 300, "maxLockAngle": 80, "noLockLifetime": 2.5, "thrust": thrust,
                "maxTurningTorques": [10, 10, 2], "damageEnergy": damage, "hitEffect": {"template": blast_name},
                "steeringAngleThreshold": 25, "steeringP": steer, "steeringD": 3}},
            *extra, life(14)],
            [obj("Body", [mesh("capsule", color, (0.45, 0.45, 2.0), shadows=False),
                          {"type": "Light", "fields": {"type": "Point", "color": color, "intensity": 2, "range": 6}}],
                 key=body),
             obj("Exhaust", [particles("#FFD0A0C0", 60, 2, 0.6, 0.35, 12)], key=exhaust,
                 transform={"position": [0, 0, -1.1], "rotation": [0, 180, 0]})]))
    missile("SubEnemyMissile", "#FF4030", 0.12, 12, "SubMissileBlast", 15, 105)
    # Launched faster than the submarine runs, so it never falls back into its own hull.
    missile("SubGuidedTorpedo", "#40E0FF", 0.4, 35, "SubTorpedoBlast", 45, 180, [{"type": "TargetLock"}])

    # A gun on the sea floor: the base takes the hits (its root is the target), the head turns.
    head = key("TurretHead")
    muzzle = key("TurretMuzzle")
    template("SubEnemyTurret", obj("SubEnemyTurret", [
        box((7, 4, 7), (0, 2, 0)), mesh("cylinder", "#5A2A2A", (7, 2, 7), (0, 2, 0)),
        {"type": "TorpedoTarget", "fields": {"startingHpValue": 30, "destroyedEffect": {"template": "SubTargetBlast"}}},
        {"type": "EnemyTurret", "fields": {
            "head": ref(head), "muzzle": ref(muzzle), "shotPrefab": {"template": "SubEnemyShot"},
            "missilePrefab": {"template": "SubEnemyMissile"}, "range": 170, "turnSpeed": 50, "aimTolerance": 10,
            "fireRate": 1.2, "spread": 1.5, "shotSpeed": 110, "missileInterval": 8, "firstMissileDelay": 4,
            "fireSound": ref("TurretGunSound", "AudioSource"), "missileSound": ref("TurretMissileSound", "AudioSource")}}],
        [obj("Head", [mesh("sphere", "#8A3A30", (4, 3, 4))],
             [obj("Barrel", [mesh("cylinder", "#2A2A2E", (0.7, 2.2, 0.7))], transform={"position": [0, 0, 2.2],
                                                                                     "rotation": [90, 0, 0]}),
              obj("Muzzle", None, key=muzzle, transform={"position": [0, 0, 5]}),
              obj("Lamp", [{"type": "Light", "fields": {"type": "Point", "color": "#FF5030", "intensity": 2.5,
                                                         "range": 14}}], transform={"position": [0, 2, 0]})],
             key=head, transform={"position": [0, 5.5, 0]}),
         obj("TurretGunSound", [sound("shot", 0.5, pitch=0.8)], key="TurretGunSound"),
         obj("TurretMissileSound", [sound("transform", 0.6, pitch=1.6)], key="TurretMissileSound")]))

    # A moored mine floating at the submarine's depth: the float is the root (what torpedoes
    # chase), its chain runs down 40 units to the floor.
    template("SubMine", obj("SubMine", [
        sphere(2.6), mesh("sphere", "#C83A2A", (5, 5, 5)),
        {"type": "TorpedoTarget", "fields": {"startingHpValue": 18, "destroyedEffect": {"template": "SubTargetBlast"}}}],
        [obj("Chain", [mesh("cylinder", "#3A3A3A", (0.2, 20, 0.2), (0, -20, 0), shadows=False)])] +
        [obj(f"Spike{i}", [mesh("cylinder", "#E0E0E0", (0.3, 1, 0.3), shadows=False)],
             transform={"position": [round(2.8 * math.sin(a), 2), round(2.8 * math.cos(a), 2), 0],
                        "rotation": [0, 0, round(-math.degrees(a), 1)]})
         for i, a in enumerate(k * math.pi / 3 for k in range(6))]))

    def pickup(name, tag, color):
        template(name, obj(name, [sphere(3.5, trigger=True), mesh("sphere", color, (2.4, 2.4, 2.4), shadows=False),
                                  {"type": "Light", "fields": {"type": "Point", "color": color, "intensity": 3,
                                                               "range": 16}}, life(45)],
                           [obj("Ring", [mesh("cylinder", "#FFFFFF", (3.4, 0.1, 3.4), shadows=False)],
                                transform={"rotation": [90, 0, 0]}),
                            ], tag=tag))
    pickup("SubMultiplePickup", "MTorpedos", "#FFD040")
    pickup("SubGuidedPickup", "GTorpedos", "#40E0FF")

    template("SubLeakSpray", obj("SubLeakSpray", [
        particles("#7FDFFFF0", 0, 8, 1.2, 0.8, 16, 0, True, 0.3, 500), sound("crash", 0.9, True)]), tag="LeakSpray")


# ---------------------------------------------------------------------------------------------
# The mode's menu.
def write_menu():
    menu = key("Menu")
    objects = [
        obj("Camera", [{"type": "Camera", "fields": {"fieldOfView": 55, "backgroundColor": "#0B3A5C"}},
                       {"type": "AudioListener"}], transform={"position": [0, 8, -22], "rotation": [12, 0, 0]}),
        obj("Sun", [{"type": "Light", "fields": {"type": "Directional", "color": "#A8D8F0", "intensity": 1.0}}],
            transform={"rotation": [60, -30, 0]}),
        obj("Floor", [mesh("box", "#B8A878", (200, 1, 200))], transform={"position": [0, -0.5, 0]}),
        submarine_model("Showcase", (6, 5, 0), 35),
        # The showcase fires a torpedo as the menu opens; it runs into the rock ahead and is gone.
        obj("Torpedo", [mesh("box", "#D8D0B0", (0.35, 0.35, 1.6)),
                        {"type": "TorpedoBehaviour", "fields": {"speed": 9, "lifetime": 8}},
                        {"type": "Animation", "fields": {"clip": "Torpedo.Launch"}}],
            transform={"position": [9, 4.2, 4], "rotation": [0, 35, 0]}, tag="Torpedo"),
        obj("TargetRock", [box((6, 6, 4), (0, 3, 0)), mesh("box", "#6E6A62", (6, 6, 4), (0, 3, 0))],
            transform={"position": [21, 1.5, 22], "rotation": [0, 35, 0]}),
        event_system(),
        obj("Menu", [{"type": "MainMenu", "fields": {"storePageURL": STORE_PAGE}}], key=menu),
        obj("Music", [sound("music", 0.35, True, True)]),
        obj("Canvas", [rt(), {"type": "Canvas"}], [
            obj("Shade", [rt((-400, 0), (560, 0), amin=(0.5, 0), amax=(0.5, 1)), img("#061A2ACC", False)]),
            label("Title", "SUBMARINE", (-400, 230), (520, 80), 56, "#FFD040", bold=True),
            label("Subtitle", "Sink what shoots at you. Keep the hull dry.", (-400, 175), (520, 34), 20, "#CFE6F5"),
            button("Play", "PLAY", [bind(menu, "PlayGame")], (-400, 70), (380, 76), "#2FA35A", 30),
            button("Back", "BACK TO THE CITY", [bind(menu, "BackToMain")], (-400, -20), (380, 58), "#2F6FDB", 22,
                   cancel=True),
            button("Store", "RATE US", [bind(menu, "FeedBack")], (-400, -92), (380, 58), "#2F6FDB", 22),
            button("Quit", "QUIT", [bind(menu, "ExitGame")], (-400, -164), (380, 58), "#B03A30", 22),
            label("Keys", "W S climb and dive, A D turn, E Q throttle", (-400, -236), (500, 24), 16, "#9FC0D8"),
            label("Keys2", "Space fire, Tab weapon, R repair, P pause", (-400, -262), (500, 24), 16, "#9FC0D8"),
        ]),
    ]
    write(ROOT, "content/scenes/SubmarineMenu.json", {"settings": dict(UNDERWATER, about=(
        "SubmarineMenu: the submarine mode's menu: play, back to the game's main menu, the store page, quit")),
        "objects": objects})


def submarine_model(name, at, yaw, k=None, components=(), extra=(), prop_key=None, wake_key=None):
    """Hull, conning tower, fins, propeller and wake; the propeller spins about its mount's y axis."""
    hull = "#3E5A6E"
    kids = [
        obj("Hull", [mesh("capsule", hull, (2.4, 2.4, 10))]),
        obj("Tower", [mesh("box", "#34495A", (1.4, 1.8, 3.0), (0, 0.9, 0))], [
            obj("Periscope", [mesh("cylinder", "#222A30", (0.15, 0.8, 0.15), (0, 0.8, 0))],
                transform={"position": [0, 1.8, 0.6]})], transform={"position": [0, 1.1, 0.8]}),
        obj("FinL", [mesh("box", hull, (2.4, 0.12, 1.0))], transform={"position": [-1.4, 0, -3.6]}),
        obj("FinR", [mesh("box", hull, (2.4, 0.12, 1.0))], transform={"position": [1.4, 0, -3.6]}),
        obj("Rudder", [mesh("box", hull, (0.12, 2.2, 1.0))], transform={"position": [0, 0.4, -3.8]}),
        obj("Window", [mesh("sphere", "#FFE9A0", (0.5, 0.5, 0.3), shadows=False)], transform={"position": [0, 0.5, 4.4]}),
        obj("PropellerMount", None, [obj("Propeller", None, [
            obj("Blade", [mesh("box", "#C8A040", (0.25, 0.08, 1.8))]),
            obj("Blade", [mesh("box", "#C8A040", (1.8, 0.08, 0.25))]),
            obj("Hub", [mesh("sphere", "#806020", (0.5, 0.5, 0.5))])], key=prop_key)],
            transform={"position": [0, 0, -5.2], "rotation": [90, 0, 0]}),
        obj("Wake", [particles("#E8F8FFB0", 0, 0, 1.4, 0.35, 18, 0, True, -0.05, 400)], key=wake_key,
            transform={"position": [0, 0, -5.6], "rotation": [0, 180, 0]}),
    ] + list(extra)
    return obj(name, list(components) or None, kids, key=k,
               transform={"position": list(at), "rotation": [0, yaw, 0]})


# ---------------------------------------------------------------------------------------------
# The game.
def write_game():
    SUB, CAMERA, GM, WEAPONS_ICON, SWITCH = key("Submarine"), key("Camera"), key("GameManager"), key("Icon"), key("Switch")
    PROP, WAKE, MUZZLE = key("Propeller"), key("Wake"), key("Muzzle")
    TUBE_L, TUBE_R = key("TubeL"), key("TubeR")
    HP, POINTS, PAUSE_LABEL, UPGRADES = key("Health"), key("Points"), key("PauseLabel"), key("Upgrades")
    WATER_FILL, REPAIR_FILL, REPAIR_UI, WARNING, SIGHT = key("WaterFill"), key("RepairFill"), key("Repairing"), \
        key("Warning"), key("Sight")
    CANVAS, AIM = key("Canvas"), key("Aim")
    CLIMB, DIVE, LEFT, RIGHT, FIRE = key("Climb"), key("Dive"), key("Left"), key("Right"), key("Fire")
    MULTI, GUIDED, ARMOUR, PRECISION, PAUSE, UPGRADES_BUTTON = key("Multi"), key("Guided"), key("Armour"), \
        key("Precision"), key("Pause"), key("UpgradesButton")
    SOUNDS = {n: key(n) for n in ("GunSound", "TorpedoSound", "HullSound", "PickupSound")}

    sub_components = [
        {"type": "Rigidbody", "fields": {"mass": 10, "useGravity": False, "drag": 1.0, "angularDrag": 5}},
        box((2.4, 2.4, 10)),
        sphere(4.5, trigger=True),
        {"type": "SubmarineController", "fields": {
            "maxTurningStrengthX": 45, "maxTurningStrengthY": 55, "damagedMaxTurningStrengthX": 15,
            "damagedMaxTurningStrengthY": 18, "maxPitchAngle": 35, "steeringControlsSpeed": 0.12, "maxThrust": 280,
            "wakeEmitter": ref(WAKE, "ParticleSystem"), "maxWakeParticleEmission": 80, "maxWakeParticleSpeed": 3,
            "propellerBone": ref(PROP), "maxPropellerSpeed": 900,
            "pickupSound": ref(SOUNDS["PickupSound"], "AudioSource")}},
        {"type": "LeakController", "fields": {
            "hullCapacity": 100, "leakFillRate": 2.5, "drainRate": 1, "repairRate": 10,
            "jamTorpedosTime": 8, "canvas": ref(CANVAS, "RectTransform"), "damagePercentThreshold": 70,
            "waterLevelBarFill": ref(WATER_FILL, "RectTransform"), "waterLevelBarLength": 150,
            "repairUIGroup": ref(REPAIR_UI, "CanvasGroup"), "repairUIFadeSpeed": 2,
            "repairBarWidth": 300, "repairBarFill": ref(REPAIR_FILL, "RectTransform"), "repairUIOffsetY": 70,
            "messageText": ref(WARNING, "Text"), "leakPrefab": {"template": "SubLeakSpray"},
            "fillRateToEmissionFactor": 30}},
        {"type": "DamageController", "fields": {
            "startingHP": 100, "collisionDamage": 2, "armorDamageMultiplier": 0.3,
            "hpDisplayText": ref(HP, "Text"), "hitSound": ref(SOUNDS["HullSound"], "AudioSource")}},
        {"type": "Weapons", "fields": {
            "torpedoSpawns": [ref(TUBE_L), ref(TUBE_R)],
            "torpedoPrefab": {"template": "SubTorpedo"}, "guidedTorpedoPrefab": {"template": "SubGuidedTorpedo"},
            "shotSpawn": ref(MUZZLE), "shotPrefab": {"template": "SubShot"}, "fireRate": 0.12,
            "maxShotSpawnOffset": 0.8, "machineGunSprite": "", "torpedoSprite": "",
            "selectedWeaponImage": ref(WEAPONS_ICON, "Image"), "switchWeaponsUI": ref(SWITCH),
            "selectedWeapon": "MachineGun", "availableWeaponTypes": ["MachineGun", "Torpedo"],
            "gunSound": ref(SOUNDS["GunSound"], "AudioSource"), "torpedoSound": ref(SOUNDS["TorpedoSound"], "AudioSource")}},
        {"type": "SubmarineTrackable"},
    ]
    sub_extra = [
        # The gun sits on the tower's front so its shots fly above the hull in the chase camera's view.
        obj("Gun", [mesh("cylinder", "#222A30", (0.3, 1.2, 0.3))], transform={"position": [0, 2.5, 2.6],
                                                                             "rotation": [90, 0, 0]}),
        obj("Muzzle", None, key=MUZZLE, transform={"position": [0, 2.5, 4.0]}),
        obj("TubeL", None, key=TUBE_L, transform={"position": [-1.7, -0.3, 4.5]}),
        obj("TubeR", None, key=TUBE_R, transform={"position": [1.7, -0.3, 4.5]}),
        obj("Headlight", [{"type": "Light", "fields": {"type": "Point", "color": "#FFF0C0", "intensity": 2.5,
                                                        "range": 40}}], transform={"position": [0, 0, 9]}),
        obj("GunSound", [sound("shot", 0.35)], key=SOUNDS["GunSound"]),
        obj("TorpedoSound", [sound("transform", 0.7, pitch=0.7)], key=SOUNDS["TorpedoSound"]),
        obj("HullSound", [sound("hit", 0.9, pitch=0.7)], key=SOUNDS["HullSound"]),
        obj("PickupSound", [sound("win", 0.6, pitch=1.5)], key=SOUNDS["PickupSound"]),
        obj("Engine", [sound("engine", 0.25, True, True, 0.6)]),
    ]
    submarine = submarine_model("Submarine", (0, 25, 0), 0, SUB, sub_components, sub_extra, PROP, WAKE)
    submarine["tag"] = "Player"

    objects = [
        obj("Sun", [{"type": "Light", "fields": {"type": "Directional", "color": "#9CD0EA", "intensity": 0.9,
                                                  "shadows": True}}], transform={"rotation": [65, -30, 0]}),
        obj("Camera", [{"type": "Camera", "fields": {"fieldOfView": 60, "farClipPlane": 700,
                                                     "backgroundColor": "#14506E"}},
                       {"type": "AudioListener"},
                       {"type": "CameraFollow", "fields": {
                           "playerSubmarine": ref(SUB), "playerSubmarineRigidbody": ref(SUB, "Rigidbody"),
                           "shipCameraOffsetTarget": [0, 3.5, -20], "rotationFollowStrength": 0.08,
                           "positionFollowStrength": 0.2}}],
            key=CAMERA, transform={"position": [0, 30, -24]}),
        event_system(playing=True),
        submarine,
        obj("SeaFloor", [{"type": "TerrainTileController", "fields": {
            "terrainPrefab": {"template": "SubSeaFloorTile"}, "submarineTransform": ref(SUB)}}]),
        obj("Enemies", [{"type": "TargetSpawner", "fields": {
            "submarine": ref(SUB),
            "enemies": [{"template": "SubEnemyTurret"}, {"template": "SubMine"}, {"template": "SubEnemyTurret"},
                        {"template": "SubMine"}, {"template": "SubMine"}],
            "pickups": [{"template": "SubMultiplePickup"}, {"template": "SubGuidedPickup"}],
            "count": 5, "maxCount": 12, "growEvery": 25, "spawnDistance": [140, 260], "spawnAngle": 35,
            "minHeight": 0, "maxHeight": 0, "enemyHeights": [[0, 0], [12, 38], [0, 0], [12, 38], [12, 38]],
            "despawnDistance": 340, "pickupEvery": 18,
            "pickupDistance": [50, 90]}}]),
        obj("GameManager", [{"type": "GameManager", "fields": {
            "PauseText": ref(PAUSE_LABEL, "Text"), "upgradesMenu": ref(UPGRADES), "Points": ref(POINTS, "Text")}}],
            key=GM),
        obj("Aim", [{"type": "PrecisionController", "fields": {
            "playerCamera": ref(CAMERA, "Camera"), "rearSightImage": ref(SIGHT, "Image")}}], key=AIM),
        obj("Keys", [{"type": "SubmarineKeys", "fields": {
            "climb": ref(CLIMB, "HoldButton"), "dive": ref(DIVE, "HoldButton"), "turnLeft": ref(LEFT, "HoldButton"),
            "turnRight": ref(RIGHT, "HoldButton"), "fire": ref(FIRE, "HoldButton"),
            "switchWeapon": ref(SWITCH, "Button"), "multipleTorpedos": ref(MULTI, "Button"),
            "guidedTorpedos": ref(GUIDED, "Button"), "armour": ref(ARMOUR, "Button"),
            "precision": ref(PRECISION, "Button"), "pause": ref(PAUSE, "Button"),
            "upgrades": ref(UPGRADES_BUTTON, "Button"), "leaks": ref(SUB, "LeakController")}}]),
        obj("Music", [sound("music", 0.25, True, True, 0.8)]),
    ]

    # --- the screen --------------------------------------------------------------------------
    def panel(name, pos, size, children, **anchor):
        return obj(name, [rt(pos, size, **anchor), img("#061A2AB0", False)], children)

    # The top row keeps clear of the advertising banner across the top of the screen.
    status = panel("Status", (16, -BANNER), (300, 96), [
        label("HullCaption", "HULL", (-95, 22), (90, 30), 18, "#9FC0D8", "MiddleLeft"),
        label("Health", "100%", (40, 22), (170, 34), 28, "#FFFFFF", "MiddleLeft", bold=True, key=HP),
        label("Points", "Points : 0", (0, -22), (270, 34), 24, "#FFD040", "MiddleLeft", bold=True, key=POINTS),
    ], **TL)
    # The water gauge: the level mark slides up its local y from -150 (empty) to 0 (full), measured
    # from the top of the track; the marks beside it are the sluggish-controls and drowning levels.
    water = panel("WaterLevel", (16, -BANNER - 112), (70, 200), [
        label("Caption", "WATER", (0, 84), (70, 24), 14, "#9FC0D8"),
        obj("Track", [rt((0, -10), (22, 150)), img("#0B2233", False)], [
            obj("Sluggish", [rt((0, 0), (34, 2)), img("#FFFFFF80", False)]),
            obj("Drowning", [rt((0, 37.5), (34, 2)), img("#FF4040C0", False)]),
            obj("Top", [rt((0, 75), (0, 0))], [
                obj("Level", [rt((0, -150), (40, 10)), img("#3AA0E8", False)], key=WATER_FILL)])]),
    ], **TL)
    # The repair gauge: the mark slides along x from -300 (leaks open) to 0 (sealed) at the track's
    # right end.
    repair = panel("Leaks", (0, -BANNER), (420, 74), [
        label("Caption", "LEAKS: hold the middle of the screen (or R) to repair", (0, 18), (400, 26), 15, "#CFE6F5"),
        obj("Track", [rt((0, -12), (300, 10)), img("#0B2233", False)], [
            label("Sealed", "SEALED", (182, 0), (70, 20), 12, "#40D070", bold=True),
            obj("End", [rt((150, 0), (0, 0))], [
                obj("Mark", [rt((0, 0), (14, 24)), img("#40D070", False)], key=REPAIR_FILL)])]),
    ], **TC)
    warning = label("Warning", "CREW DROWNING!  WEAPONS JAMMED - REPAIR THE LEAKS", (0, -BANNER - 94), (760, 44), 26,
                    "#FF5040", bold=True, key=WARNING, **TC)
    repairing = obj("Repairing", [rt((0, 0), (200, 60)), {"type": "CanvasGroup", "fields": {"alpha": 0,
                                                                                          "blocksRaycasts": False}}],
                    [obj("Back", [rt((0, 0), (200, 60)), img("#0B2233C0", False)]),
                     label("Text", "REPAIRING...", (0, 0), (200, 60), 22, "#40D070", bold=True)], key=REPAIR_UI)
    # The sight is the one image the precision aim switches on: a red tint round the crosshair.
    sight = obj("Sight", [rt((0, 0), (240, 240)), img("#FF40402A", False)], key=SIGHT)
    crosshair = obj("Crosshair", [rt((0, 0), (24, 24)), img("#FFFFFF00", False)], [
        obj("H", [rt((0, 0), (24, 2)), img("#FFFFFFA0", False)]),
        obj("V", [rt((0, 0), (2, 24)), img("#FFFFFFA0", False)])])

    steer = obj("Steering", [rt((16, 16), (310, 170), **BL)], [
        hold("Climb", "CLIMB", bind(SUB, "BeginInputVertical", -1), bind(SUB, "EndInputVertical"), (0, 44),
             (90, 76), "#2F6FDBC8", 17, key=CLIMB),
        hold("Dive", "DIVE", bind(SUB, "BeginInputVertical", 1), bind(SUB, "EndInputVertical"), (0, -44),
             (90, 76), "#2F6FDBC8", 17, key=DIVE),
        hold("Left", "<", bind(SUB, "BeginInputHorizontal", -1), bind(SUB, "EndInputHorizontal"), (-105, 0),
             (90, 76), "#2F6FDBC8", 30, key=LEFT),
        hold("Right", ">", bind(SUB, "BeginInputHorizontal", 1), bind(SUB, "EndInputHorizontal"), (105, 0), (90, 76),
             "#2F6FDBC8", 30, key=RIGHT),
    ])
    throttle = obj("Throttle", [rt((340, 16), (70, 200), **BL), img("#061A2AB0", False)], [
        label("Caption", "THROTTLE", (0, 114), (110, 24), 14, "#9FC0D8"),
        obj("Track", [rt((0, 0), (10, 180)), img("#0B2233", False)]),
        obj("Knob", [rt((0, 0), (64, 44)), img("#FFD040"),
                     {"type": "ModifiedJoystick", "fields": {"MovementRange": 80, "axesToUse": "OnlyVertical",
                                                             "verticalAxisName": "Throttle"}}],
            [label("Label", "E / Q", (0, 0), (64, 44), 14, "#14161C", bold=True)]),
    ])
    weapons = obj("Weapons", [rt((-16, 16), (330, 176), **BR)], [
        hold("Fire", "FIRE", bind(SUB, "BeginFiring"), bind(SUB, "StopFiring"), (95, 0), (130, 130), "#C83A2AD8",
             30, key=FIRE),
        obj("Switch", [rt((-40, 30), (120, 60)), img("#26324AD8"), {"type": "Button", "fields": {
            "onClick": [bind(SUB, "SwitchWeapons")]}}],
            [label("Label", "WEAPON", (0, 12), (120, 30), 15, bold=True),
             obj("Icon", [rt((0, -12), (100, 22)), img("#FFD040", False)], [
                 obj("Gun", [rt((0, 0), (100, 22)), {"type": "WeaponLabel", "fields": {
                     "weapons": ref(SUB, "Weapons")}}, txt("GUN", 15, "#14161C")])], key=WEAPONS_ICON)],
            key=SWITCH),
        button("Multi", "MULTI 1", [bind(SUB, "ActivateMultipleTorpedos", 15.0)], (-130, -45), (84, 50),
               "#B08A20D8", 15, key=MULTI),
        button("Guided", "GUIDED 2", [bind(SUB, "ActivateGuidedTorpedos", 15.0)], (-40, -45), (84, 50),
               "#2090B0D8", 15, key=GUIDED),
        button("Armour", "ARMOUR 3", [bind(SUB, "ActivateHullArmor", 10.0)], (95, 95), (130, 40), "#5A6680D8", 15,
               key=ARMOUR),
        button("Precision", "AIM Z", [bind(AIM, "SwitchAimMode")], (-130, 30), (60, 60), "#26324AD8", 15,
               key=PRECISION),
    ])
    top_right = obj("Menus", [rt((-16, -BANNER), (300, 60), **TR)], [
        button("Pause", "Pause", [bind(GM, "SwitchGameState")], (80, 0), (130, 56), "#26324AD8", 20, key=PAUSE,
               label_key=PAUSE_LABEL),
        button("UpgradesButton", "UPGRADES", [bind(GM, "OpenUpgradesMenu")], (-60, 0), (140, 56), "#B08A20D8", 18,
               key=UPGRADES_BUTTON),
    ])
    upgrades = obj("UpgradesMenu", [rt((0, 0), (0, 0), **FULL), img("#020A12C0")], [
        obj("Card", [rt((0, 0), (640, 420)), img("#0E1626F0")], [
            label("Title", "UPGRADES", (0, 170), (600, 50), 36, "#FFD040", bold=True),
            label("Multi", "MULTIPLE TORPEDOES (key 1): a torpedo from both tubes for 15 s. Yellow pickups.",
                  (0, 95), (580, 50), 18, "#D6E2F5"),
            label("Guided", "GUIDED TORPEDOES (key 2): torpedoes that chase the nearest target for 15 s. "
                  "Cyan pickups.", (0, 35), (580, 50), 18, "#D6E2F5"),
            label("Armour", "HULL ARMOUR (key 3): hits do a third of their damage for 10 s.", (0, -25), (580, 50),
                  18, "#D6E2F5"),
            label("Hint", "Torpedoes fire with the torpedo weapon selected (Tab).", (0, -80), (580, 30), 16,
                  "#9FC0D8"),
            button("Close", "BACK TO THE FIGHT", [bind(GM, "CloseUpgradesMenu")], (0, -150), (300, 60), "#2FA35A",
                   22),
        ])], key=UPGRADES)
    help_text = label("Help", "Destroy the red guns and mines. Repair leaks before the hull floods.", (0, 16),
                      (560, 26), 15, "#CFE6F5", amin=(0.5, 0), amax=(0.5, 0), pivot=(0.5, 0))

    objects.append(obj("Canvas", [rt(), {"type": "Canvas"}], [
        crosshair, sight, repairing, status, water, repair, warning, steer, throttle, weapons, top_right, help_text,
        upgrades], key=CANVAS))

    write(ROOT, "content/scenes/Submarine.json", {"settings": dict(UNDERWATER, about=(
        "Submarine: the submarine mode: steer over the endless sea floor, sink the guns and mines that keep "
        "coming, keep the hull from flooding")), "objects": objects})


# ---------------------------------------------------------------------------------------------
# The game-over screen.
def write_game_over():
    showcase = key("Showcase")
    menu = key("Menu")
    objects = [
        obj("Sun", [{"type": "Light", "fields": {"type": "Directional", "color": "#A8D8F0", "intensity": 1.0}}],
            transform={"rotation": [55, -30, 0]}),
        obj("Camera", [{"type": "Camera", "fields": {"fieldOfView": 55, "backgroundColor": "#0B3A5C"}},
                       {"type": "AudioListener"}, {"type": "CameraRotate", "fields": {"target": ref(showcase)}}],
            transform={"position": [0, 12, -30]}),
        obj("Floor", [mesh("box", "#B8A878", (300, 1, 300))], transform={"position": [0, -0.5, 0]}),
        obj("Rock", [mesh("box", "#6E6A62", (10, 3, 14), (0, 1.5, 0))]),
        submarine_model("Wreck", (0, 4.2, 0), 20, showcase),
        event_system(),
        obj("Menu", [{"type": "MainMenu", "fields": {"storePageURL": STORE_PAGE}},
                     {"type": "LoadExamples"}], key=menu),
        obj("Sound", [sound("lose", 0.6, True)]),
        obj("Canvas", [rt(), {"type": "Canvas"}], [
            obj("Card", [rt((0, 225), (600, 200)), img("#061A2AC8", False)], [
                label("Title", "GAME OVER", (0, 55), (560, 70), 54, "#FF6040", bold=True),
                obj("Total", [rt((0, -15), (560, 50)), txt("Points : 0", 36, "#FFD040"), {"type": "PointsManager"}]),
                label("Caption", "all your submarine games together", (0, -65), (560, 30), 18, "#CFE6F5"),
            ]),
            button("PlayAgain", "PLAY AGAIN", [bind(menu, "PlayGame")], (-150, -260), (260, 70), "#2FA35A", 26),
            button("Return", "MENU", [bind(menu, "LoadExample", "SubmarineMenu")], (150, -260), (260, 70), "#2F6FDB",
                   26, cancel=True),
        ]),
    ]
    write(ROOT, "content/scenes/GameOver.json", {"settings": dict(UNDERWATER, about=(
        "GameOver: the submarine mode's game-over screen with the total of all games")), "objects": objects})


write_templates()
write_menu()
write_game()
write_game_over()
print("ok")
