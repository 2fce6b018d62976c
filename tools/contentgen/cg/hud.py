"""The gameplay interface: ride controls and top bar, the pause, revive and finish panels, the
earn-coins popup, the error popup, the offer and rating popups (cg/offers.py), and the flip text template.

Laid out on a 1920 x 1080 canvas that keeps its height, so a wider phone (19.5:9) gets more room
between the two thumb groups and a 4:3 tablet less (the groups never meet: each is under 500
wide and a 4:3 canvas is 1440 wide). The panels stay clear of the top bar (the top 148) on
every screen, so the level label and the clock always show.
"""
from . import offers
from .common import comp, obj
from .uikit import (BLUE, BLUE_TOP, BOTTOM_LEFT, BOTTOM_RIGHT, CARD, CENTER, GOLD, GREEN, GREEN_TOP, GREY, GREY_TOP,
                    INK, ORANGE, ORANGE_TOP, RED, RED_TOP, TOP, TOP_LEFT, TOP_RIGHT, WHITE, binding, button, card, icon,
                    image, label, overlay, rect, shadowed, stretch, text)

GC = "gameController"  # id of the GameController's object in the gameplay scene
FLIP_TEXT = "UI/FlipText"
FLOWER = "Fx/Flower"
CONTROL = 200          # driving control size (reference pixels): 18.5% of the screen's height
CONTROL_MARGIN = 32
MARGIN = 44
# The driving controls reach 232 up from the bottom (21.5% of the screen's height): the
# follow camera keeps the bike above them (levels.py).


class Ui:
    def __init__(self, canvas, game_fields):
        self.canvas = canvas
        self.game_fields = game_fields


def drive_button(name, oid, x, anchor, picture, caption, color, top, down, up, action):
    # See-through, so that the road and the pits under a thumb still show.
    kids = [icon("Icon", picture, 112, pos=(0, 16), color="#ffffffd8"),
            label("Caption", caption, 26, pos=(0, -70), box=(CONTROL, 36), color="#ffffffc0")]
    return button(name, (x, CONTROL_MARGIN), (CONTROL, CONTROL), anchor=anchor, color=color + "80", top=top + "80",
                  radius=52, outline=5, outline_color="#ffffff60", children=kids,
                  on_down=[binding(GC, down)], on_up=[binding(GC, up)], action=action, oid=oid)


