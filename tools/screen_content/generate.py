#!/usr/bin/env python3
"""Writes the home panel, the in-run HUD, the run screens (pause, continue, game over), the menu dialogs
(settings, rate-me, intro comic, legal texts) and their small templates into content/.

    tools/screen_content/generate.py            (from the repository root)

Outputs (checked in; run again after changing the tables below):
    content/bundleresources/Prefabs/Menu/Menu_Panels/UiCanvas_Home.prefab
    content/bundleresources/Prefabs/Menu/Menu_Panels/UiCanvas_GamePlay.prefab
    content/bundleresources/Prefabs/Misc/MP_QualifierIndicator.prefab, MP_LapIndicator.prefab
    content/bundleresources/Prefabs/Menu/Tutorial/Tutorial_Hand_Click-Here.prefab
    content/bundleresources/Animations/UI/Home*.asset                the home panel's open and close
    content/bundleresources/Animations/UI/CollectableFlyStraight.asset, NearMissAppearAndFloat.asset
    content/bundleresources/Animations/UI/RewardQueue.asset          the notice template's pop
    content/bundleresources/Prefabs/Menu/Menu_Panels/UiCanvas_PauseMenu.prefab, UiCanvas_ContinueRun.prefab,
        UiCanvas_GameOver.prefab                                       the run screens
    content/bundleresources/Prefabs/Menu/Menu_Backgrounds/UIBackground_Default.prefab, …_GreenTint.prefab
    content/bundleresources/Animations/UI/RunScreen*.asset           the run screens' open and close (unscaled)
    content/bundleresources/Animations/UI/AppearTimer.asset          the pause countdown's "appear_timer"
    content/bundleresources/Animations/UI/ContinueCountdown*.asset   the continue countdown's "Default" state
    content/bundleresources/Animations/UI/MissionComplete.asset      the mission-complete timeline (stars)
    the mission screens and their templates (missions.py lists them)
    content/bundleresources/Prefabs/Menu/Menu_Panels/UiCanvas_Settings.prefab, UiCanvas_RateMe.prefab,
        UiCanvas_IntroComic.prefab, UiCanvas_PrivacyPolicy.prefab, UiCanvas_UserAgreement.prefab,
        UiCanvas_AgeTip.prefab                                        the menu dialogs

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
    # Every text shrinks to fit its rectangle (down to half its size) rather than run out of it or split a
    # word: the longest translations and the largest counts stay inside.
    f = {"fontSize": size, "alignment": align, "color": col(*color), "raycastTarget": False,
         "resizeTextForBestFit": True, "resizeTextMinSize": max(12, size // 2), "resizeTextMaxSize": size}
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


# Every screen is laid out at this reference resolution and scaled to the screen. Expand keeps the whole
# reference area on screen: at 9:16 sizes the layout is the same, in landscape the portrait layout fits by
# height (centred, with more room at the sides), on a narrower screen by width.
REFERENCE = {"x": 1080, "y": 1920}


def scaler():
    return {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": REFERENCE,
                                               "screenMatchMode": "Expand"}}


def write(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


# ---- home ----

# The side buttons' width: wide enough for the longest translation of their labels at half size, and
# 40 reference pixels in from the screen's edge at 13 % and 87 %.
SIDE_W = 200
# Menu buttons: name, centre (x, y) as screen fractions, size, colour, input, argument, label, badge, hint.
MENU_BUTTONS = [
    ("MissionButton", (0.5, 0.13), (360, 80), GREEN, "Button_Menu_Mission", None, "txt_mission", None, None),
    ("MissionJournalButton", (0.13, 0.62), (SIDE_W, 80), BLUE, "Event_OpenPanel", "11", "txt_journal", None, None),
    ("LeaderboardsButton", (0.13, 0.53), (SIDE_W, 80), BLUE, "Event_OpenPanel", "26", "txt_your_rank",
     "LeaderboardsNotificationIcon", "LeaderboardsHintPositioner"),
    ("LoginCalendarButton", (0.13, 0.44), (SIDE_W, 80), BLUE, "Event_OpenPanel", "20", "txt_log_in_rewards", None, None),
    ("WheelOfFortuneButton", (0.87, 0.62), (SIDE_W, 80), PURPLE, "Event_OpenPanel", "25", "txt_spin",
     "WheelOfFortuneNotificationImage", "WoF_Hint_Positioner"),
    ("ShopButton", (0.87, 0.53), (SIDE_W, 80), PURPLE, "Event_OpenPanel", "27", "txt_shop", "ShopNotificationIcon",
     "ShopHintPositioner"),
    ("TrophyRoadButton", (0.87, 0.44), (SIDE_W, 80), PURPLE, "Event_OpenPanel", "30", "txt_reward",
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
    children = [label(loc_id, 32)]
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
            scaler(),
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
        # Shown by the screen only while a stunt is timed.
        obj("Slider", rect((1, 0.5), (1, 0.5), (30, 200), (40, 0)), [image(DARK)], [
            obj("Handle", at(0.5, 0.5, 44, 16), [image((1, 1, 1, 1))])], active=False),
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
            scaler(),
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



# ---- run screens (pause, continue, game over) ----

GREY = "Materials/Grayscale.mat"
RED_BTN = (0.78, 0.2, 0.2, 0.95)
WHITE = (1, 1, 1, 1)


def button(name, pos, size, color, input_id, arg=None, loc_id=None, children=None, active=True, sprite=None):
    kids = [label(loc_id, 40)] if loc_id else []
    kids += children or []
    # A button's sprite (and one a screen puts on it) fills the button.
    return obj(name, at(pos[0], pos[1], size[0], size[1]),
               [image(color, sprite, raycast=True, extra={"preserveAspect": False}), listener(input_id, arg)], kids, active=active)


def txt(name, pos, size, font, color=WHITE, value=None, active=True, loc_id=None):
    comps = [text(font, color, value=value)]
    if loc_id:
        comps.append(loc(loc_id))
    return obj(name, at(pos[0], pos[1], size[0], size[1]), comps, active=active)


def icon(name, pos, size, sprite, active=True):
    return obj(name, at(pos[0], pos[1], size, size), [image(sprite=SPRITE % sprite)], active=active)


def run_root(name, fields, children, dialog):
    f = {"panelType": name, "dialogPanel": dialog, "panelInteraction": "None", "ResizableContent": "Content"}
    f.update(fields)
    return {"name": name, "transform": {"type": "RectTransform"},
            "components": [{"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay"}}, scaler(), {"type": "GraphicRaycaster"},
                           {"type": name, "fields": f}],
            "children": children}


def run_content(layout):
    # The open and close animation runs in unscaled time: time stands still under these screens.
    return obj("Content", full(), [
        {"type": "Animator", "fields": {"controller": "Animations/UI/RunScreen.asset", "updateMode": "UnscaledTime"}},
        {"type": "UIPanelAnimatorHelper", "fields": {"animator": "Content", "closeAnimations": [1]}}],
        [obj("Layout", full(), None, layout)])


def darkening(alpha):
    return obj("Darkening", full(), [image((0, 0, 0, alpha), raycast=True)])


def pause_panel():
    L = "Content/Layout/"
    layout = [
        obj("PauseLayout", full(), None, [
            txt("Title", (0.5, 0.75), (700, 110), 80, (1, 0.95, 0.6, 1), loc_id="txt_tibbo"),
            button("ResumeButton", (0.5, 0.6), (460, 110), GREEN, "Button_Panel_CloseButton_Clicked", None, "txt_run"),
            button("GiveUpButton", (0.5, 0.4), (460, 110), RED_BTN, "Button_GiveUp", None, "txt_give_up"),
        ]),
        # A tap anywhere during the countdown closes the menu at once (the panel's close with its number).
        obj("SkipTimerRect", full(), [image((1, 1, 1, 0), raycast=True), listener("Button_Panel_CloseButton_Clicked", "9")],
            active=False),
        obj("Timer", at(0.5, 0.55, 360, 360), [text(220, (1, 0.95, 0.6, 1), value="3"),
                                               {"type": "Animation", "fields": {"clip": "Animations/UI/AppearTimer.asset",
                                                                                "playAutomatically": False}}], active=False),
    ]
    fields = {"closeButton": L + "PauseLayout/ResumeButton", "PauseLayout": L + "PauseLayout",
              "ContinueRunTimerText": L + "Timer", "ContinueRunTimerAnim": L + "Timer", "SkipTimerRect": L + "SkipTimerRect",
              "AutomaticContinueTime": 3}
    return run_root("UiCanvas_PauseMenu", fields, [darkening(0.6), run_content(layout)], True)


# The coin button stays clear of the screen's centre, where a plain scripted "tap" lands (first-run.txt
# taps there to close the glove tip): a centre tap on the continue screen touches no button.
CONTINUE_Y = 0.6


def save_me():
    # The continue choice: a named call of the screen on the panel's root.
    return {"type": "InputListener", "fields": {"target": ".", "componentName": "UiCanvas_ContinueRun",
                                                "methodName": "SaveMeClicked", "isButton": True}}


def continue_panel():
    L = "Content/Layout/"
    C = L + "ContinueLayout/"
    coin_button = {
        "name": "CoinButton", "transform": at(0.5, CONTINUE_Y, 280, 280),
        "components": [image(WHITE, SPRITE % "Button_Orange", raycast=True), save_me()],
        "children": [txt("Price", (0.5, 0.62), (260, 100), 80, value="1"), icon("CoinIcon", (0.5, 0.3), 90, "Icon_Coins")],
    }
    layout = [
        txt("Title", (0.5, 0.82), (800, 120), 84, (1, 0.95, 0.6, 1), loc_id="txt_save_me_caps"),
        obj("ContinueLayout", full(), None, [
            obj("TimerBack", at(0.5, CONTINUE_Y, 380, 380), [image((1, 1, 1, 0.2), SPRITE % "GreenIndicator")]),
            obj("TimerFill", at(0.5, CONTINUE_Y, 380, 380),
                [image((1, 0.85, 0.2, 1), SPRITE % "GreenIndicator",
                       extra={"type": "Filled", "fillMethod": "Radial360", "fillOrigin": 2, "fillAmount": 0})]),
            coin_button,
            button("AdButton", (0.5, 0.3), (380, 100), BLUE, "Button_ContinueRun_AdButton", None, "txt_free",
                   [icon("AdIcon", (0.12, 0.5), 70, "Icon_Video")]),
            # The revive form continues through SaveMeClicked too: no control raises Button_ContinueRun (57),
            # the resume without payment.
            {"name": "ReviveButton", "transform": at(0.5, 0.3, 380, 100), "active": False,
             "components": [image(PURPLE, raycast=True), save_me()], "children": [label("txt_free", 40)]},
            button("ShowOfferButton", (0.5, 0.22), (380, 90), PURPLE, "Button_OfferBuyClicked", None, "txt_shop", active=False),
            button("GiveupButton", (0.5, 0.15), (340, 90), RED_BTN, "Button_ContinueRun_Close", None, "txt_give_up"),
        ]),
        obj("Countdown", at(0.5, CONTINUE_Y, 360, 360), [
            text(220, (1, 0.95, 0.6, 1), value="3"),
            {"type": "Animator", "fields": {"controller": "Animations/UI/ContinueCountdown.asset", "updateMode": "UnscaledTime"}}],
            active=False),
        # During the continue countdown a tap anywhere resumes at once.
        obj("ClosePanelArea", full(), [image((1, 1, 1, 0), raycast=True), listener("Button_ContinueRun_Close")], active=False),
    ]
    fields = {"TimerFillImage": C + "TimerFill", "ClosePanelArea": L + "ClosePanelArea", "GiveupButton": C + "GiveupButton",
              "ContinueRun_AdButton": C + "AdButton", "ReviveButton": C + "ReviveButton",
              "ContinueRunWithCoinsButtonImage": C + "CoinButton/CoinIcon", "ContinueWithCoinsButtonText": C + "CoinButton/Price",
              "ShowOfferButton": C + "ShowOfferButton", "ContinueLayout": L + "ContinueLayout",
              "ContinueRunTimerText": L + "Countdown", "ContinueRunTimerAnim": L + "Countdown",
              "GrayscaleMat": {"asset": GREY}, "ContinueRunButton": C + "ReviveButton", "ContinueWithCoinsButton": C + "CoinButton",
              "TimerDuration": 5, "AutomaticContinueTime": 3}
    return run_root("UiCanvas_ContinueRun", fields, [darkening(0.55), run_content(layout)], True)


# Game-over rows (screen fractions).
GO_HEADER = 0.86
GO_ROW1, GO_ROW2, GO_ROW3, GO_BONUS = 0.68, 0.58, 0.46, 0.38
GO_BTN1, GO_BTN2, GO_BTN3 = 0.27, 0.18, 0.09


def double_button(name, pos, arg_input, arg, text_name, ad_name, sprite, value="x3"):
    return obj(name, at(pos[0], pos[1], 220, 100), [image(PURPLE, raycast=True), listener(arg_input, arg)], [
        obj(text_name, rect((0.35, 0), (1, 1)), [text(48, value=value)]),
        icon(ad_name, (0.2, 0.5), 64, sprite, active=False)])


def gameover_panel():
    P = "Content/Layout/PanelActivatedRect/"
    F, M, T = P + "FreeRunRect/", P + "MissionCompletedRect/", P + "TryAgainRect/"
    free = obj("FreeRunRect", full(), None, [
        txt("Header", (0.5, GO_HEADER), (900, 120), 84, (1, 0.95, 0.6, 1)),
        obj("FreeRunLeaderboardLayout", full(), None, [
            txt("Rank", (0.5, GO_ROW1), (700, 70), 52), txt("Distance", (0.5, GO_ROW1 - 0.05), (700, 60), 44)], active=False),
        obj("FreeRunEnergyLayout", full(), None, [
            icon("EnergyIcon", (0.25, GO_ROW1), 80, "Icon_Energy"), txt("EnergyGained", (0.45, GO_ROW1), (260, 80), 56, value="+0"),
            double_button("DoubleEnergyButton", (0.75, GO_ROW1), "Button_DoubleEnergyWithAd", None, "MultiplyText", "AdImage",
                          "Icon_Video", "x2")], active=False),
        obj("FreeRunEnergy_StuntScoreRect", full(), None, [
            icon("StuntIcon", (0.25, GO_ROW2), 80, "StuntSprite"), txt("StuntScoreGained", (0.45, GO_ROW2), (260, 80), 56, value="+0"),
            txt("StuntRank", (0.75, GO_ROW2), (300, 60), 36)], active=False),
        icon("CoinIcon", (0.25, GO_ROW3), 80, "Icon_Coins"), txt("CoinsGained", (0.45, GO_ROW3), (260, 80), 56, value="+0"),
        double_button("DoubleCoinsButton", (0.75, GO_ROW3), "Button_DoubleCoinsWithAd", "2", "MultiplyText", "AdImage", "Icon_Video"),
        obj("RunBonusStuntRect", full(), None, [txt("Text", (0.5, GO_BONUS), (700, 60), 40, (1, 0.9, 0.3, 1))], active=False),
        obj("RunBonusCoinsRect", full(), None, [txt("Text", (0.5, GO_BONUS), (700, 60), 40, (1, 0.9, 0.3, 1))], active=False),
        # Grey until the form gives it OrangeButtonSprite (the free run with mission energy on).
        button("RestartButton", (0.5, GO_BTN1), (520, 110), WHITE, "Button_RestartRunClicked", None, "txt_run_again",
               sprite=SPRITE % "LanguageButton_Normal"),
        button("NextMissionButton", (0.5, GO_BTN2), (520, 90), GREEN, "Button_RunClicked", None, None,
               [obj("Text", full(), [text(40)])]),
        button("HomeButton", (0.5, GO_BTN3), (360, 90), DARK, "Button_RestartRunCloseClicked", None, "txt_close"),
    ], active=False)
    stars = []
    for i, x in enumerate((0.32, 0.5, 0.68)):
        stars.append(icon("EmptyStar%d" % i, (x, 0.5), 120, "Star_Empty"))
        stars.append(icon("Star%d" % i, (x, 0.5), 120, "Star_Full", active=False))
    mission = obj("MissionCompletedRect", full(), [
        {"type": "PlayableDirector", "fields": {"playableAsset": "Animations/UI/MissionComplete.asset", "playOnAwake": True,
                                                "extrapolationMode": "Hold",
                                                "bindings": [{"track": "Stars", "target": M + "StarsRect"}]}}], [
        txt("Header", (0.5, GO_HEADER), (900, 120), 80, (1, 0.95, 0.6, 1)),
        obj("StarsRect", rect((0, 0.7), (1, 0.8)), None, stars),
        obj("StuntScoreRect", full(), None, [
            icon("StuntIcon", (0.25, GO_ROW2), 80, "StuntSprite"), txt("StuntScoreGained", (0.45, GO_ROW2), (260, 80), 56, value="+0"),
            txt("StuntRank", (0.75, GO_ROW2), (300, 60), 36)]),
        obj("TrophyRoadRect", full(), None, [
            txt("Distance", (0.45, GO_ROW2 - 0.055), (300, 60), 44),
            button("TrophyRoadButton", (0.78, GO_ROW2 - 0.055), (200, 70), PURPLE, "Button_ShowTrophyRoad_via_GameOver", None,
                   "txt_reward", [badge("TrophyRoadNotificationIcon")])]),
        obj("YourRewardRect", full(), None, [
            icon("CoinIcon", (0.25, GO_ROW3), 80, "Icon_Coins"), txt("CoinsGained", (0.45, GO_ROW3), (260, 80), 56, value="+0"),
            double_button("DoubleCoinsButton", (0.75, GO_ROW3), "Button_DoubleCoinsWithAd", "1", "MultiplyText", "AdImage", "Icon_Video")]),
        obj("RunBonusStuntRect", full(), None, [txt("Text", (0.5, GO_BONUS), (700, 60), 40, (1, 0.9, 0.3, 1))], active=False),
        obj("RunBonusCoinsRect", full(), None, [txt("Text", (0.5, GO_BONUS), (700, 60), 40, (1, 0.9, 0.3, 1))], active=False),
        button("RestartButton", (0.3, GO_BTN1), (360, 100), BLUE, "Button_RestartRunClicked", None, None, [obj("Text", full(), [text(36)])]),
        button("NextMissionButton", (0.7, GO_BTN1), (360, 100), GREEN, "Button_RunClicked", None, None, [obj("Text", full(), [text(36)])]),
        button("BackToMissionButton", (0.5, GO_BTN2), (360, 90), TEAL, "Button_BackToMission", None, "txt_journal"),
        button("HomeButton", (0.5, GO_BTN3), (360, 90), DARK, "Button_RestartRunCloseClicked", None, "txt_close"),
    ], active=False)
    again = obj("TryAgainRect", full(), None, [
        txt("Header", (0.5, GO_HEADER), (900, 120), 84, (1, 0.95, 0.6, 1)),
        icon("StuntIcon", (0.25, GO_ROW2), 80, "StuntSprite"), txt("StuntScoreGained", (0.45, GO_ROW2), (260, 80), 56, value="+0"),
        txt("StuntRank", (0.75, GO_ROW2), (300, 60), 36),
        icon("CoinIcon", (0.25, GO_ROW3), 80, "Icon_Coins"), txt("CoinsGained", (0.45, GO_ROW3), (260, 80), 56, value="+0"),
        double_button("DoubleCoinsButton", (0.75, GO_ROW3), "Button_DoubleCoinsWithAd", "2", "MultiplyText", "AdImage", "Icon_Video"),
        obj("RunBonusStuntRect", full(), None, [txt("Text", (0.5, GO_BONUS), (700, 60), 40, (1, 0.9, 0.3, 1))], active=False),
        obj("RunBonusCoinsRect", full(), None, [txt("Text", (0.5, GO_BONUS), (700, 60), 40, (1, 0.9, 0.3, 1))], active=False),
        button("MissionButton", (0.5, GO_BTN1), (520, 110), BLUE, "Button_RestartRunClicked", None, None, [obj("Text", full(), [text(40)])]),
        button("BackToMissionButton", (0.5, GO_BTN2), (360, 90), TEAL, "Button_BackToMission", None, "txt_journal"),
        button("HomeButton", (0.5, GO_BTN3), (360, 90), DARK, "Button_RestartRunCloseClicked", None, "txt_close"),
    ], active=False)
    layout = [
        obj("PanelActivatedRect", full(), None, [free, mission, again], active=False),
        # Once a mission's stars have come in, a tap anywhere leads on (as the next-mission button).
        obj("ClickToContinueRect", full(), [image((1, 1, 1, 0), raycast=True), listener("Button_RunClicked")], active=False),
        obj("Flash", full(), [image((1, 1, 1, 0))], active=False),
    ]
    fields = {
        "FlashPanel": "Content/Layout/Flash", "PanelActivatedRect": "Content/Layout/PanelActivatedRect",
        "Grayscale": {"asset": GREY}, "OrangeButtonSprite": {"asset": SPRITE % "Button_Orange"},
        "TrophyRoadNotificationIcon": M + "TrophyRoadRect/TrophyRoadButton/TrophyRoadNotificationIcon",
        "ClickToContinueRect": "Content/Layout/ClickToContinueRect", "MissionCompleteDirector": M[:-1],
        "FreeRunHeaderText": F + "Header", "MissionCompletedHeaderText": M + "Header", "TryAgainHeaderText": T + "Header",
        "FreeRunRect": F[:-1], "FreeRunLeaderboardLayout": F + "FreeRunLeaderboardLayout", "FreeRunEnergyLayout": F + "FreeRunEnergyLayout",
        "FreeRunEnergy_StuntScoreRect": F + "FreeRunEnergy_StuntScoreRect",
        "FreeRunRect_RunBonusStuntRect": F + "RunBonusStuntRect", "FreeRunRect_RunBonusCoinsRect": F + "RunBonusCoinsRect",
        "FreeRunRect_DistanceTravelledText": F + "FreeRunLeaderboardLayout/Distance",
        "FreeRunRect_FreeRunRankText": F + "FreeRunLeaderboardLayout/Rank",
        "FreeRunRect_EnergyGainedText": F + "FreeRunEnergyLayout/EnergyGained",
        "FreeRunRect_StuntScoreGainedText": F + "FreeRunEnergy_StuntScoreRect/StuntScoreGained",
        "FreeRunRect_StuntRankText": F + "FreeRunEnergy_StuntScoreRect/StuntRank", "FreeRunRect_CoinsGainedText": F + "CoinsGained",
        "FreeRunRect_NextMissionButtonText": F + "NextMissionButton/Text",
        "FreeRunRect_RunBonusStuntText": F + "RunBonusStuntRect/Text", "FreeRunRect_RunBonusCoinsText": F + "RunBonusCoinsRect/Text",
        "FreeRunRect_DoubleCoinsButtonMultiplyText": F + "DoubleCoinsButton/MultiplyText",
        "FreeRunRect_DoubleCoinsButton": F + "DoubleCoinsButton", "FreeRunRect_DoubleEnergyButton": F + "FreeRunEnergyLayout/DoubleEnergyButton",
        "FreeRunRect_DoubleCoinsButtonAdImage": F + "DoubleCoinsButton/AdImage",
        "FreeRunRect_DoubleEnergyButtonAdImage": F + "FreeRunEnergyLayout/DoubleEnergyButton/AdImage",
        "FreeRunRect_RestartButton": F + "RestartButton", "FreeRunRect_NextMissionButton": F + "NextMissionButton",
        "MissionCompletedRect": M[:-1], "MissionCompleted_StarsRect": M + "StarsRect", "MissionCompleted_StuntScoreRect": M + "StuntScoreRect",
        "MissionCompleted_TrophyRoadRect": M + "TrophyRoadRect", "MissionCompleted_YourRewardRect": M + "YourRewardRect",
        "MissionCompleted_RunBonusStuntRect": M + "RunBonusStuntRect", "MissionCompleted_RunBonusCoinsRect": M + "RunBonusCoinsRect",
        "MissionCompleted_EmptyStars": [M + "StarsRect/EmptyStar%d" % i for i in range(3)],
        "MissionCompleted_Stars": [M + "StarsRect/Star%d" % i for i in range(3)],
        "MissionCompleted_StuntScoreGainedText": M + "StuntScoreRect/StuntScoreGained",
        "MissionCompleted_StuntRankText": M + "StuntScoreRect/StuntRank",
        "MissionCompleted_TrophyRoadGainedText": M + "TrophyRoadRect/Distance",
        "MissionCompleted_CoinsGainedText": M + "YourRewardRect/CoinsGained",
        "MissionCompleted_RestartissionButtonText": M + "RestartButton/Text",
        "MissionCompleted_NextMissionButtonText": M + "NextMissionButton/Text",
        "MissionCompleted_RunBonusStuntText": M + "RunBonusStuntRect/Text", "MissionCompleted_RunBonusCoinsText": M + "RunBonusCoinsRect/Text",
        "MissionCompleted_DoubleCoinsButtonMultiplyText": M + "YourRewardRect/DoubleCoinsButton/MultiplyText",
        "MissionCompleted_DoubleCoinsButton": M + "YourRewardRect/DoubleCoinsButton",
        "MissionCompleted_DoubleCoinsButtonAdImage": M + "YourRewardRect/DoubleCoinsButton/AdImage",
        "TryAgainRect": T[:-1], "TryAgainRect_RunBonusStuntRect": T + "RunBonusStuntRect", "TryAgainRect_RunBonusCoinsRect": T + "RunBonusCoinsRect",
        "TryAgainRect_StuntScoreGainedText": T + "StuntScoreGained", "TryAgainRect_StuntRankText": T + "StuntRank",
        "TryAgainRect_CoinsGainedText": T + "CoinsGained", "TryAgainRect_MissionButtonText": T + "MissionButton/Text",
        "TryAgainRect_RunBonusStuntText": T + "RunBonusStuntRect/Text", "TryAgainRect_RunBonusCoinsText": T + "RunBonusCoinsRect/Text",
        "TryAgainRect_DoubleCoinsButtonMultiplyText": T + "DoubleCoinsButton/MultiplyText",
        "TryAgainRect_DoubleCoinsButton": T + "DoubleCoinsButton", "TryAgainRect_DoubleCoinsButtonAdImage": T + "DoubleCoinsButton/AdImage",
    }
    return run_root("UiCanvas_GameOver", fields, [run_content(layout)], False)


def background(name, color):
    # Behind every panel: its canvas sorts below theirs.
    return {"name": name, "transform": {"type": "RectTransform"},
            "components": [{"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": -100}}, scaler()],
            "children": [obj("Image", full(), [image(color)])]}


def alpha_scale_clip(name, length, scale_from, path=""):
    keys = lambda a, b: {"keys": [{"time": 0, "value": a}, {"time": length, "value": b}]}
    curves = [{"path": path, "property": "localScale." + a, "curve": keys(scale_from, 1)} for a in ("x", "y")]
    curves.append({"path": path, "type": "Text", "property": "color.a", "curve": keys(0, 1)})
    return {"$type": "AnimationClip", "name": name, "length": length, "frameRate": 60, "loop": False, "curves": curves}


def countdown_controller():
    return {"$type": "AnimatorController", "name": "ContinueCountdown",
            "clips": [{"asset": "Animations/UI/ContinueCountdownPop.asset", "name": "ContinueCountdownPop"}],
            "layers": [{"name": "Base Layer", "defaultState": "Default",
                        "states": [{"name": "Default", "clip": "ContinueCountdownPop"}]}]}


def mission_timeline():
    # The stars pop in one after the other (slot i at 0.5 i s); slots the screen hid stay hidden.
    clips, track_clips = [], []
    for i in range(3):
        start = 0.5 * i
        name = "StarPop%d" % i
        clips.append({"name": name, "length": 0.5, "curves": [
            {"path": "Star%d" % i, "property": "localScale." + a,
             "curve": {"keys": [{"time": 0, "value": 0}, {"time": 0.3, "value": 1.2}, {"time": 0.5, "value": 1}]}}
            for a in ("x", "y")]})
        track_clips.append({"start": start, "duration": 0.5, "clip": name})
    return {"$type": "TimelineAsset", "name": "MissionComplete", "duration": 1.5, "clips": clips,
            "tracks": [{"name": "Stars", "type": "Animation", "clips": track_clips}]}


def write_run_screens():
    write(os.path.join(RES, "Prefabs/Menu/Menu_Panels/UiCanvas_PauseMenu.prefab"), pause_panel())
    write(os.path.join(RES, "Prefabs/Menu/Menu_Panels/UiCanvas_ContinueRun.prefab"), continue_panel())
    write(os.path.join(RES, "Prefabs/Menu/Menu_Panels/UiCanvas_GameOver.prefab"), gameover_panel())
    write(os.path.join(RES, "Prefabs/Menu/Menu_Backgrounds/UIBackground_Default.prefab"),
          background("UIBackground_Default", (0.1, 0.16, 0.32, 1)))
    write(os.path.join(RES, "Prefabs/Menu/Menu_Backgrounds/UIBackground_GreenTint.prefab"),
          background("UIBackground_GreenTint", (0.08, 0.3, 0.16, 1)))
    write(os.path.join(RES, "Animations/UI/RunScreenOpen.asset"), scale_clip("RunScreenOpen", "Layout", 0.9, 1.0, 0.2))
    write(os.path.join(RES, "Animations/UI/RunScreenClose.asset"), scale_clip("RunScreenClose", "Layout", 1.0, 0.9, 0.15))
    write(os.path.join(RES, "Animations/UI/RunScreen.asset"), panel_controller("RunScreen", "RunScreenOpen", "RunScreenClose"))
    write(os.path.join(RES, "Animations/UI/AppearTimer.asset"), alpha_scale_clip("appear_timer", 0.8, 1.6))
    write(os.path.join(RES, "Animations/UI/ContinueCountdownPop.asset"), alpha_scale_clip("ContinueCountdownPop", 0.8, 1.6))
    write(os.path.join(RES, "Animations/UI/ContinueCountdown.asset"), countdown_controller())
    write(os.path.join(RES, "Animations/UI/MissionComplete.asset"), mission_timeline())


# ---- menu dialogs: settings, rate-me, intro comic and the legal texts ----

WINDOW = (0.1, 0.16, 0.32, 0.96)
CHECK_BOX = (0.95, 0.95, 0.95, 1)
CHECK = (0.22, 0.72, 0.3, 1)
ROW_W = 760
HALF_W = 440
ROW_H = 100


def menu_root(name, fields, children, interaction="None", closer=False):
    f = {"panelType": name, "dialogPanel": True, "panelInteraction": interaction}
    if closer:
        f["addPanelCloser"] = True
    f.update(fields)
    return {"name": name, "transform": {"type": "RectTransform"},
            "components": [{"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay"}}, scaler(), {"type": "GraphicRaycaster"},
                           {"type": name, "fields": f}],
            "children": children}


def window(x0, y0, x1, y1, children):
    # The dialog's window: a raycast target, so a tap on it between the buttons does nothing.
    return obj("Window", rect((x0, y0), (x1, y1)), [image(WINDOW, raycast=True)], children)


def toggle_row(name, y, input_id, loc_id, check):
    # A switch: the whole row toggles; the box on its right shows the checkmark while it is on.
    box = obj("Box", rect((1, 0.5), (1, 0.5), (70, 70), (-60, 0)), [image(CHECK_BOX)],
              [obj(check, rect((0.5, 0.5), (0.5, 0.5), (48, 48)), [image(CHECK)])])
    label_obj = obj("Label", rect((0, 0), (1, 1), (-150, 0), (-55, 0)), [text(44, align="MiddleLeft"), loc(loc_id)])
    return button(name, (0.5, y), (ROW_W, ROW_H), BLUE, input_id, children=[label_obj, box])


# Settings rows, centres as screen fractions: the switches, the language, the terms and the user data, the
# publisher's web pages, the in-game legal texts, the age notice and the comic, and the close button.
SETTINGS_TOGGLES = [
    ("MusicToggle", 0.8, "Button_ToggleMusic", "txt_music", "MusicChecked"),
    ("EffectsToggle", 0.73, "Button_ToggleEffects", "txt_effects", "EffectsChecked"),
    ("NotificationsToggle", 0.66, "Button_ToggleNotifications", "txt_notifications", "NotificationsChecked"),
]
SETTINGS_BUTTONS = [
    # name, centre, size, colour, input, argument, label
    ("LanguageButton", (0.5, 0.58), (ROW_W, ROW_H), ORANGE, "Button_ChangeLanguage", None, "txt_language"),
    ("TermsButton", (0.5, 0.51), (ROW_W, ROW_H), TEAL, "Button_Tos", None, "txt_tos"),
    ("UserDataButton", (0.5, 0.44), (ROW_W, ROW_H), TEAL, "Button_UserData", None, "txt_your_data"),
    ("PrivacyPolicyWebButton", (0.29, 0.36), (HALF_W, ROW_H), PURPLE, "Button_PrivacyPolicy", None, "txt_privacy_policy_online"),
    ("UserAgreementWebButton", (0.71, 0.36), (HALF_W, ROW_H), PURPLE, "Button_UserAgreement", None, "txt_user_agreement_online"),
    ("UserAgreementButton", (0.71, 0.28), (HALF_W, ROW_H), PURPLE, "Event_OpenPanel", "37", "txt_user_agreement"),
    ("AgeTipButton", (0.29, 0.2), (HALF_W, ROW_H), PURPLE, "Event_OpenPanel", "39", "txt_age_rating"),
    ("IntroComicButton", (0.71, 0.2), (HALF_W, ROW_H), ORANGE, "Event_OpenPanel", "18", "txt_intro_comic"),
    # The dialogs' close buttons close the panel they belong to.
    ("CloseButton", (0.5, 0.1), (460, ROW_H), RED_BTN, "Button_ClosePanel", None, "txt_close"),
]


def settings_panel():
    L = "Content/"
    layout = [window(0.08, 0.05, 0.92, 0.95, None),
              txt("Title", (0.5, 0.9), (700, 110), 64, (1, 0.95, 0.6, 1), loc_id="txt_settings")]
    layout += [toggle_row(*t) for t in SETTINGS_TOGGLES]
    layout += [button(n, pos, size, c, i, a, l) for n, pos, size, c, i, a, l in SETTINGS_BUTTONS]
    # The in-game privacy policy: its title follows the language the language list picks.
    layout.append(button("PrivacyPolicyButton", (0.29, 0.28), (HALF_W, ROW_H), PURPLE, "Event_OpenPanel", "36",
                         children=[obj("Label", full(), [text(40), {"type": "PrivacyPolicyLanguage"}])]))
    # Rows of the template that the screen always hides (hidden here too, where the terms and user-data
    # buttons lie).
    layout += [obj("TermsOfServiceRect", at(0.5, 0.51, ROW_W, ROW_H), [image(TEAL)], [label("txt_tos")], active=False),
               obj("PerzonalizedAdsRect", at(0.5, 0.44, ROW_W, ROW_H), [image(TEAL)], [label("txt_personalized_ads")],
                   active=False)]
    fields = {"TermsOfServiceRect": L + "TermsOfServiceRect",
              "PerzonalizedAdsRect": L + "PerzonalizedAdsRect"}
    for t in SETTINGS_TOGGLES:
        fields[t[4]] = L + t[0] + "/Box/" + t[4]
    return menu_root("UiCanvas_Settings", fields, [obj("Content", full(), None, layout)], "HideOthersWhileVisible", closer=True)


def rate_me_panel():
    layout = [window(0.1, 0.35, 0.9, 0.65, None),
              txt("Question", (0.5, 0.56), (780, 160), 56, loc_id="txt_are_you_enjoying_dravik"),
              button("YesButton", (0.3, 0.42), (380, ROW_H), GREEN, "Button_RateMeYes", None, "txt_yes"),
              button("NoButton", (0.7, 0.42), (380, ROW_H), RED_BTN, "Button_RateMeNo", None, "txt_not_really")]
    return menu_root("UiCanvas_RateMe", {}, [darkening(0.6), obj("Content", full(), None, layout)])


# The comic's pictures in story order, two columns by three rows, and the caption under each.
COMIC = [("Comic_%d" % (i + 1), "txt_comic_%d" % (i + 1), (0.28 + 0.44 * (i % 2), 0.78 - 0.28 * (i // 2)))
         for i in range(6)]


def intro_comic_panel():
    # The tap area lies behind the pictures, which take no taps: a tap anywhere shows the next picture.
    layout = [obj("TapArea", full(), [image((0.04, 0.05, 0.1, 0.94), raycast=True), listener("Event_ComicIntroPanelClicked")])]
    for sprite, caption, (x, y) in COMIC:
        layout.append(obj("Picture_" + sprite, at(x, y, 430, 470), None, [
            obj("Image", rect((0.5, 1), (0.5, 1), (360, 360), (0, -180)), [image(sprite=SPRITE % sprite)]),
            obj("Caption", rect((0, 0), (1, 0), (0, 100), (0, 50)), [text(34), loc(caption)]),
        ], active=False))
    fields = {"ComicImages": ["Content/Picture_" + c[0] for c in COMIC]}
    return menu_root("UiCanvas_IntroComic", fields, [obj("Content", full(), None, layout)])


def legal_text_panel(name, title_loc):
    # The scroll view's content is as tall as the text the screen puts into "UserContent" (587.32 wide).
    user_content = obj("UserContent", rect((0.5, 1), (0.5, 1), (587.32, 0), pivot=(0.5, 1)),
                       [dict(text(32, align="UpperLeft"), fields=dict(text(32, align="UpperLeft")["fields"], resizeTextForBestFit=False))])
    content = obj("ScrollContent", rect((0, 1), (1, 1), (0, 0), pivot=(0.5, 1)), None, [user_content])
    viewport = obj("Viewport", full(), [image((1, 1, 1, 0.05), raycast=True), {"type": "RectMask2D"}], [content])
    scroll = obj("ScrollView", rect((0.5, 0.5), (0.5, 0.5), (620, 1100)),
                 [{"type": "ScrollRect", "fields": {"content": "Content/ScrollView/Viewport/ScrollContent",
                                                    "viewport": "Content/ScrollView/Viewport", "horizontal": False,
                                                    "vertical": True}}], [viewport])
    layout = [window(0.15, 0.12, 0.85, 0.88, None),
              txt("Title", (0.5, 0.83), (680, 100), 52, (1, 0.95, 0.6, 1), loc_id=title_loc),
              scroll,
              button("CloseButton", (0.5, 0.17), (400, ROW_H), RED_BTN, "Button_ClosePanel", None, "txt_close")]
    return menu_root(name, {}, [darkening(0.6), obj("Content", full(), None, layout)])


def age_tip_panel():
    layout = [window(0.12, 0.3, 0.88, 0.7, None),
              txt("Title", (0.5, 0.64), (680, 100), 52, (1, 0.95, 0.6, 1), loc_id="txt_age_rating"),
              icon("Badge", (0.5, 0.54), 140, "Icon_Power"),
              txt("Notice", (0.5, 0.44), (720, 160), 38, loc_id="txt_age_tip"),
              button("CloseButton", (0.5, 0.35), (400, ROW_H), RED_BTN, "Button_ClosePanel", None, "txt_close")]
    return menu_root("UiCanvas_AgeTip", {}, [darkening(0.6), obj("Content", full(), None, layout)])


def write_menu_dialogs():
    panels = os.path.join(RES, "Prefabs/Menu/Menu_Panels")
    write(os.path.join(panels, "UiCanvas_Settings.prefab"), settings_panel())
    write(os.path.join(panels, "UiCanvas_RateMe.prefab"), rate_me_panel())
    write(os.path.join(panels, "UiCanvas_IntroComic.prefab"), intro_comic_panel())
    write(os.path.join(panels, "UiCanvas_PrivacyPolicy.prefab"), legal_text_panel("UiCanvas_PrivacyPolicy", "txt_privacy_policy"))
    write(os.path.join(panels, "UiCanvas_UserAgreement.prefab"), legal_text_panel("UiCanvas_UserAgreement", "txt_user_agreement"))
    write(os.path.join(panels, "UiCanvas_AgeTip.prefab"), age_tip_panel())


def main():
    write(os.path.join(RES, "Prefabs/Menu/Menu_Panels/UiCanvas_Home.prefab"), home_panel())
    write(os.path.join(RES, "Animations/UI/HomeOpen.asset"), scale_clip("HomeOpen", "Layout", 0.9, 1.0, 0.2))
    write(os.path.join(RES, "Animations/UI/HomeClose.asset"), scale_clip("HomeClose", "Layout", 1.0, 0.9, 0.15))
    write(os.path.join(RES, "Animations/UI/Home.asset"), panel_controller("Home", "HomeOpen", "HomeClose"))
    write(os.path.join(RES, "Prefabs/Menu/Menu_Panels/UiCanvas_GamePlay.prefab"), hud_panel())
    write(os.path.join(RES, "Prefabs/Misc/MP_QualifierIndicator.prefab"), race_message("MP_QualifierIndicator", (1, 0.9, 0.3, 1)))
    write(os.path.join(RES, "Prefabs/Misc/MP_LapIndicator.prefab"), race_message("MP_LapIndicator", (0.5, 0.9, 1, 1)))
    write(os.path.join(RES, "Prefabs/Menu/Tutorial/Tutorial_Hand_Click-Here.prefab"), hand())
    write_run_screens()
    # The mission screens (journal, chapter, target boxes, banner, star popup, daily missions).
    import missions
    missions.write_mission_screens()
    write_menu_dialogs()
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
