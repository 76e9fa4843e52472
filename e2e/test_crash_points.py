"""Nothing is lost at any instant: the real program killed at every file-system step of
each command, then started again and closed, and its files judged.

How a command is tried:
 1. Enumerate. The state before the command is laid out (files written by the test), the
    program started and brought to the command, and strace attached to every thread
    (`-f -p`) with -y, tracing TRACED. The command runs; once its effect is on the disk
    and the program waits in poll() with nothing queued, strace is detached. Every traced
    call that changes something under the program folder, the settings folder or the
    documents folder is a crash point (is_step()); N of them.
 2. For k = 1..N: the same state and the same steps up to the command, then strace
    attached to the thread that made step k, alone, with
    `-e trace=S -e inject=S:signal=SIGKILL:when=j`, where S is step k's system call and j
    its rank among that thread's calls of S in the enumeration (strace counts `when` for
    each system call of the set and each thread on its own, every call of S included,
    not only those that change a file). The kernel kills the program on entry to the
    call, before it acts. The call strace shows last must be step k; if it is another
    (a read by the same call at another moment), the point is tried once more, and a
    second miss is reported. The pointer starts at one place in every run, so that the
    cursor files the program reads come at the same moments.
 3. The program is started again, comes up and is closed through the window manager.
    Then broken_rules() is checked, and the state must equal the state of a kill right
    before the command or right after it (both measured the same way), never a mix.

Each command has its own test method, which gathers every failure and reports all of them
in one assertion: "command: crash point k of N (syscall ...): what was wrong".
"""

import os
import re
import shutil
import signal
import subprocess
import time
from decimal import Decimal

import layout
from quilvern import Quilvern, QuilvernTest
from desktop import SCREEN_SIZE, wait_for
from strace_log import (FD_CALLS, OPEN_CALLS, INODE, attach, call_paths, detach,
                        read_calls, tasks, waiting_in_event_loop)

# --- the names the program may leave -------------------------------------------------
# Anything else found in one of these folders after a crash point and a clean restart is
# a left-over temporary file (or a file the program had no business touching): a failure.
# Extend a list when the program gains a file of its own (an undo store, a journal).
OWN_NAMES = {
    "program": [r"quilvern", r"(Report|Backup)(0[1-9]|1[0-2]|Year)\.txt", r"Notes\.txt",
                r"Years"],
    "config": [r"Quilvern\.ini", r"Quilvern\.ini\.lock", r"Quilvern\.ini\.recovery",
               r"Quilvern\.ini\.recovery\.set-aside-.+",
               # Qt's file dialog keeps the folders it showed last here, as in any Qt
               # program; its lock is Qt's to clear.
               r"QtProject\.conf", r"QtProject\.conf\.lock"],
    "documents": [r"Report03\.pdf", r"Quilvern-\d{4}\.csv"],
}

# Files of the user's own beside the program's, that no command may touch.
BYSTANDERS = {
    "program": {".Notes.txt.swp": b"vim swap\x00\x01", "notes.odt": b"PK\x03\x04 odt",
                "Report04.txt.bak": b"an old April\r\n"},
    "config": {".Quilvern.ini.bak": b"[Main]\r\nFlags=1\r\n", "Quilvern.ini~": b"editor"},
    "documents": {"notes.odt": b"PK\x03\x04 mine", ".Report03.pdf.swp": b"swap"},
}

# The system calls traced: everything that can create, write, flush, rename, remove or
# change a file or folder. Reads are traced too (open without O_CREAT) because strace
# counts them towards `when`; is_step() picks the ones that change something.
TRACED = ("open,openat,creat,write,writev,pwrite64,pwritev,pwritev2,fsync,fdatasync,"
          "sync_file_range,ftruncate,truncate,fallocate,rename,renameat,renameat2,unlink,"
          "unlinkat,link,linkat,symlink,symlinkat,mkdir,mkdirat,rmdir,fchmod,fchmodat,"
          "chmod,fchown,fchownat,chown,lchown,utimensat,copy_file_range,sendfile")
PATH_CALLS = set(TRACED.split(",")) - FD_CALLS - OPEN_CALLS

MONTH_KEYS = [f"Total{name}_Value" for name in layout.MONTH_NAMES]
SCREEN_CORNER = (SCREEN_SIZE[0] - 1, SCREEN_SIZE[1] - 1)
WAIT = 30  # seconds any one wait may take on a loaded machine; never a measure of speed


# --- the state before a command --------------------------------------------------------

SHEET = [("Tea", "2.5", "4", "10"), ("Jam", "1.25", "2", "2.5")]


