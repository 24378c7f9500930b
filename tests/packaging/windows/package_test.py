"""The Windows packages as a Windows user meets them, under Wine in a prefix of this test's own.

Makes the zip and the installer with cpack from the build (twice: the same bytes), then:
  - the zip: its files (README.txt the Windows user's), and quorvane-keys.exe run from the
    unpacked folder;
  - the installer, silently (/S): the programs under Program Files, the Start-menu shortcut and
    the "Apps & features" entry (read back with reg query), and the same once more over it (the
    earlier install is replaced); quorvane-keys.exe run from there (presses on its command
    line, and from a Notepad and a PowerShell 5 file through cmd's <) and, under a private Xvfb
    server, the window started through the shortcut;
  - with quorvane-keys.exe running from the install folder: the silent upgrade and the silent
    uninstall each stop with a non-zero exit code and leave the install as it was, byte for byte;
  - with README.txt held open (it cannot be moved aside), the silent upgrade undoes its swap;
  - with pages, the same running program: the installer and the uninstaller ask, change nothing
    while they ask, and once it is closed finish after Retry (under Xvfb and openbox);
  - the installer's pages in the Windows UI language: English, German and Austrian German;
  - the uninstaller, through the registry's QuietUninstallString run from a batch file: when it
    returns, with exit code 0, the install folder is gone; after a restart of the Wine session
    (when Windows too deletes what was left in Temp for then) the prefix holds the same files as
    before the install, and its registry names Quorvane nowhere.

The prefix's HOME is a folder of the test's own and Wine's menu builder is off, so nothing of it
reaches the desktop menu of the user who runs the test.
"""

import argparse
import contextlib
import fnmatch
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "wine"))

import harness  # noqa: E402
import wine_prefix  # noqa: E402
from window_manager_test import window_manager  # noqa: E402
from harness import CheckFailed, check, wait_for  # noqa: E402

PROGRAMS = ["quorvane.exe", "quorvane-keys.exe"]
TEXTS = ["README.txt", "LICENSE.txt"]
INSTALL_DIR = r"C:\Program Files\Quorvane"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvane"
SHORTCUT = r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Quorvane.lnk"
# The uninstaller leaves itself in the user's Temp folder for Windows to delete at the next
# restart: run the usual way, as a copy in a folder of its own (Wine's restart deletes the copy
# and leaves its folder); run in place, moved there as a file.
UNINSTALLER_COPIES = ["users/*/Temp/~nsu*.tmp", "users/*/Temp/ns*.tmp"]


class Wine(wine_prefix.WinePrefix):
    """The test's own prefix (the Windows tests' fixture, with its known fonts), its HOME a
    folder of the test's own, its programs in the C locale unless a check gives another."""

    def __init__(self, wine, wineserver, prefix, home):
        super().__init__(wine, wineserver, prefix, home=home)
        self.home = home
        self.env["LC_ALL"] = "C.UTF-8"

    def status(self, *args, timeout=120):
        """The exit code of a window program, whose output nobody reads: the first window
        program of a Wine session starts Wine's desktop and services, which keep its standard
        output open long after it has ended."""
        return self.run(*args, timeout=timeout, capture_output=False, stdout=subprocess.DEVNULL,
                        stderr=subprocess.DEVNULL).returncode


def fresh_prefix(wine):
    """Makes the prefix anew unless it is ready and holds nothing of Quorvane."""
    if wine.is_ready() and not os.path.exists(wine.unix(INSTALL_DIR)) and \
            "quorvane" not in wine.registry_text().lower():
        return
    wine.end()
    shutil.rmtree(wine.prefix, ignore_errors=True)
    shutil.rmtree(wine.home, ignore_errors=True)
    os.makedirs(wine.home)
    wine.make()


