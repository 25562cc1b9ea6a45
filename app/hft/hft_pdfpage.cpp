// Categories 73 to 75: pages, parse options and form XObjects. A page or
// form handle is the core's object list itself; the entries of the same
// index of both categories run one routine over the list they share, so a
// page and a form behave alike wherever their lists do: those are rows of
// hft_entries.txt calling internal/hft_pdfpage.h's ObjectList.
#include <new>

#include "app/hft/hft_table_pdfpage.h"
#include "app/hft/internal/hft_pdf.h"
#include "app/hft/internal/hft_pdfpage.h"
#include "base/ckl_objectarray.h"
#include "base/ikl_pausecheck.h"
#include "pdf/page/cpdf_allstates.h"
#include "pdf/page/cpdf_contentwriter.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_layouttextextractor.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pageobject.h"

using hft_objects::BytesOut;
using hft_objects::Host;
using hft_objects::ToHandle;
using hft_pdf::Doc;
using hft_pdf::Key;
using hft_pdf::MatrixOut;
using hft_pdf::RectOut;

namespace hft_pdfpage {

CPDF_ContentParseFlags* Flags(HFT_PDFParseOptions options) {
  return Host<CPDF_ContentParseFlags>(options);
}

// The page's text lines into the plug-in's array, emptied first; nothing
// more without a page dictionary.
template <typename Array, typename Handle, typename Extract>
void ExtractLines(Handle* lines, HFT_PDFDocument document, HFT_PDFDictionary pageDict,
                  int32_t lineWidth, int32_t flags, Extract extract) {
  Array& out = *Host<Array>(*lines);
  out.RemoveAll();
  if (!pageDict) return;
  extract(out, Doc(document), hft_pdf::Dict(pageDict), lineWidth, static_cast<KL_DWORD>(flags));
}

}  // namespace hft_pdfpage

namespace hpg = hft_pdfpage;
using hpg::FormOf;
using hpg::PageOf;

// Category 73.
HFT_PDFPage HFT_PDFPage_New(void) { return ToHandle<HFT_PDFPage>(new (std::nothrow) CPDF_Page()); }
void HFT_PDFPage_Destroy(HFT_PDFPage page) { delete PageOf(page); }
void HFT_PDFPage_Load(HFT_PDFPage page, HFT_PDFDocument document, HFT_PDFDictionary pageDict,
                      KL_BOOL renderCache) {
  PageOf(page)->Bind(Doc(document), hft_pdf::Dict(pageDict), renderCache != 0);
}
void HFT_PDFPage_StartParse(HFT_PDFPage page, HFT_PDFParseOptions options) {
  PageOf(page)->BeginParse(hpg::Flags(options));
}
void HFT_PDFPage_ParseContent(HFT_PDFPage page, HFT_PDFParseOptions options) {
  PageOf(page)->ParseAll(hpg::Flags(options));
}
HFT_Matrix HFT_PDFPage_GetDisplayMatrix(HFT_PDFPage page, int32_t x, int32_t y, int32_t width,
                                        int32_t height, int32_t rotate) {
  CKL_Matrix matrix;
  PageOf(page)->PageToDeviceMatrix(matrix, x, y, width, height, rotate);
  return MatrixOut(matrix);
}
float HFT_PDFPage_GetWidth(HFT_PDFPage page) { return PageOf(page)->GetPageWidth(); }
float HFT_PDFPage_GetHeight(HFT_PDFPage page) { return PageOf(page)->GetPageHeight(); }
HFT_FloatRect HFT_PDFPage_GetBBox(HFT_PDFPage page) { return RectOut(PageOf(page)->GetPageBox()); }
HFT_Matrix HFT_PDFPage_GetPageMatrix(HFT_PDFPage page) {
  return MatrixOut(PageOf(page)->GetPageMatrix());
}
HFT_PDFObject HFT_PDFPage_GetInheritableAttribute(HFT_PDFPage page, const char* key) {
  return hft_pdf::ObjOut(PageOf(page)->GetInheritedValue(Key(key)));
}
HFT_PDFPageRenderCache HFT_PDFPage_GetRenderCache(HFT_PDFPage page) {
  return ToHandle<HFT_PDFPageRenderCache>(PageOf(page)->GetRenderCache());
}
void HFT_PDFPage_ClearRenderCache(HFT_PDFPage page) { PageOf(page)->DropCachedImages(); }
void HFT_PDFPage_GenerateContent(HFT_PDFPage page) {
  CPDF_ContentWriter writer(PageOf(page));
  writer.WriteContent();
}
void HFT_PDFPage_ExtractTextBytes(HFT_ByteStringArray* lines, HFT_PDFDocument document,
                                  HFT_PDFDictionary pageDict, int32_t lineWidth, int32_t flags) {
  hpg::ExtractLines<CKL_ByteStringArray>(lines, document, pageDict, lineWidth, flags,
                                         PDF_ExtractPageTextBytes);
}
void HFT_PDFPage_ExtractText(HFT_WideStringArray* lines, HFT_PDFDocument document,
                             HFT_PDFDictionary pageDict, int32_t lineWidth, int32_t flags) {
  hpg::ExtractLines<CKL_WideStringArray>(lines, document, pageDict, lineWidth, flags,
                                         PDF_ExtractPageText);
}

