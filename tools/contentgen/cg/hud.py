"""The gameplay interface: ride controls and top bar, the pause, revive and finish panels, the
earn-coins popup, the error popup, placeholders for the later popups, and the flip text template.

Laid out on a 1920 x 1080 canvas that keeps its height, so a wider phone (19.5:9) gets more room
between the two thumb groups and a 4:3 tablet less (the groups never meet: each is under 560
wide and a 4:3 canvas is 1440 wide).
"""
from .common import comp, obj
from .uikit import (BLUE, BLUE_TOP, BOTTOM_LEFT, BOTTOM_RIGHT, CARD, CENTER, GOLD, GREEN, GREEN_TOP, GREY, GREY_TOP,
                    INK, ORANGE, ORANGE_TOP, RED, RED_TOP, TOP, TOP_LEFT, TOP_RIGHT, WHITE, binding, button, card, icon,
                    image, label, overlay, rect, shadowed, stretch, text)

GC = "gameController"  # id of the GameController's object in the gameplay scene
FLIP_TEXT = "UI/FlipText"
FLOWER = "Fx/Flower"
CONTROL = 236          # driving control size (reference pixels): a thumb on a phone
MARGIN = 44


class Ui:
    def __init__(self, canvas, game_fields):
        self.canvas = canvas
        self.game_fields = game_fields


def drive_button(name, oid, x, anchor, picture, caption, color, top, down, up, action):
    kids = [icon("Icon", picture, 132, pos=(0, 18)),
            label("Caption", caption, 30, pos=(0, -82), box=(CONTROL, 40), color="#ffffffd0")]
    return button(name, (x, MARGIN), (CONTROL, CONTROL), anchor=anchor, color=color + "b8", top=top + "b8",
                  radius=60, outline=6, outline_color="#ffffff50", children=kids,
                  on_down=[binding(GC, down)], on_up=[binding(GC, up)], action=action, oid=oid)


def controls():
    gap = 34
    left = [
        drive_button("btLeanBack", None, MARGIN, BOTTOM_LEFT, "Sprites/icon_lean_back", "LEAN BACK", BLUE, BLUE_TOP,
                     "btTurnBackClockwiseDown", "btTurnBackClockwiseUp", "ccw"),
        drive_button("btLeanForward", None, MARGIN + CONTROL + gap, BOTTOM_LEFT, "Sprites/icon_lean_forward",
                     "LEAN FWD", BLUE, BLUE_TOP, "btRotateClockwiseDown", "btRotateClockwiseUp", "cw"),
    ]
    right = [
        drive_button("btBrake", None, -(MARGIN + CONTROL + gap), BOTTOM_RIGHT, "Sprites/icon_brake", "BRAKE", RED,
                     RED_TOP, "btBrakeDown", "btBrakeUp", "brake"),
        drive_button("btGas", None, -MARGIN, BOTTOM_RIGHT, "Sprites/icon_gas", "GAS", GREEN, GREEN_TOP,
                     "btGasDown", "btGasUp", "gas"),
    ]
    return obj("ListBtControll", [stretch()], left + right, oid="controls")


def top_bar():
    level = obj("LevelLabel", [rect((MARGIN, -MARGIN), (230, 104), TOP_LEFT), image("#1c1d22b0", 52, 5, "#ffffff40")],
                [label("textLevelNB", "#1", 58, box=(210, 90), oid="textLevelNB")])
    clock = obj("imgTimerNB", [rect((0, -MARGIN), (420, 104), TOP), image("#1c1d22b0", 52, 5, "#ffffff40")],
                [icon("ClockIcon", "Sprites/icon_clock", 62, pos=(-148, 0)),
                 label("textTimeNB", "00:00:00", 58, pos=(30, 0), box=(300, 90), oid="textTimeNB")],
                oid="imgTimerNB")
    pause = button("btPause", (-MARGIN, -MARGIN), (124, 124), anchor=TOP_RIGHT, color="#1c1d22b0", top="#2c2e36b0",
                   radius=36, outline=5, outline_color="#ffffff40",
                   children=[icon("Icon", "Sprites/icon_pause", 70)], on_click=[binding(GC, "btPause")],
                   action="pause", oid="btPause")
    restart = button("btRestart", (-(MARGIN + 124 + 26), -MARGIN), (124, 124), anchor=TOP_RIGHT, color="#1c1d22b0",
                     top="#2c2e36b0", radius=36, outline=5, outline_color="#ffffff40",
                     children=[icon("Icon", "Sprites/icon_restart", 70)], on_click=[binding(GC, "btRestart")],
                     oid="btRestart")
    return obj("listViewNoBanner", [stretch()], [level, clock, restart, pause], oid="topBar")


