"""The mission screens' templates, written by generate.py:

    Prefabs/Menu/Menu_Panels/UiCanvas_MissionJournal.prefab     the journal (scroll view, both cell templates)
    Prefabs/Menu/Templates/ChapterTemplate.prefab                one chapter of ten cells
    Prefabs/Menu/Templates/MissionTargetInfos/MissionType_<type>.prefab   the target box of each mission type
    Prefabs/Menu/Menu_Panels/UiCanvas_MissionTargetInfo.prefab  the banner at a run's start
    Prefabs/Menu/Menu_Panels/UiCanvas_MissionTargetReched.prefab the star popup of a run
    Prefabs/Menu/Menu_Panels/UiCanvas_DailyMissions.prefab      the daily missions panel (switched off)
    Prefabs/Menu/Menu_Panels/UiCanvas_MissionCompleted.prefab   the celebration at the end of a won mission
    Animations/UI/Journal*.asset, MissionStarPop.asset           the cells' and the stars' clips

docs/screens.md lists the positions.
"""
import os

from generate import (RES, SPRITE, BLUE, DARK, GREEN, WHITE, col, rect, at, full, obj, image, text, loc, listener,
                      label, scaler, write, button, txt, panel_controller, scale_clip)

JOURNAL = "Prefabs/Menu/Menu_Panels/UiCanvas_MissionJournal.prefab"
CHAPTER = "Prefabs/Menu/Templates/ChapterTemplate.prefab"
TARGET_INFOS = "Prefabs/Menu/Templates/MissionTargetInfos/MissionType_%s.prefab"
MISSION_TYPES = ["None", "Run", "Refill_Timed", "Collect", "Collect_Letters", "Grind", "Get_StuntPoints"]
# The header of each type's target box (the goal type's description).
TYPE_HEADERS = {"None": "txt_free_run", "Run": "txt_reach_distance", "Refill_Timed": "txt_collect_to_run",
                "Collect": "txt_collect_tokens", "Collect_Letters": "txt_collect_letters", "Grind": "txt_collect",
                "Get_StuntPoints": "txt_perform_stunts"}
TYPE_ICONS = {"Run": "Icon_Energy", "Refill_Timed": "Icon_Energy", "Collect": "Icon_Coins", "Collect_Letters": None,
              "Grind": "Icon_Coins", "Get_StuntPoints": "StuntSprite", "None": "Icon_Energy"}

CELL_W = 900
CELL_H = 170
LARGE_H = 320
# Cell clips of both sizes: the selected cell pops up, the one left shrinks back.
CELL_CLIPS = {
    "JournalActivateCell": [(0, 0.9), (0.15, 1.08), (0.3, 1.0)],
    "JournalDeactivateCell": [(0, 1.0), (0.1, 0.94), (0.25, 1.0)],
    "JournalActivateLargeCell": [(0, 0.94), (0.2, 1.04), (0.4, 1.0)],
    "JournalDeactivateLargeCell": [(0, 1.0), (0.15, 0.96), (0.3, 1.0)],
}


def clip(name, keys):
    curve = lambda: {"keys": [{"time": t, "value": v} for t, v in keys]}
    return {"$type": "AnimationClip", "name": name, "length": keys[-1][0], "frameRate": 60, "loop": False,
            "curves": [{"path": "", "property": "localScale." + a, "curve": curve()} for a in ("x", "y")]}


def anim(clip_path=None):
    f = {"playAutomatically": False}
    if clip_path:
        f["clip"] = clip_path
    return {"type": "Animation", "fields": f}


def layout_element(height=None, ignore=False):
    f = {"ignoreLayout": ignore}
    if height is not None:
        f["preferredHeight"] = height
        f["minHeight"] = height
    return {"type": "LayoutElement", "fields": f}


def vertical(spacing, align="UpperCenter", pad=0):
    return {"type": "VerticalLayoutGroup", "fields": {
        "spacing": spacing, "childAlignment": align, "childControlWidth": True, "childControlHeight": True,
        "childForceExpandWidth": True, "childForceExpandHeight": False,
        "padding": {"left": pad, "right": pad, "top": pad, "bottom": pad}}}


