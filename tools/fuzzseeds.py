#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets (fuzz/corpus/<target>/seed-*) from the shipped
content and the test levels. Inputs that tools/fuzz.sh saved from campaigns (crash-*, regress-*)
are left alone. Standard library only; a rerun writes the same files."""
import json
import pathlib
import struct

ROOT = pathlib.Path(__file__).resolve().parent.parent
CORPUS = ROOT / "fuzz" / "corpus"


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    if isinstance(data, str):
        data = data.encode()
    (folder / f"seed-{name}").write_bytes(data)


def clear_seeds():
    for path in CORPUS.glob("*/seed-*"):
        path.unlink()


def level_seeds():
    assets = ROOT / "assets"
    files = sorted((assets / "Level").glob("*.json")) + sorted((assets / "Scenes").glob("*.json"))
    files += sorted((assets / "Fx").glob("*.json")) + [assets / "physics.json"]
    files += [assets / "Bike" / "Bike0.json", assets / "Bike" / "Bike11.json"]
    files += sorted((assets / "Bike" / "Debris").glob("Bike0*.json"))
    files += sorted((ROOT / "tests" / "game" / "levels").glob("*.json"))
    files += sorted((ROOT / "tests" / "game" / "bike" / "assets" / "Test").glob("*.json"))
    for f in files:
        write("level", f"{f.parent.name}-{f.name}", f.read_bytes())


def remote_seeds():
    doc = (ROOT / "assets" / "config" / "remote_config.json").read_text()
    write("remoteconfig", "shipped.json", doc)
    values = json.loads(doc)
    for key, text in values.items():
        if text.startswith("{"):
            write("records", f"{key}.json", text)
    small = dict(values)
    small["map_load_oder"] = "A01_A02"
    small["config_map"] = json.dumps({"map": [{"name": "A01", "timeStart1": 40, "timeStart2": 30,
                                              "timeStart3": 20, "typeMap": 1}]})
    write("remoteconfig", "small.json", json.dumps(small, indent=1))
    write("remoteconfig", "numbers-as-json.json",
          json.dumps({"time_auto_run_game": 3, "free_respawns": 3, "time_bonus_flip": 0.2,
                      "live_game_strem": False}))


def record_seeds():
    families = [("RescueSkin", False), ("CoinSkin", False), ("PremiumSkin", True)]
    bikes = []
    for f, (prefix, owned) in enumerate(families):
        for n in range(6):
            bikes.append({"name": f"{prefix}{n + 1}", "Unlock": owned or (f == 0 and n == 0), "TrySkin": False})
    write("records", "skins.json", json.dumps({"bike": bikes}, separators=(",", ":")))
    bikes[3]["TrySkin"] = True
    write("records", "skins-trial.json", json.dumps({"bike": bikes[:10]}, separators=(",", ":")))


def stored_seeds():
    # op byte: (key index << 2) | kind; kinds 0 int, 1 float, 2 string (length byte, bytes), 3 play.
    def op(key, kind):
        return bytes([(key << 2) | kind])
    write("stored", "coins-near-the-limit", op(0, 0) + struct.pack("<i", 2147483647) + op(3, 0) +
          struct.pack("<i", 2147483647) + op(0, 3))
    write("stored", "negative-counters", op(0, 0) + struct.pack("<i", -98500) + op(2, 0) +
          struct.pack("<i", -5) + op(20, 0) + struct.pack("<i", -1))
    write("stored", "kinds-swapped", op(0, 2) + bytes([3]) + b"abc" + op(2, 1) + struct.pack("<f", 1e30) +
          op(8, 0) + struct.pack("<i", 7))
    skins = (CORPUS / "records" / "seed-skins.json").read_bytes()[:255]
    write("stored", "skin-list", op(10, 2) + bytes([len(skins)]) + skins + op(9, 2) + bytes([1]) + b"3")


def script_seeds():
    for f in sorted((ROOT / "tests").rglob("*.script")):
        write("script", f.name, f.read_bytes())
    write("script", "all-actions", "# comment\n0 down gas\n0.5 up gas\n1 click btPause\n\n2 down cw\n1.5 up ccw\n")


def cmdline_seeds():
    lines = [
        ["--headless", "--level", "1", "--script", "run.script", "--max-seconds", "30", "--data-dir", "/tmp/d"],
        ["--headless", "--frames", "120", "--seed", "7", "--frame-time", "0.02", "--pref", "coin=int:5",
         "--pref", "time_bonus_flip=float:0.25", "--pref", "map_load_oder=str:A01_A02"],
        ["--window", "2340x1080", "--screenshot", "x.png", "--frames", "10", "--level-file", "t.json"],
        ["--help"],
    ]
    for i, args in enumerate(lines):
        write("cmdline", f"{i}", "\n".join(args))


if __name__ == "__main__":
    clear_seeds()
    level_seeds()
    remote_seeds()
    record_seeds()
    stored_seeds()
    script_seeds()
    cmdline_seeds()
