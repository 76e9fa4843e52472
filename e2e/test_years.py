"""Closing a year through the real menu and dialog, undoing and redoing it, a filed year
never overwritten, and a past year's report opened read-only from the month view."""

import os

from quilvern import QuilvernTest
from desktop import wait_for

JANUARY = (b"JANUARY SALES\r\n\r\nTea @ $2.50 x 4 = $10.00\r\n\r\n"
           b"JANUARY TOTAL = $10.00\r\n")
CLOSE_YEAR = ("Up", "Up", "Up", "Return")  # above "Clear Transfer" and "About"
FIRST_ITEM = ("Down", "Return")  # the undo or the redo, when offered


class YearsTest(QuilvernTest):
    def filed(self, name, year="2026"):
        return os.path.join("Years", year, name)

    def sold_january(self):
        """Sells tea and transfers January."""
        app = self.app.start()
        app.fill_line(1, "Tea", "2.5", "4")
        app.transfer("Jan", JANUARY)
        return app

    def close_year(self, *keys):
        """Picks "Close Year..." and answers its dialog with the keys."""
        app = self.app
        app.context_menu(*CLOSE_YEAR)
        app.wait_for_box()
        app.key(*keys)

    def test_close_year_files_the_months_and_undo_and_redo_take_it_back_and_forth(self):
        app = self.sold_january()

        self.close_year("Return")  # the name offered: this calendar year
        summary = app.wait_for_file(self.filed("Summary.txt"))
        self.assertIn(b"January=10\r\n", summary)
        self.assertIn(b"Currency=Dollar ($)\r\n", summary)
        self.assertEqual(app.read(self.filed("Report01.txt")), JANUARY)
        self.assertTrue(app.read(self.filed("ReportYear.txt")).startswith(
            b"SALES REPORT FOR YEAR\r\n"))
        wait_for(lambda: not app.exists("Report01.txt"), "January's report cleared")

        app.context_menu(*FIRST_ITEM)  # "Undo Close Year 2026"
        app.wait_for_file("Report01.txt", JANUARY)
        wait_for(lambda: not app.exists("Years/2026"), "the filed year to be taken back")

        app.context_menu("Down", "Down", "Return")  # "Redo Close Year 2026", below the
        # undo of the transfer before it
        app.wait_for_file(self.filed("Summary.txt"), summary)
        wait_for(lambda: not app.exists("Report01.txt"), "January's report cleared again")
        app.close()
        self.assertEqual(app.ini()["Transfer"]["TotalJanuary_Value"], "0")
        self.assertEqual(sorted(os.listdir(app.path(""))),
                         ["Backup01.txt", "BackupYear.txt", "Notes.txt", "Years", "quilvern"],
                         "nothing kept for an undo outlives the run")

    def test_a_filed_year_is_never_overwritten_and_the_next_free_name_is_offered(self):
        app = self.sold_january()
        self.close_year("Return")
        first = app.wait_for_file(self.filed("Summary.txt"))
        app.transfer("Jan", JANUARY)

        # The name taken is typed over the free one offered: the dialog refuses it and
        # offers the free one again, which Return then takes.
        self.close_year("ctrl+a")
        app.type("2026")
        app.key("Return", "Return")
        app.wait_for_file(self.filed("Summary.txt", "2026 (2)"))
        self.assertEqual(app.read(self.filed("Summary.txt")), first)

    def test_a_past_year_opens_read_only_from_the_month_view_by_keyboard(self):
        app = self.sold_january()
        self.close_year("Return")
        app.wait_for_file(self.filed("Summary.txt"))
        year = app.read(self.filed("ReportYear.txt"))

        app.click("Transfer")
        app.key("alt+p")  # "Past Years..."
        app.wait_for_box()
        app.key("Tab", "Return")  # into the totals, on the year: its report
        app.click("ReportText")
        app.key("ctrl+Home")
        app.type("edited ")  # read only: nothing changes
        self.desktop.set_clipboard("before")
        app.click("ReportCopy")
        wait_for(lambda: self.desktop.selection() == year.decode("cp1252"),
                 "the filed year's report copied as filed")
