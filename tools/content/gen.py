#!/usr/bin/env python3
"""Writes the game's scenes and level templates into content/.

    tools/content/gen.py [CONTENT_DIR]

The files are committed; run this after changing the layout here and commit what it wrote.
"""

import os
import sys

from levels import (BOT_LANE_X, BOT_SHOT_X, BOT_SHOT_Y, BOT_TARGET_Z, FINISH_Z, FLOOR_TOP, PLAYER_X, STANDING_Y,
                    TARGET_X, TARGET_Z, THROWER_X, make_level)
from scene_kit import (animator, bind, box, button, comp, image, label, obj, panel, rect, ref, rigidbody,
                       runner_animator, slider, trigger, when, write, write_sums)

LEVEL_COUNT = 24
# Pixels of drag per unit of the drag measure, for the player and the opponent's thrower that mirrors
# the player's touches: a 16-unit target takes some 50 pixels of aim, and the mirrored curve keeps to
# the thrower's own side of the targets.
AIM_DIVISOR = 16
PLAYER_START = [-110, 119.6, 152]
BOT_START = [144, 122.4, 160]
THROWER_START = [THROWER_X, 119.6, 152]
# The opponent runner's body, in its own axes (it faces -z, so its +x is the world's -x): in its lane
# beside the player's, while the object stays where the reset puts it.
BOT_BODY_X = BOT_START[0] - BOT_LANE_X


def onlooker_animator():
    return animator(["WinLose:bool", "Winint:int", "Loseint:int"],
                    [{"name": "Idle", "pose": "idle"}, {"name": "Cheer", "pose": "cheer", "blend": "Winint"},
                     {"name": "Mourn", "pose": "mourn", "blend": "Loseint"}],
                    [{"from": "Any", "to": "Cheer", "when": [when("WinLose", "true"), when("Winint", "greater", 0)]},
                     {"from": "Any", "to": "Mourn", "when": [when("WinLose", "false"), when("Loseint", "greater", 0)]}])


def bench_animator():
    return animator(["SitStandControl:bool", "Stand:float"],
                    [{"name": "Sit", "pose": "sit"}, {"name": "Stand", "pose": "stand", "blend": "Stand"}],
                    [{"from": "Sit", "to": "Stand", "when": [when("SitStandControl", "true")]},
                     {"from": "Stand", "to": "Sit", "when": [when("SitStandControl", "false")]}])


def host_animator():
    return animator(["Vandu:int"], [{"name": "Idle", "pose": "idle"}, {"name": "Wave", "pose": "wave", "blend": "Vandu"}],
                    [{"from": "Idle", "to": "Wave", "when": [when("Vandu", "greater", 0)]}])


def feet(height, x=0.0):
    """A small solid sole at the runner's lowest point, `height` below its origin. Under gravity it
    stands the runner on the floor, and while swimming (the body collider a trigger) on the water:
    the water lies as deep below the floor as the runner sinks and rises in all, so every crossing
    ends at the height it began. It sits below the obstacles, which hit the body collider."""
    return obj("Feet", pos=[x, -height + 1.5, 0], comps=[comp("SphereCollider", radius=1.5)])


def character_model(material, extra=()):
    return obj("Model", comps=[comp("SkinnedMeshRenderer", mesh="Character", material=material,
                                    blendShapes=["Smile", "Blink", "Frown"])] + list(extra))


def result_layer(runner):
    """The throwing round's result, drawn on the runner's own figure over its run poses. The round
    writes "Lose" here while the throw side clears "Lose" on the runner's animator in the same step,
    so on one animator the round's lose could never show; here it shows and stays until the play panel
    comes back with the next attempt, which puts the layer back to the runner's poses."""
    layer = animator(["Win:bool", "Lose:bool"],
                     [{"name": "Runner"}, {"name": "Cheer", "pose": "win"}, {"name": "Mourn", "pose": "lose"}],
                     [{"from": "Any", "to": "Cheer", "when": [when("Win", "true")]},
                      # A target that falls while the lose waits has won the round: the cheer stays.
                      {"from": "Any", "to": "Mourn", "when": [when("Lose", "true"), when("Win", "false")]}])
    layer["fields"]["baseLayer"] = ref(runner)
    return layer


# --- the world of the level scene ----------------------------------------------------------------

# What the character looks like in each item of the skin shop, in item order. The renderer multiplies
# the material's colour (PlayerSkin, a blue) by the renderer's tint, so each tint is the look over
# that blue: the runner and the shop's tile of a skin come out the same colour from the same tint.
PLAYER_SKIN = (0.25, 0.5, 0.95)
SKIN_LOOKS = [(0.9, 0.25, 0.2), (0.35, 0.8, 1.0), (0.3, 0.8, 0.35), (1.0, 0.85, 0.2), (0.6, 0.3, 0.85),
              (0.16, 0.16, 0.2)]
SKIN_TINTS = [[round(c / b, 4) for c, b in zip(look, PLAYER_SKIN)] + [1] for look in SKIN_LOOKS]

