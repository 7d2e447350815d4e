#!/usr/bin/env python3
"""Writes the repetitive level content of the first site under content/bundleresources:

  XFiles/LaneObjectInfo.asset                     one record per lane-object type, by value
  Prefabs/LaneParts/Zodirozo_Zoredev/01..06       road slabs: left edge, middle, right edge, hole start,
                                                  hole, hole end
  Prefabs/Terrains/Raridedu/Zodirozo_Zoredev/01..04
  Prefabs/LaneObjects/Props/Raridedu/<type>       every prop the site's blocks name, and Prop_AntiShadow
  Prefabs/LaneObjects/Obstacles/Raridedu/Shared/<type>/NN   with what hits read (HITS)
  Level/Materials/*.mat, Animations/LaneObjects/*.asset
  Prefabs/LaneObjects/Collectables/<type>/NN      coins, power-ups, icons, letters, mission targets and the
                                                  power-up records' models (Collectable_PowerUp/01..03)
  Prefabs/Misc/Stunt_Jump_Arrow, Prefabs/Misc/Stunt_Jump_Tip (Animations/Misc/*)
  Prefabs/LaneObjects/Obstacles/Raridedu/Shared/Obstacle_Trigger/01..04   junction and starting-block triggers
  XFiles/Blocks/<site>/TransitionBlocks.asset     each site's transition table: its site changes, the
                                                  free-run checkpoint (the site's own Obstacle_Trigger/01)
                                                  and, on the first site, the stunt block (lane part 07)
  XFiles/Sites/Raridedu_Rooftops.asset, Prefabs/LaneParts/Raridedu_Rooftops/01..03,
  Prefabs/Terrains/Raridedu/Raridedu_Rooftops/01..02
                                                  the second site (its level blocks: content/blocks)

Models are built-in cubes with flat colours, so parts of one kind share mesh and material and the block
combiner can merge them. Run from the repository root:  python3 tools/level_content/generate.py
The output is committed; rerun after changing this file (or the lane-object types).
"""
import json
import math
import os
import re
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "content", "bundleresources")

LANE_WIDTH = 2.5
LAYER_HEIGHT = 2.175
PIECE = 6.0

LAYER_OBSTACLE = 16
LAYER_RAMP = 17

MAT = "Level/Materials/"


def write(rel, data):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(data, indent=1) + "\n"
    old = open(path).read() if os.path.exists(path) else None
    if old != text:
        with open(path, "w") as f:
            f.write(text)


def v3(x, y, z):
    return {"x": round(x, 4), "y": round(y, 4), "z": round(z, 4)}


def cube(name, material, pos, size, euler=None, layer=None):
    """A child object drawing a built-in cube of `size` centred at `pos`."""
    node = {
        "name": name,
        "transform": {"localPosition": v3(*pos), "localScale": v3(*size)},
        "components": [
            {"type": "MeshFilter", "fields": {"sharedMesh": "builtin:Cube"}},
            {"type": "MeshRenderer", "fields": {"sharedMaterials": [MAT + material + ".mat"]}},
        ],
    }
    if euler is not None:
        node["transform"]["localEulerAngles"] = v3(*euler)
    if layer is not None:
        node["layer"] = layer
    return node


def shadow(name, width, depth, z=0.0):
    """A shadow holder whose first child is a flat dark blob on the ground."""
    return {"name": name, "children": [cube("Blob", "Shadow", (0, 0.01, z), (width, 0.02, depth))]}


# ---- materials ----

MATERIALS = {
    "Road": "#4a4d55",
    "RoadMark": "#d8d8d0",
    "Kerb": "#b9b4a8",
    "Verge": "#5f8f45",
    "Pit": "#1c1c22",
    "Sidewalk": "#9d978b",
    "Ground": "#6f7a52",
    "Gravel": "#7d7468",
    "Shadow": "#202020",
    "Barrier": "#d42a2a",
    "BarrierStripe": "#f2f2f2",
    "Crate": "#8a6a4a",
    "Wall": "#8c8f99",
    "Bus": "#2f7fc1",
    "Window": "#bfe3f2",
    "Gate": "#e8d030",
    "Ramp": "#6b6f78",
    "TreeTrunk": "#6b4a2f",
    "TreeTop": "#3f7d3a",
    "Fence": "#caa56c",
    "CarBody": "#c23b3b",
    "Tyre": "#1e1e1e",
    "Building1": "#c9a27e",
    "Building2": "#9fb3c8",
    "Building3": "#d6c7a1",
    "Building4": "#b88e8e",
    "Roof": "#5b4e48",
    "GuardGreen": "#2f9e5a",
    "Hazard": "#f0a020",
    "Signboard": "#3a4a6a",
}


def materials():
    for name, colour in list(MATERIALS.items()) + list(MATERIALS_STUNT.items()):
        write(MAT + name + ".mat", {"shader": "Standard", "colors": {"_Color": colour}})


# ---- lane-object info ----

POWER_UPS = {"Collectable_DoubleCoins", "Collectable_Magnet", "Collectable_Pogostick", "Collectable_FirstPerson",
             "Collectable_SuperHero", "Collectable_SuperPowers"}


def lane_object_types():
    text = open(os.path.join(ROOT, "src", "level", "LaneObjectType.h")).read()
    body = text[text.index("enum class LaneObjectType"):]
    body = body[:body.index("};")]
    types = [(name, int(value)) for name, value in re.findall(r"(\w+)\s*=\s*(-?\d+),", body)]
    types.sort(key=lambda t: t[1])
    assert [v for _, v in types] == list(range(len(types))), "lane-object types are not consecutive"
    return [name for name, _ in types if name != "COUNT"]


def lane_object_info():
    infos = []
    counts = {}
    for name in lane_object_types():
        kind = name.split("_")[0] if name != "None" else "None"
        asset = {"Collectable": "Collectable", "Obstacle": "Obstacle", "Prop": "Prop"}.get(kind, "None")
        counts[asset] = counts.get(asset, 0) + 1
        infos.append({"LaneObjectType": name, "LaneObjectAssetType": asset, "PowerUp": name in POWER_UPS})
    assert len(infos) == 344 and counts == {"None": 1, "Collectable": 36, "Obstacle": 32, "Prop": 275}, counts
    write("XFiles/LaneObjectInfo.asset", {"$type": "LaneObjectInfoAsset", "infos": infos})


# ---- lane parts ----

SLAB_T = 0.3  # slab thickness; its top is the road surface at y 0


def lane_asset(lane_type, renderers, shadow_ref=None, cannot_optimize=False):
    fields = {"LaneType": lane_type, "Renderers": renderers}
    if shadow_ref:
        fields["Shadow"] = shadow_ref
    if cannot_optimize:
        fields["CannotOptimizeInstantiate"] = True
    return {"type": "LaneAsset", "fields": fields}


def slab(z0=0.0, z1=PIECE, name="Slab"):
    return cube(name, "Road", (0, -SLAB_T / 2, (z0 + z1) / 2), (LANE_WIDTH, SLAB_T, z1 - z0))


def edge_part(side):
    """An edge lane: slab, a kerb and a verge on the outer side (side -1 left, +1 right)."""
    kerb_x = side * (LANE_WIDTH / 2 + 0.15)
    verge_x = side * (LANE_WIDTH / 2 + 0.3 + 1.25)
    children = [
        slab(),
        cube("Kerb", "Kerb", (kerb_x, 0.0, PIECE / 2), (0.3, 0.3, PIECE)),
        cube("Verge", "Verge", (verge_x, -0.1, PIECE / 2), (2.5, 0.2, PIECE)),
    ]
    return children


def middle_part():
    return [slab(), cube("Mark", "RoadMark", (0, 0.005, PIECE / 2), (0.12, 0.02, 2.0))]


