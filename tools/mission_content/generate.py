#!/usr/bin/env python3
"""Writes the story-mission content under content/bundleresources/XFiles:

  Missions.asset       the forty missions of the first site (four chapters of ten; 11-40 repeat the
                       goals of 1-10 with higher targets)
  MissionsInfo.asset   one row per mission goal number 0..129 (row n belongs to goal n)

Run from the repository root:  python3 tools/mission_content/generate.py
The output is committed; rerun after changing this file (or the goal numbering).
"""
import json
import os
import re

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "content", "bundleresources", "XFiles")
GOALS_HEADER = os.path.join(ROOT, "src", "data", "MissionGoal.h")

SITE = "Zodirozo_Zoredev"

# index + 1: goal, step targets, letters per step (letter missions), the run event.
MISSIONS = [
    ("Run_Distance", [500, 1000, 1500], None, None),
    ("Collect_Sledgehammer", [5, 10, 15], None, "Event_Mission_Collectable_Tutorial"),
    ("Collect_Letters", [3, 4, 5], ["RUN", "JUMP", "SLIDE"], "Event_Mission_Letter_Tutorial"),
    ("Run_Catch_Balloon", [800, 1200, 1600], None, None),
    ("Refill_PowerBar", [30, 45, 60], None, None),
    ("Collect_Blueprints", [8, 12, 16], None, None),
    ("Collect_Letters", [4, 5, 6], ["TOWN", "BRICK", "REPAIR"], None),
    ("Run_Distance", [1500, 2500, 3500], None, None),
    ("Grind_Banknotes", [50, 100, 150], None, None),
    ("Run_Distance", [2500, 4000, 6000], None, None),
]

# Missions 11-40 repeat the goals of 1-10, their targets raised by a half per chapter.
CHAPTERS = 4
MISSION_COUNT = CHAPTERS * len(MISSIONS)

# The last claim of these missions also gives a chest.
CHESTS = {3: "Chest_Good", 6: "Chest_Better", 10: "Chest_Best"}
# What reaching a mission (claiming the one before) brings, as the journal shows it: a character, the
# rooftops' unlock (a large cell), a chest on every fourth, coins on the rest.
REACHED_CHARACTERS = {5: 2, 10: 3, 15: 4, 25: 5, 35: 6}
REACHED_SITES = {20: 2}  # Raridedu_Rooftops
REACHED_CHESTS = ["Chest_Good", "Chest_Better", "Chest_Best"]


def reached_rewards(number):
    if number in REACHED_CHARACTERS:
        return [reward("Reward_UnlockCharacter", REACHED_CHARACTERS[number])]
    if number in REACHED_SITES:
        return [reward("Reward_UnlockSite", REACHED_SITES[number])]
    if number % 4 == 0:
        return [reward(REACHED_CHESTS[(number // 4 - 1) % len(REACHED_CHESTS)], 1)]
    if number == 1:
        return []
    return [reward("Currency_Coins", 25 * number)]

# The lane object placed as the target of a goal's runs.
TARGET_LANE_OBJECTS = {
    "Collect_Sledgehammer": "Collectable_Sledgehammer",
    "Collect_Blueprints": "Collectable_BlueprintPiece",
    "Collect_Letters": "Collectable_Letter",
    "Grind_Banknotes": "Collectable_Banknotes",
    "Refill_PowerBar": "Collectable_EnergyIcon",
}


def reward(kind, value):
    return {"RewardType": kind, "RewardValue": value}


def mission(number, goal, targets, letters, event):
    steps = len(targets)
    first_star = [reward("Currency_Coins", 100 + 50 * number)]
    rewards = [{"TargetRewards": first_star}] + [{"TargetRewards": []} for _ in range(steps - 1)]
    claims = []
    for step in range(steps):
        paid = [reward("Currency_Coins", 50 * number * (step + 1)), reward("Currency_CharacterToken", step + 1)]
        if step == steps - 1 and number in CHESTS:
            paid.append(reward(CHESTS[number], 1))
        claims.append({"TargetRewards": paid})
    reached = reached_rewards(number)
    record = {
        "targetMax": targets,
        "SaveValueInt": "Mission_Progress_%d" % number,
        "MissionGoal": goal,
        "SiteRestrictions": SITE,
        "TargetSpacingVariance": 20,
        "TargetSpacing1": 120,
        "TargetSpacing2": 100,
        "TargetSpacing3": 80,
        "MissionRewards": rewards,
        "MissionClaimRewards": claims,
        "MissionReachedRewards": [{"TargetRewards": reached}],
        "HelpsWithFixes": True,
    }
    if letters:
        record["TargetString1"], record["TargetString2"], record["TargetString3"] = letters
    if event:
        record["MissionEvent"] = event
    return record


def goal_names():
    text = open(GOALS_HEADER).read()
    return {int(n): name for name, n in re.findall(r"X\((\w+), (\d+)\)", text)}


def goal_type(number):
    if 1 <= number <= 29:
        return "Run"
    if 30 <= number <= 59:
        return "Refill_Timed"
    if 60 <= number <= 89:
        return "Collect"
    if number == 90:
        return "Collect_Letters"
    if number == 93:
        return "Get_StuntPoints"
    if 100 <= number <= 129:
        return "Grind"
    return "None"


def infos():
    names = goal_names()
    used = {m[0] for m in MISSIONS}
    rows = []
    for number in range(130):
        name = names.get(number)
        if name is None or name == "COUNT":
            rows.append({"MissionGoal": "None", "MissionType": "None"})
            continue
        row = {"MissionGoal": name, "MissionType": goal_type(number) if number != 0 else "None"}
        if name in TARGET_LANE_OBJECTS:
            row["TargetLaneObject"] = TARGET_LANE_OBJECTS[name]
        if name in used:
            row["TargetTheme"] = "Raridedu"
            row["TargetSite"] = SITE
        rows.append(row)
    return rows


def write(name, data):
    path = os.path.join(OUT, name)
    text = json.dumps(data, indent=1) + "\n"
    old = open(path).read() if os.path.exists(path) else None
    if old != text:
        with open(path, "w") as f:
            f.write(text)
        print("wrote", os.path.relpath(path, ROOT))


def main():
    if MISSION_COUNT % 10 != 0:
        raise SystemExit("the mission count must be a multiple of 10 (whole chapters)")
    missions = []
    for i in range(MISSION_COUNT):
        goal, targets, letters, event = MISSIONS[i % len(MISSIONS)]
        chapter = i // len(MISSIONS)
        raised = [int(t * (1 + 0.5 * chapter)) for t in targets]
        if letters:
            raised = [len(w) for w in letters]
        missions.append(mission(i + 1, goal, raised, letters, event if chapter == 0 else None))
    write("Missions.asset", {
        "$type": "MissionsAsset",
        "Changed": 1,
        "targetCountPerMission": 3,
        "missionAssetsPath": "Prefabs/Missions/",
        "Missions": missions,
    })
    write("MissionsInfo.asset", {"$type": "MissionsInfoAsset", "infos": infos()})


if __name__ == "__main__":
    main()
