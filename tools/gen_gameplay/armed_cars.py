# The pieces the armed-car levels share (levels 2 and 6): the hand-built car body, the car's
# physics and drivers, the projectile and its blast templates, the enemy car that hunts the
# player's car, and the on-screen hints, buttons, panels and camera those levels use.
from common import BRA, CAR_CAMERA_CLIP, CENTER, FULL, ROOT, TC, button, label, mesh, wreck_smoke
from scene_builders import bind, img, obj, ref, rt, write

FORM_CAM = {"fieldOfView": 60, "farClipPlane": 1400, "backgroundColor": "#9CC3E6", "depth": 1}
PROJECTILE = "CarTorpedo"
BLAST = "CarTorpedoBlast"


def car_body(body, trim, extras=()):
    """Child 0 of a combat car: the body whose renderer turns black when the car is destroyed,
    with its cabin, wheels, lamps and any extra parts (guns) under it."""
    kids = [obj("Cabin", [mesh("box", trim, (1.6, 0.5, 2.0))], transform={"position": [0, 1.15, -0.2]})]
    for name, x, z in [("WheelFL", -0.9, 1.3), ("WheelFR", 0.9, 1.3), ("WheelRL", -0.9, -1.3), ("WheelRR", 0.9, -1.3)]:
        kids.append(obj(name, [mesh("wheel", "#0D0D0D", (0.7, 0.7, 0.7))], transform={"position": [x, 0.35, z]}))
    for x in (-0.6, 0.6):
        kids.append(obj("Lamp", [mesh("box", "#FFF4C0", (0.36, 0.14, 0.06), shadows=False)],
                        transform={"position": [x, 0.72, 2.01]}))
    kids += list(extras)
    return obj("Body", [mesh("box", body, (1.8, 0.6, 4.0), (0, 0.6, 0))], kids)


def barrel(x, y, z, color="#2A2E36", length=1.5):
    return obj("Barrel", [mesh("cylinder", color, (0.16, length / 2, 0.16))],
               transform={"position": [x, y, z], "rotation": [90, 0, 0]})


def hint(text, color="#FFE08A", y=-78, opaque=False):
    # An opaque one covers an earlier hint in the same place.
    return obj("Hint", [rt((0, y), (560, 40), **TC), img("#0B1220" if opaque else "#0B1220B0", False)],
               [label("Text", text, (0, 0), (560, 40), 20, color)])


def canvas(name, kids, order=2, active=True, key=None):
    return obj(name, [rt((0, 0), (0, 0), **FULL), {"type": "Canvas", "fields": {"sortingOrder": order}}], kids,
               key=key, active=active)


def info_panel(name, title, lines, ok_target, ok_method, color="#FFD040", key=None):
    """A small card in the middle of the screen with an OK button calling ok_method on ok_target; inactive."""
    kids = [label("Title", title, (0, 70), (460, 48), 30, color)]
    y = 22
    for t in lines:
        kids.append(label("Text", t, (0, y), (440, 32), 20, "#D6E2F5"))
        y -= 32
    kids.append(button("Ok", "OK", ok_method, pos=(0, -74), size=(160, 52), color="#2FA35A", target=ok_target,
                       focus_while_playing=True))
    return obj(name, [rt((0, 40), (480, 220), **CENTER), img("#0E1626F0")],
               [obj("Accent", [rt((0, 107), (480, 6)), img(color, False)])] + kids, key=key, active=False)


def fire_button(car, key=None):
    """The FIRE button: calls the car's Shoot as it goes down (its CarShooting takes the button as
    ShootButton, and fires again while it stays held)."""
    return obj("Fire", [rt((-186, 176), (150, 104), **BRA), img("#D23A2AF0"),
                        {"type": "HoldButton", "fields": {"onPress": [bind(car, "Shoot")], "showsAction": "fire"}},
                        {"type": "AudioSource", "fields": {"clip": "shot", "playOnAwake": False, "volume": 0.8}}],
               [label("Label", "FIRE", (0, 12), (150, 50), 30), label("Key", "[{fire}]", (0, -28), (150, 30), 17,
                                                                         "#FFD0C8")], key=key)


def enter_button(trigger, key=None):
    """The GET IN button of a car trigger (the car itself or the bay round it)."""
    return button("EnterCar", "GET IN", "oncarbuttonclick", pos=(0, 150), size=(220, 80), color="#F2C230",
                  textColor="#14161C", fsize=28, target=trigger, key=key, active=False, amin=(0.5, 0),
                  amax=(0.5, 0), pivot=(0.5, 0))


def car_camera(car, key=None, name="ArmedCarCamera"):
    return obj(name, [{"type": "Camera", "fields": FORM_CAM},
                      {"type": "ThirdPersonCamera", "fields": {
                          "target": ref(car), "height": 1.7, "distance": 8, "maxDistance": 10,
                          "pitch": 11, "recenterDelay": 0, "recenterSpeed": 160, **CAR_CAMERA_CLIP}}], key=key,
               active=False)


