#!/usr/bin/python3
"""Makes assets/velto1.ttf, the cursive school font the program installs.

It is "Ecolier court" by Jean-Marie Douteau (Debian package
fonts-ecolier-court), released under the SIL Open Font License 1.1, renamed
to the family "velto1" as the licence asks of a modified version: only the
names change. The licence goes beside it as assets/velto1-OFL.txt.

Needs Debian's python3-fontforge; run with the system Python:
    /usr/bin/python3 tools/make_font.py
"""
import os
import shutil

import fontforge

SOURCE = "/usr/share/fonts/truetype/ecolier-court/Ecolier-court.ttf"
LICENCE = "/usr/share/doc/fonts-ecolier-court/copyright"
HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "assets")


def main():
    font = fontforge.open(SOURCE)
    font.fontname = "velto1"
    font.familyname = "velto1"
    font.fullname = "velto1"
    font.version = "1.0"
    font.os2_version = 4
    note = ("velto1 is a renamed copy of Ecolier court by Jean-Marie Douteau, "
            "made for Zirvano. Licensed under the SIL Open Font License 1.1.")
    # Replace every English name record that carries the old names.
    names = []
    for lang, key, value in font.sfnt_names:
        if key in ("Family", "SubFamily", "Fullname", "PostScriptName", "UniqueID",
                   "Preferred Family", "Preferred Styles", "Compatible Full", "WWS Family",
                   "WWS Subfamily", "Version"):
            continue
        names.append((lang, key, value))
    font.sfnt_names = tuple(names)
    font.appendSFNTName("English (US)", "Family", "velto1")
    font.appendSFNTName("English (US)", "SubFamily", "Regular")
    font.appendSFNTName("English (US)", "Fullname", "velto1")
    font.appendSFNTName("English (US)", "PostScriptName", "velto1")
    font.appendSFNTName("English (US)", "UniqueID", "velto1 1.0 Zirvano")
    font.appendSFNTName("English (US)", "Version", "Version 1.0")
    font.appendSFNTName("English (US)", "Descriptor", note)
    font.appendSFNTName("English (US)", "License", "This Font Software is licensed under the SIL Open Font License, Version 1.1.")
    font.appendSFNTName("English (US)", "License URL", "https://openfontlicense.org")
    font.generate(os.path.join(ASSETS, "velto1.ttf"))
    font.close()
    with open(LICENCE, encoding="utf-8") as src, open(os.path.join(ASSETS, "velto1-OFL.txt"), "w", encoding="utf-8") as out:
        out.write("velto1.ttf: Ecolier court by Jean-Marie Douteau, renamed to \"velto1\"\n"
                  "(only the font names were changed). Copyright (c) 2007, Jean-Marie Douteau.\n"
                  "Licensed under the SIL Open Font License, Version 1.1, reproduced below\n"
                  "from the Debian package fonts-ecolier-court.\n\n")
        out.write(src.read())


if __name__ == "__main__":
    main()
