"""The two scenes: Start (the persistent objects and the placeholder that goes on to the ride) and
Gameplay (controllers, main camera and the interface)."""
from . import hud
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
        obj("StartPlaceholder", [comp("StartPlaceholder")]),
    ]}


def gameplay_scene():
    ui = hud.build()
    controller = comp("GameController", cam="mainCamera", listBike=["Bike/Bike%d" % i for i in range(len(PALETTES))],
                      LevelMax=len(ORDER), **ui.game_fields)
    camera = obj("Main Camera", [comp("Camera", orthographicSize=CAMERA_SIZE, background="#87c5ea", main=True)],
                 position=[0, 0], oid="mainCamera")
    return {"objects": [
        camera,
        obj("GameController", [controller], oid=hud.GC),
        ui.canvas,
    ]}
