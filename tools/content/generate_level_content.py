#!/usr/bin/env python3
"""Writes the level content JSON (roads, cars, camera, containers, scenes, level settings).

The files under assets/Game it writes are the source of truth once committed; run this only to
regenerate them wholesale (python3 tools/content/generate_level_content.py [assets/Game]) and
review the diff, since hand edits to those files are overwritten.
"""
import copy
import json
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from jsonfmt import write  # noqa: E402

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "assets", "Game")

# Layers.
L_PLAYER, L_ROAD, L_STATIC, L_FINISH, L_DYN, L_ACCEL, L_ENEMY, L_NPC = 6, 7, 8, 9, 10, 12, 13, 14

LANES = [-7.6, -3.8, 0.0, 3.8, 7.6]

SET = "Assets/Game/Setting/CarSettings/"


def node(name, pos=None, rot=None, scale=None, layer=None, components=None, children=None,
         active=None):
    n = {"name": name}
    if layer:
        n["layer"] = layer
    if active is not None:
        n["active"] = active
    if pos is not None and any(abs(v) > 1e-9 for v in pos):
        n["position"] = [float(v) for v in pos]
    if rot is not None and any(abs(v) > 1e-9 for v in rot):
        n["rotation"] = [float(v) for v in rot]
    if scale is not None and any(abs(v - 1) > 1e-9 for v in scale):
        n["scale"] = [float(v) for v in scale]
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def mesh(shape, color, emission=None, lit=None, cast=True, receive=True, **params):
    c = {"type": "MeshRenderer", "mesh": shape}
    for k, v in params.items():
        c[k] = [float(x) for x in v] if isinstance(v, (list, tuple)) else v
    c["color"] = color
    if emission:
        c["emission"] = emission
    if lit is not None:
        c["lit"] = lit
    if not cast:
        c["castShadows"] = False
    if not receive:
        c["receiveShadows"] = False
    return c


def box(size, color, **kw):
    return mesh("Box", color, size=size, **kw)


def rbox(size, radius, color, segments=None, **kw):
    if segments is not None:
        kw["segments"] = segments
    return mesh("RoundedBox", color, size=size, radius=radius, **kw)


def cyl(radius, height, color, segments=None, **kw):
    if segments is not None:
        kw["segments"] = segments
    return mesh("Cylinder", color, radius=radius, height=height, **kw)


def part(name, pos, comp, rot=None, layer=None, scale=None):
    # Boxes and cylinders are one unit mesh each, sized by the object's scale: every box of a
    # colour then draws in one instanced call, and all of them in one shadow call.
    if scale is None and comp.get("mesh") == "Box" and "size" in comp:
        scale = comp.pop("size")
    elif scale is None and comp.get("mesh") == "Cylinder":
        r = comp.pop("radius")
        h = comp.pop("height")
        comp.pop("segments", None)
        comp = dict(list(comp.items())[:2] + [("segments", 16)] + list(comp.items())[2:])
        scale = [2 * r, h, 2 * r]
    return node(name, pos=pos, rot=rot, layer=layer, scale=scale, components=[comp])


def unit_rbox(color, **kw):
    return mesh("RoundedBox", color, radius=0.35, segments=3, **kw)


def collider(size, center=None, trigger=False):
    c = {"type": "BoxCollider"}
    if center is not None:
        c["center"] = [float(v) for v in center]
    c["size"] = [float(v) for v in size]
    if trigger:
        c["isTrigger"] = True
    return c


# --- shared colours ---------------------------------------------------------------------------

ASPHALT = "#2E3035FF"
LINE_WHITE = "#E8E8E0FF"
KERB = "#E8E8E0FF"
GRASS = "#5E9E48FF"
TRUNK = "#6B4A2BFF"
LEAVES = "#3F8A3AFF"
BUSH = "#3F8A3AFF"
ROCK = "#7C7F85FF"
METAL = "#8E949BFF"
RAIL = "#8E949BFF"
LAMP = "#FFE9A8FF"
LAMP_GLOW = "#FFD97AFF"

TYRE = "#1B1B1EFF"
GLASS = "#2A3D52FF"
HEAD = "#FFF6D8FF"
HEAD_GLOW = "#FFF0C0FF"
TAIL = "#5A0A0EFF"
TAIL_GLOW = "#FF4A3AFF"
SIGN = "#FFF4C2FF"
SIGN_GLOW = "#6B5A20FF"


# --- road segments ---------------------------------------------------------------------------

def road_base(verge=GRASS):
    """Surface, dashes, edge lines, kerbs and verges: identical on every segment (23 renderers)."""
    parts = [
        node("Surface", pos=[0, -0.05, 0], scale=[21, 0.1, 50], layer=L_ROAD, components=[
            mesh("Box", ASPHALT, cast=False), collider([1, 1, 1])]),
    ]
    for i, x in enumerate([-5.7, -1.9, 1.9, 5.7]):
        for j, z in enumerate([-18.75, -6.25, 6.25, 18.75]):
            parts.append(part("Dash%d%d" % (i, j), [x, 0.01, z],
                              box([0.15, 0.02, 3.5], LINE_WHITE, cast=False), layer=L_ROAD))
    for side, sx in (("L", -1), ("R", 1)):
        parts.append(part("EdgeLine" + side, [9.5 * sx, 0.01, 0],
                          box([0.2, 0.02, 50], LINE_WHITE, cast=False), layer=L_ROAD))
        parts.append(part("Kerb" + side, [10.75 * sx, 0.1, 0],
                          box([0.5, 0.2, 50], KERB, cast=False), layer=L_ROAD))
        parts.append(part("Verge" + side, [26 * sx, -0.06, 0],
                          box([30, 0.1, 50], verge, cast=False), layer=L_ROAD))
    return parts


def tree(name, x, z, s=1.0):
    return node(name, pos=[x, 0, z], scale=[s, s, s], layer=L_ROAD, children=[
        part("Trunk", [0, 1.0, 0], cyl(0.25, 2.0, TRUNK, segments=8), layer=L_ROAD),
        part("Canopy", [0, 3.0, 0], unit_rbox(LEAVES), scale=[2.6, 2.2, 2.6], layer=L_ROAD),
    ])


def bush(name, x, z, s=1.0):
    return node(name, pos=[x, 0.45 * s, z], scale=[1.6 * s, s, 1.6 * s], layer=L_ROAD,
                components=[unit_rbox(BUSH)])


def rock(name, x, z, yaw=0.0, s=1.0):
    return node(name, pos=[x, 0.35 * s, z], rot=[0, yaw, 0], scale=[s, s, s], layer=L_ROAD,
                components=[mesh("BevelledBox", ROCK, size=[1.4, 0.8, 1.1], bevel=0.25)])


