#include "epub/tests/epub_fake_engine.h"

#include <algorithm>
#include <cstring>

namespace epub_fake {
namespace {

State g_state;
uint8_t g_pixels[332 * 150];
int g_page_counter = 0;
int g_doc, g_package, g_font, g_renderer, g_bitmap;

void Log(const std::string& s) { g_state.log.push_back(s); }
int32_t Section(YDP_HSECTION s) { return static_cast<int32_t>(reinterpret_cast<uintptr_t>(s)) - 1; }

int32_t YS_Memory_InitFixed(void*, uint32_t, YS_MemoryExtension*) { return 0; }
void YS_Memory_Destroy() {}
size_t YS_Memory_GetExtraMemoryUsedSize() { return 0; }
int32_t YS_Bitmap_Create(int32_t w, int32_t h, int32_t, void*, int32_t, YS_HBITMAP* b) {
  Log("bitmap " + std::to_string(w) + "x" + std::to_string(h));
  std::memset(g_pixels, 0x80, sizeof g_pixels);
  *b = reinterpret_cast<YS_HBITMAP>(&g_bitmap);
  return 0;
}
int32_t YS_Bitmap_Destroy(YS_HBITMAP) {
  Log("bitmap destroy");
  return 0;
}
void* YS_Bitmap_GetBuffer(YS_HBITMAP) { return g_pixels; }
int32_t YS_WStr_Init(YS_WStr*) { return 0; }
int32_t YS_WStr_SetSize(YS_WStr*, uint32_t) { return 0; }
int32_t YS_WStr_Release(YS_WStr*) { return 0; }
int32_t YDP_Doc_GetSectionCount(YDP_HDOC, int32_t* n) {
  *n = static_cast<int32_t>(g_state.pages.size());
  return 0;
}
int32_t YDP_Section_Get(YDP_HDOC, int32_t i, YDP_HSECTION* s) {
  Log("get " + std::to_string(i));
  if (i == g_state.fail_get_at) return 1;
  *s = reinterpret_cast<YDP_HSECTION>(static_cast<uintptr_t>(i + 1));
  return 0;
}
int32_t YDP_Section_StartLoad(YDP_HDOC, YDP_HSECTION s, int32_t) {
  ++g_state.open_sections;
  return 8;
}
int32_t YDP_Section_ContinueLoad(YDP_HDOC, YDP_HSECTION, void*) { return 0; }
int32_t YDP_Section_GetPageCount(YDP_HDOC, YDP_HSECTION s, int32_t* n) {
  if (Section(s) == g_state.fail_count_at) return 1;
  *n = g_state.pages[size_t(Section(s))];
  return 0;
}
int32_t YDP_Section_GetIndex(YDP_HDOC, YDP_HSECTION s, int32_t* i) {
  *i = Section(s);
  return 0;
}
int32_t YDP_Section_Close(YDP_HDOC, YDP_HSECTION s) {
  Log("close " + std::to_string(Section(s)));
  --g_state.open_sections;
  return 0;
}
int32_t YDP_Page_Load(YDP_HDOC, YDP_HSECTION s, int32_t i, YDP_HPAGE* p) {
  Log("page " + std::to_string(Section(s)) + " " + std::to_string(i));
  if (i >= g_state.pages[size_t(Section(s))]) return 2;
  ++g_state.open_pages;
  *p = reinterpret_cast<YDP_HPAGE>(static_cast<uintptr_t>(0x1000 + ++g_page_counter));
  return 0;
}
int32_t YDP_Page_Close(YDP_HPAGE) {
  --g_state.open_pages;
  return 0;
}
int32_t YDP_Page_GetSize(YDP_HPAGE, float* w, float* h) {
  *w = g_state.page_width;
  *h = g_state.page_height;
  return 0;
}
int32_t YDP_Page_GetBBox(YDP_HPAGE, YS_FloatRect* b) {
  *b = {0, 0, g_state.page_width, g_state.page_height};
  return 0;
}
int32_t YDP_Page_GetMatrix(YDP_HPAGE, const YS_Rect* r, int32_t, YS_Matrix* m) {
  g_state.rects.push_back(*r);
  *m = {1, 0, 0, 1, 0, 0};
  return 0;
}
int32_t YDP_Page_StartRender(YS_HBITMAP, YDP_HPAGE, int32_t, YDP_HRENDERER*) { return 1; }
int32_t YDP_Page_StartRenderEx(YS_HBITMAP, YDP_HPAGE, const YS_Matrix*, int32_t, int32_t, void*,
                               YDP_HRENDERER* r) {
  *r = reinterpret_cast<YDP_HRENDERER>(&g_renderer);
  return 8;
}
int32_t YDP_Page_ContinueRender(YDP_HRENDERER, void*) { return 0; }
int32_t YDP_Page_StopRender(YDP_HRENDERER) {
  Log("stop render");
  return 0;
}
int32_t YDP_Bookmark_GetTitle(YDP_HDOC, YDP_HBOOKMARK, YS_WStr*) { return 1; }
int32_t YDP_Bookmark_GetChild(YDP_HDOC, YDP_HBOOKMARK, int32_t, YDP_HBOOKMARK*) { return 1; }
int32_t YDP_Bookmark_CountChildren(YDP_HDOC, YDP_HBOOKMARK, int32_t*) { return 1; }
int32_t YDP_Bookmark_GetAction(YDP_HDOC, YDP_HBOOKMARK, YDP_HACTION*) { return 1; }
int32_t YDP_Action_GetType(YDP_HDOC, YDP_HACTION, int32_t* t) {
  *t = g_state.action_type;
  return 0;
}
int32_t YDP_Action_GetPageIndex(YDP_HDOC, YDP_HACTION, YDP_HSECTION, int32_t* i) {
  *i = g_state.action_page;
  return 0;
}
int32_t YDP_Action_GetSection(YDP_HDOC, YDP_HACTION, YDP_HSECTION* s) {
  *s = reinterpret_cast<YDP_HSECTION>(static_cast<uintptr_t>(g_state.action_section + 1));
  return 0;
}
int32_t YDP_Action_GetPosition(YDP_HDOC, YDP_HACTION, YDP_HPAGE, float*, float*) { return 1; }
int32_t YDP_Action_Release(YDP_HACTION) { return 0; }
int32_t YDP_Font_OpenFile(YS_FileAccess*, YDP_HFONT* f) {
  Log("font open");
  *f = reinterpret_cast<YDP_HFONT>(&g_font);
  return 0;
}
int32_t YDP_Font_Close(YDP_HFONT) {
  Log("font close");
  return 0;
}
void* YEPUB_Module_Get() { return &g_state; }
void YEPUB_Module_Exit(void*) {}
int32_t YEPUB_Package_CreateStd(YEPUB_HPACKAGE* p) {
  ++g_state.open_packages;
  *p = reinterpret_cast<YEPUB_HPACKAGE>(&g_package);
  return 0;
}
int32_t YEPUB_Package_LoadEpub(YEPUB_HPACKAGE, YS_FileAccess* f) {
  Log("load epub");
  return f && f->size == sizeof(YS_FileAccess) ? 0 : 2;
}
int32_t YEPUB_Package_UnloadEpub(YEPUB_HPACKAGE) { return 0; }
int32_t YEPUB_Package_Release(YEPUB_HPACKAGE) {
  --g_state.open_packages;
  return 0;
}
int32_t YEPUB_Doc_StartLoad(YEPUB_HPACKAGE, YDP_HDOC* d) {
  ++g_state.open_docs;
  *d = reinterpret_cast<YDP_HDOC>(&g_doc);
  return 8;
}
int32_t YEPUB_Doc_ContinueLoad(YDP_HDOC, void*) { return 0; }
int32_t YEPUB_Doc_SetLayoutParams(YDP_HDOC, YDP_HFONT, float size, float w, float h, float m,
                                  float s, uint32_t flags) {
  Log("layout epub " + std::to_string(size) + " " + std::to_string(w) + " " + std::to_string(h) +
      " " + std::to_string(m) + " " + std::to_string(s) + " " + std::to_string(flags));
  return 0;
}
int32_t YEPUB_Doc_Close(YDP_HDOC) {
  --g_state.open_docs;
  Log("close epub");
  return 0;
}
int32_t YEPUB_DocInfo_GetString(YDP_HDOC, const char*, YS_WStr*) { return 5; }
void* YTXT_Module_Get() { return &g_state; }
void YTXT_Module_Exit(void*) {}
int32_t YTXT_File_CheckCodepage(YS_FileAccess*, int32_t cp) {
  Log("check " + std::to_string(cp));
  return cp == 65001 ? 936 : cp;
}
int32_t YTXT_Doc_Load(YS_FileAccess*, uint32_t flags, int32_t cp, YDP_HDOC* d) {
  Log("load txt " + std::to_string(flags) + " " + std::to_string(cp));
  ++g_state.open_docs;
  *d = reinterpret_cast<YDP_HDOC>(&g_doc);
  return 0;
}
int32_t YTXT_Doc_SetLayoutParams(YDP_HDOC, YDP_HFONT, float size, float w, float h, float m,
                                 float s, uint32_t color, uint32_t flags) {
  Log("layout txt " + std::to_string(color) + " " + std::to_string(flags));
  return 0;
}
int32_t YTXT_Doc_Close(YDP_HDOC) {
  --g_state.open_docs;
  Log("close txt");
  return 0;
}

}  // namespace

State& Get() { return g_state; }
void Reset() { g_state = State(); }
bool Logged(const std::string& line) {
  return std::find(g_state.log.begin(), g_state.log.end(), line) != g_state.log.end();
}

void (*Resolve(const char* name))() {
#define FAKE_ENTRY(n) \
  if (std::strcmp(name, #n) == 0) return reinterpret_cast<void (*)()>(&n);
  LECTRIX_ENTRY_POINTS(FAKE_ENTRY)
#undef FAKE_ENTRY
  return nullptr;
}

}  // namespace epub_fake
