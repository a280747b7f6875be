# What every level shares on the streets: traffic cars driving loops round blocks, and the glass
# arcades the player's cars smash through. build(streets) fills the lists.
#
# Traffic keeps to blocks whose loops stay well clear of the square, of every level's start (and
# the 30 m ahead of it) and of the finish and hazard zones, so no level's way out is ever blocked;
# where a loop does meet the player, the car halts for it (the "Plyr" sensors below) and drives
# on 2 s after it has gone.
import math

from city import BLOCK_PITCH, STREET_WIDTH
from common import GLASS_LAYER, LEVELS
from scene_builders import obj, ref

LANE = STREET_WIDTH / 4  # a lane's centre from the street's centre line
HALF = BLOCK_PITCH / 2 - LANE  # a block loop's half size: the lane next to the block, right-hand traffic
CORNER = 7.0        # radius of the rounded corners
Y = 0.02            # ground level of the cars and their waypoints

# (block i, block j, body colour, trim colour, speed, where on the loop it starts (0..1)).
# Loops run clockwise seen from above, so each car keeps to the lane next to its block and
# turns right only: loops round neighbouring blocks use opposite lanes and never cross.
TRAFFIC = [
    (-3, -1, "#D8C23A", "#2A2A2A", 8.0, 0.865),  # west of the car park; Streets/traffic_stop.txt meets it
    (0, -2, "#3A7BD5", "#1C2230", 8.5, 0.10),   # south of the square
    (-3, 0, "#C0392B", "#23262E", 7.5, 0.40),   # west
    (-1, -3, "#ECECEC", "#30343C", 8.0, 0.65),  # south-west
    (2, 2, "#27AE60", "#1E2A22", 8.0, 0.25),    # north of the hospital
    (3, 0, "#E67E22", "#2A2420", 9.0, 0.55),    # east, by the ring road
    (3, 2, "#8E44AD", "#221E2A", 7.5, 0.05),    # north-east
    (-3, 3, "#16A085", "#1C2A28", 8.0, 0.85),   # north-west corner
]

# Glass arcades: (name, centre x, z, yaw, panes). Yaw 0 spans a north-south street (x = const),
# yaw 90 an east-west one (z = const). Posts stand on the kerbs, so a robot on foot walks round
# them on the pavement; only the carriageway is glazed. The square's gate is wider than a street.
ARCADES = [
    ("CrownArcade", 0, 31, 0, 6),          # the square's north gate, on level 1's drive to the checkpoint
    ("GlassGateNorth", -200, -160, 0, 4),  # the glass district, south-west
    ("GlassGateEast", -160, -200, 90, 4),
    ("GlassGateWest", -240, -200, 90, 4),
    ("GlassGateSouth", -200, -240, 0, 4),
]
PANE_W = 3.4
PANE_H = 3.2
PANE_T = 0.1


def loop_points(i, j):
    """The clockwise loop round block (i, j): straight sides joined by rounded corners."""
    cx, cz = BLOCK_PITCH * i, BLOCK_PITCH * j
    pts = []
    # Corner arcs in driving order: NW, NE, SE, SW, each from its entry to its exit direction.
    corners = [((-1, 1), 180), ((1, 1), 90), ((1, -1), 0), ((-1, -1), 270)]
    for (sx, sz), a0 in corners:
        ox, oz = cx + sx * (HALF - CORNER), cz + sz * (HALF - CORNER)
        for k in range(4):
            a = math.radians(a0 - 30 * k)
            pts.append((round(ox + CORNER * math.cos(a), 3), round(oz + CORNER * math.sin(a), 3)))
    return pts


def yaw_to(a, b):
    return round(math.degrees(math.atan2(b[0] - a[0], b[1] - a[1])), 2)