def report(month, lines, total):
    """A month's report as the program writes it."""
    name = layout.MONTH_NAMES[month - 1].upper()
    body = b"".join(line.encode() + b"\r\n" for line in lines)
    return (f"{name} SALES\r\n\r\n".encode() + body +
            f"\r\n{name} TOTAL = ${total}\r\n".encode())


JANUARY = report(1, ["Tea @ $2.50 x 4 = $10.00", "Jam @ $1.25 x 2 = $2.50"], "12.50")
MARCH = report(3, ["Tea @ $2.50 x 4 = $10.00"], "10.00")
# Compiled in February, before March was transferred: a new compile changes it.
OLD_YEAR = (b"SALES REPORT FOR YEAR\r\n\r\n\r\n" + JANUARY +
            b"\r\n\r\nFINAL TOTAL FOR YEAR = $12.50\r\n")


def settings_text(sheet=SHEET, months=None, title="Stall"):
    months = months or {}
    sections = {
        "Main": {"FormVersion": "0", "Flags": "0", "ShowCmd": "1", "PixelsPerInch": "96",
                 "Visible": "0"},
        "Name": {}, "Price": {}, "Quantity": {}, "Total": {},
        "Transfer": {}, "Settings": {"SetTitle_Text": title, "Currency_Text": "Dollar ($)"},
    }
    final = Decimal(0)
    for n, (name, price, quantity, total) in enumerate(sheet, 1):
        sections["Name"][f"P{n:03d}Name_Text"] = name
        sections["Price"][f"P{n:03d}Price_Value"] = price
        sections["Quantity"][f"P{n:03d}Quantity_Value"] = quantity
        sections["Total"][f"P{n:03d}Total_Value"] = total
        final += Decimal(total)
    sections["Total"]["FinalTotal_Value"] = str(final)
    year = Decimal(0)
    for m, key in enumerate(MONTH_KEYS, 1):
        sections["Transfer"][key] = months.get(m, "0")
        year += Decimal(months.get(m, "0"))
    sections["Transfer"]["TotalYear_Value"] = str(year)
    text = ""
    for section, values in sections.items():
        text += f"[{section}]\r\n"
        if section != "Main":
            text += "FormVersion=0\r\n"
        text += "".join(f"{key}={value}\r\n" for key, value in values.items())
    return text.encode("cp1252")


def a_sold_day(point):
    """January and March transferred, a year report of January alone, two lines sold."""
    point.app.write_settings(settings_text(months={1: "12.5", 3: "10"}))
    for name, data in [("Report01.txt", JANUARY), ("Backup01.txt", JANUARY),
                       ("Report03.txt", MARCH), ("Backup03.txt", MARCH),
                       ("ReportYear.txt", OLD_YEAR), ("BackupYear.txt", OLD_YEAR),
                       ("Notes.txt", b"Order more jam")]:
        point.app.write(name, data)


def recovery_holds(*pieces):
    """A condition: the recovery copy is written and holds these pieces of bytes (the
    settings and the notes are in the one file)."""
    def holds(point):
        snapshot = point.app.recovery() or b""
        return all(piece in snapshot for piece in pieces)
    return holds


def year_report_replaced(point):
    """Both year files hold the new report, which is no longer the one of February."""
    try:
        report = point.app.read("ReportYear.txt")
        return report != OLD_YEAR and point.app.read("BackupYear.txt") == report
    except OSError:
        return False


def files_exist(*names):
    return lambda point: all(point.app.exists(name) for name in names)


def both(*conditions):
    return lambda point: all(condition(point) for condition in conditions)


# --- the commands ------------------------------------------------------------------------

def to_transfer_view(point):
    point.app.click("Transfer")


def type_a_line_and_notes(point):
    app = point.app
    app.fill_line(3, "Bread", "3", "2")
    app.click("Notes")
    app.click("NoteText")
    app.key("ctrl+End")
    app.type(" and bread")


def notes_and_a_clear(point):
    """Work that is only in the recovery copy: notes typed, then Clear Quantities, after
    which the copy is written at once (typing alone would wait two seconds for it)."""
    app = point.app
    app.click("Notes")
    app.click("NoteText")
    app.key("ctrl+End")
    app.type(" and bread")
    app.context_menu(*CLEAR_QUANTITIES)
    point.wait_done(recovery_holds(b"P001Quantity_Value=0\r\n", b"and bread"))


def transfer(month):
    return lambda point: point.app.click(f"Transfer{month}")


def clear(keys):
    return lambda point: point.app.context_menu(*keys)


