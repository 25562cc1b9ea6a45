// event: Field.Keystroke
assertEq(event.type, "Field");
assertEq(event.name, "Keystroke");
assertEq(event.targetName, "Total");
assertEq(event.value, "12");
assertEq(event.change, "3");
assertEq(event.changeEx, "ex");
assertEq(event.commitKey, 2);
// Booleans and rc read as numbers.
assertEq(event.rc, 1);
assertEq(event.willCommit, 0);
assertEq(event.keyDown, 1);
assertEq(event.modifier, 0);
assertEq(event.shift, 1);
assertEq(event.fieldFull, 0);
assertEq(event.selStart, 2);
assertEq(event.selEnd, 4);
// change ignores what is not a string; String objects are strings.
event.change = 5;
assertEq(event.change, "3", "a number assigned to change");
event.change = new String("7");
assertEq(event.change, "7");
event.change = "9";
assertEq(event.change, "9");
event.rc = false;
assertEq(event.rc, 0);
event.rc = "1";
assertEq(event.rc, 1);
event.selStart = 0;
event.selEnd = -5;  // stored as written; readers check it
assertEq(event.selStart, 0);
assertEq(event.selEnd, -5);
event.fieldFull = true;  // accepted without effect
assertEq(event.fieldFull, 0);
event.value = 34;
assertEq(event.value, "34");
event.richChange = "r";
assertEq(typeof event.richChange, "undefined");
assertThrows(function () { event.changeEx = "x"; }, "event.changeEx: ");
assertThrows(function () { event.name = "x"; }, "event.name: ");
assertThrows(function () { event.type = "x"; }, "event.type: ");
assertThrows(function () { event.commitKey = 1; }, "event.commitKey: ");
assertThrows(function () { event.target = 1; }, "event.target: ");
// The Field class is a place holder until its library installs it.
assertEq(typeof event.target, "object");
assertEq(typeof event.source, "object");
