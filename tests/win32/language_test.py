#!/usr/bin/env python3
"""quorvane.exe in the user's UI language, under Wine: with LANG (which Wine takes the Windows UI
language from) set to each locale below, every control's name for screen readers (MSAA, read by
quorvane-window-probe) is its catalog's (po/LANG.po; the English where there is none), and so
are the words of what the display announces (UI Automation notifications, written down by
quorvane-recorded-window, the same window); the captions, places, numbers and messages are the
same as in English, right to left included.

usage: language_test.py --wine W --probe P --recorded R --program quorvane.exe --work DIR
                        --wineserver S --prefix WINEPREFIX --po-dir po
"""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_test  # noqa: E402
from window_test import BUTTON_IDS, Session, end_wineserver, window_manager  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import harness  # noqa: E402
from catalog_texts import read_catalog  # noqa: E402
from harness import check  # noqa: E402

WS_EX_LAYOUTRTL = 0x00400000

# Locale, catalog (None: English). Every region of a language has its catalog (Austria's German
# is Germany's, Portugal takes Brazil's Portuguese); Taiwan writes Traditional Chinese, which the
# zh_CN catalog does not, and gets the English.
LOCALES = [("de_DE.UTF-8", "de"), ("ja_JP.UTF-8", "ja"), ("ar_EG.UTF-8", None),
           ("de_AT.UTF-8", "de"), ("es_MX.UTF-8", "es"), ("pt_PT.UTF-8", "pt_BR"),
           ("zh_TW.UTF-8", None)]
SUMS = [(["cmdZero", "cmdDot", "cmdFive", "cmdPlus", "cmdZero", "cmdDot", "cmdTwo", "cmdFive",
          "cmdEqual"], "0.75", "0 {point} 7 5"),
        (["cmdCac", "cmdNine", "cmdZero", "cmdTan"], "Overflow Error!", "{Overflow Error!}"),
        (["cmdCac", "cmdOne", "cmdDivide", "cmdZero", "cmdEqual"], "Division by zero!",
         "{Division by zero!}")]


def spoken(template, texts):
    return re.sub(r"\{([^}]*)\}", lambda m: texts[f"announcement/{m[1]}"], template)


def check_locale(args, locale, texts):
    end_wineserver(args)
    with harness.private_x_server() as display, window_manager(display):
        session = Session(args, display, program=args.recorded)
        session.env.update(LANG=locale, LC_ALL=locale)
        session.env.pop("LANGUAGE", None)
        try:
            session.start()
            # Captions, places, the Tab order and the window's caption as in English; nothing
            # mirrored (no right-to-left layout), whatever the language's direction.
            window_test.check_controls(session)
            check(session.window["caption"] == window_test.CAPTION,
                  f"{locale}: caption {session.window['caption']!r}")
            check(not int(session.window["exstyle"], 16) & WS_EX_LAYOUTRTL,
                  f"{locale}: the window is laid out right to left")
            controls = {i: n for n, i in BUTTON_IDS.items()}
            for line in session.probe("names").splitlines():
                fields = line.split("\t")
                control = controls.get(int(fields[1]), "txtRes")
                check(len(fields) > 2 and fields[2] == texts[control],
                      f"{locale}: {control} speaks {fields[2:3]}, expected {texts[control]!r}")
            for presses, shows, said in SUMS:
                for name in presses:
                    session.click(name)
                session.shows(shows, f"{locale}: {' '.join(presses)}")
                for _ in presses[1:]:
                    session.notification(f"{locale}: during {' '.join(presses)}")
                heard = session.notification(f"{locale}: after {' '.join(presses)}")
                check(heard[3:4] == [spoken(said, texts)],
                      f"{locale}: {shows!r} announced as {heard[3:4]}, "
                      f"expected {spoken(said, texts)!r}")
            # The display's menu: Copy, and its shortcut as the language writes it ("Strg+C").
            result = session.wine.run(args.menu_text_check, env=session.env, timeout=30)
            item = result.stdout.replace("\r\n", "\n").rstrip("\n")
            want = "&" + texts["txtResMenu/Copy"] + "\t" + texts["txtResMenu/Ctrl+C"]
            check(item == want, f"{locale}: the display's menu offers {item!r}, not {want!r}")
            # What a screen reader is told for an empty display is the language's word for it;
            # the display keeps its own name.
            session.click("cmdCac")
            session.shows("", f"{locale}: C/AC")
            said = session.notification(f"{locale}: after C/AC")
            check(said[3:4] == [texts["announcement/empty"]] and said[5:6] == [texts["txtRes"]],
                  f"{locale}: the emptied display announces {said[3:4]} as {said[5:6]}, "
                  f"expected {texts['announcement/empty']!r} as {texts['txtRes']!r}")
        finally:
            session.stop()
            end_wineserver(args)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    for option in ("--wine", "--probe", "--recorded", "--program", "--work", "--wineserver",
                   "--prefix", "--po-dir", "--menu-text-check"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()

    def every_locale():
        english = read_catalog(os.path.join(args.po_dir, "quorvane.pot"))
        window_test.default_dpi(args)
        for locale, language in LOCALES:
            catalog = os.path.join(args.po_dir, f"{language}.po")
            texts = read_catalog(catalog) if language else english
            check_locale(args, locale, texts)

    return window_test.run_check(every_locale)


if __name__ == "__main__":
    sys.exit(main())