def fitter():
    return {"type": "ContentSizeFitter", "fields": {"verticalFit": "PreferredSize"}}


# ---- the journal ----

def cell(name, large):
    """A mission cell: background (the button), number badge, description, stars, reward and glows."""
    h = LARGE_H if large else CELL_H
    p = name + "/"
    star_slots = [obj("Star%d" % k, at(0.5, 0.5, 54, 54, (-62 + 62 * k, 0)), [image(sprite=SPRITE % "Star_Empty")])
                  for k in range(3)]
    children = [
        obj("SelectedGlow", rect((0, 0), (1, 1), (24, 24)), [image((1, 0.95, 0.5, 1))], active=False),
        obj("Background", full(), [image((0.8, 0.82, 0.9, 1), raycast=True, extra={"preserveAspect": False}),
                                    listener("Button_Joural_MissionClicked", "0")]),
        obj("NumberBG", rect((0, 0.5), (0, 0.5), (120, 120), (90, 0)), [image((0.3, 0.35, 0.45, 1), SPRITE % "Icon_Power")], [
            obj("Number", full(), [text(56)])]),
        obj("Claimed", rect((0, 0.5), (0, 0.5), (110, 110), (90, 0)), [image(sprite=SPRITE % "Icon_Checkmark")], active=False),
        obj("Description", rect((0, 0.45), (1, 1), (-420, 0), (-20, -4)), [text(40, (0.1, 0.1, 0.15, 1))]),
        obj("Stars", rect((0.42, 0.12), (0.42, 0.12), (190, 60), (0, 24)), None, star_slots),
        obj("RewardGlow", rect((1, 0.5), (1, 0.5), (150, 150), (-95, 0)), [image((1, 1, 0.7, 0.6), SPRITE % "Star_Full")],
            active=False),
        obj("RewardImage", rect((1, 0.5), (1, 0.5), (110, 110), (-95, 0)), [image(sprite=SPRITE % "Icon_Coins"),
                                                                             anim()], active=False),
        obj("RewardText", rect((0.3, 0), (1, 0.4), (0, 0), (0, 6)), [text(34, (1, 1, 1, 1))]),
        obj("RewardInfo", rect((0.3, 0), (1, 0.2)), [text(24)], active=False),
    ]
    refs = {"SelectedGlow": p + "SelectedGlow", "MissionButton": p + "Background", "BGImage": p + "Background",
            "MissionNumberBGImage": p + "NumberBG", "MissionNumberText": p + "NumberBG/Number",
            "MissionClaimedImage": p + "Claimed", "MissionDescText": p + "Description", "StarsLayout": p + "Stars",
            "RewardImage": p + "RewardImage", "RewardText": p + "RewardText", "RewardInfoText": p + "RewardInfo",
            "RewardGlow": p + "RewardGlow", "RewardAnimation": p + "RewardImage", "CurrentElementAnimation": p[:-1],
            "largeElement": large}
    return refs, obj(name, rect((0, 1), (1, 1), (0, h), pivot=(0.5, 1)),
                     [layout_element(h), {"type": "MissionElementTemplate", "fields": {}}, anim()], children, active=False)


def relative(refs, prefix):
    return {k: (prefix + v if isinstance(v, str) else v) for k, v in refs.items()}