CLEAR_NAMES = ("Down", "Return")
CLEAR_PRICES = ("Down", "Down", "Return")
CLEAR_QUANTITIES = ("Down", "Down", "Down", "Return")
CLEAR_TRANSFER = ("Up", "Up", "Return")  # the item above "About Quilvern ..."
UNDO = ("Down", "Return")  # the first item, right after a clear
REDO = ("Down", "Return")  # the first item, right after an undo


def cleared(keys, done):
    def prepare(point):
        point.app.context_menu(*keys)
        point.wait_done(done)
    return prepare


def cleared_and_undone(keys, cleared_done, undone_done):
    def prepare(point):
        cleared(keys, cleared_done)(point)
        point.app.context_menu(*UNDO)
        point.wait_done(undone_done)
    return prepare


def files_gone(*names):
    return lambda point: not any(point.app.exists(name) for name in names)


def files_hold(data, *names):
    def hold(point):
        try:
            return all(point.app.read(name) == data for name in names)
        except OSError:
            return False
    return hold


def made(*steps):
    """A prepare: each (act, done) in turn, the act through the real window and then a
    wait until its effect is on the disk."""
    def prepare(point):
        for act, done in steps:
            act(point)
            point.wait_done(done)
    return prepare


MARCH_AGAIN = (transfer("Mar"), recovery_holds(b"TotalMarch_Value=12.5\r\n"))
MARCH_UNDONE = (clear(UNDO), both(files_hold(MARCH, "Report03.txt", "Backup03.txt"),
                                  recovery_holds(b"TotalMarch_Value=10\r\n")))
YEAR_AGAIN = (lambda p: p.app.click("YearReport"), year_report_replaced)
REPORT_CLOSED = (lambda p: p.app.click("ReportClose"), lambda p: True)
CLOSE_YEAR = ("Up", "Up", "Up", "Return")  # above "Clear Transfer" and "About"
FILED = "Years/2026"
# What a filed year holds after a_sold_day: its two months, the year and the summary.
FILED_FILES = sorted(["Report01.txt", "Backup01.txt", "Report03.txt", "Backup03.txt",
                      "ReportYear.txt", "BackupYear.txt", "Summary.txt"])


def close_year(point):
    app = point.app
    app.context_menu(*CLOSE_YEAR)
    app.wait_for_box(timeout=WAIT)
    app.key("ctrl+a")
    app.type("2026")
    app.key("Return")


YEAR_CLOSED = (close_year, both(files_exist(FILED + "/Summary.txt"),
                                files_gone("Report01.txt", "Report03.txt", "ReportYear.txt")))


def open_pdf_dialog(point):
    app = point.app
    app.click("Transfer")
    app.click("ReportMar")
    app.key("ctrl+shift+s")
    app.wait_for_box(timeout=WAIT)


EXPORT_CSV = ("Up", "Up", "Up", "Up", "Return")  # above "Close Year..."


def open_csv_dialog(point):
    point.app.context_menu(*EXPORT_CSV)
    point.app.wait_for_box(timeout=WAIT)


def csv_files(folder):
    return sorted(name for name in os.listdir(folder) if name.endswith(".csv"))


def csv_written(point):
    names = csv_files(point.documents)
    if not names:
        return False
    with open(os.path.join(point.documents, names[0]), "rb") as file:
        return file.read().endswith(b'"Year total",22.50\r\n')


def open_filed_csv_dialog(point):
    """The year closed, then "Export CSV..." of "Past Years..." for it."""
    made(YEAR_CLOSED)(point)
    app = point.app
    app.key("alt+t")
    app.key("alt+p")
    past = app.wait_for_box(timeout=WAIT)
    app.key("alt+e")
    wait_for(lambda: app.desktop.active_window() not in (past, app.window), "the save dialog",
             WAIT)
    app.wait_for_box(timeout=WAIT)


def save_in_dialog(point):
    point.app.key("Return")


def pdf_written(point):
    path = os.path.join(point.documents, "Report03.pdf")
    try:
        with open(path, "rb") as file:
            return file.read().rstrip().endswith(b"%%EOF")
    except OSError:
        return False


def close_window(point):
    point.app.desktop.close_window(point.app.window)


def ended(point):
    return not point.app.running()


def descendants(pid):
    """The processes a process started, and theirs."""
    found = []
    try:
        with open(f"/proc/{pid}/task/{pid}/children", encoding="ascii") as file:
            children = [int(child) for child in file.read().split()]
    except OSError:
        return found
    for child in children:
        found += [child] + descendants(child)
    return found


class Command:
    """setup lays out the files; prepare brings the running program to the command (not
    traced); act is the command; done says its effect is on the disk. changes says
    whether the state after differs from the state before."""

    def __init__(self, name, act, done, setup=a_sold_day, prepare=None, changes=True):
        self.name, self.setup, self.prepare, self.act, self.done = (
            name, setup, prepare, act, done)
        self.changes = changes