def files_of(prefix):
    """Every file and folder on drive C:, relative to it."""
    root = os.path.join(prefix, "drive_c")
    found = set()
    for folder, folders, files in os.walk(root):
        for name in folders + files:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def make_packages(cpack, config, out, version):
    """Packs twice: the second time must give the same bytes (every file carries the time of
    the last commit). Returns the first zip and installer."""
    made = []
    for folder in (out, out + "-again"):
        shutil.rmtree(folder, ignore_errors=True)
        result = subprocess.run([cpack, "--config", config, "-G", "ZIP;NSIS", "-B", folder],
                                capture_output=True, text=True, timeout=240)
        check(result.returncode == 0, "cpack failed:\n" + result.stdout + result.stderr)
        base = os.path.join(folder, f"quorvane-{version}-win64")
        for package in (base + ".zip", base + ".exe"):
            check(os.path.isfile(package), f"cpack made no {os.path.basename(package)}: "
                  f"{sorted(os.listdir(folder))}")
        made.append((base + ".zip", base + ".exe"))
    for first, second in zip(*made):
        with open(first, "rb") as a, open(second, "rb") as b:
            check(a.read() == b.read(), f"two packings of one build differ: {first}, {second}")
        print(f"{os.path.basename(first)}: {os.path.getsize(first)} bytes")
    return made[0]


def check_keys(wine, program):
    """quorvane-keys.exe from where the package put it: a sum, and a press in a fullwidth letter."""
    result = wine.run(program, "7", "x", "3", "=")
    check((result.returncode, result.stdout) == (0, "7\n7\n3\n21\n"),
          f"{program} 7 x 3 =: status {result.returncode}, {result.stdout!r} {result.stderr!r}")
    result = wine.run(program, "7", "\uff58")
    check(result.returncode == 2 and '"\uff58" names no button' in result.stderr,
          f"{program} 7 \uff58: status {result.returncode}, {result.stderr!r}")


# Files of presses as Windows editors and shells write them: 2 + 3 = shows 2, 2, 3, 5.
PRESS_FILES = [
    ("Notepad's UTF-8, with a byte-order mark", "\ufeff2\r\n+\r\n3\r\n=\r\n".encode()),
    ("PowerShell 5's >, UTF-16 with its mark",
     "\ufeff2\r\n+\r\n3\r\n=\r\n".encode("utf-16-le")),
]


def check_keys_files(wine):
    """The installed quorvane-keys.exe reading such files as the README says, in cmd with <."""
    presses = wine.unix("C:\\presses.txt")
    batch = wine.unix("C:\\presses.bat")
    with open(batch, "w", encoding="ascii", newline="\r\n") as f:
        f.write(f'@"{INSTALL_DIR}\\quorvane-keys.exe" < C:\\presses.txt\n')
    try:
        for form, data in PRESS_FILES:
            with open(presses, "wb") as f:
                f.write(data)
            result = wine.run("cmd", "/c", "C:\\presses.bat")
            check((result.returncode, result.stdout) == (0, "2\n2\n3\n5\n"),
                  f"quorvane-keys.exe < {form}: status {result.returncode}, "
                  f"{result.stdout!r} {result.stderr!r}")
    finally:
        for path in (presses, batch):
            with contextlib.suppress(OSError):
                os.remove(path)


def check_zip(wine, package, work, version):
    top = f"quorvane-{version}-win64/"
    with zipfile.ZipFile(package) as archive:
        names = sorted(archive.namelist())
        want = sorted(top + name for name in PROGRAMS + TEXTS)
        check(names == want, f"the zip holds {names}, expected {want}")
        unpacked = os.path.join(work, "unzipped")
        shutil.rmtree(unpacked, ignore_errors=True)
        archive.extractall(unpacked)
    for name in TEXTS:
        with open(os.path.join(unpacked, top, name), "rb") as f:
            text = f.read()
        check(b"\r\n" in text and b"\n" not in text.replace(b"\r\n", b""),
              f"{name} has other line ends than CR LF")
    # The Windows user's README, not the developer's: it says how to uninstall and wait for it.
    with open(os.path.join(unpacked, top, "README.txt"), encoding="utf-8") as f:
        readme = f.read()
    for words in ("quorvane-keys.exe", "PowerShell", 'Uninstall.exe" /S _?=', "3010"):
        check(words in readme, f"README.txt does not say {words!r}")
    for words in ("apt-get", "sudo", "scripts/"):
        check(words not in readme, f"README.txt, for Windows users, says {words!r}")
    check_keys(wine, os.path.join(unpacked, top, "quorvane-keys.exe"))


def registry_values(wine, key):
    """The values of a key as reg query prints them, or None when there is no such key."""
    result = wine.run("reg", "query", key)
    if result.returncode != 0:
        return None
    values = {}
    for line in result.stdout.splitlines():
        match = re.match(r"^\s+(\S+)\s+(REG_\w+)\s+(.*)$", line)
        if match:
            values[match.group(1)] = match.group(3).strip()
    return values


