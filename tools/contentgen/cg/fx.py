"""Effects shared by every bike: the dust puff, exhaust smoke and the explosion."""
import math

from .common import alpha, circle, comp, obj, poly, shade

O_SMOKE = 9      # behind the bike
O_DUST = 31      # in front of the back wheel
O_BOOM = 45      # over everything in the world


def life(**fields):
    return comp("FxLife", **fields)


def seed():
    """One dust puff: a few soft blobs that billow back and up and fade."""
    blobs = [((0.0, 0.0), 0.22, "#c9ad84"), ((-0.16, 0.08), 0.17, "#d8c09a"), ((0.14, 0.1), 0.15, "#bfa175"),
             ((-0.05, 0.16), 0.13, "#e3d0ae")]
    children = [obj("blob%d" % i, [circle(r, alpha(c, 0.85), O_DUST, offset=off)]) for i, (off, r, c) in
                enumerate(blobs)]
    return obj("Seed", [life(life=0.7, fadeOut=0.45, scaleFrom=0.45, scaleTo=1.5, velocity=[-1.6, 0.9],
                             acceleration=[1.2, -0.6], spread=0.35)], children)


def smoke_puff(dark):
    """One exhaust puff (the emitters on the bike spawn these)."""
    c = "#9a9ea6" if dark else "#c8ccd2"
    return obj("SmokePuff", [life(life=0.85 if dark else 0.7, fadeIn=0.05, fadeOut=0.6,
                                  scaleFrom=0.4, scaleTo=2.0 if dark else 1.4,
                                  velocity=[-0.6, 0.8], acceleration=[0.3, 0.5], spin=40, spread=0.4)],
               [obj("puff", [circle(0.15, alpha(c, 0.45 if dark else 0.35), O_SMOKE),
                             circle(0.1, alpha(shade(c, 1.15), 0.4), O_SMOKE, offset=(0.08, 0.06))])])


def boom():
    """The explosion at a death: a flash, a fireball, smoke and sparks, about a second and a half."""
    kids = [
        obj("flash", [circle(0.6, "#fff6c8e0", O_BOOM + 3), life(life=0.25, fadeOut=0.2, scaleFrom=0.5, scaleTo=3.2)]),
    ]
    fire = [("#ff9a1c", 0.55, (0.0, 0.0), 0.55), ("#ffcf3a", 0.42, (0.25, 0.2), 0.45),
            ("#ff6a14", 0.45, (-0.3, 0.1), 0.5), ("#ffe27a", 0.3, (0.05, 0.35), 0.4)]
    for i, (c, r, off, t) in enumerate(fire):
        kids.append(obj("fire%d" % i, [circle(r, c, O_BOOM + 2),
                                       life(life=t, fadeOut=t * 0.6, scaleFrom=0.6, scaleTo=2.2,
                                            velocity=[off[0] * 2, off[1] * 2 + 0.5], spread=0.2)],
                        position=list(off)))
    for i in range(5):
        a = math.radians(40 + i * 25)
        kids.append(obj("smoke%d" % i, [circle(0.4, "#3d3a3ad0", O_BOOM),
                                        life(life=1.4, delay=0.1, fadeIn=0.1, fadeOut=0.9, scaleFrom=0.5,
                                             scaleTo=2.0, velocity=[math.cos(a) * 1.4, math.sin(a) * 1.0 + 1.2],
                                             spread=0.3)],
                        position=[math.cos(a) * 0.2, math.sin(a) * 0.2]))
    for i in range(10):
        a = math.radians(i * 36 + 10)
        kids.append(obj("spark%d" % i, [poly([(-0.09, -0.025), (0.09, -0.01), (0.09, 0.01), (-0.09, 0.025)],
                                             "#ffe38a", O_BOOM + 4),
                                        life(life=0.55, fadeOut=0.3, velocity=[math.cos(a) * 7, math.sin(a) * 7 + 2],
                                             acceleration=[0, -14], spread=0.35)],
                        rotation=math.degrees(a)))
    return obj("Boom", [life(life=1.6, fadeOut=0)], kids)


def debris_life():
    return life(life=3.2, fadeOut=1.0, spread=0.1)


def flower():
    """The finish celebration, spawned below the view three times: confetti shot up that tumbles and fades."""
    colors = ["#ff4a6a", "#ffd23a", "#36c25a", "#38b6f0", "#8a3ce0", "#ff8a3d", "#ffffff"]
    kids = []
    for i in range(28):
        a = math.radians(62 + (i * 37) % 56)
        speed = 15 + (i * 7) % 7
        side = -1 if i % 2 else 1
        c = colors[i % len(colors)]
        shape = (poly([(-0.14, -0.08), (0.14, -0.08), (0.14, 0.08), (-0.14, 0.08)], c, O_BOOM)
                 if i % 3 else circle(0.1, c, O_BOOM))
        kids.append(obj("bit%d" % i, [shape, life(life=2.6, fadeOut=0.8, velocity=[side * math.cos(a) * speed * 0.6,
                                                                                  math.sin(a) * speed],
                                                   acceleration=[0, -9], spin=360 * side, spread=0.45,
                                                   delay=(i % 4) * 0.05)],
                        position=[side * (i % 5) * 0.6, 0]))
    return obj("Flower", [life(life=2.9, fadeOut=0)], kids)
