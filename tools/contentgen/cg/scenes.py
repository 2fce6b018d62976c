"""The two scenes: Start (the persistent objects and the menus) and Gameplay (controllers, main
camera and the interface)."""
from . import hud, menus, uikit
from .common import comp, obj
from .levels import CAMERA_SIZE, ORDER
from .palettes import PALETTES

SOUND_PLAYERS = ["musicSound", "otherSound", "bikeSound", "bikeSoundPlus", "finishSound"]


def start_scene():
    players = [obj(name, [comp("AudioSource", playOnAwake=False, **({"loop": True} if name == "musicSound" else {}))],
                   oid=name) for name in SOUND_PLAYERS]
    music = comp("MusicBackground", **{name: name for name in SOUND_PLAYERS})
    return {"objects": [
        obj("SeamlessData", [comp("SeamlessData")]),
        obj("MusicBackground", [music], players),
        obj("RemoteConfig", [comp("RemoteConfig")]),
        obj("ReplayRecorder", [comp("ReplayRecorder")]),
        obj("EventController", [comp("EventController")]),
        obj("AdsController", [comp("AdsController")]),
        save_notice(),
    ] + menus.build()}


def save_notice():
    """Persistent, over every other canvas: shown while the save store holds unsaved writes."""
    badge = obj("notice", [uikit.rect((0, -172), (560, 64), uikit.TOP),
                           uikit.image("#000000b0", 24, raycast=False)], [
        obj("Text", [uikit.stretch(), uikit.text("PROGRESS NOT SAVED", 32, "#ffd24a")]),
    ], oid="saveNotice")
    canvas = comp("Canvas", referenceSize=[1920, 1080], scaleMode="MatchWidthOrHeight", match=1, sortingOrder=100)
    return obj("SaveNotice", [canvas, comp("SaveNotice", notice="saveNotice")], [badge])


def gameplay_scene():
    ui = hud.build()
    controller = comp("GameController", cam="mainCamera", listBike=["Bike/Bike%d" % i for i in range(len(PALETTES))],
                      LevelMax=len(ORDER), **ui.game_fields)
    # CameraFolow tells the background layers which camera to follow.
    camera = obj("Main Camera", [comp("Camera", orthographicSize=CAMERA_SIZE, background="#87c5ea", main=True),
                                 comp("CameraFolow", cam="mainCamera", camm="mainCamera", speed=1)],
                 position=[0, 0], oid="mainCamera")
    return {"objects": [
        camera,
        obj("GameController", [controller], oid=hud.GC),
        ui.canvas,
    ]}
