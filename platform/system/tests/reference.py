#!/usr/bin/env python3
"""Reference values for the system library's tests, computed with Python's
zoneinfo, datetime and codecs. Modes:
  zone NAME COUNT SEED   local times and zone records at random instants in
                         1990-2037 and around every offset change
  now NAME               the zone record for the current time
  filetime COUNT SEED    FILETIME, SYSTEMTIME and DOS date values
  codepage CP            every byte and lead/trail pair the code page defines
"""
import codecs
import datetime
import random
import sys
import zoneinfo

UTC = datetime.timezone.utc
EPOCH = datetime.datetime(1970, 1, 1, tzinfo=UTC)


def weekday(d):  # 0 = Sunday
    return (d.weekday() + 1) % 7


def has_daylight(zone, year):
    jan = datetime.datetime(year, 1, 1, 12, tzinfo=zone).utcoffset()
    jul = datetime.datetime(year, 7, 1, 12, tzinfo=zone).utcoffset()
    return jan != jul


def record_line(zone, ms):
    t = EPOCH + datetime.timedelta(milliseconds=ms)
    local = t.astimezone(zone)
    off = local.utcoffset()
    dst = local.dst() or datetime.timedelta(0)
    bias = -int((off - dst).total_seconds()) // 60
    daylight_bias = -int(dst.total_seconds()) // 60
    if has_daylight(zone, local.year):
        zone_id = 2 if dst else 1
    else:
        zone_id = 0
    return "%d %d %d %d %d %d %d %d %d %d %d %d" % (
        ms, local.year, local.month, local.day, local.hour, local.minute, local.second,
        local.microsecond // 1000, weekday(local), zone_id, bias, daylight_bias)


def changes(zone, first_year, last_year):
    start = datetime.datetime(first_year, 1, 1, tzinfo=UTC)
    end = datetime.datetime(last_year + 1, 1, 1, tzinfo=UTC)
    step = datetime.timedelta(days=1)
    t = start
    prev = t.astimezone(zone).utcoffset()
    while t < end:
        n = t + step
        off = n.astimezone(zone).utcoffset()
        if off != prev:
            lo, hi = t, n
            while hi - lo > datetime.timedelta(seconds=1):
                mid = lo + (hi - lo) / 2
                mid = mid.replace(microsecond=0)
                if mid.astimezone(zone).utcoffset() == prev:
                    lo = mid
                else:
                    hi = mid
            yield int((hi - EPOCH).total_seconds()) * 1000
        prev = off
        t = n


def zone_mode(name, count, seed):
    zone = zoneinfo.ZoneInfo(name)
    rng = random.Random(seed)
    lo = int((datetime.datetime(1990, 1, 1, tzinfo=UTC) - EPOCH).total_seconds() * 1000)
    hi = int((datetime.datetime(2037, 12, 31, tzinfo=UTC) - EPOCH).total_seconds() * 1000)
    for _ in range(count):
        print(record_line(zone, rng.randrange(lo, hi)))
    for at in changes(zone, 1990, 2037):
        for delta in (-3600000, -1, 0, 3599999):
            print(record_line(zone, at + delta))


def now_mode(name):
    zone = zoneinfo.ZoneInfo(name)
    ms = int((datetime.datetime.now(UTC) - EPOCH).total_seconds() * 1000)
    print(record_line(zone, ms))


def filetime_mode(count, seed):
    rng = random.Random(seed)
    base = datetime.datetime(1601, 1, 1)
    dos_lo = int((datetime.datetime(1980, 1, 1) - base).total_seconds()) * 10**7
    dos_hi = int((datetime.datetime(2107, 12, 31, 23, 59, 59) - base).total_seconds()) * 10**7
    values = [0, 1, 10**7 * 86400 * 365, 116444736000000000, 0x7FFFFFFFFFFFFFFF - 10**7]
    for leap in ("2000-02-29", "2004-02-29", "1900-03-01", "2100-02-28", "2100-03-01"):
        d = datetime.datetime.fromisoformat(leap + " 23:59:59.999")
        values.append(int((d - base) / datetime.timedelta(microseconds=1)) * 10)
    top = int((datetime.datetime(9999, 12, 31) - base).total_seconds()) * 10**7
    values += [rng.randrange(0, top) for _ in range(count)]
    values += [rng.randrange(dos_lo, dos_hi) for _ in range(count)]
    for ft in values:
        try:
            d = base + datetime.timedelta(microseconds=ft // 10)
        except OverflowError:
            continue
        dos = "-"
        if 1980 <= d.year <= 2107:
            date = (d.year - 1980) << 9 | d.month << 5 | d.day
            time = d.hour << 11 | d.minute << 5 | d.second // 2
            dos = "%d %d" % (date, time)
        print("%d %d %d %d %d %d %d %d %d %s" % (
            ft, d.year, d.month, d.day, d.hour, d.minute, d.second, d.microsecond // 1000,
            weekday(d), dos))


def codec_name(cp):
    return {65001: "utf_8", 1361: "johab"}.get(cp, "cp%d" % cp)


def codepage_mode(cp):
    codec = codec_name(cp)
    codecs.lookup(codec)
    lead = set()

    def emit(raw):
        try:
            text = raw.decode(codec)
        except UnicodeDecodeError:
            return False
        print(raw.hex(), " ".join("%04x" % ord(c) for c in text))
        return True

    for b in range(256):
        raw = bytes([b])
        if not emit(raw):
            lead.add(b)
    if cp in (932, 936, 949, 950, 1361, 65001):
        for a in sorted(lead):
            for b in range(256):
                emit(bytes([a, b]))


def main():
    mode = sys.argv[1]
    if mode == "zone":
        zone_mode(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    elif mode == "now":
        now_mode(sys.argv[2])
    elif mode == "filetime":
        filetime_mode(int(sys.argv[2]), int(sys.argv[3]))
    elif mode == "codepage":
        codepage_mode(int(sys.argv[2]))


main()
