function fact(n) { return n <= 1 ? 1 : n * fact(n - 1); }
function f(a, b) { arguments[0] = 3; return arguments.length + a + b; }
var g = function () { return this; };
var F = Function('a', 'b', 'return a * b');
fact(20); f(1, 2, 3); g(); F(6, 7);
f.apply(null, [1, 2]); f.call(this, 4, 5); F.toString();
function r() { r(); }
try { r(); } catch (e) { e.message; }