COMMANDS = {
    "typing": Command("typing, then the recovery copy", type_a_line_and_notes,
                      recovery_holds(b"P003Quantity_Value=2\r\n", b"and bread")),
    "typing_again": Command("typing after a snapshot, then the recovery copy",
                            type_a_line_and_notes,
                            recovery_holds(b"P003Quantity_Value=2\r\n", b"bread and bread"),
                            prepare=notes_and_a_clear),
    "transfer": Command("transfer of April", transfer("Apr"),
                        both(files_exist("Backup04.txt"),
                             recovery_holds(b"TotalApril_Value=12.5\r\n")),
                        prepare=to_transfer_view),
    "transfer_again": Command("transfer over March", transfer("Mar"),
                              recovery_holds(b"TotalMarch_Value=12.5\r\n"),
                              prepare=to_transfer_view),
    "year_report": Command("compile year report", lambda p: p.app.click("YearReport"),
                           both(year_report_replaced, recovery_holds(b"TotalMarch_Value=10\r\n")),
                           prepare=to_transfer_view),
    "clear_names": Command("Clear Names", clear(CLEAR_NAMES),
                           recovery_holds(b"P001Name_Text=\r\n")),
    "clear_prices": Command("Clear Prices", clear(CLEAR_PRICES),
                            recovery_holds(b"P001Price_Value=0\r\n")),
    "clear_quantities": Command("Clear Quantities", clear(CLEAR_QUANTITIES),
                                recovery_holds(b"P001Quantity_Value=0\r\n")),
    "clear_transfer": Command("Clear Transfer", clear(CLEAR_TRANSFER),
                              recovery_holds(b"TotalJanuary_Value=0\r\n")),
    "undo_clear_transfer": Command(
        "undo of Clear Transfer", clear(UNDO),
        both(files_exist("Report01.txt", "Report03.txt", "ReportYear.txt"),
             recovery_holds(b"TotalJanuary_Value=12.5\r\n")),
        prepare=cleared(CLEAR_TRANSFER, recovery_holds(b"TotalJanuary_Value=0\r\n"))),
    "undo_clear_quantities": Command(
        "undo of Clear Quantities", clear(UNDO),
        recovery_holds(b"P001Quantity_Value=4\r\n"),
        prepare=cleared(CLEAR_QUANTITIES, recovery_holds(b"P001Quantity_Value=0\r\n"))),
    "redo_clear_transfer": Command(
        "redo of Clear Transfer", clear(REDO),
        both(files_gone("Report01.txt", "Report03.txt", "ReportYear.txt"),
             recovery_holds(b"TotalJanuary_Value=0\r\n")),
        prepare=cleared_and_undone(CLEAR_TRANSFER, recovery_holds(b"TotalJanuary_Value=0\r\n"),
                                   recovery_holds(b"TotalJanuary_Value=12.5\r\n"))),
    "undo_transfer": Command("undo of a transfer over March", *MARCH_UNDONE,
                             prepare=made((to_transfer_view, lambda p: True), MARCH_AGAIN)),
    "redo_transfer": Command("redo of a transfer over March", clear(REDO), MARCH_AGAIN[1],
                             prepare=made((to_transfer_view, lambda p: True), MARCH_AGAIN,
                                          MARCH_UNDONE)),
    "undo_year_report": Command(
        "undo of Compile Year Report", clear(UNDO),
        files_hold(OLD_YEAR, "ReportYear.txt", "BackupYear.txt"),
        prepare=made((to_transfer_view, lambda p: True), YEAR_AGAIN, REPORT_CLOSED)),
    "close_year": Command("Close Year", *YEAR_CLOSED),
    "undo_close_year": Command(
        "undo of Close Year", clear(UNDO),
        both(files_exist("Report01.txt", "Report03.txt"), files_gone(FILED),
             recovery_holds(b"TotalJanuary_Value=12.5\r\n")),
        prepare=made(YEAR_CLOSED)),
    "redo_close_year": Command(
        "redo of Close Year", clear(REDO), YEAR_CLOSED[1],
        prepare=made(YEAR_CLOSED, (clear(UNDO), both(files_exist("Report01.txt"),
                                                      files_gone(FILED))))),
    "save_pdf": Command("Save as PDF", save_in_dialog, pdf_written, prepare=open_pdf_dialog),
    "export_csv": Command("Export CSV", save_in_dialog, csv_written, prepare=open_csv_dialog),
    "export_filed_csv": Command("Export CSV of a filed year", save_in_dialog, csv_written,
                                prepare=open_filed_csv_dialog),
    "close": Command("close of the window", close_window, ended,
                     prepare=notes_and_a_clear, changes=False),
}


