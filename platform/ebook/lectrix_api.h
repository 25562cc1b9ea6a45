/* The e-book engine's C interface: EPUB packages and plain-text files read
 * through a caller's file record, reflowed into sections and pages of the
 * caller's size, rendered step by step into 24-bit bitmaps, with bookmarks
 * and actions. Every call answers one of the LX_ results below unless its
 * comment says otherwise; 8 means "call the matching Continue function".
 * Handles are opaque and pointer-sized; a handle is valid from the call that
 * gives it until the call that closes or releases it. The engine's memory
 * comes from the block given to YS_Memory_InitFixed; every call before it or
 * after YS_Memory_Destroy answers 7. Calls are made on one thread. */
#ifndef PLATFORM_EBOOK_LECTRIX_API_H_
#define PLATFORM_EBOOK_LECTRIX_API_H_

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  LX_OK = 0,
  LX_FAILED = 1,
  LX_BAD_ARGUMENT = 2,
  LX_OUT_OF_MEMORY = 3,
  LX_BAD_FORMAT = 4,
  LX_OVER_LIMIT = 5,
  LX_READ_ERROR = 6,
  LX_WRONG_STATE = 7,
  LX_CONTINUE = 8
};

typedef struct YEPUB_Package_* YEPUB_HPACKAGE;
typedef struct YDP_Doc_* YDP_HDOC;
typedef struct YDP_Section_* YDP_HSECTION;
typedef struct YDP_Page_* YDP_HPAGE;
typedef struct YDP_Font_* YDP_HFONT;
typedef struct YDP_Bookmark_* YDP_HBOOKMARK;
typedef struct YDP_Action_* YDP_HACTION;
typedef struct YDP_Renderer_* YDP_HRENDERER;
typedef struct YS_Bitmap_* YS_HBITMAP;

/* The memory beyond the fixed block. More(unused, size, &block, &got)
 * answers 1 with a block of got >= size bytes, or 0 with null; Free gives
 * such a block back; Release is called once at YS_Memory_Destroy. */
typedef int32_t (*YS_MoreProc)(void* unused, size_t size, void** block, size_t* got);
typedef void (*YS_FreeProc)(void* unused, void* block);
typedef void (*YS_ReleaseProc)(void* unused);
typedef struct YS_MemoryExtension {
  uint32_t reserved1; /* 0 */
  uint32_t reserved2; /* 0 */
  YS_MoreProc More;
  YS_FreeProc Free;
  YS_ReleaseProc Release;
} YS_MemoryExtension;

/* A file the engine reads. size is sizeof(YS_FileAccess); GetSize answers
 * the file's size; ReadBlock fills size bytes at offset and answers 0, or 6
 * when they cannot be read. The engine never reads past GetSize. A package
 * keeps the record until YEPUB_Package_UnloadEpub; the other calls read the
 * whole file before they return. */
typedef struct YS_FileAccess YS_FileAccess;
struct YS_FileAccess {
  uint32_t size;
  void* client;
  uint32_t (*GetSize)(YS_FileAccess* record);
  int32_t (*ReadBlock)(YS_FileAccess* record, void* buffer, uint32_t offset, uint32_t size);
  void (*Release)(YS_FileAccess* record);
  void* stream;
};

/* UTF-16 text: length units at data. */
typedef struct YS_WStr {
  uint32_t length;
  char16_t* data;
} YS_WStr;

/* Pixels: left, top, right, bottom. */
typedef struct YS_Rect {
  int32_t left, top, right, bottom;
} YS_Rect;
/* Page points, y upwards: x0, y0 (lower left), x1, y1 (upper right). */
typedef struct YS_FloatRect {
  float x0, y0, x1, y1;
} YS_FloatRect;
/* x' = a x + c y + e, y' = b x + d y + f. */
typedef struct YS_Matrix {
  float a, b, c, d, e, f;
} YS_Matrix;

