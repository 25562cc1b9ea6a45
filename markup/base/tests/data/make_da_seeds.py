#!/usr/bin/env python3
"""Writes da_seeds/: the default-appearance fuzz target's seed corpus, one
"DA" string a file. The suite replays every file; run this script again
after changing the list (it rewrites the whole folder)."""
import os

SEEDS = {
    # What a form writes, and the same with odd white space.
    "helv.txt": b"/Helv 12 Tf 0 g",
    "line_break.txt": b"/Helv 12 Tf 0\ng",
    "odd_blanks.txt": b"/Helv 12 Tf 0  g",
    "no_font.txt": b"0 g",
    # Every operator the editor reads and writes, in both colour slots.
    "all_operators.txt": b"0 G /Cour 9.5 Tf 1 0 0 rg 110 Tz 2 Tc 3 Tl 0 0 0 1 K",
    "spacing_colours.txt": b"/Helv 12 Tf   90 Tz 0 0 1 RG 1 0 0 1 k",
    "cmyk_both.txt": b"0.1 0.2 0.3 0.4 k 1 0 0 0 K /F1 7 Tf",
    # A later operator of a kind overrides an earlier one.
    "repeated.txt": b"/F1 9 Tf 0 g /F2 10 Tf 1 g 0.5 0.5 0.5 rg 50 Tz 80 Tz",
    # Operators without (enough) operands, and operands without operators.
    "short_operands.txt": b"Tf 1 rg 0 0 k 12 Tz 3",
    "colour_before_font.txt": b"1 0 0 rg /ZaDb 0 Tf",
    # Tokens of every kind around the operators.
    "delimiters.txt": b"<41424 /F 3 Tf >> << [ ] { } % comment\n 1 rg",
    "unbalanced.txt": b"((((/Helv 12 Tf (unbalanced \\) 0 g",
    "string_font.txt": b"(Helv) 12 Tf [/A /B] 0 g",
    "odd_numbers.txt": b"/F#20#ZZ 1e40 Tf -1e40 g nan Tz",
    "hex_name.txt": b"/A#42#43 5 Tf .5 g -.25 Tc +3 TL",
}


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "da_seeds")
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        os.remove(os.path.join(folder, name))
    for name, text in SEEDS.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(text)


if __name__ == "__main__":
    main()
