#!/usr/bin/python3
"""Typesets the user manual (Markdown) as a PDF, with Debian's python3-markdown and
python3-xhtml2pdf. Pictures are taken relative to the Markdown file.

usage: manual_pdf.py MANUAL.md STYLE.css FONT_FOLDER... -o OUT.pdf
"""
import argparse
import os
import pathlib
import sys

# The same bytes on every run: the font subsets follow the order of Python's sets, so
# hashing must not be randomised, and reportlab must write no date or random ID.
if os.environ.get("PYTHONHASHSEED") != "0":
    os.execve(sys.executable, [sys.executable, *sys.argv], {**os.environ, "PYTHONHASHSEED": "0"})

import markdown
import markdown.extensions
import markdown.treeprocessors
import reportlab.rl_config
from xhtml2pdf import pisa

reportlab.rl_config.invariant = 1

# The regular face comes with the plug-in; the bold one only with the artwork generator.
FONT_FILES = {"normal": "OpenSans_Regular.ttf", "bold": "OpenSans_Bold.ttf"}


def find_font(folders, name):
    for folder in folders:
        candidate = pathlib.Path(folder) / name
        if candidate.is_file():
            return candidate.resolve()
    sys.exit(f"manual_pdf: {name} is in none of {', '.join(folders)}")


def font_faces(folders):
    return "\n".join(
        f'@font-face {{ font-family: "Open Sans"; font-weight: {weight}; src: url("{find_font(folders, name)}"); }}'
        for weight, name in FONT_FILES.items())


class ColumnWidths(markdown.treeprocessors.Treeprocessor):
    """Gives each table's columns widths by the length of their texts: xhtml2pdf would
    otherwise squeeze short columns next to a long one."""

    def run(self, root):
        for table in root.iter("table"):
            # A pipe inside a table cell is written \| in the Markdown, as on the web.
            for code in table.iter("code"):
                code.text = (code.text or "").replace("\\|", "|")
            rows = [row for row in table.iter("tr")]
            lengths = {}
            for row in rows:
                for i, cell in enumerate(row):
                    text = "".join(cell.itertext())
                    # A short text ("100.0 %", a header) should stay on one line, a long
                    # one may wrap at its words; the whole text (capped) sets the share.
                    unbroken = len(text) if len(text) <= 12 else max((len(w) for w in text.split()), default=1)
                    lengths[i] = max(lengths.get(i, 4), min(len(text), 60), unbroken * 1.2 + 2)
            total = sum(lengths.values())
            for row in rows:
                for i, cell in enumerate(row):
                    cell.set("width", f"{100 * lengths[i] / total:.1f}%")


class ManualLayout(markdown.extensions.Extension):
    def extendMarkdown(self, md):
        md.treeprocessors.register(ColumnWidths(md), "column_widths", 0)


def html_page(body, style):
    return f"""<!DOCTYPE html>
<html><head><meta charset="utf-8"><style>
{style}
</style></head><body>
<div id="page-footer"><p>Corvane User Manual &#183; page <pdf:pagenumber/> of <pdf:pagecount/>&#160;</p></div>
{body}
</body></html>"""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("manual")
    parser.add_argument("style")
    parser.add_argument("fonts", nargs="+")
    parser.add_argument("-o", dest="output", required=True)
    args = parser.parse_args()

    manual = pathlib.Path(args.manual).resolve()
    body = markdown.markdown(manual.read_text(encoding="utf-8"), extensions=["tables", "fenced_code", ManualLayout()])
    style = font_faces(args.fonts) + "\n" + pathlib.Path(args.style).read_text(encoding="utf-8")

    missing = []

    def picture_path(uri, _relative):
        path = manual.parent / uri
        if not path.is_file():
            missing.append(uri)
        return str(path)

    output = pathlib.Path(args.output)
    output.parent.mkdir(parents=True, exist_ok=True)
    partial = output.with_name(output.name + ".part")
    with open(partial, "wb") as pdf:
        status = pisa.CreatePDF(html_page(body, style), dest=pdf, link_callback=picture_path, encoding="utf-8")
    if status.err or missing:
        partial.unlink()
        sys.exit(f"manual_pdf: {status.err} error(s) while typesetting {manual}; pictures missing: {missing}")
    partial.replace(output)


if __name__ == "__main__":
    main()
