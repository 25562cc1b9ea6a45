// The looks of the annotation types of this folder without an appearance
// stream of their own (text markups, carets, notes, free text): made for
// display in memory by the same appearance writers that new annotations
// get, over a scratch copy of the dictionary, so that pages, thumbnails and
// print-outs show them as other readers do and the document stays as it
// was.
#ifndef MARKUP_TYPES_APPEARANCE_READER_TYPELOOKS_H_
#define MARKUP_TYPES_APPEARANCE_READER_TYPELOOKS_H_

// Installs the makers in the PDF core (for "Highlight", "Underline",
// "Squiggly", "StrikeOut", "Caret", "Text" and "FreeText"); the remove call
// takes them out again. Call both on the thread that starts the core.
void Reader_InstallTypeLooks();
void Reader_RemoveTypeLooks();

#endif  // MARKUP_TYPES_APPEARANCE_READER_TYPELOOKS_H_
