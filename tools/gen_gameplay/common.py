# Shared pieces of the gameplay scene generator: its interface pieces, the level table and the
# ids the level modules may point at (the plain builders and the writer are tools/scene_builders.py).
import json, math, os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from scene_builders import dump, img, nid, obj, rt, txt  # noqa: E402,F401

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')


def label(name, text, pos=(0, 0), size=(200, 40), fsize=22, color="#FFFFFF", align="MiddleCenter"):
    return obj(name, [rt(pos, size), txt(text, fsize, color, align)])


def button(name, text, method, arg=None, pos=(0, 0), size=(200, 56), color="#2F6FDB", fsize=22, amin=None,
           amax=None, pivot=None, textColor="#FFFFFF", children=None, id=None, target=6, active=True):
    b = {"target": target, "method": method}
    if arg is not None:
        b["arg"] = arg
    kids = list(children or [])
    kids.append(label("Label", text, (0, 0), size, fsize, textColor))
    return obj(name, [rt(pos, size, amin, amax, pivot), img(color), {"type": "Button", "fields": {"onClick": [b]}}],
               kids, id=id, active=active)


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


def slider_bar(lv, name, caption, pos, value, maximum, fill, anchors=TL, width=262, id=None):
    """A caption and a bar; returns (object, slider id)."""
    bar_id, fill_id = (id or lv.nid()), lv.nid()
    o = obj(name, [rt(pos, (width, 30), **anchors), img("#0B1220C0", False)], [
        label("Caption", caption, (-width / 2 + 44, 0), (80, 30), 15, "#A8C4E8"),
        obj("Bar", [rt((36, 0), (width - 82, 14)), img("#26324A", False),
                    {"type": "Slider", "fields": {"minValue": 0, "maxValue": maximum, "value": value,
                                                  "fillRect": {"ref": fill_id, "component": "RectTransform"},
                                                  "interactable": False}}],
            [obj("Fill", [rt((0, 0), (0, 0), (0, 0), (1, 1)), img(fill, False)], id=fill_id)], id=bar_id)],
        id=lv.nid())
    return o, bar_id


def panel(name, id, title, titleColor, lines, buttons, cardColor="#0E1626F0", height=360):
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
    return obj(name, [rt((0, 0), (0, 0), **FULL), img("#05080FA8")], [card], id=id, active=False)



# ---------------------------------------------------------------------------------------------
# Levels: start (x, z, yaw), finish (x, z), hazard (x, z), timed.
LEVELS = [
    ("Robot patrol", (0, -40, 0), (120, 40), (-28, -40), True),
    ("Armed pursuit", (-120, 40, 90), (-120, 200), (-146, 40), False),
    ("Ambulance run", (-120, -80, -90), (160, 62), (-120, -106), True),
    ("Motorbike courier", (200, -120, 90), (640, -120), (200, -148), False),
    ("Street brawl", (-40, -40, 45), (-120, -120), (-40, -68), False),
    ("Blue car", (40, 120, 0), (40, 280), (66, 120), False),
    ("Rush hour", (-200, 120, 90), (160, 62), (-200, 94), True),
    ("Glass district", (-200, -200, 0), (160, 62), (-226, -200), False),
    ("Shift war", (120, -200, 0), (120, -40), (146, -200), False),
    ("Last call", (600, -120, -90), (160, 62), (600, -96), True),
]

CHARACTERS = [
    ("Robot Blaze", "#E0632A", "#2A2F3A", [1, 1, 1]),
    ("Robot Tank", "#2F6FDB", "#1E2430", [1.18, 1.04, 1.18]),
    ("Robot Volt", "#3DBA5A", "#26302A", [0.9, 1.12, 0.9]),
    ("Robot Nova", "#8E4FD8", "#2B2438", [1.06, 0.92, 1.06]),
]

# ---------------------------------------------------------------------------------------------



# ---------------------------------------------------------------------------------------------
# Ids of the shared objects a level's content may point at.
GAME_CONTROLLER = 6          # GameControllerMain (Wait, Wait2, LevelComplete ...)
MINIMAP = 5
PLAYER_ROOTS = [31 + k for k in range(4)]
CAR_IDS = [400 + 40 * k for k in range(4)]      # each character's car form (child 0 of its root)
ROBOT_IDS = [410 + 40 * k for k in range(4)]    # each character's robot form (child 1 of its root)
SHOOT = 830                  # ShootScript
CC = 851                     # carcontrller (the steering, pedal and gear handlers)
HUD = 200
POWER_SLIDER = 221           # the HUD's power bar (GameControllerMain.sdd)
GLASS_LAYER = 9              # breakable glass and its shards: the form cameras see through them
CAMERA_WALLS = ~(1 << GLASS_LAYER)  # what pulls the form cameras in: every layer but the glass


class Level:
    """What one level module builds under its mission object, and what it hands back to the scene.

    A module tools/gen_gameplay/levelN.py defines mission(level) and returns the mission object's
    children; without a module the level gets the placeholder finish and hazard zones. Ids come
    from level.nid(), a range of the level's own, so one level's edits never shift another's ids.
    """

    def __init__(self, n, name, start, finish, hazard, timed):
        self.n, self.name, self.start, self.finish, self.hazard, self.timed = n, name, start, finish, hazard, timed
        self._next = 10000 * n if n else 200000  # level 0: the shared street content
        self.opponents = []          # (enemy robot id, enemy car id): swapped by ShootScript on transformation
        self.top = []                # extra top-level scene objects (kept active; mind what they do when idle)
        self.hud = []                # extra children of the HUD canvas
        self.car_components = []     # components added to every player car form
        self.car_children = []       # functions k -> an object added under character k's car form
        self.robot_children = []     # functions k -> an object added under character k's robot form
        self.robot_components = []   # components added to every player robot form

    def nid(self):
        self._next += 1
        return self._next

    def zone(self, name, pos, method, template, size=(10, 4, 10), id=None):
        """A trigger box on the ground that calls GameControllerMain.<method> when the player enters it."""
        return obj(name, [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": list(size), "center": [0, size[1] / 2, 0]}},
            {"type": "MissionZone", "fields": {"onEnter": {"target": GAME_CONTROLLER, "method": method}}}],
            [{"template": template, "id": self.nid(), "name": "Marker"}],
            id=id if id is not None else self.nid(), transform={"position": [pos[0], 0.02, pos[1]]})

    def finish_zone(self, pos=None, name="Finish", **kw):
        return self.zone(name, pos or self.finish, "Wait2", "MissionFinishMarker", **kw)

    def hazard_zone(self, pos=None, name="Hazard", **kw):
        return self.zone(name, pos or self.hazard, "Wait", "MissionHazardMarker", size=(7, 3, 7), **kw)
