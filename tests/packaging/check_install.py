#!/usr/bin/env python3
"""Checks what `cmake --install` and the Debian package put on a machine.

    check_install.py stage BUILD_DIR STAGE_DIR
        installs BUILD_DIR into STAGE_DIR (as DESTDIR, prefix /usr, stripped), emptied first
    check_install.py tree STAGE_DIR --version V
        the staged tree holds exactly the expected files, and they agree with each other
    check_install.py deb BUILD_DIR OUT_DIR --version V
        builds the .deb with CPack twice (the two must be the same bytes), reads it back with
        dpkg-deb, runs lintian --pedantic on it (no error, no warning) and reads its manual
        pages with man
    check_install.py hardening SOURCE_DIR WORK_DIR --generator G --cxx CXX
        builds both programs in Release with link-time optimisation, as the release preset does,
        into WORK_DIR, checks them with hardening-check and starts the window (offscreen)

Common options: --bindir and --datarootdir (GNUInstallDirs, relative to the prefix),
--cmake and --cpack (the tools to run).
"""

import argparse
import configparser
import filecmp
import glob
import gzip
import json
import os
import platform
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

from check_failure import Failure, run_check

APP_ID = "org.quorvane.Quorvane"
PROGRAMS = ["quorvane", "quorvane-keys"]
# The languages the menu entry and the AppStream record are translated into, at the least
# (po/LINGUAS may name more).
LANGUAGES = ["de", "fr", "es", "pt_BR", "it", "ru", "ja", "zh_CN"]
ICON_SIZES = [16, 32, 48, 64, 72]
# Dependencies without which the programs cannot start: the libraries come from
# dpkg-shlibdeps, the platform plugins (which open the window) are named by hand.
DEB_DEPENDS = ["libc6", "libstdc++6", "libqt6widgets6", "qt6-qpa-plugins"]
DEB_FIELDS = {"Package": "quorvane", "Section": "utils"}
# hardening-check's checks of a feature only some processors have, as (the option that leaves the
# check out, the machines it applies to): branch protection (BTI and PAC) is arm64's, and Debian
# 13's hardening-check asks for it on every machine.
ARCHITECTURE_BOUND_CHECKS = [("--nobranchprotection", {"aarch64", "arm64"})]


def expected_files(args):
    """Installed paths relative to the root, with whether each must be executable."""
    bindir = os.path.join("usr", args.bindir)
    share = os.path.join("usr", args.datarootdir)
    files = {os.path.join(bindir, p): True for p in PROGRAMS}
    files[os.path.join(share, "applications", APP_ID + ".desktop")] = False
    files[os.path.join(share, "metainfo", APP_ID + ".metainfo.xml")] = False
    for size in ICON_SIZES:
        files[os.path.join(share, "icons/hicolor", f"{size}x{size}", "apps", APP_ID + ".png")] = False
    files[os.path.join(share, "icons/hicolor/scalable/apps", APP_ID + ".svg")] = False
    files[os.path.join(share, "doc/quorvane/copyright")] = False
    files[os.path.join(share, "doc/quorvane/changelog.gz")] = False
    for program in PROGRAMS:
        files[os.path.join(share, "man/man1", program + ".1.gz")] = False
    return files