def lane_parts():
    folder = "Prefabs/LaneParts/Zodirozo_Zoredev/"
    parts = [
        ("01", "LanePart_EdgeLeft", "Solid", edge_part(-1)),
        ("02", "LanePart_Middle", "Solid", middle_part()),
        ("03", "LanePart_EdgeRight", "Solid", edge_part(1)),
        ("04", "LanePart_HoleStarting", "HoleStarting", [slab(0, PIECE / 2)]),
        ("05", "LanePart_Hole", "Hole", [cube("Pit", "Pit", (0, -4.0, PIECE / 2), (LANE_WIDTH, 0.2, PIECE))]),
        ("06", "LanePart_HoleEnding", "HoleEnding", [slab(PIECE / 2, PIECE)]),
    ]
    for number, name, lane_type, children in parts:
        write(folder + number + ".prefab", {
            "name": name,
            "components": [lane_asset(lane_type, [c["name"] for c in children])],
            "children": children,
        })


# ---- terrains ----

def terrains():
    folder = "Prefabs/Terrains/Raridedu/Zodirozo_Zoredev/"
    # 01: sidewalks and ground beside the road, merged part by part (a Renderers list) with its shadow.
    side = [
        cube("SidewalkLeft", "Sidewalk", (-7.0, -0.05, PIECE / 2), (3.0, 0.3, PIECE)),
        cube("SidewalkRight", "Sidewalk", (7.0, -0.05, PIECE / 2), (3.0, 0.3, PIECE)),
        cube("GroundLeft", "Ground", (-16.0, -0.25, PIECE / 2), (15.0, 0.3, PIECE)),
        cube("GroundRight", "Ground", (16.0, -0.25, PIECE / 2), (15.0, 0.3, PIECE)),
    ]
    write(folder + "01.prefab", {
        "name": "Terrain_Street",
        "components": [lane_asset("Solid", [c["name"] for c in side], "Shadow")],
        "children": side + [{"name": "Shadow", "children": [{
            "name": "Blob", "transform": {"localPosition": v3(0, 0, PIECE / 2)},
            "components": mesh_components(blob_model("StreetShadow", 3.0, PIECE * 0.9))}]}],
    })
    # 02: one wide gravel strip: the model's own mesh (no Renderers list).
    write(folder + "02.prefab", {
        "name": "Terrain_Gravel",
        "transform": {"localPosition": v3(0, -0.4, 0), "localScale": v3(40.0, 0.3, PIECE)},
        "components": [
            {"type": "MeshFilter", "fields": {"sharedMesh": "builtin:Cube"}},
            {"type": "MeshRenderer", "fields": {"sharedMaterials": [MAT + "Gravel.mat"]}},
            {"type": "LaneAsset", "fields": {"LaneType": "Solid"}},
        ],
    })
    # 03: ground without sidewalks, no LaneAsset at all.
    write(folder + "03.prefab", {
        "name": "Terrain_Ground",
        "transform": {"localPosition": v3(0, -0.45, 0), "localScale": v3(40.0, 0.3, PIECE)},
        "components": [
            {"type": "MeshFilter", "fields": {"sharedMesh": "builtin:Cube"}},
            {"type": "MeshRenderer", "fields": {"sharedMaterials": [MAT + "Ground.mat"]}},
        ],
    })
    # 04: sidewalks with planters, always instantiated.
    planters = side[:2] + [
        cube("PlanterLeft", "Verge", (-7.0, 0.3, PIECE / 2), (1.2, 0.4, 1.2)),
        cube("PlanterRight", "Verge", (7.0, 0.3, PIECE / 2), (1.2, 0.4, 1.2)),
    ]
    write(folder + "04.prefab", {
        "name": "Terrain_Planters",
        "components": [lane_asset("Solid", [c["name"] for c in planters], cannot_optimize=True)],
        "children": planters,
    })


# ---- props ----

def prop_component(shadow_ref="Shadow", randomize=None, cannot_optimize=False):
    fields = {}
    if shadow_ref:
        fields["Shadow"] = shadow_ref
    if randomize:
        fields["RandomizeColorRenderer"] = randomize
    if cannot_optimize:
        fields["CannotOptimizeInstantiate"] = True
    return {"type": "Prop", "fields": fields}


MODELS = os.path.join(ROOT, "content", "models", "bundleresources")
MODEL_DIR = "Level/Models/"


