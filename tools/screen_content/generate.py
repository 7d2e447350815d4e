#!/usr/bin/env python3
"""Writes the home panel, the in-run HUD and their small templates into content/.

    tools/screen_content/generate.py            (from the repository root)

Outputs (checked in; run again after changing the tables below):
    content/bundleresources/Prefabs/Menu/Menu_Panels/UiCanvas_Home.prefab
    content/bundleresources/Prefabs/Menu/Menu_Panels/UiCanvas_GamePlay.prefab
    content/bundleresources/Prefabs/Misc/MP_QualifierIndicator.prefab, MP_LapIndicator.prefab
    content/bundleresources/Prefabs/Menu/Tutorial/Tutorial_Hand_Click-Here.prefab
    content/bundleresources/Animations/UI/Home*.asset                the home panel's open and close
    content/bundleresources/Animations/UI/CollectableFlyStraight.asset, NearMissAppearAndFloat.asset
    content/bundleresources/Animations/UI/RewardQueue.asset          the notice template's pop

Both panels are portrait screens laid out by anchors. Home's free-run button stays the first localized
element of the panel and the only wide orange one, centred at 50 % 25 % of the screen, where a scripted
"tap 50% 25%" lands. docs/screens.md lists every button with its input and argument.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
RES = os.path.join(ROOT, "content", "bundleresources")
SPRITE = "Sprites/%s.png"
FILL_MAT = "Menu/Materials/HudBarFill.mat"

ORANGE = (0.96, 0.55, 0.12, 0.95)
GREEN = (0.22, 0.68, 0.32, 0.95)
BLUE = (0.2, 0.42, 0.82, 0.92)
PURPLE = (0.55, 0.3, 0.75, 0.92)
TEAL = (0.1, 0.6, 0.62, 0.92)
DARK = (0.08, 0.1, 0.16, 0.6)
RED = (0.9, 0.15, 0.15, 1)


def col(r, g, b, a=1.0):
    return {"r": r, "g": g, "b": b, "a": a}


def rect(amin, amax, size=(0, 0), pos=None, pivot=None):
    f = {"anchorMin": {"x": amin[0], "y": amin[1]}, "anchorMax": {"x": amax[0], "y": amax[1]},
         "sizeDelta": {"x": size[0], "y": size[1]}}
    if pos:
        f["anchoredPosition"] = {"x": pos[0], "y": pos[1]}
    if pivot:
        f["pivot"] = {"x": pivot[0], "y": pivot[1]}
    return {"type": "RectTransform", "fields": f}


def at(x, y, w, h, pos=None):
    return rect((x, y), (x, y), (w, h), pos)


def full():
    return rect((0, 0), (1, 1))


def obj(name, tr, comps=None, children=None, active=True):
    o = {"name": name, "transform": tr}
    if not active:
        o["active"] = False
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def image(color=(1, 1, 1, 1), sprite=None, raycast=False, extra=None, enabled=True):
    f = {"color": col(*color), "raycastTarget": raycast, "preserveAspect": sprite is not None}
    if sprite:
        f["sprite"] = sprite
    if extra:
        f.update(extra)
    c = {"type": "Image", "fields": f}
    if not enabled:
        c["enabled"] = False
    return c


def fill_image(color, method="Horizontal", origin=0):
    return image(color, extra={"material": FILL_MAT, "type": "Filled", "fillMethod": method, "fillOrigin": origin})


def text(size, color=(1, 1, 1, 1), align="MiddleCenter", value=None, enabled=True):
    f = {"fontSize": size, "alignment": align, "color": col(*color), "raycastTarget": False}
    if value is not None:
        f["text"] = value
    c = {"type": "Text", "fields": f}
    if not enabled:
        c["enabled"] = False
    return c


def loc(loc_id):
    return {"type": "LocalizationUIElement", "fields": {"id": loc_id}}


def listener(input_id, arg=None):
    f = {"arg2": input_id, "isButton": True}
    if arg is not None:
        f["arg1"] = arg
    return {"type": "InputListener", "fields": f}


def label(loc_id, size=40):
    return obj("Label", full(), [text(size), loc(loc_id)])


def badge(name):
    return obj(name, rect((1, 1), (1, 1), (40, 40), (-6, -6)), [image(RED, SPRITE % "Icon_Power")], active=False)


def anchor(name, pos=(0, 0)):
    return obj(name, rect((0.5, 0.5), (0.5, 0.5), (10, 10), pos))


def write(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


# ---- home ----

# Menu buttons: name, centre (x, y) as screen fractions, size, colour, input, argument, label, badge, hint.
MENU_BUTTONS = [
    ("MissionButton", (0.5, 0.13), (360, 80), GREEN, "Button_Menu_Mission", None, "txt_mission", None, None),
    ("MissionJournalButton", (0.14, 0.62), (150, 80), BLUE, "Event_OpenPanel", "11", "txt_journal", None, None),
    ("LeaderboardsButton", (0.14, 0.53), (150, 80), BLUE, "Event_OpenPanel", "26", "txt_your_rank",
     "LeaderboardsNotificationIcon", "LeaderboardsHintPositioner"),
    ("LoginCalendarButton", (0.14, 0.44), (150, 80), BLUE, "Event_OpenPanel", "20", "txt_log_in_rewards", None, None),
    ("WheelOfFortuneButton", (0.86, 0.62), (150, 80), PURPLE, "Event_OpenPanel", "25", "txt_spin",
     "WheelOfFortuneNotificationImage", "WoF_Hint_Positioner"),
    ("ShopButton", (0.86, 0.53), (150, 80), PURPLE, "Event_OpenPanel", "27", "txt_shop", "ShopNotificationIcon",
     "ShopHintPositioner"),
    ("TrophyRoadButton", (0.86, 0.44), (150, 80), PURPLE, "Event_OpenPanel", "30", "txt_reward",
     "TrophyRoadNotificationIcon", None),
    ("MultiplayerButton", (0.5, 0.06), (300, 70), TEAL, "Button_Menu_Multiplayer", None, "txt_multiplayer_race", None,
     "MPHintPositioner"),
]
# Offer buttons: name, centre, argument (0 left, 1 right, 2 background character, 3 bottom right).
OFFERS = [
    ("LeftOfferButton", (0.12, 0.32), "0"),
    ("RightOfferButton", (0.88, 0.32), "1"),
    ("BGCharacterOfferButton", (0.72, 0.5), "2"),
    ("BottomRightOfferButton", (0.88, 0.16), "3"),
]
# One character button per line-up place: slot 0 (the selected character, in front) and two behind.
CHARACTER_SLOTS = [(0.5, 0.42), (0.3, 0.5), (0.7, 0.5)]


def menu_button(name, pos, size, color, input_id, arg, loc_id, badge_name, hint):
    children = [label(loc_id, 34)]
    if badge_name:
        children.append(badge(badge_name))
    if hint:
        children.append(anchor(hint, (0, size[1] // 2)))
    return obj(name, at(pos[0], pos[1], size[0], size[1]), [image(color, raycast=True), listener(input_id, arg)], children)


def character_button(i, pos):
    lines = [obj("SingleLine", rect((0, 0.8), (1, 1)), [text(30, (1, 1, 0.7, 1), enabled=False)]),
             obj("FirstLine", rect((0, 0.8), (1, 1)), [text(26, enabled=False)]),
             obj("SecondLine", rect((0, 0.62), (1, 0.8)), [text(26, (1, 0.9, 0.3, 1), enabled=False)])]
    if i == 0:
        lines.append(badge("CharacterNotificationImage"))
        lines.append(anchor("CharacterHintPositioner", (0, 60)))
    return obj("CharacterButton%d" % i, at(pos[0], pos[1], 200, 300),
               [image((1, 1, 1, 0), raycast=True), listener("Button_Character", "0")], lines)


def home_panel():
    free_run = {
        "name": "FreeRunButton",
        "transform": rect((0.2, 0.25), (0.8, 0.25), (0, 110)),
        "components": [image(ORANGE, raycast=True), listener("Button_Menu_FreeRun")],
        "children": [obj("Label", full(), [text(56), loc("txt_free_run")]), badge("FreeRunNotificationImage")],
    }
    layout = [free_run]
    layout += [menu_button(*b) for b in MENU_BUTTONS]
    layout += [obj(name, at(pos[0], pos[1], 120, 120), [image((0.95, 0.8, 0.2, 0.9), SPRITE % "Chest_Mystery", raycast=True),
                                                        listener("Button_MenuOffer", arg)],
                   [obj("TimerRect", rect((0, 0), (1, 0), (0, 36), (0, -18)), [image(DARK)],
                        [obj("Timer", full(), [text(24)])], active=False)] if name == "RightOfferButton" else None,
                   active=False)
               for name, pos, arg in OFFERS]
    layout += [character_button(i, p) for i, p in enumerate(CHARACTER_SLOTS)]
    layout += [
        obj("Title", rect((0.05, 0.78), (0.95, 0.9)), [text(64, (1, 0.95, 0.6, 1)), loc("txt_tibbo")]),
        obj("SelectedCharacter", rect((0.3, 0.3), (0.7, 0.34)), [text(30)], active=False),
        obj("SettingsAnchor", rect((1, 1), (1, 1), (10, 10), (-40, -40))),
        obj("Energy", rect((0.3, 0.185), (0.7, 0.21)), [text(30, (0.6, 0.95, 1, 1))], active=False),
        obj("EnergyTimer", rect((0.3, 0.165), (0.7, 0.185)), [text(24, (0.6, 0.95, 1, 1))], active=False),
        obj("MoreGameButton", at(0.9, 0.06, 110, 80), [image(BLUE, raycast=True), listener("Button_MoreGame")],
            active=False),
        obj("ExtraShopButton", at(0.1, 0.06, 110, 80), [image(PURPLE, raycast=True), listener("Event_OpenPanel", "27")],
            [label("txt_shop", 28)], active=False),
        obj("NotAvailable", at(0.5, 0.5, 10, 10)),
    ]
    path = {name: "Content/Layout/%s" % name for name in
            [b[0] for b in MENU_BUTTONS] + [o[0] for o in OFFERS] + ["FreeRunButton", "Title"]}
    refs = {
        "m_objMoreGameBtn": "Content/Layout/MoreGameButton", "m_objShopBtn": "Content/Layout/ExtraShopButton",
        "characterButtons": ["Content/Layout/CharacterButton%d" % i for i in range(len(CHARACTER_SLOTS))],
        "SettingsButton": "Content/Layout/SettingsAnchor",
        "CharacterSelectedText": "Content/Layout/SelectedCharacter",
        "CharacterNotificationImage": "Content/Layout/CharacterButton0/CharacterNotificationImage",
        "CharacterHintPositioner": "Content/Layout/CharacterButton0/CharacterHintPositioner",
        "FreeRunNotificationImage": "Content/Layout/FreeRunButton/FreeRunNotificationImage",
        "RightOfferTimerRect": "Content/Layout/RightOfferButton/TimerRect",
        "RightOfferTimerText": "Content/Layout/RightOfferButton/TimerRect/Timer",
        "energyText": "Content/Layout/Energy", "energyTimerText": "Content/Layout/EnergyTimer",
    }
    for b in MENU_BUTTONS:
        refs[b[0]] = path[b[0]]
        if b[7]:
            refs[b[7]] = path[b[0]] + "/" + b[7]
        if b[8]:
            refs[b[8]] = path[b[0]] + "/" + b[8]
    for o in OFFERS:
        refs[o[0]] = path[o[0]]
    refs["FreeRunButton"] = path["FreeRunButton"]
    fields = {"panelType": "UiCanvas_Home", "dialogPanel": False, "panelInteraction": "None"}
    fields.update(refs)
    return {
        "name": "UiCanvas_Home",
        "transform": {"type": "RectTransform"},
        "components": [
            {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay"}},
            {"type": "GraphicRaycaster"},
            {"type": "UiCanvas_Home", "fields": fields},
        ],
        "children": [
            obj("Content", full(), [
                {"type": "Animator", "fields": {"controller": "Animations/UI/Home.asset"}},
                {"type": "UIPanelAnimatorHelper", "fields": {"animator": "Content", "closeAnimations": [1]}}],
                [obj("Layout", full(), None, layout)]),
        ],
    }


def scale_clip(name, path, frm, to, length):
    keys = lambda: {"keys": [{"time": 0, "value": frm}, {"time": length, "value": to}]}
    return {"$type": "AnimationClip", "name": name, "length": length, "frameRate": 60, "loop": False,
            "curves": [{"path": path, "property": "localScale.x", "curve": keys()},
                       {"path": path, "property": "localScale.y", "curve": keys()}]}


def panel_controller(name, open_clip, close_clip):
    return {
        "$type": "AnimatorController", "name": name,
        "parameters": [{"name": "PanelAnimation", "type": "Int"}, {"name": "CloseAnimation", "type": "Int"},
                       {"name": "CloseTrigger", "type": "Trigger"}],
        "clips": [{"asset": "Animations/UI/%s.asset" % open_clip, "name": open_clip},
                  {"asset": "Animations/UI/%s.asset" % close_clip, "name": close_clip}],
        "layers": [{
            "name": "Base Layer", "defaultState": "Open",
            "states": [
                {"name": "Open", "clip": open_clip,
                 "transitions": [{"destinationState": "Shown", "hasExitTime": True, "exitTime": 1, "duration": 0}]},
                {"name": "Shown"},
                {"name": "Close", "clip": close_clip,
                 "transitions": [{"destinationState": "Closed", "hasExitTime": True, "exitTime": 1, "duration": 0}]},
                {"name": "Closed", "behaviours": ["UiPanelAnimatorStateCallback"]},
            ],
            "anyStateTransitions": [
                {"destinationState": "Close", "conditions": [{"mode": "If", "parameter": "CloseTrigger"}], "duration": 0}],
        }],
    }


# ---- HUD ----

STUNT_BANDS = [
    # value, multiplier at the start and the end, name colour
    (0.0, 0.25, 0.5, (0.8, 0.8, 0.8, 1)),
    (0.5, 0.5, 1.0, (0.4, 0.85, 1.0, 1)),
    (0.75, 1.0, 1.5, (0.4, 1.0, 0.45, 1)),
    (0.9, 1.5, 2.0, (1.0, 0.85, 0.2, 1)),
]


def hud_panel():
    c = "Content/"
    checkpoint = obj("FreeRunTargetHolder_Energy", rect((0.5, 1), (0.5, 1), (400, 70), (0, -150)), None, [
        obj("BarBack", full(), [image(DARK)]),
        obj("Bar", rect((0, 0), (1, 1), (-12, -12)), [fill_image((0.2, 0.85, 0.35, 1))]),
        obj("Icon", rect((0, 0.5), (0, 0.5), (72, 72), (0, 0)), [image(sprite=SPRITE % "Icon_Energy")]),
        obj("Reached", rect((1, 0.5), (1, 0.5), (110, 60), (-60, 0)), [text(44, value="x0")]),
        obj("Maxed", full(), [text(34), loc("txt_max_energy")], active=False),
    ], active=False)
    mission = [
        obj("MissionRunBar", rect((0.5, 1), (0.5, 1), (460, 24), (0, -150)), [image(DARK)], [
            obj("Indicator", rect((0, 0.5), (0, 0.5), (36, 36)), [image((1, 0.85, 0.2, 1), SPRITE % "Icon_Power")])],
            active=False),
        obj("MissionRadialFillHolder", rect((0.5, 1), (0.5, 1), (120, 120), (0, -170)), None, [
            obj("Radial", full(), [image((1, 1, 1, 0.35))]),
            obj("TimeLeft", rect((0, -0.4), (1, 0)), [text(36, value="0s")])], active=False),
        obj("MissionRefillTimedBar", rect((0.5, 1), (0.5, 1), (120, 120), (0, -170)),
            [fill_image((0.3, 0.8, 1, 1), "Radial360", 2)],
            [obj("Icon", full(), [image(sprite=SPRITE % "Icon_Energy")], active=False)], active=False),
        obj("MissionCollectBarHolder", rect((0.5, 1), (0.5, 1), (360, 70), (0, -150)), [image(DARK)], [
            obj("Bar", rect((0, 0), (1, 1), (-10, -10)), [fill_image((0.95, 0.75, 0.2, 1))]),
            obj("Icon", rect((0, 0.5), (0, 0.5), (70, 70), (-30, 0)), [image(sprite=SPRITE % "Icon_Coins")], active=False),
            obj("Count", full(), [text(42, value="0")])], active=False),
        obj("MissionLettersHolder", rect((0.5, 1), (0.5, 1), (460, 80), (0, -150)), None, [
            obj("Layout", full(), [{"type": "HorizontalLayoutGroup", "fields": {"spacing": 8, "childAlignment": "MiddleCenter"}}]),
            obj("LetterBox", at(0.5, 0.5, 64, 72), [image(DARK)], [obj("Letter", full(), [text(52)])], active=False)],
            active=False),
        obj("MissionStuntPointsHolder", rect((0.5, 1), (0.5, 1), (300, 70), (0, -150)), [image(DARK)], [
            obj("Count", full(), [text(42, value="0/0")])], active=False),
    ]
    free_counter = obj("FreeRunTargetHolder", rect((0.5, 1), (0.5, 1), (300, 70), (0, -150)), [image(DARK)], [
        obj("Distance", full(), [text(48, value="0")])], active=False)
    race = obj("MultiplayerTargetHolder", rect((0.5, 1), (0.5, 1), (240, 80), (0, -150)), [image(DARK)], [
        obj("Opponents", full(), [text(48, value="0/0"),
                                  {"type": "Gradient", "enabled": False,
                                   "fields": {"topColor": col(1, 1, 0.6), "bottomColor": col(1, 0.6, 0.1)}}]),
        obj("OpponentsImage", rect((0, 0.5), (0, 0.5), (64, 64), (-40, 0)), [image(sprite=SPRITE % "StuntSprite")])],
        active=False)
    indicators = obj("PowerUpIndicators", rect((0, 0.5), (0, 0.5), (110, 600), (70, 0)),
                     [{"type": "VerticalLayoutGroup", "fields": {"spacing": 10, "childAlignment": "UpperCenter"}}])
    stunt_view = obj("StuntView", rect((0.5, 0.62), (0.5, 0.62), (420, 200)), None, [
        obj("Slider", rect((1, 0.5), (1, 0.5), (30, 200), (40, 0)), [image(DARK)], [
            obj("Handle", at(0.5, 0.5, 44, 16), [image((1, 1, 1, 1))])]),
        obj("Judgment", rect((0, 0.75), (1, 1)), [text(40, (1, 1, 0.8, 1), enabled=False)]),
        obj("TextHolder", full(), None, [
            obj("Score", rect((0, 0.3), (1, 0.75)), [text(72, (1, 1, 1, 1))]),
            obj("Name", rect((0, 0), (1, 0.3)), [text(40, enabled=False), loc("txt_near_miss")])], active=False),
    ])
    notice = obj("RewardQueueTemplate", rect((0.5, 0.75), (0.5, 0.75), (420, 110)),
                 [{"type": "Animation", "fields": {"clip": "Animations/UI/RewardQueue.asset", "playAutomatically": False}}], [
        obj("Glow", full(), [image((1, 0.9, 0.4, 0.5), enabled=False)]),
        obj("Icon", rect((0, 0.5), (0, 0.5), (90, 90), (55, 0)), [image(enabled=False)]),
        obj("Checkmark", rect((1, 0.5), (1, 0.5), (60, 60), (-40, 0)), [image((0.3, 1, 0.4, 1), enabled=False)]),
        obj("Text", rect((0.25, 0), (0.85, 1)), [text(40)])], active=False)
    flash = obj("Flash", full(), [image((0, 0, 0, 0), enabled=False)])
    children = [flash, checkpoint, free_counter] + mission + [race, indicators, stunt_view, notice]
    p = {
        "PowerUpIndicatorsHolder": c + "PowerUpIndicators", "FlashPanel": c + "Flash",
        "MissionRunBar": c + "MissionRunBar", "MissionRunIndicator": c + "MissionRunBar/Indicator",
        "MissionRefillTimedBar": c + "MissionRefillTimedBar", "MissionRefillTimedBarIcon": c + "MissionRefillTimedBar/Icon",
        "MissionRadialFillHolder": c + "MissionRadialFillHolder", "MissionRadialFillImage": c + "MissionRadialFillHolder/Radial",
        "MissionRefillTimeLeftText": c + "MissionRadialFillHolder/TimeLeft",
        "MissionCollectBarHolder": c + "MissionCollectBarHolder", "MissionCollectBarImage": c + "MissionCollectBarHolder/Bar",
        "MissionCollectTargetIcon": c + "MissionCollectBarHolder/Icon", "MissionCollectTargetText": c + "MissionCollectBarHolder/Count",
        "MissionLettersHolder": c + "MissionLettersHolder", "LetterBoxTemplate": c + "MissionLettersHolder/LetterBox",
        "LetterBoxesLayout": c + "MissionLettersHolder/Layout",
        "MissionStuntPointsHolder": c + "MissionStuntPointsHolder", "MissionStuntPointsTargetText": c + "MissionStuntPointsHolder/Count",
        "FreeRunTargetHolder": c + "FreeRunTargetHolder", "FreeRunTargetText": c + "FreeRunTargetHolder/Distance",
        "FreeRunTargetHolder_Energy": c + "FreeRunTargetHolder_Energy",
        "FreeRunEnergyTargetBarImage": c + "FreeRunTargetHolder_Energy/Bar",
        "EnergyMaxedText": c + "FreeRunTargetHolder_Energy/Maxed",
        "FreeRunTargetsReachedText": c + "FreeRunTargetHolder_Energy/Reached",
        "MultiplayerTargetHolder": c + "MultiplayerTargetHolder", "MultiplayerOpponentsText": c + "MultiplayerTargetHolder/Opponents",
        "MPOpponentsImageGO": c + "MultiplayerTargetHolder/OpponentsImage",
        "MPPositionChangedCurve": {"keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}, {"time": 1, "value": 0}]},
        "stuntView": c + "StuntView", "stuntSlider": c + "StuntView/Slider", "stuntSliderHandle": c + "StuntView/Slider/Handle",
        "stuntJudgmentText": c + "StuntView/Judgment", "stuntTextHolder": c + "StuntView/TextHolder",
        "stuntScoreText": c + "StuntView/TextHolder/Score", "stuntNameText": c + "StuntView/TextHolder/Name",
        "RewardQueueTemplate": c + "RewardQueueTemplate", "RewardQueueGlow": c + "RewardQueueTemplate/Glow",
        "RewardQueueIcon": c + "RewardQueueTemplate/Icon", "RewardQueueCheckmark": c + "RewardQueueTemplate/Checkmark",
        "RewardQueueText": c + "RewardQueueTemplate/Text", "RewardQueueAnimation": c + "RewardQueueTemplate",
        "FlightAnimationCurves": ["Animations/UI/CollectableFlyStraight.asset", "Animations/UI/NearMissAppearAndFloat.asset"],
        "stuntThresholds": [{"value": v, "scoreMultStart": a, "scoreMultEnd": b, "textColor": col(*k)}
                            for v, a, b, k in STUNT_BANDS],
    }
    fields = {"panelType": "UiCanvas_GamePlay", "dialogPanel": False, "panelInteraction": "None"}
    fields.update(p)
    return {
        "name": "UiCanvas_GamePlay",
        "transform": {"type": "RectTransform"},
        "components": [
            {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay"}},
            {"type": "GraphicRaycaster"},
            {"type": "UiCanvas_GamePlay", "fields": fields},
        ],
        "children": [obj("Content", full(), None, children)],
    }


def race_message(name, color):
    return {"name": name, "transform": rect((0.5, 0.5), (0.5, 0.5), (520, 120), (0, 180)),
            "components": [image(DARK), text(56, color)],
            "children": [obj("Second", rect((0, -0.6), (1, 0)), [text(40)], active=False)]}


def hand():
    return {"name": "Tutorial_Hand_Click-Here", "transform": rect((0.5, 0.5), (0.5, 0.5), (90, 90), (30, -30)),
            "components": [image(sprite=SPRITE % "Tutorial_Hand"),
                           {"type": "Animation", "fields": {"clip": "Animations/UI/RewardQueue.asset", "playAutomatically": True,
                                                            "wrapMode": "Loop"}}]}


def flight_clip(name, length, xs, ys, scales=None):
    curves = [{"path": "", "property": "localPosition.x", "curve": {"keys": [{"time": t, "value": v} for t, v in xs]}},
              {"path": "", "property": "localPosition.y", "curve": {"keys": [{"time": t, "value": v} for t, v in ys]}}]
    if scales:
        for axis in ("x", "y"):
            curves.append({"path": "", "property": "localScale." + axis,
                           "curve": {"keys": [{"time": t, "value": v} for t, v in scales]}})
    return {"$type": "AnimationClip", "name": name, "length": length, "frameRate": 60, "loop": False, "curves": curves}


def main():
    write(os.path.join(RES, "Prefabs/Menu/Menu_Panels/UiCanvas_Home.prefab"), home_panel())
    write(os.path.join(RES, "Animations/UI/HomeOpen.asset"), scale_clip("HomeOpen", "Layout", 0.9, 1.0, 0.2))
    write(os.path.join(RES, "Animations/UI/HomeClose.asset"), scale_clip("HomeClose", "Layout", 1.0, 0.9, 0.15))
    write(os.path.join(RES, "Animations/UI/Home.asset"), panel_controller("Home", "HomeOpen", "HomeClose"))
    write(os.path.join(RES, "Prefabs/Menu/Menu_Panels/UiCanvas_GamePlay.prefab"), hud_panel())
    write(os.path.join(RES, "Prefabs/Misc/MP_QualifierIndicator.prefab"), race_message("MP_QualifierIndicator", (1, 0.9, 0.3, 1)))
    write(os.path.join(RES, "Prefabs/Misc/MP_LapIndicator.prefab"), race_message("MP_LapIndicator", (0.5, 0.9, 1, 1)))
    write(os.path.join(RES, "Prefabs/Menu/Tutorial/Tutorial_Hand_Click-Here.prefab"), hand())
    # The dummy's path of a collected item: a unit step along the flight line (scaled by the distance and
    # turned by the angle), with a small lift in the middle and a shrink at the end.
    write(os.path.join(RES, "Animations/UI/CollectableFlyStraight.asset"),
          flight_clip("CollectableFlyStraight", 0.6, [(0, 0), (0.6, 1)], [(0, 0), (0.3, 0.08), (0.6, 0)],
                      [(0, 1), (0.45, 1.1), (0.6, 0.8)]))
    # A stunt or near-miss copy pops up and floats upward where it is.
    write(os.path.join(RES, "Animations/UI/NearMissAppearAndFloat.asset"),
          flight_clip("NearMissAppearAndFloat", 1.2, [(0, 0), (1.2, 0)], [(0, 0), (1.2, 60)],
                      [(0, 0.6), (0.15, 1.15), (0.3, 1.0), (1.2, 1.0)]))
    write(os.path.join(RES, "Animations/UI/RewardQueue.asset"),
          {"$type": "AnimationClip", "name": "RewardQueue", "length": 0.3, "frameRate": 60, "loop": False,
           "curves": [{"path": "", "property": "localScale." + a,
                       "curve": {"keys": [{"time": 0, "value": 0.7}, {"time": 0.15, "value": 1.1}, {"time": 0.3, "value": 1}]}}
                      for a in ("x", "y")]})


if __name__ == "__main__":
    main()
