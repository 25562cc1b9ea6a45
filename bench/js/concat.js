// Concatenation benchmark: texts built piece by piece with + and +=, as a
// form script builds a report, a list of messages or CSV lines, printing a
// checksum of the lengths and codes seen. Uses only what every engine shares.
var scale = 1;
var sum = 0;
for (var round = 0; round < 4 * scale; round++) {
  var doc = "";
  for (var row = 0; row < 1500; row++) {
    var line = "";
    for (var col = 0; col < 12; col++) line += "r" + row + "c" + col + ",";
    doc += line + "\n";
  }
  sum = (sum + doc.length + doc.charCodeAt(doc.length >> 1)) % 1000000007;
  var messages = "";
  for (var i = 0; i < 6000; i++) messages += "Field " + (i % 97) + " needs a value. ";
  sum = (sum + messages.length + messages.indexOf("Field 96") + messages.lastIndexOf("Field 1 ")) % 1000000007;
  var text = "";
  for (var k = 0; k < 30000; k++) text += String.fromCharCode(97 + (k % 26));
  sum = (sum + text.length + text.charCodeAt(29999) + text.split("z").length) % 1000000007;
}
print("concat checksum " + sum);
