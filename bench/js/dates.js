// Date benchmark: construction, getters, setters, parse and toString over
// 100000 dates, printing a checksum of the numeric results. Run with TZ=UTC
// so that every engine sees the same local time. The texts of toString
// differ between engines, so only their reading back by the same engine
// counts; the parsed form "yyyy-mm-dd hh:mm:ss" is one every engine reads.
var seed = 20240601;
function next() {
  seed = (seed * 16807) % 2147483647;
  return seed;
}

var count = 100000;
var sum = 0;
function two(n) { return n < 10 ? "0" + n : "" + n; }

for (var i = 0; i < count; i++) {
  var year = 1900 + next() % 300;
  var month = next() % 12;
  var day = 1 + next() % 28;
  var hours = next() % 24;
  var minutes = next() % 60;
  var seconds = next() % 60;
  var d = new Date(year, month, day, hours, minutes, seconds);
  sum += d.getTime() / 1000 % 1000003;
  sum += d.getFullYear() + d.getMonth() + d.getDate() + d.getDay() + d.getHours() +
         d.getMinutes() + d.getSeconds() + d.getMilliseconds() + d.getTimezoneOffset();
  sum += d.getUTCFullYear() + d.getUTCMonth() + d.getUTCDate() + d.getUTCHours();
  d.setMonth((month + 5) % 12, 1 + next() % 28);
  d.setHours(next() % 24, next() % 60);
  d.setUTCFullYear(year + 1);
  sum += d.valueOf() / 1000 % 999983;
  var text = year + "-" + two(month + 1) + "-" + two(day) + " " + two(hours) + ":" + two(minutes) +
             ":" + two(seconds);
  sum += Date.parse(text) / 1000 % 1000033;
  // Each engine reads back its own text form.
  sum += Date.parse(d.toString()) / 1000 % 1000037;
  sum += Date.UTC(year, month, day, hours, minutes, seconds) / 1000 % 999979;
}
print("dates checksum " + sum);
