#!/usr/bin/env python3
"""Preview scenes for looking at content while making it (not shipped).

  python3 tools/contentgen/preview.py bikes      # writes /tmp/cpreview/Scenes/Start.json
  motoflip --assets /tmp/cpreview --screenshot /tmp/bikes.png --frames 5

The preview folder links the real asset folders, so only the start scene differs.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from cg import bike, common  # noqa: E402
from cg.common import comp, gradient, obj  # noqa: E402

OUT = "/tmp/cpreview"


def link_assets():
    os.makedirs(os.path.join(OUT, "Scenes"), exist_ok=True)
    for name in os.listdir(common.ASSETS):
        if name == "Scenes":
            continue
        dst = os.path.join(OUT, name)
        if not os.path.lexists(dst):
            os.symlink(os.path.join(common.ASSETS, name), dst)


def camera(x, y, size):
    return obj("Camera", [comp("Camera", orthographicSize=size, background="#87c5ea", main=True)], position=[x, y])


def sky():
    return obj("Sky", [gradient([1, 1], "#cfeaf7", "#5aa8e0", -1000, fill_view=True)])


def bikes_scene(first, count, columns):
    objs = [camera(0, 0, 4.2), sky()]
    for k in range(count):
        i = first + k
        x = (k % columns - (columns - 1) / 2) * 3.1
        y = 1.6 - (k // columns) * 3.0
        look = bike.look_only(i)
        look["position"] = [x, y]
        objs.append(look)
    return {"objects": objs}


def main():
    link_assets()
    what = sys.argv[1] if len(sys.argv) > 1 else "bikes"
    if what == "bikes":
        first = int(sys.argv[2]) if len(sys.argv) > 2 else 0
        doc = bikes_scene(first, 6, 3)
    elif what == "one":
        look = bike.look_only(int(sys.argv[2]))
        doc = {"objects": [camera(0, 0.2, 1.25), sky(), look]}
    elif what == "debris":
        i = int(sys.argv[2])
        objs = [camera(0, 0.2, 2.6), sky()]
        for k, (path, doc) in enumerate(bike.debris_prefabs(i).items()):
            doc = dict(doc)
            doc["components"] = []  # no physics, no fading: just the look
            doc["position"] = [(k % 3 - 1) * 2.6, 1.0 - (k // 3) * 2.4]
            objs.append(doc)
        doc = {"objects": objs}
    elif what == "scene":
        with open(sys.argv[2], encoding="utf-8") as f:
            doc = json.load(f)
    else:
        raise SystemExit("unknown preview " + what)
    with open(os.path.join(OUT, "Scenes", "Start.json"), "w", encoding="utf-8") as f:
        json.dump(common.rnd(doc), f, indent=1)


if __name__ == "__main__":
    main()