# --- reading strace ----------------------------------------------------------------------

# The random part of a temporary name: ".Quilvern-tmp-<name>-XXXXXX" (earlier versions
# wrote ".<name>.XXXXXX").
_TEMP_SUFFIX = re.compile(r"(/\.Quilvern-tmp-[^/]+-|/\.[^/]+\.)[A-Za-z0-9]{6}$")


def is_step(name, rest, folders):
    """Does this call change a file or folder under one of the folders?

    Plain write() and writev() are left out: the program's own writer writes files with
    pwrite64 only, and the main thread also write()s to the event loop's wake-up
    descriptor at moments that differ from run to run, so a kill cannot be aimed by
    counting them. They remain Qt's (its file dialog's history, QtProject.conf)."""
    if name in ("write", "writev"):
        return False
    if name in OPEN_CALLS:
        if name != "creat" and not re.search(r"O_CREAT|O_TRUNC|O_TMPFILE", rest):
            return False
    elif name not in FD_CALLS and name not in PATH_CALLS:
        return False
    return any(path == folder or path.startswith(folder + "/")
               for path in call_paths(name, rest) for folder in folders)


def describe(name, rest, root):
    """A call as the report shows it, the same in every run: paths from the scratch
    folder, random suffixes of temporary names masked."""
    shown = []
    for path in call_paths(name, rest):
        path = _TEMP_SUFFIX.sub(r"\1XXXXXX", os.path.relpath(path, root))
        path = INODE.sub("/#inode", path)
        if path not in shown:
            shown.append(path)
    flags = re.findall(r"O_(?:CREAT|TRUNC|EXCL|TMPFILE)", rest) if name in OPEN_CALLS else []
    return f"{name}({', '.join(shown + ['|'.join(flags)] if flags else shown)})"


# --- one crash point ----------------------------------------------------------------------

class Point:
    """One try of a command in scratch folders of its own, on the test's desktop."""

    def __init__(self, test, label):
        self.root = os.path.join(test.root, label)
        self.documents = test.documents
        shutil.rmtree(self.documents, ignore_errors=True)
        os.makedirs(self.documents)
        self.app = Quilvern(test.desktop, self.root)
        self.folders = {"program": self.app.folder, "config": self.app.config,
                        "documents": self.documents}
        for where, files in BYSTANDERS.items():
            for name, data in files.items():
                with open(os.path.join(self.folders[where], name), "wb") as file:
                    file.write(data)
        self.strace = None

    def wait_done(self, done):
        wait_for(lambda: done(self) and waiting_in_event_loop(self.app.process.pid),
                 "the command's effect on the disk, the program waiting", WAIT)

    def attach(self, tids, *options):
        log = os.path.join(self.root, "strace.log")
        self.strace = attach(log, tids, *options, timeout=WAIT)
        return log

    def detach(self):
        detach(self.strace, timeout=WAIT)


def observe(point):
    """What a user finds after the restart and close: the settings but the window's
    place, the report, backup and notes files, and the PDF."""
    app = point.app
    sections = app.ini() if os.path.exists(app.settings_path) else {}
    state = {f"[{section}] {key}": value for section, values in sections.items()
             if section != "Main" for key, value in values.items()}
    for name in sorted(os.listdir(app.folder)):
        if re.fullmatch(OWN_NAMES["program"][1] + "|" + OWN_NAMES["program"][2], name):
            state[name] = app.read(name)
    years = os.path.join(app.folder, "Years")
    for year in sorted(os.listdir(years)) if os.path.isdir(years) else []:
        for name in sorted(os.listdir(os.path.join(years, year))):
            state[f"Years/{year}/{name}"] = app.read(f"Years/{year}/{name}")
    pdf = os.path.join(point.documents, "Report03.pdf")
    if os.path.exists(pdf):
        with open(pdf, "rb") as file:
            data = file.read()
        # The text of a whole PDF, a stamp of the time of writing aside.
        whole = data.startswith(b"%PDF") and data.rstrip().endswith(b"%%EOF")
        state["Report03.pdf"] = pdf_text(pdf) if whole else f"a torn PDF of {len(data)} bytes"
    for name in csv_files(point.documents):
        with open(os.path.join(point.documents, name), "rb") as file:
            state[name] = file.read()
    return state


def pdf_text(path):
    result = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True,
                            timeout=WAIT)
    if result.returncode != 0:
        return "a PDF pdftotext cannot read"
    return "\n".join(line.rstrip() for line in result.stdout.decode().splitlines()[1:]
                     if line.strip())  # the first line is the title and the date


