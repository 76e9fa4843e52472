"""The program under real Wayland compositors. Under Weston: a month typed, transferred,
closed and restored; a maximize asked of its fixed-size window; a polite end; a second
start; a compositor that dies under it; dialogs and boxes that belong to the window.
Under sway, which implements xdg-activation: a second start that brings the first
window forward with its launcher's token."""

import os
import re
import signal
import time

from desktop import wait_for
from sway import SwayQuilvern, SwayTest
from wayland import WaylandQuilvern, WaylandTest

MARCH_TEA = (b"MARCH SALES\r\n\r\nTea @ $2.50 x 4 = $10.00\r\n\r\n"
             b"MARCH TOTAL = $10.00\r\n")


def toplevels(protocol):
    """The windows a program made, from its WAYLAND_DEBUG log:
    {id: [title, parent id, whether it is gone]}."""
    found = {}
    for line in protocol.splitlines():
        made = re.search(r"-> xdg_surface@\d+\.get_toplevel\(new id xdg_toplevel@(\d+)\)", line)
        if made:
            found[made.group(1)] = [None, None, False]
        said = re.search(r'-> xdg_toplevel@(\d+)\.set_(title|parent)\((?:"(.*)"|xdg_toplevel@(\d+))\)',
                         line)
        if said and said.group(1) in found:
            found[said.group(1)][0 if said.group(2) == "title" else 1] = said.group(3) or said.group(4)
        gone = re.search(r"-> xdg_toplevel@(\d+)\.destroy\(\)", line)
        if gone and gone.group(1) in found:
            found[gone.group(1)][2] = True
    return found


class WestonTest(WaylandTest):

    def sell_tea(self, app):
        app.replace_text("P001Name", "Tea")
        app.replace_text("P001Price", "2.5")
        app.replace_text("P001Quantity", "4")

    def wait_until_kept(self, app):
        """Waits until the program has taken the keys: its recovery copy holds them."""
        wait_for(lambda: b"P001Quantity_Value=4\r\n" in (app.recovery() or b""),
                 "the quantity in the recovery copy")

    def test_a_month_typed_and_transferred_is_kept_and_comes_back(self):
        app = self.app.start()
        self.sell_tea(app)
        self.assertEqual(app.transfer("Mar", MARCH_TEA), MARCH_TEA)
        self.assertEqual(app.close(), 0)
        saved = app.ini()
        self.assertEqual(saved["Quantity"]["P001Quantity_Value"], "4")
        self.assertEqual(saved["Transfer"]["TotalMarch_Value"], "10")
        # The sheet comes back: April's transfer lists the same line.
        app.start()
        april = app.transfer("Apr")
        self.assertIn(b"Tea @ $2.50 x 4 = $10.00\r\n", april)
        self.assertEqual(app.close(), 0)

    def test_a_maximize_is_handed_back_and_nothing_is_lost(self):
        app = self.app.start()
        self.sell_tea(app)
        app.title_button("maximize")
        time.sleep(1)  # the compositor's answer and the window's own
        self.assertTrue(app.running(), "the program ended at the maximize")
        app.wait_for_window()  # at its designed size again
        app.replace_text("P002Name", "Coffee")
        self.assertEqual(app.close(), 0)
        saved = app.ini()
        self.assertEqual(saved["Quantity"]["P001Quantity_Value"], "4")
        self.assertEqual(saved["Name"]["P002Name_Text"], "Coffee")

    def test_a_polite_end_saves_as_a_close_does(self):
        app = self.app.start()
        self.sell_tea(app)
        self.wait_until_kept(app)
        self.assertEqual(app.kill(signal.SIGTERM), 0)
        self.assertEqual(app.ini()["Quantity"]["P001Quantity_Value"], "4")

    def test_a_second_start_ends_at_once_and_leaves_the_first_running(self):
        app = self.app.start()
        self.sell_tea(app)
        second = WaylandQuilvern(self.desktop, self.root)
        second.environment["XDG_ACTIVATION_TOKEN"] = "token-of-the-launcher"
        second.start(wait=False)
        self.assertEqual(second.wait_for_end(), 0)
        self.assertTrue(app.running())
        self.assertEqual(app.close(), 0)
        self.assertEqual(app.ini()["Quantity"]["P001Quantity_Value"], "4")

    def test_a_compositor_that_dies_leaves_the_recovery_copy(self):
        app = self.app.start()
        self.sell_tea(app)
        # Weston hands the keys on at once; the snapshot would follow two seconds later.
        time.sleep(0.5)
        self.assertFalse(app.recovery_written(), "typed just now, not yet in a snapshot")
        self.desktop.lose_compositor()
        self.assertNotEqual(app.wait_for_end(), 0)
        self.assertIn(b"P001Quantity_Value=4\r\n", app.recovery())
        # The next start, on a compositor again, brings it back.
        self.desktop.start_compositor()
        app.start()
        self.assertEqual(app.close(), 0)
        self.assertEqual(app.ini()["Quantity"]["P001Quantity_Value"], "4")

    def test_a_dialog_and_a_box_belong_to_the_main_window(self):
        app = self.app
        app.environment["WAYLAND_DEBUG"] = "1"
        app.stderr_path = os.path.join(self.root, "protocol.txt")
        app.start()

        def child_titled(title):
            """Whether a window of that title is open as a child of the main window."""
            with open(app.stderr_path, encoding="utf-8", errors="replace") as file:
                windows = toplevels(file.read())
            main = next(w for w, (_, parent, _) in windows.items() if parent is None)
            return any(t == title and parent == main and not gone
                       for t, parent, gone in windows.values())

        def answer(title, key):
            """Presses the key until the child window has gone: Weston gives a new window
            the keyboard a moment after it shows it."""
            wait_for(lambda: child_titled(title), f"{title!r}, a child of the window")
            for _ in range(20):
                app.key(key)
                time.sleep(0.25)
                if not child_titled(title):
                    return
            self.fail(f"{title!r} did not close")

        app.replace_text("P001Quantity", "4")
        app.transfer("Mar")
        app.click("ReportMar")
        app.key("ctrl+shift+s")
        answer("Save as PDF", "Escape")
        app.click("ReportClose")
        os.makedirs(app.path("Report04.txt"))  # a folder takes the report's name
        app.click("TransferApr")
        answer("Quilvern", "Return")
        self.assertEqual(app.close(), 0)


class ActivationTest(SwayTest):
    """Under a compositor that keeps windows from taking the focus, a later start comes
    forward only with its launcher's token, which the running copy uses."""

    def test_a_second_start_brings_the_first_window_forward_with_the_launchers_token(self):
        app = self.app.start()
        self.desktop.start_other_window()
        wait_for(lambda: self.desktop.focused_app() not in (None, "quilvern"), "the other window")
        without = SwayQuilvern(self.desktop, self.root)
        without.start(wait=False)
        self.assertEqual(without.wait_for_end(), 0)
        time.sleep(0.5)
        self.assertNotEqual(self.desktop.focused_app(), "quilvern", "no token, no focus")
        second = SwayQuilvern(self.desktop, self.root)
        second.environment["XDG_ACTIVATION_TOKEN"] = self.desktop.activation_token()
        second.start(wait=False)
        self.assertEqual(second.wait_for_end(), 0)
        wait_for(lambda: self.desktop.focused_app() == "quilvern", "the first window in front")
        self.assertEqual(app.kill(signal.SIGTERM), 0)