# Enter, Space and the pad's A press a panel's main button, so that a keyboard or pad player
# can leave every panel (the pause key only opens the pause panel).
CONFIRM = "confirm"


def big_button(name, caption, picture, pos, size, color, top, on_click, oid=None, active=None, caption_size=54,
               extra=None, action=None):
    kids = []
    w, h = size
    if picture:
        # Icon on the left, the caption centred in the room that is left.
        kids.append(icon("Icon", picture, int(h * 0.55), pos=(-w / 2 + h * 0.5, 0)))
        caption_pos, caption_box = (h * 0.35, 0), (w - h, h - 10)
    else:
        caption_pos, caption_box = (0, 0), (w - 40, h - 10)
    kids.append(label("Caption", caption, caption_size, pos=caption_pos, box=caption_box,
                      oid=(oid + "Caption") if oid else None))
    kids += extra or []
    return button(name, pos, size, color=color, top=top, radius=size[1] * 0.35, on_click=on_click, children=kids,
                  oid=oid, active=active, action=action)


def round_button(name, caption, picture, pos, color, top, on_click, size=168):
    return button(name, pos, (size, size), color=color, top=top, radius=48, on_click=on_click,
                  children=[icon("Icon", picture, int(size * 0.52), pos=(0, 12)),
                            label("Caption", caption, 28, pos=(0, -size / 2 - 30), box=(size + 60, 40))])


def switch(name, caption, picture, pos, op, tick_id):
    box = obj("Box", [rect((110, 0), (76, 76)), image("#0e1420", 18, 4, "#ffffff60")],
              [icon(tick_id, "Sprites/icon_check", 64, color="#5be07a", oid=tick_id)])
    return button(name, pos, (320, 120), color=GREY, top=GREY_TOP, radius=40, on_click=[binding(GC, op)],
                  children=[icon("Icon", picture, 66, pos=(-104, 0)), label("Caption", caption, 34, pos=(0, 0),
                                                                          box=(150, 60)), box])


def pause_panel():
    c = card("Card", (920, 860), title="PAUSED", children=[
        obj("Scenery", [rect((0, 205), (820, 110)), image("#ffffff", 22, picture="Sprites/bg_0", raycast=False)],
            oid="panelBG"),
        label("textLevel", "#1", 50, pos=(0, 205), box=(300, 80), oid="textLevel"),
        big_button("btResume", "RESUME", "Sprites/icon_play", (0, 45), (560, 140), GREEN, GREEN_TOP,
                   [binding(GC, "btPlay")], action=CONFIRM),
        round_button("btRestartPause", "RESTART", "Sprites/icon_restart", (-250, -140), BLUE, BLUE_TOP,
                     [binding(GC, "btRestart")]),
        round_button("btSkip", "SKIP", "Sprites/icon_skip", (0, -140), ORANGE, ORANGE_TOP,
                     [binding(GC, "skipLevel", "popup_pause")]),
        round_button("btBack", "LEVELS", "Sprites/icon_home", (250, -140), GREY, GREY_TOP,
                     [binding(GC, "btBackToSelect")]),
        switch("btMusic", "MUSIC", "Sprites/icon_music", (-180, -345), "offMusic", "btTichmusic"),
        switch("btSound", "SOUND", "Sprites/icon_sound", (180, -345), "offSound", "btTichSound"),
    ])
    return obj("PanelPause", [stretch()], [overlay()] + shadowed(c), active=False, oid="PanelPause")


def revive_panel():
    c = card("Card", (880, 640), title="CRASHED!", children=[
        label("Hint", "Carry on from your last checkpoint", 38, pos=(0, 140), box=(800, 60), color="#ffffffc0",
              bold=False),
        big_button("btRevive", "REVIVE", "Sprites/icon_play", (0, 10), (600, 150), GREEN, GREEN_TOP,
                   [binding(GC, "btRevive")], oid="btRevive", action=CONFIRM),
        big_button("btWatchVideoToRevive", "REVIVE", "Sprites/icon_video", (0, 10), (600, 150), ORANGE, ORANGE_TOP,
                   [binding(GC, "btWatchVideoToRevive")], oid="btWatchVideoToRevive", active=False, action=CONFIRM),
        big_button("btRestartRevive", "RESTART", "Sprites/icon_restart", (-170, -175), (320, 116), BLUE, BLUE_TOP,
                   [binding(GC, "btRestart")], caption_size=38),
        big_button("btSkipRevive", "SKIP", "Sprites/icon_skip", (170, -175), (320, 116), GREY, GREY_TOP,
                   [binding(GC, "skipLevel", "screen_revive")], caption_size=38),
    ])
    return obj("PanelRevive", [stretch()], [overlay()] + shadowed(c), active=False, oid="PanelRevive")