# The single-item shop's wares: balls, each drawn from the ball's mesh in its material.
BALLS = [("BallGold", "Gold"), ("BallSky", "LightBlue"), ("BallLeaf", "DarkGreen")]

# How the renderer draws every sprite the scenes name: flat shapes, and pictures it makes from models.
FLAT_SPRITES = [("Panel", "rect"), ("Warning", "rect"), ("Reborn", "rect"), ("Button", "box"), ("Bar", "box"),
                ("Tile", "box"), ("Coin", "coin"), ("StarCoin", "coin"), ("GlowCircle", "circle"),
                ("EnemyTickCircle", "circle"), ("Key", "key"), ("Chest", "chest"), ("GiftChestClosed", "chest"),
                ("GiftChestOpen", "chest"), ("EnemyBall", "ball"), ("EnemyAirBall", "ball")]


def sprite_sheet(extra=()):
    sprites = [{"name": n, "draw": d} for n, d in FLAT_SPRITES]
    sprites += [{"name": f"Skin{i}", "draw": "figure", "material": "PlayerSkin", "tint": tint}
                for i, tint in enumerate(SKIN_TINTS)]
    sprites += [{"name": n, "draw": "model", "mesh": "Sphere", "material": m} for n, m in BALLS]
    sprites += list(extra)
    return obj("Sprites", comps=[comp("SpriteSheet", sprites=sprites)])


def player():
    return obj("Player",
               obj("Camera", tag="MainCamera", pos=[93, 130, -185], euler=[18, -20, 0],
                   comps=[comp("Camera", fieldOfView=60, farClipPlane=3000)]),
               character_model("PlayerSkin", [result_layer("Player")]),
               obj("StepRayLower", pos=[0, -18, -8]),
               obj("StepRayUpper", pos=[0, -15, -8]),
               feet(PLAYER_START[1] - FLOOR_TOP),
               tag="Player", pos=PLAYER_START, euler=[0, 180, 0],
               comps=[comp("Rigidbody", mass=1, useGravity=True, freezeRotation=True),
                      comp("CapsuleCollider", radius=6, height=38, center=[0, 1, 0], direction=1),
                      runner_animator(["Alive:bool", "Reset:bool"]),
                      comp("LineRenderer", material="AimIdle", width=3),
                      comp("CharacterControl", sliderT=ref("Canvas/PlayScreen/Progress"),
                           healthBar=ref("Canvas/PlayScreen/Health"),
                           healthText=ref("Canvas/PlayScreen/Health/HealthText"),
                           sliderText=ref("Canvas/PlayScreen/ProgressText"),
                           warningImage=ref("Canvas/PlayScreen/Warning"),
                           rebornImage=ref("Canvas/PlayScreen/Reborn"),
                           playerModel=ref("Player"), camera=ref("Player/Camera"),
                           linemat="AimIdle", linemat2="AimActive", ParaNormalize=AIM_DIVISOR,
                           ball=ref("Ball"), ballBot=ref("Opponent/BallHolder")),
                      comp("MovingUp", stepRayLower=ref("Player/StepRayLower"),
                           stepRayUpper=ref("Player/StepRayUpper")),
                      comp("CharacterSkin", renderers=[ref("Player/Model")], skinColors=SKIN_TINTS)])


def aim_curve():
    return obj("AimCurve",
               obj("Point0", pos=[PLAYER_X, 150, FINISH_Z - 10]),
               # The bend lies just before the targets, where the view is widest, so the curve to any target
               # stays on screen; a drag's end x and y then land on the target block around x = 0.
               obj("Point1", pos=[TARGET_X, 260, TARGET_Z + 40]),
               obj("Point2", pos=[TARGET_X, STANDING_Y, TARGET_Z]),
               comps=[comp("BezierCurve", lineRenderer=ref("Player"), point0=ref("AimCurve/Point0"),
                           point1=ref("AimCurve/Point1"), point2=ref("AimCurve/Point2"), numPoints=50,
                           pointposX=-TARGET_X, pointposY=STANDING_Y)])


def ball():
    # Drawn at the size of its collider (5 across the unit sphere's radius 0.5, scaled by 10); a flash
    # marks where it strikes a target.
    return obj("Ball", obj("Trail", comps=[comp("LineRenderer", material="AimActive", width=4,
                                                  color=[1, 1, 1, 0.5])]),
               pos=[PLAYER_X, 150, FINISH_Z - 10], scale=[10, 10, 10],
               comps=[comp("MeshRenderer", mesh="Sphere", material="Ball"),
                      comp("SphereCollider", radius=0.5),
                      # Light, so the push after its flight carries it on past the targets (where it
                      # comes to rest below them) instead of leaving it among them.
                      rigidbody(mass=0.2, gravity=True, drag=1),
                      comp("ContactFlash", flash=ref("HitFlash"), tags=["Obstacle", "MobileObstacle", "HangingObstacle"]),
                      comp("Trail", line=ref("Ball/Trail")),
                      comp("Shooting", sliderT=ref("Canvas/PlayScreen/Progress"),
                           sliderText=ref("Canvas/PlayScreen/ProgressText"), player=ref("Player/Model"),
                           ballsText=ref("Canvas/PlayScreen/BallsText"), hitsText=ref("Canvas/PlayScreen/HitsText")),
                      comp("HitBall")])


