#!/usr/bin/env python3
"""Writes the picture fuzz target's seeds (picture_seeds beside this
script): a locale byte (0 to 6 a built-in locale, 7 none, 8 a locale with
empty names and symbols), the picture, a zero byte and the text, as Latin-1
units (0x01 stands for a non-ASCII letter)."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SEEDS = {
    "number_grouped": (0, "z,zz9.99", "1,234.5"),
    "number_sign_exponent": (1, "s9.99E", "-1.5E+3"),
    "alternatives": (2, "null{'n/a'}|zero{'0'}|num{zzz9v99CR}", "12CR"),
    "text_mask": (7, "text{A9A 9A9}", "K1A 0B1"),
    "date_long": (0, "MMMM D, YYYY", "July 4, 2012"),
    "date_era_weekday": (3, "EEEE, D. MMMM YYYY G", "Mittwoch, 4. Juli 2012 n. Chr."),
    "time_zone": (0, "h:MM:SS A Z", "10:00:05 PM GMT+05:30"),
    "datetime_iso": (1, "date{YYYY-MM-DD}Ttime{HH:MM:SS.FFF}", "2012-07-04T10:20:30.500"),
    "empty_locale": (8, "$z,zz9.99%|h:MM A MMM", "-1.5%"),
}
os.makedirs(os.path.join(HERE, "picture_seeds"), exist_ok=True)
for name, (locale, picture, text) in SEEDS.items():
    with open(os.path.join(HERE, "picture_seeds", name), "wb") as f:
        f.write(bytes([locale]) + picture.encode("latin-1") + b"\0" + text.encode("latin-1"))
