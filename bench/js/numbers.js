// Number formatting benchmark: 100,000 values through toFixed,
// toExponential, toPrecision and toString with a radix, printing a checksum
// of the texts' lengths and codes. Uses only what every engine shares (no
// plain number-to-text of non-integers, whose digit count engines choose
// differently); the tests run it at a smaller scale.
var scale = 1;
var count = 100000 * scale;
var seed = 4711;
function next() {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return seed;
}
var sum = 0;
function take(text) {
  sum = (sum + text.length * 31 + text.charCodeAt(text.length - 1)) % 1000000007;
}
for (var i = 0; i < count; i++) {
  var x = (next() - 1073741824) / (next() % 100000 + 1);
  take(x.toFixed(i % 8));
  take(x.toExponential(i % 12));
  take(x.toPrecision(i % 15 + 1));
  take(Math.floor(Math.abs(x)).toString(2 + i % 35));
}
print("numbers checksum " + sum);
