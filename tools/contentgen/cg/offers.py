"""The gameplay scene's popups between a finish and its panel: the new-skin offer, the skin
trial offer and the rating popup. Each is a focus scope (arrows, Enter, Escape), its main button
also answers the confirm keys."""
from . import menus, skinviews
from .common import comp, obj
from .palettes import PALETTES
from .uikit import (BLUE, BLUE_TOP, GREEN, GREEN_TOP, ORANGE, ORANGE_TOP, binding, card, label, overlay, shadowed,
                    stretch)
from .uikit import rect as ui_rect
from .uikit import image

VIEWS = [skinviews.VIEW % i for i in range(len(PALETTES))]


def _offer(name, prefix, title, hint, get_caption, get_op, component, title_id=None):
    stage = obj("Stage", [ui_rect((0, 40), (820, 430)), image("#0e142070", 40, raycast=False)],
                [obj("viewPos", [ui_rect((0, 0), (780, 410))], oid=prefix + "View")])
    get_now = menus.big_button("btGetNow", get_caption, "Sprites/icon_video", (0, -290), (460, 130), ORANGE, ORANGE_TOP,
                               [binding(name, get_op)], caption_size=52, oid=prefix + "GetNow")
    get_now["components"][-1]["action"] = "confirm"
    ride = menus.big_button("btGet", "RIDE ON", "Sprites/icon_play", (0, -290), (460, 130), GREEN, GREEN_TOP,
                            [binding(name, "ClosePopup")], caption_size=52, oid=prefix + "Get", active=False)
    ride["components"][-1]["action"] = "confirm"
    kids = [
        label("textTop", title, 72, pos=(0, 355), box=(900, 100), oid=title_id),
        label("Hint", hint, 34, pos=(0, -190), box=(900, 50), color="#ffffffb0", bold=False),
        stage, get_now, ride,
        menus.close_button("ClosePopup", (440, 355), "ClosePopup", target=name, oid=prefix + "Close"),
    ]
    c = card("Card", (1000, 860), children=kids)
    return obj(name, [stretch(), menus.scope(prefix + "GetNow", prefix + "Close"), component],
               [overlay()] + shadowed(c), active=False, oid=name)


def new_skin_popup():
    component = comp("PopupNewSkinInGame", listBikeView=VIEWS, viewPos="newSkinView", btGetNow="newSkinGetNow",
                     btGet="newSkinGet", textTop="newSkinTitle")
    return _offer("popupNewSkin", "newSkin", "New Skin", "Watch a video and this bike is yours",
                  "GET IT", "GetNow", component, title_id="newSkinTitle")


def try_skin_popup():
    component = comp("PopupTrySkin", listBikeView=VIEWS, viewPos="trySkinView", btGetNow="trySkinGetNow",
                     btGet="trySkinGet")
    return _offer("popupTrySkin", "trySkin", "Try This Bike!", "Watch a video and ride it in your next level",
                  "TRY IT", "TryNow", component)


def rate_popup():
    name = "panelRate"
    rate = comp("Rate", listRateButtons=["rateStar%d" % i for i in range(5)])
    return obj(name, [stretch(), menus.scope("btSubmit", "btLate"), rate],
               [overlay()] + shadowed(menus.rate_card(name)), active=False, oid=name)
