#!/usr/bin/env python3
"""Writes the popup panel's template and the 18 popup addons into content/.

    tools/popup_content/generate.py            (from the repository root)

Outputs (checked in; run again after changing the tables below):
    content/bundleresources/Prefabs/Menu/Menu_Panels/UiCanvas_Popup.prefab
    content/bundleresources/Prefabs/Menu/PopupAddons/<PopupType>.prefab     one per type 1..18
    content/bundleresources/Animations/UI/Popup*.asset                      the popup's open and close

Every addon is a window with a header, an upper text, up to three pictures, a bottom text and the
buttons its answers use: OK raises Button_Popup_OK, Normal Button_Popup_Normal, cancel or close
Button_ClosePopupClicked and watch-ad Button_PopupWatchAd. Fixed labels are localized by id.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
RES = os.path.join(ROOT, "content", "bundleresources")


def col(r, g, b, a=1.0):
    return {"r": r, "g": g, "b": b, "a": a}


def rect(amin, amax, size=(0, 0), pos=None):
    f = {"anchorMin": {"x": amin[0], "y": amin[1]}, "anchorMax": {"x": amax[0], "y": amax[1]},
         "sizeDelta": {"x": size[0], "y": size[1]}}
    if pos:
        f["anchoredPosition"] = {"x": pos[0], "y": pos[1]}
    return {"type": "RectTransform", "fields": f}


def at(x, y, w, h):
    return rect((x, y), (x, y), (w, h))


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


def image(color=(1, 1, 1, 1), sprite=None, raycast=False, keep_aspect=True):
    f = {"color": col(*color), "raycastTarget": raycast, "preserveAspect": sprite is not None and keep_aspect}
    if sprite:
        f["sprite"] = sprite
    return {"type": "Image", "fields": f}


def text(size, color=(1, 1, 1, 1), align="MiddleCenter"):
    # Shrinks to fit its rectangle (down to half its size): long translations wrap or shrink, never run out.
    return {"type": "Text", "fields": {"fontSize": size, "alignment": align, "color": col(*color),
                                       "raycastTarget": False, "resizeTextForBestFit": True,
                                       "resizeTextMinSize": max(12, size // 2), "resizeTextMaxSize": size}}


def loc(loc_id):
    return {"type": "LocalizationUIElement", "fields": {"id": loc_id}}


def listener(input_id):
    return {"type": "InputListener", "fields": {"arg2": input_id, "isButton": True}}


def label(loc_id, size=50):
    comps = [text(size)]
    if loc_id:
        comps.append(loc(loc_id))
    return obj("Label", full(), comps)


def button(name, x, y, w, h, color, input_id, loc_id, active=True, extra=None):
    comps = [image(color, raycast=True), listener(input_id)]
    if extra:
        comps += extra
    return obj(name, at(x, y, w, h), comps, [label(loc_id)], active)


SPRITE = "Sprites/%s.png"
ORANGE = (0.96, 0.55, 0.12, 1)
GREEN = (0.25, 0.7, 0.3, 1)
BLUE = (0.2, 0.45, 0.85, 1)
GREY = (0.45, 0.47, 0.52, 1)

# The addon window is 880 x 1000, laid out in fractions of it from the bottom: the answer row, the
# watch-ad button above it, then the bottom text (0.28 to 0.36), the picture, the upper text and the
# header. Row places: (centre, width) for one, two and three answer buttons.
ROW_Y, ROW_H = 0.11, 110
AD_Y, AD_H = 0.22, 80
ROW_PLACES = {1: [(0.5, 340)], 2: [(0.28, 340), (0.72, 340)], 3: [(0.18, 260), (0.5, 260), (0.82, 260)]}

# type: header, upper text, picture, buttons. A header or upper text is either the addon's own label (its id;
# not named in PopupAddon, so the texts the opener passes, empty for these types, do not replace it) or
# None: the opener's text, named as HeaderText or UpperText and written by the popup's set-up ("named_upper"
# names an upper label as well, for an opener that passes the label's own text).
# buttons: ok, normal, cancel, watchad, close (the timed close button), extra (what the opener can hide).
ADDONS = [
    ("OutOfEnergy", "txt_out_of_energy", "txt_collect_energy_in_free_run", "Icon_Energy",
     {"ok": "txt_free_run_caps", "cancel": "txt_close"}),
    ("OutOfCoins", "txt_not_enough_coins", "txt_get_free_coins", "Icon_Coins",
     {"ok": "txt_ok", "watchad": "txt_get_free_coins", "cancel": "txt_close"}),
    ("SiteUnlockInfo", None, None, "Challenge_Icon_Glide", {"ok": "txt_ok"}),
    ("GeneralUnlockInfo", None, None, "Challenge_Icon_Glide", {"ok": "txt_ok", "cancel": "txt_close"}),
    ("ChestTeaseInfo", None, None, "Chest_Mystery", {"ok": "txt_ok"}),
    ("CharacterUnlockInfo", None, None, "Challenge_Icon_Glide", {"ok": "txt_ok"}),
    ("RewardInfo", None, None, "Icon_Coins", {"ok": "txt_ok"}),
    ("ClaimReward", None, None, "Icon_Coins",
     {"ok": "txt_claim", "normal": "txt_collect", "close": True}),
    ("SaveBonus", "txt_save_me", "txt_one_free_revive", "Icon_Power",
     {"ok": "txt_save_me_caps", "watchad": "txt_get", "cancel": "txt_no"}),
    ("UpdateAvailable", "txt_update_is_available", None, "Icon_Settings",
     {"ok": "txt_update", "cancel": "txt_close", "extra": "Cancel"}),
    ("ClaimRewardLocation", None, None, "Challenge_Icon_Glide",
     {"ok": "txt_claim", "normal": "txt_collect"}),
    ("OutOfEnergy_NoFreeRun", "txt_out_of_energy", "txt_more_energy_in", "Icon_Energy",
     {"ok": "txt_ok", "timer": True}),
    ("LanguageSelect", "txt_language", None, None, {"cancel": "txt_close", "languages": True}),
    ("IAPOffline", "txt_no_internet_connection", None, None, {"ok": "txt_ok"}),
    ("EventPopup", None, None, "Chest_Mystery", {"ok": "txt_ok", "cancel": "txt_close"}),
    ("MultiplayerIntro", "txt_multiplayer_race", "txt_race_winner", "StuntSprite",
     {"ok": "txt_ok", "cancel": "txt_close"}),
    ("OutOfTokens", "txt_not_enough_tokens", None, "Token_Customize",
     {"ok": "txt_ok", "watchad": "txt_get_free_tokens", "cancel": "txt_close"}),
    ("ClaimRewardAd", None, None, "Icon_Coins",
     {"ok": "txt_claim", "normal": "txt_collect", "cancel": "txt_close"}),
    # A message without a picture: its text takes the middle of the window. The opener passes the same text,
    # so the label is also named and follows a change of language while the box is up.
    ("SaveRefused", None, "txt_saved_progress_not_read", None, {"ok": "txt_ok", "message": True, "named_upper": True}),
]


def addon(name, header_id, upper_id, picture, buttons):
    children = [
        obj("Window", full(), [image((0.12, 0.16, 0.3, 0.97))]),
        obj("Header", rect((0.05, 0.84), (0.95, 0.97)), [text(64)] + ([loc(header_id)] if header_id else [])),
        obj("Upper", rect((0.08, 0.4) if buttons.get("message") else (0.08, 0.68), (0.92, 0.83)),
            [text(48 if buttons.get("message") else 42, (0.85, 0.9, 1, 1))] + ([loc(upper_id)] if upper_id else [])),
        obj("Picture", at(0.5, 0.5, 260, 260), [image(sprite=SPRITE % picture if picture else None,
                                                      color=(1, 1, 1, 1) if picture else (1, 1, 1, 0))]),
        obj("SecondPicture", at(0.2, 0.5, 160, 160), [image()], active=False),
        obj("ThirdPicture", at(0.8, 0.5, 160, 160), [image()], active=False),
        obj("Bottom", rect((0.08, 0.28), (0.92, 0.36)), [text(52, (1, 0.9, 0.4, 1))]),
    ]
    fields = {"PopupImage": "Picture", "SecondPopupImage": "SecondPicture", "ThirdPopupImage": "ThirdPicture",
              "BottomText": "Bottom"}
    if not header_id:
        fields["HeaderText"] = "Header"
    if not upper_id or buttons.get("named_upper"):
        fields["UpperText"] = "Upper"
    # The answer buttons share the bottom row, spread evenly: cancel on the left, Normal, OK on the right.
    row = [b for b in ("cancel", "normal", "ok") if b in buttons]
    places = dict(zip(row, ROW_PLACES[len(row)])) if row else {}
    if "ok" in buttons:
        x, w = places["ok"]
        children.append(button("OK", x, ROW_Y, w, ROW_H, GREEN, "Button_Popup_OK", buttons["ok"]))
        fields["OKButton"] = "OK"
    if "normal" in buttons:
        x, w = places["normal"]
        children.append(button("Normal", x, ROW_Y, w, ROW_H, BLUE, "Button_Popup_Normal", buttons["normal"]))
        fields["objNormalBtn"] = "Normal"
    if "cancel" in buttons:
        x, w = places["cancel"]
        children.append(button("Cancel", x, ROW_Y, w, ROW_H, GREY, "Button_ClosePopupClicked", buttons["cancel"]))
        fields["CancelButton"] = "Cancel"
    if "watchad" in buttons:
        children.append(button("WatchAd", 0.5, AD_Y, 420, AD_H, ORANGE, "Button_PopupWatchAd", buttons["watchad"]))
    if buttons.get("close"):
        # In the window's top right corner, beside the header's centred text: wide enough for the label.
        children.append(obj("CloseButton", at(0.87, 0.95, 200, 80),
                            [image((0.85, 0.2, 0.2, 1), raycast=True), {"type": "Button"},
                             listener("Button_ClosePopupClicked")], [obj("Label", full(), [text(40), loc("txt_close")])],
                            active=False))
        fields["CloseButton"] = "CloseButton"
    if "extra" in buttons:
        fields["ExtraObject"] = buttons["extra"]
    if buttons.get("timer"):
        children.append(obj("Timer", rect((0.1, 0.36), (0.9, 0.44)), [text(56, (0.6, 0.95, 1, 1)), {"type": "TimerUpdater"}]))
    comps = [{"type": "PopupAddon", "fields": fields}]
    if buttons.get("languages"):
        template = obj("LanguageButtonTemplate", at(0.5, 0.5, 340, 70),
                       [image(sprite=SPRITE % "LanguageButton_Normal", raycast=True, keep_aspect=False),
                        listener("Button_SelectLanguage")], [obj("Label", full(), [text(44, (0.1, 0.1, 0.15, 1))])],
                       active=False)
        children.append(obj("Languages", rect((0.1, 0.24), (0.9, 0.82)),
                            [{"type": "GridLayoutGroup", "fields": {"cellSize": {"x": 340, "y": 70},
                                                                    "spacing": {"x": 16, "y": 10}}}]))
        children.append(template)
        comps.append({"type": "LanguageSelect", "fields": {
            "SelectButtonsHolder": "Languages", "SelectButtonTempalte": "LanguageButtonTemplate",
            "SelectedImage": SPRITE % "LanguageButton_Selected", "UnselectedImage": SPRITE % "LanguageButton_Normal"}})
    return {"name": name, "transform": rect((0.5, 0.5), (0.5, 0.5), (880, 1000)), "components": comps,
            "children": children}


def popup_panel():
    return {
        "name": "UiCanvas_Popup",
        "transform": {"type": "RectTransform"},
        "components": [
            {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 20}},
            {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                                "referenceResolution": {"x": 1080, "y": 1920}, "screenMatchMode": "Expand"}},
            {"type": "GraphicRaycaster"},
            {"type": "UiCanvas_Popup", "fields": {
                "panelType": "UiCanvas_Popup", "dialogPanel": True, "panelInteraction": "None",
                "closeButton": "SafeArea/CloseButton", "darkening": "Darkening",
                "Grayscale": "Materials/Grayscale.mat", "AddonHolder": "Dialog/AddonHolder",
                "BGDarken": "Darkening", "SafeArea": "SafeArea"}},
        ],
        "children": [
            obj("Darkening", full(), [image((0, 0, 0, 0.6), raycast=True)]),
            obj("Dialog", full(), [
                {"type": "Animator", "fields": {"controller": "Animations/UI/Popup.asset"}},
                {"type": "UIPanelAnimatorHelper", "fields": {"animator": "Dialog", "closeAnimations": [1]}}],
                [obj("AddonHolder", at(0.5, 0.5, 880, 1000))]),
            obj("SafeArea", full(), None, [
                obj("CloseButton", at(0.9, 0.88, 110, 110), [image(sprite=SPRITE % "Icon_Pause", raycast=True),
                                                              listener("Button_ClosePopupClicked")], active=False)]),
        ],
    }


def clip(name, frm, to, length):
    keys = lambda: {"keys": [{"time": 0, "value": frm}, {"time": length, "value": to}]}
    return {"$type": "AnimationClip", "name": name, "length": length, "frameRate": 60, "loop": False,
            "curves": [{"path": "AddonHolder", "property": "localScale.x", "curve": keys()},
                       {"path": "AddonHolder", "property": "localScale.y", "curve": keys()}]}


def controller():
    return {
        "$type": "AnimatorController", "name": "Popup",
        "parameters": [{"name": "PanelAnimation", "type": "Int"}, {"name": "CloseAnimation", "type": "Int"},
                       {"name": "CloseTrigger", "type": "Trigger"}],
        "clips": [{"asset": "Animations/UI/PopupOpen.asset", "name": "PopupOpen"},
                  {"asset": "Animations/UI/PopupClose.asset", "name": "PopupClose"}],
        "layers": [{
            "name": "Base Layer", "defaultState": "Open",
            "states": [
                {"name": "Open", "clip": "PopupOpen",
                 "transitions": [{"destinationState": "Shown", "hasExitTime": True, "exitTime": 1, "duration": 0}]},
                {"name": "Shown"},
                {"name": "Close", "clip": "PopupClose",
                 "transitions": [{"destinationState": "Closed", "hasExitTime": True, "exitTime": 1, "duration": 0}]},
                {"name": "Closed", "behaviours": ["UiPanelAnimatorStateCallback"]},
            ],
            "anyStateTransitions": [
                {"destinationState": "Close", "conditions": [{"mode": "If", "parameter": "CloseTrigger"}], "duration": 0}],
        }],
    }


def write(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    write(os.path.join(RES, "Prefabs/Menu/Menu_Panels/UiCanvas_Popup.prefab"), popup_panel())
    for entry in ADDONS:
        write(os.path.join(RES, "Prefabs/Menu/PopupAddons/%s.prefab" % entry[0]), addon(*entry))
    write(os.path.join(RES, "Animations/UI/PopupOpen.asset"), clip("PopupOpen", 0.6, 1.0, 0.2))
    write(os.path.join(RES, "Animations/UI/PopupClose.asset"), clip("PopupClose", 1.0, 0.4, 0.15))
    write(os.path.join(RES, "Animations/UI/Popup.asset"), controller())


if __name__ == "__main__":
    main()
