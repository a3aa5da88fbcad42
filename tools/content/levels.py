"""The level templates: a course per lane toward -z, the finish lines and the throwing targets.

Lanes (world x): the player at -110, the opponent runner's body at -185 (its object, which the reset
places, stays on the line x = 144: the body is drawn and collides 329 units to the side, so the run
camera sees it beside the player), the opponent thrower at 400. The floor
top is at y = 100 everywhere; runners start near z = 150 and finish at z = -1200 (the thrower at
-1230, past its shot line at -1196). The targets stand around z = -1600, where the aim curve ends.
"""

import random

from scene_kit import box, comp, obj, rect, rigidbody, trigger

PLAYER_X, BOT_X, THROWER_X = -110.0, 144.0, 400.0
# Where the opponent runner's body runs: just outside the reach of the player's sliding obstacles,
# on the side of the run camera, which looks past the player's right shoulder.
BOT_LANE_X = -185.0
BOT_LANE_W = 26.0
# The opponent's shot: the line its ball flies along toward its targets.
BOT_SHOT_X, BOT_SHOT_Y, BOT_TARGET_Z = 0.0, 205.0, -1800.0
FLOOR_TOP = 100.0
START_Z, FINISH_Z, THROWER_FINISH_Z = 200.0, -1200.0, -1230.0
TARGET_Z = -1600.0
LANE_W = 70.0
# Obstacles float just above the floor, clear of the runners' soles, and meet their bodies.
OBSTACLE_BASE = FLOOR_TOP + 4


def floor(name, x, z0, z1, width=LANE_W, tag="Floor", material="Ground", top=FLOOR_TOP):
    length = z0 - z1
    return box(name, [x, top - 5, (z0 + z1) / 2], [width, 10, length], tag=tag, material=material)


def lane_floor(prefix, x, waters, z_end, depth, width=LANE_W):
    """Floor pieces between the water stretches, the water itself and its two triggers. `depth` is how
    far the water lies below the floor: what a runner of this lane sinks and rises in all."""
    parts, z = [], START_Z
    for i, (w0, w1) in enumerate(waters):
        parts.append(floor(f"{prefix}Floor{i}", x, z, w0, width=width))
        parts.append(floor(f"{prefix}Water{i}", x, w0, w1, width=width, tag="Water", material="Water",
                           top=FLOOR_TOP - depth))
        # A runner meets the zone with its sole already past the floor's edge, so the sink does not
        # push it into the floor (which would throw it forward).
        parts.append(trigger(f"{prefix}SwimIn{i}", [x, FLOOR_TOP + 20, w0 - 10], [width, 60, 4], "SwimIn"))
        parts.append(trigger(f"{prefix}SwimOut{i}", [x, FLOOR_TOP + 20, w1 + 2], [width, 60, 4], "SwimOut"))
        # A runner thrown back over the exit from the bank is in the water again: it meets this zone
        # behind the exit and swims. Going forward it meets this one while still swimming, which does
        # nothing.
        parts.append(trigger(f"{prefix}SwimBack{i}", [x, FLOOR_TOP + 20, w1 + 16], [width, 60, 4], "SwimIn"))
        z = w1
    parts.append(floor(f"{prefix}Floor{len(waters)}", x, z, z_end, width=width))
    return parts


def slider_block(name, x, z, tag, kind, speed, distance, height=40, depth=10, material="Obstacle", width=LANE_W):
    """A block that slides across the lane ("leftright" starts toward -x) or rises and sinks."""
    if kind in ("leftright", "rightleft"):
        # Start beside the lane so it sweeps right across it.
        side = 1 if kind == "leftright" else -1
        bx = x + side * (distance / 2)
        pos, size = [bx, OBSTACLE_BASE + height / 2, z], [20, height, depth]
    else:
        pos, size = [x, OBSTACLE_BASE + height / 2, z], [width, height, depth]
    return box(name, pos, size, tag=tag, material=material,
               extra=[comp("Animations", type=kind, speed=speed, distance=distance)],
               body=rigidbody(gravity=False, kinematic=True))


def bot_gate(name, z, speed):
    """A gate across the opponent runner's lane that rises and sinks. Its look-ahead ray runs on the
    line of the runner's object, so an invisible stop on that line moves with the gate."""
    gate = slider_block(name, BOT_LANE_X, z, None, "updown", speed, 60, material="Gate", width=BOT_LANE_W)
    # A child's position is in the gate's scaled units.
    stop = obj("RayStop", pos=[(BOT_X - BOT_LANE_X) / BOT_LANE_W, 0, 0], comps=[comp("BoxCollider", size=[1, 1, 1])])
    gate["children"] = [stop]
    return gate


def spinner(name, x, z, speed, tag="Engel"):
    """A long bar turning about y beside the lane: once a turn each end sweeps across it."""
    bar = box("Bar", [0, 0, 0], [110, 8, 8], tag=tag, material="Obstacle", body=rigidbody(gravity=False, kinematic=True))
    return obj(name, bar, pos=[x + 45, FLOOR_TOP + 12, z], comps=[comp("Rotator", rotationSpeed=speed)])


