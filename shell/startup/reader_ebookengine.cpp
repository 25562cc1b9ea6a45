// The e-book engine binding: entry points by name, the pool and the
// memory extension.
#include "shell/startup/reader_ebookengine.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>

#include "epub/cepub_engine.h"
#include "platform/system/win_module.h"

namespace reader_ebookengine {

constexpr const char* kEntryPointNames[] = {
    // Memory, bitmaps and wide strings.
    "YS_Memory_InitFixed", "YS_Memory_Destroy", "YS_Memory_GetExtraMemoryUsedSize",
    "YS_Bitmap_Create", "YS_Bitmap_Destroy", "YS_Bitmap_GetBuffer", "YS_WStr_Init",
    "YS_WStr_SetSize", "YS_WStr_Release",
    // Reflowable documents.
    "YDP_Doc_GetSectionCount", "YDP_Section_Get", "YDP_Section_StartLoad",
    "YDP_Section_ContinueLoad", "YDP_Section_GetPageCount", "YDP_Section_GetIndex",
    "YDP_Section_Close", "YDP_Page_Load", "YDP_Page_Close", "YDP_Page_GetSize", "YDP_Page_GetBBox",
    "YDP_Page_GetMatrix", "YDP_Page_StartRender", "YDP_Page_StartRenderEx",
    "YDP_Page_ContinueRender", "YDP_Page_StopRender", "YDP_Bookmark_GetTitle",
    "YDP_Bookmark_GetChild", "YDP_Bookmark_CountChildren", "YDP_Bookmark_GetAction",
    "YDP_Action_GetType", "YDP_Action_GetPageIndex", "YDP_Action_GetSection",
    "YDP_Action_GetPosition", "YDP_Action_Release", "YDP_Font_OpenFile", "YDP_Font_Close",
    // EPUB.
    "YEPUB_Module_Get", "YEPUB_Module_Exit", "YEPUB_Package_CreateStd", "YEPUB_Package_LoadEpub",
    "YEPUB_Package_UnloadEpub", "YEPUB_Package_Release", "YEPUB_Doc_StartLoad",
    "YEPUB_Doc_ContinueLoad", "YEPUB_Doc_SetLayoutParams", "YEPUB_Doc_Close",
    "YEPUB_DocInfo_GetString",
    // Plain text.
    "YTXT_Module_Get", "YTXT_Module_Exit", "YTXT_File_CheckCodepage", "YTXT_Doc_Load",
    "YTXT_Doc_SetLayoutParams", "YTXT_Doc_Close"};
static_assert(std::size(kEntryPointNames) == kEbookEntryPointCount);

FARPROC g_entry_points[kEbookEntryPointCount] = {};
bool g_present = false;

template <class Proc>
Proc Entry(const char* name) {
  return reinterpret_cast<Proc>(Reader_GetEbookEntryPoint(name));
}

int32_t Allocate(void*, size_t size, void** block, size_t* block_size) {
  void* memory = std::malloc(size);
  *block = memory;
  *block_size = memory ? size : 0;
  return memory ? 1 : 0;
}

void Free(void*, void* block) { std::free(block); }

void Release(void*) {}

}  // namespace reader_ebookengine

FARPROC Reader_GetEbookEntryPoint(const char* name) {
  using namespace reader_ebookengine;
  if (!name) return nullptr;
  for (int i = 0; i < kEbookEntryPointCount; ++i)
    if (std::strcmp(kEntryPointNames[i], name) == 0) return g_entry_points[i];
  return nullptr;
}

bool Reader_IsEbookEnginePresent() { return reader_ebookengine::g_present; }

CReader_EbookEngine::~CReader_EbookEngine() {
  Stop();
  if (!library_) return;
  // The books' seam must not outlive the library it points into.
  EPUB_InstallEngine(nullptr);
  FreeLibrary(library_);
  for (FARPROC& entry : reader_ebookengine::g_entry_points) entry = nullptr;
  reader_ebookengine::g_present = false;
}

bool CReader_EbookEngine::Load(const char16_t* path) {
  if (library_ || !path) return false;
  library_ = LoadLibraryW(reinterpret_cast<LPCWSTR>(path));
  if (!library_) return false;
  for (int i = 0; i < kEbookEntryPointCount; ++i)
    reader_ebookengine::g_entry_points[i] =
        GetProcAddress(library_, reader_ebookengine::kEntryPointNames[i]);
  reader_ebookengine::g_present = true;
  return true;
}

bool CReader_EbookEngine::Start() {
  using namespace reader_ebookengine;
  if (!library_ || pool_) return false;
  pool_.reset(new (std::nothrow) char[kEbookEnginePoolSize]);
  if (!pool_) return false;
  extension_ = Reader_EbookMemoryExtension{0, 0, &Allocate, &Free, &Release};
  if (auto init = Entry<YS_Memory_InitFixed_Fn>("YS_Memory_InitFixed"))
    init(pool_.get(), static_cast<uint32_t>(kEbookEnginePoolSize), &extension_);
  if (auto get = Entry<YEPUB_Module_Get_Fn>("YEPUB_Module_Get")) epub_module_ = get();
  if (auto get = Entry<YTXT_Module_Get_Fn>("YTXT_Module_Get")) txt_module_ = get();
  return true;
}

void CReader_EbookEngine::Stop() {
  using namespace reader_ebookengine;
  if (!pool_) return;
  if (auto exit = Entry<YTXT_Module_Exit_Fn>("YTXT_Module_Exit")) exit(txt_module_);
  if (auto exit = Entry<YEPUB_Module_Exit_Fn>("YEPUB_Module_Exit")) exit(epub_module_);
  if (auto destroy = Entry<YS_Memory_Destroy_Fn>("YS_Memory_Destroy")) destroy();
  epub_module_ = txt_module_ = nullptr;
  pool_.reset();
}