/* Action types. */
enum { YDP_ACTION_NONE = 0, YDP_ACTION_URI = 1, YDP_ACTION_GOTO = 2 };
/* The one bitmap format: 24-bit BGR, top-down, rows padded to 4 bytes. */
enum { YS_BITMAP_BGR24 = 1 };

/* Memory. InitFixed takes the caller's block (aligned inside to 16 bytes)
 * and, when extension is given, its More blocks; the block stays the
 * caller's and must outlive Destroy. GetExtraMemoryUsedSize answers the
 * bytes taken through More. */
int32_t YS_Memory_InitFixed(void* block, uint32_t size, YS_MemoryExtension* extension);
void YS_Memory_Destroy(void);
size_t YS_Memory_GetExtraMemoryUsedSize(void);

/* Bitmaps: format 1 only, buffer and pitch 0 (the engine's own pixels,
 * filled white); at most 16,384 pixels a side and 256 MiB. GetBuffer answers
 * the top row's first byte (null for a bad handle). */
int32_t YS_Bitmap_Create(int32_t width, int32_t height, int32_t format, void* buffer, int32_t pitch,
                         YS_HBITMAP* bitmap);
int32_t YS_Bitmap_Destroy(YS_HBITMAP bitmap);
void* YS_Bitmap_GetBuffer(YS_HBITMAP bitmap);

/* Text records: Init empties one; SetSize gives it length units of the
 * engine's memory (zeroed, one more for a terminating 0); Release frees what
 * SetSize gave and empties it. */
int32_t YS_WStr_Init(YS_WStr* text);
int32_t YS_WStr_SetSize(YS_WStr* text, uint32_t length);
int32_t YS_WStr_Release(YS_WStr* text);

/* Sections: one per spine item (EPUB) or per part of the file (TXT).
 * Section handles are the document's and stay valid until it closes.
 * StartLoad lays a section out (8 after every 32 blocks: ContinueLoad);
 * Close drops its layout, which the next StartLoad makes again. */
int32_t YDP_Doc_GetSectionCount(YDP_HDOC doc, int32_t* count);
int32_t YDP_Section_Get(YDP_HDOC doc, int32_t index, YDP_HSECTION* section);
int32_t YDP_Section_StartLoad(YDP_HDOC doc, YDP_HSECTION section, int32_t flags);
int32_t YDP_Section_ContinueLoad(YDP_HDOC doc, YDP_HSECTION section, void* pause);
int32_t YDP_Section_GetPageCount(YDP_HDOC doc, YDP_HSECTION section, int32_t* count);
int32_t YDP_Section_GetIndex(YDP_HDOC doc, YDP_HSECTION section, int32_t* index);
int32_t YDP_Section_Close(YDP_HDOC doc, YDP_HSECTION section);

/* Pages of a laid-out section: Load gives an owned page (release with
 * Page_Close) whose lines are laid out again into glyphs and pictures when
 * it is drawn; it stays usable after its section or document closes. Size and
 * BBox are in points, BBox (0, 0, width, height) with y upwards. GetMatrix
 * places the page box onto rect turned by rotation quarter turns clockwise
 * (0-3). */
int32_t YDP_Page_Load(YDP_HDOC doc, YDP_HSECTION section, int32_t index, YDP_HPAGE* page);
int32_t YDP_Page_Close(YDP_HPAGE page);
int32_t YDP_Page_GetSize(YDP_HPAGE page, float* width, float* height);
int32_t YDP_Page_GetBBox(YDP_HPAGE page, YS_FloatRect* box);
int32_t YDP_Page_GetMatrix(YDP_HPAGE page, const YS_Rect* rect, int32_t rotation,
                           YS_Matrix* matrix);

/* Rendering into a bitmap through a matrix (StartRender: the identity):
 * 8 after every 256 glyphs or 64 picture rows (ContinueRender), 0 when the
 * page is drawn. The renderer is owned; end it with StopRender, also early,
 * and before its page closes.
 * Pause arguments are unused (0). */
int32_t YDP_Page_StartRender(YS_HBITMAP bitmap, YDP_HPAGE page, int32_t flags,
                             YDP_HRENDERER* renderer);
