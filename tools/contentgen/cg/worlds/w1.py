"""World 1, Green Hills: the first ten levels teach gas, brake, lean and flips."""
from .. import props, themes
from ..levels import assemble, flip_kicker
from ..terrain import Track


def a01():
    """Green Hills: rolling slopes, a bump row and a small table-top, finished with gas alone."""
    t = Track(-20, 0).flat(36).slope(18, 2.5).hill(24, 2.5).flat(8).slope(24, -3.5)
    t.bumps(20, 4, 0.45).flat(10)
    t.mark("table").table(8, 6, 12, 1.2).flat(14).hill(30, 3.5).flat(8).slope(20, -2.0).flat(20)
    flip = flip_kicker(t)
    t.flat(60)
    tx = t.marks["table"][0]
    extras = [props.sign(28, t.surface_y(28), "GO!"),
              props.ramp_stripes(t, tx + 0.5, tx + 8)] + flip
    return "A01", assemble("A01", "Green Hills", themes.GREEN, t, (48, 34, 26), 1, 3, t.end[0] - 40, extras, seed=101)


def a02():
    """Sunset Canyon: a jump over a small gap, a steep drop to brake on, one checkpoint."""
    t = Track(-20, 0).flat(36).slope(20, 3.0).flat(8)
    t.mark("kick").kicker(7, 1.3).gap(4.5, 1.0)
    t.mark("land").slope(14, -2.5).flat(10).mark("cp").flat(14).hill(26, 4.0).flat(6).slope(16, -4.5)
    t.flat(8).bumps(18, 3, 0.5).flat(10).slope(22, 3.0).flat(6).slope(22, -3.0).flat(20)
    flip = flip_kicker(t)
    t.flat(60)
    kx = t.marks["kick"][0]
    gap_start = kx + 7
    gap_y = t.surface_y(gap_start)
    extras = [props.ramp_stripes(t, kx + 0.3, kx + 7),
              props.spikes_pit(gap_start - 0.2, gap_start + 4.7, gap_y - 4.0, shadow=4.5),
              props.sign(kx - 12, t.surface_y(kx - 12), "JUMP!"),
              props.checkpoint("CheckPoint1", t.marks["cp"][0], t.marks["cp"][1])] + flip
    return "A02", assemble("A02", "Sunset Canyon", themes.DESERT, t, (50, 35, 27), 2, 3, t.end[0] - 40, extras, seed=102)


def a03():
    """Pine Forest: bigger hills, a step-down, a gap, two checkpoints."""
    t = Track(-20, 0).flat(36).slope(24, 4.0).flat(6).slope(18, -2.0).bumps(16, 3, 0.5).flat(8)
    t.mark("cp1").flat(10).hill(30, 5.0).flat(6)
    t.mark("kick").kicker(6, 1.9).gap(6.0, 2.0)
    t.mark("land").line_to(8, -4.0).slope(6, -0.6).flat(12).mark("cp2").flat(10).slope(20, 3.5).flat(4).line_to(6, -1.6)
    t.flat(6).slope(18, -2.5).bumps(20, 4, 0.5).flat(8).hill(28, 4.0).flat(20)
    flip = flip_kicker(t)
    t.flat(60)
    kx = t.marks["kick"][0]
    gap_start = kx + 6
    gap_y = t.surface_y(gap_start)
    extras = [props.ramp_stripes(t, kx + 0.3, kx + 6),
              props.spikes_pit(gap_start - 0.2, gap_start + 6.2, gap_y - 6.5, shadow=7.0),
              props.checkpoint("CheckPoint1", t.marks["cp1"][0], t.marks["cp1"][1]),
              props.checkpoint("CheckPoint2", t.marks["cp2"][0], t.marks["cp2"][1])] + flip
    return "A03", assemble("A03", "Pine Forest", themes.FOREST, t, (64, 46, 35), 3, 3, t.end[0] - 40, extras, seed=103)


def a04():
    """Frozen Peaks: long climbs and descents on snow, two table-tops, a checkpoint."""
    t = Track(-20, 0).flat(36).slope(26, 5.0).flat(8).slope(24, -4.0).flat(8)
    t.mark("t1").table(8, 8, 14, 1.4).flat(10).mark("cp").flat(10).hill(32, 5.5).flat(6).slope(20, -3.0)
    t.bumps(22, 4, 0.55).flat(10).mark("t2").table(9, 6, 14, 1.6).flat(8).slope(24, 4.0).flat(8)
    t.slope(24, -4.5).flat(20)
    flip = flip_kicker(t)
    t.flat(60)
    extras = [props.ramp_stripes(t, t.marks["t1"][0] + 0.3, t.marks["t1"][0] + 8),
              props.ramp_stripes(t, t.marks["t2"][0] + 0.3, t.marks["t2"][0] + 9),
              props.checkpoint("CheckPoint1", t.marks["cp"][0], t.marks["cp"][1])] + flip
    return "A04", assemble("A04", "Frozen Peaks", themes.SNOW, t, (66, 48, 37), 4, 3, t.end[0] - 40, extras, seed=104)


def a05():
    """Autumn Valley: a gap, a step-down, a long bump row, two checkpoints."""
    t = Track(-20, 0).flat(36).hill(26, 3.0).flat(6).slope(20, 3.0).flat(6)
    t.mark("kick").kicker(7, 1.3).gap(4.5, 0.5)
    t.mark("land").slope(16, -3.0).flat(10).mark("cp1").flat(10).bumps(26, 5, 0.5).flat(8)
    t.slope(22, 4.0).flat(4).line_to(6, -1.8).flat(8).slope(20, -2.5).flat(6).mark("cp2").flat(8)
    t.hill(30, 5.0).flat(8).table(8, 8, 14, 1.4).flat(10).slope(20, -2.0).flat(20)
    flip = flip_kicker(t)
    t.flat(60)
    kx = t.marks["kick"][0]
    gap_start = kx + 7
    gap_y = t.surface_y(gap_start)
    extras = [props.ramp_stripes(t, kx + 0.3, kx + 7),
              props.spikes_pit(gap_start - 0.2, gap_start + 4.7, gap_y - 4.0, shadow=4.5),
              props.checkpoint("CheckPoint1", t.marks["cp1"][0], t.marks["cp1"][1]),
              props.checkpoint("CheckPoint2", t.marks["cp2"][0], t.marks["cp2"][1])] + flip
    return "A05", assemble("A05", "Autumn Valley", themes.AUTUMN, t, (70, 50, 39), 5, 3, t.end[0] - 40, extras, seed=105)


LEVELS = [a01, a02, a03, a04, a05]
