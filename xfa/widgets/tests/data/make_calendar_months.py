#!/usr/bin/env python3
"""Writes calendar_months.txt: for every month from January 1500 to December
2200 (proleptic Gregorian, as Python's datetime counts), one line
"year month days weekday_of_first rows last_day_row", weekdays 0 = Sunday,
rows counted as the month calendar lays them out (a new row after Saturday)."""
import calendar
import datetime
import os

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "calendar_months.txt")
with open(out, "w") as f:
    for year in range(1500, 2201):
        for month in range(1, 13):
            days = calendar.monthrange(year, month)[1]
            first = (datetime.date(year, month, 1).weekday() + 1) % 7
            row = 0
            for day in range(1, days + 1):
                weekday = (datetime.date(year, month, day).weekday() + 1) % 7
                last_row = row
                if weekday == 6:
                    row += 1
            f.write(f"{year} {month} {days} {first} {row + (1 if weekday != 6 else 0)} {last_row}\n")