int32_t YDP_Page_StartRenderEx(YS_HBITMAP bitmap, YDP_HPAGE page, const YS_Matrix* matrix,
                               int32_t flags, int32_t reserved, void* pause,
                               YDP_HRENDERER* renderer);
int32_t YDP_Page_ContinueRender(YDP_HRENDERER renderer, void* pause);
int32_t YDP_Page_StopRender(YDP_HRENDERER renderer);

/* Bookmarks (parent 0: the top level) and their actions; both are the
 * document's. GetTitle on a record of length 0 sets the length; on a record
 * with units (YS_WStr_SetSize) it fills at most its length. An action's
 * page index and position are known once its section is laid out.
 * Action_Release answers 0 (actions live with the document). */
int32_t YDP_Bookmark_CountChildren(YDP_HDOC doc, YDP_HBOOKMARK parent, int32_t* count);
int32_t YDP_Bookmark_GetChild(YDP_HDOC doc, YDP_HBOOKMARK parent, int32_t index,
                              YDP_HBOOKMARK* child);
int32_t YDP_Bookmark_GetTitle(YDP_HDOC doc, YDP_HBOOKMARK bookmark, YS_WStr* title);
int32_t YDP_Bookmark_GetAction(YDP_HDOC doc, YDP_HBOOKMARK bookmark, YDP_HACTION* action);
int32_t YDP_Action_GetType(YDP_HDOC doc, YDP_HACTION action, int32_t* type);
int32_t YDP_Action_GetSection(YDP_HDOC doc, YDP_HACTION action, YDP_HSECTION* section);
int32_t YDP_Action_GetPageIndex(YDP_HDOC doc, YDP_HACTION action, YDP_HSECTION section,
                                int32_t* index);
int32_t YDP_Action_GetPosition(YDP_HDOC doc, YDP_HACTION action, YDP_HPAGE page, float* x,
                               float* y);
int32_t YDP_Action_Release(YDP_HACTION action);

/* Fonts: the whole file read into the engine's memory, its first face
 * opened. Close answers 7 while a document uses the font. */
int32_t YDP_Font_OpenFile(YS_FileAccess* file, YDP_HFONT* font);
int32_t YDP_Font_Close(YDP_HFONT font);

/* EPUB. Get answers the module (null before InitFixed). */
void* YEPUB_Module_Get(void);
void YEPUB_Module_Exit(void* module);
int32_t YEPUB_Package_CreateStd(YEPUB_HPACKAGE* package);
int32_t YEPUB_Package_LoadEpub(YEPUB_HPACKAGE package, YS_FileAccess* file);
int32_t YEPUB_Package_UnloadEpub(YEPUB_HPACKAGE package);
int32_t YEPUB_Package_Release(YEPUB_HPACKAGE package);
/* StartLoad makes the package's document (8 after every 64 spine items:
 * ContinueLoad); close it with YEPUB_Doc_Close before the package unloads. */
int32_t YEPUB_Doc_StartLoad(YEPUB_HPACKAGE package, YDP_HDOC* doc);
int32_t YEPUB_Doc_ContinueLoad(YDP_HDOC doc, void* pause);
/* Layout values: the font; font size in points; page width and height in
 * points; the margin on every side in points; line spacing (1: single, the
 * font's ascender - descender + line gap, at least 1.2 x the size); flags
 * (0). Without them the document lays out at 12, 398.25, 499.5, 16, 1. */
int32_t YEPUB_Doc_SetLayoutParams(YDP_HDOC doc, YDP_HFONT font, float font_size, float width,
                                  float height, float margin, float line_spacing, uint32_t flags);
int32_t YEPUB_Doc_Close(YDP_HDOC doc);
/* "Title", "Creator" or "Language": at most text->length - 1 units and a
 * terminating 0 into text->data; 5 when the book has no such value. */
int32_t YEPUB_DocInfo_GetString(YDP_HDOC doc, const char* key, YS_WStr* text);

