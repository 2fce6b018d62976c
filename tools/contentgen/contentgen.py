#!/usr/bin/env python3
"""Writes MotoFlip's generated content under assets/ (and the test levels under tests/game/levels).

  python3 tools/contentgen/contentgen.py

Standard library only. The output is committed, so building the game never needs Python;
run this again after changing anything in tools/contentgen/.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from cg import bike, fx  # noqa: E402
from cg.common import write_json  # noqa: E402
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


def main():
    write_fx()
    write_bikes()


if __name__ == "__main__":
    main()
