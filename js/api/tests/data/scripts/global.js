// event: none
// The variables of the global object within one runtime.
assertEq(global.nothing, undefined, "unset");
global.x = 5;
assertEq(global.x, 5);
assertThrows(function () { global.setPersistent("y", true); }, "global.setPersistent: ",
             "no variable");
assertEq(global.setPersistent("x", true), undefined, "setPersistent gives nothing");
assertThrows(function () { global.setPersistent("x"); }, "global.setPersistent: ", "one argument");
assertThrows(function () { global.setPersistent("x", true, 1); }, "global.setPersistent: ",
             "three arguments");
global.x = "text";
assertEq(global.x, "text", "another type");
global.b = false;
assertEq(global.b, false);
global.n = null;
assertEq(global.n, null);
global.s = new String("boxed");
assertEq(global.s, "boxed", "a String object is stored as its string");
global.u = "é€😀";
assertEq(global.u, "é€😀", "text beyond Latin-1");
global["név"] = 1;
assertEq(global["név"], 1, "a name beyond ASCII");
var o = {a: 1};
global.o = o;
assertEq(global.o, o, "objects are kept as they are");
global.arr = [1, 2];
assertEq(global.arr.length, 2);
var refused = [new Date(), new Number(1), new Boolean(true), function () {}, app];
for (var i = 0; i < refused.length; ++i)
  assertThrows(function () { global.r = refused[i]; }, "global.PutProperty: ", "refused " + i);
assertEq(global.r, undefined, "nothing stored by a refusal");
global.x = 3;
global.x = refused[0] === 1 ? 0 : global.x;
try { global.x = new Date(); } catch (e) {}
assertEq(global.x, 3, "a refused value keeps the old one");
global.x = undefined;
assertEq(global.x, undefined, "undefined deletes");
assertThrows(function () { global.setPersistent("x", false); }, "global.setPersistent: ",
             "deleted variable");
global.x = 2;
assertEq(global.x, 2, "set again after deletion");
assertEq(delete global.b, true, "delete operator");
assertEq(global.b, undefined);
assertEq(typeof global.setPersistent, "function", "setPersistent is no variable");
