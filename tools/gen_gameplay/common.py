# Shared pieces of the gameplay scene generator: its interface pieces, the level table and the
# names of the shared objects a level module may point at (the plain builders, references and the
# writer are tools/scene_builders.py, the city's places tools/city.py).
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from city import landmark, start  # noqa: E402
from scene_builders import bind, id_range, img, instance, key, obj, ref, rt, txt  # noqa: E402

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')

# ---------------------------------------------------------------------------------------------
# The shared objects a level's content may point at, by name (ref(GAME_CONTROLLER, "...")).
GAME_CONTROLLER = "GameController"   # GameControllerMain (Wait, Wait2, LevelComplete ...)
# What the loss dialog says for each way a level is lost but the timer and the power (those say
# it themselves).
HAZARD_REASON = "You drove into the fire"
WRECK_REASON = "Your car was wrecked"
KNOCK_OUT_REASON = "Knocked out"
MINIMAP = "Minimap"
PLAYER_ROOTS = [f"Player{k + 1}" for k in range(4)]
CAR_FORMS = [f"Car{k + 1}" for k in range(4)]      # each character's car form (child 0 of its root)
ROBOT_FORMS = [f"Robot{k + 1}" for k in range(4)]  # each character's robot form (child 1 of its root)
SHOOT = "ShootScript"
CC = "carcontrller"                  # the steering, pedal and gear handlers
HUD = "HUD"
POWER_SLIDER = "PowerBar"            # the HUD's power bar (GameControllerMain.sdd)
ROBOT_CAMERA, CAR_CAMERA = "RobotCamera", "CarCamera"
PLAYER_HUD = "PlayerHUD"             # the on-foot HUD canvas (form button, robot help)
MISSIONS = [f"Mission{n + 1}" for n in range(10)]
GLASS_LAYER = 9              # breakable glass and its shards: the form cameras see through them
CAMERA_WALLS = ~(1 << GLASS_LAYER)  # what pulls the form cameras in: every layer but the glass
# The car cameras keep a third of a metre from the city's walls and roofs beside their line of sight
# too, are not pulled in by traffic, and slide back out after a wall instead of jumping.
CAR_CAMERA_CLIP = {"cullingMask": CAMERA_WALLS, "clipRadius": 0.35, "clipStaticOnly": True, "clipReturnSpeed": 6}


def label(name, text, pos=(0, 0), size=(200, 40), fsize=22, color="#FFFFFF", align="MiddleCenter"):
    return obj(name, [rt(pos, size), txt(text, fsize, color, align)])


def button(name, text, method, arg=None, pos=(0, 0), size=(200, 56), color="#2F6FDB", fsize=22, amin=None,
           amax=None, pivot=None, textColor="#FFFFFF", children=None, key=None, target=GAME_CONTROLLER,
           active=True, focus_while_playing=False):
    """A button calling `method` on `target` (an object, a key or a name), the game controller by default.
    `focus_while_playing`: a card's button the keyboard focus takes while the level runs."""
    kids = list(children or [])
    kids.append(label("Label", text, (0, 0), size, fsize, textColor))
    fields = {"onClick": [bind(target, method, arg)]}
    if focus_while_playing:
        fields["focusWhilePlaying"] = True
    return obj(name, [rt(pos, size, amin, amax, pivot), img(color), {"type": "Button", "fields": fields}],
               kids, key=key, active=active)


FULL = dict(amin=(0, 0), amax=(1, 1))
# Corner and edge anchors (with the pivot on the same point).
TL = dict(amin=(0, 1), amax=(0, 1), pivot=(0, 1))
TC = dict(amin=(0.5, 1), amax=(0.5, 1), pivot=(0.5, 1))
TR = dict(amin=(1, 1), amax=(1, 1), pivot=(1, 1))
BRA = dict(amin=(1, 0), amax=(1, 0), pivot=(1, 0))
CENTER = dict(amin=(0.5, 0.5), amax=(0.5, 0.5), pivot=(0.5, 0.5))


def mesh(shape, color, scale, offset=(0, 0, 0), shadows=True):
    f = {"mesh": shape, "materials": [color], "meshScale": list(scale), "meshOffset": list(offset)}
    if not shadows:
        f["castShadows"] = False
    return {"type": "MeshRenderer", "fields": f}