// Category 74.
HFT_PDFParseOptions HFT_ParseOptions_New(int32_t textOnly, int32_t markedContent, int32_t keepForms,
                                         int32_t fourth) {
  CPDF_ContentParseFlags* flags = hft_objects::New<CPDF_ContentParseFlags>();
  if (!flags) return nullptr;
  flags->text_only = textOnly;
  flags->keep_marked_content = markedContent;
  flags->forms_as_objects = keepForms;
  flags->decode_inline_images = fourth;
  return ToHandle<HFT_PDFParseOptions>(flags);
}
void HFT_ParseOptions_Destroy(HFT_PDFParseOptions options) {
  hft_objects::Delete(hpg::Flags(options));
}
void HFT_ParseOptions_SetTextOnly(HFT_PDFParseOptions options, int32_t value) {
  hpg::Flags(options)->text_only = value;
}
void HFT_ParseOptions_SetMarkedContent(HFT_PDFParseOptions options, int32_t value) {
  hpg::Flags(options)->keep_marked_content = value;
}
void HFT_ParseOptions_SetKeepForms(HFT_PDFParseOptions options, int32_t value) {
  hpg::Flags(options)->forms_as_objects = value;
}
void HFT_ParseOptions_SetFourth(HFT_PDFParseOptions options, int32_t value) {
  hpg::Flags(options)->decode_inline_images = value;
}

// Category 75.
HFT_PDFFormXObject HFT_FormXObject_New(HFT_PDFDocument document, HFT_PDFDictionary pageResources,
                                       HFT_PDFStream stream) {
  return ToHandle<HFT_PDFFormXObject>(new (std::nothrow) CPDF_FormXObject(
      Doc(document), hft_pdf::Dict(pageResources), hft_pdf::Strm(stream)));
}
void HFT_FormXObject_Destroy(HFT_PDFFormXObject form) { delete FormOf(form); }
HFT_PDFStream HFT_FormXObject_GetStream(HFT_PDFFormXObject form) {
  return hft_pdf::StrmOut(FormOf(form)->form_stream_);
}
HFT_PDFFormXObject HFT_FormXObject_Clone(HFT_PDFFormXObject form) {
  return ToHandle<HFT_PDFFormXObject>(FormOf(form)->Clone().release());
}
void HFT_FormXObject_GenerateContent(HFT_PDFFormXObject form) {
  CPDF_ContentWriter writer(FormOf(form));
  writer.WriteContent();
}
