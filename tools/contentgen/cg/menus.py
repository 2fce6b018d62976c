"""The start scene: a title screen over a small world (the ridden bike on a hill), the level list
with pages of ten, the skin shop, the lucky wheel, the settings and rating popups, the earn-coins
popup, the developer test panel, the loading panel and the no-video banner.

Laid out on a 1920 x 1080 canvas that keeps its height (StartController switches it to keep the
width on screens of 16:10 or narrower, which then get more room above and below). Panels sit in
the middle; the title screen's column keeps to the right edge and its corner buttons to the
corners, so a 19.5:9 phone spreads them out. Every button is at least 120 reference pixels: a
thumb on a phone. Every panel is a focus scope: arrows walk its buttons, Enter or the pad's A
presses one, Escape or B closes it.
"""
import math

from . import backdrop, props, skinviews, themes
from .common import circle, comp, gradient, obj, poly, rect, shade
from .levels import ORDER
from .palettes import PALETTES
from .terrain import Track, ground_objects
from .uikit import (BLUE, BLUE_TOP, BOTTOM, BOTTOM_LEFT, CENTER, GOLD, GREEN, GREEN_TOP, GREY, GREY_TOP, INK,
                    ORANGE, ORANGE_TOP, RED, RED_TOP, TOP, TOP_LEFT, TOP_RIGHT, WHITE, binding, button, card, icon,
                    image, label, overlay, rect as ui_rect, shadowed, stretch, text)

SC = "canvasStart"  # the canvas object, which carries the StartController
SHOP = "panelShop"
SPIN = "popupSpin"
SETTING = "panelSetting"
RATE = "PopupRate"
LEVELS = "popupLevel"
NEW_BIKE = "popupNewBike"
PURPLE, PURPLE_TOP = "#7a3cc8", "#a066f0"
TEAL, TEAL_TOP = "#14908a", "#2cc4b8"
PER_PAGE = 10
PAGE_WIDTH = 1400
# The game's four worlds of ten: the list keeps a locked place for every level still to come.
PLACES = 40


