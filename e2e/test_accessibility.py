"""What a screen reader finds, over a real AT-SPI bus: human names in every view, the
roles and actions of Qt's own kinds of control, the step arrows pressed through the bus,
and the word at the end of a field answered without the program freezing."""

import os
import re
import time

from accessibility import AccessibleDesktop, AccessibleQuilvern
from desktop import wait_for
from quilvern import QuilvernTest

# A name in the window ("TotalMarch", "Page01Panel", "qt_scrollarea_viewport").
INTERNAL = re.compile(r"[a-z][A-Z]|_|[A-Za-z][0-9]")

VIEWS = (("alt+2", "Sheet, page 2 of 5", ("Name of line 11", "Grand total")),
         ("alt+t", "Months", ("Total for March", "Transfer March", "Report of March",
                              "Total for the year", "Compile Year Report")),
         ("alt+s", "Settings", ("Title bar text", "Currency")),
         ("alt+n", "Notes", ("Notes",)))


class AccessibilityTest(QuilvernTest):
    DESKTOP = AccessibleDesktop
    PROGRAM = AccessibleQuilvern

    def test_every_view_is_named_and_no_control_by_its_name_in_the_window(self):
        app = self.app
        app.start()
        tree = app.tree()
        roles = {node["name"]: node for node in tree}
        self.assertEqual(roles["Quilvern"]["role"], "frame")
        self.assertEqual(roles["2"]["description"], "Alt+2")
        self.assertIn("checked", roles["1"]["states"], "the page on show")
        self.assertEqual((roles["2"]["role"], roles["2"]["actions"]), ("push button", ["Press"]))
        self.assertNotIn("checked", roles["2"]["states"])
        self.assertIn("Sheet, page 1 of 5", roles)
        for keys, panel, names in VIEWS:
            with self.subTest(view=panel):
                app.key(keys)
                tree = app.tree()
                shown = [node["name"] for node in tree]
                self.assertIn(panel, shown)
                for name in names:
                    self.assertIn(name, shown)
                if panel.startswith("Sheet"):
                    checked = [node["name"] for node in tree if "checked" in node["states"]]
                    self.assertEqual(checked, ["2"])
                for name in shown:
                    self.assertIsNone(INTERNAL.search(name), name)
                self.assertNotIn("", [node["name"] for node in tree
                                      if node["role"] in ("push button", "text", "spin button")])
                # On Linux a list is named by what it shows; the label it is linked to
                # says what it is for.
                for node in tree:
                    if node["role"] == "combo box":
                        self.assertEqual(node.get("labelled_by"), ["Currency"])

    def test_quantities_are_spin_buttons_and_the_arrows_buttons_to_press(self):
        app = self.app
        app.start()
        app.fill_line(1, "Tea", "2.50", "1")
        quantity = app.node("Quantity of line 1")
        self.assertEqual(quantity["role"], "spin button")
        self.assertEqual(quantity["value"], 1)
        arrow = app.node("Step up")
        self.assertEqual((arrow["role"], arrow["actions"]), ("push button", ["Press"]))
        app.probe("press", "Step up")
        app.probe("press", "Step up")
        self.assertEqual(app.node("Quantity of line 1")["value"], 3)
        self.assertEqual(app.node("Total of line 1")["text"], "$7.50")
        self.assertEqual(app.node("Grand total")["text"], "$7.50")
        # A step told as the spin box's new value, and what it led to as the field's
        # description, which a screen reader says of the field that has the focus.
        app.click("P001Quantity")
        heard = app.heard(lambda: app.key("Up"))
        self.assertIn(("object:property-change:accessible-value", "Quantity of line 1", 4.0),
                      heard)
        self.assertIn(("object:property-change:accessible-description", "Quantity of line 1",
                       "Total of line 1: $10.00, grand total: $10.00"), heard)
        app.key("Down")
        # Shift+Tab into a price: its amount is rewritten for editing and selected, and the
        # focus is told after all that, so that the field's name is said last.
        heard = app.heard(lambda: app.key("shift+Tab"))
        price = [event[0] for event in heard if event[1] == "Price of line 1"]
        self.assertIn("object:text-changed:insert", price)
        self.assertEqual(price[-1], "focus:")
        # What the typing led to, where a screen reader reads it from the field itself.
        self.assertEqual(app.node("Quantity of line 1")["description"],
                         "Total of line 1: $7.50, grand total: $7.50")

    def test_the_word_at_the_end_of_a_field_is_answered_at_once(self):
        # Orca asks this on Ctrl+Right at the end of a text; Qt 6.4's own answer never came.
        app = self.app
        app.start()
        app.fill_line(1, "Green tea", "2.50", "12")
        for name, count in (("Name of line 1", 9), ("Price of line 1", 5),
                            ("Quantity of line 1", 2)):
            with self.subTest(field=name):
                self.assertEqual(app.probe("text-at-end", name, timeout=10),
                                 {"word": "", "start": count, "end": count, "count": count})
        self.assertEqual(app.probe("text-at-end", "Name of line 2", timeout=10)["count"], 9)
        app.close()

    def test_nothing_under_the_report_can_be_reached(self):
        app = self.app
        app.start()
        app.fill_line(1, "Tea", "2.50", "4")
        app.transfer("Jan")
        self.assertIn("January, $10.00", [node["name"] for node in app.tree()],
                      "a month box says its amount")
        app.click("ReportJan")
        tree = app.tree()
        shown = {node["name"]: node for node in tree}
        self.assertIn(("Report", "text"), [(node["name"], node["role"]) for node in tree])
        self.assertIn("Close Report Window", shown)
        self.assertEqual(shown["Save as PDF\u2026"]["description"], "Ctrl+Shift+S")
        for covered in ("1", "2", "5", "Transfer", "Settings", "Notes"):
            self.assertNotIn(covered, shown)
        app.key("Escape")
        shown = [node["name"] for node in app.tree()]
        self.assertIn("2", shown)
        self.assertNotIn("Close Report Window", shown)

    def test_the_about_panels_address_is_a_link_the_keyboard_reaches(self):
        app = self.app
        app.start()
        app.context_menu("Up", "Return")  # the last item, "About Quilvern ..."
        links = [node for node in app.tree() if node["role"] == "link"]
        self.assertEqual(len(links), 1)
        self.assertEqual(links[0]["actions"], ["Press"])
        self.assertIn("focusable", links[0]["states"])
        app.key("Tab")
        focused = app.probe("focused")
        self.assertEqual([node["role"] for node in focused], ["link"])

    def focused(self):
        """The names of what has the focus; a text and the area it is drawn in say one."""
        names = []
        for node in self.app.probe("focused"):
            if node["name"] not in names:
                names.append(node["name"])
        return names

    def test_a_month_by_keyboard_alone(self):
        app = self.app
        documents = os.path.join(self.desktop.home, "Documents")
        os.makedirs(documents)
        app.start()
        self.assertEqual(self.focused(), ["Top bar"])
        app.key("Tab")
        self.assertEqual(self.focused(), ["Name of line 1"])
        for name, price, quantity in (("Tea", "2.50", "4"), ("Mugs", "4", "2"),
                                      ("Honey", "5.25", "1")):
            app.type(name)
            app.key("Tab")
            app.type(price)
            app.key("Tab")
            app.type(quantity)
            app.key("Tab")
        self.assertEqual(self.focused(), ["Name of line 4"])
        self.assertEqual(app.node("Grand total")["text"], "$23.25")

        app.key("alt+t")
        self.assertEqual(self.focused(), ["January, $0.00"])
        app.key("t")
        app.wait_for_file("Backup01.txt")
        self.assertEqual(self.focused(), ["January, $23.25"])
        app.key("r")
        self.assertEqual(self.focused(), ["Report"])
        app.key("alt+c")
        wait_for(lambda: "JANUARY SALES" in (self.desktop.selection() or ""), "the copy")
        app.key("ctrl+shift+s")
        app.wait_for_box(timeout=15)
        app.key("Return")
        wait_for(lambda: os.path.exists(os.path.join(documents, "Report01.pdf")), "the PDF")
        app.key("Escape")
        self.assertEqual(self.focused(), ["January, $23.25"])

        app.key("alt+s")
        self.assertEqual(self.focused(), ["Title bar text"])
        app.key("Tab")
        self.assertIn("Currency", self.focused())
        app.key("Down")  # "Pounds (\u00a3)"
        app.key("alt+n")
        self.assertEqual(self.focused(), ["Notes"])
        app.type("Order more tea")

        app.key("alt+1")
        self.assertEqual(app.node("Grand total")["text"], "\u00a323.25")
        # Qt 6.4 does not show its menus on the bus: the items are counted instead, as
        # they stand with an undo offered ("Undo Transfer January", then the clears).
        app.key("shift+F10")
        app.key("Down", "Down", "Down", "Down", "Return")
        wait_for(lambda: app.node("Grand total")["text"] == "\u00a30.00", "the clear")
        # Ctrl+Z in the name field would take back its own typing: the menu's first item.
        app.key("shift+F10")
        app.key("Down", "Return")  # "Undo Clear Quantities"
        wait_for(lambda: app.node("Grand total")["text"] == "\u00a323.25", "the undo")
        self.assertEqual(app.node("Quantity of line 1")["value"], 4)
        app.close()
        self.assertEqual(app.read("Notes.txt"), b"Order more tea")

    def test_the_chart_and_the_csv_file_by_keyboard_alone(self):
        app = self.app
        documents = os.path.join(self.desktop.home, "Documents")
        os.makedirs(documents)
        app.start()
        app.key("Tab")
        for text in ("Tea", "Tab", "2.50", "Tab", "4", "Tab"):
            app.key(text) if text == "Tab" else app.type(text)
        app.key("alt+t")
        app.key("t")
        app.wait_for_file("Backup01.txt")
        app.key("alt+h")
        self.assertEqual(self.focused(), ["Chart of the months"])
        chart = app.node("Chart of the months")
        self.assertEqual(chart["role"], "chart")
        self.assertTrue(chart["description"].startswith("January: $10.00\nFebruary: $0.00\n"),
                        chart["description"])
        app.key("Escape")
        self.assertEqual(self.focused(), ["January, $10.00"])
        # The menu with an undo offered: "Undo Transfer January", then the three clears of
        # the sheet, then "Export CSV...".
        app.key("shift+F10")
        app.key("Down", "Down", "Down", "Down", "Down", "Return")
        app.wait_for_box(timeout=15)
        app.key("Return")
        csv = os.path.join(documents, "Quilvern-%d.csv" % time.localtime().tm_year)
        wait_for(lambda: os.path.exists(csv), "the CSV file")
        with open(csv, "rb") as file:
            self.assertIn(b'\r\n"Tea",2.50,4,10.00\r\n', file.read())
        app.close()
