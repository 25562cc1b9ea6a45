// pdfprobe's "text" and "chars" commands (see pdfprobe.cpp).
#ifndef BENCH_PDFPROBE_TEXT_H_
#define BENCH_PDFPROBE_TEXT_H_

class CPDF_Document;

// The lines of the page's text with layout (grid width 80, flags 1 | 2 |
// 4 | 8), each followed by "\n", in UTF-8. Pages count from 1.
int PDFProbe_Text(CPDF_Document* document, long page_number);
// One line per glyph record with text, in character-list order: the code
// point in upper-case hex (a surrogate pair joined, with the union of the
// two boxes), then left, bottom, right and top with two decimals.
int PDFProbe_Chars(CPDF_Document* document, long page_number);

#endif  // BENCH_PDFPROBE_TEXT_H_