def run(cmd, **kwargs):
    result = subprocess.run(cmd, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        raise Failure(f"{' '.join(cmd)} exited with {result.returncode}\n{result.stdout}{result.stderr}")
    return result.stdout


def compare_sets(what, found, expected):
    missing = sorted(set(expected) - set(found))
    extra = sorted(set(found) - set(expected))
    if missing or extra:
        raise Failure(f"{what}: missing {missing or 'nothing'}, unexpected {extra or 'nothing'}")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise Failure(f"{path}: not a PNG file")
    return struct.unpack(">II", head[16:24])


def stage(args):
    shutil.rmtree(args.stage_dir, ignore_errors=True)
    env = dict(os.environ, DESTDIR=os.path.abspath(args.stage_dir))
    print(run([args.cmake, "--install", args.build_dir, "--prefix", "/usr", "--strip"], env=env))


def check_tree(args):
    root = args.stage_dir
    found = [os.path.relpath(os.path.join(d, f), root)
             for d, _, names in os.walk(root) for f in names]
    expected = expected_files(args)
    compare_sets("installed files", found, expected)
    for path, executable in expected.items():
        if os.access(os.path.join(root, path), os.X_OK) != executable:
            raise Failure(f"{path}: executable bit is {'missing' if executable else 'set'}")

    # A binary that still points into the build tree would load the wrong libraries, or none.
    for program in PROGRAMS:
        dynamic = run(["readelf", "-d", os.path.join(root, "usr", args.bindir, program)])
        if re.search(r"\((RPATH|RUNPATH)\)", dynamic):
            raise Failure(f"{program} keeps a library search path:\n{dynamic}")
    check_stripped([os.path.join(root, "usr", args.bindir, p) for p in PROGRAMS])
    check_changelog(os.path.join(root, "usr", args.datarootdir, "doc/quorvane/changelog.gz"),
                    args.version)

    share = os.path.join(root, "usr", args.datarootdir)
    for size in ICON_SIZES:
        path = os.path.join(share, "icons/hicolor", f"{size}x{size}", "apps", APP_ID + ".png")
        if png_size(path) != (size, size):
            raise Failure(f"{path}: the image is {png_size(path)}, not {size}x{size}")

    # The menu finds the program, the icon and the AppStream record by name: those names must meet.
    desktop = configparser.ConfigParser(interpolation=None)
    desktop.optionxform = str
    desktop.read(os.path.join(share, "applications", APP_ID + ".desktop"), encoding="utf-8")
    entry = desktop["Desktop Entry"]
    wanted = {"Type": "Application", "Exec": "quorvane", "Icon": APP_ID, "Terminal": "false",
              "Categories": "Utility;Calculator;"}
    for key, value in wanted.items():
        if entry.get(key) != value:
            raise Failure(f"desktop entry: {key}={entry.get(key)!r}, expected {value!r}")
    if entry["Exec"].split()[0] not in PROGRAMS:
        raise Failure(f"desktop entry starts {entry['Exec']!r}, which is not installed")
    # A search in the desktop's menu finds the calculator in the user's language.
    for language in LANGUAGES:
        for key in ("Name", "GenericName", "Comment", "Keywords"):
            if not entry.get(f"{key}[{language}]"):
                raise Failure(f"desktop entry: no {key}[{language}]")
        for key in ("GenericName", "Comment", "Keywords"):
            if entry[f"{key}[{language}]"] == entry[key]:
                raise Failure(f"desktop entry: {key}[{language}] is the English")

    component = ET.parse(os.path.join(share, "metainfo", APP_ID + ".metainfo.xml")).getroot()
    checks = {
        "id": (component.findtext("id"), APP_ID),
        "launchable": (component.findtext("launchable[@type='desktop-id']"), APP_ID + ".desktop"),
        "newest release": (component.find("releases/release").get("version"), args.version),
        "binary": (component.findtext("provides/binary"), "quorvane"),
    }
    for what, (found_value, wanted_value) in checks.items():
        if found_value != wanted_value:
            raise Failure(f"metainfo {what}: {found_value!r}, expected {wanted_value!r}")
    lang = "{http://www.w3.org/XML/1998/namespace}lang"
    summaries = {catalog_language(e.get(lang)): e.text for e in component.findall("summary")}
    paragraphs = {catalog_language(e.get(lang)) for e in component.findall("description/p")}
    for language in LANGUAGES:
        if summaries.get(language) in (None, summaries.get(None)):
            raise Failure(f"metainfo: no summary in {language}")
        if language not in paragraphs:
            raise Failure(f"metainfo: no description in {language}")
    if component.find("name[@{%s}lang]" % "http://www.w3.org/XML/1998/namespace") is not None:
        raise Failure("metainfo: the program's name is translated")
    print(f"{len(found)} files installed as expected")


def catalog_language(tag):
    """An xml:lang tag as the catalog's language name: msgfmt up to 0.21 writes the catalog's own
    ("pt_BR", "zh_CN"), later ones BCP 47 tags with the script ("pt-BR", "zh-Hans-CN")."""
    if tag is None:
        return None
    language, *rest = tag.split("-")
    regions = [part for part in rest if len(part) != 4]  # a four-letter subtag is a script
    return "_".join([language] + regions)


def check_stripped(binaries):
    """`--strip` leaves no symbols and, as dh_strip does, no compiler notes (.comment)."""
    for binary in binaries:
        sections = set(re.findall(r"^\s*\[\s*\d+\]\s+(\S+)", run(["readelf", "-SW", binary]), re.M))
        if kept := sorted(sections & {".comment", ".symtab", ".debug_info"}):
            raise Failure(f"{binary} keeps {kept} after stripping")


def check_changelog(path, version):
    with gzip.open(path, "rt", encoding="utf-8") as f:
        first = f.readline()
    match = re.match(r"^quorvane \(([^)]+)\) \S+; urgency=\S+$", first)
    if not match or match.group(1) != version:
        raise Failure(f"changelog starts {first!r}, expected the entry of version {version}")


def build_deb(args, out_dir):
    shutil.rmtree(out_dir, ignore_errors=True)
    cpack = subprocess.run([args.cpack, "-G", "DEB", "--config",
                            os.path.join(args.build_dir, "CPackConfig.cmake"), "-B", out_dir],
                           capture_output=True, text=True)
    if cpack.returncode != 0:
        raise Failure(f"cpack exited with {cpack.returncode}\n{cpack.stdout}{cpack.stderr}")
    # A warning of CPack's (or of the CMake code it reads) is a finding.
    if re.search(r"warning", cpack.stdout + cpack.stderr, re.I):
        raise Failure(f"cpack warns:\n{cpack.stdout}{cpack.stderr}")
    arch = run(["dpkg", "--print-architecture"]).strip()
    debs = glob.glob(os.path.join(out_dir, "*.deb"))
    wanted_name = f"quorvane_{args.version}_{arch}.deb"
    if [os.path.basename(d) for d in debs] != [wanted_name]:
        raise Failure(f"packages built: {debs}, expected {wanted_name}")
    return debs[0], arch


def check_deb(args):
    shutil.rmtree(args.out_dir, ignore_errors=True)
    deb, arch = build_deb(args, os.path.join(args.out_dir, "first"))
    # The time stamps come from the last commit, not the clock: a second package is the same.
    again, _ = build_deb(args, os.path.join(args.out_dir, "second"))
    if not filecmp.cmp(deb, again, shallow=False):
        raise Failure(f"two packages of one build differ: {deb} {again}")

    info = run(["dpkg-deb", "-I", deb])
    print(info)
    fields = dict(DEB_FIELDS, Version=args.version, Architecture=arch)
    for key, value in fields.items():
        match = re.search(rf"^ {key}: (.*)$", info, re.M)
        if not match or match.group(1) != value:
            raise Failure(f"control field {key}: {match and match.group(1)!r}, expected {value!r}")
    if not re.search(r"^ Maintainer: .+<.+@.+>$", info, re.M):
        raise Failure("control file has no Maintainer with an address")
    depends_line = re.search(r"^ Depends: (.*)$", info, re.M)
    depends = {d.split()[0] for d in depends_line.group(1).split(", ")} if depends_line else set()
    if missing := sorted(set(DEB_DEPENDS) - depends):
        raise Failure(f"Depends lacks {missing}: {depends_line and depends_line.group(1)}")
    if dev := sorted(d for d in depends if d.endswith("-dev")):
        raise Failure(f"Depends names development packages {dev}")
    # Without the Wayland plugin a Wayland-only desktop could not show the window at all.
    recommends_line = re.search(r"^ Recommends: (.*)$", info, re.M)
    if not recommends_line or "qt6-wayland" not in recommends_line.group(1).split(", "):
        raise Failure(f"Recommends lacks qt6-wayland: {recommends_line and recommends_line.group(1)}")

    listing = run(["dpkg-deb", "-c", deb])
    files = {}
    for line in listing.splitlines():
        mode, _owner, _size, _date, _time, path = line.split(None, 5)
        if mode.startswith("-"):
            files[os.path.normpath(path)] = mode
        if not path.startswith("./usr/"):
            raise Failure(f"package puts {path} outside /usr")
    expected = expected_files(args)
    compare_sets("package files", files, expected)
    for path, executable in expected.items():
        if ("x" in files[path]) != executable:
            raise Failure(f"package file {path} has mode {files[path]}")

    # Debian's own checks: an error or a warning is a finding, information and pedantry are not.
    lintian = subprocess.run(["lintian", "--pedantic", deb], capture_output=True, text=True)
    print(lintian.stdout)
    if findings := [line for line in lintian.stdout.splitlines() if re.match(r"^[EW]: ", line)]:
        raise Failure("lintian:\n" + "\n".join(findings))
    if lintian.returncode not in (0, 1):
        raise Failure(f"lintian exited with {lintian.returncode}\n{lintian.stderr}")

    # What `man quorvane-keys` finds once the package is installed.
    root = os.path.join(args.out_dir, "root")
    run(["dpkg-deb", "-x", deb, root])
    check_stripped([os.path.join(root, "usr", args.bindir, p) for p in PROGRAMS])
    check_changelog(os.path.join(root, "usr", args.datarootdir, "doc/quorvane/changelog.gz"),
                    args.version)
    manpath = os.path.join(root, "usr", args.datarootdir, "man")
    for program in PROGRAMS:
        page = run(["man", "--manpath", manpath, "-P", "cat", "-E", "ascii", program],
                   env=dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8"))
        if not re.search(rf"^NAME\n\s+{re.escape(program)} - ", re.sub(r".\x08", "", page), re.M):
            raise Failure(f"man {program} shows no NAME line for it:\n{page[:500]}")
    print(f"{os.path.basename(deb)}: {len(files)} files, Depends: {depends_line.group(1)}")


def check_window_starts(program):
    """The optimised window opens and keeps running until it is stopped: its flags differ from the
    debug build's that every other check runs (link-time optimisation merges the compile flags of
    the program and of Qt anew), and a mismatch there shows only once the window starts."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    with subprocess.Popen([program], env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True) as window:
        try:
            output, _ = window.communicate(timeout=2.0)
            raise Failure(
                f"{program} ended with status {window.returncode} as it started\n{output}")
        except subprocess.TimeoutExpired:
            window.terminate()
            window.communicate()
    print(f"{program}: the window started and kept running")


def hardening_options(machine=None):
    """What hardening-check leaves out here: the two checks no build passes (below), and the checks
    of features this machine's processor does not have, where this hardening-check has them."""
    machine = machine or platform.machine()
    # Its --help ends with status 1.
    usage = subprocess.run(["hardening-check", "--help"], capture_output=True, text=True).stdout
    return ["--nocfprotection", "--nofortify"] + [
        option for option, machines in ARCHITECTURE_BOUND_CHECKS
        if machine not in machines and option in usage]


def check_hardening(args):
    """The optimised build as Debian's hardening-check sees it.

    Two of its checks cannot pass on Debian 12 and are left to other means: control-flow
    protection needs every object marked, and the C library's start files are not (no program of
    Debian 12 passes, /usr/bin/ls included); and the fortified-functions check looks for a *_chk
    call, which a program has only if some libc call's buffer size is known and not already
    proven safe while compiling; neither program has one. That the fortify flags and the
    optimiser reach every compile is read from the compile commands instead. Checks of another
    processor's features (branch protection on amd64) do not apply.
    """
    shutil.rmtree(args.work_dir, ignore_errors=True)
    run([args.cmake, "-S", args.source_dir, "-B", args.work_dir, "-G", args.generator,
         f"-DCMAKE_CXX_COMPILER={args.cxx}", "-DCMAKE_BUILD_TYPE=Release",
         "-DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON", "-DBUILD_TESTING=OFF",
         "-DQUORVANE_WERROR=ON"])
    run([args.cmake, "--build", args.work_dir, "--target", *PROGRAMS])
    programs = [os.path.join(args.work_dir, "app", "quorvane"),
                os.path.join(args.work_dir, "tools", "quorvane-keys")]
    print(run(["hardening-check", *hardening_options(), *programs]))
    check_window_starts(programs[0])
    with open(os.path.join(args.work_dir, "compile_commands.json"), encoding="utf-8") as f:
        commands = json.load(f)
    wanted = ["-D_FORTIFY_SOURCE=2", "-fstack-protector-strong"]
    for entry in commands:
        words = entry["command"].split()
        missing = [flag for flag in wanted if flag not in words]
        if missing or not any(re.fullmatch(r"-O[123s]", w) for w in words):
            raise Failure(f"{entry['file']} is compiled without {missing or 'the optimiser'}")
    print(f"{len(commands)} compile commands carry {' '.join(wanted)} and -O")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bindir", default="bin")
    parser.add_argument("--datarootdir", default="share")
    parser.add_argument("--version")
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--cpack", default="cpack")
    commands = parser.add_subparsers(dest="command", required=True)
    p = commands.add_parser("stage")
    p.add_argument("build_dir")
    p.add_argument("stage_dir")
    p.set_defaults(handler=stage)
    p = commands.add_parser("tree")
    p.add_argument("stage_dir")
    p.set_defaults(handler=check_tree)
    p = commands.add_parser("deb")
    p.add_argument("build_dir")
    p.add_argument("out_dir")
    p.set_defaults(handler=check_deb)
    p = commands.add_parser("hardening")
    p.add_argument("source_dir")
    p.add_argument("work_dir")
    p.add_argument("--generator", default="Ninja")
    p.add_argument("--cxx", default="g++")
    p.set_defaults(handler=check_hardening)
    args = parser.parse_args()

    def command():
        args.handler(args)
        return 0

    return run_check(command)


if __name__ == "__main__":
    sys.exit(main())
