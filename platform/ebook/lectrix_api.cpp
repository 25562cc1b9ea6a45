// The entry points: handle checks, then the engine; no exception leaves one
// (running out of the pool answers 3, anything else unexpected 1).
#include "platform/ebook/lectrix_api.h"

#include <cmath>
#include <cstring>
#include <new>

#include "platform/ebook/lx_document.h"
#include "platform/ebook/lx_memory.h"
#include "platform/ebook/lx_page.h"
#include "platform/ebook/lx_render.h"
#include "platform/ebook/lx_txt.h"
#include "platform/ebook/lx_zip.h"

namespace {

using namespace lx;

template <class F>
int32_t Guard(F&& f) {
  if (!MemoryReady()) return LX_WRONG_STATE;
  try {
    return f();
  } catch (const std::bad_alloc&) {
    return LX_OUT_OF_MEMORY;
  } catch (...) {
    return LX_FAILED;
  }
}

YDP_Doc_* DocOf(YDP_HDOC h) {
  YDP_Doc_* d = reinterpret_cast<YDP_Doc_*>(h);
  return d && d->magic == kDocMagic ? d : nullptr;
}
YDP_Page_* PageOf(YDP_HPAGE h) {
  YDP_Page_* p = reinterpret_cast<YDP_Page_*>(h);
  return p && p->magic == kPageMagic ? p : nullptr;
}
YS_Bitmap_* BitmapOf(YS_HBITMAP h) {
  YS_Bitmap_* b = reinterpret_cast<YS_Bitmap_*>(h);
  return b && b->magic == kBitmapMagic ? b : nullptr;
}
YDP_Renderer_* RendererOf(YDP_HRENDERER h) {
  YDP_Renderer_* r = reinterpret_cast<YDP_Renderer_*>(h);
  return r && r->magic == kRendererMagic ? r : nullptr;
}
YEPUB_Package_* PackageOf(YEPUB_HPACKAGE h) {
  YEPUB_Package_* p = reinterpret_cast<YEPUB_Package_*>(h);
  return p && p->magic == kPackageMagic ? p : nullptr;
}
YDP_Font_* FontOf(YDP_HFONT h) {
  YDP_Font_* f = reinterpret_cast<YDP_Font_*>(h);
  return f && f->magic == kFontMagic ? f : nullptr;
}

// Index handles: index + 1, checked against the document's table.
template <class H>
int64_t IndexOf(H handle, size_t count) {
  const uintptr_t v = reinterpret_cast<uintptr_t>(handle);
  return v >= 1 && v <= count ? static_cast<int64_t>(v - 1) : -1;
}
template <class H>
H HandleOf(size_t index) {
  return reinterpret_cast<H>(static_cast<uintptr_t>(index + 1));
}

Section* SectionOf(YDP_Doc_* d, YDP_HSECTION h) {
  const int64_t i = IndexOf(h, d->sections.size());
  return i < 0 ? nullptr : &d->sections[static_cast<size_t>(i)];
}

U16String ToUtf16(const std::string& s) {
  std::u32string cps;
  U16String out;
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp = c;
    size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra) cp = c & (0x3F >> extra);
    for (size_t k = 1; k <= extra && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    i += extra + 1;
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp > 0xFFFF ? 0xFFFD : cp);
    }
  }
  return out;
}

int32_t SetParams(YDP_Doc_* d, YDP_HFONT font, float size, float w, float h, float margin,
                  float spacing) {
  YDP_Font_* f = FontOf(font);
  if (!f) return LX_BAD_ARGUMENT;
  if (d->font) --d->font->font.users;
  d->font = f;
  ++f->font.users;
  d->params.font_size = size;
  d->params.width = w;
  d->params.height = h;
  d->params.margin = margin;
  d->params.line_spacing = spacing;
  // Pages laid out with other values are made again.
  for (Section& s : d->sections) ReleaseSection(&s);
  return LX_OK;
}

void CloseDoc(YDP_Doc_* d) {
  KeepPages(d);
  if (d->font) --d->font->font.users;
  if (d->package) --d->package->documents;
  Delete(d);
}

int32_t LayOut(YDP_Doc_* d, Section* s) {
  int32_t r;
  while ((r = ContinueSection(d, s)) == LX_CONTINUE) {
  }
  return r;
}

