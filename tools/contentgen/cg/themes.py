"""Colour themes of the levels: sky, scenery and ground."""

GREEN = dict(
    sky_top="#3f9be6", sky_bottom="#c9ecfb", sun="#fff4b8", sun_at=(-3.2, 2.6), cloud="#ffffff", cloud_far="#ffffffb0",
    mountain="#9db9d8", mountain_shadow="#86a2c4", snow="#f4f8fc", hill="#86c66e", hill_near="#63ad55",
    tree="#3f8f45", trunk="#7a5236", trees=["round", "round", "pine"],
    grass="#6cc04a", grass_dark="#4b9535", grass_light="#a2e070", dirt="#a8703e", dirt_band="#956131",
    stone="#8f7052", grass_over=0.08, grass_depth=0.4, grass_teeth=0.14,
    flowers=["#ffe14a", "#ff6f91", "#ffffff"],
)

PRACTICE = dict(GREEN, sky_top="#56a8ec", sky_bottom="#d9f2fd", hill="#95cf77", hill_near="#72b65d",
                trees=["round"], mountain="#a9c3de", mountain_shadow="#93aecd")

DESERT = dict(
    sky_top="#e8744a", sky_bottom="#ffd9a0", sun="#fff0c0", sun_at=(-3.5, 1.6), cloud="#ffe8d0", cloud_far="#ffe0c890",
    mountain="#c06a48", mountain_shadow="#a5583c", snow=None, hill="#d9925a", hill_near="#c98048",
    tree="#4f8f48", trunk="#6a4a2a", trees=["cactus"],
    grass="#e6bd72", grass_dark="#c99a52", grass_light="#f6dc9c", dirt="#c07a45", dirt_band="#a86638",
    stone="#9a6a48", grass_over=0.06, grass_depth=0.32, grass_teeth=0.1, flowers=None,
)

FOREST = dict(
    sky_top="#6aaed6", sky_bottom="#dcefee", sun="#fffbe0", sun_at=(-3.5, 2.7), cloud="#ffffff", cloud_far="#ffffffa0",
    mountain="#7f98ad", mountain_shadow="#6c8499", snow="#eef4f8", hill="#4f8f5c", hill_near="#3f7a4c",
    tree="#2f6a3f", trunk="#5a3e28", trees=["pine", "pine", "pine", "round"],
    grass="#5aae48", grass_dark="#3e8632", grass_light="#8cd066", dirt="#8a5a34", dirt_band="#774c2b",
    stone="#7a6450", grass_over=0.08, grass_depth=0.4, grass_teeth=0.16,
    flowers=["#ffffff", "#ffd23a"],
)

SNOW = dict(
    sky_top="#7db8e8", sky_bottom="#eaf6ff", sun="#ffffff", sun_at=(3.0, 2.6), cloud="#ffffff", cloud_far="#ffffffb0",
    mountain="#a3b9d3", mountain_shadow="#8ea5c2", snow="#ffffff", hill="#dbe8f4", hill_near="#c5d7ea",
    tree="#3a6a5e", trunk="#5a4634", trees=["pine"],
    grass="#f7fbff", grass_dark="#cfdeed", grass_light="#ffffff", dirt="#8da3bb", dirt_band="#7b91a9",
    stone="#6f8298", grass_over=0.1, grass_depth=0.45, grass_teeth=0.12, flowers=None,
)

AUTUMN = dict(
    sky_top="#e9965a", sky_bottom="#fde6c2", sun="#fff2c8", sun_at=(-3.4, 2.2), cloud="#fff0e0", cloud_far="#fff0e090",
    mountain="#a78a9c", mountain_shadow="#917589", snow="#fbeff0", hill="#c98a42", hill_near="#b2732f",
    tree="#d9782b", trunk="#5a3a24", trees=["round", "round", "pine"],
    grass="#b9b24a", grass_dark="#8f8a34", grass_light="#dcd46a", dirt="#94603a", dirt_band="#80512f",
    stone="#7d6450", grass_over=0.08, grass_depth=0.38, grass_teeth=0.14,
    flowers=["#ff9a3a", "#e84a3a"],
)