def model(name, material, colour, parts):
    """A one-material model of boxes written for model_gen; its mesh is MODEL_DIR + name + ".glb/" + name + ".mesh"."""
    path = os.path.join(MODELS, MODEL_DIR + name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    data = {"materials": {material: {"color": colour}}, "mesh": name,
            "parts": [{"name": n, "shape": "box", "size": list(size), "position": list(pos), "material": material}
                      for n, pos, size in parts]}
    text = json.dumps(data, indent=1) + "\n"
    if not os.path.exists(path) or open(path).read() != text:
        with open(path, "w") as f:
            f.write(text)
    return {"sharedMesh": MODEL_DIR + name + ".glb/" + name + ".mesh", "material": MODEL_DIR + material + ".mat"}


def mesh_components(mesh):
    return [{"type": "MeshFilter", "fields": {"sharedMesh": mesh["sharedMesh"]}},
            {"type": "MeshRenderer", "fields": {"sharedMaterials": [mesh["material"]]}}]


def blob_model(name, width, depth):
    """A flat shadow of its full size baked into the mesh, so a merge at scale 1 keeps its size."""
    return model(name, "BlobShadow", "#202020", [("Blob", (0, 0.01, 0), (width, 0.02, depth))])


def prop_single(name, mesh, shadow_mesh):
    """A prop whose root draws its model (the mesh that gets merged) with a shadow holder."""
    node = {"name": name, "components": mesh_components(mesh) + [prop_component(shadow_ref="Shadow" if shadow_mesh else None)]}
    if shadow_mesh:
        node["children"] = [{"name": "Shadow", "children": [{"name": "Blob", "components": mesh_components(shadow_mesh)}]}]
    return node


def props():
    folder = "Prefabs/LaneObjects/Props/Raridedu/"
    buildings = {1: (8.0, 12.0, 10.0), 2: (8.0, 16.0, 11.0), 3: (7.0, 10.0, 9.0), 4: (9.0, 20.0, 11.0)}
    for n, (w, h, d) in buildings.items():
        for suffix in ("", "_Left"):
            name = "Prop_Building_%d%s" % (n, suffix)
            children = [
                cube("Body", "Building%d" % n, (0, h / 2, 0), (w, h, d)),
                cube("Roof", "Roof", (0, h + 0.25, 0), (w + 0.4, 0.5, d + 0.4)),
            ]
            for row in range(int(h // 4)):
                children.append(cube("Windows%d" % row, "Window", (0, 2.0 + 4.0 * row, -d / 2 - 0.05), (w * 0.7, 1.4, 0.1)))
            write(folder + name + ".prefab", {
                "name": name,
                "components": [prop_component(cannot_optimize=True)],
                "children": children + [shadow("Shadow", w + 1.0, d + 1.0)],
            })
    write(folder + "Prop_Tree.prefab", {
        "name": "Prop_Tree",
        "components": [prop_component(cannot_optimize=True)],
        "children": [
            cube("Trunk", "TreeTrunk", (0, 1.2, 0), (0.4, 2.4, 0.4)),
            cube("Crown", "TreeTop", (0, 3.4, 0), (2.4, 2.4, 2.4)),
            shadow("Shadow", 2.4, 2.4),
        ],
    })
    fence = model("Fence", "Fence", "#caa56c",
                  [("Rail", (0, 0.8, 0), (0.08, 0.12, 5.5)), ("LowRail", (0, 0.4, 0), (0.08, 0.12, 5.5)),
                   ("PostA", (0, 0.5, -2.6), (0.15, 1.0, 0.15)), ("PostB", (0, 0.5, 0), (0.15, 1.0, 0.15)),
                   ("PostC", (0, 0.5, 2.6), (0.15, 1.0, 0.15))])
    write(folder + "Prop_Fence_01.prefab", prop_single("Prop_Fence_01", fence, blob_model("FenceShadow", 0.6, 5.6)))
    write(folder + "Prop_Car.prefab", {
        "name": "Prop_Car",
        "components": [prop_component(randomize="Body")],
        "children": [
            cube("Body", "CarBody", (0, 0.75, 0), (1.8, 1.0, 4.2)),
            cube("Cabin", "Window", (0, 1.55, -0.2), (1.6, 0.6, 2.2)),
            cube("WheelFront", "Tyre", (0, 0.3, 1.3), (1.9, 0.6, 0.6)),
            cube("WheelBack", "Tyre", (0, 0.3, -1.3), (1.9, 0.6, 0.6)),
            shadow("Shadow", 2.2, 4.6),
        ],
    })
    # A flat patch of road colour laid over a shadow where the authored scene needs none.
    patch = model("AntiShadow", "AntiShadow", "#4a4d55", [("Patch", (0, 0.015, 0), (2.0, 0.01, 2.0))])
    write(folder + "Prop_AntiShadow.prefab", prop_single("Prop_AntiShadow", patch, None))


# ---- obstacles ----

# ---- what hits read ----

# Per obstacle type: how it is destroyed, the runner's knock-out animations, extra coins when smashed.
HITS = {
    "Obstacle_H1": {"destroyType": "Default", "collisionAnimTypes": ["Fly_Back"]},
    "Obstacle_H1W2": {"destroyType": "FlyOff", "collisionAnimTypes": ["Fly_Back"], "ExtraCoinsOnDestroy": 2},
    "Obstacle_H2": {"destroyType": "Default", "collisionAnimTypes": ["Col_Front1", "Col_Front2"]},
    "Obstacle_H2W2": {"destroyType": "Default", "collisionAnimTypes": ["Col_Front1", "Col_Front2"],
                      "ExtraCoinsOnDestroy": 2},
    "Obstacle_H3": {"destroyType": "Indestructible", "collisionAnimTypes": ["Col_Front1", "Col_Front2"]},
    "Obstacle_LH2": {"collisionAnimTypes": ["Default"]},
}

# The wide crate puffs when it is hit.
REACTS_ON_HIT = {"ObstacleEffectType": "ParticleEffect", "ParticleEffect": "Effect_Character_Collide_Puff",
                 "EffectTriggeredByCol": True}


def moving_cart():
    """Obstacle_H2 model 03: a cart that rolls at the runner; a hit picks the runner's sideways knock-out."""
    lh = LAYER_HEIGHT
    graphics = [cube("Body", "Crate", (0, lh * 0.9, 0), (LANE_WIDTH * 0.8, lh * 1.4, 2.4)),
                cube("Handle", "Wall", (0, lh * 1.7, 1.3), (LANE_WIDTH * 0.7, 0.12, 0.12)),
                cube("WheelFront", "Tyre", (0, 0.25, -0.8), (LANE_WIDTH * 0.85, 0.5, 0.5)),
                cube("WheelBack", "Tyre", (0, 0.25, 0.8), (LANE_WIDTH * 0.85, 0.5, 0.5))]
    return obstacle("Obstacle_H2", graphics, (1, 1, 2.4), (0, 0, 0), (LANE_WIDTH, 2.6), height="TwoLayers",
                    extra={"flags": "CheckMovingSideCollision"})


def lane_object_fields(object_type, height, width=1, hole="NoHole", custom=False, destroy="Default", anims=None,
                       extra=None):
    fields = {
        "ObjectType": object_type,
        "destroyType": destroy,
        "collisionAnimTypes": anims or ["Col_Front1", "Fly_Back"],
        "LaneObjectGraphics": "Graphics",
        "MyCollider": "ColliderHolder/Box",
        "MyColliderHolder": "ColliderHolder",
        "Shadow": "Shadow",
        "LaneObjectHeight": height,
        "LaneObjectWidth": width,
        "HoleSize": hole,
        "CustomShape": custom,
    }
    fields.update(HITS.get(object_type, {}))
    fields.update(extra or {})
    return {"type": "LaneObject", "fields": fields}


def collider_holder(size, center):
    return {
        "name": "ColliderHolder",
        "layer": LAYER_OBSTACLE,
        "children": [{
            "name": "Box",
            "layer": LAYER_OBSTACLE,
            "components": [{"type": "BoxCollider", "fields": {"size": v3(*size), "center": v3(*center)}}],
        }],
    }


def obstacle(object_type, graphics, size, center, shadow_size, extra_children=None, **fields):
    return {
        "name": object_type,
        "layer": LAYER_OBSTACLE,
        "components": [lane_object_fields(object_type, **fields)],
        "children": [{"name": "Graphics", "children": graphics}, collider_holder(size, center),
                     shadow("Shadow", *shadow_size)] + (extra_children or []),
    }


def barrier(width):
    w = LANE_WIDTH * width * 0.85
    return [
        cube("Board", "Barrier", (0, 0.7, 0), (w, 0.5, 0.2)),
        cube("Stripe", "BarrierStripe", (0, 0.7, -0.11), (w * 0.9, 0.2, 0.02)),
        cube("LegLeft", "Barrier", (-w / 2 + 0.15, 0.25, 0), (0.15, 0.5, 0.3)),
        cube("LegRight", "Barrier", (w / 2 - 0.15, 0.25, 0), (0.15, 0.5, 0.3)),
    ]


def obstacles():
    folder = "Prefabs/LaneObjects/Obstacles/Raridedu/Shared/"
    lh = LAYER_HEIGHT
    # Jumps: a barrier 1 high, its collider kept (below the runner's jump height).
    for object_type, width in (("Obstacle_H1", 1), ("Obstacle_H1W2", 2)):
        w = LANE_WIDTH * width * 0.9
        write(folder + object_type + "/01.prefab",
              obstacle(object_type, barrier(width), (w, 1.0, 0.4), (0, 0.5, 0), (w, 0.8),
                       height="OneLayer", width=width, custom=True))
    # Dodges: crates and a bus shelter two layers high.
    for object_type, width, depth, material in (("Obstacle_H2", 1, 1.6, "Crate"), ("Obstacle_H2W2", 2, 1.6, "Crate")):
        w = LANE_WIDTH * width * 0.85
        graphics = [cube("Body", material, (0, lh, 0), (w, 2 * lh, depth))]
        write(folder + object_type + "/01.prefab",
              obstacle(object_type, graphics, (1, 1, depth), (0, 0, 0), (w + 0.3, depth + 0.3),
                       height="TwoLayers", width=width, extra=REACTS_ON_HIT if width == 2 else None))
    # H3: a wall three units deep.
    graphics = [cube("Body", "Wall", (0, lh, 0), (LANE_WIDTH * 0.85, 2 * lh, 3.0)),
                cube("Top", "Roof", (0, 2 * lh + 0.1, 0), (LANE_WIDTH * 0.9, 0.2, 3.1))]
    write(folder + "Obstacle_H3/01.prefab",
          obstacle("Obstacle_H3", graphics, (1, 1, 3.0), (0, 0, 0), (LANE_WIDTH, 3.3), height="TwoLayers"))
    # Slide: a beam on two posts over a half-layer gap.
    gap = 0.5 * lh
    graphics = [cube("Beam", "Barrier", (0, (gap + 2 * lh) / 2, 0), (LANE_WIDTH * 0.85, 2 * lh - gap, 0.4)),
                cube("Stripe", "BarrierStripe", (0, gap + 0.4, -0.21), (LANE_WIDTH * 0.8, 0.25, 0.02)),
                cube("PostLeft", "Wall", (-LANE_WIDTH * 0.45, gap / 2, 0), (0.12, gap, 0.12)),
                cube("PostRight", "Wall", (LANE_WIDTH * 0.45, gap / 2, 0), (0.12, gap, 0.12))]
    write(folder + "Obstacle_LH2/01.prefab",
          obstacle("Obstacle_LH2", graphics, (1, 1, 0.4), (0, 0, 0), (LANE_WIDTH, 0.6),
                   height="TwoLayers", hole="HalfLayer"))
    # Ramp: a bus two layers high with a ramp up to its roof in front.
    body_depth = 6.0
    rise = 2 * lh
    run = 8.0
    slope = math.degrees(math.atan2(rise, run))
    length = math.hypot(rise, run)
    ramp_z = -body_depth / 2 - run / 2
    graphics = [cube("Body", "Bus", (0, lh, 0), (LANE_WIDTH * 0.85, 2 * lh, body_depth)),
                cube("Windows", "Window", (0, lh * 1.3, -body_depth / 2 - 0.02), (LANE_WIDTH * 0.7, lh * 0.6, 0.05)),
                cube("RampSurface", "Ramp", (0, rise / 2, ramp_z), (LANE_WIDTH * 0.8, length, 0.1), euler=(90 - slope, 0, 0))]
    ramp = {
        "name": "RampCollider",
        "layer": LAYER_RAMP,
        "transform": {"localPosition": v3(0, rise / 2, ramp_z), "localEulerAngles": v3(90 - slope, 0, 0)},
        "components": [{"type": "BoxCollider", "fields": {"size": v3(LANE_WIDTH * 0.9, length, 0.1)}},
                       {"type": "Ramp"}],
    }
    write(folder + "Obstacle_RA/01.prefab",
          obstacle("Obstacle_RA", graphics, (1, 1, body_depth), (0, 0, 0), (LANE_WIDTH, body_depth + run),
                   extra_children=[ramp], height="TwoLayers", destroy="Indestructible",
                   extra={"RampCollider": "RampCollider"}))
    # H2 model 02: a gate arm that drops across the lane as the runner comes near.
    graphics = [cube("Post", "Wall", (-LANE_WIDTH * 0.4, lh, 0), (0.3, 2 * lh, 0.3)),
                {"name": "Arm", "transform": {"localPosition": v3(0, 0, 0)},
                 "children": [cube("Bar", "Gate", (0, lh, 0), (LANE_WIDTH * 0.85, 2 * lh, 0.4))]}]
    gate = obstacle("Obstacle_H2", graphics, (1, 1, 0.4), (0, 0, 0), (LANE_WIDTH, 0.6), height="TwoLayers",
                    extra={"ObstacleEffectType": "Animation", "EffectAnimator": ".", "ReactToPlayerDist": 18,
                           "MinimumReactDist": 10, "SoundEffectOnReact": "None"})
    gate["components"].append({"type": "Animator", "fields": {"controller": "Animations/LaneObjects/Obstacle_Gate.asset"}})
    write(folder + "Obstacle_H2/02.prefab", gate)
    gate_animation()
    write(folder + "Obstacle_H2/03.prefab", moving_cart())
    more_obstacles(folder)


def more_obstacles(folder):
    """The rest of the shared vocabulary that plays on three-lane roads: the guarded ("g", green-barred)
    forms of the jumps, dodges and walls, the three-lane jump, the two-lane wall, the low beams, the tall
    ramp and the invisible blocker that stands in a prop's place."""
    lh = LAYER_HEIGHT
    # Jumps: barriers one unit high (custom collider, under the jump height); "g" adds a green guard rail.
    for object_type, width, guard in (("Obstacle_H1g", 1, True), ("Obstacle_H1W2g", 2, True),
                                      ("Obstacle_H1W3", 3, False), ("Obstacle_H1W3g", 3, True)):
        w = LANE_WIDTH * width * 0.9
        graphics = barrier(width)
        if guard:
            graphics.append(cube("Guard", "GuardGreen", (0, 1.0, 0), (w * 0.95, 0.1, 0.25)))
        write(folder + object_type + "/01.prefab",
              obstacle(object_type, graphics, (w, 1.0, 0.4), (0, 0.5, 0), (w, 0.8),
                       height="OneLayer", width=width, custom=True))
    # Dodges: crates two layers high, the guarded ones banded in green.
    for object_type, width in (("Obstacle_H2g", 1), ("Obstacle_H2W2g", 2)):
        w = LANE_WIDTH * width * 0.85
        graphics = [cube("Body", "Crate", (0, lh, 0), (w, 2 * lh, 1.6)),
                    cube("Band", "GuardGreen", (0, lh, -0.81), (w * 0.9, 0.3, 0.02))]
        write(folder + object_type + "/01.prefab",
              obstacle(object_type, graphics, (1, 1, 1.6), (0, 0, 0), (w + 0.3, 1.9),
                       height="TwoLayers", width=width, extra=REACTS_ON_HIT if width == 2 else None))
    # Walls three units deep: one lane guarded, two lanes plain and guarded; never smashed.
    for object_type, width, guard in (("Obstacle_H3g", 1, True), ("Obstacle_H3W2", 2, False), ("Obstacle_H3W2g", 2, True)):
        w = LANE_WIDTH * width * 0.85
        graphics = [cube("Body", "Wall", (0, lh, 0), (w, 2 * lh, 3.0)),
                    cube("Top", "Roof", (0, 2 * lh + 0.1, 0), (w * 1.05, 0.2, 3.1))]
        if guard:
            graphics.append(cube("Guard", "GuardGreen", (0, 0.6, -1.52), (w * 0.9, 0.25, 0.04)))
        fields = {"destroyType": "Indestructible", "collisionAnimTypes": ["Col_Front1", "Col_Front2"]}
        write(folder + object_type + "/01.prefab",
              obstacle(object_type, graphics, (1, 1, 3.0), (0, 0, 0), (LANE_WIDTH * width, 3.3),
                       height="TwoLayers", width=width, extra=fields))
    # Low beams over a half-layer gap: LH1 one layer high (jump it or slide under), LH3 a tall sign gantry
    # (slide under only).
    gap = 0.5 * lh
    for object_type, height, top in (("Obstacle_LH1", "OneLayer", lh), ("Obstacle_LH3", "TwoLayers", 2 * lh)):
        graphics = [cube("Beam", "Hazard" if height == "OneLayer" else "Signboard", (0, (gap + top) / 2, 0),
                         (LANE_WIDTH * 0.85, top - gap, 0.4)),
                    cube("Stripe", "BarrierStripe", (0, gap + 0.3, -0.21), (LANE_WIDTH * 0.8, 0.2, 0.02)),
                    cube("PostLeft", "Wall", (-LANE_WIDTH * 0.45, gap / 2, 0), (0.12, gap, 0.12)),
                    cube("PostRight", "Wall", (LANE_WIDTH * 0.45, gap / 2, 0), (0.12, gap, 0.12))]
        write(folder + object_type + "/01.prefab",
              obstacle(object_type, graphics, (1, 1, 0.4), (0, 0, 0), (LANE_WIDTH, 0.6), height=height, hole="HalfLayer",
                       extra={"collisionAnimTypes": ["Default"]}))
    # RAH3: a ramp up onto a three-layer container; its box is the container's (custom: taller than two layers).
    body_depth = 6.0
    rise = 3 * lh
    run = 10.0
    slope = math.degrees(math.atan2(rise, run))
    length = math.hypot(rise, run)
    ramp_z = -body_depth / 2 - run / 2
    graphics = [cube("Body", "Bus", (0, rise / 2, 0), (LANE_WIDTH * 0.85, rise, body_depth)),
                cube("Top", "Roof", (0, rise + 0.05, 0), (LANE_WIDTH * 0.9, 0.1, body_depth)),
                cube("RampSurface", "Ramp", (0, rise / 2, ramp_z), (LANE_WIDTH * 0.8, length, 0.1), euler=(90 - slope, 0, 0))]
    ramp = {
        "name": "RampCollider",
        "layer": LAYER_RAMP,
        "transform": {"localPosition": v3(0, rise / 2, ramp_z), "localEulerAngles": v3(90 - slope, 0, 0)},
        "components": [{"type": "BoxCollider", "fields": {"size": v3(LANE_WIDTH * 0.9, length, 0.1)}},
                       {"type": "Ramp"}],
    }
    write(folder + "Obstacle_RAH3/01.prefab",
          obstacle("Obstacle_RAH3", graphics, (LANE_WIDTH * 0.9, rise, body_depth), (0, rise / 2, 0),
                   (LANE_WIDTH, body_depth + run), extra_children=[ramp], height="TwoLayers", custom=True,
                   destroy="Indestructible", extra={"RampCollider": "RampCollider",
                                                    "collisionAnimTypes": ["Col_Front1", "Col_Front2"]}))
    # Invisible: a two-layer box with nothing drawn, where a prop stands in the lane.
    write(folder + "Obstacle_Invisible/01.prefab",
          obstacle("Obstacle_Invisible", [], (1, 1, 2.0), (0, 0, 0), (0.01, 0.01), height="TwoLayers",
                   destroy="Indestructible", extra={"collisionAnimTypes": ["Col_Front1", "Col_Front2"]}))


def clip(name, length, loop, curves):
    write("Animations/LaneObjects/" + name + ".asset", {
        "$type": "AnimationClip", "name": name, "length": length, "frameRate": 60, "loop": loop,
        "curves": [{"path": path, "property": prop, "curve": {"keys": [{"time": t, "value": v} for t, v in keys]}}
                   for path, prop, keys in curves],
    })


def gate_animation():
    up = 2.2 * LAYER_HEIGHT
    clip("Obstacle_Gate_Loop", 2.0, True, [("Graphics/Arm", "localPosition.y", [(0, up), (1.0, up + 0.2), (2.0, up)])])
    clip("Obstacle_Gate_Play", 0.4, False, [("Graphics/Arm", "localPosition.y", [(0, up), (0.4, 0)])])
    clip("Obstacle_Gate_Down", 1.0, True, [("Graphics/Arm", "localPosition.y", [(0, 0), (1.0, 0)])])
    write("Animations/LaneObjects/Obstacle_Gate.asset", {
        "$type": "AnimatorController",
        "name": "Obstacle_Gate",
        "parameters": [{"name": "Play", "type": "Trigger"}, {"name": "Reset", "type": "Trigger"},
                       {"name": "Moving", "type": "Bool"}],
        "clips": [{"asset": "Animations/LaneObjects/%s.asset" % n, "name": n}
                  for n in ("Obstacle_Gate_Loop", "Obstacle_Gate_Play", "Obstacle_Gate_Down")],
        "layers": [{
            "name": "Base Layer",
            "defaultState": "Loop",
            "states": [
                {"name": "Loop", "clip": "Obstacle_Gate_Loop"},
                {"name": "Play", "clip": "Obstacle_Gate_Play",
                 "transitions": [{"destinationState": "Down", "hasExitTime": True, "exitTime": 1, "duration": 0}]},
                {"name": "Down", "clip": "Obstacle_Gate_Down"},
            ],
            "anyStateTransitions": [
                {"destinationState": "Play", "conditions": [{"mode": "If", "parameter": "Play"}], "duration": 0},
                {"destinationState": "Loop", "conditions": [{"mode": "If", "parameter": "Reset"}], "duration": 0},
            ],
        }],
    })


# ---- collectables ----

LAYER_COLLECTABLE = 18
# Mission types whose runs may draw power-ups and mission targets (free runs use None).
MISSION_TYPES = ["None", "Run", "Refill_Timed", "Collect", "Collect_Letters", "Grind", "Get_StuntPoints"]
COLLECTABLE_MATERIALS = {
    "Coin": ("#f5c528", "Sprites/CoinTexture.png"),
    "Magnet": ("#d83a3a", None),
    "DoubleCoins": ("#f08a1c", None),
    "FirstPerson": ("#3a7bd8", None),
    "Pogostick": ("#3ab04a", None),
    "SuperHero": ("#9a4ad8", None),
    "PowerIcon": ("#ff5a78", None),
    "MissionTarget": ("#40c8c0", None),
    "Letter": ("#f2f2f2", None),
    "StuntArrow": ("#ffe040", None),
}
MATERIALS_STUNT = {"StuntArea": "#e8a020"}


def collectable_materials():
    for name, (colour, texture) in COLLECTABLE_MATERIALS.items():
        data = {"shader": "Standard", "colors": {"_Color": colour}}
        if texture:
            data["textures"] = {"_MainTex": texture}
        write(MAT + "Collectable_" + name + ".mat", data)
    # The checkpoint icon fades out through "_Fade".
    write(MAT + "Collectable_EnergyIcon_Fade.mat",
          {"shader": "Standard", "colors": {"_Color": "#50dcff"}, "floats": {"_Fade": 1}})


def primitive(name, mesh, material, pos, scale, euler=None):
    node = {
        "name": name,
        "transform": {"localPosition": v3(*pos), "localScale": v3(*scale)},
        "components": [
            {"type": "MeshFilter", "fields": {"sharedMesh": "builtin:" + mesh}},
            {"type": "MeshRenderer", "fields": {"sharedMaterials": [MAT + "Collectable_" + material + ".mat"]}},
        ],
    }
    if euler is not None:
        node["transform"]["localEulerAngles"] = v3(*euler)
    return node


def collectable(object_type, graphics, size=(1.0, 1.0, 1.0), hit_effect="None", no_shine=False, extra=None):
    """A pooled collectable: its first child draws it; the root carries the trigger on the collectable layer."""
    lane = {"ObjectType": object_type, "LaneObjectGraphics": graphics[0]["name"], "MyCollider": ".",
            "MyColliderHolder": ".", "Shadow": "Shadow", "LaneObjectHeight": "Ignore", "LaneObjectWidth": 1,
            "CustomShape": True, "HitEffect": hit_effect, "collisionAnimTypes": []}
    return {
        "name": object_type,
        "layer": LAYER_COLLECTABLE,
        "components": [
            {"type": "LaneObject", "fields": lane},
            {"type": "Collectable", "fields": {"CollectableType": object_type, "NoShine": no_shine}},
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": v3(*size), "center": v3(0, size[1] / 2, 0)}},
        ] + (extra or []),
        "children": graphics + [shadow("Shadow", 0.8, 0.8)],
    }


def creator(group, entries):
    """A power-up record's model: its spawn group and, per mission type, the candidates and weights."""
    return {
        "name": "Collectable_PowerUp",
        "components": [{"type": "CollectableCreator", "fields": {
            "PowerupSpawnGroup": group,
            "Collectables": [{"MissionType": m, "Available": [{"CollectableType": t, "probability": p} for t, p in entries]}
                             for m in MISSION_TYPES],
        }}],
    }


def collectables():
    folder = "Prefabs/LaneObjects/Collectables/"
    collectable_materials()
    # The coin: a flat disc facing the runner, the coin texture on it.
    coin = primitive("Coin", "Cylinder", "Coin", (0, 0.8, 0), (0.8, 0.06, 0.8), euler=(90, 0, 0))
    write(folder + "Collectable_Coin/01.prefab",
          collectable("Collectable_Coin", [coin], size=(1.0, 1.6, 1.0), hit_effect="Collect_Coin", no_shine=True))
    power_ups = {
        "Collectable_Magnet": [primitive("Body", "Cube", "Magnet", (0, 0.9, 0), (0.9, 0.5, 0.3)),
                               primitive("PoleLeft", "Cube", "Magnet", (-0.3, 0.55, 0), (0.3, 0.5, 0.3)),
                               primitive("PoleRight", "Cube", "Magnet", (0.3, 0.55, 0), (0.3, 0.5, 0.3))],
        "Collectable_DoubleCoins": [primitive("CoinBack", "Cylinder", "DoubleCoins", (-0.2, 0.9, 0.05), (0.7, 0.06, 0.7), euler=(90, 0, 0)),
                                    primitive("CoinFront", "Cylinder", "DoubleCoins", (0.2, 0.8, -0.05), (0.7, 0.06, 0.7), euler=(90, 0, 0))],
        "Collectable_FirstPerson": [primitive("Lens", "Sphere", "FirstPerson", (0, 0.9, 0), (0.8, 0.8, 0.8))],
        "Collectable_Pogostick": [primitive("Stick", "Capsule", "Pogostick", (0, 0.9, 0), (0.3, 0.6, 0.3)),
                                  primitive("Foot", "Cube", "Pogostick", (0, 0.3, 0), (0.7, 0.1, 0.3))],
        "Collectable_SuperHero": [primitive("Badge", "Cube", "SuperHero", (0, 0.9, 0), (0.7, 0.7, 0.2), euler=(0, 0, 45))],
        "Collectable_PowerIcon": [primitive("Heart", "Sphere", "PowerIcon", (0, 0.9, 0), (0.7, 0.7, 0.3))],
    }
    for object_type, graphics in power_ups.items():
        write(folder + object_type + "/01.prefab", collectable(object_type, graphics, size=(1.2, 1.8, 1.2)))
    # The free-run checkpoint icon fades out when taken.
    icon = {"name": "Graphics", "children": [primitive("Icon", "Cube", "EnergyIcon_Fade", (0, 1.0, 0), (0.8, 0.8, 0.2), euler=(0, 0, 45))]}
    icon["children"][0]["components"][1]["fields"]["sharedMaterials"] = [MAT + "Collectable_EnergyIcon_Fade.mat"]
    write(folder + "Collectable_EnergyIcon/01.prefab", collectable("Collectable_EnergyIcon", [icon], size=(2.0, 2.0, 1.0)))
    # A letter: a tile with the letter as text in front of it.
    tile = primitive("Tile", "Cube", "Letter", (0, 0.9, 0), (0.8, 0.8, 0.15))
    text = {"name": "Text", "transform": {"localPosition": v3(0, 0.9, -0.1)},
            "components": [{"type": "TextMesh", "fields": {"text": "A", "characterSize": 0.1}}]}
    write(folder + "Collectable_Letter/01.prefab", collectable("Collectable_Letter", [tile, text], size=(1.2, 1.8, 1.2)))
    # Mission targets of the first goals.
    targets = {
        "Collectable_Sledgehammer": [primitive("Handle", "Cube", "MissionTarget", (0, 0.7, 0), (0.15, 1.0, 0.15)),
                                     primitive("Head", "Cube", "MissionTarget", (0, 1.2, 0), (0.6, 0.3, 0.3))],
        "Collectable_BlueprintPiece": [primitive("Sheet", "Cube", "MissionTarget", (0, 0.9, 0), (0.8, 0.6, 0.05), euler=(0, 0, 10))],
        "Collectable_Banknotes": [primitive("Stack", "Cube", "MissionTarget", (0, 0.6, 0), (0.8, 0.3, 0.4))],
    }
    for object_type, graphics in targets.items():
        write(folder + object_type + "/01.prefab", collectable(object_type, graphics, size=(1.2, 1.8, 1.2)))
    # The power-up records' models: what a record may become, by spawn group.
    write(folder + "Collectable_PowerUp/01.prefab", creator("Default", [
        ("Collectable_Magnet", 1), ("Collectable_DoubleCoins", 1), ("Collectable_Pogostick", 1),
        ("Collectable_FirstPerson", 1), ("Collectable_SuperHero", 0.5)]))
    write(folder + "Collectable_PowerUp/02.prefab", creator("HealthCollectable", [("Collectable_PowerIcon", 1)]))
    mission = creator("MissionCollectable", [("Collectable_MissionTargetSpecific", 1)])
    comp = mission["components"][0]["fields"]
    comp["Collectables"] = [e for e in comp["Collectables"] if e["MissionType"] != "None"]
    write(folder + "Collectable_PowerUp/03.prefab", mission)
    # The arrow over a stunt area.
    write("Prefabs/Misc/Stunt_Jump_Arrow.prefab", {
        "name": "Stunt_Jump_Arrow",
        "children": [primitive("Shaft", "Cube", "StuntArrow", (0, 0.3, 0), (0.3, 0.1, 1.2)),
                     primitive("Head", "Cube", "StuntArrow", (0, 0.3, 0.7), (0.6, 0.1, 0.6), euler=(0, 45, 0))],
    })


# ---- transition blocks: the free-run checkpoint and the stunt block ----

THEME = "Raridedu"
LAYER_TRIGGER = 15
LAYER_STUNT_TRIGGER = 20
CHECKPOINT_PIECES = 4
STUNT_PIECES = 6
# The stunt area's lane part, after the site's six road parts.
STUNT_LANE_PART = 7


def block_record(site, identifier, block_type, pieces, lane_objects, props=None, lane_pieces=None):
    """A transition-table block: three lanes, terrain model 01 on every piece."""
    record = {"UsedInGame": True, "Site": site, "BlockIdentifier": identifier, "BlockType": block_type,
              "BlockDifficulty": "VeryEasy", "BlockLength": pieces, "LaneCount": 3,
              "TerrainAssetIndexes": [0] * pieces, "Props": props or [], "LaneObjects": lane_objects}
    if lane_pieces is not None:
        record["LanePieces"] = lane_pieces
    return record


def lane_record(object_type, lane, z, width=1, shared=True, model=0, extra=None):
    record = {"ObjectType": object_type, "UsesSharedAsset": shared, "Lane": lane, "Width": width,
              "Position": v3(0, 0, z)}
    if model:
        record["ObjectAssetIndex"] = model
    record.update(extra or {})
    return record


def coin_line(lane, z, count):
    return {"GroupType": "Group", "ObjectType": "Collectable_Coin", "Lane": lane, "Width": 1, "Position": v3(0, 0, z),
            "ChildObjectType": "Collectable_Coin", "ChildObjectCount": count, "ChildrenZBounds": 2.0}


def tree_props(pieces):
    length = pieces * PIECE
    return [{"PropType": "Prop_Tree", "LocalPosition": v3(x, 0, z), "LocalScale": v3(1, 1, 1)}
            for x in (-6.0, 6.0) for z in range(3, int(length), 8)]


def free_run_checkpoint_block(site, identifier):
    """The free-run checkpoint of a site: an arch over the road holding the energy icon. Writes the site's
    own Obstacle_Trigger model 01 and answers the block record.

    The hierarchy is the one the pickup reads: the icon's collectable sits under `Pickup`, a child of the
    lane object, whose first child `Graphics` holds the arch's beam first (its `_Fade` material fades
    out when the checkpoint is taken) and the icon second (it flies to the HUD)."""
    road = 3 * LANE_WIDTH
    fade = MAT + "Collectable_EnergyIcon_Fade.mat"
    parts = [primitive("Arch", "Cube", "EnergyIcon_Fade", (0, 4.6, 0), (road + 1.0, 0.4, 0.4)),
             primitive("Icon", "Cube", "EnergyIcon_Fade", (0, 2.6, 0), (1.0, 1.0, 0.25), euler=(0, 0, 45)),
             primitive("PostLeft", "Cube", "EnergyIcon_Fade", (-road / 2 - 0.3, 2.2, 0), (0.4, 4.4, 0.4)),
             primitive("PostRight", "Cube", "EnergyIcon_Fade", (road / 2 + 0.3, 2.2, 0), (0.4, 4.4, 0.4))]
    for part in parts:
        part["components"][1]["fields"]["sharedMaterials"] = [fade]
    pickup = {
        "name": "Collectable_EnergyIcon",
        "layer": LAYER_COLLECTABLE,
        "components": [
            {"type": "Collectable", "fields": {"CollectableType": "Collectable_EnergyIcon", "NoShine": True}},
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": v3(road, 3.0, 1.0), "center": v3(0, 1.5, 0)}},
        ],
    }
    lane = {"ObjectType": "Obstacle_Trigger", "destroyType": "Indestructible", "collisionAnimTypes": [],
            "LaneObjectGraphics": "Graphics", "MyCollider": "Pickup/Collectable_EnergyIcon",
            "MyColliderHolder": "Pickup", "Shadow": "Shadow", "LaneObjectHeight": "Ignore", "LaneObjectWidth": 3,
            "CustomShape": True}
    folder = "Prefabs/LaneObjects/Obstacles/%s/%s/Obstacle_Trigger/" % (THEME, site)
    write(folder + "01.prefab", {
        "name": "FreeRunCheckpoint",
        "components": [{"type": "LaneObject", "fields": lane}],
        "children": [{"name": "Graphics", "children": parts}, {"name": "Pickup", "children": [pickup]},
                     shadow("Shadow", road + 1.0, 0.6)],
    })
    length = CHECKPOINT_PIECES * PIECE
    objects = [coin_line("Left", 2, 5), coin_line("Right", 2, 5),
               lane_record("Obstacle_Trigger", "Middle", length / 2, width=3, shared=False)]
    return block_record(site, identifier, "FreeRunCheckpoint", CHECKPOINT_PIECES, objects, tree_props(CHECKPOINT_PIECES))


def stunt_lane_part(site):
    """The stunt area's lane part: a marked slab with the stunt trigger (the parked scooter is loaded
    into it as its second child), always instantiated so the block lists it."""
    children = [slab(name="Slab"), cube("Ramp", "StuntArea", (0, 0.01, PIECE / 2), (LANE_WIDTH * 0.8, 0.02, PIECE * 0.9))]
    write("Prefabs/LaneParts/%s/%02d.prefab" % (site, STUNT_LANE_PART), {
        "name": "LanePart_Stunt",
        "layer": LAYER_STUNT_TRIGGER,
        "components": [
            lane_asset("Stunt", [c["name"] for c in children], cannot_optimize=True),
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": v3(LANE_WIDTH, 2.0, PIECE),
                                                "center": v3(0, 1.0, PIECE / 2)}},
            {"type": "LevelTrigger", "fields": {"GlobalType": "StuntTrigger"}},
        ],
        "children": children,
    })


def stunt_block(site, identifier):
    """A stunt block of a site: the middle lane's stunt area over two pieces, coins on the side lanes."""
    stunt_lane_part(site)
    plain = [{"AssetIndex": i, "LayerMultiplier": 0.0} for i in (0, 1, 2)]
    stunt = [plain[0], {"AssetIndex": STUNT_LANE_PART - 1, "LayerMultiplier": 0.0}, plain[2]]
    pieces = [{"LaneParts": stunt if p in (2, 3) else plain} for p in range(STUNT_PIECES)]
    objects = [coin_line("Left", 4, 10), coin_line("Right", 4, 10), coin_line("Middle", 2, 4)]
    return block_record(site, identifier, "Stunt", STUNT_PIECES, objects, tree_props(STUNT_PIECES), pieces)


def stunt_jump_tip():
    """The tip over a stunt area the runner missed before: hidden until it appears ("Appear")."""
    def scale_clip(name, keys, loop):
        write("Animations/Misc/%s.asset" % name, {
            "$type": "AnimationClip", "name": name, "length": keys[-1][0], "frameRate": 60, "loop": loop,
            "curves": [{"path": "Graphics", "property": "localScale." + axis,
                        "curve": {"keys": [{"time": t, "value": v} for t, v in keys]}} for axis in "xyz"]})
    scale_clip("Stunt_Jump_Tip_Idle", [(0, 1), (1.0, 1)], True)
    scale_clip("Stunt_Jump_Tip_Appear", [(0, 0), (0.3, 1)], False)
    write("Animations/Misc/Stunt_Jump_Tip.asset", {
        "$type": "AnimatorController", "name": "Stunt_Jump_Tip",
        "parameters": [{"name": "Appear", "type": "Trigger"}],
        "clips": [{"asset": "Animations/Misc/%s.asset" % n, "name": n} for n in ("Stunt_Jump_Tip_Idle", "Stunt_Jump_Tip_Appear")],
        "layers": [{"name": "Base Layer", "defaultState": "Idle",
                    "states": [{"name": "Idle", "clip": "Stunt_Jump_Tip_Idle"},
                               {"name": "Appear", "clip": "Stunt_Jump_Tip_Appear"}],
                    "anyStateTransitions": [{"destinationState": "Appear", "conditions": [{"mode": "If", "parameter": "Appear"}],
                                             "duration": 0}]}],
    })
    write("Prefabs/Misc/Stunt_Jump_Tip.prefab", {
        "name": "Stunt_Jump_Tip",
        "components": [{"type": "Animator", "fields": {"controller": "Animations/Misc/Stunt_Jump_Tip.asset"}}],
        "children": [{"name": "Graphics", "children": [
            primitive("Board", "Cube", "StuntArrow", (0, 1.2, 0), (1.6, 0.8, 0.1)),
            primitive("Pole", "Cube", "StuntArrow", (0, 0.4, 0), (0.12, 0.8, 0.12))]}],
    })




# ---- site changes and the second site ----
#
# The first site's site-change blocks (a forced entrance into the rooftops, an optional right junction to
# them, a forced two-way junction whose routes both stay on the first site), the level triggers of the
# openings and starting blocks, and the second site Raridedu_Rooftops: its template, lane parts 01-03,
# two terrains and its transition table (a site entrance back). Its level table is described in
# content/blocks/Raridedu_Rooftops.blocks.

ROOFTOPS = "Raridedu_Rooftops"
FIRST_SITE = "Zodirozo_Zoredev"
# Sideways and forward offset from a junction block to the start of its side routes (equal, so a turned
# route starts where the junction starts, and runs on from there).
JUNCTION_OFFSET = 6.0
ROOFTOPS_MATERIALS = {
    "RoofDeck": "#5e5470",
    "RoofMark": "#e6d9a8",
    "RoofParapet": "#8d7f9c",
    "RoofTar": "#3b3446",
    "RoofTerrace": "#7a6a86",
}
ROOFTOPS_FOG = {"r": 0.78, "g": 0.62, "b": 0.82, "a": 1}
# The shared trigger models (Obstacle_Trigger/NN) by the trigger they carry.
TRIGGER_MODELS = {"Junction_Right": 1, "Junction_Left": 2, "StartingBlockTrigger": 3, "Junction_Left_Two_Lanes": 4}


def level_trigger(global_type, size, center):
    """A lane object holding a box on the trigger layer with a LevelTrigger of the type."""
    return {
        "name": "Obstacle_Trigger",
        "layer": LAYER_TRIGGER,
        "components": [{"type": "LaneObject", "fields": {
            "ObjectType": "Obstacle_Trigger", "LaneObjectGraphics": "Graphics", "MyCollider": "ColliderHolder/Box",
            "MyColliderHolder": "ColliderHolder", "Shadow": "Shadow", "LaneObjectHeight": "Ignore",
            "LaneObjectWidth": 1, "CustomShape": True}}],
        "children": [
            {"name": "Graphics"},
            {"name": "ColliderHolder", "layer": LAYER_TRIGGER, "children": [
                {"name": "Box", "layer": LAYER_TRIGGER,
                 "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": v3(*size), "center": v3(*center)}},
                                {"type": "LevelTrigger", "fields": {"GlobalType": global_type}}]}]},
            # Nothing to shade: an empty holder.
            {"name": "Shadow"},
        ],
    }


