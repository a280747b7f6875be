# Level 7, "Rush hour": the ambulance run of level 3 through dense traffic. The robot takes the
# ambulance waiting ahead of the start, picks the patient up at a bay on the kerb of the street
# east of there (the crew crosses the busy street with the stretcher: the traffic halts for it),
# and drives to the hospital. Traffic cars halt for the ambulance, for the crew and for each
# other; crashing into the city drains the ambulance's power, and an empty bar loses the level.
# Timed.
from rescue import REAR_VIEW, Place, rescue
from scene_builders import obj
from streets import traffic_car

# Loops round the blocks on the way (block, body, trim, speed, where on the loop it starts):
# along the pickup's street both ways, and along the avenue to the hospital. None runs the kerb
# lane the pickup bay lies in: a car there halts in the bay for an ambulance trying to park in it.
TRAFFIC = [
    ((-1, 2), "#D35400", "#2A2420", 7.5, 0.02),
    ((-1, 2), "#2C3E50", "#1C2230", 8.0, 0.30),
    ((0, 1), "#F1C40F", "#2A2A2A", 8.0, 0.62),
    ((1, 1), "#1ABC9C", "#1C2A28", 8.0, 0.08),
    ((1, 1), "#9B59B6", "#221E2A", 7.5, 0.55),
    ((1, 0), "#E74C3C", "#23262E", 9.0, 0.92),
]


def mission(lv):
    place = Place(stand=(-190, 117.2, 90), pickup=(-80, 114.6, 90), crew_from=(-84, 128.5),
                  stand_hint="Walk to the ambulance ahead and get in",
                  pickup_hint="The patient is up the street: park in the yellow bay by the kerb",
                  power=True, painted=False, pickup_view=REAR_VIEW)
    cars, routes = [], []
    for n, (block, body, trim, speed, f) in enumerate(TRAFFIC):
        car, route = traffic_car(71 + n, block, body, trim, speed, f)  # names apart from the streets' own
        cars.append(car)
        routes.append(route)
    return rescue(lv, place) + [obj("RushHour", None, cars + [obj("Routes", None, routes)])]
