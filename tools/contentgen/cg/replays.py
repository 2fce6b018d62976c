"""Replays: the ghost bike, the gap shown at checkpoints and the finish, and the overlay over a
playing replay (its bar and its end card)."""
import copy

from . import bike
from .common import comp, obj
from .uikit import (BLUE, BLUE_TOP, BOTTOM, GREEN, GREEN_TOP, GREY, GREY_TOP, ORANGE, ORANGE_TOP, binding,
                    button, card, icon, label, rect, image, shadowed, stretch)

GHOST = "Bike/Ghost"
GHOST_GAP = "UI/GhostGap"
OVERLAY = "UI/ReplayOverlay"
CONFIRM = "confirm"

# One pale, see-through tone for every piece of the ghost; drawn under the real bike.
GHOST_FILL = "#e6f2ff5c"
GHOST_LINE = "#ffffff40"
_COLOR_KEYS = ("color", "colorTop")


def _ghostly(node):
    for c in node.get("components", []):
        if c.get("type") == "ShapeRenderer":
            for key in _COLOR_KEYS:
                if key in c:
                    c[key] = GHOST_FILL
            if "outlineColor" in c:
                c["outlineColor"] = GHOST_LINE
            # The bike draws at 10..32; the ghost keeps its own order below that.
            c["sortingOrder"] = 1 + (c.get("sortingOrder", 10) - 10) * 8 // 22
        elif c.get("type") == "SpriteRenderer":
            c["tint"] = GHOST_FILL
            c["sortingOrder"] = 1
    for child in node.get("children", []):
        _ghostly(child)


def ghost():
    """The first skin's look, pale and see-through, with the component that moves it."""
    look = copy.deepcopy(bike.look_only(0))
    _ghostly(look)
    look["name"] = "Ghost"
    look["components"] = [comp("GhostRider", gapText=GHOST_GAP)]
    return look


def ghost_gap():
    """"+0.42" or "-1.10" under the clock; the game sets the text and its colour."""
    return obj("GhostGap", [rect((0, -170), (280, 88), (0.5, 1)), image("#1c1d22c8", 40, 4, "#ffffff40", raycast=False)],
               [label("Text", "+0.00", 58, box=(260, 80))])


def _end_button(name, caption, picture, pos, color, top, op, action=None):
    kids = [icon("Icon", picture, 70, pos=(-105, 0)), label("Caption", caption, 44, pos=(35, 0), box=(230, 90))]
    return button(name, pos, (340, 120), color=color, top=top, radius=42, children=kids,
                  on_click=[binding("overlay", op)], action=action)


def overlay():
    bar = obj("Bar", [rect((0, 40), (700, 116), BOTTOM, pivot=(0.5, 0)), image("#1c1d22c0", 50, 5, "#ffffff40")], [
        icon("Icon", "Sprites/icon_play", 58, pos=(-300, 0)),
        label("Title", "REPLAY", 50, pos=(-70, 0), box=(380, 90), align="Left", oid="title"),
        button("btStop", (245, 0), (170, 88), color=GREY, top=GREY_TOP, radius=34,
               children=[label("Caption", "STOP", 38, box=(150, 70))], on_click=[binding("overlay", "btReplayStop")],
               action="pause"),
    ], oid="playing")
    in_game = obj("InGame", [stretch()], [
        _end_button("btRide", "RIDE", "Sprites/icon_restart", (-190, -130), ORANGE, ORANGE_TOP, "btReplayRide"),
        _end_button("btNext", "NEXT", "Sprites/icon_play", (190, -130), GREEN, GREEN_TOP, "btReplayNext", CONFIRM),
    ], oid="inGame")
    standalone = obj("Standalone", [stretch()], [
        _end_button("btQuit", "QUIT", "Sprites/icon_close", (0, -130), GREY, GREY_TOP, "btReplayQuit", CONFIRM),
    ], oid="standalone")
    end_card = card("Card", (860, 520), title="REPLAY OVER", title_size=72, children=[
        _end_button("btAgain", "AGAIN", "Sprites/icon_restart", (0, 30), BLUE, BLUE_TOP, "btReplayAgain"),
        in_game, standalone,
    ])
    ended = obj("Ended", [stretch()], [obj("Dim", [stretch(), image("#0b0f1870")])] + shadowed(end_card),
                active=False, oid="ended")
    controller = comp("ReplayOverlay", title="title", playing="playing", ended="ended", inGame="inGame",
                      standalone="standalone")
    return obj("ReplayOverlay", [comp("Canvas", referenceSize=[1920, 1080], scaleMode="MatchWidthOrHeight", match=1,
                                      sortingOrder=50), controller], [bar, ended], oid="overlay")


__all__ = ["ghost", "ghost_gap", "overlay", "GHOST", "GHOST_GAP", "OVERLAY"]