def hit_flash():
    return obj("HitFlash", active=False, comps=[comp("MeshRenderer", mesh="Sphere", material="AimActive")])


def opponent():
    return obj("Opponent", character_model("OpponentSkin"), obj("BallHolder", pos=[-36.28571, 0.4000015, 0]),
               feet(BOT_START[1] - FLOOR_TOP, BOT_BODY_X),
               pos=BOT_START, euler=[0, 180, 0],
               comps=[comp("Rigidbody", mass=1, useGravity=True, freezeRotation=True),
                      comp("CapsuleCollider", radius=6, height=38, center=[BOT_BODY_X, -2, 0], direction=1),
                      runner_animator(),
                      comp("BotControl", playerModel=ref("Opponent"))])


def thrower():
    return obj("Thrower", character_model("ThrowerSkin"),
               obj("ThrowerCamera", pos=[80, 240, -408], euler=[18, -10, 0], comps=[comp("Camera", fieldOfView=60)]),
               pos=THROWER_START, euler=[0, 180, 0],
               comps=[comp("Rigidbody", mass=1, useGravity=False, freezeRotation=True),
                      comp("CapsuleCollider", radius=6, height=38, center=[0, 1, 0], direction=1),
                      runner_animator(),
                      comp("LineRenderer", material="AimIdle", width=3),
                      comp("CharacterControlBOT", speedrun=9, camera=ref("Thrower/ThrowerCamera"),
                           ball=ref("ThrowerBall"), ParaNormalize=AIM_DIVISOR)])


def thrower_curve():
    """The opponent's aim curve: from its thrower's lane to the opponent's own row of targets, where a
    release without a drag ends it (the drag bends it as the player's drag bends the player's)."""
    rest = BOT_SHOT_X - 30  # the end of the curve with no drag: difference.x is -100 / 4
    return obj("ThrowerCurve",
               obj("Point0", pos=[THROWER_X, 150, FINISH_Z - 40]),
               obj("Point1", pos=[THROWER_X - 55, 260, (FINISH_Z + BOT_TARGET_Z) / 2]),
               obj("Point2", pos=[rest, BOT_SHOT_Y + 10, BOT_TARGET_Z]),
               comps=[comp("BezierCurveBOT", point0=ref("ThrowerCurve/Point0"), point1=ref("ThrowerCurve/Point1"),
                           point2=ref("ThrowerCurve/Point2"), pointposX=-rest + 125, pointposY=BOT_SHOT_Y + 10)])


def thrower_balls():
    return [obj("ThrowerBall", active=False, pos=[THROWER_X, 150, FINISH_Z - 40], scale=[10, 10, 10],
                comps=[comp("MeshRenderer", mesh="Sphere", material="BotBall"), comp("SphereCollider", radius=0.5),
                       rigidbody(mass=1)]),
            obj("BotShot", comps=[comp("BotShooting", botCharacter=ref("Thrower"), ball=ref("BotBall"))]),
            # Scaled up to its collider's size: a radius of 5, seen from afar.
            obj("BotBall", active=False, pos=[BOT_SHOT_X, BOT_SHOT_Y, FINISH_Z - 40], scale=[10, 10, 10],
                comps=[comp("MeshRenderer", mesh="Sphere", material="BotBall"), comp("SphereCollider", radius=0.5),
                       # The opponent's one shot ticks its icon once: the ball goes at its first strike,
                       # so bouncing on into other targets cannot tick past the icons.
                       comp("SceneEvent", otherTag="BotObstacle",
                            onContact=[bind("Canvas/PlayScreen/Tally", "EnemyUIController", "TickEnemy"),
                                       hide("BotBall")])])]


def figure_size():
    """A figure's body volume, which sets how tall it is drawn; a trigger, so nothing bumps into it."""
    return comp("CapsuleCollider", radius=6, height=38, direction=1, isTrigger=True)


