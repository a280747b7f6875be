# The builders the scene generators share: objects, references, interface pieces and the writer.
#
# Objects are wired by key, never by number: obj() gives every object a Key (a fresh one, one the
# caller made beforehand with key(), or a name such as "GameController" that any module may point
# at before the object exists), ref() and bind() point at an object, a Key or a name, and write()
# numbers the objects when it writes the file. The writer numbers each id range (see id_range) in
# the order its objects appear, so one level's edits never shift another's ids, and it refuses a
# reference to an object that is not in the file, a key placed twice and any literal id.
# Short objects stay on one line, so generated scenes stay readable and diff well. A label whose
# text names an action in braces ("[{transform}]") gets a BindingText, so it shows the binding in force.
import contextlib
import json
import os
import re


class Key:
    """Stands for one object of a generated file until the writer gives it its number."""
    __slots__ = ("name", "base")

    def __init__(self, name=None):
        self.name = name
        self.base = None  # the id range it was placed in (set by obj)

    def __repr__(self):
        return f"Key({self.name!r})" if self.name else f"Key(at {id(self):x})"


_named = {}
_bases = [0]


def key(name=None):
    """A fresh key for an object built later; the name only serves error messages."""
    return Key(name)


def named(name):
    """The key of the object called `name` in this run (one per name, however often asked)."""
    if name not in _named:
        _named[name] = Key(name)
    return _named[name]


@contextlib.contextmanager
def id_range(base):
    """Objects built inside get ids from base + 1 on (the shared objects' range starts at 1)."""
    _bases.append(base)
    try:
        yield
    finally:
        _bases.pop()


def key_of(target):
    """The key of an object, a key or a name."""
    if isinstance(target, Key):
        return target
    if isinstance(target, str):
        return named(target)
    if isinstance(target, dict) and isinstance(target.get("id"), Key):
        return target["id"]
    raise TypeError(f"not an object, a key or a name: {target!r}")


def ref(target, component=None):
    """A reference field to an object (its component when named)."""
    r = {"ref": key_of(target)}
    if component:
        r["component"] = component
    return r


def bind(target, method, arg=None):
    """A call binding (a button's onClick, a zone's onEnter) of `method` on the object."""
    b = {"target": key_of(target), "method": method}
    if arg is not None:
        b["arg"] = arg
    return b


def _place(k):
    k = Key() if k is None else key_of(k)
    if k.base is not None:
        raise ValueError(f"{k} is placed twice")
    k.base = _bases[-1]
    return k


def rt(pos=(0, 0), size=(100, 40), amin=None, amax=None, pivot=None):
    f = {"anchoredPosition": list(pos), "sizeDelta": list(size)}
    if amin is not None:
        f["anchorMin"] = list(amin)
    if amax is not None:
        f["anchorMax"] = list(amax)
    if pivot is not None:
        f["pivot"] = list(pivot)
    return {"type": "RectTransform", "fields": f}


def img(color, raycast=True):
    f = {"color": color}
    if not raycast:
        f["raycastTarget"] = False
    return {"type": "Image", "fields": f}


def txt(text, size=22, color="#FFFFFF", align="MiddleCenter"):
    return {"type": "Text", "fields": {"text": text, "fontSize": size, "color": color, "alignment": align,
                                        "raycastTarget": False}}


def mesh(shape, color, scale, offset=(0, 0, 0), shadows=True):
    """A mesh renderer that writes only the offset and shadow fields that differ from their defaults."""
    f = {"mesh": shape, "materials": [color], "meshScale": list(scale)}
    if any(offset):
        f["meshOffset"] = list(offset)
    if not shadows:
        f["castShadows"] = False
    return {"type": "MeshRenderer", "fields": f}


def box_collider(size, center=(0, 0, 0), trigger=False):
    """A box collider that writes its centre and trigger flag only when they are set."""
    f = {"size": list(size)}
    if any(center):
        f["center"] = list(center)
    if trigger:
        f["isTrigger"] = True
    return {"type": "BoxCollider", "fields": f}


def vehicle_sound(volume=0.3):
    """A drivable vehicle's sound: the looping engine, heard while someone drives it with its pitch
    following the throttle and the revs (EngineSound), and a bang when it runs into something
    (CrashSound), both on the one audio source."""
    return [{"type": "AudioSource", "fields": {"clip": "engine", "loop": True, "volume": volume, "playOnAwake": False}},
            {"type": "EngineSound"}, {"type": "CrashSound"}]


