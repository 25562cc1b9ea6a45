// event: Console.Exec
assertEq(typeof display.hidden, "number");
assertEq(display.hidden, 1);
assertEq(typeof border.s, "string");
assertEq(border.s, "solid");
// Constants are read-only.
border.s = "x";
assertEq(border.s, "solid", "border.s after a write");
display.noView = 9;
assertEq(display.noView, 3);
// Short names are per object.
assertEq(highlight.i, "invert");
assertEq(border.i, "inset");
var rows = [
  [border, "b", "beveled"], [border, "d", "dashed"], [border, "u", "underline"],
  [display, "visible", 0], [display, "noPrint", 2],
  [font, "Times", "Times-Roman"], [font, "TimesBI", "Times-BoldItalic"],
  [font, "HelvI", "Helvetica-Oblique"], [font, "CourBI", "Courier-BoldOblique"],
  [font, "Symbol", "Symbol"], [font, "ZapfD", "ZapfDingbats"],
  [highlight, "n", "none"], [highlight, "p", "push"], [highlight, "o", "outline"],
  [position, "textOnly", 0], [position, "iconTextH", 4], [position, "overlay", 6],
  [scaleHow, "proportional", 0], [scaleHow, "anamorphic", 1],
  [scaleWhen, "always", 0], [scaleWhen, "tooSmall", 3],
  [style, "ch", "check"], [style, "di", "diamond"], [style, "sq", "square"],
  [zoomtype, "none", "NoVary"], [zoomtype, "fitV", "FitVisibleWidth"],
  [zoomtype, "refW", "ReflowWidth"]
];
for (var i = 0; i < rows.length; i++)
  assertEq(rows[i][0][rows[i][1]], rows[i][2], rows[i][1]);
assertEq(typeof border.nothing, "undefined");