def onlookers():
    """Fans beside the targets: two stand, and two walk a few steps along +x to a stop mark of their own,
    where they take a pose and stay (the walk has no way back)."""
    crowd = []
    # x, walking pose (0 walks), pose after the stop mark, and the stop mark's x for a walker.
    fans = [(-345, 0, 3, -315), (-285, 1, 1, None), (190, 2, 2, None), (215, 0, 1, 245)]
    for i, (x, winint, after, stop) in enumerate(fans):
        tag = "Win" if i % 2 == 0 else "Lose"
        crowd.append(obj(f"Fan{i}", character_model("Fan"), tag=tag, pos=[x, 119.6, TARGET_Z + 120], euler=[0, 90, 0],
                         comps=[onlooker_animator(),
                                comp("WinLoseAnim", winint=winint, winint2=after, loseint=i % 2, velocity=0.2,
                                     speedrun=2),
                                comp("CapsuleCollider", radius=6, height=38, direction=1),
                                comp("Rigidbody", useGravity=False, freezeRotation=True)]))
        if stop is not None:
            crowd.append(trigger(f"StopWin{i}", [stop, 120, TARGET_Z + 120], [10, 60, 40], "StopWin"))
    for i, x in enumerate([-360, -330, -300]):
        crowd.append(obj(f"Bench{i}", character_model("Fan"), tag="Sit" if i % 2 else "Stand",
                         pos=[x, 119.6, TARGET_Z - 80], comps=[bench_animator(), figure_size(),
                                                               comp("BenchAnim", standSpeed=6 + i)]))
    crowd.append(obj("Host", character_model("Host"), pos=[60, 119.6, FINISH_Z - 40], euler=[0, 200, 0],
                     comps=[host_animator(), figure_size(), comp("Vandu", vandunumber=2)]))
    crowd.append(obj("Flag", pos=[PLAYER_X, 170, FINISH_Z - 5],
                     comps=[comp("MeshRenderer", mesh="Cube", material="Finish"), comp("Rotator", rotationSpeed=45)]))
    return crowd


# --- the interface of the level scene ------------------------------------------------------------

def hide(path):
    return bind(path, "GameObject", "SetActive", False)


def show(path):
    return bind(path, "GameObject", "SetActive", True)


def sound(cue):
    return bind("Sound", "AudioClipScript", cue)


# Anchored to the middle of the screen's top edge: y counts down from it.
TOP = (0.5, 1)
# The wallet hangs from the top right corner, so on a wide screen it keeps to that corner instead of
# standing over the title in the middle.
TOP_RIGHT = (1, 1)


def stretched(element):
    """An element spread over its whole parent, as the screen-wide flashes are."""
    element["components"][0]["fields"].update(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])
    return element


# The advert banner's height at the bottom of the screen.
BANNER_HEIGHT = 150
BOTTOM = (0.5, 0)


def rival_marker():
    """The rival's figure riding the progress bar at its own progress, and a sign at the bottom edge,
    over the rival's side of the course, while the rival is behind the player and out of the picture."""
    return obj("Rival",
               image("Marker", 0, 850 - 960, 56, 56, "GlowCircle", color=[1, 1, 1, 0.9], anchor=TOP,
                     children=[image("Icon", 0, 0, 48, 48, "Rival")]),
               image("Behind", 230, BANNER_HEIGHT + 70, 420, 96, "Bar", color=[0.1, 0.1, 0.15, 0.7], anchor=BOTTOM,
                     active=False,
                     children=[image("Icon", -165, 0, 80, 80, "Rival"),
                               label("Text", 40, 0, "RIVAL BEHIND", size=40, w=320, h=96)]),
               comps=[comp("RivalMarker", player=ref("Player"), rival=ref("Opponent"),
                           bar=ref("Canvas/PlayScreen/Progress"), marker=ref("Canvas/PlayScreen/Rival/Marker"),
                           behindSign=ref("Canvas/PlayScreen/Rival/Behind"),
                           # A figure whose middle is just above the banner is still half hidden by it.
                           bottomMargin=BANNER_HEIGHT + 40)])


def play_screen():
    icons = [image(f"EnemyIcon{i}", -300 + 120 * i, 700, 90, 90, "EnemyBall", color=[0.8, 0.8, 0.85, 1]) for i in range(5)]
    icon_refs = [ref(f"Canvas/PlayScreen/Tally/EnemyIcon{i}") for i in range(5)]
    # One opponent races the player: its icon is shown with the play panel and ticked off when the
    # opponent's ball strikes one of its targets.
    # Every attempt starts with the play panel; the runner's figure goes back from the last round's
    # result to its run poses.
    tally_count = comp("SceneEvent",
                       onShown=[bind("Canvas/PlayScreen/Tally", "EnemyUIController", "SetTotalCount", 1),
                                bind("Player/Model", "Animator", "Rebind")])
    p = panel("PlayScreen",
                 # Narrow enough that the wallet's coin icon at the top right stays clear of its end.
                 # The counters keep to the top edge of the screen, whatever its height (TOP, y from the top).
                 slider("Progress", 0, 850 - 960, 540, 40, anchor=TOP),
                 label("ProgressText", 0, 800 - 960, "% 0", size=40, w=300, anchor=TOP),
                 label("LevelText", 0, 920 - 960, "1", size=56, anchor=TOP),
                 label("BallsText", -300, 760 - 960, "Balls : 0", size=48, w=400, anchor=TOP),
                 label("HitsText", 300, 760 - 960, "Hits : 0", size=48, w=400, anchor=TOP),
                 obj("Health", label("HealthText", 0, 0, "Health: % 100", size=40, w=420),
                     comps=[rect(0, 620 - 960, 420, 40, TOP),
                            comp("Slider", minValue=0.0, maxValue=1.0, value=1.0, fillColor=[0.9, 0.2, 0.25, 1])]),
                 rival_marker(),
                 obj("Tally", *icons, comps=[rect(0, -960, 10, 10, TOP),
                                             comp("EnemyUIController", baseIcon="EnemyBall", airIcon="EnemyAirBall",
                                                  tickIcon="EnemyTickCircle", enemysIcon=icon_refs,
                                                  enemysSprite=icon_refs)]),
                 # The two flashes over the whole screen, whatever its shape.
                 stretched(image("Warning", 0, 0, 0, 0, "Warning", color=[1, 0, 0, 0.35], active=False,
                                 extra=[comp("CanvasGroup", alpha=0.0)])),
                 stretched(image("Reborn", 0, 0, 0, 0, "Reborn", color=[1, 1, 1, 0.4], active=False)),
                 active=False, color=(0, 0, 0, 0))
    p["components"].append(tally_count)
    return p


