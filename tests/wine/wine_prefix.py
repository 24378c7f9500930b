"""A Wine prefix of a test's own: made once, with a known set of fonts, ended by its own wineserver.

Every Windows test runs its programs through this module, as a library (WinePrefix) or as the
build's wrapper command (`wine_prefix.py --wine W --wineserver S --prefix P run PROGRAM ARGS...`,
which cmake/wine-run.in calls; `... end` ends what still runs in the prefix).

What Wine draws depends on the fonts it finds. Besides its own (fonts-wine, always read from
Wine's data folder) it takes every font fontconfig knows, so a machine with fonts-liberation,
fonts-urw-base35 or gsfonts installed gets other faces for the same names than one without, and
a check of the window's look would pass on one machine and fail on another. The prefix therefore
sees only the fonts of KNOWN_FONTS (packages scripts/install-deps installs), through a fontconfig
file of its own beside the prefix; `--fonts system` gives it the machine's fonts instead, for
checking how the program copes with whatever a user has.

Ending: only what this prefix started, by `wineserver -k` with its WINEPREFIX; never by name.
"""

import argparse
import contextlib
import fcntl
import glob
import os
import subprocess
import sys

# The fonts a Windows test may count on, besides Wine's own: fonts-dejavu-core (a build package).
KNOWN_FONTS = [
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf",
]

# Bumped when what a new prefix is given changes, so that older prefixes are made anew.
PREFIX_VERSION = "2"

FONTS_CONF = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<!-- Written by tests/wine/wine_prefix.py: the only fonts this Wine prefix sees besides Wine's own.
-->
<fontconfig>
  <dir>{fonts}</dir>
  <cachedir>{cache}</cachedir>
