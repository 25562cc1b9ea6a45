# Prints the CLDR month, day, meridiem and era names of the built-in
# locales, one "locale<TAB>kind<TAB>abbr<TAB>index<TAB>name" line each, in
# the built-ins' order (days Sunday first).
from babel import Locale

for name in ["en_US", "en_GB", "zh_CN", "de_DE", "fr_FR", "es_ES", "it_IT"]:
    locale = Locale.parse(name)
    for abbr, width in ((0, "wide"), (1, "abbreviated")):
        months = locale.months["format"][width]
        for i in range(12):
            print(f"{name}\tmonth\t{abbr}\t{i}\t{months[i + 1]}")
        days = locale.days["format"][width]
        for i in range(7):
            print(f"{name}\tday\t{abbr}\t{i}\t{days[(i + 6) % 7]}")
    periods = locale.periods
    print(f"{name}\tmeridiem\t0\t0\t{periods['am']}")
    print(f"{name}\tmeridiem\t0\t1\t{periods['pm']}")
    eras = locale.eras["abbreviated"]
    print(f"{name}\tera\t0\t0\t{eras[0]}")
    print(f"{name}\tera\t0\t1\t{eras[1]}")
