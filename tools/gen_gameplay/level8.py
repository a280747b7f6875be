# Level 8, "Glass district": the robot starts in the crossing the four glass arcades close off,
# takes the ambulance parked there and smashes through the northern arcade to the patient's bay
# on the kerb beyond it, then drives to the hospital and parks. The burning fuel down the western
# street loses the level.
from rescue import KERB_VIEW, Place, rescue


def mission(lv):
    place = Place(stand=(-197.2, -190, 0), pickup=(-194.6, -140, 0), crew_from=(-190.6, -131),
                  stand_hint="Walk to the ambulance ahead and get in",
                  pickup_hint="Smash through the glass arcade to the patient's yellow bay",
                  painted=False, pickup_view=KERB_VIEW)
    return rescue(lv, place) + [lv.hazard_zone()]
