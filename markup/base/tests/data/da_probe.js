// Prints the default appearance mupdf reads from each FreeText annotation of
// page 1, as JSON: mutool run da_probe.js FILE
var doc = new PDFDocument(scriptArgs[0]);
var page = doc.loadPage(0);
var annots = page.getAnnotations();
for (var i = 0; i < annots.length; ++i) {
  var a = annots[i];
  if (a.getType() == "FreeText") { var da = a.getDefaultAppearance(); print(JSON.stringify(da)); }
}