def journal_panel():
    default_refs, default_cell = cell("MissionElementDefault", False)
    large_refs, large_cell = cell("MissionElementLarge", True)
    # References inside a cell are written from the panel's root.
    default_cell["components"][1]["fields"] = relative(default_refs, "Templates/")
    large_cell["components"][1]["fields"] = relative(large_refs, "Templates/")
    scroll = obj("ScrollView", rect((0.04, 0.04), (0.96, 0.84)), [
        image((0.05, 0.08, 0.16, 0.6), raycast=True), {"type": "Mask", "fields": {"showMaskGraphic": True}},
        {"type": "ScrollRect", "fields": {"content": "ScrollView/MissionsLayout", "horizontal": False, "vertical": True,
                                          "movementType": "Elastic", "inertia": True}}], [
        obj("MissionsLayout", rect((0, 1), (1, 1), (0, 0), pivot=(0.5, 1)), [vertical(30, pad=20), fitter()]),
    ])
    clips = lambda a, d: [{"cellAnimation": "ActivateCell", "cellAnimationClip": "Animations/UI/%s.asset" % a},
                          {"cellAnimation": "DeactivateCell", "cellAnimationClip": "Animations/UI/%s.asset" % d}]
    fields = {
        "panelType": "UiCanvas_MissionJournal", "dialogPanel": True, "panelInteraction": "HideOthersWhileVisible",
        "closeButton": "CloseButton",
        "MissionElementDefault": "Templates/MissionElementDefault", "MissionElementLarge": "Templates/MissionElementLarge",
        "ScrollRect": "ScrollView", "MissionsLayout": "ScrollView/MissionsLayout",
        "GrayscaleMat": "Materials/Grayscale.mat", "JournalLargeItemRounder": "Menu/Materials/JournalLargeItemRounder.mat",
        "JournalLargeItemRounderNoOutline": "Menu/Materials/JournalLargeItemRounderNoOutline.mat",
        "RoundAndGrayscaleMat": "Menu/Materials/RoundAndGrayscale.mat",
        "StarImage": SPRITE % "Star", "PurpleRewardImage": SPRITE % "PurpleReward", "GreenRewardImage": SPRITE % "GreenReward",
        "DefaultElementColor": col(0.72, 0.76, 0.86), "CurrentElementColor": col(1, 0.86, 0.42),
        "ClaimedElementColor": col(0.55, 0.57, 0.62), "ReachedColor": col(0.62, 0.92, 0.6),
        "defaultTemplateClips": clips("JournalActivateCell", "JournalDeactivateCell"),
        "largeTemplateClips": clips("JournalActivateLargeCell", "JournalDeactivateLargeCell"),
    }
    return {
        "name": "UiCanvas_MissionJournal", "transform": {"type": "RectTransform"},
        "components": [{"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay"}}, scaler(), {"type": "GraphicRaycaster"},
                       {"type": "UiCanvas_MissionJournal", "fields": fields},
                       {"type": "ShowAD"}],  # an interstitial a frame after the journal opens
        "children": [
            obj("Background", full(), [image((0.1, 0.16, 0.32, 1), raycast=True)]),
            obj("Title", rect((0.2, 0.86), (0.8, 0.92)), [text(72, (1, 0.95, 0.6, 1)), loc("txt_journal")]),
            scroll,
            button("CloseButton", (0.9, 0.89), (130, 110), (0.78, 0.2, 0.2, 0.95), "Button_CloseJournal", None, None,
                   [obj("Label", full(), [text(56, value="x")])]),
            obj("Templates", full(), None, [default_cell, large_cell]),
        ],
    }


def chapter_template():
    return {
        "name": "ChapterTemplate", "transform": rect((0, 1), (1, 1), (0, 0), pivot=(0.5, 1)),
        "components": [vertical(16), fitter(), {"type": "ChapterTemplate", "fields": {
            "strikeImage": "Strike", "chapterNumberText": "ChapterNumber", "missionElementLayout": "MissionElements"}}],
        "children": [
            obj("ChapterNumber", rect((0, 1), (1, 1), (0, 80)), [layout_element(80), text(52, (1, 0.95, 0.6, 1))]),
            obj("Strike", rect((0, 1), (0, 1), (10, 0), (14, -90), pivot=(0.5, 1)),
                [layout_element(ignore=True), image((1, 0.95, 0.6, 0.5))]),
            obj("MissionElements", rect((0, 1), (1, 1), (0, 0), pivot=(0.5, 1)), [vertical(18, pad=10)]),
        ],
    }


# ---- target boxes, banner, star popup, daily missions ----