def lamp(name, side, z):
    # The arm reaches over the road, so the post stands on the verge and the head hangs inwards.
    sx = -1 if side == "L" else 1
    return node(name, pos=[11.8 * sx, 0, z], layer=L_ROAD, children=[
        part("Pole", [0, 3.0, 0], cyl(0.12, 6.0, METAL, segments=8), layer=L_ROAD),
        part("Arm", [-0.75 * sx, 5.9, 0], box([1.6, 0.12, 0.12], METAL), layer=L_ROAD),
        part("Head", [-1.45 * sx, 5.8, 0],
             box([0.6, 0.15, 0.35], LAMP, emission=LAMP_GLOW, cast=False), layer=L_ROAD),
    ])


def rail(side):
    sx = -1 if side == "L" else 1
    children = [part("Beam", [0, 0.65, 0], box([0.12, 0.35, 50], RAIL), layer=L_ROAD)]
    for i, z in enumerate([-18.75, -6.25, 6.25, 18.75]):
        children.append(part("Post%d" % i, [0, 0.35, z], box([0.15, 0.7, 0.15], METAL),
                             layer=L_ROAD))
    return node("Rail" + side, pos=[11.5 * sx, 0, 0], layer=L_ROAD, children=children)


def road(rid, scenery, verge=GRASS):
    parts = road_base(verge)
    tmpl = node("Road%d" % rid, layer=L_ROAD, components=[
        {"type": "RoadEntity", "entrance": "@Entrance", "exit": "@Exit"}],
        children=[node("Entrance", pos=[0, 0, -25], layer=L_ROAD),
                  node("Exit", pos=[0, 0, 25], layer=L_ROAD),
                  node("Base", layer=L_ROAD, children=parts),
                  node("Scenery", layer=L_ROAD, children=scenery)])
    write("%s/Entity/Road/%d.prefab" % (ROOT, rid), tmpl)


def roads():
    # Meadow: trees and rocks scattered on both verges.
    road(1, [
        tree("TreeL0", -15, -17, 1.1), tree("TreeL1", -21, 4, 1.3), tree("TreeL2", -14.5, 19, 0.9),
        tree("TreeR0", 16, -8, 1.2), tree("TreeR1", 22, 14, 1.0),
        rock("RockL", -12.8, -3, 20, 0.9), rock("RockR", 13.2, 6, -35, 1.1),
        tree("TreeL3", -27, -6, 1.5), tree("TreeR2", 28, -22, 1.4),
    ])
    # Lit stretch: street lamps on alternating sides with low bushes between them.
    road(2, [
        lamp("LampL0", "L", -12.5), lamp("LampR0", "R", 0), lamp("LampL1", "L", 12.5),
        bush("BushL0", -13.2, 0, 1.1), bush("BushL1", -13.0, -22, 0.9),
        bush("BushR0", 13.4, -12, 1.2), bush("BushR1", 13.1, 13, 0.9),
        tree("TreeR", 19, 22, 1.2),
    ])
    # Guarded stretch: crash barriers on both sides, a pair of tall trees behind them.
    road(3, [
        rail("L"), rail("R"),
        tree("TreeL", -16, -10, 1.4), tree("TreeR", 17, 12, 1.2),
        rock("RockL", -20, 16, 50, 1.4),
    ])
    desert_roads()


SAND = "#D8B06AFF"
SAND_DARK = "#B98C4EFF"
CACTUS = "#4F7F3AFF"
RED_ROCK = "#A9603AFF"


def cactus(name, x, z, s=1.0):
    # A trunk with two raised arms hugging it: three renderers, so a segment keeps to its
    # draw budget.
    return node(name, pos=[x, 0, z], scale=[s, s, s], layer=L_ROAD, children=[
        part("Trunk", [0, 1.6, 0], cyl(0.35, 3.2, CACTUS, segments=8), layer=L_ROAD),
        part("ArmL", [-0.55, 2.0, 0], cyl(0.22, 1.3, CACTUS, segments=8), layer=L_ROAD),
        part("ArmR", [0.5, 2.5, 0], cyl(0.2, 1.0, CACTUS, segments=8), layer=L_ROAD),
    ])


def red_rock(name, x, z, yaw=0.0, s=1.0):
    return node(name, pos=[x, 0.9 * s, z], rot=[0, yaw, 0], scale=[s, s, s], layer=L_ROAD,
                components=[mesh("BevelledBox", RED_ROCK, size=[3.0, 1.8, 2.4], bevel=0.5)])


def dune(name, x, z, s=1.0):
    return node(name, pos=[x, 0.3 * s, z], scale=[7 * s, 1.2 * s, 10 * s], layer=L_ROAD,
                components=[unit_rbox(SAND_DARK, cast=False)])


def desert_roads():
    # Desert: sand verges with cacti, red rocks and low dunes.
    road(4, [
        cactus("CactusL0", -14, -15, 1.0), cactus("CactusL1", -19, 9, 1.3),
        cactus("CactusR0", 15, -3, 1.1), cactus("CactusR1", 24, 18, 0.9),
        red_rock("RockL", -25, -2, 15, 1.2), dune("DuneR", 30, -14, 1.0),
    ], SAND)
    # A rocky stretch: big red rocks on both sides and a lone cactus.
    road(5, [
        red_rock("RockL0", -15, -12, 30, 1.0), red_rock("RockL1", -22, 14, -20, 1.6),
        red_rock("RockR0", 16, 6, 60, 1.3), cactus("CactusR", 14.5, -18, 1.2),
        dune("DuneL", -32, -8, 1.3), bush("BushR", 13.2, 20, 0.8),
    ], SAND)
    # Guarded desert stretch: crash barriers and dunes behind them.
    road(6, [
        rail("L"), rail("R"),
        dune("DuneL", -20, 4, 1.2), dune("DuneR", 22, -12, 1.1),
        cactus("CactusR", 17, 15, 1.0),
    ], SAND)


# --- cars ------------------------------------------------------------------------------------

# Every look shares wheels, glass, lights; only the body colour (and a few extras) differ, so a
# road full of cars costs few draw calls.
LOOKS = {
    "player": {"chassis": ([2.0, 0.7, 4.2], 0.25), "color": "#E8262BFF", "spoiler": True,
               "volume": [2.0, 1.4, 4.2]},
    "sedan": {"chassis": ([2.0, 0.7, 4.2], 0.25), "color": "#2F6FD6FF", "volume": [2.0, 1.4, 4.2]},
    "taxi": {"chassis": ([2.0, 0.7, 4.2], 0.25), "color": "#F2C230FF", "sign": True,
             "volume": [2.0, 1.6, 4.2]},
    "van": {"van": True, "color": "#E6E6E2FF", "volume": [2.0, 1.8, 4.6]},
    "enemyA": {"chassis": ([2.0, 0.7, 4.2], 0.25), "stretch": [1.05, 1, 1.05],
               "color": "#26262CFF", "stripe": "red", "volume": [2.1, 1.4, 4.4]},
    "enemyB": {"chassis": ([2.0, 0.7, 4.2], 0.25), "stretch": [1.05, 1, 1.05],
               "color": "#4E2C70FF", "stripe": "sign", "volume": [2.1, 1.4, 4.4]},
    "racerA": {"chassis": ([2.0, 0.7, 4.2], 0.25), "stretch": [1, 0.86, 1.02],
               "color": "#FF8A1FFF", "spoiler": True, "low": True, "volume": [2.0, 1.3, 4.3]},
    "racerB": {"chassis": ([2.0, 0.7, 4.2], 0.25), "stretch": [1, 0.86, 1.02],
               "color": "#18B5A6FF", "spoiler": True, "low": True, "volume": [2.0, 1.3, 4.3]},
}


