# Level 3, "Ambulance run": the robot walks west from the start into the car park and takes the
# ambulance waiting there facing the pickup bay (the yellow one near the east end of the southern
# row), drives straight in and parks, waits
# while the crew loads the patient, then drives to the hospital and parks in its bay; the crew
# carries the patient in and the level is won. Timed; the burning fuel on the street south of
# the start loses the level too.
from city import landmark
from rescue import Place, rescue

PICKUP = (*landmark("parkingPickupBay"), 180)  # nose in to the south, the doors to the aisle


def mission(lv):
    # The ambulance waits in the aisle facing the bay: a straight run of ten metres into it, clear
    # of the lamp row behind.
    place = Place(stand=(PICKUP[0], -84.5, 180), pickup=PICKUP, crew_from=(PICKUP[0] + 3, -72),
                  stand_hint="Walk to the ambulance ahead and get in",
                  pickup_hint="Park in the pickup bay: on the green and yellow pads")
    return rescue(lv, place) + [lv.hazard_zone()]