def swinging_arm(name, x, z, speed):
    """An arm on a post beside the lane that swings about y between pointing down the course (open)
    and across the lane (closed), and back; it sweeps only ahead of its post and never reaches the
    opponent's lane. The way is free while the arm is more than about 45 degrees open."""
    arm = box("Arm", [-35, 0, 0], [70, 30, 8], tag="Engel", material="Obstacle",
              body=rigidbody(gravity=False, kinematic=True))
    post = box("Post", [0, 0, 0], [8, 40, 8], material="Gate", solid=False)
    # At 270 degrees the arm points down the course; the swing goes up to 358, across the lane.
    return obj(name, arm, post, pos=[x + 50, OBSTACLE_BASE + 15, z], euler=[0, 270, 0],
               comps=[comp("Animations", type="rotatereversey", speed=speed, degree=88)])


def path_block(name, x, speed, laps=20):
    """A block that follows a path of waypoints round a loop at z 0 (the plane the path motion keeps
    to): across the lane at the runner's height, up beside it, back over the runners' heads and down
    on the far side, lap after lap; at the end of its path it stays up over the lane."""
    low, high = OBSTACLE_BASE + 20, OBSTACLE_BASE + 90
    loop = [[x - 50, low, 0], [x + 50, low, 0], [x + 50, high, 0], [x - 50, high, 0]]
    points = loop * laps + [[x, high, 0]]
    waypoints = [obj(f"{name}Point{i}", pos=p, comps=[rect(0, 0, 1, 1)]) for i, p in enumerate(points)]
    block = box(name, points[0], [20, 40, 10], tag="Engel", material="Obstacle",
                body=rigidbody(gravity=False, kinematic=True),
                extra=[comp("FollowThePath", waypoints=[f"@Level/{name}Point{i}" for i in range(len(points))],
                            moveSpeed=speed)])
    return waypoints + [block]


# The targets stand where the settled throwing camera looks, a narrow block around x = 0: every one of
# them, and the aim curve that reaches it, stays on screen from a 9 : 16 phone to a landscape window.
TARGET_X = 0.0
STAND_SLOTS = [-50.0, -20.0, 20.0, 50.0]  # standing targets, on the stand, clear of the middle where a tap aims
HANG_SLOTS = [-30.0, 30.0]                # hanging targets, above them
RAILS = [(-25.0, 30.0), (55.0, 30.0)]     # (start x, travel): each rail slides left and back on its own stretch
TARGET_GRAVITY_SCALE, TARGET_DRAG = 32.0, 0.3
STANDING_Y, MOVING_Y, HANGING_Y = FLOOR_TOP + 15, FLOOR_TOP + 60, FLOOR_TOP + 105


def target(kind, i, x, y, z):
    tag = {"o": "Obstacle", "m": "MobileObstacle", "h": "HangingObstacle"}[kind]
    # A struck target is pushed along its own right axis (hanging ones backward): turned a quarter, the
    # standing and moving ones fly away from the camera too, off the back of the stand and clear of
    # their neighbours. The world is big (a runner stands 38 units tall), so a target falls at many
    # times the world's gravity, with little drag: a struck hanging one flies back and comes down on the
    # ground below the stand, some 150 units, in about a second, and a standing one arcs off the stand.
    body = rigidbody(mass=1, gravity=(kind == "o"), drag=TARGET_DRAG, gravity_scale=TARGET_GRAVITY_SCALE)
    euler = [0, 90, 0] if kind != "h" else None
    return box(f"Target{i}", [x, y, z], [16, 30, 16], tag=tag, material="Target", body=body, euler=euler)


def targets(kinds, rng):
    """`kinds` is a string of target kinds: o standing, m on a moving rail, h hanging."""
    # A narrow stand: a ball that flies past drops behind it, below the targets, rather than coming to
    # rest among them.
    parts = [box("TargetStand", [TARGET_X, FLOOR_TOP - 5, TARGET_Z], [170, 10, 24], tag="Floor", material="Stand"),
             # Where struck targets come to rest, in sight below the stand.
             box("TargetGround", [TARGET_X, FLOOR_TOP - 60, TARGET_Z - 120], [700, 10, 400], material="Ground")]
    stand = sorted(rng.sample(STAND_SLOTS, kinds.count("o")))
    hang = sorted(rng.sample(HANG_SLOTS, kinds.count("h")))
    rails = rng.sample(RAILS, kinds.count("m"))
    for i, kind in enumerate(kinds):
        if kind == "o":
            parts.append(target("o", i, TARGET_X + stand.pop(0), STANDING_Y, TARGET_Z))
        elif kind == "h":
            x = TARGET_X + hang.pop(0)
            parts.append(box(f"Rope{i}", [x, HANGING_Y + 45, TARGET_Z], [2, 60, 2], material="Rope", solid=False))
            parts.append(target("h", i, x, HANGING_Y, TARGET_Z))
        else:
            x, travel = rails.pop(0)
            rail = obj(f"Rail{i}", pos=[TARGET_X + x, MOVING_Y - 13, TARGET_Z],
                       comps=[comp("Animations", type="leftright", speed=2 + len(rails), distance=travel)])
            rail["children"] = [target("m", i, 0, 13, 0)]
            parts.append(rail)
    return parts