def trigger_models():
    folder = "Prefabs/LaneObjects/Obstacles/Raridedu/Shared/Obstacle_Trigger/"
    # A junction's box stands in the opening's lane; a starting block's spans the road.
    write(folder + "01.prefab", level_trigger("Junction_Right", (LANE_WIDTH, 3.0, 1.0), (0, 1.5, 0)))
    write(folder + "02.prefab", level_trigger("Junction_Left", (LANE_WIDTH, 3.0, 1.0), (0, 1.5, 0)))
    write(folder + "03.prefab", level_trigger("StartingBlockTrigger", (3 * LANE_WIDTH, 3.0, 1.0), (0, 1.5, 0)))
    # A crossing's left turn, placed in the middle lane: one box over the middle and left lanes. A runner
    # turned by it runs on inside it, and no neighbouring box lies across his new way.
    write(folder + "04.prefab", level_trigger("Junction_Left", (2 * LANE_WIDTH, 3.0, 1.0), (-LANE_WIDTH / 2, 1.5, 0)))


def roof_slab(material="RoofDeck"):
    return cube("Slab", material, (0, -SLAB_T / 2, PIECE / 2), (LANE_WIDTH, SLAB_T, PIECE))


def rooftops_lane_parts():
    folder = "Prefabs/LaneParts/" + ROOFTOPS + "/"
    def edge(side):
        return [roof_slab(), cube("Parapet", "RoofParapet", (side * (LANE_WIDTH / 2 + 0.2), 0.3, PIECE / 2), (0.4, 0.6, PIECE))]
    parts = [
        ("01", "LanePart_RoofLeft", edge(-1)),
        ("02", "LanePart_RoofMiddle", [roof_slab(), cube("Mark", "RoofMark", (0, 0.005, PIECE / 2), (0.1, 0.02, 1.5))]),
        ("03", "LanePart_RoofRight", edge(1)),
    ]
    for number, name, children in parts:
        write(folder + number + ".prefab", {
            "name": name,
            "components": [lane_asset("Solid", [c["name"] for c in children])],
            "children": children,
        })


