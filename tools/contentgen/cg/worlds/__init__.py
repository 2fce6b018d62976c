"""The shipped levels in four worlds of ten, each with its own look; a world module lists its levels
in play order (LEVELS: functions that return the level's name and document)."""
from . import w1, w2, w3, w4

WORLDS = [w1, w2, w3, w4]
