/*---
description: this in methods and constructors, new with a prototype
---*/
function Point(x, y) { this.x = x; this.y = y; }
Point.prototype.sum = function () { return this.x + this.y; };
var p = new Point(2, 3);
assert.sameValue(p.sum(), 5);
assert.sameValue(p.constructor, Point);
assert.sameValue(p instanceof Point, true);