# The machine worlds (cg/worlds/looks.py draws their skylines): the Iron Works at dusk and Frost
# Night.
FOUNDRY = dict(
    sky_top="#33264a", sky_bottom="#f2925a", sun="#ffd58f", sun_at=(-3.6, 1.2), cloud="#b9747a", cloud_far="#9a5e6a90",
    mountain="#5d4866", mountain_shadow="#4b3955", snow=None, hill="#4d4f3d", hill_near="#3b3e30",
    tree="#2b3a2c", trunk="#3a2a22", trees=["pine", "pine", "round"],
    grass="#77803e", grass_dark="#545c2c", grass_light="#a3ac58", dirt="#5c4538", dirt_band="#4b382d",
    stone="#6e625a", grass_over=0.07, grass_depth=0.36, grass_teeth=0.12, flowers=None,
    works="#3a2d42", works_light="#ffb65a", smoke="#6a5a6a",
)

FROST = dict(
    sky_top="#0a1230", sky_bottom="#2f4d7e", sun="#f3f0dc", sun_at=(4.2, 3.0), cloud="#41507a", cloud_far="#33437090",
    mountain="#33466f", mountain_shadow="#26365c", snow="#c9d7ef", hill="#3c5481", hill_near="#2c4268",
    tree="#1c3146", trunk="#2a2430", trees=["pine"],
    grass="#eaf2fb", grass_dark="#b4c5dc", grass_light="#ffffff", dirt="#47577a", dirt_band="#3c4a69",
    stone="#5b6b88", grass_over=0.1, grass_depth=0.46, grass_teeth=0.12, flowers=None,
    aurora="#5cf2b4", star="#ffffff", lamp="#ffd98a",
)

# World 1, Meadow Mill: a bright summer valley of timber yards, pines and wildflowers.
WORLD1 = dict(
    sky_top="#3d95e0", sky_bottom="#d2effa", sun="#fff6c4", sun_at=(-3.4, 2.7), cloud="#ffffff",
    cloud_far="#ffffffb8", mountain="#93b3d6", mountain_shadow="#7b9cc2", snow="#f6f9fd", hill="#7fc46a",
    hill_near="#5aa84e", tree="#37864a", trunk="#72492f", trees=["pine", "round", "pine", "round", "pine", "round", "round", "pine", "barn"],
    grass="#62bb45", grass_dark="#428f32", grass_light="#9fe06c", dirt="#9c6638", dirt_band="#87562d",
    stone="#8a6b4e", grass_over=0.08, grass_depth=0.42, grass_teeth=0.15,
    flowers=["#ffe14a", "#ff6f91", "#ffffff", "#9a7bff"],
)

# World 2, Rust Harbour: docks and foundries at dusk, concrete over rusty earth, cranes and
# chimneys on the skyline.
WORLD2 = dict(
    sky_top="#3e4277", sky_bottom="#f4a868", sun="#ffd58f", sun_at=(3.3, 1.5), cloud="#f3c0a4",
    cloud_far="#e8ad9a90", mountain="#6d5a7c", mountain_shadow="#5a4969", snow=None, hill="#5d5f73",
    hill_near="#44475a", tree="#34364a", tree_far="#4f5166", trunk="#2a2c3a", trees=["chimney", "crane", "tank", "chimney"],
    grass="#9a9ca3", grass_dark="#6b6d75", grass_light="#c4c6cc", dirt="#7c4c36", dirt_band="#69402e",
    stone="#5c4a44", grass_over=0.07, grass_depth=0.34, grass_teeth=0.06, flowers=None,
)

# The look of each world, in world order: the level list's picture of world n is the n-th, and
# so is the pause panel's.
WORLDS = [WORLD1, WORLD2, FOUNDRY, FROST]
