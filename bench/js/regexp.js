// Regular-expression benchmark: a generated text of about 1 MiB searched
// with everyday patterns (numbers, capitalised words, mail addresses,
// dates, amounts, a choice of words, line starts) by global exec loops,
// printing a checksum of the match positions and of some groups. Uses no
// string methods and no construct on which engines are allowed to differ.
var seed = 20261217;
function next() {
  seed = (seed * 16807) % 2147483647;
  return seed;
}
function two(n) { return n < 10 ? "0" + n : "" + n; }

var words = ["the", "form", "Total", "amount", "due", "Page", "date", "name", "field",
             "value", "Reader", "print"];

function line() {
  var text = "";
  for (var w = 0; w < 8; w++) {
    var r = next() % 20;
    if (r < 12) text += words[r];
    else if (r < 15) text += next() % 100000;
    else if (r < 17) text += "user" + next() % 1000 + "@example" + next() % 10 + ".com";
    else if (r < 19) text += (1990 + next() % 40) + "-" + two(1 + next() % 12) + "-" + two(1 + next() % 28);
    else text += "$" + next() % 1000 + "." + two(next() % 100);
    text += " ";
  }
  return text + "\n";
}

var text = "";
for (var b = 0; b < 64; b++) {
  var block = "";
  for (var l = 0; l < 240; l++) block += line();
  text += block;
}

var patterns = [/\d+/g, /[A-Z][a-z]+/g, /\w+@\w+\.com/g, /(\d{4})-(\d\d)-(\d\d)/g,
                /\$(\d+)\.\d\d/g, /total|amount|due/gi, /^Page \w+/gm];
var sum = 0;
var count = 0;
for (var p = 0; p < 7; p++) {
  var r = patterns[p];
  r.lastIndex = 0;
  var m;
  while ((m = r.exec(text)) != null) {
    sum = (sum * 31 + m.index * 7 + r.lastIndex) % 1000000007;
    if (p == 3) sum = (sum + parseInt(m[1], 10) * 3 + parseInt(m[3], 10)) % 1000000007;
    if (p == 4) sum = (sum + parseInt(m[1], 10)) % 1000000007;
    count++;
  }
}
print("regexp checksum " + count + " " + sum);