def rooftops_terrains():
    folder = "Prefabs/Terrains/Raridedu/" + ROOFTOPS + "/"
    # 01: tar roofs on either side; 02: terraces with low walls.
    roofs = [cube("RoofLeft", "RoofTar", (-12.0, -0.6, PIECE / 2), (16.0, 0.3, PIECE)),
             cube("RoofRight", "RoofTar", (12.0, -0.6, PIECE / 2), (16.0, 0.3, PIECE))]
    write(folder + "01.prefab", {"name": "Terrain_Roofs", "components": [lane_asset("Solid", [c["name"] for c in roofs])],
                                 "children": roofs})
    terraces = [cube("TerraceLeft", "RoofTerrace", (-8.0, -0.3, PIECE / 2), (8.0, 0.3, PIECE)),
                cube("TerraceRight", "RoofTerrace", (8.0, -0.3, PIECE / 2), (8.0, 0.3, PIECE)),
                cube("WallLeft", "RoofParapet", (-12.0, 0.2, PIECE / 2), (0.3, 0.8, PIECE)),
                cube("WallRight", "RoofParapet", (12.0, 0.2, PIECE / 2), (0.3, 0.8, PIECE))]
    write(folder + "02.prefab", {"name": "Terrain_Terraces",
                                 "components": [lane_asset("Solid", [c["name"] for c in terraces])],
                                 "children": terraces})


