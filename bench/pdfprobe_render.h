// pdfprobe's "render" command (see pdfprobe.cpp).
#ifndef BENCH_PDFPROBE_RENDER_H_
#define BENCH_PDFPROBE_RENDER_H_

#include <string>

class CPDF_Document;

// Installs the full render module in the registry; call before the
// document is opened (its render data is made when it is constructed).
void PDFProbe_StartRender();
// Gives the registry back the empty render module.
void PDFProbe_EndRender();
// Renders page page_number (from 1) at dpi dots per inch into out: PNG
// when its name ends in ".png", else binary PPM. Optional content shows as
// the document's layers set it for the usage (0 view, 1 design, 2 print,
// 3 export), as a page view or print job shows it. Then, with annots 1
// (view) or 2 (print), the page's annotations with widgets are drawn over
// it, under the printing rules for 2; 0 draws the content alone. Returns 0,
// 6 for a page
// that does not exist, 7 when the bitmap cannot be made or out cannot be
// written, each failure with its "error:" line.
// quick draws the content with the quick drawer instead of the renderer;
// lcd draws text with LCD (sub-pixel) smoothing, as the reader's views do,
// instead of grey smoothing.
int PDFProbe_Render(CPDF_Document* document, long page_number, double dpi, int oc_usage, int annots,
                    const std::string& out, bool quick = false, bool lcd = false);

#endif  // BENCH_PDFPROBE_RENDER_H_
