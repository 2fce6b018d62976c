"""The remote-configuration document the default (offline) backend serves: every remote key with
its value as text, as the service would hold it. The level order and the star limits come from
the shipped levels, so the two never disagree."""
import json

from . import levels


def compact(doc):
    return json.dumps(doc, separators=(",", ":"))


def remote_config():
    made = dict(make() for make in levels.LEVELS)
    entries = []
    for name in levels.ORDER:
        lc = next(c for c in made[name]["children"] if c["name"] == "LevelController")["components"][0]
        # A level's background picture is its world's (setBG is the world number), and so is its
        # picture in the level list.
        entries.append({"name": name, "timeStart1": lc["timeStart1"], "timeStart2": lc["timeStart2"],
                        "timeStart3": lc["timeStart3"], "typeMap": max(1, lc.get("setBG", 1))})
    # Entry 0 is the starting skin. The five rescue skins are offered as the game goes on: when
    # level 5 opens, when each world is done (11, 21, 31) and half way through world 2 (16); skin
    # trials come at other levels. While fewer levels ship, offers move to the last one.
    last = len(levels.ORDER)
    unlock = {"DataUnlock": [{"levelUnlock": 1}] + [{"levelUnlock": min(n, last)} for n in (5, 11, 16, 21, 31)],
              "DataTry": [{"levelTrySkin": min(n, last)} for n in (3, 8, 14, 26, 36)],
              "coinRandomUnlock": 1500}
    return {
        "time_auto_run_game": "3",
        "free_respawns": "3",
        "time_bonus_flip": "0.2",
        "live_game_strem": "false",
        "map_load_oder": "_".join(levels.ORDER),
        "config_map": compact({"map": entries}),
        "coin_levelcomplete": compact({"coin_earn_to_video": 1000, "star_0": 500, "star_1": 700, "star_2": 1000,
                                       "star_3": 1500}),
        "config_level_unlock_skin": compact(unlock),
        # The lucky wheel: reward r weighs entry r-1; rewards 1, 3 and 5 pay the coins of entries 1,
        # 3 and 5 (200, 500, 1500); rewards 2, 4 and 6 are skins. Small coins are common, the big
        # pot and each skin rare.
        "config_spin": compact({"Spin": [
            {"percentRewards": 35, "coinRewards": 0}, {"percentRewards": 12, "coinRewards": 200},
            {"percentRewards": 25, "coinRewards": 0}, {"percentRewards": 12, "coinRewards": 500},
            {"percentRewards": 8, "coinRewards": 0}, {"percentRewards": 8, "coinRewards": 1500}]}),
    }
