// Interpreter benchmark: a numeric loop, property access on objects and
// arrays, string building read back through parseInt, and function calls
// (plain, recursive, as methods and through apply), printing a checksum.
// Uses only what every engine shares; integral results keep the checksum
// exact. The tests run it at a smaller scale.
var scale = 1;
var sum = 0;

// Numeric loop.
for (var i = 0; i < 2000000 * scale; i++) {
  sum = (sum + i * 7 + (i % 13)) % 1000000007;
}

// Property access.
var point = {x: 1, y: 2, z: 3};
var cells = [];
for (var k = 0; k < 1000; k++) cells[k] = k;
for (var round = 0; round < 300 * scale; round++) {
  for (var j = 0; j < 1000; j++) {
    point.x = (point.x + cells[j]) % 65521;
    point.y = (point.y + point.x) % 65521;
    cells[j] = (cells[j] + point.z) % 1009;
  }
}
sum = (sum + point.x + point.y) % 1000000007;

// String building, read back as numbers.
for (var n = 0; n < 20000 * scale; n++) {
  var text = "";
  for (var d = 0; d < 6; d++) text += (n + d) % 10;
  sum = (sum + parseInt(text, 10) % 100003) % 1000000007;
}

// Calls.
function add(a, b) { return a + b; }
function fib(m) { return m < 2 ? m : fib(m - 1) + fib(m - 2); }
var counter = {count: 0, bump: function (by) { this.count = (this.count + by) % 10007; return this.count; }};
for (var c = 0; c < 200000 * scale; c++) {
  sum = add(sum, counter.bump(c % 17)) % 1000000007;
}
sum = (sum + fib(22)) % 1000000007;
for (var q = 0; q < 20000 * scale; q++) sum = (sum + add.apply(null, [q, 3])) % 1000000007;

print("interp checksum " + sum);