def target_info(mission_type):
    icon = TYPE_ICONS[mission_type]
    children = [
        obj("Header", rect((0, 0.62), (1, 1)), [text(40, (1, 0.95, 0.6, 1)), loc(TYPE_HEADERS[mission_type])]),
        obj("Target", rect((0.3, 0), (1, 0.62)), [text(56)], active=mission_type not in ("Collect_Letters",)),
        obj("Progress", rect((0.3, 0), (1, 0.25)), [text(28)]),
        obj("TargetImage", rect((0, 0), (0.3, 0.62)), [image(sprite=SPRITE % icon if icon else None)],
            active=False),
        obj("Fill", rect((0.3, 0), (1, 0.08)), [image((0.3, 0.85, 0.4, 1), extra={"material": "Menu/Materials/HudBarFill.mat"})]),
        obj("LetterBox", at(0.5, 0.3, 60, 60), [image((0.85, 0.85, 0.9, 1))], [obj("Letter", full(), [text(40, (0.1, 0.1, 0.1, 1))])],
            active=False),
        obj("Letters", rect((0, 0), (1, 0.62)), [{"type": "HorizontalLayoutGroup", "fields": {
            "spacing": 8, "childAlignment": "MiddleCenter", "childControlWidth": False, "childControlHeight": False,
            "childForceExpandWidth": False, "childForceExpandHeight": False}}], active=False),
    ]
    name = "MissionType_" + mission_type
    return {"name": name, "transform": rect((0.5, 0.5), (0.5, 0.5), (600, 170)),
            "components": [{"type": "MissionTargetInfo", "fields": {
                "headerText": "Header", "targetText": "Target", "progressText": "Progress", "targetImage": "TargetImage",
                "fillImage": "Fill", "letterBoxTemplate": "LetterBox", "letterBoxBackground": "LetterBox",
                "letterBoxLayout": "Letters", "silverLetterBox": SPRITE % "Star_Empty", "goldLetterBox": SPRITE % "Star_Full"}}],
            "children": children}


