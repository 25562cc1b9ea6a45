// The looks of the drawing annotations without an appearance stream of
// their own (lines with their endings and caption, squares, circles,
// polygons, polylines, ink): made for display in memory by the appearance
// writers that new drawings get, over a scratch copy of the dictionary, so
// that pages, thumbnails and print-outs show them as other readers do and
// the document stays as it was.
#ifndef MARKUP_DRAWING_ANNOTS_READER_DRAWINGLOOKS_H_
#define MARKUP_DRAWING_ANNOTS_READER_DRAWINGLOOKS_H_

// Installs the makers in the PDF core (for "Line", "Square", "Circle",
// "Polygon", "PolyLine" and "Ink"); the remove call takes them out again.
// Call both on the thread that starts the core.
void Reader_InstallDrawingLooks();
void Reader_RemoveDrawingLooks();

#endif  // MARKUP_DRAWING_ANNOTS_READER_DRAWINGLOOKS_H_