const AnchorPlace* ActionPlace(YDP_Doc_* d, const Action& a, Section* s, int32_t* error) {
  *error = LayOut(d, s);
  if (*error != LX_OK || a.fragment.empty()) return nullptr;
  for (size_t k = 0; k < s->flow->anchors.size(); ++k)
    if (a.fragment == s->flow->anchors[k].id.c_str()) return &s->anchors[k];
  return nullptr;
}

}  // namespace

extern "C" {

int32_t YS_Memory_InitFixed(void* block, uint32_t size, YS_MemoryExtension* extension) {
  return MemoryInit(block, size, extension);
}
void YS_Memory_Destroy(void) { MemoryDestroy(); }
size_t YS_Memory_GetExtraMemoryUsedSize(void) { return MemoryExtraUsed(); }

int32_t YS_Bitmap_Create(int32_t width, int32_t height, int32_t format, void* buffer, int32_t pitch,
                         YS_HBITMAP* bitmap) {
  return Guard([&]() -> int32_t {
    if (!bitmap || format != YS_BITMAP_BGR24 || buffer || pitch || width <= 0 || height <= 0)
      return LX_BAD_ARGUMENT;
    *bitmap = nullptr;
    if (width > 16384 || height > 16384) return LX_OVER_LIMIT;
    const size_t stride = (size_t(width) * 3 + 3) & ~size_t{3};
    if (stride * size_t(height) > (size_t{256} << 20)) return LX_OVER_LIMIT;
    std::unique_ptr<YS_Bitmap_, Deleter> b(New<YS_Bitmap_>());
    b->pixels = static_cast<uint8_t*>(Alloc(stride * size_t(height)));
    if (!b->pixels) return LX_OUT_OF_MEMORY;
    std::memset(b->pixels, 0xFF, stride * size_t(height));
    b->width = width;
    b->height = height;
    b->stride = static_cast<int32_t>(stride);
    *bitmap = reinterpret_cast<YS_HBITMAP>(b.release());
    return LX_OK;
  });
}

int32_t YS_Bitmap_Destroy(YS_HBITMAP bitmap) {
  return Guard([&]() -> int32_t {
    YS_Bitmap_* b = BitmapOf(bitmap);
    if (!b) return LX_BAD_ARGUMENT;
    b->magic = 0;
    Delete(b);
    return LX_OK;
  });
}

void* YS_Bitmap_GetBuffer(YS_HBITMAP bitmap) {
  if (!MemoryReady()) return nullptr;
  YS_Bitmap_* b = BitmapOf(bitmap);
  return b ? b->pixels : nullptr;
}

int32_t YS_WStr_Init(YS_WStr* text) {
  if (!text) return LX_BAD_ARGUMENT;
  text->length = 0;
  text->data = nullptr;
  return LX_OK;
}

int32_t YS_WStr_SetSize(YS_WStr* text, uint32_t length) {
  return Guard([&]() -> int32_t {
    if (!text || length > (1u << 28)) return LX_BAD_ARGUMENT;
    char16_t* data = static_cast<char16_t*>(Alloc((size_t(length) + 1) * sizeof(char16_t)));
    if (!data) return LX_OUT_OF_MEMORY;
    std::memset(data, 0, (size_t(length) + 1) * sizeof(char16_t));
    if (text->data && Owns(text->data)) Free(text->data);
    text->data = data;
    text->length = length;
    return LX_OK;
  });
}

int32_t YS_WStr_Release(YS_WStr* text) {
  if (!text) return LX_BAD_ARGUMENT;
  if (text->data && MemoryReady() && Owns(text->data)) Free(text->data);
  text->data = nullptr;
  text->length = 0;
  return LX_OK;
}

int32_t YDP_Doc_GetSectionCount(YDP_HDOC doc, int32_t* count) {
  return Guard([&]() -> int32_t {
    YDP_Doc_* d = DocOf(doc);
    if (!d || !count) return LX_BAD_ARGUMENT;
    if (!d->loaded) return LX_WRONG_STATE;
    *count = static_cast<int32_t>(d->sections.size());
    return LX_OK;
  });
}

int32_t YDP_Section_Get(YDP_HDOC doc, int32_t index, YDP_HSECTION* section) {
  return Guard([&]() -> int32_t {
    YDP_Doc_* d = DocOf(doc);
    if (!d || !section || index < 0 || size_t(index) >= d->sections.size()) return LX_BAD_ARGUMENT;
    *section = HandleOf<YDP_HSECTION>(size_t(index));
    return LX_OK;
  });
}

int32_t YDP_Section_StartLoad(YDP_HDOC doc, YDP_HSECTION section, int32_t flags) {
  return Guard([&]() -> int32_t {
    YDP_Doc_* d = DocOf(doc);
    Section* s = d ? SectionOf(d, section) : nullptr;
    if (!s) return LX_BAD_ARGUMENT;
    return ContinueSection(d, s);
  });
}

int32_t YDP_Section_ContinueLoad(YDP_HDOC doc, YDP_HSECTION section, void* pause) {
  return Guard([&]() -> int32_t {
    YDP_Doc_* d = DocOf(doc);
    Section* s = d ? SectionOf(d, section) : nullptr;
    if (!s) return LX_BAD_ARGUMENT;
    return ContinueSection(d, s);
  });
}

int32_t YDP_Section_GetPageCount(YDP_HDOC doc, YDP_HSECTION section, int32_t* count) {
  return Guard([&]() -> int32_t {
    YDP_Doc_* d = DocOf(doc);
    Section* s = d ? SectionOf(d, section) : nullptr;
    if (!s || !count) return LX_BAD_ARGUMENT;
    if (!s->laid_out) return LX_WRONG_STATE;
    *count = static_cast<int32_t>(s->pages.size());
    return LX_OK;
  });
}

int32_t YDP_Section_GetIndex(YDP_HDOC doc, YDP_HSECTION section, int32_t* index) {
  return Guard([&]() -> int32_t {
    YDP_Doc_* d = DocOf(doc);
    Section* s = d ? SectionOf(d, section) : nullptr;
    if (!s || !index) return LX_BAD_ARGUMENT;
    *index = s->index;
    return LX_OK;
  });
}

int32_t YDP_Section_Close(YDP_HDOC doc, YDP_HSECTION section) {
  return Guard([&]() -> int32_t {
    YDP_Doc_* d = DocOf(doc);
    Section* s = d ? SectionOf(d, section) : nullptr;
    if (!s) return LX_BAD_ARGUMENT;
    ReleaseSection(s);
    return LX_OK;
  });
}

int32_t YDP_Page_Load(YDP_HDOC doc, YDP_HSECTION section, int32_t index, YDP_HPAGE* page) {
  return Guard([&]() -> int32_t {
    YDP_Doc_* d = DocOf(doc);
    Section* s = d ? SectionOf(d, section) : nullptr;
    if (!s || !page) return LX_BAD_ARGUMENT;
    *page = nullptr;
    if (!s->laid_out || !d->font) return LX_WRONG_STATE;
    if (index < 0 || size_t(index) >= s->pages.size()) return LX_BAD_ARGUMENT;
    std::unique_ptr<YDP_Page_, Deleter> p(New<YDP_Page_>());
    const LayoutParams params = Sanitize(d->params);
    p->width = params.width;
    p->height = params.height;
    // Every page of a book is loaded to be measured; its glyphs are made
    // when it is drawn.
    p->font = &d->font->font;
    p->flow = s->flow;
    p->breaks = s->breaks;
    p->params = d->params;
    p->start = s->pages[size_t(index)];
    p->index = index;
    AttachPage(d, p.get());
    ++d->font->font.users;
    *page = reinterpret_cast<YDP_HPAGE>(p.release());
    return LX_OK;
  });
}

int32_t YDP_Page_Close(YDP_HPAGE page) {
  return Guard([&]() -> int32_t {
    YDP_Page_* p = PageOf(page);
    if (!p) return LX_BAD_ARGUMENT;
    if (p->font) --p->font->users;
    DetachPage(p);
    Delete(p);
    return LX_OK;
  });
}

int32_t YDP_Page_GetSize(YDP_HPAGE page, float* width, float* height) {
  return Guard([&]() -> int32_t {
    YDP_Page_* p = PageOf(page);
    if (!p || !width || !height) return LX_BAD_ARGUMENT;
    *width = p->width;
    *height = p->height;
    return LX_OK;
  });
}

int32_t YDP_Page_GetBBox(YDP_HPAGE page, YS_FloatRect* box) {
  return Guard([&]() -> int32_t {
    YDP_Page_* p = PageOf(page);
    if (!p || !box) return LX_BAD_ARGUMENT;
    *box = {0, 0, p->width, p->height};
    return LX_OK;
  });
}

int32_t YDP_Page_GetMatrix(YDP_HPAGE page, const YS_Rect* rect, int32_t rotation,
                           YS_Matrix* matrix) {
  return Guard([&]() -> int32_t {
    YDP_Page_* p = PageOf(page);
    if (!p || !rect || !matrix || rotation < 0 || rotation > 3) return LX_BAD_ARGUMENT;
    *matrix = PageMatrix(p->width, p->height, *rect, rotation);
    return LX_OK;
  });
}

int32_t YDP_Page_StartRenderEx(YS_HBITMAP bitmap, YDP_HPAGE page, const YS_Matrix* matrix,
                               int32_t flags, int32_t reserved, void* pause,
                               YDP_HRENDERER* renderer) {
  return Guard([&]() -> int32_t {
    YS_Bitmap_* b = BitmapOf(bitmap);
    YDP_Page_* p = PageOf(page);
    if (!b || !p || !matrix || !renderer) return LX_BAD_ARGUMENT;
    *renderer = nullptr;
    std::unique_ptr<YDP_Renderer_, Deleter> r(New<YDP_Renderer_>());
    MakeContent(p);
    r->bitmap = b;
    r->page = p;
    r->m = *matrix;
    const double a = matrix->a, bb = matrix->b, c = matrix->c, d = matrix->d;
    const double det = a * d - bb * c;
    r->invertible = std::isfinite(det) && std::fabs(det) > 1e-12 && std::isfinite(matrix->e) &&
                    std::isfinite(matrix->f);
    if (r->invertible) {
      double* v = r->inverse;
      v[0] = d / det;
      v[1] = -bb / det;
      v[2] = -c / det;
      v[3] = a / det;
      v[4] = -(v[0] * matrix->e + v[2] * matrix->f);
      v[5] = -(v[1] * matrix->e + v[3] * matrix->f);
    }
    const int32_t result = RenderStep(r.get());
    // Counted once the renderer is handed out: a first step that runs out of
    // memory frees it, and nothing would take the count back.
    ++p->renderers;
    *renderer = reinterpret_cast<YDP_HRENDERER>(r.release());
    return result;
  });
}

int32_t YDP_Page_StartRender(YS_HBITMAP bitmap, YDP_HPAGE page, int32_t flags,
                             YDP_HRENDERER* renderer) {
  const YS_Matrix identity{1, 0, 0, 1, 0, 0};
  return YDP_Page_StartRenderEx(bitmap, page, &identity, flags, 0, nullptr, renderer);
}

int32_t YDP_Page_ContinueRender(YDP_HRENDERER renderer, void* pause) {
  return Guard([&]() -> int32_t {
    YDP_Renderer_* r = RendererOf(renderer);
    if (!r) return LX_BAD_ARGUMENT;
    return RenderStep(r);
  });
}

int32_t YDP_Page_StopRender(YDP_HRENDERER renderer) {
  return Guard([&]() -> int32_t {
    YDP_Renderer_* r = RendererOf(renderer);
    if (!r) return LX_BAD_ARGUMENT;
    if (r->page && r->page->renderers > 0) --r->page->renderers;
    Delete(r);
    return LX_OK;
  });
}

int32_t YDP_Bookmark_CountChildren(YDP_HDOC doc, YDP_HBOOKMARK parent, int32_t* count) {
  return Guard([&]() -> int32_t {
    YDP_Doc_* d = DocOf(doc);
    if (!d || !count) return LX_BAD_ARGUMENT;
    if (!parent) {
      *count = static_cast<int32_t>(d->top.size());
      return LX_OK;
    }
    const int64_t i = IndexOf(parent, d->toc.size());
    if (i < 0) return LX_BAD_ARGUMENT;
    *count = static_cast<int32_t>(d->toc[size_t(i)].children.size());
    return LX_OK;
  });
}

int32_t YDP_Bookmark_GetChild(YDP_HDOC doc, YDP_HBOOKMARK parent, int32_t index,
                              YDP_HBOOKMARK* child) {
  return Guard([&]() -> int32_t {
    YDP_Doc_* d = DocOf(doc);
    if (!d || !child || index < 0) return LX_BAD_ARGUMENT;
    const std::vector<int>* list = &d->top;
    if (parent) {
      const int64_t i = IndexOf(parent, d->toc.size());
      if (i < 0) return LX_BAD_ARGUMENT;
      list = &d->toc[size_t(i)].children;
    }
    if (size_t(index) >= list->size()) return LX_BAD_ARGUMENT;
    *child = HandleOf<YDP_HBOOKMARK>(size_t((*list)[size_t(index)]));
    return LX_OK;
  });
}

int32_t YDP_Bookmark_GetTitle(YDP_HDOC doc, YDP_HBOOKMARK bookmark, YS_WStr* title) {
  return Guard([&]() -> int32_t {
    YDP_Doc_* d = DocOf(doc);
    const int64_t i = d ? IndexOf(bookmark, d->toc.size()) : -1;
    if (i < 0 || !title) return LX_BAD_ARGUMENT;
    const U16String text = ToUtf16(d->toc[size_t(i)].title);
    if (title->length == 0 || !title->data) {
      title->length = static_cast<uint32_t>(text.size());
      return LX_OK;
    }
    const size_t n = std::min<size_t>(title->length, text.size());
    std::memcpy(title->data, text.data(), n * sizeof(char16_t));
    if (n < title->length) title->data[n] = 0;
    return LX_OK;
  });
}

int32_t YDP_Bookmark_GetAction(YDP_HDOC doc, YDP_HBOOKMARK bookmark, YDP_HACTION* action) {
  return Guard([&]() -> int32_t {
    YDP_Doc_* d = DocOf(doc);
    const int64_t i = d ? IndexOf(bookmark, d->toc.size()) : -1;
    if (i < 0 || !action) return LX_BAD_ARGUMENT;
    *action = HandleOf<YDP_HACTION>(size_t(i));
    return LX_OK;
  });
}

int32_t YDP_Action_GetType(YDP_HDOC doc, YDP_HACTION action, int32_t* type) {
  return Guard([&]() -> int32_t {
    YDP_Doc_* d = DocOf(doc);
    const int64_t i = d ? IndexOf(action, d->actions.size()) : -1;
    if (i < 0 || !type) return LX_BAD_ARGUMENT;
    *type = d->actions[size_t(i)].type;
    return LX_OK;
  });
}

int32_t YDP_Action_GetSection(YDP_HDOC doc, YDP_HACTION action, YDP_HSECTION* section) {
  return Guard([&]() -> int32_t {
    YDP_Doc_* d = DocOf(doc);
    const int64_t i = d ? IndexOf(action, d->actions.size()) : -1;
    if (i < 0 || !section) return LX_BAD_ARGUMENT;
    const Action& a = d->actions[size_t(i)];
    if (a.type != YDP_ACTION_GOTO) return LX_FAILED;
    *section = HandleOf<YDP_HSECTION>(size_t(a.section));
    return LX_OK;
  });
}

int32_t YDP_Action_GetPageIndex(YDP_HDOC doc, YDP_HACTION action, YDP_HSECTION section,
                                int32_t* index) {
  return Guard([&]() -> int32_t {
    YDP_Doc_* d = DocOf(doc);
    const int64_t i = d ? IndexOf(action, d->actions.size()) : -1;
    if (i < 0 || !index) return LX_BAD_ARGUMENT;
    const Action& a = d->actions[size_t(i)];
    if (a.type != YDP_ACTION_GOTO) return LX_FAILED;
    Section* s = SectionOf(d, section);
    if (!s || s->index != a.section) s = &d->sections[size_t(a.section)];
    int32_t error;
    const AnchorPlace* place = ActionPlace(d, a, s, &error);
    if (error != LX_OK) return error;
    *index = place ? place->page : 0;
    return LX_OK;
  });
}

int32_t YDP_Action_GetPosition(YDP_HDOC doc, YDP_HACTION action, YDP_HPAGE page, float* x,
                               float* y) {
  return Guard([&]() -> int32_t {
    YDP_Doc_* d = DocOf(doc);
    const int64_t i = d ? IndexOf(action, d->actions.size()) : -1;
    if (i < 0 || !x || !y) return LX_BAD_ARGUMENT;
    const Action& a = d->actions[size_t(i)];
    if (a.type != YDP_ACTION_GOTO) return LX_FAILED;
    int32_t error;
    const AnchorPlace* place = ActionPlace(d, a, &d->sections[size_t(a.section)], &error);
    if (error != LX_OK) return error;
    const LayoutParams p = Sanitize(d->params);
    *x = place ? place->x : p.margin;
    *y = place ? place->y : p.height - p.margin;
    return LX_OK;
  });
}

int32_t YDP_Action_Release(YDP_HACTION action) { return LX_OK; }

int32_t YDP_Font_OpenFile(YS_FileAccess* file, YDP_HFONT* font) {
  return Guard([&]() -> int32_t {
    if (!font) return LX_BAD_ARGUMENT;
    *font = nullptr;
    Vector<uint8_t> data;
    const int32_t r = ReadWholeFile(file, uint64_t{256} << 20, &data);
    if (r != LX_OK) return r;
    std::unique_ptr<YDP_Font_, Deleter> f(New<YDP_Font_>());
    const int32_t opened = f->font.Open(std::move(data));
    if (opened != LX_OK) return opened;
    *font = reinterpret_cast<YDP_HFONT>(f.release());
    return LX_OK;
  });
}

int32_t YDP_Font_Close(YDP_HFONT font) {
  return Guard([&]() -> int32_t {
    YDP_Font_* f = FontOf(font);
    if (!f) return LX_BAD_ARGUMENT;
    if (f->font.users > 0) return LX_WRONG_STATE;
    Delete(f);
    return LX_OK;
  });
}

void* YEPUB_Module_Get(void) {
  static int module;
  return MemoryReady() ? &module : nullptr;
}
void YEPUB_Module_Exit(void*) {}

int32_t YEPUB_Package_CreateStd(YEPUB_HPACKAGE* package) {
  return Guard([&]() -> int32_t {
    if (!package) return LX_BAD_ARGUMENT;
    *package = reinterpret_cast<YEPUB_HPACKAGE>(New<YEPUB_Package_>());
    return LX_OK;
  });
}

int32_t YEPUB_Package_LoadEpub(YEPUB_HPACKAGE package, YS_FileAccess* file) {
  return Guard([&]() -> int32_t {
    YEPUB_Package_* p = PackageOf(package);
    if (!p) return LX_BAD_ARGUMENT;
    if (p->package) return LX_WRONG_STATE;
    std::unique_ptr<Package, Deleter> loaded(New<Package>());
    const int32_t r = loaded->Load(file);
    if (r != LX_OK) return r;
    p->package = std::move(loaded);
    return LX_OK;
  });
}

int32_t YEPUB_Package_UnloadEpub(YEPUB_HPACKAGE package) {
  return Guard([&]() -> int32_t {
    YEPUB_Package_* p = PackageOf(package);
    if (!p) return LX_BAD_ARGUMENT;
    if (p->documents > 0) return LX_WRONG_STATE;
    p->package.reset();
    return LX_OK;
  });
}

int32_t YEPUB_Package_Release(YEPUB_HPACKAGE package) {
  return Guard([&]() -> int32_t {
    YEPUB_Package_* p = PackageOf(package);
    if (!p) return LX_BAD_ARGUMENT;
    if (p->documents > 0) return LX_WRONG_STATE;
    Delete(p);
    return LX_OK;
  });
}

int32_t YEPUB_Doc_StartLoad(YEPUB_HPACKAGE package, YDP_HDOC* doc) {
  return Guard([&]() -> int32_t {
    YEPUB_Package_* p = PackageOf(package);
    if (!p || !doc) return LX_BAD_ARGUMENT;
    *doc = nullptr;
    if (!p->package) return LX_WRONG_STATE;
    std::unique_ptr<YDP_Doc_, Deleter> d(New<YDP_Doc_>());
    d->package = p;
    const int32_t r = ContinueEpubLoad(d.get());
    ++p->documents;
    *doc = reinterpret_cast<YDP_HDOC>(d.release());
    return r;
  });
}

int32_t YEPUB_Doc_ContinueLoad(YDP_HDOC doc, void* pause) {
  return Guard([&]() -> int32_t {
    YDP_Doc_* d = DocOf(doc);
    if (!d || d->txt) return LX_BAD_ARGUMENT;
    return d->loaded ? LX_OK : ContinueEpubLoad(d);
  });
}

int32_t YEPUB_Doc_SetLayoutParams(YDP_HDOC doc, YDP_HFONT font, float font_size, float width,
                                  float height, float margin, float line_spacing, uint32_t flags) {
  return Guard([&]() -> int32_t {
    YDP_Doc_* d = DocOf(doc);
    if (!d || d->txt) return LX_BAD_ARGUMENT;
    return SetParams(d, font, font_size, width, height, margin, line_spacing);
  });
}

int32_t YEPUB_Doc_Close(YDP_HDOC doc) {
  return Guard([&]() -> int32_t {
    YDP_Doc_* d = DocOf(doc);
    if (!d || d->txt) return LX_BAD_ARGUMENT;
    CloseDoc(d);
    return LX_OK;
  });
}

int32_t YEPUB_DocInfo_GetString(YDP_HDOC doc, const char* key, YS_WStr* text) {
  return Guard([&]() -> int32_t {
    YDP_Doc_* d = DocOf(doc);
    if (!d || d->txt || !key || !text || !text->data || text->length == 0) return LX_BAD_ARGUMENT;
    const Package& p = *d->package->package;
    const std::string* value = nullptr;
    if (std::strcmp(key, "Title") == 0) value = &p.title();
    if (std::strcmp(key, "Creator") == 0) value = &p.creator();
    if (std::strcmp(key, "Language") == 0) value = &p.language();
    if (!value || value->empty()) return LX_OVER_LIMIT;
    const U16String units = ToUtf16(*value);
    const size_t n = std::min<size_t>(text->length - 1, units.size());
    std::memcpy(text->data, units.data(), n * sizeof(char16_t));
    text->data[n] = 0;
    return LX_OK;
  });
}

void* YTXT_Module_Get(void) {
  static int module;
  return MemoryReady() ? &module : nullptr;
}
void YTXT_Module_Exit(void*) {}

int32_t YTXT_File_CheckCodepage(YS_FileAccess* file, int32_t cp) {
  try {
    FileReader reader;
    if (!reader.Attach(file)) return cp;
    std::vector<uint8_t> sample(std::min<uint32_t>(reader.Size(), 1u << 20));
    if (reader.Read(sample.data(), 0, sample.size()) != LX_OK) return cp;
    return DetectCodePage(sample.data(), sample.size(), cp);
  } catch (...) {
    return cp;
  }
}

int32_t YTXT_Doc_Load(YS_FileAccess* file, uint32_t section_size, int32_t cp, YDP_HDOC* doc) {
  return Guard([&]() -> int32_t {
    if (!doc) return LX_BAD_ARGUMENT;
    *doc = nullptr;
    if (!IconvName(cp)) return LX_BAD_ARGUMENT;
    std::unique_ptr<YDP_Doc_, Deleter> d(New<YDP_Doc_>());
    const int32_t r = ReadWholeFile(file, kMaxTextBytes, &d->bytes);
    if (r != LX_OK) return r;
    d->txt = true;
    d->code_page = cp;
    const size_t bom = BomLength(d->bytes.data(), d->bytes.size(), cp);
    Vector<std::pair<uint32_t, uint32_t>> ranges;
    CutSections(d->bytes.data(), bom, d->bytes.size(), cp, section_size ? section_size : 0x80000,
                &ranges);
    d->sections.reserve(ranges.size());
    for (size_t i = 0; i < ranges.size(); ++i) {
      Section s;
      s.index = static_cast<int32_t>(i);
      s.begin = ranges[i].first;
      s.end = ranges[i].second;
      d->sections.push_back(std::move(s));
    }
    d->loaded = true;
    *doc = reinterpret_cast<YDP_HDOC>(d.release());
    return LX_OK;
  });
}

int32_t YTXT_Doc_SetLayoutParams(YDP_HDOC doc, YDP_HFONT font, float font_size, float width,
                                 float height, float margin, float line_spacing,
                                 uint32_t text_color, uint32_t flags) {
  return Guard([&]() -> int32_t {
    YDP_Doc_* d = DocOf(doc);
    if (!d || !d->txt) return LX_BAD_ARGUMENT;
    d->params.text_color = text_color;
    return SetParams(d, font, font_size, width, height, margin, line_spacing);
  });
}

int32_t YTXT_Doc_Close(YDP_HDOC doc) {
  return Guard([&]() -> int32_t {
    YDP_Doc_* d = DocOf(doc);
    if (!d || !d->txt) return LX_BAD_ARGUMENT;
    CloseDoc(d);
    return LX_OK;
  });
}

}  // extern "C"