def drivers(car):
    """The driving form of each player: what the car trigger shows on entering. Each hands the
    car's controller the on-screen pedals and wheel while it is active."""
    return [obj(f"Driver{k + 1}", [{"type": "CarInputStage", "fields": {"car": ref(car, "CarController")}}],
                active=False) for k in range(4)]


def car_physics():
    return [
        {"type": "Rigidbody", "fields": {"mass": 1200, "centerOfMass": [0, 0.1, 0]}},
        {"type": "BoxCollider", "fields": {"size": [1.8, 1.2, 4.2], "center": [0, 0.85, 0]}},
        {"type": "CarController", "fields": {"topSpeed": 110, "engineTorque": 420}},
        # Cars the player takes smash the glass arcades like the character's own car.
        {"type": "GlassBreaker"},
    ]


def enemy_car(name, pos, yaw, target, bar, objective, reveal, next_marker, extra_kids=(),
              marker_name="Item[Button](Clone)", speed=9, damping=1.6, body="#3A3F4E", trim="#B02A2A", key=None):
    """An enemy car hunting `target`: child 0 the body, child 1 its minimap marker, child 2 the gun
    (child 0 the muzzle), then what the level adds (its wreck's marker, a zone the wreck reveals),
    and last the wreck's smoke. Its wreck shows `objective` and `reveal` and points the minimap at
    `next_marker`."""
    smoke = wreck_smoke()
    # The gun sits in the grille, at the height of a car's flank, so its shots meet the target.
    gun = obj("Gun", [mesh("box", "#22252C", (0.7, 0.3, 0.3))],
              [obj("Muzzle", None, transform={"position": [0, 0, 0.7]}),
               barrel(0, 0, 0.35, "#15171C", 0.7)],
              transform={"position": [0, 0.95, 2.05]})
    marker = obj(marker_name, [{"type": "MinimapMarker", "fields": {"icon": "marker", "color": "#FF3B30",
                                                                    "size": 0.08}}])
    return obj(name, [
        {"type": "BoxCollider", "fields": {"size": [1.8, 1.2, 4.2], "center": [0, 0.8, 0]}},
        {"type": "AudioSource", "fields": {"clip": "shot", "playOnAwake": False, "volume": 0.7}},
        {"type": "carAi", "fields": {
            "Player": ref(target), "Distance": 1000, "RotationDamping": damping, "Speed": speed,
            "torpedoPrefab": {"template": PROJECTILE}, "triggerforbutton": ref(reveal), "HitClip": "shot",
            "health": ref(bar, "Slider"), "Objective": ref(objective),
            "mmicon": ref(next_marker, "MinimapMarker"), "smoke": ref(smoke)}}],
        [car_body(body, trim, [obj("Spikes", [mesh("box", "#B02A2A", (1.9, 0.12, 0.3))],
                                   transform={"position": [0, 0.55, 2.1]})]), marker, gun] + list(extra_kids) + [smoke],
        key=key, tag="EnemyCars", transform={"position": [pos[0], 0.02, pos[1]], "rotation": [0, yaw, 0]})


def wreck_marker(key=None):
    return obj("WreckMarker", [{"type": "MinimapMarker", "fields": {"icon": "marker", "color": "#202020",
                                                                    "size": 0.07, "shown": False}}], key=key)


_written = []


def write_templates():
    """The projectile of the armed cars and the enemy cars, and the blast it leaves (once a run)."""
    if _written:
        return
    _written.append(True)
    projectile = {"object": obj(PROJECTILE, [
        {"type": "Rigidbody", "fields": {"mass": 0.1, "useGravity": False}},
        {"type": "Mover", "fields": {"speed": 80}},
        {"type": "TorpedoController", "fields": {"damageValue": 10, "explosionPrefab": {"template": BLAST}}},
        # A shot that hits nothing is gone after 200 m.
        {"type": "DestroyByTime", "fields": {"lifeTime": 2.5}},
        mesh("sphere", "#FFC040", (0.22, 0.22, 0.9), shadows=False),
        {"type": "Light", "fields": {"type": "Point", "color": "#FFB040", "intensity": 2, "range": 5}}])}
    blast = {"object": obj(BLAST, [
        {"type": "ParticleSystem", "fields": {"duration": 0.5, "looping": False, "startLifetime": 0.45,
                                              "startSpeed": 6, "startSize": 0.45, "startColor": "#FF9A30",
                                              "rateOverTime": 0, "burstCount": 18, "shapeAngle": 80,
                                              "maxParticles": 18, "gravityModifier": 0.4}},
        {"type": "Light", "fields": {"type": "Point", "color": "#FF7A20", "intensity": 3, "range": 7}},
        {"type": "AudioSource", "fields": {"clip": "hit", "playOnAwake": True, "volume": 0.6}},
        {"type": "DestroyByTime", "fields": {"lifeTime": 0.6}}])}
    for name, t in ((PROJECTILE, projectile), (BLAST, blast)):
        write(ROOT, f"content/templates/{name}.json", t)
