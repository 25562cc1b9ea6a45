// event: Console.Exec
// console: line|12|<show>|<hide>|<clear>
assertThrows(function () { console.println(); }, "console.println: ");
console.println("line");
console.println(12, "extra");
console.show();
console.hide();
console.clear();
assertEq(typeof console.println, "function");
