// event: none
assertEq(event.type, "");
assertEq(event.name, "");
assertEq(event.selStart, undefined);