def win_screen():
    # Kept within 1200 of the canvas's height, so on a landscape screen (1440 tall) the last button
    # stays above the advert banner.
    return panel("WinScreen",
                 label("Title", 0, 560, "LEVEL COMPLETE", size=96),
                 image("StarAnim", 0, 370, 240, 240, "StarCoin"),
                 image("StarFX", 0, 370, 340, 340, "GlowCircle", color=[1, 0.9, 0.3, 0.35]),
                 label("Amount", 0, 180, "50", size=110),
                 # The coin panel: shown by the claim, it carries the amount being paid while it counts.
                 obj("CoinPanel", image("Icon", -110, 0, 64, 64, "Coin"),
                     label("Gained", 30, 0, "", size=64, w=240, color=(1, 0.85, 0.3, 1)),
                     active=False, comps=[rect(0, 75, 400, 90)]),
                 obj("GiftBar",
                     image("Back", 0, 0, 700, 60, "Bar", color=[0.15, 0.15, 0.2, 1]),
                     image("Fill", 0, 0, 700, 60, "Bar", color=[1, 0.75, 0.2, 1], fill=0.0, filled=True),
                     label("Percent", 0, 0, "%0", size=44),
                     image("CloseBox", 420, 0, 110, 110, "GiftChestClosed"),
                     image("OpenBox", 420, 0, 110, 110, "GiftChestOpen", active=False,
                           children=[image("Key", -20, -95, 56, 56, "Key"),
                                     label("Gift", 35, -95, "", size=44, w=100)]),
                     comps=[rect(0, -30, 700, 60)]),
                 button("Claim", 0, -200, 520, 140, "CLAIM",
                        # The claim withdraws the doubling offer: the reward it would double is paid.
                        [bind("Canvas/WinScreen", "WinCoinScript", "Gain"), hide("Canvas/WinScreen/Claim"),
                         hide("Canvas/WinScreen/AdDouble"), show("Canvas/WinScreen/CoinPanel"),
                         sound("ButtonClip")]),
                 button("AdDouble", 0, -350, 520, 130, "x2 COINS",
                        [bind("Ads", "GoogleAdMobController", "ShowRewardedAd"), hide("Canvas/WinScreen/AdDouble")],
                        color=(0.95, 0.55, 0.1, 1)),
                 button("Continue", 0, -495, 520, 140, "CONTINUE",
                        [bind("Canvas", "UIManager", "NextScene"), hide("Canvas/WinScreen/Continue"),
                         sound("ButtonClip")],
                        color=(0.25, 0.75, 0.35, 1)))


def lose_screen(name, ad_name, title):
    return panel(name,
                 label("Title", 0, 500, title, size=96),
                 button(ad_name, 0, 0, 560, 150, "REVIVE" if name == "LoseScreen" else "+3 BALLS",
                        [bind("Ads", "GoogleAdMobController", "ShowRewardedAd"), hide(f"Canvas/{name}/{ad_name}")],
                        color=(0.95, 0.55, 0.1, 1)),
                 button("Replay", 0, -250, 520, 140, "REPLAY",
                        [bind("Canvas", "UIManager", "Replay"), sound("ButtonClip")]))