def site_template(site, fog, transitions=True):
    return {
        "$type": "SiteTemplate",
        "site": site,
        "LevelBlockInfo": "XFiles/Blocks/" + site + "/LevelBlocks.asset",
        "TransitionBlocks": "XFiles/Blocks/" + site + "/TransitionBlocks.asset",
        "BlockOffsetAfterJunction": v3(JUNCTION_OFFSET, 0, JUNCTION_OFFSET),
        "FogColor": fog,
        "FogDistance": 70,
        "FogDensity": 0.07,
        "startingHeight": 0,
        "cameraMaxHeight": 12,
        "LanePartMirrorOverrideIndexes": [2, 1, 0],
    }


def trigger_object(model, lane, z):
    return {"ObjectType": "Obstacle_Trigger", "UsesSharedAsset": True, "ObjectAssetIndex": TRIGGER_MODELS[model] - 1,
            "Lane": {-1: "Left", 0: "Middle", 1: "Right"}[lane], "Width": 1, "Position": v3(0, 0, z)}


def lane_coin_line(lane, z, count):
    return {"GroupType": "Group", "ObjectType": "Collectable_Coin",
            "Lane": {-1: "Left", 0: "Middle", 1: "Right"}[lane], "Width": 1, "Position": v3(0, 0, z),
            "ChildObjectType": "Collectable_Coin", "ChildObjectCount": count, "ChildrenZBounds": 2}


