"""Small builders for scene and level files: objects, components, UI elements and buttons.

Every builder returns plain dicts in the scene file format that src/content/scene_loader.h reads, so
the generated files can be read and edited by hand as well.
"""

import json
import os
import struct


def obj(name, *children, tag=None, active=True, pos=None, euler=None, scale=None, comps=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if pos is not None:
        o["position"] = [round(v, 4) for v in pos]
    if euler is not None:
        o["euler"] = list(euler)
    if scale is not None:
        o["scale"] = list(scale)
    if comps:
        o["components"] = comps
    kids = [c for c in children if c]
    if kids:
        o["children"] = kids
    return o


def comp(cls, **fields):
    c = {"class": cls}
    if fields:
        c["fields"] = fields
    return c


def ref(path):
    return "@" + path


# --- 3D pieces ---------------------------------------------------------------------------------

def box(name, pos, size, tag=None, material="Ground", trigger=False, solid=True, extra=None, body=None,
        active=True, euler=None, children=()):
    """A visible box whose collider matches its scale (the mesh is a unit cube)."""
    comps = [comp("MeshRenderer", mesh="Cube", material=material)]
    if solid or trigger:
        comps.append(comp("BoxCollider", size=[1, 1, 1], isTrigger=trigger))
    if body:
        comps.append(body)
    comps += extra or []
    return obj(name, *children, tag=tag, pos=pos, scale=size, euler=euler, comps=comps, active=active)


def trigger(name, pos, size, tag):
    """An invisible marker volume (a finish line, a swim zone): it tells of what enters it, and the
    runners' look-ahead rays pass through it."""
    return obj(name, tag=tag, pos=pos, scale=size,
               comps=[comp("BoxCollider", size=[1, 1, 1], isTrigger=True, ignoreRaycast=True)])


def rigidbody(mass=1.0, gravity=True, kinematic=False, freeze=False, drag=0.0, gravity_scale=None):
    fields = dict(mass=mass, useGravity=gravity, isKinematic=kinematic, freezeRotation=freeze, drag=drag)
    if gravity_scale is not None:
        fields["gravityScale"] = gravity_scale
    return comp("Rigidbody", **fields)


# --- UI pieces ---------------------------------------------------------------------------------

def rect(x, y, w, h, anchor=(0.5, 0.5)):
    """A rectangle centred on (x, y) pixels from its anchor on the 1080 x 1920 canvas."""
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor), pivot=[0.5, 0.5],
                anchoredPosition=[x, y], sizeDelta=[w, h])


def panel(name, *children, active=False, color=(0, 0, 0, 0.55), tag=None):
    return obj(name, *children, active=active, tag=tag,
               comps=[comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5],
                           anchoredPosition=[0, 0], sizeDelta=[0, 0]),
                      comp("Image", sprite="Panel", color=list(color))])


def label(name, x, y, text, size=64, w=900, h=110, color=(1, 1, 1, 1), anchor=(0.5, 0.5), active=True):
    return obj(name, active=active,
               comps=[rect(x, y, w, h, anchor), comp("Text", text=text, fontSize=size, color=list(color))])


def image(name, x, y, w, h, sprite, color=(1, 1, 1, 1), fill=1.0, anchor=(0.5, 0.5), active=True, extra=None,
          children=(), filled=False):
    """A `filled` image shows only the `fill` share of the picture, as a bar does."""
    picture = comp("Image", sprite=sprite, color=list(color), fillAmount=fill)
    if filled:
        picture["fields"]["type"] = 1  # Filled
    return obj(name, *children, active=active, comps=[rect(x, y, w, h, anchor), picture] + (extra or []))


def slider(name, x, y, w, h, value=0.0, color=(0.3, 0.85, 0.35, 1), anchor=(0.5, 0.5), span=(0.0, 1.0)):
    return obj(name, comps=[rect(x, y, w, h, anchor),
                            comp("Slider", minValue=span[0], maxValue=span[1], value=value, fillColor=list(color))])


def bind(target, cls, op, arg=None):
    b = {"target": ref(target), "class": cls, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def button(name, x, y, w, h, caption, bindings, color=(0.2, 0.6, 1.0, 1), size=60, active=True,
           anchor=(0.5, 0.5), extra=None):
    return obj(name, label("Label", 0, 0, caption, size=size, w=w, h=h), active=active,
               comps=[rect(x, y, w, h, anchor), comp("Image", sprite="Button", color=list(color)),
                      comp("Button", interactable=True, onClick=bindings)] + (extra or []))


def text_sum(data):
    """The game's sum of a file's bytes (src/platform/core/text_sum.h): from the length, each
    little-endian word of eight bytes, the last filled up with zeros, xored in, multiplied by an odd
    constant and its high half xored into its low one."""
    mix, mask = 0x9E3779B97F4A7C15, (1 << 64) - 1
    total = len(data)
    for (word,) in struct.iter_unpack("<Q", data + b"\0" * (-len(data) % 8)):
        total = ((total ^ word) * mix) & mask
        total ^= total >> 31
    return total


def write_sums(root, named):
    """Lists each file of `named` (its path inside `root` to the name its file gives) with its length
    and sum, so the game takes a file that is exactly as written here as checked."""
    sums = {}
    for path, name in named.items():
        with open(os.path.join(root, path), "rb") as f:
            data = f.read()
        sums[path] = {"bytes": len(data), "sum": "%016x" % text_sum(data), "name": name}
    write(os.path.join(root, "sums.json"), sums)


def write(path, doc):
    # Without indentation or blanks: the game reads and checks every scene and level file each time it
    # starts, and the laid-out text was half white space. `python3 -m json.tool FILE` lays one out.
    with open(path, "w") as f:
        json.dump(doc, f, separators=(",", ":"))
        f.write("\n")


# --- animators ---------------------------------------------------------------------------------

def param(entry):
    name, kind = entry.split(":")
    return {"name": name, "type": kind}


def when(name, test, value=None):
    c = {"parameter": name, "test": test}
    if value is not None:
        c["value"] = value
    return c


def animator(params, states, transitions):
    return comp("Animator", parameters=[param(p) for p in params], states=states, transitions=transitions)


def runner_animator(extra=()):
    """Idle, a run shaded by its speed, and the poses the bools ask for (the first that holds wins)."""
    flags = [("Lose", "lose"), ("Win", "win"), ("Finish", "throw"), ("Bump", "bump"), ("Swim", "swim")]
    params = ["Velocity:float"] + [f + ":bool" for f, _ in flags] + list(extra)
    states = [{"name": "Idle", "pose": "idle"}, {"name": "Run", "pose": "run", "blend": "Velocity"}]
    states += [{"name": f, "pose": pose} for f, pose in flags]
    # A pose is entered only while no pose before it in the list is asked for, so two flags that hold
    # at once (a losing hit sets "Lose" and "Bump") show the first one and stay on it.
    transitions = [{"from": "Any", "to": f, "when": [when(f, "true")] + [when(g, "false") for g, _ in flags[:i]]}
                   for i, (f, _) in enumerate(flags)]
    transitions += [{"from": f, "to": "Idle", "when": [when(f, "false")]} for f, _ in flags]
    transitions += [{"from": "Idle", "to": "Run", "when": [when("Velocity", "greater", 0.01)]},
                    {"from": "Run", "to": "Idle", "when": [when("Velocity", "less", 0.01)]}]
    return animator(params, states, transitions)