</fontconfig>
"""


def known_fonts_config(folder, fonts=None):
    """Writes folder/fonts.conf naming only the given fonts (linked into folder/fonts) and
    returns its path. A font the machine lacks is left out: the tests that need it say so."""
    fonts = KNOWN_FONTS if fonts is None else fonts
    font_dir = os.path.join(folder, "fonts")
    os.makedirs(font_dir, exist_ok=True)
    wanted = {os.path.basename(f): f for f in fonts if os.path.exists(f)}
    for name in os.listdir(font_dir):
        if wanted.get(name) != os.path.realpath(os.path.join(font_dir, name)):
            os.unlink(os.path.join(font_dir, name))
    for name, target in wanted.items():
        if not os.path.lexists(os.path.join(font_dir, name)):
            os.symlink(target, os.path.join(font_dir, name))
    path = os.path.join(folder, "fonts.conf")
    text = FONTS_CONF.format(fonts=font_dir, cache=os.path.join(folder, "cache"))
    if not os.path.exists(path) or open(path, encoding="utf-8").read() != text:
        with open(path + ".new", "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(path + ".new", path)
    return path


class WinePrefix:
    """wine64 and wineserver on one private prefix.

    env is what its programs run with: the prefix, no Wine debug output, no Gecko or Mono
    installer prompts, no menu entries on the user's desktop, the known fonts, and no DISPLAY
    unless one is given (display=...)."""

    def __init__(self, wine, wineserver, prefix, fonts="known", home=None, display=None):
        self.wine, self.wineserver = wine, wineserver
        self.prefix = os.path.abspath(prefix)
        self.env = dict(os.environ, WINEPREFIX=self.prefix,
                        WINEDEBUG=os.environ.get("QUORVANE_WINEDEBUG", "-all"),
                        WINEDLLOVERRIDES=os.environ.get(
                            "WINEDLLOVERRIDES", "mscoree,mshtml=;winemenubuilder.exe=d"))
        self.env.pop("DISPLAY", None)
        if fonts == "known":
            self.env["FONTCONFIG_FILE"] = known_fonts_config(self.prefix + ".fonts")
        if home is not None:
            os.makedirs(home, exist_ok=True)
            self.env.update(HOME=home, XDG_DATA_HOME=os.path.join(home, "share"),
                            XDG_CONFIG_HOME=os.path.join(home, "config"))
        if display is not None:
            self.env["DISPLAY"] = display

    # The prefix's life.

    def ready_marker(self):
        return os.path.join(self.prefix, "quorvane-prefix-ready")

    def is_ready(self):
        try:
            with open(self.ready_marker(), encoding="utf-8") as f:
                return f.read().strip() == PREFIX_VERSION
        except OSError:
            return False

    def make(self):
        """Makes the prefix unless it is ready; runs side by side wait for each other under a
        lock. Its display driver is X11 alone: without a display set, Wine 10 would try Wayland
        next, and libwayland's complaint about XDG_RUNTIME_DIR would land in the output of the
        console programs under test."""
        if self.is_ready():
            return self
        os.makedirs(os.path.dirname(self.prefix) or ".", exist_ok=True)
        with open(self.prefix + ".lock", "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            if self.is_ready():
                return self
            if os.path.isdir(self.prefix):  # an older one, or one cut short
                self.end()
                subprocess.run(["rm", "-rf", self.prefix], check=True)
            env = {k: v for k, v in self.env.items() if k != "DISPLAY"}
            quiet = dict(stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
            subprocess.run([self.wine, "wineboot", "--init"], check=True, timeout=600, **quiet)
            subprocess.run([self.wine, "reg", "add", r"HKCU\Software\Wine\Drivers", "/v",
                            "Graphics", "/d", "x11", "/f"], check=True, timeout=120, **quiet)
            self.wait()
            with open(self.ready_marker(), "w", encoding="utf-8") as f:
                f.write(PREFIX_VERSION + "\n")
        return self

    def wait(self, timeout=120):
        """Waits until every program of the prefix has ended and the registry is on disk."""
        subprocess.run([self.wineserver, "-w"], env=self.env, stderr=subprocess.DEVNULL,
                       timeout=timeout)

    def end(self, timeout=60):
        """Ends this prefix's wineserver and whatever still runs under it, and waits for that."""
        subprocess.run([self.wineserver, "-k"], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=timeout)
        self.wait(timeout)

    def __enter__(self):
        return self.make()

    def __exit__(self, *exc):
        self.end()

    # Running programs in it.

    def command(self, *args):
        return [self.wine, *args]

    def run(self, *args, timeout=120, env=None, **kwargs):
        kwargs.setdefault("capture_output", True)
        kwargs.setdefault("text", True)
        return subprocess.run(self.command(*args), env=env or self.env, timeout=timeout,
                              **kwargs)

    def popen(self, *args, env=None, **kwargs):
        return subprocess.Popen(self.command(*args), env=env or self.env, **kwargs)

    def unix(self, windows_path):
        """The Unix path of a path on drive C:."""
        if windows_path[:3].upper() != "C:\\":
            raise ValueError(f"not on drive C: {windows_path}")
        return os.path.join(self.prefix, "drive_c", *windows_path[3:].split("\\"))

    def registry_text(self):
        text = ""
        for name in ("system.reg", "user.reg", "userdef.reg"):
            with contextlib.suppress(OSError), \
                    open(os.path.join(self.prefix, name), encoding="utf-8",
                         errors="replace") as f:
                text += f.read()
        return text

    def font_files(self):
        """The font files this prefix's programs are given besides Wine's own."""
        conf = self.env.get("FONTCONFIG_FILE")
        if conf is None:
            return None
        return sorted(glob.glob(os.path.join(os.path.dirname(conf), "fonts", "*")))


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--wine", required=True)
    parser.add_argument("--wineserver", required=True)
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--fonts", choices=("known", "system"),
                        default=os.environ.get("QUORVANE_WINE_FONTS", "known"))
    parser.add_argument("what", choices=("run", "make", "end"))
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    wine = WinePrefix(args.wine, args.wineserver, args.prefix, fonts=args.fonts,
                      display=os.environ.get("DISPLAY"))
    if args.what == "end":
        wine.end()
        return 0
    wine.make()
    if args.what == "make":
        return 0
    os.execve(args.wine, [args.wine, *args.command], wine.env)


if __name__ == "__main__":
    sys.exit(main())