def overlay_root(name, fields, children):
    # Over the HUD: nothing under it is hidden and it takes no taps (no raycaster).
    f = {"panelType": name, "dialogPanel": True, "panelInteraction": "None", "ResizableContent": "Content"}
    f.update(fields)
    return {"name": name, "transform": {"type": "RectTransform"},
            "components": [{"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 5}}, scaler(),
                           {"type": name, "fields": f}],
            "children": [obj("Content", full(), None, children)]}


def banner_panel():
    c = "Content/"
    children = [
        obj("Background", rect((0.1, 0.62), (0.9, 0.78)), [image(DARK)]),
        obj("MissionNumber", rect((0.1, 0.72), (0.9, 0.78)), [text(48, (1, 0.95, 0.6, 1))]),
        obj("MissionInfoHolder", rect((0.5, 0.67), (0.5, 0.67), (600, 170))),
    ]
    return overlay_root("UiCanvas_MissionTargetInfo", {"Background": c + "Background", "MissionNumberText": c + "MissionNumber",
                                                       "MissionInfoHolder": c + "MissionInfoHolder"}, children)


def stars_panel():
    c = "Content/"
    slots = []
    for k in range(3):
        slots.append(obj("StarSlot%d" % k, at(0.5, 0.5, 120, 120, (-140 + 140 * k, 60)), [anim("Animations/UI/MissionStarPop.asset")], [
            obj("Empty", full(), [image(sprite=SPRITE % "Star_Empty")]),
            obj("Full", full(), [image(sprite=SPRITE % "Star_Full")], active=False)]))
    children = [
        obj("Background", rect((0.12, 0.58), (0.88, 0.8)), [image(DARK)]),
        obj("Stars", rect((0.12, 0.58), (0.88, 0.8)), None, slots),
        obj("StarsImage", rect((0.5, 0.8), (0.5, 0.8), (90, 90), (0, 0)), [image(sprite=SPRITE % "Star_Full")], active=False),
        obj("YouWin", rect((0.12, 0.74), (0.88, 0.8)), [text(56, (1, 0.9, 0.3, 1)), loc("txt_you_win")], active=False),
        obj("MissionInfoHolder", rect((0.5, 0.62), (0.5, 0.62), (600, 170))),
    ]
    s = c + "Stars/StarSlot%d"
    return overlay_root("UiCanvas_MissionTargetReched", {
        "VisibleDuration": 2, "StarsImage": c + "StarsImage", "MissionInfoHolder": c + "MissionInfoHolder",
        "StarAnimations": [s % k for k in range(3)], "EmptyStars": [(s % k) + "/Empty" for k in range(3)],
        "FullStars": [(s % k) + "/Full" for k in range(3)], "YouWinText": c + "YouWin"}, children)


def daily_panel():
    c = "Content/"
    children = [
        obj("Background", full(), [image((0.1, 0.16, 0.32, 0.95), raycast=True)]),
        obj("Title", rect((0.1, 0.84), (0.9, 0.9)), [text(64, (1, 0.95, 0.6, 1)), loc("txt_daily_challenges")]),
        obj("NewChallenges", rect((0.1, 0.78), (0.9, 0.83)), [text(36), loc("txt_new_challenges_in")]),
        obj("DailyMissionsLayout", rect((0.1, 0.3), (0.9, 0.76)), [vertical(20)]),
        obj("DailyMissionTemplate", at(0.5, 0.5, 800, 140), [image(BLUE)], active=False),
        obj("ChestImage", at(0.5, 0.2, 160, 160), [image(sprite=SPRITE % "Chest_Mystery", raycast=True),
                                                   listener("Event_OpenPanel", "13")]),
        obj("DoneMark", at(0.58, 0.24, 60, 60), [image(sprite=SPRITE % "Icon_Checkmark")], active=False),
    ]
    root = overlay_root("UiCanvas_DailyMissions", {
        "dialogPanel": True, "panelInteraction": "HideOthersWhileVisible",
        "DailyMissionTemplate": c + "DailyMissionTemplate", "DailyMissionsLayout": c + "DailyMissionsLayout",
        "NewChallengesText": c + "NewChallenges", "ChallengesChestImage": c + "ChestImage", "ChallengesDoneMarkImage": c + "DoneMark",
        "OpenChestsPanelInputListener": c + "ChestImage"}, children)
    root["components"].insert(2, {"type": "GraphicRaycaster"})
    return root


def completed_panel():
    # The raycaster starts off: the screen switches it on once its fade is 30 % through. Both cameras are
    # placed by the screen where the active camera is; they stay off until a scene view needs them.
    cell = obj("RewardTemplate", at(0.5, 0.5, 150, 170), [image(BLUE), {"type": "RewardTemplate", "fields": {
        "RewardBGImage": "RewardTemplate", "RewardImage": "RewardTemplate/RewardImage",
        "RewardAmountText": "RewardTemplate/RewardAmount"}}], [
        obj("RewardImage", at(0.5, 0.6, 110, 110), [image()]),
        obj("RewardAmount", rect((0, 0), (1, 0.3)), [text(36)])], active=False)
    row = lambda name, y: obj(name, rect((0.1, y), (0.9, y + 0.1)), [
        {"type": "HorizontalLayoutGroup", "fields": {"spacing": 20, "childAlignment": "MiddleCenter",
                                                     "childControlWidth": False, "childControlHeight": False}}])
    camera = lambda name: obj(name, full(), [{"type": "Camera", "enabled": False, "fields": {"clearFlags": "Depth"}}])
    g = "GoodJobHolder/"
    fields = {
        "panelType": "UiCanvas_MissionCompleted", "dialogPanel": True, "panelInteraction": "HideOthersWhileVisible",
        "GraphicRaycaster": ".", "PanelCamera": "PanelCamera", "CharacterCamera": "CharacterCamera", "BGImage": "Background",
        "GoodJobHolder": "GoodJobHolder", "RewardsText": g + "RewardsText", "StuntScoresRect": g + "StuntScores",
        "StuntScoreAmountText": g + "StuntScores/Amount", "StuntCoinsText": g + "StuntScores/Coins",
        "RewardsLayout": g + "Rewards", "RewardTemplate": "RewardTemplate", "UnlocksRect": g + "Unlocks",
        "UnlocksLayout": g + "Unlocks/Layout",
    }
    return {
        "name": "UiCanvas_MissionCompleted", "transform": {"type": "RectTransform"},
        "components": [{"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay"}}, scaler(),
                       {"type": "GraphicRaycaster", "enabled": False}, {"type": "UiCanvas_MissionCompleted", "fields": fields}],
        "children": [
            camera("PanelCamera"), camera("CharacterCamera"),
            obj("Background", full(), [{"type": "RawImage", "fields": {"color": col(0.1, 0.16, 0.32, 0), "raycastTarget": True}}]),
            obj("GoodJobHolder", full(), None, [
                obj("GoodJob", rect((0.1, 0.8), (0.9, 0.88)), [text(72, (1, 0.9, 0.3, 1)), loc("txt_great_job")]),
                obj("StuntScores", rect((0.15, 0.66), (0.85, 0.76)), [image(DARK)], [
                    obj("Label", rect((0, 0.5), (1, 1)), [text(40), loc("txt_stunts")]),
                    obj("Amount", rect((0, 0), (0.5, 0.5)), [text(44)]),
                    obj("Coins", rect((0.5, 0), (1, 0.5)), [text(44, (1, 0.86, 0.3, 1))])]),
                obj("RewardsText", rect((0.1, 0.56), (0.9, 0.62)), [text(48), loc("txt_your_reward")], active=False),
                row("Rewards", 0.44),
                obj("Unlocks", rect((0.1, 0.26), (0.9, 0.4)), None, [
                    obj("Label", rect((0, 0.75), (1, 1)), [text(36), loc("txt_unlock")]),
                    obj("Layout", rect((0, 0), (1, 0.72)), [
                        {"type": "HorizontalLayoutGroup", "fields": {"spacing": 20, "childAlignment": "MiddleCenter",
                                                                     "childControlWidth": False, "childControlHeight": False}}])],
                    active=False),
                button("ContinueButton", (0.5, 0.14), (420, 110), GREEN, "Button_MissionCompleted", None, "txt_next"),
            ], active=False),
            cell,
        ],
    }


