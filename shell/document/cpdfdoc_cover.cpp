// CPDFDoc::RenderCoverImage: a small JPEG picture of a document's first
// page, for the book covers of the bookshelf. The document opens the file
// silently, draws page 1 fitted into 110 x 150 pixels on white and encodes
// it.
#include <cstdio>
#include <memory>

#include "app/core/layout/creader_compactdocsource.h"
#include "app/core/layout/creader_compactpagerenderer.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_docsourceprovider.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "base/ckl_matrix.h"
#include "base/kl_file.h"
#include "base/kl_memory.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/codecs/ckl_jpegmodule.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/interactive/cpdf_annotlist.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/render/cpdf_renderlayerlist.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/shell/shell_api.h"
#include "shell/document/cpdfdoc.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_pageview.h"
#include "xfa/model/cxfa_widgethandler.h"
#include "xfa/model/cxfa_widgetiterator.h"
#include "xfa/widgets/graphics/ckl_graphics.h"

namespace cpdfdoc_cover {

constexpr int32_t kCoverWidth = 110;
constexpr int32_t kCoverHeight = 150;
constexpr int32_t kJpegQuality = 75;
// The XFA widgets drawn: in layout order, those shown.
constexpr int32_t kLayoutOrder = 2;
constexpr uint32_t kShownWidgets = 0xF11;

// Where a page of width x height lands in the cover: fitted inside it with
// its proportions kept, centred, the margins rounded to whole pixels.
// False for a page without area (an empty or inverted page box).
bool PlacePage(float width, float height, KL_RECT* place) {
  if (!(width > 0) || !(height > 0)) return false;
  // A page narrower than the cover's own proportion fills the height,
  // any other the width, so that the picture always fits.
  float drawn_width = kCoverWidth;
  float drawn_height = kCoverHeight;
  if (width * kCoverHeight <= height * kCoverWidth)
    drawn_width = kCoverHeight * width / height;
  else
    drawn_height = kCoverWidth * height / width;
  const auto margin_x = static_cast<int32_t>((kCoverWidth - drawn_width) / 2 + 0.5f);
  const auto margin_y = static_cast<int32_t>((kCoverHeight - drawn_height) / 2 + 0.5f);
  *place = {margin_x, margin_y, kCoverWidth - margin_x, kCoverHeight - margin_y};
  return true;
}

// The XFA page drawn widget by widget into a white DIB section, then
// copied into the bitmap.
bool DrawXFAPage(CReader_CompactDocSource* source, CKL_Bitmap* bitmap) {
  CKL_DIBSectionDevice device(kCoverWidth, kCoverHeight, KL_DIB_Rgb);
  CKL_Bitmap* section = device.GetBitmap();
  if (!section) return false;
  const RECT all{0, 0, kCoverWidth, kCoverHeight};
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(device.GetDC(), &all, white);
  DeleteObject(white);

  CKL_Graphics graphics;
  graphics.Create(&device, true);
  CXFA_PageView* page = source->GetXFAPage(0);
  CXFA_DocView* view = source->GetXFADocView();
  CXFA_WidgetHandler* handler = view ? view->GetWidgetHandler() : nullptr;
  if (page) {
    float width = 0;
    float height = 0;
    page->GetPageSize(width, height);
    KL_RECT place{};
    if (!PlacePage(width, height, &place)) return false;
    CKL_Matrix matrix;
    page->GetDisplayMatrix(matrix, place, 0);
    if (CXFA_WidgetIterator* widgets = page->CreateWidgetIterator(kLayoutOrder, kShownWidgets)) {
      while (CXFA_Widget* widget = widgets->MoveToNext()) {
        if (handler) handler->RenderWidget(widget, &graphics, &matrix, 1, 0);
      }
      widgets->Release();
    }
  }
  bitmap->TransferBitmap(0, 0, kCoverWidth, kCoverHeight, section, 0, 0);
  return true;
}

// The core page with its annotations, fitted into the bitmap.
bool DrawCorePage(CPDF_Page* page, CReader_Document* document, CKL_Bitmap* bitmap) {
  page->ParseAll(nullptr);
  KL_RECT place{};
  if (!PlacePage(page->GetPageWidth(), page->GetPageHeight(), &place)) return false;
  CKL_BitmapDevice device;
  device.Attach(bitmap, 0, false, nullptr, false);
  CPDF_RenderLayerList layers;
  layers.BindPage(page, 1);
  CKL_Matrix matrix;
  page->PageToDeviceMatrix(matrix, place.left, place.top, place.right - place.left,
                           place.bottom - place.top, 0);
  layers.AddLayer(page, &matrix);
  CReader_Page* reader_page = document ? document->GetPage(0) : nullptr;
  if (CPDF_AnnotList* annots = reader_page ? reader_page->GetAnnotList() : nullptr) {
    annots->DisplayAnnotsPass(page, nullptr, &layers, false, &matrix,
                              CPDF_AnnotList::kNonWidgets | CPDF_AnnotList::kWidgets, nullptr,
                              nullptr);
  }
  layers.Draw(&device, nullptr, nullptr);
  return true;
}

// The bitmap as a JPEG file at path; false when the encoder gave nothing
// or the file could not be written whole.
bool WriteJpeg(const CKL_Bitmap& bitmap, const CKL_WideString& path) {
  CKL_CodecModules* codecs = CKL_CodecModules::New();
  if (!codecs) return false;
  KL_BYTE* bytes = nullptr;
  KL_UINT32 size = 0;
  if (CKL_JpegModule* jpeg = codecs->GetJpegModule())
    jpeg->Encode(&bitmap, &bytes, &size, kJpegQuality, nullptr, 0, nullptr);
  bool written = false;
  if (bytes && size > 0) {
    CKL_ByteString name;
    FILE* file = KL_SystemFileName(path, &name) && !name.IsEmpty()
                     ? std::fopen(static_cast<const char*>(name), "wb")
                     : nullptr;
    if (file) {
      written = std::fwrite(bytes, 1, size, file) == size;
      written = std::fclose(file) == 0 && written;
    }
  }
  if (bytes) KL_Free(bytes);
  CKL_CodecModules::Delete(codecs);
  return written;
}

}  // namespace cpdfdoc_cover