def bot_targets(count=5):
    """The opponent's row of targets on a tower behind the player's, high enough that its shot flies
    over the player's targets: the run camera and the throwing view both see the shot and its strike.
    The shot flies at the fourth target along -z, on its line."""
    stand_top = BOT_SHOT_Y - 15
    row = [box(f"BotTarget{i}", [BOT_SHOT_X + 30 * (i - 3), stand_top + 15, BOT_TARGET_Z], [16, 30, 16],
               tag="BotObstacle", material="RivalPurple", body=rigidbody(mass=1)) for i in range(count)]
    tower = box("BotStand", [BOT_SHOT_X - 30, (FLOOR_TOP + stand_top) / 2, BOT_TARGET_Z], [160, stand_top - FLOOR_TOP, 24],
                tag="Floor", material="Stone")
    return row + [tower]


# Difficulty rises over the first twenty: more obstacles, quicker, water and platforms, more targets.
def level_plan(n):
    rng = random.Random(1000 + n)
    engels = min(2 + n // 2, 9)
    waters = [] if n < 3 else [(-300.0, -420.0)] if n < 9 else [(-250.0, -360.0), (-760.0, -880.0)]
    platforms = 0 if n < 6 else 1 if n < 14 else 2
    kinds = "o" * min(1 + n // 3, 4)
    if n >= 4:
        kinds += "m" * (1 + (n >= 12))
    if n >= 7:
        kinds += "h" * (1 + (n >= 16))
    speed = 5 + min(n, 20) * 0.25
    return rng, engels, waters, platforms, kinds[:7], speed


def free_spots(waters, count, rng, lo=-80.0, hi=-1120.0, gap=90.0, avoid=(), room=150.0):
    """Course positions for obstacles that keep clear of the water, of one another and, by `room`, of
    the places in `avoid`."""
    spots, tries = [], 0
    while len(spots) < count and tries < 5000:
        tries += 1
        z = rng.uniform(hi, lo)
        if any(w1 - 40 <= z <= w0 + 40 for w0, w1 in waters):
            continue
        if all(abs(z - s) >= gap for s in spots) and all(abs(z - a) >= room for a in avoid):
            spots.append(z)
    return sorted(spots, reverse=True)


def make_level(n):
    rng, engels, waters, platforms, kinds, speed = level_plan(n)
    parts = []
    # The player sinks 5 and rises 8 at the swim zones, the opponent runner sinks 3 and rises 5.
    parts += lane_floor("", PLAYER_X, waters, FINISH_Z - 60, depth=8)
    parts += lane_floor("Bot", BOT_LANE_X, waters, FINISH_Z - 60, depth=5, width=BOT_LANE_W)
    parts.append(floor("ThrowerFloor", THROWER_X, START_Z, THROWER_FINISH_Z - 60))
    parts.append(trigger("Finish", [PLAYER_X, FLOOR_TOP + 30, FINISH_Z], [240, 100, 6], "Finish"))
    parts.append(trigger("BotFinish", [BOT_LANE_X, FLOOR_TOP + 30, FINISH_Z], [BOT_LANE_W, 100, 6], "Finish"))
    parts.append(trigger("ThrowerFinish", [THROWER_X, FLOOR_TOP + 30, THROWER_FINISH_Z], [120, 100, 6], "Finish"))

    # From the sixth level on: a spinning bar, a swinging arm and a block on a path, each with room
    # before it to wait in until its motion opens the way.
    turning = []
    if n >= 6:
        turning = free_spots([(w0 + 40, w1 - 40) for w0, w1 in waters], 2, random.Random(2000 + n), lo=-150.0,
                             hi=-1080.0, gap=300.0)
        spin_at, swing_at = turning
        parts.append(spinner("Spinner", PLAYER_X, spin_at, min(40 + 3 * n, 90)))
        parts.append(swinging_arm("Swing", PLAYER_X, swing_at, 8 + n * 0.25))
        parts += path_block("PathBlock", PLAYER_X, 60 + 2 * n)
    spots = free_spots(waters, engels + platforms, rng, avoid=turning)
    kinds_cycle = ["leftright", "rightleft", "updown"]
    for i, z in enumerate(spots):
        if i < platforms * 2 and i % 2 == 1:
            parts.append(slider_block(f"Platform{i}", PLAYER_X, z, "Platform", "leftright", speed * 0.8, 110,
                                      height=20, depth=30, material="Platform"))
            continue
        style = kinds_cycle[(i + n) % 3] if n >= 2 else kinds_cycle[i % 2]
        dist = 90 if style == "updown" else 110
        parts.append(slider_block(f"Engel{i}", PLAYER_X, z, "Engel", style, speed, dist))
    # The opponent runner waits at gates of its own.
    for i, z in enumerate(free_spots(waters, 2 + n // 6, random.Random(n), gap=200)):
        parts.append(bot_gate(f"BotGate{i}", z, speed))

    parts += targets(kinds, rng)
    parts += bot_targets()
    return {"root": obj("Level", *parts, tag="Level")}