def start_on(pts, f):
    """A point a fraction f of the way round the loop, and the index of the waypoint after it."""
    n = len(pts)
    lens = [math.dist(pts[k], pts[(k + 1) % n]) for k in range(n)]
    d = f * sum(lens)
    for k in range(n):
        if d <= lens[k]:
            a, b = pts[k], pts[(k + 1) % n]
            t = d / lens[k]
            return (round(a[0] + (b[0] - a[0]) * t, 3), round(a[1] + (b[1] - a[1]) * t, 3)), (k + 1) % n
        d -= lens[k]
    return pts[0], 1


def traffic_car(n, block, body, trim, speed, f):
    pts = loop_points(*block)
    route = obj(f"Route{n}", None, [obj(f"W{k}", None, transform={"position": [x, Y, z]})
                                    for k, (x, z) in enumerate(pts)])
    (x, z), nxt = start_on(pts, f)
    # The zone ahead: 6 m deep from 2.3 m off the bumper, and as wide as half the road, so a car
    # in the middle of the street halts it while one in the other lane does not. It carries no
    # tag: two cars' zones overlapping never stop each other.
    zone = obj("FrontZone", [{"type": "BoxCollider", "fields": {
        "isTrigger": True, "size": [6, 2, 6], "center": [0, 1, 5.3]}}])
    car = obj(f"TrafficCar{n}", [
        {"type": "Rigidbody", "fields": {"mass": 1200, "isKinematic": True, "useGravity": False}},
        {"type": "BoxCollider", "fields": {"size": [1.8, 1.3, 4.2], "center": [0, 0.75, 0]}},
        {"type": "PrimitiveModel", "fields": {"kind": "Car", "bodyColor": body, "trimColor": trim}},
        {"type": "MinimapMarker", "fields": {"icon": "car", "color": body, "size": 0.06, "clampToEdge": False,
                                             "rotateWithObject": True}},
        {"type": "WaypointMover", "fields": {
            "waypoints": [ref(w) for w in route["children"]], "speed": speed, "turnSpeed": 140,
            "reachDistance": 0.5, "currentWaypoint": nxt}},
        {"type": "CarArtificalintell"}],
        [zone], key=f"TrafficCar{n}", tag="Traffic",
        transform={"position": [x, Y, z], "rotation": [0, yaw_to((x, z), pts[nxt]), 0]})
    return car, route


def on_layer(layer, o):
    # The shards of a pane take its layer, so the form cameras see through both.
    o["layer"] = layer
    return o


def arcade(name, x, z, yaw, panes):
    post_x = panes * PANE_W / 2 + 0.5  # the posts' centres from the centre line: on the kerbs of a street
    kids = []
    for side in (-1, 1):
        kids.append(obj("PostL" if side < 0 else "PostR", [
            {"type": "BoxCollider", "fields": {"size": [0.6, 4.2, 0.6], "center": [0, 2.1, 0]}},
            {"type": "MeshRenderer", "fields": {"mesh": "box", "materials": ["#3A4150"], "meshScale": [0.6, 4.2, 0.6],
                                                "meshOffset": [0, 2.1, 0]}}],
            tag="City", transform={"position": [side * post_x, 0, 0]}))
    kids.append(obj("Beam", [{"type": "MeshRenderer", "fields": {
        "mesh": "box", "materials": ["#3A4150"], "meshScale": [2 * post_x + 0.6, 0.5, 0.7],
        "meshOffset": [0, 3.95, 0]}}]))
    kids.append(obj("Sign", [{"type": "MeshRenderer", "fields": {
        "mesh": "box", "materials": ["#F2C230"], "meshScale": [4.2, 0.36, 0.74], "meshOffset": [0, 3.95, 0],
        "castShadows": False}}]))
    x0 = -(panes - 1) * PANE_W / 2
    for k in (0, panes):  # at the posts only: a car crosses anywhere between them
        kids.append(obj("Mullion", [{"type": "MeshRenderer", "fields": {
            "mesh": "box", "materials": ["#5A6478"], "meshScale": [0.12, PANE_H + 0.2, 0.16],
            "meshOffset": [0, (PANE_H + 0.2) / 2, 0]}}],
            transform={"position": [round(x0 - PANE_W / 2 + k * PANE_W, 3), 0, 0]}))
    for k in range(panes):
        kids.append(on_layer(GLASS_LAYER, obj(f"{name}Pane{k + 1}", [
            {"type": "BoxCollider", "fields": {"size": [PANE_W, PANE_H, PANE_T]}},
            {"type": "MeshRenderer", "fields": {"mesh": "box", "materials": ["#A8DCF070"],
                                                "meshScale": [PANE_W, PANE_H, PANE_T], "castShadows": False}},
            {"type": "BreakableGlass", "fields": {
                "slowdownCoefficient": 0.85, "breakByVelocity": True, "breakVelocity": 4,
                "breakByImpulse": True, "breakImpulse": 6000, "paneSize": [PANE_W, PANE_H, PANE_T],
                "shardSetCount": 3, "shardsPerSet": 14, "shardMaterial": "#BFE8F8B8", "shardMass": 0.4,
                "shardLifetime": 5}}],
            tag="Glass",
            transform={"position": [round(x0 + k * PANE_W, 3), 0.1 + PANE_H / 2, 0]})))
    return obj(name, None, kids, transform={"position": [x, 0, z], "rotation": [0, yaw, 0]})