def material(shader):
    return {"shader": shader, "colors": {"_Color": "#ffffff"}}


def write_mission_screens():
    write(os.path.join(RES, JOURNAL), journal_panel())
    write(os.path.join(RES, CHAPTER), chapter_template())
    for name, keys in CELL_CLIPS.items():
        write(os.path.join(RES, "Animations/UI/%s.asset" % name), clip(name, keys))
    write(os.path.join(RES, "Animations/UI/MissionStarPop.asset"), clip("MissionStarPop", [(0, 0.4), (0.2, 1.25), (0.4, 1.0)]))
    write(os.path.join(RES, "Menu/Materials/JournalLargeItemRounder.mat"), material("UI/Default"))
    write(os.path.join(RES, "Menu/Materials/JournalLargeItemRounderNoOutline.mat"), material("UI/Default"))
    write(os.path.join(RES, "Menu/Materials/RoundAndGrayscale.mat"), material("UI/Grayscale"))
    for mission_type in MISSION_TYPES:
        write(os.path.join(RES, TARGET_INFOS % mission_type), target_info(mission_type))
    write(os.path.join(RES, "Prefabs/Menu/Menu_Panels/UiCanvas_MissionTargetInfo.prefab"), banner_panel())
    write(os.path.join(RES, "Prefabs/Menu/Menu_Panels/UiCanvas_MissionTargetReched.prefab"), stars_panel())
    write(os.path.join(RES, "Prefabs/Menu/Menu_Panels/UiCanvas_DailyMissions.prefab"), daily_panel())
    write(os.path.join(RES, "Prefabs/Menu/Menu_Panels/UiCanvas_MissionCompleted.prefab"), completed_panel())
