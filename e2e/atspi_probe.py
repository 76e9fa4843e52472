"""Reads the program's accessibility tree over the AT-SPI bus, as a screen reader does,
and prints what it found as JSON. Run by Debian's own Python, which has the AT-SPI
bindings: atspi_probe.py PID COMMAND [NAME]

  tree               every showing object: name, role, states, actions, value, text,
                     the labels it is labelled by
  text-at-end NAME   the word at the end of the named text, as Orca asks on Ctrl+Right
  press NAME         the named object's first action
  focused            the object that has the focus
  listen SECONDS     the changes told meanwhile: descriptions, values, texts, focus"""

import json
import sys

import pyatspi


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    raise SystemExit(f"no application with pid {pid} on the bus")


def showing(node):
    for child in node:
        if child is not None and child.getState().contains(pyatspi.STATE_SHOWING):
            yield child
            yield from showing(child)


def described(node):
    states = [pyatspi.stateToString(s) for s in node.getState().getStates()]
    entry = {"name": node.name, "role": node.getRoleName(), "states": states, "actions": [],
             "description": node.description}
    try:
        action = node.queryAction()
        entry["actions"] = [action.getName(i) for i in range(action.nActions)]
    except NotImplementedError:
        pass
    try:
        entry["value"] = node.queryValue().currentValue
    except NotImplementedError:
        pass
    labels = [target.name for relation in node.getRelationSet()
              if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
              for target in (relation.getTarget(i) for i in range(relation.getNTargets()))]
    if labels:
        entry["labelled_by"] = labels
    try:
        text = node.queryText()
        entry["text"] = text.getText(0, -1)
    except NotImplementedError:
        pass
    return entry


def named(app, name):
    for node in showing(app):
        if node.name == name:
            return node
    raise SystemExit(f"nothing named {name!r} is showing")


def listen(app, seconds):
    """The changes the program tells of for that long, in order, as (event, name of the
    object, what it says now)."""
    from gi.repository import GLib
    heard = []
    pid = app.get_process_id()

    def hear(event):
        try:
            if event.source.get_process_id() != pid:
                return
            said = event.source.description if "description" in event.type else None
            if "text-changed" in event.type:
                said = event.any_data
            if "value" in event.type:
                said = event.source.queryValue().currentValue
            heard.append([str(event.type), event.source.name, said])
        except Exception:  # an object gone meanwhile says nothing
            pass
    kinds = ["object:property-change:accessible-description",
             "object:property-change:accessible-value", "object:text-changed",
             "object:text-selection-changed", "object:state-changed:focused", "focus:"]
    pyatspi.Registry.registerEventListener(hear, *kinds)
    print("listening", flush=True)
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    pyatspi.Registry.start()
    return heard


def main():
    pid, command = int(sys.argv[1]), sys.argv[2]
    app = application(pid)
    if command == "tree":
        result = [described(app)] + [described(node) for node in showing(app)]
    elif command == "text-at-end":
        text = named(app, sys.argv[3]).queryText()
        word, start, end = text.getTextAtOffset(text.characterCount,
                                                pyatspi.TEXT_BOUNDARY_WORD_START)
        result = {"word": word, "start": start, "end": end, "count": text.characterCount}
    elif command == "press":
        named(app, sys.argv[3]).queryAction().doAction(0)
        result = "pressed"
    elif command == "listen":
        result = listen(app, float(sys.argv[3]))
    elif command == "focused":
        result = [described(node) for node in showing(app)
                  if node.getState().contains(pyatspi.STATE_FOCUSED)]
    else:
        raise SystemExit(f"unknown command {command}")
    print(json.dumps(result))


if __name__ == "__main__":
    main()