def chest_screen():
    chests = []
    for i in range(9):
        x, y = -300 + 300 * (i % 3), 400 - 300 * (i // 3)
        chests.append(button(f"Chest{i}", x, y, 240, 240, "",
                             [bind("Canvas/ChestScreen", "ChestUI", "GetCoin",
                                   ref(f"Canvas/ChestScreen/Chest{i}/Amount")),
                              bind(f"Canvas/ChestScreen/Chest{i}", "Button", "SetInteractable", False),
                              show(f"Canvas/ChestScreen/Chest{i}/Amount"), sound("ChestClip")],
                             color=(0.75, 0.5, 0.25, 1)))
        chests[-1]["components"][1]["fields"]["sprite"] = "Chest"
        chests[-1]["children"].append(label("Amount", 0, 0, "0", size=64, active=False))
    keys = [image(f"Key{i}", -120 + 120 * i, 640, 90, 90, "Key") for i in range(3)]
    screen = panel("ChestScreen",
                   label("Title", 0, 770, "A CHEST FOR EVERY KEY", size=72),
                   label("Hint", 0, -400, "WIN A LEVEL: +1 KEY", size=44, color=(1, 1, 1, 0.8)),
                   *keys, *chests,
                   # The star sits beside the haul, never over it: the haul counts down under it.
                   image("Star", -230, -560, 150, 150, "StarCoin", active=False),
                   label("Haul", 0, -560, "0", size=80, w=300),
                   button("Leave", 0, -760, 520, 140, "CONTINUE",
                          [bind("Canvas/ChestScreen", "ChestUI", "ChestReset")], active=False,
                          color=(0.25, 0.75, 0.35, 1)), color=(0, 0, 0, 0.7))
    screen["components"].append(
        comp("ChestUI", contBtn=ref("Canvas/ChestScreen/Leave"),
             coinQuantities=[ref(f"Canvas/ChestScreen/Chest{i}/Amount") for i in range(9)],
             starImg=ref("Canvas/ChestScreen/Star"), winCoinTx=ref("Canvas/ChestScreen/Haul"),
             totCoinTx=ref("Canvas/TopBar/Coins"), keyList=[ref(f"Canvas/ChestScreen/Key{i}") for i in range(3)]))
    return screen


def canvas():
    win = win_screen()
    win["components"].append(comp("WinCoinScript", gainedCoin=ref("Canvas/WinScreen/Amount"),
                                  totCoinTx=ref("Canvas/TopBar/Coins"),
                                  amount=ref("Canvas/WinScreen/CoinPanel/Gained")))
    # Every showing of the win panel offers a fresh claim; the last one's coin panel is put away.
    win["components"].append(comp("SceneEvent", onShown=[show("Canvas/WinScreen/Claim"),
                                                         hide("Canvas/WinScreen/CoinPanel")]))
    ui = comp("UIManager", levelNo=ref("Canvas/PlayScreen/LevelText"),
              startScreen=ref("Canvas/StartScreen"), playScreen=ref("Canvas/PlayScreen"),
              winScreen=ref("Canvas/WinScreen"), loseScreen=ref("Canvas/LoseScreen"),
              loseScreen2=ref("Canvas/LoseScreen2"), chestScreen=ref("Canvas/ChestScreen"),
              levelScreen=ref("Canvas/LevelScreen"), playShootScreen=ref("Canvas/PlayShootScreen"),
              loadingScreen=ref("Canvas/LoadingScreen"), totalCoinText=ref("Canvas/TopBar/Coins"),
              starAnim=ref("Canvas/WinScreen/StarAnim"), starFX=ref("Canvas/WinScreen/StarFX"),
              contBut=ref("Canvas/WinScreen/Continue"), adButton1=ref("Canvas/LoseScreen/AdRevive"),
              adButton2=ref("Canvas/LoseScreen2/AdBalls"), adButton3=ref("Canvas/WinScreen/AdDouble"))
    start = panel("StartScreen",
                  label("Title", 0, 560, "RUNTOSS", size=150),
                  label("Hint", 0, 300, "HOLD TO RUN - DRAG TO THROW", size=48),
                  # The buttons stay above the runners, who stand low on the screen.
                  button("Start", 0, 150, 600, 170, "TAP TO PLAY",
                         [bind("Canvas", "UIManager", "PlayGameUI"), hide("Ball"), sound("ButtonClip")],
                         color=(0.25, 0.75, 0.35, 1)),
                  button("Chests", -260, -60, 400, 130, "CHESTS", [bind("Canvas", "UIManager", "ChestGameUI")],
                         color=(0.6, 0.4, 0.2, 1)),
                  button("Levels", 260, -60, 400, 130, "LEVEL", [bind("Canvas", "UIManager", "LevelGameUI")]),
                  active=True, color=(0, 0, 0, 0.25))
    level = panel("LevelScreen",
                  label("Title", 0, 400, "NEXT LEVEL", size=96),
                  button("Play", 0, -200, 560, 150, "PLAY", [bind("Canvas", "UIManager", "PlayGameUI"), hide("Ball")],
                         color=(0.25, 0.75, 0.35, 1)))
    loading = panel("LoadingScreen", label("Title", 0, 0, "LOADING", size=96), color=(0.1, 0.1, 0.15, 1))
    top = obj("TopBar", image("CoinIcon", 330, 880, 70, 70, "Coin"),
              label("Coins", 440, 880, "0", size=56, w=200), comps=[rect(-540, -960, 10, 10, TOP_RIGHT)])
    # The gift bar's keeper stays awake while the win panel is hidden: the winning hit reaches it.
    gift = obj("GiftBarKeeper", comps=[
        rect(0, -120, 720, 80), comp("Image", sprite="Panel", color=[0, 0, 0, 0]),
        comp("BoxBar", Bar=ref("Canvas/WinScreen/GiftBar/Fill"), CloseBox=ref("Canvas/WinScreen/GiftBar/CloseBox"),
             OpenBox=ref("Canvas/WinScreen/GiftBar/OpenBox"), percentText=ref("Canvas/WinScreen/GiftBar/Percent"),
             backImage=ref("Canvas/WinScreen/GiftBar/Back"), frontImage=ref("Canvas/WinScreen/GiftBar/Fill"),
             giftText=ref("Canvas/WinScreen/GiftBar/OpenBox/Gift"), fill=0.0, lerpSpeed=2.0)])
    return obj("Canvas", gift, loading, start, play_screen(), win, lose_screen("LoseScreen", "AdRevive", "OUT OF HEALTH"),
               lose_screen("LoseScreen2", "AdBalls", "OUT OF BALLS"), chest_screen(), level,
               panel("PlayShootScreen", color=(0, 0, 0, 0)), top,
               comps=[comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5],
                           anchoredPosition=[0, 0], sizeDelta=[0, 0]), ui])


