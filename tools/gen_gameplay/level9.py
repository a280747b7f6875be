# Level 9, "Shift war": two enemy robots up the street change into cars whenever the player
# does (the transformation swaps every opponent to the player's form). The forms die apart, so
# each opponent has to be beaten twice: its car shot to a wreck with the car form's gun (FIRE),
# its robot punched down on foot. The stage behaviour counts both, reveals the finish once all
# four forms are down, and loses the level when the enemy cars' shots wreck the player's car.
from common import (BRA, CAR_FORMS, GAME_CONTROLLER, WRECK_REASON, PLAYER_ROOTS, SHOOT, TC, button, label, mesh,
                    attacker_marker, slider_bar, wreck_smoke)
from scene_builders import bind, img, key, obj, ref, rt, txt

# Opponents (x, z of the robot; colours). Both wait up the street north of the start, one a
# little to each side, so their cars come at the player's car from just either side of dead ahead.
OPPONENTS = [
    ("Striker", (120, -160), "#8A2A2A", "#1E1F26"),
    ("Breaker", (134, -160), "#2A5A8A", "#1E1F26"),
]
FINISH = (120, -178)
HAZARD = (146, -200)
SHELL = "CarFormShell"       # the car form's projectile (written by gen.py); the enemy cars fire it too
ENEMY_CAR_SPEED = 9
ENEMY_CAR_TURN = 2.5


def enemy_robot(name, pos, body, trim):
    return obj(f"{name}Robot", [
        {"type": "CharacterController", "fields": {"height": 2.2, "radius": 0.5, "center": [0, 1.1, 0]}},
        {"type": "PrimitiveModel", "fields": {"kind": "Robot", "bodyColor": body, "trimColor": trim}},
        {"type": "Animator", "fields": {"controller": "EnemyRobot"}},
        {"type": "MinimapMarker", "fields": {"icon": "marker", "color": "#FF4A3A", "size": 0.07}},
        {"type": "EnemyAI", "fields": {"Speed": 3, "RotationDamping": 4}}],
        tag="Enemy", transform={"position": [pos[0], 0.02, pos[1]], "rotation": [0, 180, 0]})


def enemy_car(name, pos, body, trim, health_bar, objective, next_marker):
    """carAi's layout: child 0 the body (blackened on death), 1 the wreck's smoke (shown on
    death), 2 the gun with its muzzle as child 0."""
    smoke = wreck_smoke()
    gun = obj("Gun", [mesh("box", "#1C1E24", (0.5, 0.26, 0.6))], [
        obj("Muzzle", None, transform={"position": [0, 0, 0.55]}),
        obj("Barrel", [mesh("cylinder", "#15171C", (0.12, 0.35, 0.12))],
            transform={"position": [0, 0, 0.4], "rotation": [90, 0, 0]})],
        transform={"position": [0, 0.85, 2.1]})
    wheels = [obj(w, [mesh("wheel", "#0D0D0D", (0.7, 0.7, 0.7))], transform={"position": [x, 0.35, z]})
              for w, x, z in [("WheelFL", -0.9, 1.3), ("WheelFR", 0.9, 1.3), ("WheelRL", -0.9, -1.3),
                              ("WheelRR", 0.9, -1.3)]]
    body_obj = obj("Body", [mesh("box", body, (1.8, 0.6, 4.0), (0, 0.6, 0))], [
        obj("Cabin", [mesh("box", trim, (1.6, 0.5, 2.0))], transform={"position": [0, 1.15, -0.2]}),
        obj("Spikes", [mesh("box", "#C8C8C8", (1.9, 0.12, 0.3))], transform={"position": [0, 0.5, 2.05]}),
        obj("Stripe", [mesh("box", "#E8E8E8", (0.3, 0.02, 4.02), (0, 0.91, 0))]),
    ] + wheels)
    return obj(f"{name}Car", [
        {"type": "BoxCollider", "fields": {"size": [1.8, 1.2, 4.2], "center": [0, 0.8, 0]}},
        {"type": "AudioSource", "fields": {"clip": "shot", "playOnAwake": False, "volume": 0.7}},
        {"type": "MinimapMarker", "fields": {"icon": "marker", "color": "#FF4A3A", "size": 0.08}},
        {"type": "carAi", "fields": {
            # Aimed at the first character; the stage points it at whoever is played.
            "Player": ref(PLAYER_ROOTS[0]), "Distance": 1000, "RotationDamping": ENEMY_CAR_TURN,
            "Speed": ENEMY_CAR_SPEED, "torpedoPrefab": {"template": SHELL}, "triggerforbutton": ref(smoke),
            "HitClip": "shot", "health": ref(health_bar, "Slider"), "Objective": ref(objective),
            "mmicon": ref(next_marker, "MinimapMarker")}}],
        [body_obj, smoke, gun], tag="EnemyCars", active=False,
        transform={"position": [pos[0], 0.02, pos[1]], "rotation": [0, 180, 0]})