def amount(text):
    return Decimal(re.sub(r"[^0-9.\-]", "", text))


def broken_rules(point, state):
    """The invariants that hold in any state the program may leave."""
    wrong = []
    ini = {key[len("[Transfer] "):]: value for key, value in state.items()
           if key.startswith("[Transfer] ")}
    months = Decimal(0)
    for m, key in enumerate(MONTH_KEYS, 1):
        value = Decimal(ini.get(key, "0") or "0")
        months += value
        report_name = f"Report{m:02d}.txt"
        text = state.get(report_name)
        name = layout.MONTH_NAMES[m - 1]
        if text is None:
            if value != 0:
                wrong.append(f"{name} is {value} but {report_name} is missing")
            continue
        total = re.search(rb"\r\n" + name.upper().encode() + rb" TOTAL = ([^\r\n]*)\r\n$",
                          text)
        if not total:
            wrong.append(f"{report_name} has no total line")
        elif amount(total.group(1).decode("cp1252")) != value:
            wrong.append(f"{name} is {value} but {report_name} says "
                         f"{total.group(1).decode('cp1252')}")
    if Decimal(ini.get("TotalYear_Value", "0") or "0") != months:
        wrong.append(f"the year is {ini.get('TotalYear_Value')} but the months add up to "
                     f"{months}")
    for stem in [f"{m:02d}" for m in range(1, 13)] + ["Year"]:
        report_text, backup = state.get(f"Report{stem}.txt"), state.get(f"Backup{stem}.txt")
        if report_text is not None and backup is not None and report_text != backup:
            wrong.append(f"Report{stem}.txt and Backup{stem}.txt differ")
    filed = os.path.join(point.folders["program"], FILED)
    if os.path.exists(filed):
        if sorted(os.listdir(filed)) != FILED_FILES:
            wrong.append(f"{FILED} is not whole: {sorted(os.listdir(filed))}")
        if months != 0:
            wrong.append(f"{FILED} is filed but the months still add up to {months}")
    for where, files in BYSTANDERS.items():
        for name, data in files.items():
            path = os.path.join(point.folders[where], name)
            try:
                with open(path, "rb") as file:
                    intact = file.read() == data
            except OSError:
                intact = False
            if not intact:
                wrong.append(f"the user's {where}/{name} was changed or removed")
    for where, folder in point.folders.items():
        for name in sorted(os.listdir(folder)):
            if name in BYSTANDERS[where] or name == "strace.log":
                continue
            if not any(re.fullmatch(pattern, name) for pattern in OWN_NAMES[where]):
                wrong.append(f"{where}/{name} left behind")
    return wrong


def difference(state, other):
    keys = sorted(set(state) | set(other))
    return [key for key in keys if state.get(key) != other.get(key)]


