"""The rider: the bone objects of the rider skeleton (assets/Anim/Rider.json) with this skin's
drawn parts. The skeleton finds bones by name below its object and then builds no parts of its
own, so every skin dresses the same animated skeleton differently.
"""
import json
import math
import os

from .common import ASSETS, arc, circle, inked, line, obj, poly, rect, rrect, shade, v_add, v_rot

SKELETON = "Anim/Rider"

# Sorting orders: the far leg sits behind the bike, everything else in front of it.
ORDER_FAR_LEG = 14
ORDER_HIP = 21
ORDER_THIGH = 22
ORDER_SHIN = 23
ORDER_TORSO = 24
ORDER_ARM = 26
ORDER_HEAD = 28


def load_bones():
    with open(os.path.join(ASSETS, SKELETON + ".json"), encoding="utf-8") as f:
        data = json.load(f)
    return data["bones"]


def bone_length(bones, parent, child, fallback):
    """How far the child bone sits from its parent (what a limb part must span)."""
    for b in bones:
        if b["name"] == child and b.get("parent") == parent:
            return math.hypot(*b["position"])
    return fallback


def set_up_pose(bones):
    """World position and rotation of every bone in the skeleton's object space (set-up pose)."""
    pose = {}
    for b in bones:
        parent = b.get("parent") or ""
        if parent:
            ppos, prot = pose[parent]
            pos = v_add(ppos, v_rot(tuple(b["position"]), prot))
            rot = prot + b.get("rotation", 0)
        else:
            pos, rot = tuple(b["position"]), b.get("rotation", 0)
        pose[b["name"]] = (pos, rot)
    return pose


def key_points(bones):
    """Where the rider's hands, feet, seat and head are at rest (skeleton object space)."""
    pose = set_up_pose(bones)
    thigh = bone_length(bones, "thigh", "shin", 0.36)
    arm = bone_length(bones, "upperArm", "foreArm", 0.28)

    def tip(name, length):
        pos, rot = pose[name]
        return v_add(pos, v_rot((0, -length), rot))

    return {
        "hip": pose["hip"][0],
        "knee": pose["shin"][0],
        "foot": tip("shin", thigh),
        "elbow": pose["foreArm"][0],
        "hand": tip("foreArm", arm),
        "head": pose["head"][0],
        "shoulder": pose["upperArm"][0],
    }


def _limb(name, length, width, color, order, extra=None):
    parts = [obj("part", [inked(rrect((width, length + width * 0.3), width * 0.5, color, order, pivot=(0.5, 1),
                                      offset=(0, width * 0.15)))])]
    return parts + (extra or [])


def _helmet(p):
    h, h2, visor = p["helmet"], p["helmet2"], p["visor"]
    dark = "#1b1c20"
    o = ORDER_HEAD
    band_outer = arc((0, 0.15), 0.176, 35, 150, 10)
    band_inner = arc((0, 0.15), 0.118, 150, 35, 10)
    return [
        obj("neck", [rrect((0.1, 0.12), 0.04, dark, o - 1, offset=(0, 0.03))]),
        obj("shell", [inked(circle(0.175, h, o, offset=(0, 0.15)))]),
        obj("chin", [inked(poly([(0.02, 0.01), (0.17, -0.02), (0.235, 0.05), (0.225, 0.11), (0.1, 0.115)], h, o))]),
        obj("chinTrim", [line([(0.05, 0.0), (0.17, -0.015), (0.228, 0.05)], 0.025, h2, o + 1)]),
        obj("stripe", [poly(band_outer + band_inner, h2, o + 1)]),
        obj("strap", [poly([(-0.17, 0.1), (0.08, 0.12), (0.08, 0.18), (-0.175, 0.16)], dark, o + 1)]),
        obj("goggles", [rrect((0.16, 0.095), 0.035, dark, o + 2, offset=(0.135, 0.15))]),
        obj("lens", [rrect((0.125, 0.066), 0.028, visor, o + 3, offset=(0.145, 0.15))]),
        obj("glare", [rrect((0.05, 0.018), 0.009, "#ffffff99", o + 4, offset=(0.13, 0.168))]),
        obj("peak", [inked(poly([(-0.02, 0.3), (0.2, 0.3), (0.33, 0.255), (0.32, 0.225), (0.12, 0.245)], h2, o + 2))]),
    ]