void CPDFDoc::CloseForCover() {
  CReader_Document* document = operations_.GetDocument();
  if (!document) return;
  if (CReader_App* app = Reader_GetApp()) app->FireDocumentWillClose(document);
  if (CReader_DocSourceProvider* handler = operations_.GetSourceProvider()) {
    handler->OnDocumentClose(document);
    operations_.SetProviderOnly(nullptr);
  }
}

int32_t CPDFDoc::RenderCoverImage(LPCWSTR source_path, LPCWSTR output_path) {
  namespace cover = cpdfdoc_cover;
  if (!source_path || !*source_path || !output_path || !*output_path) return 0;
  const CKL_WideString source_file(source_path);
  CReader_App* app = Reader_GetApp();

  ReplaceReaderDocument();
  OfferToDocHandlers(source_file);
  CReader_Document* document = operations_.GetDocument();
  if (app) app->FireDocumentCreated(document);
  if (!PathFileExistsW(source_file)) return 0;

  // Silent: a password or a damaged file ends here without a word.
  operations_.SetFilePath(source_file);
  if (!operations_.Open(source_file, 1)) {
    if (CReader_DocSourceProvider* handler = operations_.GetSourceProvider()) {
      handler->OnDocumentClose(document);
      operations_.SetProviderOnly(nullptr);
    }
    return 0;
  }
  operations_.HandOverToDocumentObject();
  if (app) {
    app->AddDocument(document);
    app->FireDocumentOpened(document);
  }
  LayOutXFA();

  auto bitmap = std::make_unique<CKL_Bitmap>();
  if (!bitmap->Create(cover::kCoverWidth, cover::kCoverHeight, KL_DIB_Rgb)) {
    CloseForCover();
    return 0;
  }
  bitmap->Clear(0xFFFFFFFF);

  CReader_CompactDocSource* source = document ? document->GetLayoutProvider() : nullptr;
  bool drawn = false;
  if (source) {
    CReader_CompactPageRenderer* renderer = source->GetPageRenderer();
    if (renderer && !source->GetPDFPage(0) && !source->GetXFAPage(0)) {
      drawn = renderer->RenderPage(0, bitmap.get(), 0, 0, cover::kCoverWidth, cover::kCoverHeight);
    }
    if (!drawn && source->IsDynamicXFA()) {
      drawn = cover::DrawXFAPage(source, bitmap.get());
    } else if (!drawn) {
      CPDF_Page* page = source->GetPDFPage(0);
      drawn = page && cover::DrawCorePage(page, document, bitmap.get());
    }
  }
  CloseForCover();
  if (!drawn) return 0;
  return cover::WriteJpeg(*bitmap, CKL_WideString(output_path)) ? 1 : 0;
}
