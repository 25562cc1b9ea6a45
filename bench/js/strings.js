// Text benchmark: split, join and replace over a text of a million units,
// printing a checksum of the lengths and codes seen. Uses only what every
// engine shares; the tests run it at a smaller scale.
var scale = 1;
var words = ["alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta"];
var parts = [];
var length = 0;
for (var i = 0; length < 1000000 * scale; i++) {
  var word = words[(i * 7) % words.length] + (i % 10);
  parts[i] = word;
  length += word.length + 1;
}
var text = parts.join(" ");
var sum = text.length;

var pieces = text.split(" ");
sum = (sum + pieces.length) % 1000000007;
var joined = pieces.join(",");
sum = (sum + joined.length + joined.charCodeAt(joined.length >> 1)) % 1000000007;

var replaced = text.replace(/a(\d)/g, "<$1>");
sum = (sum + replaced.length + replaced.indexOf("<5>")) % 1000000007;
var counted = 0;
text.replace(/e+/g, function (m) { counted += m.length; return m; });
sum = (sum + counted) % 1000000007;
var plain = joined.split("eta").join("ETA");
sum = (sum + plain.length + plain.lastIndexOf("ETA")) % 1000000007;
for (var k = 0; k < 2000 * scale; k++) sum = (sum + text.substring(k, k + 50).split("a").length) % 1000000007;
print("strings checksum " + sum);