def obj(name, comps=None, children=None, key=None, active=True, transform=None, tag=None):
    """A scene object; `key` is a Key from key(), a name others point at, or None for a fresh key."""
    o = {"id": _place(key), "name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if transform:
        o["transform"] = transform
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def instance(template, name, key=None):
    """A copy of a template placed as a child."""
    return {"template": template, "id": _place(key), "name": name}


def _objects(data):
    roots = data["objects"] if "objects" in data else [data["object"]]
    stack = list(reversed(roots))
    while stack:
        o = stack.pop()
        yield o
        stack.extend(reversed(o.get("children", [])))


def number(data, where):
    """A copy of a scene or template with every key replaced by its object's id."""
    ids, count = {}, {}
    template = "object" in data  # a template's objects are its own: numbered from 1
    for o in _objects(data):
        k = o["id"]
        if not isinstance(k, Key):
            raise SystemExit(f"{where}: object \"{o['name']}\" has the literal id {k!r}; build it with obj()")
        if k in ids:
            raise SystemExit(f"{where}: {k} (\"{o['name']}\") appears twice")
        base = 0 if template else k.base
        count[base] = count.get(base, 0) + 1
        ids[k] = base + count[base]
    bases = sorted(count)
    for lo, hi in zip(bases, bases[1:]):
        if lo + count[lo] >= hi:
            raise SystemExit(f"{where}: the ids from {lo + 1} run into the range from {hi + 1}")

    def resolve(v, field=None):
        if isinstance(v, Key):
            if field not in ("id", "ref", "target"):
                raise SystemExit(f"{where}: {v} stands in the field \"{field}\", which holds no id")
            if v not in ids:
                raise SystemExit(f"{where}: a reference to {v}, which is not in the file")
            return ids[v]
        if isinstance(v, dict):
            if isinstance(v.get("ref"), int) or ("method" in v and isinstance(v.get("target"), int)):
                raise SystemExit(f"{where}: the literal id in {v}; point at the object with ref() or bind()")
            return {f: resolve(x, f) for f, x in v.items()}
        if isinstance(v, list):
            return [resolve(x, field) for x in v]
        return v

    return resolve(data)


_BINDING = re.compile(r"\{[a-z][a-z0-9/-]*\}")


def bind_texts(data):
    """Gives every label whose text names an action in braces ("TO CAR  [{transform}]") a BindingText,
    which shows the binding in force there."""
    for o in _objects(data):
        comps = o.get("components") or []
        if any(c["type"] == "BindingText" for c in comps):
            continue
        for c in comps:
            text = c["fields"].get("text", "") if c["type"] == "Text" else ""
            if _BINDING.search(text):
                comps.append({"type": "BindingText", "fields": {"pattern": text}})
                break


def write(root, rel, data):
    """Numbers the objects of a scene or template, binds its key labels and writes it to root/rel."""
    bind_texts(data)
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(dump(number(data, rel)) + "\n")


def dump(v, ind=0):
    sp = '  ' * ind
    if isinstance(v, dict):
        flat = json.dumps(v, ensure_ascii=False)
        if len(flat) + len(sp) <= 116:
            return flat
        items = [f'{sp}  {json.dumps(k)}: {dump(x, ind + 1).lstrip()}' for k, x in v.items()]
        return '{\n' + ',\n'.join(items) + '\n' + sp + '}'
    if isinstance(v, list):
        flat = json.dumps(v, ensure_ascii=False)
        if len(flat) + len(sp) <= 116:
            return flat
        items = [sp + '  ' + dump(x, ind + 1).lstrip() for x in v]
        return '[\n' + ',\n'.join(items) + '\n' + sp + ']'
    return json.dumps(v, ensure_ascii=False)


def write_png(root, rel, n, paint):
    """Writes an n x n RGBA picture to root/rel; paint(u, v) gives (r, g, b, a) in 0..1 for the
    centre of each pixel, u right and v up in 0..1."""
    import struct
    import zlib
    rows = bytearray()
    for y in range(n):
        rows.append(0)
        for x in range(n):
            px = paint((x + 0.5) / n, 1 - (y + 0.5) / n)
            rows += bytes(max(0, min(255, round(c * 255))) for c in px)
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", n, n, 8, 6, 0, 0, 0)) + \
        chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


# The gear button's two faces (carcontrller's gearsp): a big D in drive, a big R in reverse, on
# the controls' dark face; the "GEAR [G]" label sits under the letter.
GEAR_SPRITES = ["GearDrive", "GearReverse"]


def _strokes(letter):
    """The letter as line segments in a 0..1 box (y up)."""
    import math

    def arc(cx, cy, r, a0, a1, steps=16):
        pts = [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
                cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]
        return list(zip(pts, pts[1:]))
    if letter == "D":
        return [((0.22, 0.0), (0.22, 1.0)), ((0.22, 1.0), (0.42, 1.0)), ((0.22, 0.0), (0.42, 0.0))] + \
            arc(0.42, 0.5, 0.5, 90, -90)
    return [((0.22, 0.0), (0.22, 1.0)), ((0.22, 1.0), (0.5, 1.0)), ((0.22, 0.47), (0.5, 0.47)),
            ((0.48, 0.47), (0.82, 0.0))] + arc(0.5, 0.735, 0.265, 90, -90)


def write_gear_sprites(root):
    import math
    for name, letter, ink in (("GearDrive", "D", (0.45, 0.95, 0.6)), ("GearReverse", "R", (1.0, 0.66, 0.25))):
        segs = _strokes(letter)
        # The letter's box on the face: upper part, above the label.
        x0, y0, size, half_width = 0.3, 0.36, 0.44, 0.055

        def dist(u, v):
            gx, gy = (u - x0) / size, (v - y0) / size
            best = 9.0
            for (ax, ay), (bx, by) in segs:
                dx, dy = bx - ax, by - ay
                t = max(0.0, min(1.0, ((gx - ax) * dx + (gy - ay) * dy) / (dx * dx + dy * dy or 1)))
                best = min(best, math.hypot(gx - ax - t * dx, gy - ay - t * dy))
            return best * size

        def paint(u, v):
            # A rounded square face, soft at the rim.
            qx, qy = max(abs(u - 0.5) - 0.36, 0), max(abs(v - 0.5) - 0.36, 0)
            face = max(0.0, min(1.0, (0.12 - math.hypot(qx, qy)) * 128 / 1.5 + 0.5))
            letter_a = max(0.0, min(1.0, (half_width - dist(u, v)) * 128 / 1.5 + 0.5))
            bg = (0.15, 0.196, 0.29)
            rgb = tuple(bg[i] + (ink[i] - bg[i]) * letter_a for i in range(3))
            return rgb + (face * (0.85 + 0.15 * letter_a),)
        write_png(root, f"content/textures/{name}.png", 128, paint)