def check_installed(wine, version):
    installed = sorted(os.listdir(wine.unix(INSTALL_DIR)))
    want = sorted(PROGRAMS + TEXTS + ["Uninstall.exe"])
    check(installed == want, f"{INSTALL_DIR} holds {installed}, expected {want}")

    check(os.path.isfile(wine.unix(SHORTCUT)), f"no shortcut {SHORTCUT}")
    with open(wine.unix(SHORTCUT), "rb") as f:
        link = f.read()
    target = INSTALL_DIR + r"\quorvane.exe"
    check(target.encode("utf-16-le") in link or target.encode() in link,
          f"the shortcut does not lead to {target}")

    values = registry_values(wine, UNINSTALL_KEY)
    check(values is not None, f"no key {UNINSTALL_KEY}")
    uninstaller = f'"{INSTALL_DIR}\\Uninstall.exe"'
    want = {
        "DisplayName": "Quorvane",
        "DisplayVersion": version,
        "Publisher": "The Quorvane developers",
        "DisplayIcon": target + ",0",
        "InstallLocation": INSTALL_DIR,
        "UninstallString": uninstaller,
        "QuietUninstallString": uninstaller + f" /S _?={INSTALL_DIR}",
    }
    wrong = {name: values.get(name) for name, value in want.items() if values.get(name) != value}
    check(not wrong, f"{UNINSTALL_KEY}: {wrong}, expected {want}")


