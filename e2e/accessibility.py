"""A desktop with the accessibility bus, as a screen reader's session has it: a private
D-Bus session bus, the AT-SPI bus on it, and the program started with accessibility on.
What the program exposes is read by atspi_probe.py, run by Debian's own Python, which
has the AT-SPI bindings, as a screen reader reads it."""

import json
import os
import subprocess

from desktop import Desktop, wait_for
from quilvern import Quilvern

PROBE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_probe.py")
SYSTEM_PYTHON = "/usr/bin/python3"
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


class AccessibleDesktop(Desktop):
    def start(self):
        super().start()
        self.bus = self.spawn_telling(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                       "--print-address={fd}"], "its address")
        self.spawn([BUS_LAUNCHER, "--launch-immediately"])
        wait_for(self._accessibility_bus_ready, "the accessibility bus")

    def environment(self, **extra):
        env = super().environment(**extra)
        if getattr(self, "bus", None):
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus
        return env

    def _accessibility_bus_ready(self):
        return subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], env=self.environment(), capture_output=True,
            timeout=5).returncode == 0


class AccessibleQuilvern(Quilvern):
    def __init__(self, desktop, root, **options):
        super().__init__(desktop, root, **options)
        self.environment["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"

    def probe(self, *command, timeout=20):
        """What a screen reader reads of the running program (see atspi_probe.py)."""
        result = subprocess.run([SYSTEM_PYTHON, PROBE, str(self.process.pid), *command],
                                env=self.desktop.environment(), capture_output=True, text=True,
                                timeout=timeout, check=True)
        return json.loads(result.stdout)

    def heard(self, action, seconds=2.0):
        """The changes the program tells of while `action` runs (see atspi_probe.py)."""
        listener = subprocess.Popen([SYSTEM_PYTHON, PROBE, str(self.process.pid), "listen",
                                     str(seconds)], env=self.desktop.environment(),
                                    stdout=subprocess.PIPE, text=True)
        try:
            assert listener.stdout.readline().strip() == "listening"
            action()
            output, _ = listener.communicate(timeout=seconds + 20)
        finally:
            if listener.poll() is None:
                listener.kill()
        return [tuple(event) for event in json.loads(output)]

    def tree(self):
        return self.probe("tree")

    def node(self, name):
        """The first showing object of that name in the tree."""
        for node in self.tree():
            if node["name"] == name:
                return node
        raise AssertionError(f"nothing named {name!r} is showing")