def game_objects():
    levels = [f"#level{n:02d}" for n in range(1, LEVEL_COUNT + 1)]
    return [
        obj("GameManager", comps=[comp("GameManager", levNo=ref("Canvas/PlayScreen/LevelText"), levels=levels),
                                  comp("gGameManager")]),
        obj("Sound", comps=[comp("AudioSource"),
                            comp("AudioClipScript", audioSource=ref("Sound"), buttonAudio="button", coinAudio="coin",
                                 winAudio="win", loseAudio="lose", startAudio="start", chestAudio="chest",
                                 switchAudio="switch", swimAudio="swim", runAudio="run", bumpAudio="bump",
                                 hitAudio="hit", awardScreen=ref("Canvas/ChestScreen/Star"),
                                 coinScreen=ref("Canvas/WinScreen/CoinPanel"))]),
        obj("Music", comps=[comp("AudioSource", clip="music", loop=True, volume=0.5),
                            comp("MusicSettings", audioData=ref("Music"))]),
        obj("Ads", comps=[comp("GoogleAdMobController"), comp("Analityc")]),
    ]


def level_scene():
    templates = {f"level{n:02d}": f"levels/level{n:02d}.json" for n in range(1, LEVEL_COUNT + 1)}
    objects = game_objects() + [canvas(), player(), aim_curve(), ball(), hit_flash(), opponent(),
                                thrower(), thrower_curve()]
    # The rival's marker on the play panel.
    rival = {"name": "Rival", "draw": "figure", "material": "OpponentSkin"}
    objects += thrower_balls() + onlookers() + [sprite_sheet([rival])]
    return {"scene": "gLevelScene", "templates": templates, "objects": objects}


# The loading bar fills at a fixed 0.08 a second and calls the level at 0.8. Its range is the
# scene's: from 0.68 the call comes 1.5 s after the first frame, while the bar is three quarters full,
# and the bar would be full at 2 s; the level's start panel shows a few frames after the call.
LOADING_SPAN = (0.68, 0.84)


def loading_scene():
    return {"scene": "Loading", "objects": [
        obj("Main Camera", tag="MainCamera", pos=[0, 1, -10], comps=[comp("Camera")]),
        obj("Canvas",
            label("Title", 0, 300, "RUNTOSS", size=150),
            slider("Progress", 0, -300, 800, 50, value=LOADING_SPAN[0], span=LOADING_SPAN),
            comps=[comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5],
                        anchoredPosition=[0, 0], sizeDelta=[0, 0]),
                   comp("LoadingSelf", sliderSelf=ref("Canvas/Progress")),
                   comp("LoadingBar", sliderSelf=ref("Canvas/Progress"))]),
    ]}


# The home scene's panels fit a frame 1080 wide and 1440 tall, the most a short landscape screen shows
# (its short side spans 1440 interface pixels), with every button at least 130 tall: some 46 px at
# 907 x 510. Titles hang from the top edge and the back buttons stand on the bottom one, so on a tall
# phone they move out to its edges and the rest stays in the middle.
TOP_EDGE, BOTTOM_EDGE = (0.5, 1.0), (0.5, 0.0)
HOME_BUTTON_H = 130


