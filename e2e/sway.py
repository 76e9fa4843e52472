"""A Wayland compositor that implements xdg-activation, for what Weston cannot show:
whether a window comes forward with a launcher's token. Sway runs headless, as another
user when the tests run as root (it refuses to run as root), with `focus_on_window_activation focus`, so that a
valid token gives the focus; its IPC says which window has it. The program runs as the
same user and reaches it through the socket's full path."""

import glob
import json
import os
import subprocess

from desktop import Desktop, wait_for
from quilvern import PROGRAM, Quilvern, QuilvernTest, as_user

# Sway will not run as root: as root, the tests run it and the program as this user.
USER_ID = 4322 if os.geteuid() == 0 else None
TOKEN_HELPER = os.path.join(os.path.dirname(PROGRAM), "e2e", "activation_token")
SWAY_CONFIG = "focus_on_window_activation focus\n"


class SwayDesktop(Desktop):
    """No X display: sway alone, with its runtime folder beside the test's home."""

    def start(self):
        root = os.path.dirname(self.home)
        os.chmod(root, 0o755)  # the user must reach its folder
        self.runtime = os.path.join(root, "sway")
        os.makedirs(self.runtime, mode=0o700)
        config = os.path.join(self.runtime, "config")
        with open(config, "w", encoding="utf-8") as file:
            file.write(SWAY_CONFIG)
        if USER_ID is not None:
            for path in (self.runtime, config):
                os.chown(path, USER_ID, USER_ID)
        self.spawn(as_user(USER_ID, ["sway", "-c", config]),
                   env=self.user_environment(WLR_BACKENDS="headless", WLR_RENDERER="pixman",
                                             WLR_LIBINPUT_NO_DEVICES="1"))
        self.socket = wait_for(lambda: self._one(r"wayland-[0-9]"), "sway's Wayland socket")
        self.ipc = wait_for(lambda: self._one("sway-ipc.*.sock"), "sway's IPC socket")

    def _one(self, pattern):
        found = [path for path in glob.glob(os.path.join(self.runtime, pattern))
                 if not path.endswith(".lock")]
        return found[0] if found else None

    def user_environment(self, **extra):
        env = dict(PATH=os.environ["PATH"], HOME=self.runtime, XDG_RUNTIME_DIR=self.runtime)
        env.update(extra)
        return env

    def run_as_user(self, *args):
        env = self.user_environment(WAYLAND_DISPLAY=self.socket, SWAYSOCK=self.ipc)
        result = subprocess.run(as_user(USER_ID, list(args)), env=env, capture_output=True,
                                timeout=20, check=True)
        return result.stdout.decode("utf-8", errors="replace")

    def focused_app(self):
        """The application id of the window that has the keyboard focus, or None."""
        def walk(node):
            if node.get("focused"):
                return node.get("app_id")
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                found = walk(child)
                if found:
                    return found
            return None
        return walk(json.loads(self.run_as_user("swaymsg", "-t", "get_tree")))

    def activation_token(self):
        """A token, as a launcher asks the compositor for one to start a program with."""
        return self.run_as_user(TOKEN_HELPER).strip()

    def start_other_window(self):
        """A window of another program, which takes the focus."""
        self.spawn(as_user(USER_ID, ["weston-terminal"]),
                   env=self.user_environment(WAYLAND_DISPLAY=self.socket))


class SwayQuilvern(Quilvern):
    """The program as that user, on sway; its window is known by sway's IPC."""

    def __init__(self, desktop, root):
        super().__init__(desktop, root, uid=USER_ID)

    def start(self, wait=True):
        self.environment.update(QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=self.desktop.socket)
        super().start(wait=False)
        if wait:
            wait_for(lambda: self.desktop.focused_app() == "quilvern", "the program's window")
        return self


class SwayTest(QuilvernTest):
    DESKTOP = SwayDesktop
    PROGRAM = SwayQuilvern
