"""The real program under a real Wayland compositor: Weston, shown through its X11
backend on a private Xvfb display of the test's own, so that xdotool's clicks and keys
reach Weston, which hands them to the window that has its focus. Wayland tells no
client where a window is, so the program's window is found on the screen by its top
bar, and closed, maximized and minimized through the title bar Qt draws for it."""

import os

import layout
from desktop import Desktop, wait_for
from quilvern import Quilvern, QuilvernTest

SOCKET = "wayland-quilvern"
BACKGROUND = bytes((0x33, 0x66, 0x99))
# No panel, whose launcher a stray click would start, no keyboard on the screen, no
# animations, whose fading images would be taken for windows, and a background of one
# colour.
WESTON_CONFIG = """[core]
idle-time=0

[shell]
panel-position=none
background-color=0xff336699
animation=none
close-animation=none
startup-animation=none
focus-animation=none

[input-method]
path=/bin/true
"""
TOP_BAR = bytes((0xCD, 0xCD, 0xCD))  # the top bar's colour, unlike anything around it
# Qt's title bar around the client area: 3 pixels at the sides and the bottom, 30 above,
# its buttons 18 pixels wide, the close button's middle 17 from the frame's right edge.
FRAME_LEFT, FRAME_TOP = 3, 30
BUTTONS = {"close": -17, "maximize": -39, "minimize": -62}


class WestonDesktop(Desktop):
    """A display whose only client is Weston, in which the program runs."""

    def start(self):
        self.start_display()
        self.start_compositor()

    def start_compositor(self):
        width, height = self.screen
        config = os.path.join(self.home, "weston.ini")
        with open(config, "w", encoding="utf-8") as file:
            file.write(WESTON_CONFIG)
        self.compositor = self.spawn(
            ["weston", "--backend=x11-backend.so", f"--socket={SOCKET}", f"--width={width}",
             f"--height={height}", "--idle-time=0", f"--config={config}",
             f"--log={os.path.join(self.home, 'weston.log')}"])
        wait_for(lambda: os.path.exists(os.path.join(self.home, SOCKET)), "Weston's socket")
        # The background is drawn once Weston is ready for clients.
        wait_for(self._background_drawn, "Weston's background", 15)

    def lose_compositor(self):
        """Ends Weston on the spot, under its clients, as a compositor that dies."""
        self.compositor.kill()
        self.compositor.wait()
        os.remove(os.path.join(self.home, SOCKET + ".lock"))

    def _background_drawn(self):
        try:
            _, _, rows = self.frame()
        except OSError:
            return False
        return rows[-1][300:1200] == BACKGROUND * 300  # away from the pointer

    # --- the frame buffer ---------------------------------------------------------

    def find_run(self, colour, length):
        """The top-left point of the topmost run of at least `length` pixels of one
        colour, and the run's length; None when there is none."""
        width, _, rows = self.frame()
        for y, row in enumerate(rows):
            x = row.find(colour * length)
            while x >= 0 and x % 3:
                x = row.find(colour * length, x + 1)
            if x >= 0:
                end = x // 3 + length
                while end < width and row[3 * end:3 * end + 3] == colour:
                    end += 1
                return (x // 3, y), end - x // 3
        return None


class WaylandQuilvern(Quilvern):
    """The program on Weston: the same folders and files, found and closed by sight."""

    def start(self, wait=True):
        self.environment.update(QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=SOCKET)
        super().start(wait=False)
        if wait:
            self.wait_for_window()
        return self

    def wait_for_window(self, timeout=15):
        """Waits until the window shows its whole top bar, at the designed width. The
        pointer, which Weston draws, is put where it can cover no top bar: in the screen's
        corner it lies above any window's title bar."""
        self.desktop.move_pointer(1, 1)

        def shown():
            if self.process.poll() is not None:
                raise RuntimeError(f"the program ended with {self.process.returncode}")
            return self.top_bar()
        self._origin = wait_for(shown, "the program's window", timeout)
        self.window = "wayland"
        return self.window

    def top_bar(self):
        """The client area's top-left point while the top bar is shown at its designed
        width, else None."""
        found = self.desktop.find_run(TOP_BAR, 200)
        if found is None or found[1] != layout.CLIENT_SIZE[0]:
            return None
        return found[0]

    def origin(self):
        if self._origin is None:
            self.wait_for_window()
        return self._origin

    def title_button(self, name):
        x, y = self.origin()
        width = layout.CLIENT_SIZE[0] + 2 * FRAME_LEFT
        self.desktop.click_at(x - FRAME_LEFT + width + BUTTONS[name], y - FRAME_TOP // 2)

    def close(self, timeout=10):
        self.title_button("close")
        return self.wait_for_end(timeout)


class WaylandTest(QuilvernTest):
    """A test with Weston on a display of its own."""

    DESKTOP = WestonDesktop
    PROGRAM = WaylandQuilvern
