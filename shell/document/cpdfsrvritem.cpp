#include "shell/document/cpdfsrvritem.h"

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "base/ckl_matrix.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/interactive/cpdf_annotlist.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/render/cpdf_renderlayerlist.h"
#include "platform/com/ole_dragdrop.h"
#include "platform/framework/fw_archive.h"
#include "platform/framework/fw_gdi.h"
#include "platform/gdi/gdi_bitmap.h"
#include "shell/document/cpdfdoc.h"

const FwRuntimeClass CPDFSrvrItem::kClass =
    FwRuntimeClassOf<CPDFSrvrItem, FwDocObjectServerItem>("CPDFSrvrItem");

namespace cpdfsrvritem {

constexpr LONG kVerbPrimary = 0;
constexpr LONG kVerbShow = -1;
constexpr LONG kVerbInPlaceActivate = -5;
constexpr DWORD kWhite = 0xFFFFFFFF;

// The lock a drawing holds on the page's render cache, given back on every
// way out.
class CacheLock {
 public:
  explicit CacheLock(CReader_Page* page) : page_(page), was_locked_(page->IsCacheLocked() != 0) {
    page_->LockCache();
  }
  ~CacheLock() {
    if (!was_locked_) page_->UnlockCache();
  }
  CacheLock(const CacheLock&) = delete;
  CacheLock& operator=(const CacheLock&) = delete;

 private:
  CReader_Page* page_;
  bool was_locked_;
};

}  // namespace cpdfsrvritem

CPDFSrvrItem::CPDFSrvrItem(CPDFDoc* doc) : FwDocObjectServerItem(doc, TRUE) {}

CPDFDoc* CPDFSrvrItem::GetPDFDocument() const { return static_cast<CPDFDoc*>(GetDocument()); }

void CPDFSrvrItem::Serialize(FwArchive& archive) {
  CPDFDoc* doc = GetPDFDocument();
  if (doc && IsEmbeddedItem()) doc->Serialize(archive);
}

BOOL CPDFSrvrItem::OnDraw(FwDC* dc, SIZE&) {
  if (!dc) return FALSE;
  dc->SetMapMode(MM_ANISOTROPIC);
  dc->SetWindowOrg(0, 0);
  dc->SetWindowExt(kExtent, kExtent);
  return TRUE;
}

BOOL CPDFSrvrItem::OnGetExtent(DWORD aspect, SIZE& size) {
  if (aspect != DVASPECT_CONTENT) return FwDocObjectServerItem::OnGetExtent(aspect, size);
  size = SIZE{kExtent, kExtent};
  return TRUE;
}

BOOL CPDFSrvrItem::OnDrawEx(FwDC* dc, DWORD, SIZE& size) {
  CPDFDoc* doc = GetPDFDocument();
  CReader_App* app = Reader_GetApp();
  CReader_Document* document = doc ? doc->GetReaderDocument() : nullptr;
  if (!app || !document || !app->IsDocumentOpen(document)) return TRUE;
  DrawFirstPage(dc);
  size = SIZE{kDrawnSize, kDrawnSize};
  return TRUE;
}

void CPDFSrvrItem::DrawFirstPage(FwDC* dc) {
  using cpdfsrvritem::CacheLock;
  CReader_Document* document = GetPDFDocument()->GetReaderDocument();
  CReader_Page* page = document->GetPage(0);
  CPDF_Page* core = page ? page->GetCorePage() : nullptr;
  if (!dc || !dc->GetSafeHdc() || !core) return;
  // One pixel per point. A page without area, or one too large for a
  // bitmap, gives no picture; its content is not even parsed then.
  const float page_width = core->GetPageWidth();
  const float page_height = core->GetPageHeight();
  if (!(page_width >= 1) || !(page_height >= 1) || page_width > 0x7FFFFFFF ||
      page_height > 0x7FFFFFFF)
    return;
  const auto width = static_cast<KL_INT32>(page_width);
  const auto height = static_cast<KL_INT32>(page_height);
  CKL_Bitmap white;
  if (!white.Create(width, height, KL_DIB_Rgb)) return;
  white.Clear(cpdfsrvritem::kWhite);
  CKL_DIBSectionDevice section(width, height, KL_DIB_Rgb);
  CKL_Bitmap* pixels = section.GetBitmap();
  if (!pixels || !pixels->TransferBitmap(0, 0, width, height, &white, 0, 0)) return;

  CacheLock lock(page);
  page->ParseContent();
  CKL_BitmapDevice device;
  device.Attach(pixels, 0, false, nullptr, false);
  CPDF_RenderLayerList layers;
  layers.BindPage(core, 1);
  CKL_Matrix matrix;
  core->PageToDeviceMatrix(matrix, 0, 0, width, height, 0);
  layers.AddLayer(core, &matrix);
  if (CPDF_AnnotList* annots = page->GetAnnotList()) {
    annots->DisplayAnnotsPass(core, nullptr, &layers, false, &matrix,
                              CPDF_AnnotList::kNonWidgets | CPDF_AnnotList::kWidgets, nullptr,
                              nullptr);
  }
  layers.Draw(&device, nullptr, nullptr);
  StretchBlt(dc->GetSafeHdc(), 0, 0, width, height, section.GetDC(), 0, 0, width, height, SRCCOPY);
}

LONG CPDFSrvrItem::OnDoVerb(LONG verb) {
  using cpdfsrvritem::kVerbInPlaceActivate;
  using cpdfsrvritem::kVerbPrimary;
  using cpdfsrvritem::kVerbShow;
  CPDFDoc* doc = GetPDFDocument();
  const bool site = doc && doc->GetDocObjectSite();
  if (site && (verb == kVerbInPlaceActivate || verb == kVerbShow)) {
    OnShow();
    return 0;
  }
  if (verb == kVerbPrimary || verb == kVerbShow) {
    OnOpen();
    return 0;
  }
  return FwOleServerItem::OnDoVerb(verb);
}