def car_body(look_name, layer):
    look = LOOKS[look_name]
    body = []
    half_len = look["volume"][2] / 2
    if look.get("van"):
        body.append(part("Chassis", [0, 1.0, 0],
                         rbox([2.0, 1.5, 4.6], 0.2, look["color"]), layer=layer))
        body.append(part("Windshield", [0, 1.4, 2.29],
                         box([1.8, 0.55, 0.06], GLASS, cast=False), layer=layer))
        body.append(part("SideWindowL", [-1.0, 1.45, 0.2],
                         box([0.04, 0.45, 3.0], GLASS, cast=False), layer=layer))
        body.append(part("SideWindowR", [1.0, 1.45, 0.2],
                         box([0.04, 0.45, 3.0], GLASS, cast=False), layer=layer))
        light_y = 0.7
    else:
        size, radius = look["chassis"]
        stretch = look.get("stretch", [1, 1, 1])
        low = look.get("low", False)
        cy = 0.55 if low else 0.6
        # One chassis mesh for every car but the van; the enemies and racers stretch it.
        body.append(node("Chassis", pos=[0, cy, 0], scale=stretch, layer=layer,
                         components=[rbox(size, radius, look["color"])]))
        top = cy + size[1] * stretch[1] / 2
        body.append(part("Cabin", [0, top + 0.2, -0.2],
                         mesh("BevelledBox", GLASS, size=[1.62, 0.5, 2.0], bevel=0.2), layer=layer))
        if look.get("spoiler"):
            body.append(part("Spoiler", [0, top + 0.15, -half_len + 0.25],
                             box([1.9, 0.08, 0.45], look["color"]), layer=layer))
        if look.get("stripe"):
            # The stripes reuse the player's red and the taxi sign's cream, so they cost no
            # draw call of their own.
            stripe = (box([0.5, 0.02, 4.1], LOOKS["player"]["color"], cast=False)
                      if look["stripe"] == "red" else
                      box([0.5, 0.02, 4.1], SIGN, emission=SIGN_GLOW, cast=False))
            body.append(part("Stripe", [0, top + 0.005, 0], stripe, layer=layer))
        if look.get("sign"):
            body.append(part("RoofSign", [0, top + 0.55, -0.2],
                             box([0.7, 0.22, 0.3], SIGN, emission=SIGN_GLOW, cast=False),
                             layer=layer))
        light_y = cy + 0.12
    for side, sx in (("L", -1), ("R", 1)):
        body.append(part("Headlight" + side, [0.6 * sx, light_y, half_len],
                         box([0.45, 0.18, 0.06], HEAD, emission=HEAD_GLOW, cast=False),
                         layer=layer))
        body.append(part("Taillight" + side, [0.6 * sx, light_y, -half_len],
                         box([0.45, 0.18, 0.06], TAIL, emission=TAIL_GLOW, cast=False),
                         layer=layer))
    wheel_z = half_len - 0.8
    for name, x, z in (("WheelFL", -0.95, wheel_z), ("WheelFR", 0.95, wheel_z),
                       ("WheelRL", -0.95, -wheel_z), ("WheelRR", 0.95, -wheel_z)):
        body.append(part(name, [x, 0.38, z], cyl(0.38, 0.3, TYRE, segments=16, cast=False),
                         rot=[0, 0, 90], layer=layer))
    return node("Body", layer=layer, children=body)


def body_volume(look_name, layer, owner):
    v = LOOKS[look_name]["volume"]
    return node("BodyVolume", pos=[0, v[1] / 2, 0], scale=v, layer=layer, components=[
        {"type": "BoxCollider"},
        {"type": "CarColliderLink", "ownerCar": owner}])


def burst_fx(name, pos, color, count, speed, size, lifetime=(0.2, 0.5), gravity=1.0,
             shape=None, layer=0):
    shape = shape or {"shapeType": "Sphere", "radius": 0.3}
    return part(name, pos, {
        "type": "ParticleSystem",
        "main": {"duration": 0.6, "looping": False, "startLifetime": list(lifetime),
                 "startSpeed": list(speed), "startSize": list(size), "startColor": color,
                 "gravityModifier": gravity, "simulationSpace": "World",
                 "maxParticles": count * 2, "playOnAwake": False},
        "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": count}]},
        "shape": shape,
        "colorOverLifetime": {"enabled": True, "color": {
            "colorKeys": [{"color": "#FFFFFFFF", "time": 0}, {"color": "#FFFFFFFF", "time": 1}],
            "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}]}},
    }, layer=layer)


def sparks(name, pos, layer):
    return burst_fx(name, pos, ["#FFD24AFF", "#FFFFFFFF"], 24, (4, 9), (0.12, 0.3),
                    layer=layer)


def crash_fx(name, pos, layer):
    # Smoke and fire in one burst: the colour range mixes orange flame and grey smoke.
    return burst_fx(name, pos, ["#FF7A1AFF", "#5A5A5AFF"], 40, (2, 6), (0.6, 1.4),
                    lifetime=(0.5, 1.1), gravity=-0.2, layer=layer)


