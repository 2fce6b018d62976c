#!/usr/bin/env python3
"""Writes MotoFlip's generated content under assets/ (and the test levels under tests/game/levels).

  python3 tools/contentgen/contentgen.py

Standard library only. The output is committed, so building the game never needs Python;
run this again after changing anything in tools/contentgen/.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from cg import (bike, config, fx, houseads, hud, levels, menuart, objectlevels, platforms, replays, scenes,  # noqa: E402
                skinviews, sprites, testlevels, traplevels, traps)
from cg.common import write_json, write_text  # noqa: E402
from cg.palettes import PALETTES  # noqa: E402


def write_bikes():
    for i in range(len(PALETTES)):
        write_json("assets/Bike/Bike%d.json" % i, bike.bike_prefab(i))
        for path, doc in bike.debris_prefabs(i).items():
            write_json("assets/%s.json" % path, doc)


def write_fx():
    write_json("assets/Fx/Seed.json", fx.seed())
    write_json("assets/Fx/SmokePuff.json", fx.smoke_puff(dark=False))
    write_json("assets/Fx/SmokePuffDark.json", fx.smoke_puff(dark=True))
    write_json("assets/Fx/Boom.json", fx.boom())
    write_json("assets/Fx/Flower.json", fx.flower())
    for path, doc in traps.prefabs().items():
        write_json("assets/%s.json" % path, doc)
    for path, doc in platforms.prefabs().items():
        write_json("assets/%s.json" % path, doc)


def write_levels():
    for make in levels.LEVELS:
        name, doc = make()
        write_json("assets/Level/%s.json" % name, doc)
    from cg.worlds import course
    for path, doc in course.assets().items():
        write_json("assets/%s.json" % path, doc)


def write_skin_views():
    skinviews.write_all(write_json)


def write_scenes():
    write_json("assets/Scenes/Start.json", scenes.start_scene())
    write_json("assets/Scenes/Gameplay.json", scenes.gameplay_scene())
    write_json("assets/UI/FlipText.json", hud.flip_text())
    write_json("assets/%s.json" % houseads.PANEL, houseads.panel())


def write_replays():
    write_json("assets/%s.json" % replays.GHOST, replays.ghost())
    write_json("assets/%s.json" % replays.GHOST_GAP, replays.ghost_gap())
    write_json("assets/%s.json" % replays.OVERLAY, replays.overlay())


def write_config():
    write_json("assets/config/remote_config.json", config.remote_config())


def write_test_levels():
    for name, doc in testlevels.all_levels().items():
        write_json("tests/game/levels/%s.json" % name, doc)
    for name, (doc, script) in traplevels.all_levels().items():
        write_json("tests/game/levels/%s.json" % name, doc)
        write_text("tests/game/levels/%s.script" % name, script)
    for name, (doc, script) in objectlevels.all_levels().items():
        write_json("tests/game/levels/%s.json" % name, doc)
        write_text("tests/game/levels/%s.script" % name, script)


def main():
    sprites.write_all(force="--images" in sys.argv)
    menuart.write_all(force="--images" in sys.argv)
    write_fx()
    write_bikes()
    write_skin_views()
    write_levels()
    write_scenes()
    write_replays()
    write_test_levels()
    write_config()


if __name__ == "__main__":
    main()
