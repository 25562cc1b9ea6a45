// pdfprobe's "fonts" command (see pdfprobe.cpp).
#ifndef BENCH_PDFPROBE_FONTS_H_
#define BENCH_PDFPROBE_FONTS_H_

class CPDF_Document;

// Installs the page-data module and starts the graphics engine, so that
// documents opened afterwards load fonts; false when either cannot start.
bool PDFProbe_StartFonts();
// Removes what PDFProbe_StartFonts installed; documents go before it.
void PDFProbe_EndFonts();
// One line per font dictionary reached from the pages' resources and their
// form XObjects, then from each page's annotation appearance streams (every
// appearance and state), then from the form's default resources (DR), each
// font object once, in the order met:
// "font NAME<TAB>TYPE<TAB>ENCODING<TAB>EMB<TAB>SUB<TAB>UNI<TAB>OBJNUM"
// with TYPE "Type 1", "Type 1C", "Type 1C (OT)", "TrueType", "Type 3", "CID Type 0",
// "CID Type 0C", "CID Type 0C (OT)" or "CID TrueType", ENCODING "WinAnsi", "MacRoman", "Standard",
// "Custom", "Builtin" or a CMap name, and yes/no flags. A font that does not load shows "(not
// loaded)" after its object number.
int PDFProbe_Fonts(CPDF_Document* document);

#endif  // BENCH_PDFPROBE_FONTS_H_