def exhaust(name, x, z, layer):
    return node(name, pos=[x, 0.4, z], rot=[0, 180, 0], layer=layer, components=[{
        "type": "ParticleSystem",
        "main": {"duration": 1, "looping": True, "startLifetime": [0.15, 0.3], "startSpeed": [6, 10],
                 "startSize": [0.3, 0.6], "startColor": ["#FFB02EFF", "#3FC8FFFF"],
                 "simulationSpace": "World", "maxParticles": 60, "playOnAwake": False},
        "emission": {"rateOverTime": 80},
        "shape": {"shapeType": "Cone", "angle": 8, "radius": 0.08},
        "colorOverLifetime": {"enabled": True, "color": {
            "colorKeys": [{"color": "#FFFFFFFF", "time": 0}, {"color": "#FF5A1AFF", "time": 1}],
            "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}]}},
        "sizeOverLifetime": {"enabled": True, "size": {"keys": [[0, 1, 0, -0.8], [1, 0.2, -0.8, 0]]}},
    }])


ENEMY_STATES = [
    {"name": "Empty"},
    # Rolls over sideways and lands on its roof.
    {"name": "CrashAnimation01", "tracks": [{
        "path": "Body",
        "position": [[0, 0, 0, 0], [0.35, 0.6, 1.9, 0], [0.7, 1.2, 1.4, 0], [1.2, 1.4, 1.4, 0]],
        "rotation": [[0, 0, 0, 0], [0.35, 0, 15, -110], [0.7, 0, 25, -180], [1.2, 0, 30, -180]]}]},
    # Spins round on a hop and stops facing back.
    {"name": "CrashAnimation02", "tracks": [{
        "path": "Body",
        "position": [[0, 0, 0, 0], [0.3, 0, 1.1, 0], [0.6, 0, 0, 0], [1.0, 0, 0, 0]],
        "rotation": [[0, 0, 0, 0], [0.3, 0, 200, 12], [0.6, 0, 340, 0], [1.0, 0, 400, 0]]}]},
    # Flips end over end and comes down on its roof.
    {"name": "CrashAnimation03", "tracks": [{
        "path": "Body",
        "position": [[0, 0, 0, 0], [0.4, 0, 2.6, 1.0], [0.8, 0, 1.4, 1.5], [1.2, 0, 1.4, 1.5]],
        "rotation": [[0, 0, 0, 0], [0.4, -100, 0, 0], [0.8, -180, 0, 0], [1.2, -180, 0, 0]]}]},
]

NPC_STATES = [
    {"name": "Empty"},
    # Knocked aside: a skid with a tilt.
    {"name": "Crash01", "tracks": [{
        "path": "Body",
        "position": [[0, 0, 0, 0], [0.25, 0, 0.5, 0], [0.6, 0, 0, 0]],
        "rotation": [[0, 0, 0, 0], [0.25, 0, 35, 18], [0.6, 0, 70, 0], [1.0, 0, 80, 0]]}]},
]


def car(kind, look, name, pos, prefix, setting=None):
    """A car tree; prefix is its path from the template root ("" for a car template).

    setting names an enemy's or a racing opponent's own setting asset (its speeds) instead of
    the shared one."""
    ref = lambda sub: "@" + prefix + sub  # noqa: E731
    self_ref = "@" + prefix.rstrip("/")
    layer = {"player": L_PLAYER, "enemy": L_ENEMY, "npc": L_NPC, "racing": L_NPC}[kind]
    half_len = LOOKS[look]["volume"][2] / 2
    children = [car_body(look, layer), body_volume(look, layer, self_ref)]
    base = {"bodyRoot": ref("Body"), "bodyVolumeTransform": ref("BodyVolume"),
            "bodyVolumeCollider": ref("BodyVolume")}
    comps = []
    if kind == "player":
        children += [sparks("CollideFx", [0, 0.8, half_len + 0.1], layer),
                     exhaust("SpeedUpFxL", -0.5, -half_len - 0.05, layer),
                     exhaust("SpeedUpFxR", 0.5, -half_len - 0.05, layer)]
        comps.append(dict({"type": "PlayerCarEntity"}, **base, **{
            "playerCarSetting": SET + "PlayerCarSetting.asset",
            "collideFx": ref("CollideFx"),
            "speedUpFxs": [ref("SpeedUpFxL"), ref("SpeedUpFxR")]}))
    elif kind == "enemy":
        children += [sparks("CollideByPlayerFx", [0, 0.8, -half_len - 0.1], layer),
                     crash_fx("CrashFx", [0, 0.8, 0], layer)]
        comps.append(dict({"type": "EnemyCarEntity"}, **base, **{
            "enemyCarSetting": SET + (setting or "EnemyCarSetting.asset"),
            "animator": self_ref,
            "collideByPlayerFx": ref("CollideByPlayerFx"),
            "crashFx": ref("CrashFx")}))
        comps.append({"type": "Animator", "enabled": False, "states": ENEMY_STATES})
    elif kind == "npc":
        comps.append(dict({"type": "NpcCarEntity"}, **base, **{
            "npcCarSetting": SET + "NpcCarSetting.asset",
            "animator": self_ref,
            "forwardSpeed": 12}))
        comps.append({"type": "Animator", "enabled": False, "states": NPC_STATES})
    else:
        children.append(sparks("CollideFx", [0, 0.8, -half_len - 0.1], layer))
        comps.append(dict({"type": "RacingNpcCarEntity"}, **base, **{
            "racingNpcCarSetting": SET + (setting or "RacingNpcCarSetting.asset"),
            "collideFx": ref("CollideFx")}))
    return node(name, pos=pos, layer=layer, components=comps, children=children)


def player_car():
    write(ROOT + "/Entity/Car/PlayerCar01.prefab", car("player", "player", "PlayerCar01", None, ""))


def camera():
    write(ROOT + "/Entity/Camera/LevelCamera.prefab", node(
        "LevelCamera", pos=[0, 10, -10], rot=[40, 0, 0], components=[
            {"type": "LevelCameraEntity", "cameraSetting": "Assets/Game/Setting/CameraSetting.asset",
             "camera": "@"},
            {"type": "Camera", "fieldOfView": 75, "nearClipPlane": 0.3, "farClipPlane": 400,
             "clearFlags": "Sky"},
            {"type": "GameMainCamera"}]))


# --- content containers ----------------------------------------------------------------------

def container(cid, elements, children, volume):
    """elements: object paths whose first element component is listed, in order."""
    children = [node("Volume", scale=volume)] + children
    write("%s/Entity/RoadContent/%d.prefab" % (ROOT, cid), node(
        "RoadContent%d" % cid, components=[{
            "type": "RoadContentContainerEntity", "volumeSizeTransform": "@Volume",
            "contentElements": ["@" + e for e in elements]}], children=children))


# Barrier colours are the road's white, the player's red and the tyres' black, to share draws.
BARRIER_WHITE = LINE_WHITE
BARRIER_RED = "#E8262BFF"
CONE = "#FF6A13FF"
CONE_BAND = LINE_WHITE
CONE_BASE = TYRE


def roadblock(name, x, z):
    """A striped roadblock filling one lane: two stands and two red-white boards."""
    children = []
    for side, sx in (("L", -1), ("R", 1)):
        children.append(part("Stand" + side, [1.4 * sx, 0.55, 0],
                             box([0.18, 1.1, 0.5], CONE_BASE), layer=L_STATIC))
    for row, y in (("Top", 0.85), ("Low", 0.45)):
        children.append(part("Board" + row, [0, y, 0], box([3.2, 0.28, 0.12], BARRIER_WHITE),
                             layer=L_STATIC))
        for k, bx in enumerate([-1.05, 0, 1.05]):
            children.append(part("Stripe%s%d" % (row, k), [bx, y, -0.07],
                                 box([0.45, 0.28, 0.03], BARRIER_RED, cast=False),
                                 layer=L_STATIC))
    return node(name, pos=[x, 0, z], layer=L_STATIC,
                components=[collider([3.4, 1.2, 0.6], center=[0, 0.6, 0])], children=children)


def jersey(name, x, z, lanes=1):
    """A concrete barrier block; lanes wide, with a red band."""
    w = 3.6 * lanes - 0.2
    return node(name, pos=[x, 0, z], layer=L_STATIC,
                components=[collider([w, 1.0, 0.9], center=[0, 0.5, 0])], children=[
                    part("Block", [0, 0.5, 0],
                         mesh("BevelledBox", BARRIER_WHITE, size=[w, 1.0, 0.9], bevel=0.2),
                         layer=L_STATIC),
                    part("Band", [0, 0.62, -0.44],
                         box([w - 0.4, 0.2, 0.04], BARRIER_RED, cast=False), layer=L_STATIC)])


def cones(name, x, z):
    """A cluster of three cones across one lane."""
    children = []
    for k, (cx, cz) in enumerate([(-1.1, 0.3), (0, -0.3), (1.1, 0.3)]):
        children.append(node("Cone%d" % k, pos=[cx, 0, cz], layer=L_STATIC, children=[
            part("Base", [0, 0.04, 0], box([0.7, 0.08, 0.7], CONE_BASE, cast=False),
                 layer=L_STATIC),
            part("Cone", [0, 0.48, 0], cyl(0.26, 0.8, CONE, segments=12), layer=L_STATIC),
            part("Band", [0, 0.55, 0], cyl(0.275, 0.14, CONE_BAND, segments=12, cast=False),
                 layer=L_STATIC)]))
    return node(name, pos=[x, 0, z], layer=L_STATIC,
                components=[collider([3.2, 1.0, 1.4], center=[0, 0.5, 0])], children=children)


def static_containers():
    # 101: two staggered roadblock rows; the middle lane stays open in the first, its two
    # neighbours in the second, so a car through the first can always reach an open lane of the
    # second without crossing a closed one.
    staggered_rows(101, 30)
    # 102: a cone slalom, two lanes closed per row, the open lanes shifting.
    slalom(102, 14)
    # 103: roadworks: three lanes of concrete in the middle, then the edges and the centre
    # closed, so the open outer lanes lead one lane inwards.
    roadworks(103, 34)
    # 104: a chicane: three lanes of concrete on the left, then three on the right, far enough
    # apart to cross two lanes between them.
    container(104, ["Obstacles"], [node("Obstacles", components=[
        {"type": "StaticObstaclesElement"}], children=[
        jersey("WallL", LANES[1], 0, lanes=3), jersey("WallR", LANES[3], 40, lanes=3)])],
        [20, 1, 41])
    # 105: roadblocks on the edges and cones in the centre, then roadblocks on lanes 1 and 3.
    edges_then_lanes(105, 30)
    # The races' versions, their rows 48 apart: an opponent passing between the closed lanes of
    # one row sees the next row in its lane no nearer than the 30 it starts avoiding at (and
    # with both neighbours closed it could not turn out), so it never stands stuck.
    staggered_rows(106, 48)
    roadworks(107, 48)
    edges_then_lanes(108, 48)


def slalom(cid, gap):
    rows = [(0, [0, 1]), (gap, [3, 4]), (2 * gap, [1, 2]), (3 * gap, [3, 4])]
    obs = []
    for r, (z, lanes) in enumerate(rows):
        for lane in lanes:
            obs.append(cones("Cones%d%d" % (r, lane), LANES[lane], z))
    container(cid, ["Obstacles"], [node("Obstacles", components=[
        {"type": "StaticObstaclesElement"}], children=obs)], [20, 1, 3 * gap + 3])


def staggered_rows(cid, gap):
    container(cid, ["Obstacles"], [node("Obstacles", components=[
        {"type": "StaticObstaclesElement"}], children=[
        roadblock("Block0", LANES[0], 0), roadblock("Block1", LANES[1], 0),
        roadblock("Block3", LANES[3], 0), roadblock("Block4", LANES[4], 0),
        jersey("Jersey0", LANES[2], gap, lanes=1),
        cones("Cones0", LANES[0], gap), cones("Cones1", LANES[4], gap)])], [20, 2, gap + 4])


def roadworks(cid, gap):
    container(cid, ["Obstacles"], [node("Obstacles", components=[
        {"type": "StaticObstaclesElement"}], children=[
        jersey("Middle", 0, 0, lanes=3),
        roadblock("EdgeL", LANES[0], gap), roadblock("EdgeR", LANES[4], gap),
        cones("ConesC", LANES[2], gap + 0.5)])],
        [20, 1, gap + 2])


def edges_then_lanes(cid, gap):
    container(cid, ["Obstacles"], [node("Obstacles", components=[
        {"type": "StaticObstaclesElement"}], children=[
        roadblock("Block0", LANES[0], 0), roadblock("Block4", LANES[4], 0),
        cones("ConesC", LANES[2], 0), roadblock("Block1", LANES[1], gap),
        roadblock("Block3", LANES[3], gap)])], [20, 2, gap + 1])


CRATE = "#B07A3CFF"
CRATE_EDGE = "#7A5226FF"
BARREL_BLUE = "#2D5DA8FF"
BARREL_RED = "#C0392BFF"
BARREL_RIM = METAL


def crate(name, x, z, path, yaw=0.0):
    return node(name, pos=[x, 0.6, z], rot=[0, yaw, 0], layer=L_DYN, components=[
        collider([1.2, 1.2, 1.2]),
        {"type": "Rigidbody", "mass": 1, "isKinematic": True, "interpolate": True},
        dyn_obstacle(path)], children=[
        part("Box", [0, 0, 0], box([1.2, 1.2, 1.2], CRATE), layer=L_DYN),
        part("Band", [0, 0, 0], box([1.24, 0.2, 1.24], CRATE_EDGE, cast=False), layer=L_DYN)])


def barrel(name, x, z, path, color):
    return node(name, pos=[x, 0.55, z], layer=L_DYN, components=[
        collider([0.9, 1.1, 0.9]),
        {"type": "Rigidbody", "mass": 1, "isKinematic": True, "interpolate": True},
        dyn_obstacle(path)], children=[
        part("Drum", [0, 0, 0], cyl(0.45, 1.1, color, segments=16), layer=L_DYN),
        part("Rim", [0, 0.25, 0], cyl(0.47, 0.08, BARREL_RIM, segments=16, cast=False),
             layer=L_DYN),
        part("RimLow", [0, -0.25, 0], cyl(0.47, 0.08, BARREL_RIM, segments=16, cast=False),
             layer=L_DYN)])


def dyn_obstacle(path):
    # Kicked up a little and forward at part of the car's speed, then slowed to rest quickly.
    return {"type": "DynamicObstacle", "rigidbody": "@" + path,
            "dynamicObstacleCollideMoveSpeedInheritanceRate": 0.6,
            "dynamicObstacleCollideUpSpeedMaxInheritanceRateInterval": {"min": 0.12, "max": 0.3},
            "dynamicObstacleCollideMoveAcceleration": 25}


def dynamic_containers():
    # 201: a crate wall across three lanes with the edge lanes free.
    items = []
    spots = [("Crate0", LANES[1] - 0.7, 0, 10), ("Crate1", LANES[1] + 0.7, 0.4, -8),
             ("Crate2", LANES[2] - 0.6, -0.3, 4), ("Crate3", LANES[2] + 0.7, 0.2, -15),
             ("Crate4", LANES[3] - 0.6, 0, 20), ("Crate5", LANES[3] + 0.8, -0.4, 0)]
    for name, x, z, yaw in spots:
        items.append(crate(name, x, z, "Obstacles/" + name, yaw))
    barrels = [("Barrel0", LANES[0], 18, BARREL_BLUE), ("Barrel1", LANES[4], 18, BARREL_RED),
               ("Barrel2", LANES[2], 22, BARREL_BLUE)]
    for name, x, z, color in barrels:
        items.append(barrel(name, x, z, "Obstacles/" + name, color))
    container(201, ["Obstacles"], [node("Obstacles", components=[{
        "type": "DynamicObstaclesElement",
        "dynamicObstacles": ["@Obstacles/" + n for n in [s[0] for s in spots] + [b[0] for b in barrels]]
    }], children=items)], [20, 2, 24])
    # 202: barrel pairs scattered over the lanes, crates in the gaps.
    items = []
    names = []
    layout = [(0, -0.5, 0, "b", BARREL_RED), (0, 0.5, 0.6, "b", BARREL_BLUE),
              (2, 0, 8, "c", None), (4, -0.5, 4, "b", BARREL_BLUE), (4, 0.5, 4.5, "b", BARREL_RED),
              (1, 0, 16, "c", None), (3, -0.4, 20, "b", BARREL_RED), (3, 0.5, 20.4, "b", BARREL_BLUE)]
    for i, (lane, dx, z, kind, color) in enumerate(layout):
        name = ("Barrel%d" if kind == "b" else "Crate%d") % i
        names.append(name)
        if kind == "b":
            items.append(barrel(name, LANES[lane] + dx, z, "Obstacles/" + name, color))
        else:
            items.append(crate(name, LANES[lane] + dx, z, "Obstacles/" + name, 25 * i))
    container(202, ["Obstacles"], [node("Obstacles", components=[{
        "type": "DynamicObstaclesElement", "dynamicObstacles": ["@Obstacles/" + n for n in names]
    }], children=items)], [20, 2, 22])
    # 203: a crate field: rows of crates across four lanes, one lane free in each row.
    items = []
    names = []
    for r, (z, free) in enumerate([(0, 2), (12, 0), (24, 4)]):
        for lane in range(5):
            if lane == free:
                continue
            name = "Crate%d%d" % (r, lane)
            names.append(name)
            items.append(crate(name, LANES[lane] + (0.4 if (r + lane) % 2 else -0.4), z,
                               "Obstacles/" + name, 15 * (r + lane)))
    container(203, ["Obstacles"], [node("Obstacles", components=[{
        "type": "DynamicObstaclesElement", "dynamicObstacles": ["@Obstacles/" + n for n in names]
    }], children=items)], [20, 2, 26])


STRIP_PAD = "#123A66FF"
STRIP_PAD_GLOW = "#0D3560FF"
STRIP_ARROW = "#7FF3FFFF"
STRIP_ARROW_GLOW = "#33D6FFFF"


def strip(name, x, z):
    children = [part("Pad", [0, 0.02, 0],
                     box([3.2, 0.04, 6.0], STRIP_PAD, emission=STRIP_PAD_GLOW, cast=False),
                     layer=L_ACCEL)]
    for k, cz in enumerate([-1.8, 0, 1.8]):
        for side, sx in (("L", -1), ("R", 1)):
            # Two bars leaning inwards make a chevron pointing down the road.
            children.append(part("Arrow%d%s" % (k, side), [0.45 * sx, 0.05, cz],
                                 box([0.3, 0.03, 1.4], STRIP_ARROW, emission=STRIP_ARROW_GLOW,
                                     cast=False, lit=False), rot=[0, -40 * sx, 0],
                                 layer=L_ACCEL))
    return node(name, pos=[x, 0, z], layer=L_ACCEL, components=[
        {"type": "AccelerationAreaElement", "areaCollider": "@" + name},
        collider([3.2, 1.0, 6.0], center=[0, 0.5, 0], trigger=True),
        {"type": "AccelerationAreaElementColliderLink", "owner": "@" + name}],
        children=children)


def strip_containers():
    container(301, ["Strip0"], [strip("Strip0", LANES[2], 0)], [4, 1, 6])
    container(302, ["Strip0", "Strip1"], [strip("Strip0", LANES[1], 0),
                                          strip("Strip1", LANES[3], 18)], [12, 1, 24])


def traffic(cid, cars):
    kids = [car("npc", look, "Car%d" % i, [LANES[lane], 0, z], "Cars/Car%d/" % i)
            for i, (look, lane, z) in enumerate(cars)]
    container(cid, ["Cars"], [node("Cars", components=[{
        "type": "NpcCarElement", "allCars": ["@Cars/Car%d" % i for i in range(len(cars))]}],
        children=kids)], [20, 2, 40])


def traffic_containers():
    traffic(401, [("sedan", 1, 0), ("van", 3, 12)])
    traffic(402, [("taxi", 0, 0), ("sedan", 2, 10), ("van", 4, 22)])
    traffic(403, [("van", 1, 0), ("taxi", 3, 6), ("sedan", 4, 18), ("taxi", 0, 26)])
    # Denser traffic for the later levels: five and six cars, never all lanes at once.
    traffic(404, [("sedan", 0, 0), ("taxi", 2, 5), ("van", 4, 10), ("sedan", 1, 20),
                  ("taxi", 3, 26)])
    traffic(405, [("van", 2, 0), ("sedan", 0, 6), ("taxi", 4, 6), ("sedan", 1, 18),
                  ("van", 3, 24), ("taxi", 2, 34)])


def enemies(cid, cars, length):
    kids = [car("enemy", look, "Enemy%d" % i, [LANES[lane], 0, z], "Cars/Enemy%d/" % i, setting)
            for i, (look, lane, z, setting) in enumerate(cars)]
    container(cid, ["Cars"], [node("Cars", components=[{
        "type": "EnemyCarElement", "allCars": ["@Cars/Enemy%d" % i for i in range(len(cars))]}],
        children=kids)], [20, 2, length])


def racers(cid, cars):
    kids = [car("racing", look, "Racer%d" % i, [LANES[lane], 0, z], "Cars/Racer%d/" % i, setting)
            for i, (look, lane, z, setting) in enumerate(cars)]
    container(cid, ["Cars"], [node("Cars", components=[{
        "type": "RacingNpcCarElement", "allCars": ["@Cars/Racer%d" % i for i in range(len(cars))]}],
        children=kids)], [20, 2, 14])


BASE_ENEMY = "EnemyCarSetting.asset"
SWIFT_ENEMY = "EnemyCarSettingSwift.asset"
RAPID_ENEMY = "EnemyCarSettingRapid.asset"


def target_containers():
    enemies(501, [("enemyA", 1, 0, None), ("enemyB", 3, 6, None), ("enemyA", 2, 12, None)], 18)
    # The later chases: quicker enemies, then four of them.
    enemies(502, [("enemyB", 1, 0, SWIFT_ENEMY), ("enemyA", 3, 6, SWIFT_ENEMY),
                  ("enemyB", 2, 12, BASE_ENEMY)], 18)
    enemies(503, [("enemyA", 0, 0, BASE_ENEMY), ("enemyB", 2, 6, SWIFT_ENEMY),
                  ("enemyA", 4, 12, SWIFT_ENEMY), ("enemyB", 1, 18, BASE_ENEMY)], 24)
    enemies(504, [("enemyB", 1, 0, RAPID_ENEMY), ("enemyA", 3, 6, SWIFT_ENEMY),
                  ("enemyB", 0, 12, SWIFT_ENEMY), ("enemyA", 4, 18, RAPID_ENEMY)], 24)
    # Three opponents of rising cruising speed, so the player's place depends on the race.
    racers(601, [("racerA", 1, 0, "RacingNpcCarSetting.asset"),
                 ("racerB", 3, 4, "RacingNpcCarSettingQuick.asset"),
                 ("racerA", 4, 10, "RacingNpcCarSettingFast.asset")])
    racers(602, [("racerB", 0, 0, "RacingNpcCarSettingQuick.asset"),
                 ("racerA", 2, 4, "RacingNpcCarSettingFast.asset"),
                 ("racerB", 4, 10, "RacingNpcCarSettingSwift.asset")])
    racers(603, [("racerA", 1, 0, "RacingNpcCarSettingFast.asset"),
                 ("racerB", 3, 4, "RacingNpcCarSettingSwift.asset"),
                 ("racerA", 2, 10, "RacingNpcCarSettingRapid.asset")])


def read_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def car_setting_variants():
    """The later levels' quicker enemies and opponents, derived from the shipped base settings
    so that only the speeds differ (units/s)."""
    folder = ROOT + "/Setting/CarSettings/"
    enemy = read_json(folder + BASE_ENEMY)
    # The top speed (far ahead of the player) stays below the player's cruising 55, or an
    # enemy that got away is never caught; the quicker kinds are quicker up close.
    for name, start, low, high in ((SWIFT_ENEMY, 52, 46, 52), (RAPID_ENEMY, 53, 49, 52)):
        variant = copy.deepcopy(enemy)
        speed = variant["data"]["speedProperty"]
        speed["startForwardSpeed"], speed["minForwardSpeed"], speed["maxForwardSpeed"] = \
            start, low, high
        write(folder + name, variant)
    racer = read_json(folder + "RacingNpcCarSetting.asset")
    for name, cruise in (("RacingNpcCarSettingSwift.asset", 59),
                         ("RacingNpcCarSettingRapid.asset", 61)):
        variant = copy.deepcopy(racer)
        speed = variant["data"]["speedParameter"]
        speed["startLeadingForwardSpeed"] = speed["normalForwardSpeed"] = cruise
        write(folder + name, variant)


def finish_container():
    kids = []
    # The chequered strip on the road: a white base with black squares, two rows.
    kids.append(part("LineBase", [0, 0.015, 0], box([19, 0.03, 2], LINE_WHITE, cast=False),
                     layer=L_FINISH))
    for row, z in enumerate([-0.5, 0.5]):
        for col in range(19):
            if (col + row) % 2 == 0:
                kids.append(part("Square%d_%d" % (row, col), [-9 + col, 0.035, z],
                                 box([1, 0.01, 1], TYRE, cast=False), layer=L_FINISH))
    # The arch: two posts and a chequered banner.
    for side, sx in (("L", -1), ("R", 1)):
        kids.append(part("Post" + side, [11.6 * sx, 3.5, 0], cyl(0.3, 7, METAL, segments=12),
                         layer=L_FINISH))
    kids.append(part("Beam", [0, 7.1, 0], box([23.6, 0.3, 0.4], METAL), layer=L_FINISH))
    kids.append(part("Banner", [0, 6.1, 0], box([22, 1.6, 0.15], LINE_WHITE), layer=L_FINISH))
    for row, y in enumerate([5.7, 6.5]):
        for col in range(11):
            if (col + row) % 2 == 0:
                kids.append(part("Flag%d_%d" % (row, col), [-10 + 2 * col, y, -0.1],
                                 box([2, 0.8, 0.04], TYRE, cast=False), layer=L_FINISH))
    container(701, [], [node("Line", layer=L_FINISH, components=[
        collider([22, 4, 2], center=[0, 2, 0], trigger=True)], children=kids)], [22, 7, 2])


# --- scenes ----------------------------------------------------------------------------------

def scene(name, ground, env, light, light_rot):
    write("%s/Scene/Level/%s.scene" % (ROOT, name), {"objects": [
        node("Environment", components=[dict({"type": "RenderEnvironment"}, **env)]),
        node("Sun", rot=light_rot, components=[dict({"type": "Light"}, **light)]),
        # Long enough for several minutes of an endless chase; fog hides its far end.
        node("Ground", pos=[0, -0.12, 14800], components=[
            mesh("Plane", ground, width=1200, depth=30000, cast=False)]),
    ]})


def scenes():
    scene("Meadow", "#6FAF52FF",
          {"ambientLight": "#7F8AA0FF", "fog": True, "fogColor": "#CFE4F5FF",
           "fogStartDistance": 90, "fogEndDistance": 360, "skyColor": "#8CC6F0FF"},
          {"color": "#FFF5E0FF", "intensity": 1.05, "shadows": True, "shadowStrength": 0.6},
          [50, -30, 0])
    scene("Dusk", "#3E5A3AFF",
          {"ambientLight": "#5E4A70FF", "fog": True, "fogColor": "#E7936AFF",
           "fogStartDistance": 60, "fogEndDistance": 300, "skyColor": "#F0875AFF"},
          {"color": "#FFB27AFF", "intensity": 0.9, "shadows": True, "shadowStrength": 0.75},
          [22, 35, 0])
    # Midday heat: a pale hazy sky, sand to the horizon, a high hard sun.
    scene("Desert", "#D6AE6CFF",
          {"ambientLight": "#8C7A66FF", "fog": True, "fogColor": "#F2DDB0FF",
           "fogStartDistance": 80, "fogEndDistance": 340, "skyColor": "#F4D78FFF"},
          {"color": "#FFF1D2FF", "intensity": 1.15, "shadows": True, "shadowStrength": 0.7},
          [62, -20, 0])


# --- level settings ---------------------------------------------------------------------------

def cfg(d, cid):
    return {"distanceToLastRoadElement": d, "containerId": cid}


def hint(title, content, part_text, color):
    assert part_text in content
    return {"hintTitle": title, "hintContent": content, "changeColorContent": part_text,
            "changeColor": color}


def levels():
    write(ROOT + "/Setting/LevelSettings/1.asset", {"type": "LevelContentSetting", "data": {
        "sceneName": "Level/Meadow", "mainRoadIds": [1, 2, 3],
        "enemyCarContentConfig": cfg(60, 501),
        "segmentContentConfigs": [cfg(120, 401), cfg(90, 301), cfg(110, 402), cfg(100, 201),
                                  cfg(90, 302), cfg(110, 403), cfg(100, 202)],
        "infinityLevel": True,
        "uiHintList": [hint("Chase them down",
                            "Drag to steer, and\nram the fleeing cars\nuntil they crash.",
                            "ram the fleeing cars", "#FF4D3DFF"),
                       hint("Enemy close!",
                            "Steer into its lane\nand ram it from behind.",
                            "ram it", "#FF4D3DFF")]}})
    write(ROOT + "/Setting/LevelSettings/2.asset", {"type": "LevelContentSetting", "data": {
        "sceneName": "Level/Dusk", "mainRoadIds": [2, 3, 1, 3],
        "enemyCarContentConfig": cfg(20, 601),
        # About 2,200 units to the line: 40 s or so at the player's cruising speed.
        "segmentContentConfigs": [cfg(150, 401), cfg(100, 301), cfg(110, 402), cfg(100, 201),
                                  cfg(100, 302), cfg(110, 403), cfg(100, 202), cfg(100, 301),
                                  cfg(110, 401), cfg(100, 302), cfg(110, 402), cfg(100, 201),
                                  cfg(100, 301), cfg(110, 403), cfg(100, 202), cfg(100, 302),
                                  cfg(110, 401), cfg(100, 201), cfg(100, 301), cfg(130, 701)],
        "infinityLevel": False,
        "uiHintList": [hint("Win the race",
                            "Drag left and right to steer.\nDrive over boost strips\nto pass "
                            "your rivals.", "boost strips", "#2FD4FFFF")]}})
    write(ROOT + "/Setting/LevelSettings/3.asset", {"type": "LevelContentSetting", "data": {
        "sceneName": "Level/Meadow", "mainRoadIds": [3, 1, 2],
        # The enemies start further off than in level 1: with the first Damage upgrade the
        # chase was over in under 30 s.
        "enemyCarContentConfig": cfg(110, 501),
        "segmentContentConfigs": [cfg(120, 401), cfg(100, 101), cfg(90, 301), cfg(100, 402),
                                  cfg(100, 102), cfg(90, 201), cfg(100, 403), cfg(100, 103),
                                  cfg(90, 302)],
        "infinityLevel": True,
        "uiHintList": [
            hint("Roadblocks ahead", "Barriers stop you dead.\nSteer into an open lane\nto get "
                 "past them.", "open lane", "#FFB21FFF"),
            hint("Keep ramming", "Hit the fleeing cars\nagain and again\nuntil they crash.",
                 "until they crash", "#FF4D3DFF")]}})
    for number in sorted(LEVEL_PLAN):
        write(ROOT + "/Setting/LevelSettings/%d.asset" % number, planned_level(number))


# The levels after the tutorial: kind, scene, and the target or opponent container. The
# difficulty rises with the number: quicker enemies and opponents, denser traffic, more
# barriers and crates, closer spacing and longer races.
LEVEL_PLAN = {
    4: ("race", "Meadow", 601), 5: ("chase", "Dusk", 501), 6: ("race", "Desert", 601),
    7: ("chase", "Desert", 502), 8: ("race", "Dusk", 602), 9: ("chase", "Meadow", 502),
    10: ("chase", "Desert", 503), 11: ("race", "Meadow", 602), 12: ("chase", "Dusk", 503),
    13: ("race", "Desert", 602), 14: ("chase", "Meadow", 503), 15: ("chase", "Desert", 504),
    16: ("race", "Dusk", 603), 17: ("chase", "Meadow", 504), 18: ("race", "Desert", 603),
    19: ("chase", "Dusk", 504), 20: ("race", "Meadow", 603),
}

SCENE_ROADS = {"Meadow": [1, 2, 3, 1], "Dusk": [2, 3, 1, 3], "Desert": [4, 5, 6, 4]}

RACE_TIPS = [
    ("Boost ahead", "Boost strips push you\npast your rivals.", "Boost strips", "#2FD4FFFF"),
    ("Mind the traffic", "Slow cars block lanes.\nPick a free lane early.", "free lane",
     "#FFB21FFF"),
    ("Race to the line", "Cross the finish line\nahead of the others.", "ahead", "#2FD4FFFF"),
]
CHASE_TIPS = [
    ("Hunt them down", "Ram every fleeing car\nuntil it crashes.", "until it crashes",
     "#FF4D3DFF"),
    ("Faster targets", "These cars are quicker.\nUse boost strips to catch up.",
     "boost strips", "#2FD4FFFF"),
    ("Upgrade Damage", "Damage upgrades make\nevery ram count more.", "every ram",
     "#FF4D3DFF"),
]


def planned_level(number):
    kind, scene_name, target = LEVEL_PLAN[number]
    # 0 on level 4, 1 on level 20.
    d = (number - 4) / 16.0
    rng = random.Random(number)
    traffic_pool = [401, 402, 403] + ([404] if d >= 0.25 else []) + ([405] if d >= 0.6 else [])
    # Enemies and opponents shoved in among the slalom's rows can find themselves boxed in
    # with no lane to turn to, so only level 3 has it; races take the versions of the others
    # with rows further apart.
    if kind == "chase":
        barrier_pool = [101, 103] + ([104, 105] if d >= 0.3 else [])
    else:
        barrier_pool = [106, 107] + ([104, 108] if d >= 0.3 else [])
    crate_pool = [201, 202] + ([203] if d >= 0.4 else [])
    # Out of ten containers: traffic, barriers, crates and boost strips. A chase keeps more
    # strips and fewer cars in the way, since the player has to catch up with every enemy.
    if kind == "chase":
        weights = [("t", 2 + round(d)), ("b", 1 + round(d)), ("c", 2), ("s", 5 - round(2 * d))]
    else:
        weights = [("t", 3 + round(2 * d)), ("b", 1 + round(2 * d)), ("c", 2 + round(d)),
                   ("s", 3 - round(d))]
    bag = [k for k, w in weights for _ in range(w)]
    pools = {"t": traffic_pool, "b": barrier_pool, "c": crate_pool, "s": [301, 302]}
    # Spacing between containers (units), closing up as the levels go on.
    spacing = (150 - 15 * d) if kind == "chase" else (115 - 25 * d)
    count = (9 + round(3 * d)) if kind == "chase" else (20 + round(10 * d))
    configs = [cfg(150, rng.choice(traffic_pool))]
    last = configs[0]["containerId"]
    while len(configs) < count:
        pick = rng.choice(pools[rng.choice(bag)])
        if pick == last:
            continue
        configs.append(cfg(round(spacing + rng.uniform(-10, 10)), pick))
        last = pick
    tips = CHASE_TIPS if kind == "chase" else RACE_TIPS
    title, content, part_text, color = tips[number % len(tips)]
    data = {"sceneName": "Level/" + scene_name, "mainRoadIds": SCENE_ROADS[scene_name]}
    if kind == "chase":
        # The enemies start a little further ahead on the later chases.
        data["enemyCarContentConfig"] = cfg(60 + round(20 * d), target)
        data["segmentContentConfigs"] = configs
        data["infinityLevel"] = True
    else:
        data["enemyCarContentConfig"] = cfg(20, target)
        data["segmentContentConfigs"] = configs + [cfg(130, 701)]
        data["infinityLevel"] = False
    data["uiHintList"] = [hint(title, content, part_text, color)]
    return {"type": "LevelContentSetting", "data": data}


if __name__ == "__main__":
    roads()
    player_car()
    camera()
    static_containers()
    dynamic_containers()
    strip_containers()
    traffic_containers()
    car_setting_variants()
    target_containers()
    finish_container()
    scenes()
    levels()