def check_window_from_shortcut(wine, display, screenshot):
    """The shortcut starts the window: its caption appears on the X display (left as a
    screenshot)."""
    wine.wait()  # Wine's desktop takes its display from the first program of a wineserver
    wine.env["DISPLAY"] = display
    starter = subprocess.Popen([wine.wine, "start", SHORTCUT], env=wine.env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_for(lambda: harness.x_tool(display, "xdotool", "search", "--onlyvisible", "--name",
                                        f"^{re.escape(harness.CAPTION)}$"),
                 "the window started through the shortcut", timeout=60)
        if shutil.which("import"):
            time.sleep(1)  # mapped, and then painted
            harness.x_tool(display, "import", "-window", "root", screenshot)
    finally:
        harness.stop(starter)
        wine.end()
        del wine.env["DISPLAY"]


def check_uninstalled(wine, before):
    after = files_of(wine.prefix)
    left = sorted(p for p in after - before
                  if not any(fnmatch.fnmatch(p, copy) for copy in UNINSTALLER_COPIES))
    gone = sorted(before - after)
    check(not left, f"left behind: {left}")
    check(not gone, f"removed, though not installed: {gone}")
    check(registry_values(wine, UNINSTALL_KEY) is None, f"{UNINSTALL_KEY} is still there")
    wine.wait()
    registry = wine.registry_text()
    # Paths on Z: are the host's own files (the fixture's fonts, under a checkout that may well be
    # called quorvane), never the installer's, which writes to C: only.
    host_paths = re.compile(r"Z:(\\\\|\\)[^\"]*", re.IGNORECASE)
    mentions = [line for line in registry.splitlines()
                if "quorvane" in host_paths.sub("", line).lower()]
    check(not mentions, f"the registry still names Quorvane: {mentions[:5]}")


def install_state(wine):
    """Everything an install consists of: each file's bytes, the shortcut, the registry entry."""
    folder = wine.unix(INSTALL_DIR)
    files = {}
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        path = os.path.join(folder, name)
        if os.path.isdir(path):  # a folder the installer works in, left behind
            files[name] = sorted(os.listdir(path))
            continue
        with open(path, "rb") as f:
            files[name] = f.read()
    shortcut = os.path.isfile(wine.unix(SHORTCUT))
    return files, shortcut, registry_values(wine, UNINSTALL_KEY)


def run_batch(wine, work, name, command):
    """Runs a command line as a script would, from a batch file (cmd waits for a window program
    there, as it does not at its prompt); returns its exit code."""
    path = os.path.join(wine.unix("C:\\"), name)
    with open(path, "w", encoding="ascii", newline="\r\n") as f:
        f.write(f"@{command}\nexit /b %ERRORLEVEL%\n")
    status = wine.status("cmd", "/c", "C:\\" + name, timeout=240)
    os.remove(path)
    return status


@contextlib.contextmanager
def running_keys(wine, env=None):
    """quorvane-keys.exe running from the install folder, waiting for presses on a pipe; it
    ends when the pipe is closed (program.stdin.close()) or the block is left."""
    program = subprocess.Popen([wine.wine, INSTALL_DIR + r"\quorvane-keys.exe"],
                               env=env or wine.env, stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    try:
        program.stdin.write(b"7\n")
        program.stdin.flush()
        check(program.stdout.readline() == b"7\n", "quorvane-keys.exe from the pipe: no display")
        yield program
    finally:
        with contextlib.suppress(OSError):
            program.stdin.close()
        try:
            program.wait(30)
        except subprocess.TimeoutExpired:
            harness.stop(program)


def check_in_use(wine, work, installer, quiet_uninstall):
    """With a program of the install running, neither the silent upgrade nor the silent
    uninstall changes a thing, and both say so in their exit code."""
    before = install_state(wine)
    with running_keys(wine):
        status = wine.status(installer, "/S")
        check(status == 2, f"the installer /S, quorvane-keys.exe running: status {status}")
        check(install_state(wine) == before, "the installer /S changed the running install")
        status = run_batch(wine, work, "uninstall-running.bat", quiet_uninstall)
        check(status == 2, f"QuietUninstallString, quorvane-keys.exe running: status {status}")
        check(install_state(wine) == before, "the uninstaller /S changed the running install")


def windows_named(display, caption):
    """The visible windows titled caption (NSIS ends its captions with a blank)."""
    out = harness.x_tool(display, "xdotool", "search", "--onlyvisible", "--name",
                         f"^{re.escape(caption)} ?$") or ""
    return out.split()


def picture(display, window):
    """The screen's pixels, to tell one page of the window from the next."""
    del window  # ImageMagick's import can hang on a window of Wine's; the screen will do
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "screen.png")
        harness.x_tool(display, "import", "-window", "root", path)
        if not os.path.exists(path):
            return None
        with open(path, "rb") as f:
            return f.read()


def press(display, window, key, done=None):
    """Presses key in the window until done() (by default: until the screen changes): a window
    just mapped by Wine, or a page just shown, now and then lets the first key go by."""
    if done is None:
        before = picture(display, window)

        def done():
            return picture(display, window) != before
    for _ in range(4):
        harness.xdotool(display, "windowactivate", "--sync", window)
        harness.xdotool(display, "key", key)
        with contextlib.suppress(CheckFailed):
            wait_for(done, f"{key} to take effect", timeout=10)
            time.sleep(1)
            return
    raise CheckFailed(f"{key} did not take effect, pressed four times")


def check_in_use_pages(wine, work, display, installer, uninstaller, version):
    """With pages, a program of the install running: the installer and the uninstaller each ask
    (a message box over their window) and change nothing; once the program is closed, Retry
    goes on and finishes. Driven by keys, as a user would: Enter on each page's default button
    (a screenshot, pages-failed.png, where it goes wrong)."""
    wine.wait()
    wine.end()
    env = dict(wine.env, DISPLAY=display)
    steps = [
        # The folder page's Install by its access key: Enter in the folder's field may go to
        # its completion list instead.
        (installer, f"Quorvane {version} Setup", ["Return", "alt+i"]),
        # In place, as QuietUninstallString runs it, from a batch file (which passes _?= as it
        # is): run the usual way it starts a copy of itself, which under a loaded Wine now and
        # then fails to start ("Error launching installer"), before any of our code runs.
        (uninstaller, f"Quorvane {version} Uninstall", ["Return"]),
    ]
    batch = wine.unix("C:\\uninstall-pages.bat")
    with open(batch, "w", encoding="ascii", newline="\r\n") as f:
        f.write(f'@"{uninstaller}" _?={INSTALL_DIR}\n')
    for program, caption, to_the_files in steps:
        command = [program] if program == installer else ["cmd", "/c", "C:\\uninstall-pages.bat"]
        before = install_state(wine)
        # The first program of the Wine session gives its desktop the display.
        with running_keys(wine, env) as keys:
            pages = subprocess.Popen([wine.wine, *command], env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                window = wait_for(lambda: windows_named(display, caption), f"{caption!r}",
                                  timeout=60)[0]
                *pages_before, last = to_the_files
                for key in pages_before:
                    press(display, window, key)
                # The last page's button starts the work, which asks at once.
                press(display, window, last, lambda: len(windows_named(display, caption)) >= 2)
                time.sleep(1)
                check(install_state(wine) == before, f"{caption!r} changed the running install")
                keys.stdin.close()
                keys.wait(30)
                question = [w for w in windows_named(display, caption) if w != window][0]
                press(display, question, "Return",  # Retry
                      lambda: len(windows_named(display, caption)) == 1)
                time.sleep(2)  # the work done, the last page (Finish, Close) comes up
                press(display, window, "Return", lambda: not windows_named(display, caption))
            except CheckFailed:
                if shutil.which("import"):
                    harness.x_tool(display, "import", "-window", "root",
                                   os.path.join(work, "pages-failed.png"))
                raise
            finally:
                harness.stop(pages)
        wine.wait()
        if program == installer:
            check(pages.returncode == 0, f"the installer's pages: status {pages.returncode}")
            check_installed(wine, version)
        else:
            check(not os.path.exists(wine.unix(INSTALL_DIR)),
                  f"the uninstaller's pages left {INSTALL_DIR}")
    os.remove(batch)
    wine.end()


# A program that holds a file open without leave to rename or delete it, as an editor or a
# virus scanner may, until it is told to stop: NSIS's FileOpen opens files so.
HOLDER = r"""
Target amd64-unicode
OutFile "{program}"
RequestExecutionLevel user
SilentInstall silent
Section
  FileOpen $0 "{held}" r
  FileOpen $1 "C:\holder-ready" w
  FileClose $1
wait:
  Sleep 100
  IfFileExists "C:\holder-stop" 0 wait
  FileClose $0
SectionEnd
"""


@contextlib.contextmanager
def held_open(wine, work, held):
    program = os.path.join(work, "holder.exe")
    script = os.path.join(work, "holder.nsi")
    with open(script, "w", encoding="utf-8") as f:
        f.write(HOLDER.format(program=program, held=held))
    result = subprocess.run(["makensis", "-V1", script], capture_output=True, text=True,
                            timeout=120)
    check(result.returncode == 0, "makensis holder.nsi:\n" + result.stdout + result.stderr)
    ready, stop = wine.unix("C:\\holder-ready"), wine.unix("C:\\holder-stop")
    holder = subprocess.Popen([wine.wine, program], env=wine.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    try:
        wait_for(lambda: os.path.exists(ready), f"a program holding {held} open", timeout=60)
        yield
    finally:
        with open(stop, "w"):
            pass
        try:
            holder.wait(30)
        except subprocess.TimeoutExpired:
            harness.stop(holder)
        for path in (ready, stop):
            with contextlib.suppress(OSError):
                os.remove(path)


def check_upgrade_undone(wine, work, installer):
    """A file of the install that cannot be moved aside: the upgrade, with some of the new files
    swapped in perhaps, puts every old one back and says so in its exit code. The old files are
    told apart from the new by a few bytes more."""
    folder = wine.unix(INSTALL_DIR)
    for name in PROGRAMS + TEXTS:
        with open(os.path.join(folder, name), "ab") as f:
            f.write(b"old")
    before = install_state(wine)
    with held_open(wine, work, INSTALL_DIR + r"\README.txt"):
        status = wine.status(installer, "/S")
    check(status == 2, f"the installer /S, README.txt held open: status {status}")
    check(install_state(wine) == before, "the upgrade that could not move README.txt aside "
          "changed the install")


# The installer's caption in the page language NSIS picks for a Windows UI language: German for
# Austria too, which has no page set of its own.
PAGE_LANGUAGES = [
    ("C.UTF-8", "{name} Setup"),
    ("de_DE.UTF-8", "Installation von {name}"),
    ("de_AT.UTF-8", "Installation von {name}"),
]


def check_page_languages(wine, display, installer, version):
    wine.wait()
    wine.end()  # Wine's desktop takes its display from the first program of a wineserver
    env = dict(wine.env, DISPLAY=display)
    for locale, caption in PAGE_LANGUAGES:
        want = caption.format(name=f"Quorvane {version}")
        pages = subprocess.Popen([wine.wine, installer], env=dict(env, LC_ALL=locale, LANG=locale),
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            # NSIS ends its caption with a blank.
            wait_for(lambda: harness.x_tool(display, "xdotool", "search", "--onlyvisible",
                                            "--name", f"^{re.escape(want)} ?$"),
                     f"the installer's pages titled {want!r} under {locale}", timeout=60)
        finally:
            harness.stop(pages)
            wine.end()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    for option in ("--cpack", "--config", "--work", "--wine", "--wineserver", "--version"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    if shutil.which("makensis") is None:
        print("FAILED: makensis not found (package nsis, scripts/install-deps --test)")
        return 1
    home = os.path.join(args.work, "home")
    wine = Wine(args.wine, args.wineserver, os.path.join(args.work, "wineprefix"), home)
    harness.watchdog(540)
    try:
        zip_package, installer = make_packages(args.cpack, args.config,
                                               os.path.join(args.work, "packages"), args.version)
        fresh_prefix(wine)
        check_zip(wine, zip_package, args.work, args.version)
        # Before the prefix's files are taken: the installer, ended on its first page, leaves
        # its temporary folder.
        if shutil.which("Xvfb") and shutil.which("xdotool"):
            with harness.private_x_server() as display:
                check_page_languages(wine, display, installer, args.version)
        else:
            print("not checked: the installer's page languages (needs Xvfb and xdotool)")
        wine.wait()
        before = files_of(wine.prefix)

        status = wine.status(installer, "/S")
        check(status == 0, f"the installer /S: status {status}")
        check_installed(wine, args.version)
        # Once more over it: the new files are swapped in for the old ones.
        with open(wine.unix(INSTALL_DIR + r"\quorvane.exe"), "ab") as program:
            program.write(b"stale")
        status = wine.status(installer, "/S")
        check(status == 0, f"the installer /S, again: status {status}")
        check_installed(wine, args.version)
        with open(wine.unix(INSTALL_DIR + r"\quorvane.exe"), "rb") as program:
            check(not program.read().endswith(b"stale"), "installed again, the old program stayed")
        check_keys(wine, INSTALL_DIR + r"\quorvane-keys.exe")
        check_keys_files(wine)
        if shutil.which("Xvfb") and shutil.which("xdotool"):
            with harness.private_x_server() as display:
                check_window_from_shortcut(wine, display,
                                           os.path.join(args.work, "installed-window.png"))
        else:
            print("not checked: the window through the shortcut (needs Xvfb and xdotool)")

        quiet_uninstall = registry_values(wine, UNINSTALL_KEY)["QuietUninstallString"]
        check_in_use(wine, args.work, installer, quiet_uninstall)
        check_upgrade_undone(wine, args.work, installer)
        status = wine.status(installer, "/S")
        check(status == 0, f"the installer /S, the file let go: status {status}")
        check_installed(wine, args.version)
        if all(shutil.which(tool) for tool in ("Xvfb", "xdotool", "openbox", "import")):
            with harness.private_x_server() as display, window_manager(display):
                check_in_use_pages(wine, args.work, display, installer,
                                   INSTALL_DIR + r"\Uninstall.exe", args.version)
            status = wine.status(installer, "/S")
            check(status == 0, f"the installer /S after the pages: status {status}")
            check_installed(wine, args.version)
        else:
            print("not checked: the pages with Quorvane running (needs Xvfb, xdotool, openbox, "
                  "ImageMagick's import)")

        status = run_batch(wine, args.work, "uninstall.bat", quiet_uninstall)
        check(status == 0, f"QuietUninstallString: status {status}")
        if os.path.exists(wine.unix(INSTALL_DIR)):
            raise CheckFailed(f"QuietUninstallString returned, {INSTALL_DIR} still holds "
                              f"{sorted(os.listdir(wine.unix(INSTALL_DIR)))}")
        wine.wait()
        result = wine.run("wineboot", "--restart")
        check(result.returncode == 0, f"wineboot --restart: status {result.returncode}")
        wine.wait()
        check_uninstalled(wine, before)
    except (CheckFailed, subprocess.TimeoutExpired) as failure:
        print("FAILED:", failure)
        return 1
    finally:
        with contextlib.suppress(Exception):
            wine.end()
    print("the zip, the silent install, upgrade and uninstall, running and not: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