def transition_block(identifier, block_type, site, target, pieces, lane_objects, target2=None):
    block = {"UsedInGame": True, "Site": site, "BlockIdentifier": identifier, "BlockType": block_type,
             "TargetSite": target, "BlockDifficulty": "VeryEasy", "BlockLength": pieces, "LaneCount": 3,
             "TerrainAssetIndexes": [0] * pieces, "LaneObjects": lane_objects}
    if target2 is not None:
        block["TargetSite2"] = target2
    return block


def site_change_blocks():
    """The first site's site-change blocks, in its transition table."""
    opening = JUNCTION_OFFSET - 2.0
    return [
        # Forced: the road runs on straight into the rooftops, built from their own parts.
        transition_block("ROOF_213_A_Ent", "SiteEntrance", ROOFTOPS, ROOFTOPS, 3, [lane_coin_line(0, 2, 6)]),
        # Optional: a side road to the rooftops on the right; the road also goes on straight.
        transition_block("STREET_101_A_JuR", "Junction_Right", FIRST_SITE, ROOFTOPS, 2,
                         [trigger_object("Junction_Right", 1, opening), lane_coin_line(0, 1, 4)]),
        # Forced: the road ends at a crossing and both turns stay on the first site (the middle lane
        # turns left with the left one, in one box, so a runner enters one trigger).
        transition_block("STREET_102_A_JLR", "Junction_LeftAndRight", FIRST_SITE, FIRST_SITE, 2,
                         [trigger_object("Junction_Left_Two_Lanes", 0, opening),
                          trigger_object("Junction_Right", 1, opening)], target2=FIRST_SITE),
    ]