def _torso(p, height):
    s, s2 = p["suit"], p["suit2"]
    o = ORDER_TORSO
    k = height / 0.56
    body = [(-0.13, 0.0), (0.11, 0.0), (0.15, 0.22), (0.16, 0.42), (0.1, 0.58), (-0.08, 0.6), (-0.17, 0.46),
            (-0.16, 0.2)]
    band = [(-0.165, 0.3), (0.155, 0.36), (0.16, 0.44), (-0.17, 0.39)]
    side = [(-0.12, 0.02), (-0.05, 0.02), (-0.09, 0.28), (-0.155, 0.26)]
    sc = lambda pts: [(x, y * k) for x, y in pts]
    return [
        obj("jersey", [inked(poly(sc(body), s, o))]),
        obj("band", [poly(sc(band), s2, o + 1)]),
        obj("panel", [poly(sc(side), shade(s, 0.8), o + 1)]),
        obj("collar", [rrect((0.17, 0.06), 0.03, s2, o + 1, offset=(0.01, 0.575 * k))]),
        obj("belt", [rrect((0.27, 0.07), 0.03, shade(p["pants"], 0.8), o + 1, offset=(-0.01, 0.035))]),
    ]


def bone_objects(p, bones):
    """The rider's bone tree (same names and nesting as the skeleton) dressed in palette `p`."""
    thigh_len = bone_length(bones, "thigh", "shin", 0.36)
    shin_len = thigh_len
    upper_len = bone_length(bones, "upperArm", "foreArm", 0.28)
    fore_len = upper_len
    torso_len = bone_length(bones, "torso", "head", 0.6) * 0.93
    far = 0.7

    def boot(color, order):
        return [
            obj("boot", [rrect((0.15, shin_len * 0.62), 0.05, color, order, pivot=(0.5, 0),
                               offset=(0, -shin_len - 0.02))]),
            obj("buckles", [rect((0.155, 0.025), shade(color, 1.35), order, offset=(0, -shin_len * 0.62)),
                            rect((0.155, 0.025), shade(color, 1.35), order, offset=(0, -shin_len * 0.8))]),
            obj("toe", [rrect((0.23, 0.1), 0.045, color, order, offset=(0.06, -shin_len - 0.02))]),
            obj("sole", [rrect((0.25, 0.04), 0.015, "#141416", order, offset=(0.065, -shin_len - 0.07))]),
        ]

    pants, boots = p["pants"], p["boots"]
    tree = {
        "hip": [obj("part", [inked(circle(0.125, pants, ORDER_HIP))])],
        "thighBack": _limb("thighBack", thigh_len, 0.15, shade(pants, far), ORDER_FAR_LEG),
        "shinBack": _limb("shinBack", shin_len * 0.45, 0.13, shade(pants, far), ORDER_FAR_LEG,
                          boot(shade(boots, far), ORDER_FAR_LEG)),
        "thigh": _limb("thigh", thigh_len, 0.165, pants, ORDER_THIGH, [
            obj("stripe", [rrect((0.04, thigh_len * 0.8), 0.02, p["pants2"], ORDER_THIGH,
                                 offset=(0.035, -thigh_len * 0.5))]),
            obj("kneePad", [circle(0.075, shade(pants, 0.82), ORDER_THIGH, offset=(0, -thigh_len))]),
        ]),
        "shin": _limb("shin", shin_len * 0.45, 0.14, pants, ORDER_SHIN, boot(boots, ORDER_SHIN)),
        "torso": _torso(p, torso_len),
        "head": _helmet(p),
        "upperArm": _limb("upperArm", upper_len, 0.125, p["suit"], ORDER_ARM, [
            obj("elbow", [circle(0.06, p["suit2"], ORDER_ARM, offset=(0, -upper_len))]),
        ]),
        "foreArm": _limb("foreArm", fore_len * 0.85, 0.11, p["suit"], ORDER_ARM, [
            obj("cuff", [rrect((0.12, 0.05), 0.02, p["suit2"], ORDER_ARM, offset=(0, -fore_len * 0.78))]),
            obj("glove", [circle(0.062, p["gloves"], ORDER_ARM + 1, offset=(0, -fore_len))]),
        ]),
    }
    made = {}
    roots = []
    for b in bones:
        name = b["name"]
        o = obj(name, position=b["position"], rotation=b.get("rotation", 0) or None,
                children=list(tree.get(name, [])))
        made[name] = o
        parent = b.get("parent") or ""
        if parent:
            made[parent].setdefault("children", []).append(o)
        else:
            roots.append(o)
    return roots, made