def shop_items(prefix, pictures, prices, with_use):
    items = []
    for i, picture in enumerate(pictures):
        x, y = -300 + 300 * (i % 3), 150 - 380 * (i // 3)
        kids = [image("Back", 0, 105, 170, 170, "Tile", color=(1, 1, 1, 0.18)), image("Picture", 0, 105, 150, 150, picture),
                label("Price", 0, 0, str(prices[i]), size=44, w=240, h=60)]
        kids.append(button("Buy", 0, -90, 220, HOME_BUTTON_H, "BUY", [bind(f"Canvas/{prefix}", "NewShopManager"
                                                                           if with_use else "ShopManager", "buy", i)],
                           size=48))
        if with_use:
            kids.append(button("Use", 0, -90, 220, HOME_BUTTON_H, "USE",
                               [bind(f"Canvas/{prefix}", "NewShopManager", "use", i)], size=48, active=False))
        items.append(obj(f"Item{i}", *kids, comps=[rect(x, y, 260, 360)]))
    return items


def shop_header(title):
    return [label("Title", 0, -110, title, size=110, anchor=TOP_EDGE),
            image("MainBack", 0, 455, 200, 200, "Tile", color=(1, 1, 1, 0.18))]


def back_button(panel_name):
    return button("Back", 0, 130, 400, HOME_BUTTON_H, "BACK", [show("Canvas/Home"), hide(f"Canvas/{panel_name}")],
                  anchor=BOTTOM_EDGE)


def home_panel():
    return panel("Home",
                 label("Title", 0, -200, "RUNTOSS", size=150, h=160, anchor=TOP_EDGE),
                 button("Play", 0, 100, 600, 170, "PLAY", [bind("Canvas", "SceneLink", "Load")],
                        color=(0.25, 0.75, 0.35, 1)),
                 button("ShopButton", -260, -200, 400, HOME_BUTTON_H + 10, "SHOP",
                        [show("Canvas/Shop"), hide("Canvas/Home")]),
                 button("SkinsButton", 260, -200, 400, HOME_BUTTON_H + 10, "SKINS",
                        [show("Canvas/Skins"), hide("Canvas/Home")]),
                 active=True, color=(0.1, 0.12, 0.2, 1))


def shop_panel():
    p = panel("Shop", *shop_header("SHOP"), image("Main", 0, 455, 180, 180, BALLS[0][0]),
              *shop_items("Shop", [n for n, _ in BALLS], [100, 150, 250], False),
              obj("Bought", label("Text", 0, 0, "BOUGHT!", size=80), active=False, comps=[rect(0, -230, 600, 120)]),
              back_button("Shop"))
    p["components"].append(comp(
        "ShopManager", mainCustomImage=ref("Canvas/Shop/Main"), boughtScreen=ref("Canvas/Shop/Bought"),
        totalCoin=ref("Canvas/TopBar/Coins"),
        priceText=ref("Canvas/Shop/Item0/Price"),
        priceTexts=[ref(f"Canvas/Shop/Item{i}/Price") for i in range(3)],
        customImages=[ref(f"Canvas/Shop/Item{i}/Picture") for i in range(3)],
        buyButtons=[ref(f"Canvas/Shop/Item{i}/Buy") for i in range(3)]))
    return p


def skins_panel():
    prices = [100, 200, 300, 400, 500, 750]
    p = panel("Skins", *shop_header("SKINS"), image("Main", 0, 455, 180, 180, "Skin0"),
              *shop_items("Skins", [f"Skin{i}" for i in range(6)], prices, True),
              back_button("Skins"))
    p["components"].append(comp(
        "NewShopManager", mainCustomImage=ref("Canvas/Skins/Main"), totalCoin=ref("Canvas/TopBar/Coins"),
        customImages=[ref(f"Canvas/Skins/Item{i}/Picture") for i in range(6)],
        buyButtons=[ref(f"Canvas/Skins/Item{i}/Buy") for i in range(6)],
        useButtons=[ref(f"Canvas/Skins/Item{i}/Use") for i in range(6)],
        priceTexts=[ref(f"Canvas/Skins/Item{i}/Price") for i in range(6)]))
    return p


def home_scene():
    top = obj("TopBar", image("CoinIcon", 330, 880, 70, 70, "Coin"), label("Coins", 440, 880, "0", size=56, w=200),
              comps=[rect(-540, -960, 10, 10, TOP_RIGHT)])
    return {"scene": "UIFullScene", "objects": [
        obj("Main Camera", tag="MainCamera", pos=[0, 1, -10], comps=[comp("Camera")]),
        obj("Canvas", home_panel(), shop_panel(), skins_panel(), top,
            comps=[comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5],
                        anchoredPosition=[0, 0], sizeDelta=[0, 0]),
                   comp("SceneLink", scene="gLevelScene")]),
        obj("Replay", comps=[comp("ReplayButton"), comp("NewBehaviourScript", screen=ref("Canvas/Home/Title"))]),
        sprite_sheet(),
    ]}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")
    os.makedirs(os.path.join(root, "scenes"), exist_ok=True)
    os.makedirs(os.path.join(root, "levels"), exist_ok=True)
    named = {}
    for file, scene in (("loading.json", loading_scene()), ("level.json", level_scene()),
                        ("home.json", home_scene())):
        write(os.path.join(root, "scenes", file), scene)
        named["scenes/" + file] = scene["scene"]
    for n in range(1, LEVEL_COUNT + 1):
        level = make_level(n)
        write(os.path.join(root, "levels", f"level{n:02d}.json"), level)
        named[f"levels/level{n:02d}.json"] = level["root"]["name"]
    write_sums(root, named)


if __name__ == "__main__":
    main()