def rooftops_transition_blocks():
    """The second site's transition table: a site entrance back onto the first site's road."""
    return [transition_block("STREET_103_A_Ent", "SiteEntrance", FIRST_SITE, FIRST_SITE, 3, [lane_coin_line(0, 2, 6)])]


def block_table(blocks):
    return {"$type": "BlockInfo", "Blocks": blocks}


def site_changes():
    for name, colour in ROOFTOPS_MATERIALS.items():
        write(MAT + name + ".mat", {"shader": "Standard", "colors": {"_Color": colour}})
    trigger_models()
    rooftops_lane_parts()
    rooftops_terrains()
    write("XFiles/Sites/" + ROOFTOPS + ".asset", site_template(ROOFTOPS, ROOFTOPS_FOG))
    write("XFiles/Blocks/" + ROOFTOPS + "/TransitionBlocks.asset",
          block_table(rooftops_transition_blocks() + [free_run_checkpoint_block(ROOFTOPS, "ROOF_290_A_Chk")]))
    write("XFiles/Blocks/" + FIRST_SITE + "/TransitionBlocks.asset",
          block_table(site_change_blocks() + [free_run_checkpoint_block(FIRST_SITE, "STREET_090_A_Chk"),
                                              stunt_block(FIRST_SITE, "STREET_091_A_Stu")]))
    stunt_jump_tip()


def main():
    materials()
    lane_object_info()
    lane_parts()
    terrains()
    props()
    obstacles()
    collectables()
    site_changes()
    return 0


if __name__ == "__main__":
    sys.exit(main())