def star_slot(i, x, y, size, limit_id):
    return obj("Star%d" % i, [rect((x, y), (size, size))], [
        icon("Empty", "Sprites/star_empty", size),
        icon("start%d" % i, "Sprites/star", size, oid="start%d" % i, active=False),
        label("Limit", "00:00:00", 30, pos=(0, -size / 2 - 26), box=(240, 44), color="#ffffffb0",
              oid=limit_id),
    ])


def finish_panel():
    rows = [
        label("textLevelFinish", "LEVEL 1", 76, pos=(0, 392), box=(900, 100), oid="textLevelFinish"),
        label("Complete", "COMPLETE!", 44, pos=(0, 318), box=(900, 60), color=GOLD),
        star_slot(1, -250, 172, 170, "textTimeStart1"),
        star_slot(2, 0, 190, 210, "textTimeStart2"),
        star_slot(3, 250, 172, 170, "textTimeStart3"),
        obj("Times", [rect((0, -45), (900, 130)), image("#0e142080", 30)], [
            label("YourTimeCaption", "YOUR TIME", 30, pos=(-250, 30), box=(360, 44), color="#ffffffb0"),
            label("textYourTime", "00:00:00", 54, pos=(-250, -20), box=(360, 64), oid="textYourTime"),
            label("BestCaption", "BEST", 30, pos=(110, 30), box=(360, 44), color="#ffffffb0"),
            label("textBestTime", "00:00:00", 54, pos=(110, -20), box=(360, 64), oid="textBestTime"),
            obj("newBest", [rect((355, -18), (170, 56)), image(RED, 28, 4, INK, RED_TOP)],
                [label("Text", "NEW BEST!", 27, box=(170, 56))], oid="newBest", active=False),
        ]),
        obj("Coins", [rect((0, -172), (900, 100))], [
            icon("CoinIcon", "Sprites/coin", 86, pos=(-90, 0), color=WHITE),
            label("textCoinLC", "+0", 72, pos=(90, 0), box=(260, 90), color=GOLD, align="Left", oid="textCoinLC"),
        ]),
        obj("Balance", [rect((-30, -30), (280, 70), TOP_RIGHT), image("#0e1420a0", 35)], [
            icon("CoinIcon", "Sprites/coin", 50, pos=(-100, 0), color=WHITE),
            label("textCoinNomal", "0", 40, pos=(24, 0), box=(190, 60), align="Left", oid="textCoinNomal"),
        ]),
        big_button("btBonusCoinLC", "x2", "Sprites/icon_video", (-320, -335), (300, 130), ORANGE, ORANGE_TOP,
                   [binding(GC, "BtBonusCoinLC")], oid="btBonusCoinLC", caption_size=46, extra=[
                       label("textCoinBTBonusLC", "0", 28, pos=(45, -42), box=(170, 36), color="#fff2c0",
                             oid="textCoinBTBonusLC")]),
        big_button("btEarnCoin", "FREE", "Sprites/coin", (0, -335), (280, 130), BLUE, BLUE_TOP,
                   [binding(GC, "OpenPopupEarnCoin")], caption_size=44),
        big_button("btNextLC", "NEXT", "Sprites/icon_play", (320, -335), (300, 130), GREEN, GREEN_TOP,
                   [binding(GC, "btNextLevel")], oid="btNextLC", caption_size=50, action=CONFIRM),
        big_button("btWatchReplay", "REPLAY", "Sprites/icon_play", (-375, 392), (270, 96), GREY, GREY_TOP,
                   [binding(GC, "btWatchReplay")], caption_size=32),
    ]
    c = card("Card", (1080, 960), children=rows)
    return obj("PanelFinished", [stretch()], [overlay("Dim", "90")] + shadowed(c), active=False, oid="PanelFinished")


