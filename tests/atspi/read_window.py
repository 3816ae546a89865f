#!/usr/bin/python3
# The window as a screen reader reads it over AT-SPI: each box a spin
# button with its value, range and step, labelled by its row's label; the
# axis numbers one group; and a value change announced for every step of
# an arrow, clicked with real X input.
#   read_window.py   (the program already running on $DISPLAY, the a11y bus up)
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

failures = []


def check(what, got, want):
    if got != want:
        failures.append(f"{what}: got {got!r}, expected {want!r}")


def find_app():
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "velmora":
                return app
        time.sleep(0.1)
    sys.exit("read_window: no application named velmora on the accessibility bus")


def nodes(node):
    yield node
    for child in node:
        if child is not None:
            yield from nodes(child)


def labels(node, relation):
    out = []
    for r in node.getRelationSet():
        if r.getRelationType() == relation:
            out += [r.getTarget(i).name for i in range(r.getNTargets())]
    return out


app = find_app()
everything = list(nodes(app))
by_name = {n.name: n for n in everything}

# name: (minimum, maximum, step, start value, label)
ordinal = "\u00ba"
boxes = {"Escala, en %": (10, 100, 5, 100, "Escala % :")}
for k in range(2, 8):
    boxes[f"Amplitud del {k}{ordinal} arm\u00f3nico, en %"] = (0, 100, 5, 0, f"{k}{ordinal} Arm\u00f3nico")
    boxes[f"Fase del {k}{ordinal} arm\u00f3nico, en grados"] = (-179, 180, 1, 0, f"{k}{ordinal} Arm\u00f3nico")

spins = [n for n in everything if n.getRole() == pyatspi.ROLE_SPIN_BUTTON]
check("spin buttons", sorted(n.name for n in spins), sorted(boxes))
for n in spins:
    if n.name not in boxes:
        continue
    minimum, maximum, step, start, label = boxes[n.name]
    value = n.queryValue()
    check(f"{n.name}: value", value.currentValue, start)
    check(f"{n.name}: minimum", value.minimumValue, minimum)
    check(f"{n.name}: maximum", value.maximumValue, maximum)
    check(f"{n.name}: step", value.minimumIncrement, step)
    check(f"{n.name}: labelled by", labels(n, pyatspi.RELATION_LABELLED_BY), [label])
    check(f"{n.name}: text", n.queryText().getText(0, -1), str(start))

for k in range(2, 8):
    row = by_name.get(f"{k}{ordinal} Arm\u00f3nico")
    check(f"row label {k}", row is not None, True)
    if row is not None:
        check(f"row label {k} labels", labels(row, pyatspi.RELATION_LABEL_FOR),
              [f"Amplitud del {k}{ordinal} arm\u00f3nico, en %", f"Fase del {k}{ordinal} arm\u00f3nico, en grados"])

axis = by_name.get("Eje vertical, de \u22121 a 1")
check("axis group", axis is not None, True)
if axis is not None:
    check("axis numbers", [c.name for c in axis],
          ["1", "0.8", "0.6", "0.4", "0.2", "0", "-0.2", "-0.4", "-0.6", "-0.8", "-1"])
    # None of them stands loose beside the group.
    numbers = {c.name for c in axis}
    check("numbers beside the group", [c.name for c in axis.parent if c is not None and c.name in numbers], [])

# Three clicks on the up arrow of the third harmonic's amplitude box.
box = by_name[f"Amplitud del 3{ordinal} arm\u00f3nico, en %"]
up = [c for c in box if c is not None and c.name == "Aumentar"][0]
extents = up.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
seen = []


def on_value(event):
    if event.source.name == box.name:
        seen.append(event.source.queryValue().currentValue)


pyatspi.Registry.registerEventListener(on_value, "object:property-change:accessible-value")
x, y = extents.x + extents.width // 2, extents.y + extents.height // 2
subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y)], check=True)
context = GLib.MainContext.default()
for _ in range(3):
    subprocess.run(["xdotool", "click", "1"], check=True)
    end = time.monotonic() + 0.5
    while time.monotonic() < end:
        context.iteration(False)
        time.sleep(0.01)
end = time.monotonic() + 3
while len(seen) < 3 and time.monotonic() < end:
    context.iteration(False)
    time.sleep(0.01)
check("value changes announced", seen, [5.0, 10.0, 15.0])

if failures:
    print("\n".join(failures), file=sys.stderr)
    sys.exit(1)
print(f"read_window: {len(spins)} spin buttons with value, range, step and label; "
      f"6 row labels; the axis group; {len(seen)} value changes announced")
