"""Interface building blocks: rects, images, texts, buttons and cards, in reference pixels of a
1920 x 1080 landscape canvas (y up, anchors 0..1 of the parent)."""
from .common import comp, obj

CENTER = (0.5, 0.5)
TOP_LEFT, TOP, TOP_RIGHT = (0, 1), (0.5, 1), (1, 1)
BOTTOM_LEFT, BOTTOM, BOTTOM_RIGHT = (0, 0), (0.5, 0), (1, 0)

INK = "#1c1d22"
WHITE = "#ffffff"
GREEN, GREEN_TOP = "#2f9e46", "#4fd06a"
ORANGE, ORANGE_TOP = "#e0731c", "#ffa040"
RED, RED_TOP = "#c8322a", "#f05a48"
BLUE, BLUE_TOP = "#2467c8", "#4a90f0"
GREY, GREY_TOP = "#4a4f5c", "#6a7080"
CARD, CARD_TOP = "#24324a", "#34486a"
GOLD = "#ffc828"


def rect(pos=(0, 0), size=(100, 100), anchor=CENTER, pivot=None, anchor_max=None):
    return comp("UiRect", anchorMin=list(anchor), anchorMax=list(anchor_max or anchor),
                pivot=list(pivot or anchor), anchoredPosition=list(pos), sizeDelta=list(size))


def stretch():
    return comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5], anchoredPosition=[0, 0],
                sizeDelta=[0, 0])


def image(color, radius=0, outline=0, outline_color=INK, top=None, picture=None, raycast=None):
    c = comp("UiImage", color=color)
    if radius:
        c["cornerRadius"] = radius
    if outline:
        c["outlineWidth"] = outline
        c["outlineColor"] = outline_color
    if top:
        c["gradient"] = True
        c["topColor"] = top
    if picture:
        c["image"] = picture
    if raycast is not None:
        c["raycastTarget"] = raycast
    return c


def text(value, size, color=WHITE, bold=True, align="Center"):
    return comp("UiText", text=value, fontSize=size, color=color, bold=bold, align=align)


def label(name, value, size, pos=(0, 0), box=(400, 80), anchor=CENTER, color=WHITE, bold=True, align="Center",
          oid=None, active=None):
    return obj(name, [rect(pos, box, anchor), text(value, size, color, bold, align)], oid=oid, active=active)


def icon(name, picture, size, pos=(0, 0), anchor=CENTER, color=WHITE, oid=None, active=None):
    return obj(name, [rect(pos, (size, size), anchor), image(color, picture=picture, raycast=False)], oid=oid,
               active=active)


def binding(target, op, arg=None):
    b = {"target": target, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def button(name, pos, size, anchor=CENTER, color=GREY, top=GREY_TOP, radius=28, children=None, on_click=None,
           on_down=None, on_up=None, action=None, oid=None, active=None, outline=5, outline_color=INK):
    b = comp("UiButton")
    if on_click:
        b["onClick"] = on_click
    if on_down:
        b["onDown"] = on_down
    if on_up:
        b["onUp"] = on_up
    if action:
        b["action"] = action
    return obj(name, [rect(pos, size, anchor), image(color, radius, outline, outline_color, top), b],
               children or [], oid=oid, active=active)


def shadowed(child_obj, offset=(0, -8), color="#00000055"):
    """A soft drop shadow under a card or button (drawn first, so behind)."""
    r = next(c for c in child_obj["components"] if c["type"] == "UiRect")
    img = next(c for c in child_obj["components"] if c["type"] == "UiImage")
    shadow = obj(child_obj["name"] + "Shadow",
                 [dict(r, anchoredPosition=[r["anchoredPosition"][0] + offset[0], r["anchoredPosition"][1] + offset[1]]),
                  image(color, img.get("cornerRadius", 0), raycast=False)])
    return [shadow, child_obj]


def overlay(name="Dim", alpha="a0"):
    """Full-screen dimming behind a panel; it also takes the touches meant for what lies below."""
    return obj(name, [stretch(), image("#0b0f18" + alpha)])


def card(name, size, pos=(0, 0), title=None, title_size=84, children=None, color=CARD, top=CARD_TOP):
    kids = []
    if title:
        kids.append(label("Title", title, title_size, pos=(0, size[1] / 2 - 90), box=(size[0] - 80, 110)))
    kids += children or []
    return obj(name, [rect(pos, size), image(color, 44, 6, INK, top)], kids)
