#include "epub/cepub_document.h"

#include <cstdio>
#include <cstring>

#include "base/kl_memory.h"
#include "base/kl_stream.h"
#include "epub/cepub_engine.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/codecs/ckl_jpegmodule.h"
#include "pdf/devices/kl_winbitmap.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/gdi/gdi_types.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"

namespace cepub_document {

// The layout every book gets: the font size, the page width and height,
// the margin and the line spacing in points, the text colour of plain text
// and the flags; and the size of a text book's sections.
constexpr float kFontSize = 12.0f;
constexpr float kPageWidth = 398.25f;
constexpr float kPageHeight = 499.5f;
constexpr float kMargin = 16;
constexpr float kLineSpacing = 1;
constexpr uint32_t kTextColor = 0xFF000000;
constexpr uint32_t kTextSectionSize = 0x80000;
constexpr int kCoverWidth = 110;
constexpr int kCoverHeight = 150;
constexpr int kCoverQuality = 75;
constexpr int kTitleUnits = 260;

CKL_WideString g_font_path;
EPUB_FileAccess g_font_record;
YDP_HFONT g_font = nullptr;

uint32_t GetSize(YS_FileAccess* record) {
  if (!record || !record->stream) return 0;
  const KL_FILESIZE size = static_cast<IKL_FileRead*>(record->stream)->GetSize();
  return size > 0 ? static_cast<uint32_t>(size) : 0;
}

// A read the stream could not do in full is a read error: the engine must
// not parse a buffer that was never filled.
int32_t ReadBlock(YS_FileAccess* record, void* buffer, uint32_t offset, uint32_t size) {
  if (!record || !buffer || !record->stream) return LX_READ_ERROR;
  if (size == 0) return LX_OK;
  IKL_FileRead* stream = static_cast<IKL_FileRead*>(record->stream);
  return stream->ReadBlock(buffer, static_cast<KL_FILESIZE>(offset), size) ? LX_OK : LX_READ_ERROR;
}

void Release(YS_FileAccess*) {}

void EnsureFontPath() {
  if (!g_font_path.IsEmpty()) return;
  char16_t folder[MAX_PATH] = {};
  SHGetSpecialFolderPathW(nullptr, reinterpret_cast<LPWSTR>(folder), CSIDL_FONTS, FALSE);
  CKL_WideString path(folder);
  const int n = path.GetLength();
  if (n == 0 || (path[n - 1] != u'/' && path[n - 1] != u'\\')) path += u'/';
  path += u"msyh.ttf";
  g_font_path = path;
}

// Which candidate a text file's bytes are in, trying the system's code page
// first. A UTF-32 byte-order mark is taken as it is: no candidate is
// UTF-32, and every one would show the file as garbage.
int32_t DetectCodePageOf(const CEPUB_Engine* e, YS_FileAccess* file) {
  const int32_t a = static_cast<int32_t>(GetACP());
  const int32_t r = e->YTXT_File_CheckCodepage(file, a);
  if (r == 65001 || r == 1200 || r == 1201 || r == 12000 || r == 12001 || r == a) return r;
  for (int32_t c : {65001, 1200, 1201, 936, 950, 932, 949})
    if (e->YTXT_File_CheckCodepage(file, c) == c) return c;
  return a;
}

bool WriteAll(const CKL_WideString& path, const KL_BYTE* bytes, KL_UINT32 size) {
  const CKL_ByteString name = path.UTF8Encode();
  FILE* file = std::fopen(static_cast<const char*>(name), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

}  // namespace cepub_document

EPUB_FileAccess::EPUB_FileAccess()
    : YS_FileAccess{sizeof(YS_FileAccess), this, nullptr, nullptr, nullptr, nullptr} {}

EPUB_FileAccess::~EPUB_FileAccess() { Close(); }

int EPUB_FileAccess::Open(const CKL_WideString& path) {
  Close();
  IKL_FileRead* reader = KL_CreateFileRead(CKL_WideStringView(path));
  if (!reader) return 0;
  stream = reader;
  GetSize = &cepub_document::GetSize;
  ReadBlock = &cepub_document::ReadBlock;
  Release = &cepub_document::Release;
  return 1;
}

int EPUB_FileAccess::Close() {
  if (stream) static_cast<IKL_FileRead*>(stream)->Release();
  stream = nullptr;
  return 0;
}

CEPUB_Document::CEPUB_Document() { cepub_document::EnsureFontPath(); }

CEPUB_Document::~CEPUB_Document() { Close(); }

int CEPUB_Document::KindOf(const CKL_WideString& path) {
  int dot = -1;
  for (int i = path.GetLength() - 1; i >= 0 && dot < 0; --i) {
    if (path[i] == u'/' || path[i] == u'\\') break;
    if (path[i] == u'.') dot = i;
  }
  if (dot < 0) return kOther;
  const CKL_WideString extension = path.Mid(dot);
  if (extension.CompareNoCase(u".epub") == 0) return kEpub;
  if (extension.CompareNoCase(u".txt") == 0) return kText;
  return kOther;
}

int CEPUB_Document::Load(const CKL_WideString& path, bool quick) {
  using namespace cepub_document;
  const CEPUB_Engine* e = EPUB_GetEngine();
  if (!e) return 0;
  Close();
  path_ = path;
  if (!g_font_record.stream && !g_font_record.Open(g_font_path)) {
    Close();
    return 0;
  }
  if (!g_font && e->YDP_Font_OpenFile(&g_font_record, &g_font) != LX_OK) {
    g_font = nullptr;
    Close();
    return 0;
  }
  if (!file_.Open(path_)) {
    Close();
    return 0;
  }
  if (GetKind() == kText) {
    if (e->YTXT_Doc_Load(&file_, kTextSectionSize, DetectCodePage(), &document_) != LX_OK) {
      document_ = nullptr;
      Close();
      return 0;
    }
    e->YTXT_Doc_SetLayoutParams(document_, g_font, kFontSize, kPageWidth, kPageHeight, kMargin,
                                kLineSpacing, kTextColor, 0);
  } else {
    if (e->YEPUB_Package_CreateStd(&package_) != LX_OK) {
      package_ = nullptr;
      Close();
      return 0;
    }
    if (e->YEPUB_Package_LoadEpub(package_, &file_) != LX_OK) {
      Close();
      return 0;
    }
    if (e->YEPUB_Doc_StartLoad(package_, &document_) == LX_CONTINUE)
      while (e->YEPUB_Doc_ContinueLoad(document_, nullptr) == LX_CONTINUE) {
      }
    if (document_)
      e->YEPUB_Doc_SetLayoutParams(document_, g_font, kFontSize, kPageWidth, kPageHeight, kMargin,
                                   kLineSpacing, 0);
  }
  pages_ = std::make_unique<CEPUB_PageIndex>();
  if (!pages_->Open(document_, quick)) {
    Close();
    return 0;
  }
  return 1;
}

void CEPUB_Document::Close() {
  const CEPUB_Engine* e = EPUB_GetEngine();
  pages_.reset();
  if (document_ && e) {
    if (GetKind() == kText)
      e->YTXT_Doc_Close(document_);
    else
      e->YEPUB_Doc_Close(document_);
  }
  document_ = nullptr;
  if (package_ && e) {
    e->YEPUB_Package_UnloadEpub(package_);
    e->YEPUB_Package_Release(package_);
  }
  package_ = nullptr;
  file_.Close();
  path_ = CKL_WideString();
}

int32_t CEPUB_Document::GetPageCount() const { return pages_ ? pages_->GetPageCount() : 0; }

YDP_HPAGE CEPUB_Document::GetPage(int32_t index) {
  return pages_ ? pages_->GetPage(index) : nullptr;
}

int32_t CEPUB_Document::ActionToPageIndex(YDP_HACTION action) {
  return pages_ ? pages_->ActionToPageIndex(action) : -1;
}

int32_t CEPUB_Document::DetectCodePage() {
  const CEPUB_Engine* e = EPUB_GetEngine();
  if (GetKind() != kText || !e) return -1;
  return cepub_document::DetectCodePageOf(e, &file_);
}

int CEPUB_Document::MakeCover(const CKL_WideString& image_path) {
  using namespace cepub_document;
  const CEPUB_Engine* e = EPUB_GetEngine();
  if (!e || image_path.IsEmpty()) return 0;
  YDP_HPAGE page = GetPage(0);
  float w = 0, h = 0;
  if (!page || e->YDP_Page_GetSize(page, &w, &h) != LX_OK) return 0;
  // The fit divides by the page's sides.
  if (!(w > 0) || !(h > 0)) return 0;
  YS_Rect rect;
  if (h >= w) {
    const int d = static_cast<int>((kCoverWidth - w / h * kCoverHeight) * 0.5 + 0.5);
    rect = {d, 0, kCoverWidth - d, kCoverHeight};
  } else {
    const int d = static_cast<int>((kCoverHeight - h / w * kCoverWidth) * 0.5 + 0.5);
    rect = {0, d, kCoverWidth, kCoverHeight - d};
  }
  YS_Matrix matrix;
  if (e->YDP_Page_GetMatrix(page, &rect, 0, &matrix) != LX_OK) return 0;
  YS_HBITMAP bitmap = nullptr;
  if (e->YS_Bitmap_Create(kCoverWidth, kCoverHeight, YS_BITMAP_BGR24, nullptr, 0, &bitmap) != LX_OK)
    return 0;
  YDP_HRENDERER renderer = nullptr;
  int32_t r = e->YDP_Page_StartRenderEx(bitmap, page, &matrix, 0, 0, nullptr, &renderer);
  while (r == LX_CONTINUE) r = e->YDP_Page_ContinueRender(renderer, nullptr);
  if (renderer) e->YDP_Page_StopRender(renderer);
  int written = 0;
  const void* bits = e->YS_Bitmap_GetBuffer(bitmap);
  if (r == LX_OK && bits) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = 40;
    info.bmiHeader.biWidth = kCoverWidth;
    info.bmiHeader.biHeight = -kCoverHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    std::unique_ptr<CKL_Bitmap> dib = KL_BitmapFromDIBInfo(&info, bits);
    CKL_CodecModules* codecs = dib ? CKL_CodecModules::New() : nullptr;
    KL_BYTE* bytes = nullptr;
    KL_UINT32 size = 0;
    if (codecs && codecs->GetJpegModule())
      codecs->GetJpegModule()->Encode(dib.get(), &bytes, &size, kCoverQuality, nullptr, 0, nullptr);
    if (bytes && size > 0) written = WriteAll(image_path, bytes, size) ? 1 : 0;
    if (bytes) KL_Free(bytes);
    CKL_CodecModules::Delete(codecs);
  }
  e->YS_Bitmap_Destroy(bitmap);
  return written;
}

CKL_WideString EPUB_GetBookTitle(const CKL_WideString& path) {
  using namespace cepub_document;
  const CEPUB_Engine* e = EPUB_GetEngine();
  if (!e || path.IsEmpty() || CEPUB_Document::KindOf(path) != CEPUB_Document::kEpub) return {};
  EPUB_FileAccess file;
  if (!file.Open(path)) return {};
  YEPUB_HPACKAGE package = nullptr;
  if (e->YEPUB_Package_CreateStd(&package) != LX_OK) return {};
  CKL_WideString title;
  if (e->YEPUB_Package_LoadEpub(package, &file) == LX_OK) {
    YDP_HDOC doc = nullptr;
    if (e->YEPUB_Doc_StartLoad(package, &doc) == LX_CONTINUE)
      while (e->YEPUB_Doc_ContinueLoad(doc, nullptr) == LX_CONTINUE) {
      }
    if (doc) {
      char16_t buffer[kTitleUnits] = {};
      YS_WStr text{kTitleUnits, buffer};
      if (e->YEPUB_DocInfo_GetString(doc, "Title", &text) == LX_OK) {
        int n = 0;
        while (n < kTitleUnits - 1 && buffer[n]) ++n;
        title = CKL_WideString(buffer, n);
      }
      e->YEPUB_Doc_Close(doc);
    }
    e->YEPUB_Package_UnloadEpub(package);
  }
  e->YEPUB_Package_Release(package);
  return title;
}

void EPUB_CloseSharedFont() {
  using namespace cepub_document;
  // No font opened, no engine asked for (it may not be loaded).
  if (!g_font) return;
  if (const CEPUB_Engine* e = EPUB_GetEngine()) e->YDP_Font_Close(g_font);
  g_font = nullptr;
}

void EPUB_SetSharedFontPath(const CKL_WideString& path) {
  EPUB_CloseSharedFont();
  cepub_document::g_font_record.Close();
  cepub_document::g_font_path = path;
}

const CKL_WideString& EPUB_GetSharedFontPath() {
  cepub_document::EnsureFontPath();
  return cepub_document::g_font_path;
}
