#!/usr/bin/env python3
"""Writes the resource bar object (root "UIController") into the init scene; run from the repository root."""
import json
P='content/bundlescenes/Assets/Project_Assets/BundleScenes/init.scene'
d=json.load(open(P))
d['roots']=[r for r in d['roots'] if r['name']!='UIController']

def rect(amin, amax, size, pos=None, pivot=None):
    f={"anchorMin":{"x":amin[0],"y":amin[1]},"anchorMax":{"x":amax[0],"y":amax[1]},"sizeDelta":{"x":size[0],"y":size[1]}}
    if pos: f["anchoredPosition"]={"x":pos[0],"y":pos[1]}
    if pivot: f["pivot"]={"x":pivot[0],"y":pivot[1]}
    return {"type":"RectTransform","fields":f}
def col(r,g,b,a=1): return {"r":r,"g":g,"b":b,"a":a}
def img(sprite=None, color=(1,1,1,1), raycast=False):
    f={"color":col(*color),"raycastTarget":raycast,"preserveAspect":True}
    if sprite: f["sprite"]=sprite
    return {"type":"Image","fields":f}
def text(size, align="MiddleLeft", color=(1,1,1,1)):
    # Shrinks to fit (down to half its size): a large count stays inside its holder.
    return {"type":"Text","fields":{"fontSize":size,"alignment":align,"color":col(*color),"raycastTarget":False,
        "resizeTextForBestFit":True,"resizeTextMinSize":max(12,size//2),"resizeTextMaxSize":size}}
def obj(name, tr, comps=None, children=None, active=True):
    o={"name":name,"transform":tr}
    if not active: o["active"]=False
    if comps: o["components"]=comps
    if children: o["children"]=children
    return o
def full(): return rect((0,0),(1,1),(0,0))
def sprite(n): return "Sprites/%s.png"%n
def button(name, amin, size, spr, arg):
    return obj(name, rect(amin, amin, size), [img(sprite(spr), raycast=True),
        {"type":"InputListener","fields":{"arg2":arg,"isButton":True}}])

B='UIController/Canvas/Panel/'
panel_children=[
  obj("TopBarBackground", rect((0,0.92),(1,1),(0,0)), [img(None,(0.08,0.12,0.22,0.85))],
      [obj("CloseButton", rect((0.06,0.5),(0.06,0.5),(100,100)), [img(sprite("Icon_Pause"),raycast=True),
        {"type":"InputListener","fields":{"arg2":"Button_ClosePanel","isButton":True}}], active=False)], active=False),
  obj("CoinsHolder", rect((0.03,0.95),(0.03,0.95),(330,110),pivot=(0,0.5)), [img(None,(0,0,0,0.45))], [
      obj("Shine", rect((0,0.5),(0,0.5),(150,150),pos=(55,0)), [img(sprite("StuntSprite"),(1,1,0.7,0.6))]),
      obj("Icon", rect((0,0.5),(0,0.5),(96,96),pos=(55,0)), [img(sprite("CoinSprite"))]),
      obj("Count", rect((0,0),(1,1),(-120,0),pos=(60,0)), [text(56)]),
      obj("FlyTarget_Currency", rect((0,0.5),(0,0.5),(10,10),pos=(55,0))),
  ]),
  obj("EnergyHolder", rect((0.36,0.95),(0.36,0.95),(300,110),pivot=(0,0.5)), [img(None,(0,0,0,0.45))], [
      obj("Icon", rect((0,0.5),(0,0.5),(90,90),pos=(52,0)), [img(sprite("Icon_Energy"))]),
      obj("Count", rect((0,0.35),(1,1),(-110,0),pos=(55,0)), [text(50)]),
      obj("Timer", rect((0,0),(1,0.4),(-110,0),pos=(55,0)), [text(30,color=(0.8,0.95,1,1))]),
      obj("FlyTarget_Energy", rect((0,0.5),(0,0.5),(10,10),pos=(52,0))),
  ]),
  obj("CustomizeTokensHolder", rect((0.36,0.885),(0.36,0.885),(240,90),pivot=(0,0.5)), [img(None,(0,0,0,0.45))], [
      obj("Icon", rect((0,0.5),(0,0.5),(76,76),pos=(45,0)), [img(sprite("Token_Customize"))]),
      obj("Count", rect((0,0),(1,1),(-95,0),pos=(47,0)), [text(46)]),
      obj("FlyTarget_MissionItem", rect((0,0.5),(0,0.5),(10,10),pos=(45,0))),
  ], active=False),
  obj("PowerIcon", rect((0.03,0.885),(0.03,0.885),(200,90),pivot=(0,0.5)), [{"type":"Animator","fields":{"controller":"Animations/UI/PowerIcon.asset"}}], [
      obj("Icon", rect((0,0.5),(0,0.5),(80,80),pos=(45,0)), [img(sprite("Icon_Power"))]),
      obj("Minus", rect((0,0.5),(0,0.5),(80,80),pos=(45,60)), [text(40,"MiddleCenter",(1,1,1,0))]),
      obj("Count", rect((0,0),(1,1),(-95,0),pos=(47,0)), [text(48)]),
      obj("FlyTarget_Power", rect((0,0.5),(0,0.5),(10,10),pos=(45,0))),
  ], active=False),
  obj("PauseButton", rect((0.75,0.95),(0.75,0.95),(110,110)), [img(sprite("Icon_Pause"),raycast=True),
      {"type":"InputListener","fields":{"arg2":"Button_ShowPauseMenu","isButton":True}}], active=False),
  obj("SettingsButton", rect((0.9,0.95),(0.9,0.95),(110,110)), [img(sprite("Icon_Settings"),raycast=True),
      {"type":"InputListener","fields":{"arg2":"Button_Settings","isButton":True}}]),
  obj("ConnectedToServerText", rect((0.03,0.8),(0.6,0.86),(0,0)), [text(28)]),
]
bar={"name":"UIController","components":[
   {"type":"UIController","fields":{
     "UIResourceCanvas":"UIController/Canvas",
     "TopBarBackground":B+"TopBarBackground","CloseButton":B+"TopBarBackground/CloseButton",
     "CoinsHolder":B+"CoinsHolder","CustomizeTokensHolder":B+"CustomizeTokensHolder","EnergyHolder":B+"EnergyHolder",
     "PowerIcon":B+"PowerIcon","SettingsButton":B+"SettingsButton","PauseButton":B+"PauseButton",
     "topLeftCornerShine":B+"CoinsHolder/Shine","topLeftCornerIndicator":B+"CoinsHolder/Icon",
     "topLeftCornerIndicatorImage":B+"CoinsHolder/Icon",
     "CoinCountText":B+"CoinsHolder/Count","CustomizeTokensText":B+"CustomizeTokensHolder/Count",
     "EnergyCountText":B+"EnergyHolder/Count","EnergyTimerText":B+"EnergyHolder/Timer",
     "PowerCountText":B+"PowerIcon/Count","ConnectedToServerText":B+"ConnectedToServerText",
     "CoinSprite":sprite("CoinSprite"),"StuntSprite":sprite("StuntSprite"),
     "coinReceivedCurve":{"keys":[{"time":0,"value":0},{"time":0.25,"value":1},{"time":0.55,"value":-0.35},{"time":0.8,"value":0.12},{"time":1,"value":0}]}
   }}],
  "children":[obj("Canvas", rect((0,0),(1,1),(0,0)), [
      {"type":"Canvas","fields":{"renderMode":"ScreenSpaceOverlay","sortingOrder":10}},
      {"type":"CanvasScaler","fields":{"uiScaleMode":"ScaleWithScreenSize","referenceResolution":{"x":1080,"y":1920},"screenMatchMode":"Expand"}},
      {"type":"GraphicRaycaster"},
      {"type":"UICanvas","fields":{"CanvasPanel":"UIController/Canvas/Panel",
        "FlyTarget_Currency":B+"CoinsHolder/FlyTarget_Currency","FlyTarget_Power":B+"PowerIcon/FlyTarget_Power",
        "FlyTarget_Energy":B+"EnergyHolder/FlyTarget_Energy","FlyTarget_MissionItem":B+"CustomizeTokensHolder/FlyTarget_MissionItem"}}],
      [obj("Panel", full(), None, panel_children)])]}
d['roots'].append(bar)
open(P,'w').write(json.dumps(d, indent=2, ensure_ascii=False)+"\n")