def mission(lv):
    robots, cars, bars = [], [], []
    objective = key()
    finish_zone = lv.finish_zone(FINISH)
    # A wrecked car shows the next objective's marker: the finish's (drawn once it is revealed).
    finish_marker = finish_zone["children"][0]
    for k, (name, pos, body, trim) in enumerate(OPPONENTS):
        box, bar = slider_bar(f"{name}Health", name.upper(), (16, -152 - 34 * k), 600, 600, "#E04A3A")
        bars.append(box)
        robot = enemy_robot(name, pos, body, trim)
        car = enemy_car(name, pos, body, trim, bar, objective, finish_marker)
        robots.append(robot)
        cars.append(car)
        lv.opponents.append((robot, car))

    # The player's car forms keep their health here; its bar is this level's.
    health_box, health = slider_bar("CarHealth", "CAR", (16, -116), 100, 100, "#4FD08A")
    lv.car_components.append({"type": "CarScript", "fields": {"sd": ref(health, "Slider")}})
    lv.engines += CAR_FORMS

    # Fires as it goes down; the stage fires again while it stays held.
    fire = obj("Fire", [rt((-176, 172), (120, 100), **BRA), img("#D23A2AF0"),
                        {"type": "HoldButton", "fields": {"onPress": [bind(SHOOT, "Shoot")], "showsAction": "fire"}}],
               [label("Label", "FIRE", (0, 10), (120, 60), 28),
                label("Key", "[{fire}]", (0, -26), (120, 30), 16, "#FFD0C8")], active=False)
    wrecked = obj("Wrecked", [rt((0, -160), (420, 64), **TC), img("#0E1626F0")], [
        obj("Accent", [rt((0, 29), (420, 6)), img("#FFD040", False)]),
        label("Text", "ENEMY CAR WRECKED", (-60, -2), (280, 40), 22, "#FFD040"),
        button("Ok", "OK", "okbtn", pos=(150, -2), size=(90, 44), color="#2FA35A", target=cars[0], fsize=20,
               focus_while_playing=True)],
        key=objective, active=False)
    status = obj("Status", [rt((0, -18), (620, 28)), txt("ROBOTS DOWN 0/2     CARS WRECKED 0/2", 18, "#D6E2F5")])
    hint = obj("Hint", [rt((0, -70), (640, 76), **TC), img("#0B1220E6", False)], [
        obj("Accent", [rt((0, 35), (640, 6)), img("#FF8A5A", False)]),
        label("Title", "SHIFT WAR", (0, 12), (620, 32), 24, "#FF8A5A"),
        status])
    finish_hint = obj("FinishHint", [rt((0, -150), (640, 44), **TC), img("#0B1220E6", False)], [
        label("Text", "Both forms beaten: the green flag up the street is yours", (0, 0), (620, 44), 20,
              "#40E080")])
    finish = obj("FinishStage", None, [finish_zone, obj("Hud", [rt(), {
        "type": "Canvas", "fields": {"sortingOrder": 3}}], [finish_hint])], active=False)

    stage = obj("Stage", [{"type": "BothFormsStage", "fields": {
        "robots": [ref(r, "EnemyAI") for r in robots],
        "cars": [ref(c, "carAi") for c in cars],
        "playerCars": [ref(c, "CarScript") for c in CAR_FORMS],
        "reveal": [ref(finish)], "carOnly": [ref(fire)],
        "onLost": bind(GAME_CONTROLLER, "LoseBecause", WRECK_REASON), "onFire": bind(SHOOT, "Shoot"),
        "fireButton": ref(fire),
        "status": ref(status, "Text")}}])
    hud = obj("Hud", [rt(), {"type": "Canvas", "fields": {"sortingOrder": 2}}],
              [hint, health_box] + bars + [fire, wrecked, attacker_marker(CAR_FORMS)])
    return [stage, hud, finish, lv.hazard_zone(HAZARD)] + robots + cars
