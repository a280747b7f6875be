# Level 3, "Ambulance run": the robot walks west from the start into the car park and takes the
# ambulance waiting there, parks it in the pickup bay (the yellow one in the southern row), waits
# while the crew loads the patient, then drives to the hospital and parks in its bay; the crew
# carries the patient in and the level is won. Timed; the burning fuel on the street south of
# the start loses the level too.
from city import landmark
from rescue import Place, rescue

PICKUP = (*landmark("parkingPickupBay"), 180)  # nose in to the south, the doors to the aisle


def mission(lv):
    place = Place(stand=(-130, -84, -90), pickup=PICKUP, crew_from=(-157, -72),
                  stand_hint="Walk to the ambulance ahead and get in",
                  pickup_hint="Park in the pickup bay: on the green and yellow pads")
    return rescue(lv, place) + [lv.hazard_zone()]
