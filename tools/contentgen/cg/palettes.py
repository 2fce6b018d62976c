"""The 18 skins in skin-index order: 0-5 RescueSkin1-6, 6-11 CoinSkin1-6, 12-17 PremiumSkin1-6.

Each palette colours the plastics, frame, wheels and the rider's kit; `decal` picks the graphic
drawn on the shroud and side panel.
"""

# Keys:
#   name        skin name (the store's skin list uses the same order)
#   plastic     main body colour (fenders, shroud, side panel)
#   plastic2    second body colour (number plates, fork guards, lower shroud)
#   accent      decal colour
#   decal       "stripes" | "chevron" | "checker" | "cross" | "flames" | "stars" | "bolt" | "camo" | "wave"
#   frame       frame tubes and swingarm
#   seat        seat cover
#   rim         wheel rims
#   fork        upper fork tubes
#   suit, suit2 jersey main and accent;  pants, pants2 trousers main and accent
#   boots, gloves, helmet, helmet2 (helmet accent), visor (goggle lens)
PALETTES = [
    # --- Rescue skins: the emergency services
    dict(name="RescueSkin1", plastic="#e23b2e", plastic2="#f4f4f0", accent="#ffd23a", decal="stripes",
         frame="#3a3d44", seat="#202226", rim="#2c2f36", fork="#d8d8d8",
         suit="#d8342a", suit2="#ffd23a", pants="#2a2b30", pants2="#ffd23a", boots="#1d1e22", gloves="#ffd23a",
         helmet="#e23b2e", helmet2="#ffd23a", visor="#3b4c66"),
    dict(name="RescueSkin2", plastic="#f6f6f2", plastic2="#d62a2a", accent="#d62a2a", decal="cross",
         frame="#c9ccd2", seat="#2a2c31", rim="#c9ccd2", fork="#e8e8e8",
         suit="#f2f2ee", suit2="#d62a2a", pants="#f2f2ee", pants2="#d62a2a", boots="#2a2c31", gloves="#d62a2a",
         helmet="#f6f6f2", helmet2="#d62a2a", visor="#2f3c55"),
    dict(name="RescueSkin3", plastic="#1f4fa8", plastic2="#f4f4f0", accent="#f4f4f0", decal="checker",
         frame="#2b2e35", seat="#1c1d21", rim="#2b2e35", fork="#d0d0d0",
         suit="#1c3f86", suit2="#f4f4f0", pants="#1f2330", pants2="#3e74d6", boots="#15161a", gloves="#f4f4f0",
         helmet="#f4f4f0", helmet2="#1f4fa8", visor="#26304a"),
    dict(name="RescueSkin4", plastic="#ffcf1f", plastic2="#e83a2f", accent="#e83a2f", decal="wave",
         frame="#e83a2f", seat="#222428", rim="#e83a2f", fork="#f0c419",
         suit="#e83a2f", suit2="#ffcf1f", pants="#e83a2f", pants2="#ffcf1f", boots="#f4f4f0", gloves="#ffcf1f",
         helmet="#ffcf1f", helmet2="#e83a2f", visor="#5a3a1a"),
    dict(name="RescueSkin5", plastic="#ff7a14", plastic2="#24262b", accent="#24262b", decal="chevron",
         frame="#ff7a14", seat="#24262b", rim="#24262b", fork="#f0a030",
         suit="#ff7a14", suit2="#24262b", pants="#24262b", pants2="#ff7a14", boots="#24262b", gloves="#ff7a14",
         helmet="#ff7a14", helmet2="#24262b", visor="#2e3a50"),
    dict(name="RescueSkin6", plastic="#c6f01c", plastic2="#1f5f3a", accent="#1f5f3a", decal="checker",
         frame="#1f5f3a", seat="#1d2420", rim="#1f5f3a", fork="#dcdcdc",
         suit="#c6f01c", suit2="#1f5f3a", pants="#1f5f3a", pants2="#c6f01c", boots="#1d2420", gloves="#c6f01c",
         helmet="#1f5f3a", helmet2="#c6f01c", visor="#1f3040"),
    # --- Coin skins: colourful racers
    dict(name="CoinSkin1", plastic="#36c25a", plastic2="#14161a", accent="#14161a", decal="bolt",
         frame="#14161a", seat="#14161a", rim="#36c25a", fork="#d6d6d6",
         suit="#36c25a", suit2="#14161a", pants="#14161a", pants2="#36c25a", boots="#36c25a", gloves="#14161a",
         helmet="#36c25a", helmet2="#14161a", visor="#2a3344"),
    dict(name="CoinSkin2", plastic="#38b6f0", plastic2="#ffffff", accent="#0b4f8a", decal="stripes",
         frame="#0b4f8a", seat="#0b2f55", rim="#0b4f8a", fork="#f2f2f2",
         suit="#38b6f0", suit2="#ffffff", pants="#0b4f8a", pants2="#38b6f0", boots="#ffffff", gloves="#38b6f0",
         helmet="#ffffff", helmet2="#38b6f0", visor="#1f3a5a"),
    dict(name="CoinSkin3", plastic="#8a3ce0", plastic2="#f4c430", accent="#f4c430", decal="stars",
         frame="#2a1a44", seat="#1f1530", rim="#f4c430", fork="#f4c430",
         suit="#8a3ce0", suit2="#f4c430", pants="#2a1a44", pants2="#8a3ce0", boots="#2a1a44", gloves="#f4c430",
         helmet="#8a3ce0", helmet2="#f4c430", visor="#3a2a10"),
    dict(name="CoinSkin4", plastic="#ff5fa8", plastic2="#ffffff", accent="#ffffff", decal="wave",
         frame="#7a2a5a", seat="#3a1a2c", rim="#ffffff", fork="#ffffff",
         suit="#ff5fa8", suit2="#ffffff", pants="#ffffff", pants2="#ff5fa8", boots="#ff5fa8", gloves="#ffffff",
         helmet="#ff5fa8", helmet2="#ffffff", visor="#40305a"),
    dict(name="CoinSkin5", plastic="#15b3a3", plastic2="#ff8a3d", accent="#ff8a3d", decal="chevron",
         frame="#0e5a52", seat="#123532", rim="#0e5a52", fork="#e0e0e0",
         suit="#15b3a3", suit2="#ff8a3d", pants="#123532", pants2="#15b3a3", boots="#ff8a3d", gloves="#15b3a3",
         helmet="#ff8a3d", helmet2="#15b3a3", visor="#203a44"),
    dict(name="CoinSkin6", plastic="#1c1d21", plastic2="#d9a520", accent="#d9a520", decal="stripes",
         frame="#d9a520", seat="#111214", rim="#d9a520", fork="#d9a520",
         suit="#1c1d21", suit2="#d9a520", pants="#1c1d21", pants2="#d9a520", boots="#d9a520", gloves="#1c1d21",
         helmet="#1c1d21", helmet2="#d9a520", visor="#6a4a10"),
    # --- Premium skins: special finishes
    dict(name="PremiumSkin1", plastic="#f2c12e", plastic2="#fff1b0", accent="#b8860b", decal="stars",
         frame="#b8860b", seat="#3a2a10", rim="#f2c12e", fork="#fff1b0",
         suit="#f2c12e", suit2="#ffffff", pants="#3a2a10", pants2="#f2c12e", boots="#f2c12e", gloves="#ffffff",
         helmet="#f2c12e", helmet2="#ffffff", visor="#b06010"),
    dict(name="PremiumSkin2", plastic="#23262c", plastic2="#00e5ff", accent="#00e5ff", decal="bolt",
         frame="#00b8d4", seat="#15171b", rim="#00e5ff", fork="#3a3f48",
         suit="#23262c", suit2="#00e5ff", pants="#23262c", pants2="#00e5ff", boots="#00e5ff", gloves="#23262c",
         helmet="#23262c", helmet2="#00e5ff", visor="#00a0c0"),
    dict(name="PremiumSkin3", plastic="#5b6b3a", plastic2="#3a4526", accent="#8a8a5a", decal="camo",
         frame="#2c321f", seat="#22261a", rim="#2c321f", fork="#9a9a80",
         suit="#5b6b3a", suit2="#3a4526", pants="#4a4030", pants2="#5b6b3a", boots="#2c2418", gloves="#3a4526",
         helmet="#5b6b3a", helmet2="#3a4526", visor="#2a3020"),
    dict(name="PremiumSkin4", plastic="#1a1a1e", plastic2="#ff4a1c", accent="#ff9a1c", decal="flames",
         frame="#ff4a1c", seat="#111114", rim="#ff4a1c", fork="#ff9a1c",
         suit="#1a1a1e", suit2="#ff4a1c", pants="#1a1a1e", pants2="#ff9a1c", boots="#ff4a1c", gloves="#ff9a1c",
         helmet="#1a1a1e", helmet2="#ff4a1c", visor="#ff8a1c"),
    dict(name="PremiumSkin5", plastic="#eef6fb", plastic2="#7fd3f7", accent="#3aa0e0", decal="wave",
         frame="#7fd3f7", seat="#2a3a4a", rim="#7fd3f7", fork="#ffffff",
         suit="#eef6fb", suit2="#7fd3f7", pants="#7fd3f7", pants2="#eef6fb", boots="#eef6fb", gloves="#7fd3f7",
         helmet="#eef6fb", helmet2="#3aa0e0", visor="#6ac0f0"),
    dict(name="PremiumSkin6", plastic="#5a1fa8", plastic2="#ff3fbf", accent="#ffe14a", decal="stars",
         frame="#ff3fbf", seat="#1e0f33", rim="#ffe14a", fork="#ff3fbf",
         suit="#5a1fa8", suit2="#ff3fbf", pants="#1e0f33", pants2="#ff3fbf", boots="#ffe14a", gloves="#ff3fbf",
         helmet="#ff3fbf", helmet2="#ffe14a", visor="#40107a"),
]

assert len(PALETTES) == 18