def earn_coin_popup():
    c = card("Card", (720, 520), title="FREE COINS", title_size=64, children=[
        icon("CoinIcon", "Sprites/coin", 120, pos=(-110, 40), color=WHITE),
        label("textBtEarnCoin", "+1000", 72, pos=(80, 40), box=(300, 100), color=GOLD, oid="textBtEarnCoin"),
        label("Hint", "Watch a short video", 34, pos=(0, -50), box=(640, 50), color="#ffffffb0", bold=False),
        big_button("btWatch", "WATCH", "Sprites/icon_video", (0, -160), (420, 120), ORANGE, ORANGE_TOP,
                   [binding(GC, "btWatchVideoToEarnCoin")], caption_size=46),
        button("btClose", (330, 230), (96, 96), color=RED, top=RED_TOP, radius=48,
               children=[icon("Icon", "Sprites/icon_close", 52)], on_click=[binding(GC, "ClosePopupEarnCoin")]),
    ])
    return obj("popupEarnCoin", [stretch()], [overlay()] + shadowed(c), active=False, oid="popupEarnCoin")


def placeholder_popup(name, title):
    """Popups that later screens fill in (rating, skin offers); hidden as authored."""
    c = card("Card", (800, 560), title=title, title_size=60)
    return obj(name, [stretch()], [overlay()] + shadowed(c), active=False, oid=name)


def error_popup():
    """Slides down from above the view to its middle and back (GameController moves it)."""
    popup = obj("popupError", [rect((0, 720), (900, 150)), image(RED, 40, 6, INK, RED_TOP, raycast=False)], [
        icon("Icon", "Sprites/icon_video", 70, pos=(-360, 0)),
        label("Text", "No video available right now. Try again later!", 36, pos=(40, 0), box=(760, 120)),
    ], oid="popupError")
    rest = obj("positionT", [rect((0, 720), (10, 10))], oid="positionT")
    return obj("ErrorLayer", [stretch()], [rest, popup])


def build():
    canvas_controller = comp(
        "CanvasController",
        ListBtControll="controls", btPause="btPause", btRestart="btRestart", PanelPause="PanelPause",
        btTichmusic="btTichmusic", btTichSound="btTichSound", PanelRevive="PanelRevive", btRevive="btRevive",
        btWatchVideoToRevive="btWatchVideoToRevive", PanelFinished="PanelFinished",
        textLevelFinish="textLevelFinish", start1="start1", start2="start2", start3="start3",
        textYourTime="textYourTime", textBestTime="textBestTime", popupEarnCoin="popupEarnCoin",
        panelRate="panelRate", popupNewSkin="popupNewSkin", popupTrySkin="popupTrySkin",
        textLevel="textLevel", textLevelNB="textLevelNB", panelBG="panelBG",
        listBG=["Sprites/bg_%d" % i for i in range(6)])
    canvas = obj("Canvas", [comp("Canvas", referenceSize=[1920, 1080], scaleMode="MatchWidthOrHeight", match=1),
                            canvas_controller], [
        top_bar(),
        controls(),
        pause_panel(),
        revive_panel(),
        finish_panel(),
        earn_coin_popup(),
        placeholder_popup("panelRate", "ENJOYING THE RIDE?"),
        placeholder_popup("popupNewSkin", "NEW BIKE!"),
        placeholder_popup("popupTrySkin", "TRY A BIKE!"),
        error_popup(),
    ], oid="canvas")
    game_fields = dict(
        textTimeNB="textTimeNB", listViewNoBanner="topBar", imgTimerNB="imgTimerNB", btRestartNB="btRestart",
        textTimeStart1="textTimeStart1", textTimeStart2="textTimeStart2", textTimeStart3="textTimeStart3",
        newBest="newBest", textCoinLC="textCoinLC", textCoinBTBonusLC="textCoinBTBonusLC",
        textBtEarnCoin="textBtEarnCoin", textCoinNomal="textCoinNomal", btBonusCoinLC="btBonusCoinLC",
        btNextLC="btNextLC", flower=FLOWER, popupError="popupError", positionT="positionT", canvasMain="canvas",
        textFlip=FLIP_TEXT)
    return Ui(canvas, game_fields)


def flip_text():
    """The flip text: a root image (centre anchors; the game places it) with two child texts."""
    return obj("TextFlip", [rect((0, 0), (440, 170)), image(ORANGE, 50, 6, INK, ORANGE_TOP, raycast=False)], [
        obj("Title", [rect((0, 28), (420, 80)), text("FLIP X 1", 62, WHITE)]),
        obj("Bonus", [rect((0, -42), (420, 56)), text("- 0.2s", 40, "#fff2c0")]),
    ])


__all__ = ["build", "flip_text", "CARD", "CENTER", "image"]