def slider_bar(name, caption, pos, value, maximum, fill, anchors=TL, width=262):
    """A caption and a bar; returns (object, the bar's key)."""
    bar, fill_key = key(), key()
    o = obj(name, [rt(pos, (width, 30), **anchors), img("#0B1220C0", False)], [
        label("Caption", caption, (-width / 2 + 44, 0), (80, 30), 15, "#A8C4E8"),
        obj("Bar", [rt((36, 0), (width - 82, 14)), img("#26324A", False),
                    {"type": "Slider", "fields": {"minValue": 0, "maxValue": maximum, "value": value,
                                                  "fillRect": ref(fill_key, "RectTransform"),
                                                  "interactable": False}}],
            [obj("Fill", [rt((0, 0), (0, 0), (0, 0), (1, 1)), img(fill, False)], key=fill_key)], key=bar)])
    return o, bar


def panel(name, key, title, titleColor, lines, buttons, cardColor="#0E1626F0", height=360, fade=False):
    """A dimmed full-screen panel with a card; `fade`: the dimming fades in when it first shows."""
    kids = [label("Title", title, (0, height / 2 - 52), (520, 56), 38, titleColor)]
    y = height / 2 - 110
    for l in lines:
        kids.append(label("Text", l, (0, y), (500, 36), 22, "#D6E2F5"))
        y -= 36
    n = len(buttons)
    w = 170 if n >= 3 else 210
    gap = 18
    x0 = -(n * w + (n - 1) * gap) / 2 + w / 2
    for k, (bname, btext, method, color) in enumerate(buttons):
        kids.append(button(bname, btext, method, pos=(x0 + k * (w + gap), -height / 2 + 56), size=(w, 60),
                           color=color))
    card = obj("Card", [rt((0, 0), (560, height)), img(cardColor)],
               [obj("Accent", [rt((0, height / 2 - 3), (560, 6)), img(titleColor, False)])] + kids)
    shade = [rt((0, 0), (0, 0), **FULL), img("#05080FA8")]
    if fade:
        # Real time: the result panels come up with the game stopped.
        shade.append({"type": "fademe", "fields": {"fadeTime": 0.5}})
    return obj(name, shade, [card], key=key, active=False)



# ---------------------------------------------------------------------------------------------
# Levels: name, finish (x, z), hazard (x, z), timed; the start points (x, z, yaw) come from the
# city's data file.
_LEVELS = [
    ("Robot patrol", (120, 40), (-28, -40), True),
    ("Armed pursuit", (-120, 200), (-146, 40), False),
    ("Ambulance run", landmark("hospitalBay"), (-120, -106), True),
    ("Motorbike courier", (640, -120), (200, -148), False),
    ("Street brawl", (-120, -120), (-40, -68), False),
    ("Blue car", (40, 280), (66, 120), False),
    ("Rush hour", landmark("hospitalBay"), (-200, 94), True),
    ("Glass district", landmark("hospitalBay"), (-226, -200), False),
    ("Shift war", (120, -40), (146, -200), False),
    ("Last call", landmark("hospitalBay"), (600, -96), True),
]
# Levels: name, start (x, z, yaw), finish (x, z), hazard (x, z), timed.
LEVELS = [(name, start(n + 1), fin, haz, timed) for n, (name, fin, haz, timed) in enumerate(_LEVELS)]

CHARACTERS = [
    ("Robot Blaze", "#E0632A", "#2A2F3A", [1, 1, 1]),
    ("Robot Tank", "#2F6FDB", "#1E2430", [1.18, 1.04, 1.18]),
    ("Robot Volt", "#3DBA5A", "#26302A", [0.9, 1.12, 0.9]),
    ("Robot Nova", "#8E4FD8", "#2B2438", [1.06, 0.92, 1.06]),
]