/* Plain text. CheckCodepage answers the Windows code page to read the file
 * with (cp when nothing better is known). Doc_Load reads the whole file in
 * code page cp into sections of at most section_size file bytes. */
void* YTXT_Module_Get(void);
void YTXT_Module_Exit(void* module);
int32_t YTXT_File_CheckCodepage(YS_FileAccess* file, int32_t cp);
int32_t YTXT_Doc_Load(YS_FileAccess* file, uint32_t section_size, int32_t cp, YDP_HDOC* doc);
/* As YEPUB_Doc_SetLayoutParams, then the text colour (ARGB) and flags. */
int32_t YTXT_Doc_SetLayoutParams(YDP_HDOC doc, YDP_HFONT font, float font_size, float width,
                                 float height, float margin, float line_spacing,
                                 uint32_t text_color, uint32_t flags);
int32_t YTXT_Doc_Close(YDP_HDOC doc);

/* One function-pointer type per entry point: NAME_Fn. */
#ifdef __cplusplus
#define LX_TYPEOF(x) decltype(x)
#else
#define LX_TYPEOF(x) __typeof__(x)
#endif
#define LX_DECLARE_FN(name) typedef LX_TYPEOF(&name) name##_Fn;

/* The entry points, in one list. */
#define LECTRIX_ENTRY_POINTS(X)                                                                    \
  X(YS_Memory_InitFixed)                                                                           \
  X(YS_Memory_Destroy)                                                                             \
  X(YS_Memory_GetExtraMemoryUsedSize)                                                              \
  X(YS_Bitmap_Create)                                                                              \
  X(YS_Bitmap_Destroy)                                                                             \
  X(YS_Bitmap_GetBuffer) X(YS_WStr_Init) X(YS_WStr_SetSize) X(YS_WStr_Release)                     \
      X(YDP_Doc_GetSectionCount) X(YDP_Section_Get) X(YDP_Section_StartLoad)                       \
          X(YDP_Section_ContinueLoad) X(YDP_Section_GetPageCount) X(YDP_Section_GetIndex) X(       \
              YDP_Section_Close) X(YDP_Page_Load) X(YDP_Page_Close) X(YDP_Page_GetSize)            \
              X(YDP_Page_GetBBox) X(YDP_Page_GetMatrix) X(YDP_Page_StartRender) X(                 \
                  YDP_Page_StartRenderEx) X(YDP_Page_ContinueRender) X(YDP_Page_StopRender)        \
                  X(YDP_Bookmark_GetTitle) X(YDP_Bookmark_GetChild) X(YDP_Bookmark_CountChildren)  \
                      X(YDP_Bookmark_GetAction) X(YDP_Action_GetType) X(YDP_Action_GetPageIndex)   \
                          X(YDP_Action_GetSection) X(YDP_Action_GetPosition) X(YDP_Action_Release) \
                              X(YDP_Font_OpenFile) X(YDP_Font_Close) X(YEPUB_Module_Get)           \
                                  X(YEPUB_Module_Exit) X(YEPUB_Package_CreateStd)                  \
                                      X(YEPUB_Package_LoadEpub) X(YEPUB_Package_UnloadEpub)        \
                                          X(YEPUB_Package_Release) X(YEPUB_Doc_StartLoad)          \
                                              X(YEPUB_Doc_ContinueLoad)                            \
                                                  X(YEPUB_Doc_SetLayoutParams) X(YEPUB_Doc_Close)  \
                                                      X(YEPUB_DocInfo_GetString)                   \
                                                          X(YTXT_Module_Get) X(YTXT_Module_Exit)   \
                                                              X(YTXT_File_CheckCodepage)           \
                                                                  X(YTXT_Doc_Load)                 \
                                                                      X(YTXT_Doc_SetLayoutParams)  \
                                                                          X(YTXT_Doc_Close)

LECTRIX_ENTRY_POINTS(LX_DECLARE_FN)

#ifdef __cplusplus
}
#endif

#endif /* PLATFORM_EBOOK_LECTRIX_API_H_ */