START_CLEAR = 12     # a loop's distance from a start point and the 30 m ahead of it, at least
ZONE_CLEAR = 8       # and from the level table's finish and hazard zones


def seg_dist(p, a, b):
    dx, dz = b[0] - a[0], b[1] - a[1]
    ll = dx * dx + dz * dz
    t = 0 if ll == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dz) / ll))
    return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dz)


def check_clear(n, block, pts):
    """Stops the build when a loop would run through the square, a start or a mission zone."""
    where = f"streets.py TRAFFIC[{n}] (block {block})"
    sides = [(pts[k], pts[(k + 1) % len(pts)]) for k in range(len(pts))]
    if block == (0, 0):
        raise SystemExit(f"{where}: the square is no place for traffic")
    for lv, (name, (x, z, yaw), fin, haz, _) in enumerate(LEVELS, 1):
        ahead = [(x + d * math.sin(math.radians(yaw)), z + d * math.cos(math.radians(yaw))) for d in range(0, 31, 2)]
        for p, clear, what in [(q, START_CLEAR, "start") for q in ahead] + [(fin, ZONE_CLEAR, "finish"),
                                                                              (haz, ZONE_CLEAR, "hazard")]:
            d = min(seg_dist(p, a, b) for a, b in sides)
            if d < clear:
                raise SystemExit(f"{where}: passes {d:.1f} m from level {lv}'s {what} at {p}; keep {clear} m clear")


def build(streets):
    cars, routes = [], []
    for n, (i, j, body, trim, speed, f) in enumerate(TRAFFIC):
        check_clear(n, (i, j), loop_points(i, j))
        car, route = traffic_car(n + 1, (i, j), body, trim, speed, f)
        cars.append(car)
        routes.append(route)
    streets.top.append(obj("Traffic", None, cars + [obj("Routes", None, routes)]))
    streets.top.append(obj("GlassArcades", None, [arcade(*a) for a in ARCADES]))
    streets.car_components.append({"type": "GlassBreaker"})
    # The traffic halts for whatever is tagged "Plyr" in front of it: a sensor the size of each
    # form rides on the car and on the robot (a trigger, so it touches nothing).
    streets.car_children.append(lambda k: obj("TrafficSensor", [{"type": "BoxCollider", "fields": {
        "isTrigger": True, "size": [1.9, 1.2, 4.3], "center": [0, 0.75, 0]}}], tag="Plyr"))
    streets.robot_children.append(lambda k: obj("TrafficSensor", [{"type": "BoxCollider", "fields": {
        "isTrigger": True, "size": [1, 2, 1], "center": [0, 1.1, 0]}}], tag="Plyr"))
