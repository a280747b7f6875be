# What every level shares on the streets (traffic, glass arcades). build(streets) fills the lists.
from common import *  # noqa: F401,F403


def build(streets):
    pass
