"""The house ads' full-screen video panel (assets/Ads/HouseAdPanel.json): the recorded ride
(assets/Ads/HouseAdRide.json, recorded by tools/houseads/record_ride.sh), an AD badge, the
seconds left until the reward and the close button, over everything else on screen."""
from .common import comp, obj
from .uikit import (BOTTOM, GOLD, GREEN, GREEN_TOP, INK, TOP_LEFT, TOP_RIGHT, WHITE, binding, button, icon, image,
                    label, rect, stretch)

PANEL = "Ads/HouseAdPanel"
RIDE = "Ads/HouseAdRide"
ORDER = 1000  # above every canvas of the game
MARGIN = 40


def panel():
    badge = obj("AdBadge", [rect((MARGIN, -MARGIN), (110, 64), TOP_LEFT), image(GOLD, 18, 4, INK)],
                [label("Text", "AD", 40, box=(110, 64), color=INK)])
    countdown = obj("Countdown", [rect((MARGIN + 130, -MARGIN), (360, 64), TOP_LEFT), image("#000000a0", 32)],
                    [label("textCountdown", "Reward in 5", 38, box=(340, 64), oid="textCountdown")])
    close = button("btCloseVideo", (-MARGIN, -MARGIN), (96, 96), anchor=TOP_RIGHT, color="#000000a0",
                   top="#202020a0", radius=48, outline=4, outline_color="#ffffffa0",
                   children=[icon("Icon", "Sprites/icon_close", 52)], on_click=[binding("houseAd", "btCloseVideo")],
                   action="pause")  # the back key closes it too
    banner = obj("Banner", [rect((0, MARGIN), (1100, 150), BOTTOM), image("#101418d0", 40, 5, "#ffffff40")], [
        label("Title", "MOTOFLIP", 64, pos=(-200, 22), box=(660, 80), color=WHITE),
        label("Tagline", "Flip it. Ride it. Beat the clock.", 32, pos=(-200, -38), box=(660, 50), color="#ffffffc0"),
        obj("Play", [rect((330, 0), (300, 100)), image(GREEN, 50, 5, INK, GREEN_TOP, raycast=False)],
            [label("Text", "PLAY FREE", 42, box=(300, 100))]),
    ])
    video = obj("Film", [stretch(), comp("UiFilm", film=RIDE)], oid="videoFilm")
    canvas = obj("VideoCanvas", [comp("Canvas", referenceSize=[1920, 1080], scaleMode="MatchWidthOrHeight", match=1,
                                      sortingOrder=ORDER), image("#000000")],
                 [video, badge, countdown, banner, close], active=False, oid="videoCanvas")
    return obj("HouseAdPanel", [comp("HouseAdPanel", canvas="videoCanvas", film="videoFilm",
                                     textCountdown="textCountdown")], [canvas], oid="houseAd")