def controls():
    gap = 28
    left = [
        drive_button("btLeanBack", None, CONTROL_MARGIN, BOTTOM_LEFT, "Sprites/icon_lean_back", "LEAN BACK", BLUE,
                     BLUE_TOP, "btTurnBackClockwiseDown", "btTurnBackClockwiseUp", "ccw"),
        drive_button("btLeanForward", None, CONTROL_MARGIN + CONTROL + gap, BOTTOM_LEFT, "Sprites/icon_lean_forward",
                     "LEAN FWD", BLUE, BLUE_TOP, "btRotateClockwiseDown", "btRotateClockwiseUp", "cw"),
    ]
    right = [
        drive_button("btBrake", None, -(CONTROL_MARGIN + CONTROL + gap), BOTTOM_RIGHT, "Sprites/icon_brake", "BRAKE",
                     RED, RED_TOP, "btBrakeDown", "btBrakeUp", "brake"),
        drive_button("btGas", None, -CONTROL_MARGIN, BOTTOM_RIGHT, "Sprites/icon_gas", "GAS", GREEN, GREEN_TOP,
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
# can leave every panel; the pause key closes the pause panel as it opened it.
CONFIRM = "confirm"
PAUSE = "pause"
# Panels sit a little below the middle, between the top bar and the bottom of the screen.
PANEL_Y = -50


def close_button(card_size, op, action=None):
    """The round X in a card's top right corner."""
    w, h = card_size
    return button("btClose", (w / 2 - 70, h / 2 - 70), (96, 96), color=RED, top=RED_TOP, radius=48,
                  children=[icon("Icon", "Sprites/icon_close", 52)], on_click=[binding(GC, op)], action=action)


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


def round_button(name, caption, picture, pos, color, top, on_click, size=168, oid=None, active=None):
    return button(name, pos, (size, size), color=color, top=top, radius=48, on_click=on_click,
                  children=[icon("Icon", picture, int(size * 0.52), pos=(0, 6)),
                            label("Caption", caption, 26, pos=(0, -size / 2 - 26), box=(size + 70, 38))],
                  oid=oid, active=active)


def switch(name, caption, picture, pos, op, tick_id):
    box = obj("Box", [rect((110, 0), (76, 76)), image("#0e1420", 18, 4, "#ffffff60")],
              [icon(tick_id, "Sprites/icon_check", 64, color="#5be07a", oid=tick_id)])
    return button(name, pos, (320, 120), color=GREY, top=GREY_TOP, radius=40, on_click=[binding(GC, op)],
                  children=[icon("Icon", picture, 62, pos=(-108, 0)), label("Caption", caption, 30, pos=(-8, 0),
                                                                          box=(140, 60)), box])


def keys_walk(first, cancel=None):
    """Keys and gamepads walk the panel's buttons from its confirm button. Without a cancel button
    the back keys go on to the pause key, so Escape still closes the pause panel."""
    c = comp("UiFocusScope")
    c["first"] = first
    if cancel:
        c["cancel"] = cancel
    return c


def pause_panel():
    size = (920, 760)
    c = card("Card", size, pos=(0, PANEL_Y), title="PAUSED", title_size=72, children=[
        close_button(size, "btPlay", action=PAUSE),
        obj("Scenery", [rect((0, 180), (820, 100)), image("#ffffff", 22, picture="Sprites/bg_0", raycast=False)],
            oid="panelBG"),
        label("textLevel", "#1", 46, pos=(0, 180), box=(300, 76), oid="textLevel"),
        big_button("btResume", "RESUME", "Sprites/icon_play", (0, 40), (540, 130), GREEN, GREEN_TOP,
                   [binding(GC, "btPlay")], oid="btResume", action=CONFIRM),
        round_button("btRestartPause", "RESTART", "Sprites/icon_restart", (-324, -125), BLUE, BLUE_TOP,
                     [binding(GC, "btRestart")], size=140),
        # Back to the last checkpoint with the clock and the revives as they are; clickable once
        # one is reached.
        round_button("btReviveRestart", "CHECKPOINT", "Sprites/icon_flag", (-108, -125), GREEN, GREEN_TOP,
                     [binding(GC, "ReviveRestart")], size=140, oid="btReviveRestart"),
        round_button("btSkip", "SKIP", "Sprites/icon_skip", (108, -125), ORANGE, ORANGE_TOP,
                     [binding(GC, "skipLevel", "popup_pause")], size=140),
        round_button("btBack", "LEVELS", "Sprites/icon_home", (324, -125), GREY, GREY_TOP,
                     [binding(GC, "btBackToSelect")], size=140),
        switch("btMusic", "MUSIC", "Sprites/icon_music", (-180, -300), "offMusic", "btTichmusic"),
        switch("btSound", "SOUND", "Sprites/icon_sound", (180, -300), "offSound", "btTichSound"),
    ])
    return obj("PanelPause", [stretch(), keys_walk("btResume")], [overlay()] + shadowed(c), active=False,
               oid="PanelPause")


def revive_panel():
    c = card("Card", (880, 640), pos=(0, PANEL_Y), title="CRASHED!", children=[
        # Says where a revive starts: the session sets it when the panel opens.
        label("Hint", "Start again from the beginning", 38, pos=(0, 140), box=(800, 60), color="#ffffffc0",
              bold=False, oid="textReviveHint"),
        big_button("btRevive", "REVIVE", "Sprites/icon_play", (0, 10), (600, 150), GREEN, GREEN_TOP,
                   [binding(GC, "btRevive")], oid="btRevive", action=CONFIRM),
        big_button("btWatchVideoToRevive", "REVIVE", "Sprites/icon_video", (0, 10), (600, 150), ORANGE, ORANGE_TOP,
                   [binding(GC, "btWatchVideoToRevive")], oid="btWatchVideoToRevive", active=False, action=CONFIRM),
        big_button("btRestartRevive", "RESTART", "Sprites/icon_restart", (-170, -175), (320, 116), BLUE, BLUE_TOP,
                   [binding(GC, "btRestart")], caption_size=38),
        big_button("btSkipRevive", "SKIP", "Sprites/icon_skip", (170, -175), (320, 116), GREY, GREY_TOP,
                   [binding(GC, "skipLevel", "screen_revive")], caption_size=38),
    ])
    return obj("PanelRevive", [stretch(), keys_walk("btRevive")], [overlay()] + shadowed(c), active=False,
               oid="PanelRevive")


def star_slot(i, x, y, size, limit_id):
    return obj("Star%d" % i, [rect((x, y), (size, size))], [
        icon("Empty", "Sprites/star_empty", size),
        icon("start%d" % i, "Sprites/star", size, oid="start%d" % i, active=False),
        label("Limit", "00:00:00", 28, pos=(0, -size / 2 - 22), box=(240, 40), color="#ffffffb0",
              oid=limit_id),
    ])


def finish_panel():
    size = (1000, 800)
    rows = [
        label("textLevelFinish", "LEVEL 1", 70, pos=(0, 335), box=(560, 90), oid="textLevelFinish"),
        label("Complete", "COMPLETE!", 40, pos=(0, 270), box=(560, 52), color=GOLD),
        star_slot(1, -250, 135, 150, "textTimeStart1"),
        star_slot(2, 0, 150, 190, "textTimeStart2"),
        star_slot(3, 250, 135, 150, "textTimeStart3"),
        obj("Times", [rect((0, -62), (900, 124)), image("#0e142080", 30)], [
            label("YourTimeCaption", "YOUR TIME", 28, pos=(-250, 30), box=(340, 40), color="#ffffffb0"),
            label("textYourTime", "00:00:00", 52, pos=(-250, -18), box=(340, 62), oid="textYourTime"),
            label("BestCaption", "BEST", 28, pos=(90, 30), box=(340, 40), color="#ffffffb0"),
            label("textBestTime", "00:00:00", 52, pos=(90, -18), box=(340, 62), oid="textBestTime"),
            # Well inside the box, clear of the best time.
            obj("newBest", [rect((335, -16), (170, 50)), image(RED, 25, 4, INK, RED_TOP)],
                [label("Text", "NEW BEST!", 22, box=(160, 46))], oid="newBest", active=False),
        ]),
        obj("Coins", [rect((0, -185), (900, 90))], [
            icon("CoinIcon", "Sprites/coin", 80, pos=(-90, 0), color=WHITE),
            label("textCoinLC", "+0", 68, pos=(90, 0), box=(260, 84), color=GOLD, align="Left", oid="textCoinLC"),
        ]),
        obj("Balance", [rect((-30, -30), (260, 66), TOP_RIGHT), image("#0e1420a0", 33)], [
            icon("CoinIcon", "Sprites/coin", 46, pos=(-92, 0), color=WHITE),
            label("textCoinNomal", "0", 38, pos=(22, 0), box=(180, 56), align="Left", oid="textCoinNomal"),
        ]),
        # Spend the coins: the shop shortcut.
        button("btShop", (30, -30), (220, 92), anchor=TOP_LEFT, color=BLUE, top=BLUE_TOP, radius=40,
               children=[icon("Icon", "Sprites/icon_shop", 54, pos=(-62, 2)),
                         label("Caption", "SHOP", 38, pos=(24, 0), box=(130, 70))],
               on_click=[binding(GC, "OpenShop")]),
        big_button("btBonusCoinLC", "x2", "Sprites/icon_video", (-320, -315), (290, 120), ORANGE, ORANGE_TOP,
                   [binding(GC, "BtBonusCoinLC")], oid="btBonusCoinLC", caption_size=44, extra=[
                       label("textCoinBTBonusLC", "0", 26, pos=(45, -38), box=(160, 34), color="#fff2c0",
                             oid="textCoinBTBonusLC")]),
        big_button("btEarnCoin", "FREE", "Sprites/coin", (0, -315), (270, 120), BLUE, BLUE_TOP,
                   [binding(GC, "OpenPopupEarnCoin")], caption_size=42),
        big_button("btNextLC", "NEXT", "Sprites/icon_play", (320, -315), (290, 120), GREEN, GREEN_TOP,
                   [binding(GC, "btNextLevel")], oid="btNextLC", caption_size=48, action=CONFIRM),
        # Watch the run just finished again.
        button("btWatchReplay", (-335, -185), (250, 92), color=GREY, top=GREY_TOP, radius=40,
               children=[icon("Icon", "Sprites/icon_play", 46, pos=(-88, 0)),
                         label("Caption", "REPLAY", 34, pos=(22, 0), box=(190, 70))],
               on_click=[binding(GC, "btWatchReplay")]),
    ]
    c = card("Card", size, pos=(0, PANEL_Y), children=rows)
    return obj("PanelFinished", [stretch(), keys_walk("btNextLC")], [overlay("Dim", "90")] + shadowed(c), active=False,
               oid="PanelFinished")


def earn_coin_popup():
    c = card("Card", (720, 520), title="FREE COINS", title_size=64, children=[
        icon("CoinIcon", "Sprites/coin", 120, pos=(-110, 40), color=WHITE),
        label("textBtEarnCoin", "+1000", 72, pos=(80, 40), box=(300, 100), color=GOLD, oid="textBtEarnCoin"),
        label("Hint", "Watch a short video", 34, pos=(0, -50), box=(640, 50), color="#ffffffb0", bold=False),
        big_button("btWatch", "WATCH", "Sprites/icon_video", (0, -160), (420, 120), ORANGE, ORANGE_TOP,
                   [binding(GC, "btWatchVideoToEarnCoin")], caption_size=46, oid="btWatchEarnCoin"),
        button("btClose", (330, 230), (96, 96), color=RED, top=RED_TOP, radius=48,
               children=[icon("Icon", "Sprites/icon_close", 52)], on_click=[binding(GC, "ClosePopupEarnCoin")],
               oid="btCloseEarnCoin"),
    ])
    return obj("popupEarnCoin", [stretch(), keys_walk("btWatchEarnCoin", "btCloseEarnCoin")], [overlay()] + shadowed(c),
               active=False, oid="popupEarnCoin")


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
        btReviveRestart="btReviveRestart", btTichmusic="btTichmusic", btTichSound="btTichSound",
        PanelRevive="PanelRevive", btRevive="btRevive", btWatchVideoToRevive="btWatchVideoToRevive",
        textReviveHint="textReviveHint", PanelFinished="PanelFinished",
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
        offers.rate_popup(),
        offers.new_skin_popup(),
        offers.try_skin_popup(),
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
