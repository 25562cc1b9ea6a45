// event: BookMark.Mouse Up
assertEq(event.type, "BookMark");
assertEq(event.name, "Mouse Up");
assertThrows(function () { event.value; }, "event.value: ");