class Level:
    """What one level module builds under its mission object, and what it hands back to the scene.

    A module tools/gen_gameplay/levelN.py defines mission(level) and returns the mission object's
    children; without a module the level gets the placeholder finish and hazard zones. What the
    module builds takes its ids from a range of the level's own (gen.py calls it inside
    level.ids()), so one level's edits never shift another's ids.
    """

    def __init__(self, n, name, start, finish, hazard, timed):
        self.n, self.name, self.start, self.finish, self.hazard, self.timed = n, name, start, finish, hazard, timed
        self.base = 10000 * n if n else 200000  # level 0: the shared street content
        self.opponents = []          # (enemy robot, enemy car): swapped by ShootScript on transformation
        self.top = []                # extra top-level scene objects (kept active; mind what they do when idle)
        self.hud = []                # extra children of the HUD canvas
        self.car_components = []     # components added to every player car form
        self.car_children = []       # functions k -> an object added under character k's car form
        self.robot_children = []     # functions k -> an object added under character k's robot form
        self.robot_components = []   # components added to every player robot form
        self.engines = []            # cars with a CarScript whose engine pitch the shared race pedal drives

    def ids(self):
        """The level's own id range: objects built inside it are numbered there."""
        return id_range(self.base)

    def zone(self, name, pos, method, template, size=(10, 4, 10), key=None, arg=None):
        """A trigger box on the ground that calls GameControllerMain.<method> when the player enters it."""
        return obj(name, [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": list(size), "center": [0, size[1] / 2, 0]}},
            {"type": "MissionZone", "fields": {"onEnter": bind(GAME_CONTROLLER, method, arg)}}],
            [instance(template, "Marker")], key=key, transform={"position": [pos[0], 0.02, pos[1]]})

    def finish_zone(self, pos=None, name="Finish", **kw):
        return self.zone(name, pos or self.finish, "Wait2", "MissionFinishMarker", **kw)

    def hazard_zone(self, pos=None, name="Hazard", reason=None, **kw):
        # The fire loses the level, saying so; a continue puts the player back on the start point,
        # so the zone stays armed for the next time they drive in.
        z = self.zone(name, pos or self.hazard, "LoseAtHazard", "MissionHazardMarker", size=(7, 3, 7),
                      arg=reason or HAZARD_REASON, **kw)
        z["components"][1]["fields"]["once"] = False
        return z


def wreck_smoke(name="Smoke", key=None):
    """The smoke of a wrecked car (inactive; the car's CarScript or carAi shows it), rising from
    the bonnet with an ember glow under it."""
    return obj(name, [{"type": "ParticleSystem", "fields": {
        "startLifetime": 2.2, "startSpeed": 1.6, "startSize": 1.1, "startColor": "#2A2A2AB0", "rateOverTime": 14,
        "shapeAngle": 12, "shapeRadius": 0.6, "maxParticles": 40, "gravityModifier": -0.05}},
        {"type": "Light", "fields": {"type": "Point", "color": "#FF6A20", "intensity": 1.6, "range": 7}}],
        active=False, key=key, transform={"position": [0, 1.2, 0.8], "rotation": [-90, 0, 0]})


def attacker_marker(cars):
    """The arrow at the screen's edge toward whoever last shot one of `cars` from off the screen
    (AttackerMarker): a full-screen element with the arrow in its middle, hidden until a hit."""
    arrow = key()
    return obj("AttackerMarker", [rt((0, 0), (0, 0), **FULL), {"type": "AttackerMarker", "fields": {
        "cars": [ref(c, "CarScript") for c in cars], "arrow": ref(arrow, "Image"), "showSeconds": 3,
        "fadeSeconds": 1, "margin": 64}}],
        [obj("Arrow", [rt((0, 0), (84, 84)), {"type": "Image", "fields": {
            "sprite": "EdgeArrow", "color": "#FF4A3AF0", "raycastTarget": False}}], key=arrow)])


def write_edge_arrow():
    """The attacker marker's picture: a broad arrowhead pointing up, white (tinted by the image)
    with a dark rim so it reads over sky and street alike."""
    import math
    from scene_builders import write_png

    def paint(u, v):
        x, y = abs(u - 0.5), v - 0.5
        # Two edges from the tip (0, 0.42) to the back corners (+-0.4, -0.3), notched to (0, -0.12).
        side = (x * 0.72 + (y - 0.42) * 0.4) / math.hypot(0.72, 0.4)
        back = (-0.12 - x * 0.45 - y) / math.hypot(1, 0.45)
        inside = max(side, back)
        edge = 1.5 / 96
        alpha = max(0.0, min(1.0, 0.5 - inside / edge))
        white = max(0.0, min(1.0, 0.5 - (inside + 0.045) / edge))
        shade = 0.1 + 0.9 * white
        return (shade, shade, shade, alpha)
    write_png(ROOT, "content/textures/EdgeArrow.png", 96, paint)


def shows(o, action):
    """Marks the on-screen control `o` (an obj) as the one the keys of `action` work, so it looks
    held while they are held (Selectable.showsAction)."""
    for c in o["components"]:
        if c["type"] in ("Button", "HoldButton", "InputButton", "Toggle"):
            c.setdefault("fields", {})["showsAction"] = action
            return o
    raise ValueError(f"{o['name']}: no control to mark")
