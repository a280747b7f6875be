# The district's landmarks and the levels' start points, from content/city.json (the file
# CityBuilder is compiled from), for every scene generator that places things in the city.
import json
import os

_PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "city.json")
with open(_PATH) as _f:
    CITY = json.load(_f)

GRID = CITY["grid"]
BLOCK_PITCH = GRID["blockPitch"]
STREET_WIDTH = GRID["streetWidth"]


def landmark(name):
    """A landmark's (x, z) on the ground."""
    x, _, z = CITY["landmarks"][name]
    return x, z


def start(level):
    """Level n's start point (x, z, yaw)."""
    s = CITY["starts"][level - 1]
    return s["at"][0], s["at"][2], s["yaw"]
