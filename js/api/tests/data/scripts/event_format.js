// event: Field.Format
assertEq(event.type + "/" + event.name, "Field/Format");
assertEq(event.value, "12");
assertEq(event.willCommit, 1);
// Selection and fieldFull belong to keystrokes.
assertEq(typeof event.selStart, "undefined");
event.selStart = 3;
assertEq(typeof event.selStart, "undefined");
assertThrows(function () { event.fieldFull = true; }, "event.fieldFull: ");
// Without a change reference the event's own text is used.
assertEq(event.change, "");
event.change = "own";
assertEq(event.change, "own");