def coming_worlds():
    """The worlds of the levels still to come, in the order they will take in the list."""
    shipped = set(ORDER)
    return [(n - 1) // 10 + 1 for n in range(1, PLACES + 1) if "A%02d" % n not in shipped]
POLICY_URL = "https://motoflip.example.com/privacy"
OTHER_GAME_URL = "https://motoflip.example.com/more-games"


def scope(first=None, cancel=None):
    c = comp("UiFocusScope")
    if first:
        c["first"] = first
    if cancel:
        c["cancel"] = cancel
    return c


def popup(name, content, first=None, cancel=None, extra=None, dim="b0", oid=None):
    """A full-screen popup: dimming that takes the touches, then its card."""
    comps = [stretch(), scope(first, cancel)] + (extra or [])
    return obj(name, comps, [overlay("Dim", dim)] + content, active=False, oid=oid or name)


def close_button(name, pos, op, target=SC, oid=None, arg=None):
    return button(name, pos, (120, 120), color=RED, top=RED_TOP, radius=60, outline=6,
                  children=[icon("Icon", "Sprites/icon_close", 60)], on_click=[binding(target, op, arg)], oid=oid)


def pill(name, pos, size, anchor=CENTER, children=None, color="#0e1420c0"):
    return obj(name, [ui_rect(pos, size, anchor), image(color, size[1] / 2, 5, "#ffffff40")], children or [])


def coin_pill(name, text_id, pos, anchor=CENTER, width=330):
    return pill(name, pos, (width, 100), anchor, [
        icon("CoinIcon", "Sprites/coin", 76, pos=(-width / 2 + 56, 0)),
        label(text_id, "0", 52, pos=(30, 0), box=(width - 130, 80), align="Left", oid=text_id),
    ])


def big_button(name, caption, picture, pos, size, color, top, on_click, anchor=CENTER, caption_size=60, oid=None,
               active=None, extra=None):
    w, h = size
    kids = []
    if picture:
        kids.append(icon("Icon", picture, int(h * 0.5), pos=(-w / 2 + h * 0.55, 0)))
        kids.append(label("Caption", caption, caption_size, pos=(h * 0.3, 0), box=(w - h * 1.1, h - 10)))
    else:
        kids.append(label("Caption", caption, caption_size, box=(w - 40, h - 10)))
    kids += extra or []
    return button(name, pos, size, anchor=anchor, color=color, top=top, radius=h * 0.36, outline=6,
                  children=kids, on_click=on_click, oid=oid, active=active)


def round_button(name, caption, picture, pos, color, top, on_click, anchor=CENTER, size=160, oid=None, active=None):
    return button(name, pos, (size, size), anchor=anchor, color=color, top=top, radius=size * 0.3, outline=6,
                  children=[icon("Icon", picture, int(size * 0.55), pos=(0, 10)),
                            label("Caption", caption, 30, pos=(0, -size / 2 - 32), box=(size + 80, 44))],
                  on_click=on_click, oid=oid, active=active)


# ---------------------------------------------------------------- the world behind the title

def title_world():
    """A hill in the green theme with the ridden bike on it (StartController puts it there)."""
    theme = themes.GREEN
    track = Track(-30, 0).flat(80)
    ground = ground_objects(track, theme, seed=3)
    for g in ground:  # scenery only: no colliders in the menu
        g["components"] = [c for c in g["components"] if c["type"] != "EdgeCollider"]
    camera = obj("Main Camera", [comp("Camera", orthographicSize=3.6, background="#87c5ea", main=True)],
                 position=[0, 2.2])
    hero = obj("HeroBike", position=[-2.7, 0.8], oid="heroBike")
    return [
        camera,
        obj("Backdrop", children=backdrop.backdrop(theme, 10, 12)),
        obj("Ground", children=ground),
        obj("Props", children=[props.fence(track, -12, -5.5), props.fence(track, 1.5, 12),
                               props.grass_tufts(track, theme, -14, 14, 5)]),
        hero,
    ]


# ---------------------------------------------------------------- title screen

def title_layer():
    # The menu column keeps to the right edge; everything in it is placed about its middle.
    logo = obj("Logo", [ui_rect((0, 275), (1000, 240))], [
        label("Shadow", "MOTOFLIP", 140, pos=(7, 2), box=(1000, 180), color="#00000060"),
        label("Title", "MOTOFLIP", 140, pos=(0, 9), box=(1000, 180), color=WHITE),
        pill("Ribbon", (0, -92), (500, 72), children=[
            label("Text", "STUNT BIKE RACING", 36, box=(480, 60), color=GOLD)], color="#c8322ae0"),
    ])
    start = big_button("btStart", "PLAY", "Sprites/icon_play", (0, 40), (560, 180), GREEN, GREEN_TOP,
                       [binding(SC, "btStart")], caption_size=84, oid="btStart")
    row_y = -190
    shop = round_button("BtOnShop", "BIKES", "Sprites/icon_shop", (-220, row_y), ORANGE, ORANGE_TOP,
                        [binding(SC, "BtOnShop")])
    spin = round_button("OpenPopupSpin", "SPIN", "Sprites/icon_spin", (0, row_y), PURPLE, PURPLE_TOP,
                        [binding(SC, "OpenPopupSpin")])
    coins = round_button("btOpenPopupEarnCoin", "FREE COINS", "Sprites/icon_video", (220, row_y), BLUE,
                         BLUE_TOP, [binding(SC, "btOpenPopupEarnCoin")])
    column = obj("Column", [ui_rect((-90, 0), (1000, 1080), (1, 0.5))], [logo, start, shop, spin, coins])
    balance = coin_pill("CoinBar", "textCoin", (44, -44), TOP_LEFT)
    settings = button("Setting", (-44, -44), (124, 124), anchor=TOP_RIGHT, color="#1c1d22b0",
                      top="#2c2e36b0", radius=40, outline=5, outline_color="#ffffff40",
                      children=[icon("Icon", "Sprites/icon_gear", 76)], on_click=[binding(SC, "Setting")])
    tools = button("OpenTool", (44, 44), (120, 120), anchor=BOTTOM_LEFT, color="#1c1d22b0",
                   top="#2c2e36b0", radius=36, outline=5, outline_color="#ffffff40",
                   children=[label("Caption", "DEV", 36, box=(110, 60))], on_click=[binding(SC, "OpenTool")],
                   oid="btOpenTool", active=False)
    more = button("BtOpenURL_Tarvo", (-44, 44), (340, 100), anchor=(1, 0), color="#1c1d22b0",
                  top="#2c2e36b0", radius=50, outline=5, outline_color="#ffffff40",
                  children=[icon("Icon", "Sprites/icon_star", 56, pos=(-110, 0)),
                            label("Caption", "MORE GAMES", 32, pos=(34, 0), box=(240, 60))],
                  on_click=[binding(SC, "BtOpenURL_Tarvo", OTHER_GAME_URL)])
    return obj("Title", [stretch()], [column, balance, settings, more, tools])


# ---------------------------------------------------------------- level list

def level_button(n, x, y):
    size = 220
    stars = []
    for k, sx in ((3, 62), (2, 0), (1, -62)):  # children 3, 4, 5: the third, second, first star
        stars.append(icon("Star%d" % k, "Sprites/star_empty", 60 if k != 2 else 70,
                          pos=(sx, -size / 2 + 38 + (8 if k == 2 else 0))))
    kids = [
        obj("Picture", [ui_rect((0, 0), (size - 20, size - 20)), image(WHITE, picture="Sprites/lvbt_1", raycast=False)]),
        obj("Open", [stretch()], [
            label("Shadow", str(n), 96, pos=(4, 18), box=(size, 110), color="#00000070"),
            label("Number", str(n), 96, pos=(0, 22), box=(size, 110), color=WHITE),
        ], active=False),
        obj("Lock", [ui_rect((0, 0), (size - 20, size - 20)), image("#0e1420b8", 30, raycast=False)],
            [icon("Icon", "Sprites/icon_lock", 92, pos=(0, 20))]),
    ] + stars
    b = button(str(n), (x, y), (size, size), color="#f4f4f0", top="#ffffff", radius=36, outline=7,
               outline_color=INK, children=kids, on_click=[binding(SC, "btSelectLevel", n)], oid="level%d" % n)
    b["components"].append(comp("SetStarForBT"))
    return b


def coming_place(n, world, x, y):
    """A locked tile in the list for a level not shipped yet: its world's picture, a lock, "SOON".
    Not a level button, so nothing counts it, unlocks it or plays it."""
    size = 220
    kids = [
        obj("Picture", [ui_rect((0, 0), (size - 20, size - 20)),
                        image(WHITE, picture="Sprites/lvbt_%d" % world, raycast=False)]),
        obj("Lock", [ui_rect((0, 0), (size - 20, size - 20)), image("#0e1420d0", 30, raycast=False)],
            [icon("Icon", "Sprites/icon_lock", 80, pos=(0, 26)),
             label("Caption", "SOON", 40, pos=(0, -58), box=(size - 30, 50), color="#ffffffb0")]),
    ]
    return obj("soon%d" % n, [ui_rect((x, y), (size, size)),
                              image("#c8ccd4", 36, outline=7, outline_color=INK, raycast=False)], kids)


def level_popup():
    count = len(ORDER)
    buttons = []
    coming = coming_worlds()
    for i in range(max(count, count + len(coming))):
        page, k = divmod(i, PER_PAGE)
        row, col = divmod(k, 5)
        x, y = page * PAGE_WIDTH + (col - 2) * 270, 135 - row * 270
        if i < count:
            buttons.append(level_button(i + 1, x, y))
        else:
            buttons.append(coming_place(i + 1, coming[i - count], x, y))
    content = obj("you", [ui_rect((0, 0), (PAGE_WIDTH, 560))], buttons, oid="you")
    window = obj("Pages", [ui_rect((0, -10), (PAGE_WIDTH, 580)), comp("UiMask")], [content])
    header = [
        label("Title", "SELECT LEVEL", 80, pos=(0, 392), box=(900, 100)),
        pill("StarTotal", (-580, 392), (300, 96), children=[
            icon("Icon", "Sprites/star", 72, pos=(-100, 2)),
            label("textStar", "0/0", 46, pos=(36, 0), box=(190, 80), align="Left", oid="textStar")]),
        close_button("btBack", (700, 392), "btBack", oid="btBack"),
    ]
    footer = [
        round_button("btPrevPage", "", "Sprites/icon_left", (-780, -10), BLUE, BLUE_TOP,
                     [binding(LEVELS, "btPrevPage")], size=130, oid="btPrevPage"),
        round_button("btNextPage", "", "Sprites/icon_right", (780, -10), BLUE, BLUE_TOP,
                     [binding(LEVELS, "btNextPage")], size=130, oid="btNextPage"),
        pill("PageBar", (0, -356), (220, 76), children=[label("textPage", "1 / 1", 40, box=(200, 64), oid="textPage")]),
        big_button("OnShopInSelectLevel", "BIKES", "Sprites/icon_shop", (-560, -356), (380, 120), ORANGE, ORANGE_TOP,
                   [binding(SC, "OnShopInSelectLevel")], caption_size=48),
        big_button("btNext", "CONTINUE", "Sprites/icon_play", (540, -356), (420, 120), GREEN, GREEN_TOP,
                   [binding(SC, "btNext")], caption_size=48, oid="btNext"),
    ]
    c = card("Card", (1620, 960), children=header + [window] + footer)
    selector = comp("PopupSelectLV", you="you", pageWidth=PAGE_WIDTH, textPage="textPage", btPagePrev="btPrevPage",
                    btPageNext="btNextPage", places=count + len(coming))
    return popup(LEVELS, shadowed(c), first="btNext", cancel="btBack", extra=[selector]), \
        ["level%d" % (i + 1) for i in range(count)]


# ---------------------------------------------------------------- shop

def skin_button(i, x, y):
    p = PALETTES[i]
    kids = [
        obj("View", [ui_rect((0, 8), (200, 150))], [{"prefab": skinviews.VIEW % i, "name": "Preview"}]),
        obj("Lock", [ui_rect((0, 0), (214, 176)), image("#0e1420a0", 30, raycast=False)],
            [icon("Icon", "Sprites/icon_lock", 70, pos=(0, 6))]),
        label("Name", p["name"].replace("Skin", " "), 24, pos=(0, -74), box=(210, 30), color="#ffffffd0"),
    ]
    b = button(str(i), (x, y), (230, 190), color=CARD_LIGHT, top=CARD_LIGHT_TOP, radius=30, outline=5,
               outline_color=INK, children=kids, oid="skin%d" % i)
    b["components"].append(comp("SetUnlock"))
    return b


CARD_LIGHT, CARD_LIGHT_TOP = "#3a5078", "#4e6a98"


def skin_grid(first):
    out = []
    for k in range(6):
        row, col = divmod(k, 3)
        out.append(skin_button(first + k, -465 + col * 240, 110 - row * 220))
    return out


def preview_anchor(oid):
    stage = obj("Stage", [ui_rect((520, 40), (700, 470)), image("#0e142070", 40, raycast=False)], [
        obj(oid, [ui_rect((0, 20), (660, 420))], oid=oid),
    ])
    return stage


def tab_panel(name, first, controls, anchor_id, hint):
    return obj(name, [stretch()], skin_grid(first) + [
        preview_anchor(anchor_id),
        label("Hint", hint, 32, pos=(520, -232), box=(700, 50), color="#ffffffb0", bold=False),
    ] + controls, active=False, oid=name)


def shop_panel():
    rescue_controls = [
        big_button("btGetSkin", "GET IT", "Sprites/icon_video", (520, -330), (420, 120), ORANGE, ORANGE_TOP,
                   [binding(SHOP, "GetSkin")], caption_size=50, oid="btGetSkin", active=False),
        big_button("btTrySkin", "TRY IT", "Sprites/icon_video", (690, -330), (340, 120), BLUE, BLUE_TOP,
                   [binding(SHOP, "TrySkin")], caption_size=50, oid="btTrySkin", active=False),
        obj("viewTextUnlockSkin", [ui_rect((330, -330), (360, 100)), image("#0e1420c0", 50, 5, "#ffffff40")], [
            icon("Icon", "Sprites/icon_lock", 56, pos=(-150, 0)),
            label("textUnlockSkin", "Unlock at Level 1", 34, pos=(30, 0), box=(300, 80), oid="textUnlockSkin"),
        ], active=False, oid="viewTextUnlockSkin"),
    ]
    coin_controls = [
        button("btUnlockRandom", (360, -330), (460, 140), color=GREEN, top=GREEN_TOP, radius=50, outline=6,
               on_click=[binding(SHOP, "UnlockRandom")], oid="btUnlockRandom", children=[
                   label("Caption", "RANDOM BIKE", 44, pos=(0, 26), box=(440, 60)),
                   icon("Coin", "Sprites/coin", 46, pos=(-56, -32)),
                   label("textCoinUnlockSkin", "1500", 38, pos=(40, -32), box=(150, 48), color="#fff2c0", align="Left",
                         oid="textCoinUnlockSkin")]),
        button("btEarnCoin", (730, -330), (280, 140), color=BLUE, top=BLUE_TOP, radius=50, outline=6,
               on_click=[binding(SHOP, "EarnCoin")], oid="btEarnCoin", children=[
                   icon("Icon", "Sprites/icon_video", 64, pos=(-82, 0)),
                   label("Caption", "FREE", 42, pos=(38, 24), box=(170, 56)),
                   label("textEarnCoin", "+1000", 32, pos=(38, -28), box=(170, 44), color="#fff2c0", oid="textEarnCoin")]),
    ]
    tabs = []
    for name, caption, y, op in (("btRescueKin", "RESCUE", 270, "OpenSkinVideo"), ("btCoinSkin", "COIN", 110, "OpenSkinCoin"),
                                 ("btPremiumSkin", "PREMIUM", -50, "OpenSkinPremium")):
        tabs.append(obj(name, [ui_rect((24, y), (230, 120), (0, 0.5), pivot=(0, 0.5)),
                               image(WHITE, picture="Sprites/tab_blue"), comp("UiButton", onClick=[binding(SHOP, op)])],
                        [label("Caption", caption, 38, box=(214, 90))], oid=name))
    markers = [
        obj("focus", [ui_rect((0, 0), (250, 210)), image("#00000000", 38, 9, GOLD, raycast=False)], oid="focus"),
        obj("imgV", [ui_rect((0, 0), (70, 70)), image(GREEN, 35, 5, INK, GREEN_TOP, raycast=False)],
            [icon("Icon", "Sprites/icon_check", 52)], oid="imgV", active=False),
        obj("imgTry", [ui_rect((0, 0), (170, 50)), image(ORANGE, 25, 4, INK, ORANGE_TOP, raycast=False)],
            [label("Text", "ON TRIAL", 26, box=(160, 44))], oid="imgTry", active=False),
    ]
    panels = [
        tab_panel("panelSkinVideo", 0, rescue_controls, "imgViewBike",
                  "Reach a bike's level, then get it for a video"),
        tab_panel("panelSkinCoin", 6, coin_controls, "imgViewBikeC", "A random coin bike for coins"),
        tab_panel("panelSkinPremium", 12, [], "imgViewBikeP", "Premium bikes are yours: tap one to ride it"),
    ]
    header = [
        label("Title", "BIKE SHOP", 80, pos=(0, 420), box=(900, 100)),
        coin_pill("CoinBar", "textCoinNomal", (-600, 420), width=320),
        close_button("BtOffShop", (770, 420), "BtOffShop", oid="btOffShop"),
    ]
    body = obj("Body", [ui_rect((0, -20), (1800, 800))], panels + markers)
    c = card("Card", (1800, 1010), children=header + tabs + [body])
    shop = comp("ShopController", panelSkinVideo="panelSkinVideo", panelSkinCoin="panelSkinCoin",
                panelSkinPremium="panelSkinPremium", btRescueKin="btRescueKin", btCoinSkin="btCoinSkin",
                btPremiumSkin="btPremiumSkin", spriteBlue="Sprites/tab_blue", spriteYellow="Sprites/tab_yellow",
                tabXOpen=54, tabXClosed=24,
                listBtSkinVideo=["skin%d" % i for i in range(len(PALETTES))],
                listBikeView=[skinviews.VIEW % i for i in range(len(PALETTES))],
                imgViewBike="imgViewBike", imgViewBikeC="imgViewBikeC", imgViewBikeP="imgViewBikeP",
                focus="focus", imgV="imgV", imgTry="imgTry", btGetSkin="btGetSkin", btTrySkin="btTrySkin",
                viewTextUnlockSkin="viewTextUnlockSkin", textUnlockSkin="textUnlockSkin", btEarnCoin="btEarnCoin",
                btUnlockRandom="btUnlockRandom", textCoinNomal="textCoinNomal", textEarnCoin="textEarnCoin",
                textCoinUnlockSkin="textCoinUnlockSkin", popupNewBike=NEW_BIKE, tickOffset=[88, 68], trialBelow=92)
    return popup(SHOP, shadowed(c), first="btRescueKin", cancel="btOffShop", extra=[shop], dim="c8")


def new_bike_popup():
    c = card("Card", (1000, 760), title="NEW BIKE!", title_size=80, children=[
        obj("Stage", [ui_rect((0, 30), (860, 450)), image("#0e142070", 40, raycast=False)],
            [obj("viewPos", [ui_rect((0, 0), (820, 430))], oid="viewPosShop")]),
        big_button("btGet", "RIDE IT!", "Sprites/icon_play", (0, -290), (480, 130), GREEN, GREEN_TOP,
                   [binding(NEW_BIKE, "btGet")], caption_size=56, oid="btGetNewBike"),
    ])
    view = comp("ViewNewBike", listBikeView=[skinviews.VIEW % i for i in range(len(PALETTES))], viewPos="viewPosShop")
    return popup(NEW_BIKE, shadowed(c), first="btGetNewBike", cancel="btGetNewBike", extra=[view], dim="c0")


# ---------------------------------------------------------------- lucky wheel

WHEEL_R = 3.0
SEGMENT_COLOURS = ["#ffc828", "#e23b2e", "#2f9e46", "#2467c8", "#ff7a14", "#7a3cc8"]


def segment_angle(r):
    """Where segment r (1..6) is drawn: a turn of 60 r brings it under the pointer at the top."""
    return 90 - 60 * r


def wheel_world():
    shapes = [circle(WHEEL_R + 0.32, INK, 1), circle(WHEEL_R + 0.2, "#f4c430", 2)]
    for r in range(1, 7):
        a = segment_angle(r)
        pts = [(0, 0)] + [(WHEEL_R * math.cos(math.radians(a + d)), WHEEL_R * math.sin(math.radians(a + d)))
                          for d in range(-30, 31, 5)]
        colour = SEGMENT_COLOURS[r - 1]
        shapes.append(poly(pts, colour, 3))
        inner = [(0, 0)] + [(WHEEL_R * 0.96 * math.cos(math.radians(a + d)), WHEEL_R * 0.96 * math.sin(math.radians(a + d)))
                            for d in range(-27, 28, 5)]
        shapes.append(poly(inner, shade(colour, 1.12), 4))
    for k in range(6):  # dividers
        a = math.radians(segment_angle(k) + 30)
        shapes.append(poly([(0.05 * math.cos(a + 1.57), 0.05 * math.sin(a + 1.57)),
                            (WHEEL_R * math.cos(a) + 0.05 * math.cos(a + 1.57), WHEEL_R * math.sin(a) + 0.05 * math.sin(a + 1.57)),
                            (WHEEL_R * math.cos(a) - 0.05 * math.cos(a + 1.57), WHEEL_R * math.sin(a) - 0.05 * math.sin(a + 1.57)),
                            (-0.05 * math.cos(a + 1.57), -0.05 * math.sin(a + 1.57))], INK, 5))
    for k in range(18):  # bulbs on the rim
        a = math.radians(k * 20)
        shapes.append(circle(0.09, "#fff6c8" if k % 2 else "#ffffff", 6,
                             offset=(math.cos(a) * (WHEEL_R + 0.1), math.sin(a) * (WHEEL_R + 0.1))))
    shapes += [circle(0.62, INK, 20), circle(0.52, "#f4c430", 21), circle(0.3, "#fff0a0", 22)]
    children = []
    labels = []
    slots = []
    for r in range(1, 7):
        a = math.radians(segment_angle(r))
        at = [math.cos(a) * WHEEL_R * 0.62, math.sin(a) * WHEEL_R * 0.62]
        if r % 2 == 1:
            # The amount and a coin on the segment's middle line, the coin further out: they stay
            # apart however the wheel turns (texts stay upright).
            oid = "coinLabel%d" % ((r + 1) // 2)
            coin_at = [math.cos(a) * WHEEL_R * 0.84, math.sin(a) * WHEEL_R * 0.84]
            text_at = [math.cos(a) * WHEEL_R * 0.5, math.sin(a) * WHEEL_R * 0.5]
            children.append(obj("Coins%d" % r, [comp("TextRenderer", text="+200", fontSize=0.46, color=WHITE, bold=True,
                                                      sortingOrder=30)], position=text_at, oid=oid))
            children.append(obj("Coin%d" % r, [comp("SpriteRenderer", image="Sprites/coin", size=[0.5, 0.5],
                                                    sortingOrder=30)], position=coin_at))
            labels.append(oid)
        else:
            oid = "slot%d" % len(slots)
            children.append(obj("Slot%d" % r, position=at, scale=[0.52, 0.52], oid=oid))
            slots.append((r, oid))
    # Slots by wheel order: reward 6 is slot 0, reward 2 slot 1, reward 4 slot 2.
    slot_ids = [dict(slots)[6], dict(slots)[2], dict(slots)[4]]
    wheel = obj("Wheel", [s for s in shapes], children, oid="wheel")
    pointer = obj("Pointer", [poly([(-0.42, 0.3), (0.42, 0.3), (0, -0.55)], INK, 40),
                              poly([(-0.3, 0.22), (0.3, 0.22), (0, -0.4)], RED, 41),
                              circle(0.2, INK, 42, offset=(0, 0.3)), circle(0.13, "#fff0a0", 43, offset=(0, 0.3))],
                  position=[0, WHEEL_R + 0.25])
    return [wheel, pointer], labels, slot_ids


def spin_popup():
    world, labels, slots = wheel_world()
    wheel_view = obj("WheelView", [ui_rect((-330, -40), (780, 780)),
                                   comp("UiView", centre=[0, 0.15], size=[7.2, 7.2])], world)
    side = [
        label("NextCaption", "NEXT FREE SPIN", 36, pos=(400, 170), box=(560, 50), color="#ffffffb0"),
        pill("TimerBox", (400, 95), (420, 100), children=[
            icon("Icon", "Sprites/icon_clock", 62, pos=(-150, 0)),
            label("textTimer", "00:00:00", 56, pos=(30, 0), box=(300, 84), oid="textTimer")]),
        big_button("btnFree", "SPIN!", None, (400, -80), (480, 170), GREEN, GREEN_TOP,
                   [binding(SPIN, "BtSpin")], caption_size=80, oid="btnFree", extra=[
                       obj("labelVideo", [ui_rect((170, 50), (90, 90)), image(ORANGE, 45, 5, INK, ORANGE_TOP,
                                                                              raycast=False)],
                           [icon("Icon", "Sprites/icon_video", 56)], oid="labelVideo", active=False)]),
        label("Hint", "One free spin every 12 hours.", 32, pos=(400, -215), box=(620, 44), color="#ffffffb0",
              bold=False),
        label("Hint2", "Spin again any time for a video!", 32, pos=(400, -260), box=(620, 44), color="#ffffffb0",
              bold=False),
    ]
    header = [
        label("Title", "LUCKY SPIN", 80, pos=(0, 410), box=(900, 100)),
        coin_pill("CoinBar", "textCoinSpin", (420, 300), width=320),
        close_button("Close", (650, 410), "Close", target=SPIN, oid="btCloseSpin"),
    ]
    c = card("Card", (1460, 980), children=header + [wheel_view] + side)
    spinner = comp("SpinPopup", targetTranform="wheel", btnFree="btnFree", textCoinNomal="textCoinSpin",
                   textTimer="textTimer", txtCoinRewards=labels, listImgBike=[skinviews.LOOK % i for i in range(len(PALETTES))],
                   viewBike=slots, videoLabel="labelVideo")
    return popup(SPIN, shadowed(c), first="btnFree", cancel="btCloseSpin", extra=[spinner], dim="c0")


# ---------------------------------------------------------------- settings, rating, coins, tools

def switch(name, caption, picture, pos, op, tick_id):
    box = obj("Box", [ui_rect((200, 0), (90, 90)), image("#0e1420", 22, 4, "#ffffff60")],
              [icon(tick_id, "Sprites/icon_check", 76, color="#5be07a", oid=tick_id)])
    return button(name, pos, (560, 130), color=GREY, top=GREY_TOP, radius=44, outline=6,
                  on_click=[binding(SETTING, op)], oid=name,
                  children=[icon("Icon", picture, 76, pos=(-200, 0)), label("Caption", caption, 48, pos=(-10, 0),
                                                                            box=(260, 70)), box])


def settings_panel():
    c = card("Card", (900, 1000), title="SETTINGS", children=[
        switch("offMusic", "MUSIC", "Sprites/icon_music", (0, 270), "offMusic", "imgVOffMusic"),
        switch("offSound", "SOUND", "Sprites/icon_sound", (0, 120), "offSound", "imgVOffSound"),
        # The ghost of a level's best run, riding along.
        switch("offGhost", "GHOST", "Sprites/icon_ghost", (0, -30), "offGhost", "imgVGhost"),
        big_button("OnRate", "RATE US", "Sprites/icon_star", (0, -180), (560, 130), ORANGE, ORANGE_TOP,
                   [binding(SETTING, "OnRate")], caption_size=50),
        big_button("BtPolicie", "PRIVACY", "Sprites/icon_policy", (0, -325), (560, 120), BLUE, BLUE_TOP,
                   [binding(SETTING, "BtPolicie", POLICY_URL)], caption_size=46),
        close_button("offSetting", (380, 440), "offSetting", oid="btOffSetting"),
    ])
    setting = comp("Setting", imgVOffSound="imgVOffSound", imgVOffMusic="imgVOffMusic", imgVGhost="imgVGhost",
                   PopupRate=RATE)
    return popup(SETTING, shadowed(c), first="offMusic", cancel="btOffSetting", extra=[setting])


def rate_popup():
    return popup(RATE, shadowed(rate_card(RATE)), first="btSubmit", cancel="btLate",
                 extra=[comp("Rate", listRateButtons=["rateStar%d" % i for i in range(5)])])


def rate_card(target):
    stars = []
    for i in range(5):
        stars.append(obj("OnRateTapped%d" % i, [ui_rect(((i - 2) * 150, 80), (136, 136)),
                                                  image(WHITE, picture="Sprites/star"),
                                                  comp("UiButton", onClick=[binding(target, "OnRateTapped", i)])],
                         oid="rateStar%d" % i))
    return card("Card", (960, 700), title="ENJOYING MOTOFLIP?", title_size=62, children=[
        label("Hint", "Tap a star to rate the game", 36, pos=(0, 200), box=(800, 50), color="#ffffffb0", bold=False),
    ] + stars + [
        big_button("btSubmit", "SUBMIT", None, (170, -190), (320, 120), GREEN, GREEN_TOP,
                   [binding(target, "btSubmit")], caption_size=50, oid="btSubmit"),
        big_button("btLate", "LATER", None, (-170, -190), (320, 120), GREY, GREY_TOP,
                   [binding(target, "btLate")], caption_size=50, oid="btLate"),
    ])


def earn_coin_popup():
    c = card("Card", (800, 600), title="FREE COINS", title_size=70, children=[
        icon("CoinIcon", "Sprites/coin", 130, pos=(-120, 60)),
        label("textCoinEarnCoin", "1000", 80, pos=(80, 60), box=(300, 110), color=GOLD, oid="textCoinEarnCoin"),
        label("Hint", "Watch a short video", 36, pos=(0, -50), box=(700, 50), color="#ffffffb0", bold=False),
        big_button("btWatchVideoToEarnCoin", "WATCH", "Sprites/icon_video", (0, -175), (460, 130), ORANGE, ORANGE_TOP,
                   [binding(SC, "btWatchVideoToEarnCoin")], caption_size=52, oid="btWatch"),
        close_button("ClosePopupEarnCoin", (340, 240), "ClosePopupEarnCoin", oid="btCloseEarn"),
    ])
    return popup("popupOpenEarnCoin", shadowed(c), first="btWatch", cancel="btCloseEarn")


def tool_panel():
    c = card("Card", (820, 620), title="TEST TOOLS", title_size=64, children=[
        big_button("AddCoinT", "+60000 COINS", "Sprites/coin", (0, 60), (620, 120), ORANGE, ORANGE_TOP,
                   [binding(SC, "AddCoinT")], caption_size=44, oid="AddCoinT"),
        big_button("UnlockLevel", "OPEN 70 LEVELS", "Sprites/icon_lock", (0, -100), (620, 120), BLUE, BLUE_TOP,
                   [binding(SC, "UnlockLevel")], caption_size=44),
        close_button("CloseTool", (350, 250), "CloseTool", oid="btCloseTool"),
    ])
    return popup("panelToolTest", shadowed(c), first="AddCoinT", cancel="btCloseTool")


def loading_panel():
    bar = obj("sliderLoadding", [ui_rect((0, -275), (900, 56)), image("#0e1420", 28, 5, "#ffffff50"),
                                 comp("UiSlider", value=0.022, fill="barFill")], [
        obj("Fill", [ui_rect((0, 0), (0, 0), (0, 0), pivot=(0, 0.5), anchor_max=(1, 1)),
                     image(GREEN, 24, 0, INK, GREEN_TOP, raycast=False)], oid="barFill"),
    ], oid="sliderLoadding")
    return obj("panelLoading", [stretch(), image("#16213a", top="#2d4a7a"), scope()], [
        label("Shadow", "MOTOFLIP", 150, pos=(7, 222), box=(1300, 200), color="#00000060"),
        label("Title", "MOTOFLIP", 150, pos=(0, 230), box=(1300, 200)),
        obj("BikeStage", [ui_rect((0, -10), (460, 300))], [{"prefab": skinviews.VIEW % 0, "name": "Preview"}]),
        label("Loading", "LOADING...", 40, pos=(0, -200), box=(600, 60), color="#ffffffc0"),
        bar,
    ], active=False, oid="panelLoading")


def error_banner():
    banner = obj("popupError", [ui_rect((0, 960), (920, 150)), image(RED, 40, 6, INK, RED_TOP, raycast=False)], [
        icon("Icon", "Sprites/icon_video", 70, pos=(-370, 0)),
        label("Text", "No video available right now. Try again later!", 36, pos=(40, 0), box=(760, 120)),
    ], oid="popupError")
    return obj("ErrorLayer", [stretch()], [banner])


def build():
    levels, level_ids = level_popup()
    canvas_children = [
        title_layer(),
        levels,
        shop_panel(),
        new_bike_popup(),
        spin_popup(),
        settings_panel(),
        rate_popup(),
        earn_coin_popup(),
        tool_panel(),
        loading_panel(),
        error_banner(),
    ]
    controller = comp(
        "StartController", canvasMainStart=SC, popupLevel=LEVELS, panelLoading="panelLoading",
        panelSetting=SETTING, popupOpenEarnCoin="popupOpenEarnCoin", panelShop=SHOP, popupSpin=SPIN,
        sliderLoadding="sliderLoadding", ListBtSelectLevel=level_ids, imgStartDefault="Sprites/star_empty",
        imgStartAfter="Sprites/star", textStar="textStar", textCoin="textCoin", textCoinEarnCoin="textCoinEarnCoin",
        popupError="popupError", panelToolTest="panelToolTest", btOpenTool="btOpenTool",
        listSpriteBT=["Sprites/lvbt_%d" % (t + 1) for t in range(6)], heroBike="heroBike",
        listBikeLook=[skinviews.LOOK % i for i in range(len(PALETTES))])
    canvas = obj("Canvas", [comp("Canvas", referenceSize=[1920, 1080], scaleMode="MatchWidthOrHeight", match=1),
                            controller, scope(first="btStart")], canvas_children, oid=SC)
    return title_world() + [canvas]
