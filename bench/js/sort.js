// Sort benchmark: 100,000 numbers sorted with a comparison function and
// without one (text order), printing a checksum of the orders. Uses only
// what every engine shares; the tests run it at a smaller scale.
var scale = 1;
var count = 100000 * scale;
var seed = 12345;
function next() {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return seed;
}
var numbers = [];
for (var i = 0; i < count; i++) numbers[i] = next() % 1000000;
var texts = numbers.slice();

numbers.sort(function (a, b) { return a - b; });
texts.sort();

var sum = 0;
for (var k = 0; k < count; k++) {
  sum = (sum + numbers[k] * (k % 97 + 1)) % 1000000007;
  sum = (sum + texts[k] * (k % 89 + 1)) % 1000000007;
}
print("sort checksum " + sum);
