// event: Page.Open
assertEq(event.type, "Page");
assertEq(event.name, "Open");
assertThrows(function () { return event.value; }, "event.value: ", "read");
assertThrows(function () { event.value = "x"; }, "event.value: ", "write");
assertEq(event.rc, 0);
assertEq(event.commitKey, -1);
assertEq(event.targetName, "");
// The target of a page event is the Document object.
assertEq(typeof event.target, "object");