class CrashPointsTest(QuilvernTest):
    timeout = 600  # one test loops over up to ~50 program runs (run.py reads this)

    def setUp(self):
        if shutil.which("strace") is None:
            self.skipTest("strace is not installed (it is in the Makefile's PACKAGES)")
        super().setUp()
        self.documents = os.path.join(self.desktop.home, "Documents")

    def start_at_command(self, command, label):
        point = Point(self, label)
        command.setup(point)
        # The pointer starts in the same place each time, off the window: the cursor
        # shapes the program loads from disk (openat calls strace counts) then come at
        # the same moments in every run.
        self.desktop.move_pointer(SCREEN_CORNER[0], SCREEN_CORNER[1])
        point.app.start()
        if command.prepare:
            command.prepare(point)
        return point

    def restart_and_close(self, point):
        """The program started again on what is left, shown, and closed; its state."""
        app = point.app
        app.start()
        status = app.close(timeout=WAIT)
        state = observe(point)
        return state, ([] if status == 0 else [f"the restart ended with status {status}"])

    def enumerate_steps(self, command):
        """Runs the command once under strace; returns its steps and the state after."""
        point = self.start_at_command(command, "steps")
        pid = point.app.process.pid
        threads = tasks(pid)
        log = point.attach(threads, "-f", "-e", f"trace={TRACED}")
        command.act(point)
        if command.done is ended:
            point.app.wait_for_end(WAIT)
        else:
            point.wait_done(command.done)
        point.detach()
        calls = read_calls(log)
        steps = []
        counts = {}
        folders = list(point.folders.values())
        for tid, name, rest, _complete in calls:
            tid = int(tid) if tid else pid
            counts[(tid, name)] = counts.get((tid, name), 0) + 1
            if is_step(name, rest, folders):
                if tid not in threads:
                    self.fail(f"{command.name}: {describe(name, rest, point.root)} is made "
                              "by a thread started during the command; cannot aim at it")
                steps.append((threads.index(tid), name, counts[(tid, name)],
                              describe(name, rest, point.root)))
        if point.app.running():
            point.app.kill(signal.SIGKILL)
        after, problems = self.restart_and_close(point)
        return steps, after, problems, point

    def crash_at(self, command, k, step):
        """Kills the program at one step of the command and starts it again; returns the
        point, the state after the restart and what went wrong."""
        point, problems = self.kill_at(command, step, f"point{k}")
        state, restart = self.restart_and_close(point)
        return point, state, problems + restart

    def kill_at(self, command, step, label):
        """Kills the program at one step of the command; returns the point and what went
        wrong."""
        thread, name, rank, shown = step
        point = self.start_at_command(command, label)
        tid = tasks(point.app.process.pid)[thread]
        log = point.attach([tid], "-e", f"trace={name}",
                           "-e", f"inject={name}:signal=SIGKILL:when={rank}")
        command.act(point)
        wait_for(lambda: not point.app.running() or (
            command.done is not ended and command.done(point) and
            waiting_in_event_loop(point.app.process.pid)), "the kill", WAIT)
        problems = []
        if point.app.running():
            point.app.kill(signal.SIGKILL)
            problems.append("never reached: the command ended without the kill")
        point.detach()
        calls = read_calls(log)
        hit = describe(calls[-1][1], calls[-1][2], point.root) if calls else "nothing"
        if not problems and hit != shown:
            problems.append(f"missed: the kill came at {hit}")
        return point, problems

    def check_command(self, key):
        command = COMMANDS[key]
        steps, after, problems, point = self.enumerate_steps(command)
        after_problems = problems + broken_rules(point, after)
        before_point = self.start_at_command(command, "before")
        before_point.app.kill(signal.SIGKILL)
        before, problems = self.restart_and_close(before_point)
        seen_before = problems + broken_rules(before_point, before)
        failures = [f"{command.name}: before the command (and so at every crash point): {p}"
                    for p in seen_before]
        failures += [f"{command.name}: after the command: {p}"
                     for p in after_problems if p not in seen_before]
        if command.changes:
            self.assertNotEqual(before, after, f"{command.name} changed nothing")
        else:
            failures += [f"{command.name}: differs after a kill before it in {key}"
                         for key in difference(after, before)]
        self.assertTrue(steps, f"{command.name}: no file-system step seen")
        print(f"\n{command.name}: steps", *[f"{k}: {s[3]}" for k, s in enumerate(steps, 1)],
              sep="\n  ")
        for k, step in enumerate(steps, 1):
            point, state, problems = self.crash_at(command, k, step)
            if any(p.startswith(("missed", "never reached")) for p in problems):
                # A read of the same system call came at another moment (a cursor
                # loaded late, say): once more, and what happens then is reported.
                shutil.rmtree(point.root, ignore_errors=True)
                point, state, problems = self.crash_at(command, k, step)
            problems += [p for p in broken_rules(point, state) if p not in seen_before]
            if state != before and state != after:
                problems.append("a mix of before and after: unlike before in "
                                + ", ".join(difference(state, before)) + "; unlike after in "
                                + ", ".join(difference(state, after)))
            failures += [f"{command.name}: crash point {k} of {len(steps)} ({step[3]}): {p}"
                         for p in problems]
            shutil.rmtree(point.root, ignore_errors=True)
        failing = {k for k in range(1, len(steps) + 1)
                   if any(f" crash point {k} of " in f for f in failures)}
        print(f"\n{command.name}: {len(steps)} crash points, {len(failing)} failing: "
              f"{sorted(failing)}")
        self.assertEqual(failures, [], "\n" + "\n".join(failures))

    # --- the start that finds a killed program's work --------------------------------
    # It has file-system steps of its own: it finishes or takes back the file steps of a
    # command the kill cut short, and removes the versions the undo and redo of the
    # killed program kept. The start is killed at each of them, under strace started with
    # the program (-f, every thread), then the program is started again and closed: the
    # files must be as after a start left alone.

    def killed(self, label, steps):
        """The program after a_sold_day and the steps (see made()), then SIGKILL."""
        point = self.start_at_command(Command("the start", None, None, prepare=made(*steps)),
                                      label)
        point.app.kill(signal.SIGKILL)
        return point

    def start_traced(self, point, *options):
        """Starts the program under strace (point.app.process); returns the log."""
        app = point.app
        log = os.path.join(point.root, "strace.log")
        command, app.command = app.command, ["strace", "-f", "-y", "-o", log, *options,
                                             app.executable]
        try:
            app.start(wait=False)
        finally:
            app.command = command
        return log

    def check_start(self, killed):
        """killed(label) lays out the work of a killed program in a point of that name."""
        point = killed("steps")
        # Plain writes are never steps (see is_step), and traced they slow the start to a
        # crawl: the X thread writes to the event loop's wake-up descriptor at every event.
        changes = ",".join(call for call in TRACED.split(",") if call not in ("write", "writev"))
        log = self.start_traced(point, "-e", f"trace={changes}")
        # The start's own work is done before the window shows.
        pid = wait_for(lambda: next((p for p in descendants(point.app.process.pid)
                                     if self.desktop.visible_windows_of(p)), None),
                       "the window", WAIT)
        os.kill(pid, signal.SIGKILL)
        point.app.process.wait(timeout=WAIT)
        steps, counts = [], {}
        folders = list(point.folders.values())
        for tid, name, rest, _complete in read_calls(log):
            counts[(tid, name)] = counts.get((tid, name), 0) + 1
            if is_step(name, rest, folders):
                steps.append((name, counts[(tid, name)], describe(name, rest, point.root)))
        after, problems = self.restart_and_close(point)
        failures = [f"a start left alone: {p}" for p in problems + broken_rules(point, after)]
        self.assertTrue(any(s[0] in ("unlink", "unlinkat", "rename", "renameat", "link",
                                     "linkat") for s in steps),
                        "the start removed or moved nothing: no killed work was found")
        print("\nthe start after a kill: steps", *[f"{k}: {s[2]}" for k, s in
                                                    enumerate(steps, 1)], sep="\n  ")
        for k, (name, rank, shown) in enumerate(steps, 1):
            for attempt in range(2):
                point = killed(f"point{k}")
                log = self.start_traced(point, "-e", f"trace={name}",
                                        "-e", f"inject={name}:signal=SIGKILL:when={rank}")
                try:
                    point.app.process.wait(timeout=WAIT)
                    problems = []
                except subprocess.TimeoutExpired:
                    for pid in descendants(point.app.process.pid):
                        os.kill(pid, signal.SIGKILL)
                    point.app.process.wait(timeout=WAIT)
                    problems = ["never reached: the start ended without the kill"]
                calls = read_calls(log)
                hit = describe(calls[-1][1], calls[-1][2], point.root) if calls else "nothing"
                if not problems and hit != shown:
                    problems.append(f"missed: the kill came at {hit}")
                if not problems or attempt == 1:
                    break
                shutil.rmtree(point.root, ignore_errors=True)  # once more, as crash_at
            state, restart = self.restart_and_close(point)
            problems += restart + broken_rules(point, state)
            if state != after:
                problems.append("unlike a start left alone in "
                                + ", ".join(difference(state, after)))
            failures += [f"crash point {k} of {len(steps)} ({shown}): {p}" for p in problems]
            shutil.rmtree(point.root, ignore_errors=True)
        print(f"\nthe start after a kill: {len(steps)} crash points, "
              f"{len({f.split(' of ')[0] for f in failures})} failing")
        self.assertEqual(failures, [], "\n" + "\n".join(failures))

    def test_start_after_a_kill_behind_an_undo_and_a_redo(self):
        # A transfer over March undone: the versions its redo would put back are on disk.
        steps = [(to_transfer_view, lambda p: True), MARCH_AGAIN, MARCH_UNDONE]
        self.check_start(lambda label: self.killed(label, steps))

    def test_start_after_a_kill_in_the_middle_of_a_transfer(self):
        # Killed once the versions the undo would restore are kept and the first report
        # written: the start takes the transfer back, putting the kept versions back.
        command = COMMANDS["transfer_again"]
        steps = self.enumerate_steps(command)[0]
        kept = [k for k, step in enumerate(steps) if ".Quilvern-undo-" in step[3]]
        self.assertTrue(kept, "the transfer kept no version for its undo")
        middle = steps[kept[-1] + 2]  # past the last version kept and one more step

        def killed(label):
            point, problems = self.kill_at(command, middle, label)
            if problems:
                point, problems = self.kill_at(command, middle, label + "-again")
            self.assertEqual(problems, [], f"the kill at {middle[3]}")
            return point
        self.check_start(killed)


def _generate():
    for key in COMMANDS:
        def test(self, key=key):
            self.check_command(key)
        test.__name__ = f"test_{key}"
        test.__doc__ = f"Kills the program at every file-system step of: {COMMANDS[key].name}"
        setattr(CrashPointsTest, test.__name__, test)


_generate()
