#!/usr/bin/python3
"""Prints dates and sums from Python's datetime for the calendar tests.

Lines "D y m d ordinal weekday" for random dates (weekday: 0 Sunday), and
"A y m d H M S us unit n y m d H M S us" for random additions that stay
within years 1-9999 (unit: days, hours, minutes, seconds, milliseconds).
"""
import datetime
import random

rng = random.Random(20261217)
lo = datetime.date(1, 1, 1).toordinal()
hi = datetime.date(9999, 12, 31).toordinal()
for _ in range(100000):
    d = datetime.date.fromordinal(rng.randint(lo, hi))
    print("D %d %d %d %d %d" % (d.year, d.month, d.day, d.toordinal(), d.isoweekday() % 7))
units = {"days": 86400000, "hours": 3600000, "minutes": 60000, "seconds": 1000,
         "milliseconds": 1}
limits = {"days": 4000000, "hours": 2 ** 31 - 1, "minutes": 2 ** 31 - 1,
          "seconds": 2 ** 31 - 1, "milliseconds": 2 ** 31 - 1}
base_lo = datetime.datetime(1, 1, 1)
base_hi = datetime.datetime(9999, 12, 31, 23, 59, 59, 999000)
count = 0
while count < 20000:
    start = datetime.datetime.fromordinal(rng.randint(lo, hi)) + datetime.timedelta(
        milliseconds=rng.randint(0, 86399999))
    unit = rng.choice(sorted(units))
    n = rng.randint(-limits[unit], limits[unit])
    try:
        end = start + datetime.timedelta(milliseconds=n * units[unit])
    except OverflowError:
        continue
    if n == 0 or not (base_lo <= end <= base_hi):
        continue
    count += 1
    f = lambda t: "%d %d %d %d %d %d %d" % (t.year, t.month, t.day, t.hour, t.minute,
                                            t.second, t.microsecond // 1000)
    print("A %s %s %d %s" % (f(start), unit, n, f(end)))
