// Array benchmark: push and pop, shift and unshift on short arrays, and
// splice in the middle, printing a checksum. Uses only what every engine
// shares; the tests run it at a smaller scale.
var scale = 1;
var sum = 0;
var stack = [];
for (var i = 0; i < 300000 * scale; i++) {
  stack.push(i, i + 1);
  sum = (sum + stack.pop()) % 1000000007;
}
sum = (sum + stack.length) % 1000000007;

var queue = [];
for (var j = 0; j < 200000 * scale; j++) {
  queue.push(j);
  while (queue.length > 20) sum = (sum + queue.shift()) % 1000000007;
  if (j % 7 == 0) queue.unshift(j % 13);
}

var list = [];
for (var k = 0; k < 200; k++) list[k] = k;
for (var r = 0; r < 20000 * scale; r++) {
  var at = r % 150;
  var removed = list.splice(at, 3, r, r + 1);
  sum = (sum + removed[0] + removed.length + list.length) % 1000000007;
  if (list.length > 300) list.splice(0, 100);
}
var copy = list.slice(10, 60).concat(stack.slice(0, 10), [1, 2, 3]);
sum = (sum + copy.length + copy[copy.length - 1]) % 1000000007;
print("arrays checksum " + sum);
