/* The callback records plug-ins hand the application. C only: plug-ins are
 * built apart from the program and see nothing but these layouts.
 *
 * Every record begins with `size`, the number of bytes of the record the
 * plug-in filled, and `user_data`, passed back as the first argument of
 * every callback. Every further field is a callback pointer. The
 * application copies at most its own record size and zeroes the rest, so a
 * record that ends early has null callbacks from its end on; a null
 * callback is skipped (or answers a fixed value where the operation says
 * so). Objects (documents, views, page views, windows) pass as opaque
 * pointers. */
#ifndef APP_HFT_READER_PLUGIN_ABI_H_
#define APP_HFT_READER_PLUGIN_ABI_H_

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*Reader_PluginObjectProc)(void* user_data, void* object);
typedef void (*Reader_PluginObjectFlagsProc)(void* user_data, void* object, intptr_t flags);
typedef void (*Reader_PluginValueProc)(void* user_data, intptr_t value);
typedef void (*Reader_PluginPairProc)(void* user_data, intptr_t a, intptr_t b);
typedef void (*Reader_PluginViewDCProc)(void* user_data, void* view, void* dc);
typedef void (*Reader_PluginPagesProc)(void* user_data, void* document, int32_t index,
                                       int32_t count);
typedef void (*Reader_PluginPageProc)(void* user_data, void* document, int32_t page_index);
typedef void (*Reader_PluginFrameProc)(void* user_data, intptr_t value, void* frame);
typedef void (*Reader_PluginFrameDestroyedProc)(void* user_data, void* document, void* window);
typedef void (*Reader_PluginVoidProc)(void* user_data);
typedef void (*Reader_PluginWindowProc)(void* user_data, void* window);
/* Non-zero consumes the message (a MSG*). */
typedef int32_t (*Reader_PluginMessageProc)(void* user_data, void* message);

/* Document events, registered with AddPluginDocEventRecord. */
typedef struct Reader_PluginDocEventRecord {
  uint32_t size;
  void* user_data;
  Reader_PluginObjectProc on_document_created;
  Reader_PluginObjectProc on_document_opened;
  Reader_PluginObjectProc on_document_activated;
  Reader_PluginObjectProc on_document_deactivated;
  Reader_PluginObjectFlagsProc on_document_will_save;
  Reader_PluginObjectFlagsProc on_document_saved;
  Reader_PluginObjectProc on_document_will_close;
  Reader_PluginObjectProc on_document_closed;
  Reader_PluginValueProc on_document_notify11;
  Reader_PluginValueProc on_document_notify12;
  Reader_PluginObjectProc on_print_all_tabs;
  Reader_PluginObjectProc on_doc_changed;
  Reader_PluginObjectProc on_doc_permissions_changed;
  Reader_PluginViewDCProc on_before_page_paint;
  Reader_PluginViewDCProc on_after_page_paint;
  Reader_PluginPagesProc on_pages_will_insert;
  Reader_PluginPagesProc on_pages_did_insert;
  Reader_PluginPagesProc on_pages_will_delete;
  Reader_PluginPagesProc on_pages_did_delete;
  /* Page rotation and page boxes share these two. */
  Reader_PluginPageProc on_page_will_change;
  Reader_PluginPageProc on_page_did_change;
  /* The view's plug-in-facing handle, not the view object. */
  Reader_PluginObjectProc on_view_created;
  Reader_PluginObjectProc on_view_destroyed;
  Reader_PluginFrameProc on_frame_created;
  Reader_PluginFrameDestroyedProc on_frame_destroyed;
  Reader_PluginVoidProc on_annot_selection_changed;
  Reader_PluginObjectProc on_view_animation_started;
  Reader_PluginObjectProc on_view_animation_stopped;
  Reader_PluginValueProc on_page_window_message;
  /* Raised only by RaisePluginEventA and RaisePluginEventB. */
  Reader_PluginPairProc on_plugin_event_a;
  Reader_PluginPairProc on_plugin_event_b;
} Reader_PluginDocEventRecord;

/* Page views, registered with AddPluginPageViewRecord. */
typedef struct Reader_PluginPageViewRecord {
  uint32_t size;
  void* user_data;
  Reader_PluginObjectProc on_page_view_opened;
  Reader_PluginObjectProc on_page_view_closing;
  Reader_PluginObjectProc on_page_became_visible;
  Reader_PluginObjectProc on_page_became_invisible;
  Reader_PluginObjectProc on_page_annots_reloaded;
} Reader_PluginPageViewRecord;

/* The Preferences dialog (AddPluginPreferenceRecord) and the customisation
 * dialog (AddPluginDialogRecord) share this layout. */
typedef struct Reader_PluginDialogRecord {
  uint32_t size;
  void* user_data;
  Reader_PluginWindowProc on_create;
  Reader_PluginVoidProc on_destroy;
  Reader_PluginVoidProc on_ok;
} Reader_PluginDialogRecord;

/* A message filter, asked before the frame sees a message (AddMessageFilter). */
typedef struct Reader_PluginMessageFilterRecord {
  uint32_t size;
  void* user_data;
  Reader_PluginMessageProc filter;
} Reader_PluginMessageFilterRecord;

/* A panel a plug-in adds to every document frame (AddPluginDocPanelRecord).
 * Texts are zero-terminated: names as bytes, titles and the other texts as
 * UTF-16; the host copies them. create_view answers the plug-in's view
 * handle (null: no view); get_text2 and get_text3 store a text through
 * their out pointer (left null: empty). */
typedef struct Reader_PluginDocPanelRecord {
  uint32_t size;
  void* user_data;
  const char* (*get_name)(void* user_data);
  const uint16_t* (*get_title)(void* user_data);
  void* (*create_view)(void* user_data, void* frame, intptr_t kind);
  void (*on_update)(void* user_data, void* frame, intptr_t kind);
  void (*on_view_change)(void* user_data, void* frame, intptr_t value);
  intptr_t (*on_document_close)(void* user_data, void* view, void* core_document);
  int32_t (*get_view_option)(void* user_data);
  void (*get_text2)(void* user_data, const uint16_t** text);
  void (*get_text3)(void* user_data, const uint16_t** text);
  int32_t (*get_icon)(void* user_data);
  void (*on_notify)(void* user_data, void* frame, intptr_t value);
} Reader_PluginDocPanelRecord;

/* A document source (AddPluginDocSourceRecord): callback n backs operation
 * n of the document source interface and gets user_data followed by that
 * operation's arguments unchanged. Each field holds a function of its
 * operation's own signature; the adapter casts it back before the call. */
typedef void (*Reader_PluginSourceProc)(void);
typedef struct Reader_PluginDocSourceRecord {
  uint32_t size;
  void* user_data;
  Reader_PluginSourceProc operations[18];
} Reader_PluginDocSourceRecord;

/* Points pass as two 32-bit arguments (x, y). */
typedef void (*Reader_PluginNoArgProc)(void* user_data);
typedef int32_t (*Reader_PluginAnswerProc)(void* user_data);
typedef int32_t (*Reader_PluginKeyProc)(void* user_data, uint32_t key, uint32_t flags);
typedef int32_t (*Reader_PluginMouseProc)(void* user_data, void* page_view, uint32_t flags,
                                          int32_t x, int32_t y);
typedef int32_t (*Reader_PluginWheelProc)(void* user_data, void* page_view, uint32_t flags,
                                          int32_t delta, int32_t x, int32_t y);

/* What a tool's draw callback gets. */
typedef struct Reader_PluginDrawTarget {
  void* page_window;
  void* dc;
} Reader_PluginDrawTarget;

/* A tool (made through the host function tables). A tool without
 * keep_on_document_switch gives way to Hand when another document becomes
 * active. */
typedef struct Reader_PluginToolRecord {
  uint32_t size;
  void* user_data;
  Reader_PluginNoArgProc attach;
  Reader_PluginNoArgProc on_shutdown;
  void (*activate)(void* user_data, intptr_t arg);
  Reader_PluginNoArgProc deactivate;
  Reader_PluginKeyProc key_down;
  Reader_PluginKeyProc key_up;
  Reader_PluginKeyProc character;
  Reader_PluginObjectProc page_view_leave;
  Reader_PluginAnswerProc keep_on_document_switch;
  Reader_PluginMouseProc l_button_down;
  Reader_PluginMouseProc l_button_up;
  Reader_PluginMouseProc l_button_dbl_clk;
  Reader_PluginMouseProc mouse_move;
  Reader_PluginMouseProc r_button_down;
  Reader_PluginMouseProc r_button_up;
  Reader_PluginMouseProc r_button_dbl_clk;
  Reader_PluginWheelProc mouse_wheel;
  int32_t (*draw)(void* user_data, const Reader_PluginDrawTarget* target, intptr_t reserved);
} Reader_PluginToolRecord;

/* Selection handler callbacks get the document and the selection data. */
typedef int32_t (*Reader_PluginSelectionProc)(void* user_data, void* document, void* data);
typedef int32_t (*Reader_PluginSelectionKeyProc)(void* user_data, void* document, void* data,
                                                 uint32_t key, uint32_t flags);
typedef void* (*Reader_PluginSelectionChangeProc)(void* user_data, void* document, void* data,
                                                  intptr_t value);
typedef const char* (*Reader_PluginNameProc)(void* user_data, intptr_t zero);

/* A selection handler. Note the last pair: "can deselect all" comes first. */
typedef struct Reader_PluginSelectionRecord {
  uint32_t size;
  void* user_data;
  Reader_PluginNameProc get_name;
  Reader_PluginSelectionProc can_select_all;
  Reader_PluginSelectionProc select_all;
  Reader_PluginSelectionProc can_delete;
  Reader_PluginSelectionProc delete_selection;
  Reader_PluginSelectionProc can_copy;
  Reader_PluginSelectionProc copy_selection;
  Reader_PluginSelectionProc can_cut;
  Reader_PluginSelectionProc cut;
  int32_t (*can_paste)(void* user_data, void* document);
  int32_t (*paste)(void* user_data, void* document);
  Reader_PluginSelectionProc on_deselect;
  Reader_PluginSelectionProc on_select;
  Reader_PluginSelectionChangeProc change_selection_data;
  Reader_PluginSelectionChangeProc change_selection_data_ex;
  Reader_PluginSelectionProc notify_selection;
  Reader_PluginSelectionKeyProc key_down;
  Reader_PluginSelectionKeyProc key_up;
  Reader_PluginSelectionKeyProc character;
  int32_t (*mouse_wheel)(void* user_data, void* page_view, void* data, int32_t delta, int32_t x,
                         int32_t y);
  Reader_PluginSelectionProc can_deselect_all;
  Reader_PluginSelectionProc deselect_all;
} Reader_PluginSelectionRecord;

typedef int32_t (*Reader_PluginCaptureMouseProc)(void* user_data, void* page_view, void* data,
                                                 uint32_t flags, int32_t x, int32_t y);

/* A capture handler. */
typedef struct Reader_PluginCaptureRecord {
  uint32_t size;
  void* user_data;
  Reader_PluginNameProc get_name;
  Reader_PluginSelectionProc on_capture_released;
  Reader_PluginSelectionProc on_capture_set;
  Reader_PluginCaptureMouseProc l_button_down;
  Reader_PluginCaptureMouseProc l_button_up;
  Reader_PluginCaptureMouseProc l_button_dbl_clk;
  Reader_PluginCaptureMouseProc mouse_move;
  Reader_PluginCaptureMouseProc r_button_down;
  Reader_PluginCaptureMouseProc r_button_up;
  Reader_PluginCaptureMouseProc r_button_dbl_clk;
} Reader_PluginCaptureRecord;

/* Loading. A plug-in library exports PlugInMain; the host calls it with the
 * version 0x10000, a null main procedure and the plug-in's data (opaque to
 * the plug-in; it hands it back to the host function table server). Non-zero
 * with the main procedure set is success. The main procedure gets the
 * version as PlugInMain left it, the host table and sizeof the host table,
 * and must register the handshake procedure before it answers non-zero. */
#define READER_PLUGIN_HOST_VERSION 0x10000

struct Reader_PluginHostTable;
struct Reader_PluginHandshakeTable;

typedef int32_t (*Reader_PluginMainProc)(int32_t version, struct Reader_PluginHostTable* host,
                                         int32_t host_size);
typedef int32_t (*Reader_PluginHandshakeProc)(int32_t version,
                                              struct Reader_PluginHandshakeTable* handshake);
typedef int32_t (*Reader_PluginStageProc)(void);
typedef void (*Reader_PluginUnloadProc)(void);
typedef int32_t (*Reader_PlugInMainFunc)(int32_t* version, Reader_PluginMainProc* main_proc,
                                         void* plugin_data);

/* Handed to the main procedure; owned by the host for the plug-in's life. */
typedef struct Reader_PluginHostTable {
  intptr_t reserved;
  int32_t (*GetHostVersion)(void);
  void (*SetHandshakeProc)(struct Reader_PluginHostTable* host, Reader_PluginHandshakeProc proc);
  /* The host function table server record. */
  void* (*GetHFTServer)(void);
  /* The plug-in's data, or null for a table the host does not know. */
  void* (*GetPluginData)(struct Reader_PluginHostTable* host);
} Reader_PluginHostTable;

/* Handed to the handshake procedure; owned by the host. */
typedef struct Reader_PluginHandshakeTable {
  intptr_t reserved;
  int32_t (*GetHostVersion)(void);
  /* The application's name, a zero-terminated UTF-16 text. */
  const uint16_t* (*GetAppName)(void);
  /* 0 when another plug-in has the name (ASCII letters compared without
   * case) or the table is unknown; else 1. */
  int32_t (*SetName)(struct Reader_PluginHandshakeTable* handshake, const char* name);
  void (*SetStage1Proc)(struct Reader_PluginHandshakeTable* handshake, Reader_PluginStageProc proc);
  void (*SetStage2Proc)(struct Reader_PluginHandshakeTable* handshake, Reader_PluginStageProc proc);
  void (*SetStage3Proc)(struct Reader_PluginHandshakeTable* handshake, Reader_PluginStageProc proc);
  void (*SetUnloadProc)(struct Reader_PluginHandshakeTable* handshake,
                        Reader_PluginUnloadProc proc);
} Reader_PluginHandshakeTable;

/* BEGIN Host function table entries, made from app/hft/hft_entries.txt */
/* clang-format off */
/* The host function tables as plug-ins see them. A plug-in receives the
 * server record from the host table's GetHFTServer, fetches an entry with
 * GetEntry(category, index, plug-in data) and calls it through its type:
 *
 *   HFT_ByteString_New_Proc make = HFT_ENTRY(server, data, ByteString, New);
 *
 * Integers and booleans are 32-bit, pointers and handles pointer-sized, wide
 * text UTF-16. A record a plug-in hands an entry begins with its own size in
 * bytes; the host reads at most that many and the rest as zero. */
#include <stdarg.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

typedef int32_t KL_BOOL;

/* A matrix maps (x, y) to (a*x + c*y + e, b*x + d*y + f). */
typedef struct HFT_Matrix {
  float a, b, c, d, e, f;
} HFT_Matrix;
/* A float rectangle, y upwards. */
typedef struct HFT_FloatRect {
  float left, bottom, right, top;
} HFT_FloatRect;
typedef struct HFT_Point {
  float x, y;
} HFT_Point;
/* An integer rectangle, y downwards. */
typedef struct HFT_IntRect {
  int32_t left, top, right, bottom;
} HFT_IntRect;

/* The server record. GetEntry: the function at (category, index), else
 * null. Register: 1 when the category and index exist (also for a refused
 * or null function), else 0. IsReady: 1 once the host's tables are built.
 * GetPreviousEntry: the entry that function replaced at the index. */
typedef struct Reader_HFTServer {
  int32_t size;
  void* (*GetEntry)(int32_t category, int32_t index, void* plugin_data);
  int32_t (*Register)(int32_t category, int32_t index, void* function);
  int32_t (*IsReady)(void);
  void* (*GetPreviousEntry)(int32_t category, int32_t index, void* function);
} Reader_HFTServer;

/* The entry Op of category Category, as a pointer of its type (null when
 * the host has none there). */
#define HFT_ENTRY(server, plugin_data, Category, Op)                        \
  ((HFT_##Category##_##Op##_Proc)(server)->GetEntry(HFT_CATEGORY_##Category, \
                                                    HFT_##Category##_##Op##_Index, (plugin_data)))

/* Handles, callbacks and records. */
typedef struct CReader_HFT* HFT_Table;
typedef struct HFT_PtrMapRec* HFT_PtrMap;
typedef void* HFT_Position;
typedef struct HFT_PtrArrayRec* HFT_PtrArray;
typedef struct HFT_ByteArrayRec* HFT_ByteArray;
typedef struct HFT_WordArrayRec* HFT_WordArray;
typedef struct HFT_DWordArrayRec* HFT_DWordArray;
typedef struct HFT_ByteStringArrayRec* HFT_ByteStringArray;
typedef struct HFT_WideStringArrayRec* HFT_WideStringArray;
typedef struct HFT_FloatRectArrayRec* HFT_FloatRectArray;
typedef struct HFT_BinaryBufRec* HFT_BinaryBuf;
typedef struct HFT_PauseHandlerRec* HFT_PauseHandler;
typedef struct HFT_FileReadRec* HFT_FileRead;
typedef struct HFT_StreamWriteRec* HFT_StreamWrite;
typedef struct HFT_CharMapRec* HFT_CharMap;
typedef struct HFT_ByteStringRec* HFT_ByteString;
typedef struct HFT_WideStringRec* HFT_WideString;
typedef struct HFT_Base64EncoderRec* HFT_Base64Encoder;
typedef struct HFT_Base64DecoderRec* HFT_Base64Decoder;
typedef struct HFT_FileWriteRec* HFT_FileWrite;
typedef struct HFT_XMLElementRec* HFT_XMLElement;
typedef struct HFT_PauseHandlerRecord {
  int32_t size;
  int32_t (*NeedToPauseNow)(void);
} HFT_PauseHandlerRecord;
typedef struct HFT_FileReadRecord {
  int32_t size;
  void* clientData;
  KL_BOOL (*ReadBlock)(void* clientData, void* buffer, uint32_t offset, uint32_t size);
  uint32_t (*GetSize)(void* clientData);
  void (*Release)(void* clientData);
} HFT_FileReadRecord;
typedef struct HFT_StreamWriteRecord {
  int32_t size;
  void* clientData;
  KL_BOOL (*WriteBlock)(void* clientData, const void* data, uint32_t size);
  void (*Release)(void* clientData);
} HFT_StreamWriteRecord;
typedef void (*HFT_CharMapByteToWideProc)(HFT_CharMap map, HFT_ByteString bytes, HFT_WideString* out);
typedef void (*HFT_CharMapWideToByteProc)(HFT_CharMap map, HFT_WideString text, HFT_ByteString* out);
typedef char16_t (*HFT_Base64EncodeMapProc)(uint8_t value);
typedef uint8_t (*HFT_Base64DecodeMapProc)(char16_t ch);
typedef struct HFT_FileWriteRecord {
  int32_t size;
  void* clientData;
  uint32_t (*GetSize)(void* clientData);
  KL_BOOL (*Flush)(void* clientData);
  KL_BOOL (*WriteBlock)(void* clientData, const void* data, uint32_t offset, uint32_t size);
  void (*Release)(void* clientData);
} HFT_FileWriteRecord;
typedef struct HFT_PDFObjectRec* HFT_PDFObject;
typedef struct HFT_PDFArrayRec* HFT_PDFArray;
typedef struct HFT_PDFDictionaryRec* HFT_PDFDictionary;
typedef struct HFT_PDFStreamRec* HFT_PDFStream;
typedef struct HFT_PDFDocumentRec* HFT_PDFDocument;
typedef struct HFT_PDFObjectTableRec* HFT_PDFObjectTable;
typedef struct HFT_FDFDocumentRec* HFT_FDFDocument;
typedef struct HFT_PDFStreamAccessorRec* HFT_PDFStreamAccessor;
typedef struct HFT_PDFStreamFilterRec* HFT_PDFStreamFilter;
typedef struct HFT_PDFPageVisitorRec* HFT_PDFPageVisitor;
typedef struct HFT_PDFFontRec* HFT_PDFFont;
typedef struct HFT_PDFColorSpaceRec* HFT_PDFColorSpace;
typedef struct HFT_PDFPatternRec* HFT_PDFPattern;
typedef struct HFT_PDFImageRec* HFT_PDFImage;
typedef struct HFT_PDFParserRec* HFT_PDFParser;
typedef struct HFT_PDFPageVisitorRecord {
  int32_t size;
  void* clientData;
  int32_t (*VisitPage)(void* clientData, HFT_PDFDictionary page);
} HFT_PDFPageVisitorRecord;
typedef struct HFT_LogFontRecord {
  int32_t size;
  int32_t weight;
  uint8_t italic;
  uint8_t charset;
  uint8_t pitchFamily;
  char faceName[32];
} HFT_LogFontRecord;
typedef struct HFT_LogFontWRecord {
  int32_t size;
  int32_t weight;
  uint8_t italic;
  uint8_t charset;
  uint8_t pitchFamily;
  char16_t faceName[32];
} HFT_LogFontWRecord;

/* Category 0, NamedTable: 5 entries. */
#define HFT_CATEGORY_NamedTable 0
enum HFT_NamedTable_Indexes {
  HFT_NamedTable_New_Index = 0,
  HFT_NamedTable_Publish_Index = 1,
  HFT_NamedTable_Find_Index = 2,
  HFT_NamedTable_Register_Index = 3,
  HFT_NamedTable_GetEntry_Index = 4,
  HFT_NamedTable_Count = 5
};
typedef HFT_Table (*HFT_NamedTable_New_Proc)(int32_t entryCount);
typedef int32_t (*HFT_NamedTable_Publish_Proc)(const char* name, int32_t version, HFT_Table table);
typedef HFT_Table (*HFT_NamedTable_Find_Proc)(const char* name, int32_t version);
typedef void (*HFT_NamedTable_Register_Proc)(HFT_Table table, int32_t index, void* function);
typedef void* (*HFT_NamedTable_GetEntry_Proc)(HFT_Table table, int32_t index);

/* Category 3, PtrMap: 13 entries. */
#define HFT_CATEGORY_PtrMap 3
enum HFT_PtrMap_Indexes {
  HFT_PtrMap_New_Index = 0,
  HFT_PtrMap_Release_Index = 1,
  HFT_PtrMap_GetCount_Index = 2,
  HFT_PtrMap_IsEmpty_Index = 3,
  HFT_PtrMap_Lookup_Index = 4,
  HFT_PtrMap_GetValueAt_Index = 5,
  HFT_PtrMap_SetAt_Index = 6,
  HFT_PtrMap_RemoveKey_Index = 7,
  HFT_PtrMap_RemoveAll_Index = 8,
  HFT_PtrMap_GetStartPosition_Index = 9,
  HFT_PtrMap_GetNextAssoc_Index = 10,
  HFT_PtrMap_GetHashTableSize_Index = 11,
  HFT_PtrMap_InitHashTable_Index = 12,
  HFT_PtrMap_Count = 13
};
typedef HFT_PtrMap (*HFT_PtrMap_New_Proc)(int32_t blockSize);
typedef void (*HFT_PtrMap_Release_Proc)(HFT_PtrMap map);
typedef int32_t (*HFT_PtrMap_GetCount_Proc)(HFT_PtrMap map);
typedef KL_BOOL (*HFT_PtrMap_IsEmpty_Proc)(HFT_PtrMap map);
typedef KL_BOOL (*HFT_PtrMap_Lookup_Proc)(HFT_PtrMap map, void* key, void** value);
typedef void* (*HFT_PtrMap_GetValueAt_Proc)(HFT_PtrMap map, void* key);
typedef void** (*HFT_PtrMap_SetAt_Proc)(HFT_PtrMap map, void* key, void* value);
typedef KL_BOOL (*HFT_PtrMap_RemoveKey_Proc)(HFT_PtrMap map, void* key);
typedef void (*HFT_PtrMap_RemoveAll_Proc)(HFT_PtrMap map);
typedef HFT_Position (*HFT_PtrMap_GetStartPosition_Proc)(HFT_PtrMap map);
typedef void (*HFT_PtrMap_GetNextAssoc_Proc)(HFT_PtrMap map, HFT_Position* position, void** key, void** value);
typedef int32_t (*HFT_PtrMap_GetHashTableSize_Proc)(HFT_PtrMap map);
typedef void (*HFT_PtrMap_InitHashTable_Proc)(HFT_PtrMap map, int32_t size, KL_BOOL allocateNow);

/* Category 4, PtrArray: 17 entries. */
#define HFT_CATEGORY_PtrArray 4
enum HFT_PtrArray_Indexes {
  HFT_PtrArray_New_Index = 0,
  HFT_PtrArray_Release_Index = 1,
  HFT_PtrArray_GetSize_Index = 2,
  HFT_PtrArray_GetUpperBound_Index = 3,
  HFT_PtrArray_SetSize_Index = 4,
  HFT_PtrArray_RemoveAll_Index = 5,
  HFT_PtrArray_GetAt_Index = 6,
  HFT_PtrArray_SetAt_Index = 7,
  HFT_PtrArray_SetAtGrow_Index = 8,
  HFT_PtrArray_Add_Index = 9,
  HFT_PtrArray_Append_Index = 10,
  HFT_PtrArray_Copy_Index = 11,
  HFT_PtrArray_GetDataPtr_Index = 12,
  HFT_PtrArray_InsertAt_Index = 13,
  HFT_PtrArray_RemoveAt_Index = 14,
  HFT_PtrArray_InsertArrayAt_Index = 15,
  HFT_PtrArray_Find_Index = 16,
  HFT_PtrArray_Count = 17
};
typedef HFT_PtrArray (*HFT_PtrArray_New_Proc)(void);
typedef void (*HFT_PtrArray_Release_Proc)(HFT_PtrArray array);
typedef int32_t (*HFT_PtrArray_GetSize_Proc)(HFT_PtrArray array);
typedef int32_t (*HFT_PtrArray_GetUpperBound_Proc)(HFT_PtrArray array);
typedef KL_BOOL (*HFT_PtrArray_SetSize_Proc)(HFT_PtrArray array, int32_t newSize, int32_t growBy);
typedef KL_BOOL (*HFT_PtrArray_RemoveAll_Proc)(HFT_PtrArray array);
typedef void* (*HFT_PtrArray_GetAt_Proc)(HFT_PtrArray array, int32_t index);
typedef void (*HFT_PtrArray_SetAt_Proc)(HFT_PtrArray array, int32_t index, void* value);
typedef void (*HFT_PtrArray_SetAtGrow_Proc)(HFT_PtrArray array, int32_t index, void* value);
typedef KL_BOOL (*HFT_PtrArray_Add_Proc)(HFT_PtrArray array, void* value);
typedef KL_BOOL (*HFT_PtrArray_Append_Proc)(HFT_PtrArray array, HFT_PtrArray other);
typedef KL_BOOL (*HFT_PtrArray_Copy_Proc)(HFT_PtrArray array, HFT_PtrArray other);
typedef void* (*HFT_PtrArray_GetDataPtr_Proc)(HFT_PtrArray array, int32_t index);
typedef int32_t (*HFT_PtrArray_InsertAt_Proc)(HFT_PtrArray array, int32_t index, void* value, int32_t count);
typedef KL_BOOL (*HFT_PtrArray_RemoveAt_Proc)(HFT_PtrArray array, int32_t index, int32_t count);
typedef KL_BOOL (*HFT_PtrArray_InsertArrayAt_Proc)(HFT_PtrArray array, int32_t index, HFT_PtrArray other);
typedef int32_t (*HFT_PtrArray_Find_Proc)(HFT_PtrArray array, void* value, int32_t start);

/* Category 5, ByteArray: 17 entries. */
#define HFT_CATEGORY_ByteArray 5
enum HFT_ByteArray_Indexes {
  HFT_ByteArray_New_Index = 0,
  HFT_ByteArray_Release_Index = 1,
  HFT_ByteArray_GetSize_Index = 2,
  HFT_ByteArray_GetUpperBound_Index = 3,
  HFT_ByteArray_SetSize_Index = 4,
  HFT_ByteArray_RemoveAll_Index = 5,
  HFT_ByteArray_GetAt_Index = 6,
  HFT_ByteArray_SetAt_Index = 7,
  HFT_ByteArray_SetAtGrow_Index = 8,
  HFT_ByteArray_Add_Index = 9,
  HFT_ByteArray_Append_Index = 10,
  HFT_ByteArray_Copy_Index = 11,
  HFT_ByteArray_GetDataPtr_Index = 12,
  HFT_ByteArray_InsertAt_Index = 13,
  HFT_ByteArray_RemoveAt_Index = 14,
  HFT_ByteArray_InsertArrayAt_Index = 15,
  HFT_ByteArray_Find_Index = 16,
  HFT_ByteArray_Count = 17
};
typedef HFT_ByteArray (*HFT_ByteArray_New_Proc)(void);
typedef void (*HFT_ByteArray_Release_Proc)(HFT_ByteArray array);
typedef int32_t (*HFT_ByteArray_GetSize_Proc)(HFT_ByteArray array);
typedef int32_t (*HFT_ByteArray_GetUpperBound_Proc)(HFT_ByteArray array);
typedef KL_BOOL (*HFT_ByteArray_SetSize_Proc)(HFT_ByteArray array, int32_t newSize, int32_t growBy);
typedef KL_BOOL (*HFT_ByteArray_RemoveAll_Proc)(HFT_ByteArray array);
typedef uint8_t (*HFT_ByteArray_GetAt_Proc)(HFT_ByteArray array, int32_t index);
typedef void (*HFT_ByteArray_SetAt_Proc)(HFT_ByteArray array, int32_t index, uint32_t value);
typedef void (*HFT_ByteArray_SetAtGrow_Proc)(HFT_ByteArray array, int32_t index, uint32_t value);
typedef KL_BOOL (*HFT_ByteArray_Add_Proc)(HFT_ByteArray array, uint32_t value);
typedef KL_BOOL (*HFT_ByteArray_Append_Proc)(HFT_ByteArray array, HFT_ByteArray other);
typedef KL_BOOL (*HFT_ByteArray_Copy_Proc)(HFT_ByteArray array, HFT_ByteArray other);
typedef void* (*HFT_ByteArray_GetDataPtr_Proc)(HFT_ByteArray array, int32_t index);
typedef int32_t (*HFT_ByteArray_InsertAt_Proc)(HFT_ByteArray array, int32_t index, uint32_t value, int32_t count);
typedef KL_BOOL (*HFT_ByteArray_RemoveAt_Proc)(HFT_ByteArray array, int32_t index, int32_t count);
typedef KL_BOOL (*HFT_ByteArray_InsertArrayAt_Proc)(HFT_ByteArray array, int32_t index, HFT_ByteArray other);
typedef int32_t (*HFT_ByteArray_Find_Proc)(HFT_ByteArray array, uint32_t value, int32_t start);

/* Category 6, WordArray: 17 entries. */
#define HFT_CATEGORY_WordArray 6
enum HFT_WordArray_Indexes {
  HFT_WordArray_New_Index = 0,
  HFT_WordArray_Release_Index = 1,
  HFT_WordArray_GetSize_Index = 2,
  HFT_WordArray_GetUpperBound_Index = 3,
  HFT_WordArray_SetSize_Index = 4,
  HFT_WordArray_RemoveAll_Index = 5,
  HFT_WordArray_GetAt_Index = 6,
  HFT_WordArray_SetAt_Index = 7,
  HFT_WordArray_SetAtGrow_Index = 8,
  HFT_WordArray_Add_Index = 9,
  HFT_WordArray_Append_Index = 10,
  HFT_WordArray_Copy_Index = 11,
  HFT_WordArray_GetDataPtr_Index = 12,
  HFT_WordArray_InsertAt_Index = 13,
  HFT_WordArray_RemoveAt_Index = 14,
  HFT_WordArray_InsertArrayAt_Index = 15,
  HFT_WordArray_Find_Index = 16,
  HFT_WordArray_Count = 17
};
typedef HFT_WordArray (*HFT_WordArray_New_Proc)(void);
typedef void (*HFT_WordArray_Release_Proc)(HFT_WordArray array);
typedef int32_t (*HFT_WordArray_GetSize_Proc)(HFT_WordArray array);
typedef int32_t (*HFT_WordArray_GetUpperBound_Proc)(HFT_WordArray array);
typedef KL_BOOL (*HFT_WordArray_SetSize_Proc)(HFT_WordArray array, int32_t newSize, int32_t growBy);
typedef KL_BOOL (*HFT_WordArray_RemoveAll_Proc)(HFT_WordArray array);
typedef uint16_t (*HFT_WordArray_GetAt_Proc)(HFT_WordArray array, int32_t index);
typedef void (*HFT_WordArray_SetAt_Proc)(HFT_WordArray array, int32_t index, uint32_t value);
typedef void (*HFT_WordArray_SetAtGrow_Proc)(HFT_WordArray array, int32_t index, uint32_t value);
typedef KL_BOOL (*HFT_WordArray_Add_Proc)(HFT_WordArray array, uint32_t value);
typedef KL_BOOL (*HFT_WordArray_Append_Proc)(HFT_WordArray array, HFT_WordArray other);
typedef KL_BOOL (*HFT_WordArray_Copy_Proc)(HFT_WordArray array, HFT_WordArray other);
typedef void* (*HFT_WordArray_GetDataPtr_Proc)(HFT_WordArray array, int32_t index);
typedef int32_t (*HFT_WordArray_InsertAt_Proc)(HFT_WordArray array, int32_t index, uint32_t value, int32_t count);
typedef KL_BOOL (*HFT_WordArray_RemoveAt_Proc)(HFT_WordArray array, int32_t index, int32_t count);
typedef KL_BOOL (*HFT_WordArray_InsertArrayAt_Proc)(HFT_WordArray array, int32_t index, HFT_WordArray other);
typedef int32_t (*HFT_WordArray_Find_Proc)(HFT_WordArray array, uint32_t value, int32_t start);

/* Category 7, DWordArray: 17 entries. */
#define HFT_CATEGORY_DWordArray 7
enum HFT_DWordArray_Indexes {
  HFT_DWordArray_New_Index = 0,
  HFT_DWordArray_Release_Index = 1,
  HFT_DWordArray_GetSize_Index = 2,
  HFT_DWordArray_GetUpperBound_Index = 3,
  HFT_DWordArray_SetSize_Index = 4,
  HFT_DWordArray_RemoveAll_Index = 5,
  HFT_DWordArray_GetAt_Index = 6,
  HFT_DWordArray_SetAt_Index = 7,
  HFT_DWordArray_SetAtGrow_Index = 8,
  HFT_DWordArray_Add_Index = 9,
  HFT_DWordArray_Append_Index = 10,
  HFT_DWordArray_Copy_Index = 11,
  HFT_DWordArray_GetDataPtr_Index = 12,
  HFT_DWordArray_InsertAt_Index = 13,
  HFT_DWordArray_RemoveAt_Index = 14,
  HFT_DWordArray_InsertArrayAt_Index = 15,
  HFT_DWordArray_Find_Index = 16,
  HFT_DWordArray_Count = 17
};
typedef HFT_DWordArray (*HFT_DWordArray_New_Proc)(void);
typedef void (*HFT_DWordArray_Release_Proc)(HFT_DWordArray array);
typedef int32_t (*HFT_DWordArray_GetSize_Proc)(HFT_DWordArray array);
typedef int32_t (*HFT_DWordArray_GetUpperBound_Proc)(HFT_DWordArray array);
typedef KL_BOOL (*HFT_DWordArray_SetSize_Proc)(HFT_DWordArray array, int32_t newSize, int32_t growBy);
typedef KL_BOOL (*HFT_DWordArray_RemoveAll_Proc)(HFT_DWordArray array);
typedef uint32_t (*HFT_DWordArray_GetAt_Proc)(HFT_DWordArray array, int32_t index);
typedef void (*HFT_DWordArray_SetAt_Proc)(HFT_DWordArray array, int32_t index, uint32_t value);
typedef void (*HFT_DWordArray_SetAtGrow_Proc)(HFT_DWordArray array, int32_t index, uint32_t value);
typedef KL_BOOL (*HFT_DWordArray_Add_Proc)(HFT_DWordArray array, uint32_t value);
typedef KL_BOOL (*HFT_DWordArray_Append_Proc)(HFT_DWordArray array, HFT_DWordArray other);
typedef KL_BOOL (*HFT_DWordArray_Copy_Proc)(HFT_DWordArray array, HFT_DWordArray other);
typedef void* (*HFT_DWordArray_GetDataPtr_Proc)(HFT_DWordArray array, int32_t index);
typedef int32_t (*HFT_DWordArray_InsertAt_Proc)(HFT_DWordArray array, int32_t index, uint32_t value, int32_t count);
typedef KL_BOOL (*HFT_DWordArray_RemoveAt_Proc)(HFT_DWordArray array, int32_t index, int32_t count);
typedef KL_BOOL (*HFT_DWordArray_InsertArrayAt_Proc)(HFT_DWordArray array, int32_t index, HFT_DWordArray other);
typedef int32_t (*HFT_DWordArray_Find_Proc)(HFT_DWordArray array, uint32_t value, int32_t start);

/* Category 8, ByteStringArray: 8 entries. */
#define HFT_CATEGORY_ByteStringArray 8
enum HFT_ByteStringArray_Indexes {
  HFT_ByteStringArray_New_Index = 0,
  HFT_ByteStringArray_Release_Index = 1,
  HFT_ByteStringArray_GetAt_Index = 2,
  HFT_ByteStringArray_GetSize_Index = 3,
  HFT_ByteStringArray_RemoveAll_Index = 4,
  HFT_ByteStringArray_AddText_Index = 5,
  HFT_ByteStringArray_RemoveAt_Index = 6,
  HFT_ByteStringArray_Add_Index = 7,
  HFT_ByteStringArray_Count = 8
};
typedef HFT_ByteStringArray (*HFT_ByteStringArray_New_Proc)(void);
typedef void (*HFT_ByteStringArray_Release_Proc)(HFT_ByteStringArray array);
typedef void (*HFT_ByteStringArray_GetAt_Proc)(HFT_ByteStringArray array, int32_t index, HFT_ByteString* out);
typedef int32_t (*HFT_ByteStringArray_GetSize_Proc)(HFT_ByteStringArray array);
typedef KL_BOOL (*HFT_ByteStringArray_RemoveAll_Proc)(HFT_ByteStringArray array);
typedef void (*HFT_ByteStringArray_AddText_Proc)(HFT_ByteStringArray array, const char* text, int32_t length);
typedef KL_BOOL (*HFT_ByteStringArray_RemoveAt_Proc)(HFT_ByteStringArray array, int32_t index);
typedef void (*HFT_ByteStringArray_Add_Proc)(HFT_ByteStringArray array, HFT_ByteString string);

/* Category 9, WideStringArray: 7 entries. */
#define HFT_CATEGORY_WideStringArray 9
enum HFT_WideStringArray_Indexes {
  HFT_WideStringArray_New_Index = 0,
  HFT_WideStringArray_Release_Index = 1,
  HFT_WideStringArray_GetAt_Index = 2,
  HFT_WideStringArray_GetSize_Index = 3,
  HFT_WideStringArray_RemoveAll_Index = 4,
  HFT_WideStringArray_AddText_Index = 5,
  HFT_WideStringArray_RemoveAt_Index = 6,
  HFT_WideStringArray_Count = 7
};
typedef HFT_WideStringArray (*HFT_WideStringArray_New_Proc)(void);
typedef void (*HFT_WideStringArray_Release_Proc)(HFT_WideStringArray array);
typedef void (*HFT_WideStringArray_GetAt_Proc)(HFT_WideStringArray array, int32_t index, HFT_WideString* out);
typedef int32_t (*HFT_WideStringArray_GetSize_Proc)(HFT_WideStringArray array);
typedef KL_BOOL (*HFT_WideStringArray_RemoveAll_Proc)(HFT_WideStringArray array);
typedef void (*HFT_WideStringArray_AddText_Proc)(HFT_WideStringArray array, const char16_t* text);
typedef KL_BOOL (*HFT_WideStringArray_RemoveAt_Proc)(HFT_WideStringArray array, int32_t index);

/* Category 10, PDFEncoding: 12 entries. */
#define HFT_CATEGORY_PDFEncoding 10
enum HFT_PDFEncoding_Indexes {
  HFT_PDFEncoding_UnescapeName_Index = 0,
  HFT_PDFEncoding_UnescapeNameString_Index = 1,
  HFT_PDFEncoding_EscapeName_Index = 2,
  HFT_PDFEncoding_QuoteString_Index = 3,
  HFT_PDFEncoding_TextStringToWide_Index = 4,
  HFT_PDFEncoding_TextBytesToWide_Index = 5,
  HFT_PDFEncoding_WideToTextString_Index = 6,
  HFT_PDFEncoding_Deflate_Index = 7,
  HFT_PDFEncoding_Inflate_Index = 8,
  HFT_PDFEncoding_DecodeRunLength_Index = 9,
  HFT_PDFEncoding_Reserved_Index = 10,
  HFT_PDFEncoding_FreeBuffer_Index = 11,
  HFT_PDFEncoding_Count = 12
};
typedef void (*HFT_PDFEncoding_UnescapeName_Proc)(const char* name, HFT_ByteString* out);
typedef void (*HFT_PDFEncoding_UnescapeNameString_Proc)(HFT_ByteString name, HFT_ByteString* out);
typedef void (*HFT_PDFEncoding_EscapeName_Proc)(HFT_ByteString name, HFT_ByteString* out);
typedef void (*HFT_PDFEncoding_QuoteString_Proc)(HFT_ByteString bytes, KL_BOOL hex, HFT_ByteString* out);
typedef void (*HFT_PDFEncoding_TextStringToWide_Proc)(HFT_ByteString bytes, HFT_CharMap map, HFT_WideString* out);
typedef void (*HFT_PDFEncoding_TextBytesToWide_Proc)(const uint8_t* data, int32_t length, HFT_CharMap map, HFT_WideString* out);
typedef void (*HFT_PDFEncoding_WideToTextString_Proc)(const char16_t* text, int32_t length, HFT_CharMap map, HFT_ByteString* out);
typedef void (*HFT_PDFEncoding_Deflate_Proc)(const uint8_t* data, uint32_t size, uint8_t** outData, uint32_t* outSize);
typedef int32_t (*HFT_PDFEncoding_Inflate_Proc)(const uint8_t* data, uint32_t size, uint8_t** outData, uint32_t* outSize);
typedef int32_t (*HFT_PDFEncoding_DecodeRunLength_Proc)(const uint8_t* data, uint32_t size, uint8_t** outData, uint32_t* outSize);
typedef void (*HFT_PDFEncoding_Reserved_Proc)(void);
typedef void (*HFT_PDFEncoding_FreeBuffer_Proc)(void* buffer);

/* Category 11, FloatRectArray: 16 entries. */
#define HFT_CATEGORY_FloatRectArray 11
enum HFT_FloatRectArray_Indexes {
  HFT_FloatRectArray_New_Index = 0,
  HFT_FloatRectArray_Release_Index = 1,
  HFT_FloatRectArray_GetSize_Index = 2,
  HFT_FloatRectArray_GetUpperBound_Index = 3,
  HFT_FloatRectArray_SetSize_Index = 4,
  HFT_FloatRectArray_RemoveAll_Index = 5,
  HFT_FloatRectArray_GetAt_Index = 6,
  HFT_FloatRectArray_SetAt_Index = 7,
  HFT_FloatRectArray_SetAtGrow_Index = 8,
  HFT_FloatRectArray_Add_Index = 9,
  HFT_FloatRectArray_Append_Index = 10,
  HFT_FloatRectArray_Copy_Index = 11,
  HFT_FloatRectArray_InsertAt_Index = 12,
  HFT_FloatRectArray_RemoveAt_Index = 13,
  HFT_FloatRectArray_InsertArrayAt_Index = 14,
  HFT_FloatRectArray_Find_Index = 15,
  HFT_FloatRectArray_Count = 16
};
typedef HFT_FloatRectArray (*HFT_FloatRectArray_New_Proc)(void);
typedef void (*HFT_FloatRectArray_Release_Proc)(HFT_FloatRectArray array);
typedef int32_t (*HFT_FloatRectArray_GetSize_Proc)(HFT_FloatRectArray array);
typedef int32_t (*HFT_FloatRectArray_GetUpperBound_Proc)(HFT_FloatRectArray array);
typedef KL_BOOL (*HFT_FloatRectArray_SetSize_Proc)(HFT_FloatRectArray array, int32_t newSize, int32_t growBy);
typedef KL_BOOL (*HFT_FloatRectArray_RemoveAll_Proc)(HFT_FloatRectArray array);
typedef HFT_FloatRect (*HFT_FloatRectArray_GetAt_Proc)(HFT_FloatRectArray array, int32_t index);
typedef void (*HFT_FloatRectArray_SetAt_Proc)(HFT_FloatRectArray array, int32_t index, HFT_FloatRect value);
typedef void (*HFT_FloatRectArray_SetAtGrow_Proc)(HFT_FloatRectArray array, int32_t index, HFT_FloatRect value);
typedef KL_BOOL (*HFT_FloatRectArray_Add_Proc)(HFT_FloatRectArray array, HFT_FloatRect value);
typedef KL_BOOL (*HFT_FloatRectArray_Append_Proc)(HFT_FloatRectArray array, HFT_FloatRectArray other);
typedef KL_BOOL (*HFT_FloatRectArray_Copy_Proc)(HFT_FloatRectArray array, HFT_FloatRectArray other);
typedef int32_t (*HFT_FloatRectArray_InsertAt_Proc)(HFT_FloatRectArray array, int32_t index, HFT_FloatRect value, int32_t count);
typedef KL_BOOL (*HFT_FloatRectArray_RemoveAt_Proc)(HFT_FloatRectArray array, int32_t index, int32_t count);
typedef KL_BOOL (*HFT_FloatRectArray_InsertArrayAt_Proc)(HFT_FloatRectArray array, int32_t index, HFT_FloatRectArray other);
typedef int32_t (*HFT_FloatRectArray_Find_Proc)(HFT_FloatRectArray array, HFT_FloatRect value, int32_t start);

/* Category 12, BinaryBuf: 17 entries. */
#define HFT_CATEGORY_BinaryBuf 12
enum HFT_BinaryBuf_Indexes {
  HFT_BinaryBuf_New_Index = 0,
  HFT_BinaryBuf_Release_Index = 1,
  HFT_BinaryBuf_Clear_Index = 2,
  HFT_BinaryBuf_EstimateSize_Index = 3,
  HFT_BinaryBuf_AppendBlock_Index = 4,
  HFT_BinaryBuf_AppendFill_Index = 5,
  HFT_BinaryBuf_AppendText_Index = 6,
  HFT_BinaryBuf_AppendByte_Index = 7,
  HFT_BinaryBuf_InsertBlock_Index = 8,
  HFT_BinaryBuf_AttachData_Index = 9,
  HFT_BinaryBuf_CopyData_Index = 10,
  HFT_BinaryBuf_TakeOver_Index = 11,
  HFT_BinaryBuf_Delete_Index = 12,
  HFT_BinaryBuf_GetBuffer_Index = 13,
  HFT_BinaryBuf_GetSize_Index = 14,
  HFT_BinaryBuf_GetByteString_Index = 15,
  HFT_BinaryBuf_DetachBuffer_Index = 16,
  HFT_BinaryBuf_Count = 17
};
typedef HFT_BinaryBuf (*HFT_BinaryBuf_New_Proc)(void);
typedef void (*HFT_BinaryBuf_Release_Proc)(HFT_BinaryBuf buffer);
typedef void (*HFT_BinaryBuf_Clear_Proc)(HFT_BinaryBuf buffer);
typedef void (*HFT_BinaryBuf_EstimateSize_Proc)(HFT_BinaryBuf buffer, int32_t size, int32_t step);
typedef int32_t (*HFT_BinaryBuf_AppendBlock_Proc)(HFT_BinaryBuf buffer, const void* data, int32_t size);
typedef int32_t (*HFT_BinaryBuf_AppendFill_Proc)(HFT_BinaryBuf buffer, uint8_t value, int32_t count);
typedef void (*HFT_BinaryBuf_AppendText_Proc)(HFT_BinaryBuf buffer, const char* text);
typedef int32_t (*HFT_BinaryBuf_AppendByte_Proc)(HFT_BinaryBuf buffer, uint8_t value);
typedef int32_t (*HFT_BinaryBuf_InsertBlock_Proc)(HFT_BinaryBuf buffer, int32_t position, const void* data, int32_t size);
typedef void (*HFT_BinaryBuf_AttachData_Proc)(HFT_BinaryBuf buffer, void* data, int32_t size);
typedef void (*HFT_BinaryBuf_CopyData_Proc)(HFT_BinaryBuf buffer, const void* data, int32_t size);
typedef void (*HFT_BinaryBuf_TakeOver_Proc)(HFT_BinaryBuf buffer, HFT_BinaryBuf other);
typedef void (*HFT_BinaryBuf_Delete_Proc)(HFT_BinaryBuf buffer, int32_t start, int32_t count);
typedef uint8_t* (*HFT_BinaryBuf_GetBuffer_Proc)(HFT_BinaryBuf buffer);
typedef int32_t (*HFT_BinaryBuf_GetSize_Proc)(HFT_BinaryBuf buffer);
typedef void (*HFT_BinaryBuf_GetByteString_Proc)(HFT_BinaryBuf buffer, HFT_ByteString* out);
typedef void (*HFT_BinaryBuf_DetachBuffer_Proc)(HFT_BinaryBuf buffer);

/* Category 13, PauseHandler: 2 entries. */
#define HFT_CATEGORY_PauseHandler 13
enum HFT_PauseHandler_Indexes {
  HFT_PauseHandler_New_Index = 0,
  HFT_PauseHandler_Release_Index = 1,
  HFT_PauseHandler_Count = 2
};
typedef HFT_PauseHandler (*HFT_PauseHandler_New_Proc)(const HFT_PauseHandlerRecord* record);
typedef void (*HFT_PauseHandler_Release_Proc)(HFT_PauseHandler handler);

/* Category 14, FileRead: 6 entries. */
#define HFT_CATEGORY_FileRead 14
enum HFT_FileRead_Indexes {
  HFT_FileRead_New_Index = 0,
  HFT_FileRead_Release_Index = 1,
  HFT_FileRead_GetSize_Index = 2,
  HFT_FileRead_ReadBlock_Index = 3,
  HFT_FileRead_OpenFile_Index = 4,
  HFT_FileRead_OpenFileW_Index = 5,
  HFT_FileRead_Count = 6
};
typedef HFT_FileRead (*HFT_FileRead_New_Proc)(const HFT_FileReadRecord* record);
typedef void (*HFT_FileRead_Release_Proc)(HFT_FileRead file);
typedef uint32_t (*HFT_FileRead_GetSize_Proc)(HFT_FileRead file);
typedef KL_BOOL (*HFT_FileRead_ReadBlock_Proc)(HFT_FileRead file, void* buffer, uint32_t offset, uint32_t size);
typedef HFT_FileRead (*HFT_FileRead_OpenFile_Proc)(const char* path);
typedef HFT_FileRead (*HFT_FileRead_OpenFileW_Proc)(const char16_t* path);

/* Category 15, StreamWrite: 3 entries. */
#define HFT_CATEGORY_StreamWrite 15
enum HFT_StreamWrite_Indexes {
  HFT_StreamWrite_New_Index = 0,
  HFT_StreamWrite_Release_Index = 1,
  HFT_StreamWrite_WriteBlock_Index = 2,
  HFT_StreamWrite_Count = 3
};
typedef HFT_StreamWrite (*HFT_StreamWrite_New_Proc)(const HFT_StreamWriteRecord* record);
typedef void (*HFT_StreamWrite_Release_Proc)(HFT_StreamWrite stream);
typedef KL_BOOL (*HFT_StreamWrite_WriteBlock_Proc)(HFT_StreamWrite stream, const void* data, uint32_t size);

/* Category 16, CharMap: 3 entries. */
#define HFT_CATEGORY_CharMap 16
enum HFT_CharMap_Indexes {
  HFT_CharMap_New_Index = 0,
  HFT_CharMap_Release_Index = 1,
  HFT_CharMap_GetDefault_Index = 2,
  HFT_CharMap_Count = 3
};
typedef HFT_CharMap (*HFT_CharMap_New_Proc)(HFT_CharMapByteToWideProc byteToWide, HFT_CharMapWideToByteProc wideToByte);
typedef void (*HFT_CharMap_Release_Proc)(HFT_CharMap map);
typedef HFT_CharMap (*HFT_CharMap_GetDefault_Proc)(void);

/* Category 17, ByteString: 49 entries. */
#define HFT_CATEGORY_ByteString 17
enum HFT_ByteString_Indexes {
  HFT_ByteString_New_Index = 0,
  HFT_ByteString_NewFromChar_Index = 1,
  HFT_ByteString_NewFromText_Index = 2,
  HFT_ByteString_NewFromBytes_Index = 3,
  HFT_ByteString_FromWideText_Index = 4,
  HFT_ByteString_FromWideString_Index = 5,
  HFT_ByteString_Release_Index = 6,
  HFT_ByteString_GetLength_Index = 7,
  HFT_ByteString_IsEmpty_Index = 8,
  HFT_ByteString_CompareText_Index = 9,
  HFT_ByteString_Compare_Index = 10,
  HFT_ByteString_EqualsText_Index = 11,
  HFT_ByteString_Equals_Index = 12,
  HFT_ByteString_EqualsTextNoCase_Index = 13,
  HFT_ByteString_EqualsNoCase_Index = 14,
  HFT_ByteString_Copy_Index = 15,
  HFT_ByteString_SetText_Index = 16,
  HFT_ByteString_Append_Index = 17,
  HFT_ByteString_AppendText_Index = 18,
  HFT_ByteString_Empty_Index = 19,
  HFT_ByteString_GetAt_Index = 20,
  HFT_ByteString_SetAt_Index = 21,
  HFT_ByteString_Insert_Index = 22,
  HFT_ByteString_Delete_Index = 23,
  HFT_ByteString_Format_Index = 24,
  HFT_ByteString_Reserve_Index = 25,
  HFT_ByteString_Mid_Index = 26,
  HFT_ByteString_MidCount_Index = 27,
  HFT_ByteString_Left_Index = 28,
  HFT_ByteString_Right_Index = 29,
  HFT_ByteString_Find_Index = 30,
  HFT_ByteString_FindChar_Index = 31,
  HFT_ByteString_MakeLower_Index = 32,
  HFT_ByteString_MakeUpper_Index = 33,
  HFT_ByteString_TrimRight_Index = 34,
  HFT_ByteString_TrimRightChar_Index = 35,
  HFT_ByteString_TrimRightSet_Index = 36,
  HFT_ByteString_TrimLeft_Index = 37,
  HFT_ByteString_TrimLeftChar_Index = 38,
  HFT_ByteString_TrimLeftSet_Index = 39,
  HFT_ByteString_Replace_Index = 40,
  HFT_ByteString_Remove_Index = 41,
  HFT_ByteString_GetID_Index = 42,
  HFT_ByteString_FormatInteger_Index = 43,
  HFT_ByteString_FormatFloat_Index = 44,
  HFT_ByteString_GetText_Index = 45,
  HFT_ByteString_UTF8Decode_Index = 46,
  HFT_ByteString_FormatV_Index = 47,
  HFT_ByteString_GetBuffer_Index = 48,
  HFT_ByteString_Count = 49
};
typedef HFT_ByteString (*HFT_ByteString_New_Proc)(void);
typedef HFT_ByteString (*HFT_ByteString_NewFromChar_Proc)(char ch);
typedef HFT_ByteString (*HFT_ByteString_NewFromText_Proc)(const char* text, int32_t length);
typedef HFT_ByteString (*HFT_ByteString_NewFromBytes_Proc)(const uint8_t* data, int32_t length);
typedef void (*HFT_ByteString_FromWideText_Proc)(const char16_t* text, int32_t length, HFT_ByteString* out);
typedef void (*HFT_ByteString_FromWideString_Proc)(HFT_WideString text, HFT_ByteString* out);
typedef void (*HFT_ByteString_Release_Proc)(HFT_ByteString string);
typedef int32_t (*HFT_ByteString_GetLength_Proc)(HFT_ByteString string);
typedef KL_BOOL (*HFT_ByteString_IsEmpty_Proc)(HFT_ByteString string);
typedef int32_t (*HFT_ByteString_CompareText_Proc)(HFT_ByteString string, const char* text);
typedef int32_t (*HFT_ByteString_Compare_Proc)(HFT_ByteString string, HFT_ByteString other);
typedef KL_BOOL (*HFT_ByteString_EqualsText_Proc)(HFT_ByteString string, const char* text);
typedef KL_BOOL (*HFT_ByteString_Equals_Proc)(HFT_ByteString string, HFT_ByteString other);
typedef KL_BOOL (*HFT_ByteString_EqualsTextNoCase_Proc)(HFT_ByteString string, const char* text);
typedef KL_BOOL (*HFT_ByteString_EqualsNoCase_Proc)(HFT_ByteString string, HFT_ByteString other);
typedef HFT_ByteString (*HFT_ByteString_Copy_Proc)(HFT_ByteString string, HFT_ByteString source);
typedef HFT_ByteString (*HFT_ByteString_SetText_Proc)(HFT_ByteString string, const char* text);
typedef HFT_ByteString (*HFT_ByteString_Append_Proc)(HFT_ByteString string, HFT_ByteString other);
typedef void (*HFT_ByteString_AppendText_Proc)(HFT_ByteString string, const char* text);
typedef void (*HFT_ByteString_Empty_Proc)(HFT_ByteString string);
typedef int32_t (*HFT_ByteString_GetAt_Proc)(HFT_ByteString string, int32_t index);
typedef void (*HFT_ByteString_SetAt_Proc)(HFT_ByteString string, int32_t index, char ch);
typedef int32_t (*HFT_ByteString_Insert_Proc)(HFT_ByteString string, int32_t index, char ch);
typedef int32_t (*HFT_ByteString_Delete_Proc)(HFT_ByteString string, int32_t index, int32_t count);
typedef void (*HFT_ByteString_Format_Proc)(HFT_ByteString string, const char* format, ...);
typedef void (*HFT_ByteString_Reserve_Proc)(HFT_ByteString string, int32_t length);
typedef void (*HFT_ByteString_Mid_Proc)(HFT_ByteString string, int32_t first, HFT_ByteString* out);
typedef void (*HFT_ByteString_MidCount_Proc)(HFT_ByteString string, int32_t first, int32_t count, HFT_ByteString* out);
typedef void (*HFT_ByteString_Left_Proc)(HFT_ByteString string, int32_t count, HFT_ByteString* out);
typedef void (*HFT_ByteString_Right_Proc)(HFT_ByteString string, int32_t count, HFT_ByteString* out);
typedef int32_t (*HFT_ByteString_Find_Proc)(HFT_ByteString string, HFT_ByteString sub, int32_t start);
typedef int32_t (*HFT_ByteString_FindChar_Proc)(HFT_ByteString string, char ch, int32_t start);
typedef void (*HFT_ByteString_MakeLower_Proc)(HFT_ByteString string);
typedef void (*HFT_ByteString_MakeUpper_Proc)(HFT_ByteString string);
typedef void (*HFT_ByteString_TrimRight_Proc)(HFT_ByteString string);
typedef void (*HFT_ByteString_TrimRightChar_Proc)(HFT_ByteString string, char ch);
typedef void (*HFT_ByteString_TrimRightSet_Proc)(HFT_ByteString string, const char* set);
typedef void (*HFT_ByteString_TrimLeft_Proc)(HFT_ByteString string);
typedef void (*HFT_ByteString_TrimLeftChar_Proc)(HFT_ByteString string, char ch);
typedef void (*HFT_ByteString_TrimLeftSet_Proc)(HFT_ByteString string, const char* set);
typedef int32_t (*HFT_ByteString_Replace_Proc)(HFT_ByteString string, HFT_ByteString old, HFT_ByteString replacement);
typedef int32_t (*HFT_ByteString_Remove_Proc)(HFT_ByteString string, char ch);
typedef uint32_t (*HFT_ByteString_GetID_Proc)(HFT_ByteString string, int32_t start);
typedef void (*HFT_ByteString_FormatInteger_Proc)(int32_t value, int32_t flags, HFT_ByteString* out);
typedef void (*HFT_ByteString_FormatFloat_Proc)(float value, HFT_ByteString* out);
typedef const char* (*HFT_ByteString_GetText_Proc)(HFT_ByteString string);
typedef void (*HFT_ByteString_UTF8Decode_Proc)(HFT_ByteString string, HFT_WideString* out);
typedef void (*HFT_ByteString_FormatV_Proc)(HFT_ByteString string, const char* format, va_list arguments);
typedef const char* (*HFT_ByteString_GetBuffer_Proc)(HFT_ByteString string);

/* Category 18, WideString: 48 entries. */
#define HFT_CATEGORY_WideString 18
enum HFT_WideString_Indexes {
  HFT_WideString_New_Index = 0,
  HFT_WideString_NewFromChar_Index = 1,
  HFT_WideString_NewFromText_Index = 2,
  HFT_WideString_Release_Index = 3,
  HFT_WideString_GetLength_Index = 4,
  HFT_WideString_IsEmpty_Index = 5,
  HFT_WideString_CompareText_Index = 6,
  HFT_WideString_Compare_Index = 7,
  HFT_WideString_EqualsText_Index = 8,
  HFT_WideString_Equals_Index = 9,
  HFT_WideString_Copy_Index = 10,
  HFT_WideString_SetText_Index = 11,
  HFT_WideString_Append_Index = 12,
  HFT_WideString_AppendText_Index = 13,
  HFT_WideString_Empty_Index = 14,
  HFT_WideString_GetAt_Index = 15,
  HFT_WideString_SetAt_Index = 16,
  HFT_WideString_Insert_Index = 17,
  HFT_WideString_Delete_Index = 18,
  HFT_WideString_Format_Index = 19,
  HFT_WideString_Reserve_Index = 20,
  HFT_WideString_Mid_Index = 21,
  HFT_WideString_MidCount_Index = 22,
  HFT_WideString_Left_Index = 23,
  HFT_WideString_Right_Index = 24,
  HFT_WideString_Find_Index = 25,
  HFT_WideString_FindChar_Index = 26,
  HFT_WideString_MakeLower_Index = 27,
  HFT_WideString_MakeUpper_Index = 28,
  HFT_WideString_TrimRight_Index = 29,
  HFT_WideString_TrimRightChar_Index = 30,
  HFT_WideString_TrimRightSet_Index = 31,
  HFT_WideString_TrimLeft_Index = 32,
  HFT_WideString_TrimLeftChar_Index = 33,
  HFT_WideString_TrimLeftSet_Index = 34,
  HFT_WideString_Replace_Index = 35,
  HFT_WideString_Remove_Index = 36,
  HFT_WideString_GetInteger_Index = 37,
  HFT_WideString_FromUTF8_Index = 38,
  HFT_WideString_FromUTF16LE_Index = 39,
  HFT_WideString_UTF8Encode_Index = 40,
  HFT_WideString_EncodeUTF16LE_Index = 41,
  HFT_WideString_GetBuffer_Index = 42,
  HFT_WideString_FormatV_Index = 43,
  HFT_WideString_FromLocalText_Index = 44,
  HFT_WideString_FromLocalString_Index = 45,
  HFT_WideString_CompareTextNoCase_Index = 46,
  HFT_WideString_CompareNoCase_Index = 47,
  HFT_WideString_Count = 48
};
typedef HFT_WideString (*HFT_WideString_New_Proc)(void);
typedef HFT_WideString (*HFT_WideString_NewFromChar_Proc)(char16_t ch);
typedef HFT_WideString (*HFT_WideString_NewFromText_Proc)(const char16_t* text, int32_t length);
typedef void (*HFT_WideString_Release_Proc)(HFT_WideString string);
typedef int32_t (*HFT_WideString_GetLength_Proc)(HFT_WideString string);
typedef KL_BOOL (*HFT_WideString_IsEmpty_Proc)(HFT_WideString string);
typedef int32_t (*HFT_WideString_CompareText_Proc)(HFT_WideString string, const char16_t* text);
typedef int32_t (*HFT_WideString_Compare_Proc)(HFT_WideString string, HFT_WideString other);
typedef KL_BOOL (*HFT_WideString_EqualsText_Proc)(HFT_WideString string, const char16_t* text);
typedef KL_BOOL (*HFT_WideString_Equals_Proc)(HFT_WideString string, HFT_WideString other);
typedef HFT_WideString (*HFT_WideString_Copy_Proc)(HFT_WideString string, HFT_WideString source);
typedef HFT_WideString (*HFT_WideString_SetText_Proc)(HFT_WideString string, const char16_t* text);
typedef HFT_WideString (*HFT_WideString_Append_Proc)(HFT_WideString string, HFT_WideString other);
typedef void (*HFT_WideString_AppendText_Proc)(HFT_WideString string, const char16_t* text);
typedef void (*HFT_WideString_Empty_Proc)(HFT_WideString string);
typedef int32_t (*HFT_WideString_GetAt_Proc)(HFT_WideString string, int32_t index);
typedef void (*HFT_WideString_SetAt_Proc)(HFT_WideString string, int32_t index, char16_t ch);
typedef int32_t (*HFT_WideString_Insert_Proc)(HFT_WideString string, int32_t index, char16_t ch);
typedef int32_t (*HFT_WideString_Delete_Proc)(HFT_WideString string, int32_t index, int32_t count);
typedef void (*HFT_WideString_Format_Proc)(HFT_WideString string, const char16_t* format, ...);
typedef void (*HFT_WideString_Reserve_Proc)(HFT_WideString string, int32_t length);
typedef void (*HFT_WideString_Mid_Proc)(HFT_WideString string, int32_t first, HFT_WideString* out);
typedef void (*HFT_WideString_MidCount_Proc)(HFT_WideString string, int32_t first, int32_t count, HFT_WideString* out);
typedef void (*HFT_WideString_Left_Proc)(HFT_WideString string, int32_t count, HFT_WideString* out);
typedef void (*HFT_WideString_Right_Proc)(HFT_WideString string, int32_t count, HFT_WideString* out);
typedef int32_t (*HFT_WideString_Find_Proc)(HFT_WideString string, HFT_WideString sub, int32_t start);
typedef int32_t (*HFT_WideString_FindChar_Proc)(HFT_WideString string, char16_t ch, int32_t start);
typedef void (*HFT_WideString_MakeLower_Proc)(HFT_WideString string);
typedef void (*HFT_WideString_MakeUpper_Proc)(HFT_WideString string);
typedef void (*HFT_WideString_TrimRight_Proc)(HFT_WideString string);
typedef void (*HFT_WideString_TrimRightChar_Proc)(HFT_WideString string, char16_t ch);
typedef void (*HFT_WideString_TrimRightSet_Proc)(HFT_WideString string, const char16_t* set);
typedef void (*HFT_WideString_TrimLeft_Proc)(HFT_WideString string);
typedef void (*HFT_WideString_TrimLeftChar_Proc)(HFT_WideString string, char16_t ch);
typedef void (*HFT_WideString_TrimLeftSet_Proc)(HFT_WideString string, const char16_t* set);
typedef int32_t (*HFT_WideString_Replace_Proc)(HFT_WideString string, HFT_WideString old, HFT_WideString replacement);
typedef int32_t (*HFT_WideString_Remove_Proc)(HFT_WideString string, char16_t ch);
typedef int32_t (*HFT_WideString_GetInteger_Proc)(HFT_WideString string);
typedef void (*HFT_WideString_FromUTF8_Proc)(const char* data, int32_t length, HFT_WideString* out);
typedef void (*HFT_WideString_FromUTF16LE_Proc)(const uint8_t* data, int32_t length, HFT_WideString* out);
typedef void (*HFT_WideString_UTF8Encode_Proc)(HFT_WideString string, HFT_ByteString* out);
typedef void (*HFT_WideString_EncodeUTF16LE_Proc)(HFT_WideString string, KL_BOOL withTerminator, HFT_ByteString* out);
typedef const char16_t* (*HFT_WideString_GetBuffer_Proc)(HFT_WideString string);
typedef void (*HFT_WideString_FormatV_Proc)(HFT_WideString string, const char16_t* format, va_list arguments);
typedef void (*HFT_WideString_FromLocalText_Proc)(const char* text, int32_t length, HFT_WideString* out);
typedef void (*HFT_WideString_FromLocalString_Proc)(HFT_ByteString bytes, HFT_WideString* out);
typedef int32_t (*HFT_WideString_CompareTextNoCase_Proc)(HFT_WideString string, const char16_t* text);
typedef int32_t (*HFT_WideString_CompareNoCase_Proc)(HFT_WideString string, HFT_WideString other);

/* Category 34, PDFDocument: 56 entries. */
#define HFT_CATEGORY_PDFDocument 34
enum HFT_PDFDocument_Indexes {
  HFT_PDFDocument_New_Index = 0,
  HFT_PDFDocument_Destroy_Index = 1,
  HFT_PDFDocument_OpenFile_Index = 2,
  HFT_PDFDocument_OpenMemory_Index = 3,
  HFT_PDFDocument_OpenReader_Index = 4,
  HFT_PDFDocument_OpenStream_Index = 5,
  HFT_PDFDocument_Close_Index = 6,
  HFT_PDFDocument_GetRoot_Index = 7,
  HFT_PDFDocument_GetInfo_Index = 8,
  HFT_PDFDocument_GetID_Index = 9,
  HFT_PDFDocument_GetPageCount_Index = 10,
  HFT_PDFDocument_GetPage_Index = 11,
  HFT_PDFDocument_GetPageIndex_Index = 12,
  HFT_PDFDocument_GetUserPermissions_Index = 13,
  HFT_PDFDocument_IsOwner_Index = 14,
  HFT_PDFDocument_IsFormXObject_Index = 15,
  HFT_PDFDocument_LoadFont_Index = 16,
  HFT_PDFDocument_LoadColorSpace_Index = 17,
  HFT_PDFDocument_LoadPattern_Index = 18,
  HFT_PDFDocument_LoadImage_Index = 19,
  HFT_PDFDocument_LoadFontFile_Index = 20,
  HFT_PDFDocument_GetInfoObjNum_Index = 21,
  HFT_PDFDocument_GetRootObjNum_Index = 22,
  HFT_PDFDocument_EnumPages_Index = 23,
  HFT_PDFDocument_NewPageVisitor_Index = 24,
  HFT_PDFDocument_DestroyPageVisitor_Index = 25,
  HFT_PDFDocument_SetRootObjNum_Index = 26,
  HFT_PDFDocument_SetInfoObjNum_Index = 27,
  HFT_PDFDocument_SetID_Index = 28,
  HFT_PDFDocument_AddWindowsFont_Index = 29,
  HFT_PDFDocument_AddWindowsFontW_Index = 30,
  HFT_PDFDocument_AddStandardFont_Index = 31,
  HFT_PDFDocument_BuildResourceList_Index = 32,
  HFT_PDFDocument_CreateNewPage_Index = 33,
  HFT_PDFDocument_DeletePage_Index = 34,
  HFT_PDFDocument_ConvertIndirectObjects_Index = 35,
  HFT_PDFDocument_GetPageContentForEdit_Index = 36,
  HFT_PDFDocument_GatherPageContent_Index = 37,
  HFT_PDFDocument_ReloadPages_Index = 38,
  HFT_PDFDocument_LoadDoc_Index = 39,
  HFT_PDFDocument_GetIndirectObject_Index = 40,
  HFT_PDFDocument_GetIndirectType_Index = 41,
  HFT_PDFDocument_AddIndirectObject_Index = 42,
  HFT_PDFDocument_ReleaseIndirectObject_Index = 43,
  HFT_PDFDocument_DeleteIndirectObject_Index = 44,
  HFT_PDFDocument_ImportIndirectObject_Index = 45,
  HFT_PDFDocument_ImportExternalObject_Index = 46,
  HFT_PDFDocument_InsertIndirectObject_Index = 47,
  HFT_PDFDocument_GetLastObjNum_Index = 48,
  HFT_PDFDocument_ReloadFileStreams_Index = 49,
  HFT_PDFDocument_GetStartPosition_Index = 50,
  HFT_PDFDocument_GetNextAssoc_Index = 51,
  HFT_PDFDocument_IsModified_Index = 52,
  HFT_PDFDocument_ClearModified_Index = 53,
  HFT_PDFDocument_SaveAs_Index = 54,
  HFT_PDFDocument_GetParser_Index = 55,
  HFT_PDFDocument_Count = 56
};
typedef HFT_PDFDocument (*HFT_PDFDocument_New_Proc)(void);
typedef void (*HFT_PDFDocument_Destroy_Proc)(HFT_PDFDocument document);
typedef HFT_PDFDocument (*HFT_PDFDocument_OpenFile_Proc)(const char16_t* path, const char* password);
typedef HFT_PDFDocument (*HFT_PDFDocument_OpenMemory_Proc)(const void* data, uint32_t size, const char* password);
typedef int32_t (*HFT_PDFDocument_OpenReader_Proc)(HFT_FileRead reader, const char* password, int32_t unused, HFT_PDFDocument* out);
typedef int32_t (*HFT_PDFDocument_OpenStream_Proc)(void* stream);
typedef int32_t (*HFT_PDFDocument_Close_Proc)(HFT_PDFDocument document);
typedef HFT_PDFDictionary (*HFT_PDFDocument_GetRoot_Proc)(HFT_PDFDocument document);
typedef HFT_PDFDictionary (*HFT_PDFDocument_GetInfo_Proc)(HFT_PDFDocument document);
typedef void (*HFT_PDFDocument_GetID_Proc)(HFT_PDFDocument document, HFT_ByteString* id1, HFT_ByteString* id2);
typedef int32_t (*HFT_PDFDocument_GetPageCount_Proc)(HFT_PDFDocument document);
typedef HFT_PDFDictionary (*HFT_PDFDocument_GetPage_Proc)(HFT_PDFDocument document, int32_t index);
typedef int32_t (*HFT_PDFDocument_GetPageIndex_Proc)(HFT_PDFDocument document, uint32_t objNum);
typedef uint32_t (*HFT_PDFDocument_GetUserPermissions_Proc)(HFT_PDFDocument document);
typedef KL_BOOL (*HFT_PDFDocument_IsOwner_Proc)(HFT_PDFDocument document);
typedef KL_BOOL (*HFT_PDFDocument_IsFormXObject_Proc)(HFT_PDFDocument document, uint32_t objNum, KL_BOOL* isForm);
typedef HFT_PDFFont (*HFT_PDFDocument_LoadFont_Proc)(HFT_PDFDocument document, HFT_PDFDictionary fontDict);
typedef HFT_PDFColorSpace (*HFT_PDFDocument_LoadColorSpace_Proc)(HFT_PDFDocument document, HFT_PDFObject object);
typedef HFT_PDFPattern (*HFT_PDFDocument_LoadPattern_Proc)(HFT_PDFDocument document, HFT_PDFObject object, KL_BOOL shading);
typedef HFT_PDFImage (*HFT_PDFDocument_LoadImage_Proc)(HFT_PDFDocument document, HFT_PDFStream stream);
typedef HFT_PDFStreamAccessor (*HFT_PDFDocument_LoadFontFile_Proc)(HFT_PDFDocument document, HFT_PDFStream stream);
typedef uint32_t (*HFT_PDFDocument_GetInfoObjNum_Proc)(HFT_PDFDocument document);
typedef uint32_t (*HFT_PDFDocument_GetRootObjNum_Proc)(HFT_PDFDocument document);
typedef void (*HFT_PDFDocument_EnumPages_Proc)(HFT_PDFDocument document, HFT_PDFPageVisitor visitor);
typedef HFT_PDFPageVisitor (*HFT_PDFDocument_NewPageVisitor_Proc)(const HFT_PDFPageVisitorRecord* record);
typedef void (*HFT_PDFDocument_DestroyPageVisitor_Proc)(HFT_PDFPageVisitor visitor);
typedef HFT_PDFDictionary (*HFT_PDFDocument_SetRootObjNum_Proc)(HFT_PDFDocument document, uint32_t objNum);
typedef HFT_PDFDictionary (*HFT_PDFDocument_SetInfoObjNum_Proc)(HFT_PDFDocument document, uint32_t objNum);
typedef void (*HFT_PDFDocument_SetID_Proc)(HFT_PDFDocument document, const void* id1, uint32_t size1, const void* id2, uint32_t size2);
typedef HFT_PDFFont (*HFT_PDFDocument_AddWindowsFont_Proc)(HFT_PDFDocument document, const HFT_LogFontRecord* logFont, KL_BOOL vertical, KL_BOOL fontName);
typedef HFT_PDFFont (*HFT_PDFDocument_AddWindowsFontW_Proc)(HFT_PDFDocument document, const HFT_LogFontWRecord* logFont, KL_BOOL vertical, KL_BOOL fontName);
typedef HFT_PDFFont (*HFT_PDFDocument_AddStandardFont_Proc)(HFT_PDFDocument document, const char* fontName, const uint16_t* encoding);
typedef void (*HFT_PDFDocument_BuildResourceList_Proc)(HFT_PDFDocument document, const char* category, HFT_PtrArray list);
typedef HFT_PDFDictionary (*HFT_PDFDocument_CreateNewPage_Proc)(HFT_PDFDocument document, int32_t index);
typedef void (*HFT_PDFDocument_DeletePage_Proc)(HFT_PDFDocument document, int32_t index);
typedef void (*HFT_PDFDocument_ConvertIndirectObjects_Proc)(HFT_PDFDocument document, HFT_PDFObject object, KL_BOOL dictionaries, KL_BOOL streams);
typedef HFT_PDFStream (*HFT_PDFDocument_GetPageContentForEdit_Proc)(HFT_PDFDocument document, HFT_PDFDictionary page);
typedef int32_t (*HFT_PDFDocument_GatherPageContent_Proc)(HFT_PDFDocument document, int32_t pageIndex, void* unused1, void* unused2);
typedef int32_t (*HFT_PDFDocument_ReloadPages_Proc)(HFT_PDFDocument document);
typedef void (*HFT_PDFDocument_LoadDoc_Proc)(HFT_PDFDocument document);
typedef HFT_PDFObject (*HFT_PDFDocument_GetIndirectObject_Proc)(HFT_PDFDocument document, uint32_t objNum);
typedef int32_t (*HFT_PDFDocument_GetIndirectType_Proc)(HFT_PDFDocument document, uint32_t objNum);
typedef uint32_t (*HFT_PDFDocument_AddIndirectObject_Proc)(HFT_PDFDocument document, HFT_PDFObject object);
typedef void (*HFT_PDFDocument_ReleaseIndirectObject_Proc)(HFT_PDFDocument document, uint32_t objNum);
typedef void (*HFT_PDFDocument_DeleteIndirectObject_Proc)(HFT_PDFDocument document, uint32_t objNum);
typedef HFT_PDFObject (*HFT_PDFDocument_ImportIndirectObject_Proc)(HFT_PDFDocument document, const void* buffer, uint32_t size);
typedef HFT_PDFObject (*HFT_PDFDocument_ImportExternalObject_Proc)(HFT_PDFDocument document, HFT_PDFObject object, HFT_PtrMap numberMap);
typedef void (*HFT_PDFDocument_InsertIndirectObject_Proc)(HFT_PDFDocument document, uint32_t objNum, HFT_PDFObject object);
typedef uint32_t (*HFT_PDFDocument_GetLastObjNum_Proc)(HFT_PDFDocument document);
typedef void (*HFT_PDFDocument_ReloadFileStreams_Proc)(HFT_PDFDocument document);
typedef HFT_Position (*HFT_PDFDocument_GetStartPosition_Proc)(HFT_PDFDocument document);
typedef void (*HFT_PDFDocument_GetNextAssoc_Proc)(HFT_PDFDocument document, HFT_Position* position, uint32_t* objNum, HFT_PDFObject* object);
typedef KL_BOOL (*HFT_PDFDocument_IsModified_Proc)(HFT_PDFDocument document);
typedef void (*HFT_PDFDocument_ClearModified_Proc)(HFT_PDFDocument document);
typedef KL_BOOL (*HFT_PDFDocument_SaveAs_Proc)(HFT_PDFDocument document, const char* path, int32_t flags, KL_BOOL compress);
typedef HFT_PDFParser (*HFT_PDFDocument_GetParser_Proc)(HFT_PDFDocument document);

/* Category 60, FDFDocument: 22 entries. */
#define HFT_CATEGORY_FDFDocument 60
enum HFT_FDFDocument_Indexes {
  HFT_FDFDocument_New_Index = 0,
  HFT_FDFDocument_OpenFile_Index = 1,
  HFT_FDFDocument_OpenMemory_Index = 2,
  HFT_FDFDocument_Destroy_Index = 3,
  HFT_FDFDocument_SaveFile_Index = 4,
  HFT_FDFDocument_GetRoot_Index = 5,
  HFT_FDFDocument_GetTargetPath_Index = 6,
  HFT_FDFDocument_GetIndirectObject_Index = 7,
  HFT_FDFDocument_GetIndirectType_Index = 8,
  HFT_FDFDocument_AddIndirectObject_Index = 9,
  HFT_FDFDocument_ReleaseIndirectObject_Index = 10,
  HFT_FDFDocument_DeleteIndirectObject_Index = 11,
  HFT_FDFDocument_ImportIndirectObject_Index = 12,
  HFT_FDFDocument_ImportExternalObject_Index = 13,
  HFT_FDFDocument_InsertIndirectObject_Index = 14,
  HFT_FDFDocument_GetLastObjNum_Index = 15,
  HFT_FDFDocument_ReloadFileStreams_Index = 16,
  HFT_FDFDocument_GetStartPosition_Index = 17,
  HFT_FDFDocument_GetNextAssoc_Index = 18,
  HFT_FDFDocument_IsModified_Index = 19,
  HFT_FDFDocument_ClearModified_Index = 20,
  HFT_FDFDocument_WriteToString_Index = 21,
  HFT_FDFDocument_Count = 22
};
typedef HFT_FDFDocument (*HFT_FDFDocument_New_Proc)(void);
typedef HFT_FDFDocument (*HFT_FDFDocument_OpenFile_Proc)(const char* path);
typedef HFT_FDFDocument (*HFT_FDFDocument_OpenMemory_Proc)(const void* data, uint32_t size);
typedef void (*HFT_FDFDocument_Destroy_Proc)(HFT_FDFDocument document);
typedef KL_BOOL (*HFT_FDFDocument_SaveFile_Proc)(HFT_FDFDocument document, const char* path);
typedef HFT_PDFDictionary (*HFT_FDFDocument_GetRoot_Proc)(HFT_FDFDocument document);
typedef void (*HFT_FDFDocument_GetTargetPath_Proc)(HFT_FDFDocument document, HFT_WideString* out);
typedef HFT_PDFObject (*HFT_FDFDocument_GetIndirectObject_Proc)(HFT_FDFDocument document, uint32_t objNum);
typedef int32_t (*HFT_FDFDocument_GetIndirectType_Proc)(HFT_FDFDocument document, uint32_t objNum);
typedef uint32_t (*HFT_FDFDocument_AddIndirectObject_Proc)(HFT_FDFDocument document, HFT_PDFObject object);
typedef void (*HFT_FDFDocument_ReleaseIndirectObject_Proc)(HFT_FDFDocument document, uint32_t objNum);
typedef void (*HFT_FDFDocument_DeleteIndirectObject_Proc)(HFT_FDFDocument document, uint32_t objNum);
typedef HFT_PDFObject (*HFT_FDFDocument_ImportIndirectObject_Proc)(HFT_FDFDocument document, const void* buffer, uint32_t size);
typedef HFT_PDFObject (*HFT_FDFDocument_ImportExternalObject_Proc)(HFT_FDFDocument document, HFT_PDFObject object, HFT_PtrMap numberMap);
typedef void (*HFT_FDFDocument_InsertIndirectObject_Proc)(HFT_FDFDocument document, uint32_t objNum, HFT_PDFObject object);
typedef uint32_t (*HFT_FDFDocument_GetLastObjNum_Proc)(HFT_FDFDocument document);
typedef void (*HFT_FDFDocument_ReloadFileStreams_Proc)(HFT_FDFDocument document);
typedef HFT_Position (*HFT_FDFDocument_GetStartPosition_Proc)(HFT_FDFDocument document);
typedef void (*HFT_FDFDocument_GetNextAssoc_Proc)(HFT_FDFDocument document, HFT_Position* position, uint32_t* objNum, HFT_PDFObject* object);
typedef KL_BOOL (*HFT_FDFDocument_IsModified_Proc)(HFT_FDFDocument document);
typedef void (*HFT_FDFDocument_ClearModified_Proc)(HFT_FDFDocument document);
typedef KL_BOOL (*HFT_FDFDocument_WriteToString_Proc)(HFT_FDFDocument document, HFT_ByteString out);

/* Category 61, PDFObject: 22 entries. */
#define HFT_CATEGORY_PDFObject 61
enum HFT_PDFObject_Indexes {
  HFT_PDFObject_GetType_Index = 0,
  HFT_PDFObject_GetObjNum_Index = 1,
  HFT_PDFObject_IsEqual_Index = 2,
  HFT_PDFObject_Clone_Index = 3,
  HFT_PDFObject_CloneRef_Index = 4,
  HFT_PDFObject_CloneRefInTable_Index = 5,
  HFT_PDFObject_GetDirect_Index = 6,
  HFT_PDFObject_Release_Index = 7,
  HFT_PDFObject_GetString_Index = 8,
  HFT_PDFObject_GetUnicodeText_Index = 9,
  HFT_PDFObject_GetNumber_Index = 10,
  HFT_PDFObject_GetInteger_Index = 11,
  HFT_PDFObject_GetDict_Index = 12,
  HFT_PDFObject_GetArray_Index = 13,
  HFT_PDFObject_SetString_Index = 14,
  HFT_PDFObject_SetUnicodeText_Index = 15,
  HFT_PDFObject_GetDirectType_Index = 16,
  HFT_PDFObject_IsModified_Index = 17,
  HFT_PDFObject_SetModified_Index = 18,
  HFT_PDFObject_GetContainer_Index = 19,
  HFT_PDFObject_SetContainer_Index = 20,
  HFT_PDFObject_ParseFromString_Index = 21,
  HFT_PDFObject_Count = 22
};
typedef int32_t (*HFT_PDFObject_GetType_Proc)(HFT_PDFObject object);
typedef uint32_t (*HFT_PDFObject_GetObjNum_Proc)(HFT_PDFObject object);
typedef KL_BOOL (*HFT_PDFObject_IsEqual_Proc)(HFT_PDFObject object, HFT_PDFObject other);
typedef HFT_PDFObject (*HFT_PDFObject_Clone_Proc)(HFT_PDFObject object, KL_BOOL direct);
typedef HFT_PDFObject (*HFT_PDFObject_CloneRef_Proc)(HFT_PDFObject object, HFT_PDFDocument document);
typedef HFT_PDFObject (*HFT_PDFObject_CloneRefInTable_Proc)(HFT_PDFObject object, HFT_PDFObjectTable table);
typedef HFT_PDFObject (*HFT_PDFObject_GetDirect_Proc)(HFT_PDFObject object);
typedef void (*HFT_PDFObject_Release_Proc)(HFT_PDFObject object);
typedef void (*HFT_PDFObject_GetString_Proc)(HFT_PDFObject object, HFT_ByteString* out);
typedef void (*HFT_PDFObject_GetUnicodeText_Proc)(HFT_PDFObject object, HFT_WideString* out);
typedef float (*HFT_PDFObject_GetNumber_Proc)(HFT_PDFObject object);
typedef int32_t (*HFT_PDFObject_GetInteger_Proc)(HFT_PDFObject object);
typedef HFT_PDFDictionary (*HFT_PDFObject_GetDict_Proc)(HFT_PDFObject object);
typedef HFT_PDFArray (*HFT_PDFObject_GetArray_Proc)(HFT_PDFObject object);
typedef void (*HFT_PDFObject_SetString_Proc)(HFT_PDFObject object, const char* text);
typedef void (*HFT_PDFObject_SetUnicodeText_Proc)(HFT_PDFObject object, const char16_t* text, int32_t length);
typedef int32_t (*HFT_PDFObject_GetDirectType_Proc)(HFT_PDFObject object);
typedef int32_t (*HFT_PDFObject_IsModified_Proc)(HFT_PDFObject object);
typedef void (*HFT_PDFObject_SetModified_Proc)(HFT_PDFObject object, int32_t flag);
typedef HFT_PDFObject (*HFT_PDFObject_GetContainer_Proc)(HFT_PDFObject object);
typedef void (*HFT_PDFObject_SetContainer_Proc)(HFT_PDFObject object, HFT_PDFObject container);
typedef HFT_PDFObject (*HFT_PDFObject_ParseFromString_Proc)(const char* text);

/* Category 62, PDFBoolean: 2 entries. */
#define HFT_CATEGORY_PDFBoolean 62
enum HFT_PDFBoolean_Indexes {
  HFT_PDFBoolean_New_Index = 0,
  HFT_PDFBoolean_IsEqual_Index = 1,
  HFT_PDFBoolean_Count = 2
};
typedef HFT_PDFObject (*HFT_PDFBoolean_New_Proc)(KL_BOOL value);
typedef KL_BOOL (*HFT_PDFBoolean_IsEqual_Proc)(HFT_PDFObject boolean, HFT_PDFObject other);

/* Category 63, PDFNumber: 12 entries. */
#define HFT_CATEGORY_PDFNumber 63
enum HFT_PDFNumber_Indexes {
  HFT_PDFNumber_NewInteger_Index = 0,
  HFT_PDFNumber_NewFloat_Index = 1,
  HFT_PDFNumber_NewFromString_Index = 2,
  HFT_PDFNumber_NewFromValue_Index = 3,
  HFT_PDFNumber_IsEqual_Index = 4,
  HFT_PDFNumber_GetString_Index = 5,
  HFT_PDFNumber_SetString_Index = 6,
  HFT_PDFNumber_IsInteger_Index = 7,
  HFT_PDFNumber_GetInteger_Index = 8,
  HFT_PDFNumber_GetNumber_Index = 9,
  HFT_PDFNumber_SetNumber_Index = 10,
  HFT_PDFNumber_GetFloat_Index = 11,
  HFT_PDFNumber_Count = 12
};
typedef HFT_PDFObject (*HFT_PDFNumber_NewInteger_Proc)(int32_t value);
typedef HFT_PDFObject (*HFT_PDFNumber_NewFloat_Proc)(float value);
typedef HFT_PDFObject (*HFT_PDFNumber_NewFromString_Proc)(const char* text);
typedef HFT_PDFObject (*HFT_PDFNumber_NewFromValue_Proc)(KL_BOOL isInteger, const void* value);
typedef KL_BOOL (*HFT_PDFNumber_IsEqual_Proc)(HFT_PDFObject number, HFT_PDFObject other);
typedef void (*HFT_PDFNumber_GetString_Proc)(HFT_PDFObject number, HFT_ByteString* out);
typedef void (*HFT_PDFNumber_SetString_Proc)(HFT_PDFObject number, const char* text);
typedef KL_BOOL (*HFT_PDFNumber_IsInteger_Proc)(HFT_PDFObject number);
typedef int32_t (*HFT_PDFNumber_GetInteger_Proc)(HFT_PDFObject number);
typedef float (*HFT_PDFNumber_GetNumber_Proc)(HFT_PDFObject number);
typedef void (*HFT_PDFNumber_SetNumber_Proc)(HFT_PDFObject number, float value);
typedef float (*HFT_PDFNumber_GetFloat_Proc)(HFT_PDFObject number);

/* Category 64, PDFString: 6 entries. */
#define HFT_CATEGORY_PDFString 64
enum HFT_PDFString_Indexes {
  HFT_PDFString_New_Index = 0,
  HFT_PDFString_NewFromUnicode_Index = 1,
  HFT_PDFString_GetString_Index = 2,
  HFT_PDFString_IsEqual_Index = 3,
  HFT_PDFString_SetHex_Index = 4,
  HFT_PDFString_IsHex_Index = 5,
  HFT_PDFString_Count = 6
};
typedef HFT_PDFObject (*HFT_PDFString_New_Proc)(const char* bytes, KL_BOOL hex);
typedef HFT_PDFObject (*HFT_PDFString_NewFromUnicode_Proc)(const char16_t* text);
typedef void (*HFT_PDFString_GetString_Proc)(HFT_PDFObject string, HFT_ByteString* out);
typedef KL_BOOL (*HFT_PDFString_IsEqual_Proc)(HFT_PDFObject string, HFT_PDFObject other);
typedef void (*HFT_PDFString_SetHex_Proc)(HFT_PDFObject string, KL_BOOL hex);
typedef KL_BOOL (*HFT_PDFString_IsHex_Proc)(HFT_PDFObject string);

/* Category 65, PDFName: 3 entries. */
#define HFT_CATEGORY_PDFName 65
enum HFT_PDFName_Indexes {
  HFT_PDFName_New_Index = 0,
  HFT_PDFName_GetString_Index = 1,
  HFT_PDFName_IsEqual_Index = 2,
  HFT_PDFName_Count = 3
};
typedef HFT_PDFObject (*HFT_PDFName_New_Proc)(const char* name);
typedef void (*HFT_PDFName_GetString_Proc)(HFT_PDFObject name, HFT_ByteString* out);
typedef KL_BOOL (*HFT_PDFName_IsEqual_Proc)(HFT_PDFObject name, HFT_PDFObject other);

/* Category 66, PDFArray: 26 entries. */
#define HFT_CATEGORY_PDFArray 66
enum HFT_PDFArray_Indexes {
  HFT_PDFArray_New_Index = 0,
  HFT_PDFArray_GetCount_Index = 1,
  HFT_PDFArray_GetElement_Index = 2,
  HFT_PDFArray_GetDirectElement_Index = 3,
  HFT_PDFArray_GetMatrix_Index = 4,
  HFT_PDFArray_GetRect_Index = 5,
  HFT_PDFArray_GetString_Index = 6,
  HFT_PDFArray_GetInteger_Index = 7,
  HFT_PDFArray_GetNumber_Index = 8,
  HFT_PDFArray_GetDict_Index = 9,
  HFT_PDFArray_GetStream_Index = 10,
  HFT_PDFArray_GetArray_Index = 11,
  HFT_PDFArray_GetFloat_Index = 12,
  HFT_PDFArray_SetAt_Index = 13,
  HFT_PDFArray_InsertAt_Index = 14,
  HFT_PDFArray_RemoveAt_Index = 15,
  HFT_PDFArray_Add_Index = 16,
  HFT_PDFArray_AddNumber_Index = 17,
  HFT_PDFArray_AddInteger_Index = 18,
  HFT_PDFArray_AddString_Index = 19,
  HFT_PDFArray_AddName_Index = 20,
  HFT_PDFArray_AddReference_Index = 21,
  HFT_PDFArray_AddReferenceInTable_Index = 22,
  HFT_PDFArray_AddReferenceToObject_Index = 23,
  HFT_PDFArray_AddReferenceToObjectInTable_Index = 24,
  HFT_PDFArray_IsEqual_Index = 25,
  HFT_PDFArray_Count = 26
};
typedef HFT_PDFArray (*HFT_PDFArray_New_Proc)(void);
typedef int32_t (*HFT_PDFArray_GetCount_Proc)(HFT_PDFArray array);
typedef HFT_PDFObject (*HFT_PDFArray_GetElement_Proc)(HFT_PDFArray array, int32_t index);
typedef HFT_PDFObject (*HFT_PDFArray_GetDirectElement_Proc)(HFT_PDFArray array, int32_t index);
typedef HFT_Matrix (*HFT_PDFArray_GetMatrix_Proc)(HFT_PDFArray array);
typedef HFT_FloatRect (*HFT_PDFArray_GetRect_Proc)(HFT_PDFArray array);
typedef void (*HFT_PDFArray_GetString_Proc)(HFT_PDFArray array, int32_t index, HFT_ByteString* out);
typedef int32_t (*HFT_PDFArray_GetInteger_Proc)(HFT_PDFArray array, int32_t index);
typedef float (*HFT_PDFArray_GetNumber_Proc)(HFT_PDFArray array, int32_t index);
typedef HFT_PDFDictionary (*HFT_PDFArray_GetDict_Proc)(HFT_PDFArray array, int32_t index);
typedef HFT_PDFStream (*HFT_PDFArray_GetStream_Proc)(HFT_PDFArray array, int32_t index);
typedef HFT_PDFArray (*HFT_PDFArray_GetArray_Proc)(HFT_PDFArray array, int32_t index);
typedef float (*HFT_PDFArray_GetFloat_Proc)(HFT_PDFArray array, int32_t index);
typedef void (*HFT_PDFArray_SetAt_Proc)(HFT_PDFArray array, int32_t index, HFT_PDFObject object);
typedef void (*HFT_PDFArray_InsertAt_Proc)(HFT_PDFArray array, int32_t index, HFT_PDFObject object);
typedef void (*HFT_PDFArray_RemoveAt_Proc)(HFT_PDFArray array, int32_t index);
typedef void (*HFT_PDFArray_Add_Proc)(HFT_PDFArray array, HFT_PDFObject object);
typedef void (*HFT_PDFArray_AddNumber_Proc)(HFT_PDFArray array, float value);
typedef void (*HFT_PDFArray_AddInteger_Proc)(HFT_PDFArray array, int32_t value);
typedef void (*HFT_PDFArray_AddString_Proc)(HFT_PDFArray array, const char* bytes, int32_t length);
typedef void (*HFT_PDFArray_AddName_Proc)(HFT_PDFArray array, const char* name);
typedef void (*HFT_PDFArray_AddReference_Proc)(HFT_PDFArray array, HFT_PDFDocument document, uint32_t objNum);
typedef void (*HFT_PDFArray_AddReferenceInTable_Proc)(HFT_PDFArray array, HFT_PDFObjectTable table, uint32_t objNum);
typedef void (*HFT_PDFArray_AddReferenceToObject_Proc)(HFT_PDFArray array, HFT_PDFDocument document, HFT_PDFObject object);
typedef void (*HFT_PDFArray_AddReferenceToObjectInTable_Proc)(HFT_PDFArray array, HFT_PDFObjectTable table, HFT_PDFObject object);
typedef KL_BOOL (*HFT_PDFArray_IsEqual_Proc)(HFT_PDFArray array, HFT_PDFArray other);

/* Category 67, PDFDictionary: 35 entries. */
#define HFT_CATEGORY_PDFDictionary 67
enum HFT_PDFDictionary_Indexes {
  HFT_PDFDictionary_New_Index = 0,
  HFT_PDFDictionary_GetElement_Index = 1,
  HFT_PDFDictionary_GetDirectElement_Index = 2,
  HFT_PDFDictionary_GetString_Index = 3,
  HFT_PDFDictionary_GetUnicodeText_Index = 4,
  HFT_PDFDictionary_GetInteger_Index = 5,
  HFT_PDFDictionary_GetIntegerDefault_Index = 6,
  HFT_PDFDictionary_GetBoolean_Index = 7,
  HFT_PDFDictionary_GetNumber_Index = 8,
  HFT_PDFDictionary_GetDict_Index = 9,
  HFT_PDFDictionary_GetStream_Index = 10,
  HFT_PDFDictionary_GetArray_Index = 11,
  HFT_PDFDictionary_GetRect_Index = 12,
  HFT_PDFDictionary_GetMatrix_Index = 13,
  HFT_PDFDictionary_GetFloat_Index = 14,
  HFT_PDFDictionary_HasKey_Index = 15,
  HFT_PDFDictionary_GetStartPosition_Index = 16,
  HFT_PDFDictionary_GetNextElement_Index = 17,
  HFT_PDFDictionary_SetAt_Index = 18,
  HFT_PDFDictionary_SetName_Index = 19,
  HFT_PDFDictionary_SetString_Index = 20,
  HFT_PDFDictionary_SetInteger_Index = 21,
  HFT_PDFDictionary_SetNumber_Index = 22,
  HFT_PDFDictionary_SetReference_Index = 23,
  HFT_PDFDictionary_SetReferenceInTable_Index = 24,
  HFT_PDFDictionary_SetReferenceToObject_Index = 25,
  HFT_PDFDictionary_SetReferenceToObjectInTable_Index = 26,
  HFT_PDFDictionary_SetRect_Index = 27,
  HFT_PDFDictionary_SetMatrix_Index = 28,
  HFT_PDFDictionary_SetBoolean_Index = 29,
  HFT_PDFDictionary_RemoveAt_Index = 30,
  HFT_PDFDictionary_ReplaceKey_Index = 31,
  HFT_PDFDictionary_IsEqual_Index = 32,
  HFT_PDFDictionary_GetCount_Index = 33,
  HFT_PDFDictionary_AddValue_Index = 34,
  HFT_PDFDictionary_Count = 35
};
typedef HFT_PDFDictionary (*HFT_PDFDictionary_New_Proc)(void);
typedef HFT_PDFObject (*HFT_PDFDictionary_GetElement_Proc)(HFT_PDFDictionary dict, const char* key);
typedef HFT_PDFObject (*HFT_PDFDictionary_GetDirectElement_Proc)(HFT_PDFDictionary dict, const char* key);
typedef void (*HFT_PDFDictionary_GetString_Proc)(HFT_PDFDictionary dict, const char* key, HFT_ByteString* out);
typedef void (*HFT_PDFDictionary_GetUnicodeText_Proc)(HFT_PDFDictionary dict, const char* key, HFT_WideString* out);
typedef int32_t (*HFT_PDFDictionary_GetInteger_Proc)(HFT_PDFDictionary dict, const char* key);
typedef int32_t (*HFT_PDFDictionary_GetIntegerDefault_Proc)(HFT_PDFDictionary dict, const char* key, int32_t defaultValue);
typedef KL_BOOL (*HFT_PDFDictionary_GetBoolean_Proc)(HFT_PDFDictionary dict, const char* key);
typedef float (*HFT_PDFDictionary_GetNumber_Proc)(HFT_PDFDictionary dict, const char* key);
typedef HFT_PDFDictionary (*HFT_PDFDictionary_GetDict_Proc)(HFT_PDFDictionary dict, const char* key);
typedef HFT_PDFStream (*HFT_PDFDictionary_GetStream_Proc)(HFT_PDFDictionary dict, const char* key);
typedef HFT_PDFArray (*HFT_PDFDictionary_GetArray_Proc)(HFT_PDFDictionary dict, const char* key);
typedef HFT_FloatRect (*HFT_PDFDictionary_GetRect_Proc)(HFT_PDFDictionary dict, const char* key);
typedef HFT_Matrix (*HFT_PDFDictionary_GetMatrix_Proc)(HFT_PDFDictionary dict, const char* key);
typedef float (*HFT_PDFDictionary_GetFloat_Proc)(HFT_PDFDictionary dict, const char* key);
typedef KL_BOOL (*HFT_PDFDictionary_HasKey_Proc)(HFT_PDFDictionary dict, const char* key);
typedef HFT_Position (*HFT_PDFDictionary_GetStartPosition_Proc)(HFT_PDFDictionary dict);
typedef HFT_PDFObject (*HFT_PDFDictionary_GetNextElement_Proc)(HFT_PDFDictionary dict, HFT_Position* position, HFT_ByteString* key);
typedef void (*HFT_PDFDictionary_SetAt_Proc)(HFT_PDFDictionary dict, const char* key, HFT_PDFObject object);
typedef void (*HFT_PDFDictionary_SetName_Proc)(HFT_PDFDictionary dict, const char* key, const char* name);
typedef void (*HFT_PDFDictionary_SetString_Proc)(HFT_PDFDictionary dict, const char* key, HFT_ByteString value);
typedef void (*HFT_PDFDictionary_SetInteger_Proc)(HFT_PDFDictionary dict, const char* key, int32_t value);
typedef void (*HFT_PDFDictionary_SetNumber_Proc)(HFT_PDFDictionary dict, const char* key, float value);
typedef void (*HFT_PDFDictionary_SetReference_Proc)(HFT_PDFDictionary dict, const char* key, HFT_PDFDocument document, uint32_t objNum);
typedef void (*HFT_PDFDictionary_SetReferenceInTable_Proc)(HFT_PDFDictionary dict, const char* key, HFT_PDFObjectTable table, uint32_t objNum);
typedef void (*HFT_PDFDictionary_SetReferenceToObject_Proc)(HFT_PDFDictionary dict, const char* key, HFT_PDFDocument document, HFT_PDFObject object);
typedef void (*HFT_PDFDictionary_SetReferenceToObjectInTable_Proc)(HFT_PDFDictionary dict, const char* key, HFT_PDFObjectTable table, HFT_PDFObject object);
typedef void (*HFT_PDFDictionary_SetRect_Proc)(HFT_PDFDictionary dict, const char* key, HFT_FloatRect rect);
typedef void (*HFT_PDFDictionary_SetMatrix_Proc)(HFT_PDFDictionary dict, const char* key, HFT_Matrix matrix);
typedef void (*HFT_PDFDictionary_SetBoolean_Proc)(HFT_PDFDictionary dict, const char* key, KL_BOOL value);
typedef void (*HFT_PDFDictionary_RemoveAt_Proc)(HFT_PDFDictionary dict, const char* key);
typedef void (*HFT_PDFDictionary_ReplaceKey_Proc)(HFT_PDFDictionary dict, const char* oldKey, const char* newKey);
typedef KL_BOOL (*HFT_PDFDictionary_IsEqual_Proc)(HFT_PDFDictionary dict, HFT_PDFDictionary other);
typedef int32_t (*HFT_PDFDictionary_GetCount_Proc)(HFT_PDFDictionary dict);
typedef void (*HFT_PDFDictionary_AddValue_Proc)(HFT_PDFDictionary dict, const char* key, HFT_PDFObject object);

/* Category 68, PDFStream: 9 entries. */
#define HFT_CATEGORY_PDFStream 68
enum HFT_PDFStream_Indexes {
  HFT_PDFStream_New_Index = 0,
  HFT_PDFStream_Reset_Index = 1,
  HFT_PDFStream_GetDict_Index = 2,
  HFT_PDFStream_SetData_Index = 3,
  HFT_PDFStream_IsEqual_Index = 4,
  HFT_PDFStream_OpenFilter_Index = 5,
  HFT_PDFStream_GetRawSize_Index = 6,
  HFT_PDFStream_ReadRawData_Index = 7,
  HFT_PDFStream_IsMemoryBased_Index = 8,
  HFT_PDFStream_Count = 9
};
typedef HFT_PDFStream (*HFT_PDFStream_New_Proc)(void);
typedef void (*HFT_PDFStream_Reset_Proc)(HFT_PDFStream stream, const void* data, uint32_t size, HFT_PDFDictionary dict);
typedef HFT_PDFDictionary (*HFT_PDFStream_GetDict_Proc)(HFT_PDFStream stream);
typedef void (*HFT_PDFStream_SetData_Proc)(HFT_PDFStream stream, const void* data, uint32_t size, KL_BOOL stillEncoded, KL_BOOL adopt);
typedef KL_BOOL (*HFT_PDFStream_IsEqual_Proc)(HFT_PDFStream stream, HFT_PDFStream other);
typedef HFT_PDFStreamFilter (*HFT_PDFStream_OpenFilter_Proc)(HFT_PDFStream stream, KL_BOOL raw);
typedef uint32_t (*HFT_PDFStream_GetRawSize_Proc)(HFT_PDFStream stream);
typedef KL_BOOL (*HFT_PDFStream_ReadRawData_Proc)(HFT_PDFStream stream, uint32_t offset, void* buffer, uint32_t size);
typedef KL_BOOL (*HFT_PDFStream_IsMemoryBased_Proc)(HFT_PDFStream stream);

/* Category 69, PDFStreamAccessor: 10 entries. */
#define HFT_CATEGORY_PDFStreamAccessor 69
enum HFT_PDFStreamAccessor_Indexes {
  HFT_PDFStreamAccessor_New_Index = 0,
  HFT_PDFStreamAccessor_Destroy_Index = 1,
  HFT_PDFStreamAccessor_LoadAllData_Index = 2,
  HFT_PDFStreamAccessor_GetStream_Index = 3,
  HFT_PDFStreamAccessor_GetDict_Index = 4,
  HFT_PDFStreamAccessor_GetData_Index = 5,
  HFT_PDFStreamAccessor_GetSize_Index = 6,
  HFT_PDFStreamAccessor_DetachData_Index = 7,
  HFT_PDFStreamAccessor_GetImageDecoder_Index = 8,
  HFT_PDFStreamAccessor_GetImageParams_Index = 9,
  HFT_PDFStreamAccessor_Count = 10
};
typedef HFT_PDFStreamAccessor (*HFT_PDFStreamAccessor_New_Proc)(void);
typedef void (*HFT_PDFStreamAccessor_Destroy_Proc)(HFT_PDFStreamAccessor accessor);
typedef void (*HFT_PDFStreamAccessor_LoadAllData_Proc)(HFT_PDFStreamAccessor accessor, HFT_PDFStream stream, KL_BOOL raw, uint32_t estimatedSize, KL_BOOL image);
typedef HFT_PDFStream (*HFT_PDFStreamAccessor_GetStream_Proc)(HFT_PDFStreamAccessor accessor);
typedef HFT_PDFDictionary (*HFT_PDFStreamAccessor_GetDict_Proc)(HFT_PDFStreamAccessor accessor);
typedef const uint8_t* (*HFT_PDFStreamAccessor_GetData_Proc)(HFT_PDFStreamAccessor accessor);
typedef uint32_t (*HFT_PDFStreamAccessor_GetSize_Proc)(HFT_PDFStreamAccessor accessor);
typedef uint8_t* (*HFT_PDFStreamAccessor_DetachData_Proc)(HFT_PDFStreamAccessor accessor);
typedef const char* (*HFT_PDFStreamAccessor_GetImageDecoder_Proc)(HFT_PDFStreamAccessor accessor);
typedef HFT_PDFDictionary (*HFT_PDFStreamAccessor_GetImageParams_Proc)(HFT_PDFStreamAccessor accessor);

/* Category 70, PDFStreamFilter: 4 entries. */
#define HFT_CATEGORY_PDFStreamFilter 70
enum HFT_PDFStreamFilter_Indexes {
  HFT_PDFStreamFilter_Destroy_Index = 0,
  HFT_PDFStreamFilter_ReadBlock_Index = 1,
  HFT_PDFStreamFilter_GetSrcPos_Index = 2,
  HFT_PDFStreamFilter_GetStream_Index = 3,
  HFT_PDFStreamFilter_Count = 4
};
typedef void (*HFT_PDFStreamFilter_Destroy_Proc)(HFT_PDFStreamFilter filter);
typedef int32_t (*HFT_PDFStreamFilter_ReadBlock_Proc)(HFT_PDFStreamFilter filter, void* buffer, int32_t size);
typedef int32_t (*HFT_PDFStreamFilter_GetSrcPos_Proc)(HFT_PDFStreamFilter filter);
typedef HFT_PDFStream (*HFT_PDFStreamFilter_GetStream_Proc)(HFT_PDFStreamFilter filter);

/* Category 71, PDFNull: 1 entries. */
#define HFT_CATEGORY_PDFNull 71
enum HFT_PDFNull_Indexes {
  HFT_PDFNull_New_Index = 0,
  HFT_PDFNull_Count = 1
};
typedef HFT_PDFObject (*HFT_PDFNull_New_Proc)(void);

/* Category 72, PDFReference: 6 entries. */
#define HFT_CATEGORY_PDFReference 72
enum HFT_PDFReference_Indexes {
  HFT_PDFReference_New_Index = 0,
  HFT_PDFReference_NewInTable_Index = 1,
  HFT_PDFReference_GetObjNum_Index = 2,
  HFT_PDFReference_SetRef_Index = 3,
  HFT_PDFReference_SetRefInTable_Index = 4,
  HFT_PDFReference_IsEqual_Index = 5,
  HFT_PDFReference_Count = 6
};
typedef HFT_PDFObject (*HFT_PDFReference_New_Proc)(HFT_PDFDocument document, uint32_t objNum);
typedef HFT_PDFObject (*HFT_PDFReference_NewInTable_Proc)(HFT_PDFObjectTable table, uint32_t objNum);
typedef uint32_t (*HFT_PDFReference_GetObjNum_Proc)(HFT_PDFObject reference);
typedef void (*HFT_PDFReference_SetRef_Proc)(HFT_PDFObject reference, HFT_PDFDocument document, uint32_t objNum);
typedef void (*HFT_PDFReference_SetRefInTable_Proc)(HFT_PDFObject reference, HFT_PDFObjectTable table, uint32_t objNum);
typedef KL_BOOL (*HFT_PDFReference_IsEqual_Proc)(HFT_PDFObject reference, HFT_PDFObject other);

/* Category 123, Base64Encoder: 6 entries. */
#define HFT_CATEGORY_Base64Encoder 123
enum HFT_Base64Encoder_Indexes {
  HFT_Base64Encoder_New_Index = 0,
  HFT_Base64Encoder_Release_Index = 1,
  HFT_Base64Encoder_SetMapFunction_Index = 2,
  HFT_Base64Encoder_Encode_Index = 3,
  HFT_Base64Encoder_EncodeToWide_Index = 4,
  HFT_Base64Encoder_EncodeToBytes_Index = 5,
  HFT_Base64Encoder_Count = 6
};
typedef HFT_Base64Encoder (*HFT_Base64Encoder_New_Proc)(char16_t padding);
typedef void (*HFT_Base64Encoder_Release_Proc)(HFT_Base64Encoder encoder);
typedef void (*HFT_Base64Encoder_SetMapFunction_Proc)(HFT_Base64Encoder encoder, const HFT_Base64EncodeMapProc* map);
typedef int32_t (*HFT_Base64Encoder_Encode_Proc)(HFT_Base64Encoder encoder, const uint8_t* data, int32_t length, char16_t* dest);
typedef int32_t (*HFT_Base64Encoder_EncodeToWide_Proc)(HFT_Base64Encoder encoder, HFT_ByteString source, HFT_WideString* out);
typedef int32_t (*HFT_Base64Encoder_EncodeToBytes_Proc)(HFT_Base64Encoder encoder, HFT_ByteString source, HFT_ByteString* out);

/* Category 124, Base64Decoder: 6 entries. */
#define HFT_CATEGORY_Base64Decoder 124
enum HFT_Base64Decoder_Indexes {
  HFT_Base64Decoder_New_Index = 0,
  HFT_Base64Decoder_Release_Index = 1,
  HFT_Base64Decoder_SetMapFunction_Index = 2,
  HFT_Base64Decoder_Decode_Index = 3,
  HFT_Base64Decoder_DecodeWide_Index = 4,
  HFT_Base64Decoder_DecodeBytes_Index = 5,
  HFT_Base64Decoder_Count = 6
};
typedef HFT_Base64Decoder (*HFT_Base64Decoder_New_Proc)(char16_t padding);
typedef void (*HFT_Base64Decoder_Release_Proc)(HFT_Base64Decoder decoder);
typedef void (*HFT_Base64Decoder_SetMapFunction_Proc)(HFT_Base64Decoder decoder, HFT_Base64DecodeMapProc map);
typedef int32_t (*HFT_Base64Decoder_Decode_Proc)(HFT_Base64Decoder decoder, const char16_t* text, int32_t length, uint8_t* dest);
typedef int32_t (*HFT_Base64Decoder_DecodeWide_Proc)(HFT_Base64Decoder decoder, HFT_WideString source, HFT_ByteString* out);
typedef int32_t (*HFT_Base64Decoder_DecodeBytes_Proc)(HFT_Base64Decoder decoder, HFT_ByteString source, HFT_ByteString* out);

/* Category 125, FileWrite: 2 entries. */
#define HFT_CATEGORY_FileWrite 125
enum HFT_FileWrite_Indexes {
  HFT_FileWrite_New_Index = 0,
  HFT_FileWrite_Release_Index = 1,
  HFT_FileWrite_Count = 2
};
typedef HFT_FileWrite (*HFT_FileWrite_New_Proc)(const HFT_FileWriteRecord* record);
typedef void (*HFT_FileWrite_Release_Proc)(HFT_FileWrite file);

/* Category 126, XMLElement: 41 entries. */
#define HFT_CATEGORY_XMLElement 126
enum HFT_XMLElement_Indexes {
  HFT_XMLElement_Parse_Index = 0,
  HFT_XMLElement_ParseFile_Index = 1,
  HFT_XMLElement_NewNS_Index = 2,
  HFT_XMLElement_NewQualified_Index = 3,
  HFT_XMLElement_New_Index = 4,
  HFT_XMLElement_Release_Index = 5,
  HFT_XMLElement_GetTagName_Index = 6,
  HFT_XMLElement_GetNamespace_Index = 7,
  HFT_XMLElement_GetNamespaceURI_Index = 8,
  HFT_XMLElement_GetParent_Index = 9,
  HFT_XMLElement_CountAttrs_Index = 10,
  HFT_XMLElement_GetAttrByIndex_Index = 11,
  HFT_XMLElement_HasAttr_Index = 12,
  HFT_XMLElement_GetAttrValue_Index = 13,
  HFT_XMLElement_GetAttrValueNS_Index = 14,
  HFT_XMLElement_GetAttrInteger_Index = 15,
  HFT_XMLElement_GetAttrIntegerNS_Index = 16,
  HFT_XMLElement_GetAttrFloat_Index = 17,
  HFT_XMLElement_GetAttrFloatNS_Index = 18,
  HFT_XMLElement_CountChildren_Index = 19,
  HFT_XMLElement_GetChildType_Index = 20,
  HFT_XMLElement_GetContent_Index = 21,
  HFT_XMLElement_GetElement_Index = 22,
  HFT_XMLElement_GetElementByTag_Index = 23,
  HFT_XMLElement_GetElementByTagIndex_Index = 24,
  HFT_XMLElement_CountElements_Index = 25,
  HFT_XMLElement_FindElement_Index = 26,
  HFT_XMLElement_SetTagNS_Index = 27,
  HFT_XMLElement_SetTag_Index = 28,
  HFT_XMLElement_SetAttrValue_Index = 29,
  HFT_XMLElement_SetAttrInteger_Index = 30,
  HFT_XMLElement_SetAttrFloat_Index = 31,
  HFT_XMLElement_RemoveAttr_Index = 32,
  HFT_XMLElement_AddChildElement_Index = 33,
  HFT_XMLElement_AddChildContent_Index = 34,
  HFT_XMLElement_InsertChildElement_Index = 35,
  HFT_XMLElement_InsertChildContent_Index = 36,
  HFT_XMLElement_Empty_Index = 37,
  HFT_XMLElement_RemoveChild_Index = 38,
  HFT_XMLElement_OutputStream_Index = 39,
  HFT_XMLElement_OutputStreamToFile_Index = 40,
  HFT_XMLElement_Count = 41
};
typedef HFT_XMLElement (*HFT_XMLElement_Parse_Proc)(const void* data, uint32_t size, KL_BOOL keepWhitespace, uint32_t* parsedSize);
typedef HFT_XMLElement (*HFT_XMLElement_ParseFile_Proc)(HFT_FileRead file, KL_BOOL keepWhitespace, uint32_t* parsedSize);
typedef HFT_XMLElement (*HFT_XMLElement_NewNS_Proc)(const char* prefix, const char* tag);
typedef HFT_XMLElement (*HFT_XMLElement_NewQualified_Proc)(const char* qualifiedTag);
typedef HFT_XMLElement (*HFT_XMLElement_New_Proc)(void);
typedef void (*HFT_XMLElement_Release_Proc)(HFT_XMLElement element);
typedef void (*HFT_XMLElement_GetTagName_Proc)(HFT_XMLElement element, KL_BOOL qualified, HFT_ByteString* out);
typedef void (*HFT_XMLElement_GetNamespace_Proc)(HFT_XMLElement element, KL_BOOL qualified, HFT_ByteString* out);
typedef void (*HFT_XMLElement_GetNamespaceURI_Proc)(HFT_XMLElement element, const char* prefix, HFT_ByteString* out);
typedef HFT_XMLElement (*HFT_XMLElement_GetParent_Proc)(HFT_XMLElement element);
typedef int32_t (*HFT_XMLElement_CountAttrs_Proc)(HFT_XMLElement element);
typedef void (*HFT_XMLElement_GetAttrByIndex_Proc)(HFT_XMLElement element, int32_t index, HFT_ByteString* space, HFT_ByteString* name, HFT_WideString* value);
typedef KL_BOOL (*HFT_XMLElement_HasAttr_Proc)(HFT_XMLElement element, const char* qualifiedName);
typedef KL_BOOL (*HFT_XMLElement_GetAttrValue_Proc)(HFT_XMLElement element, const char* qualifiedName, HFT_WideString* out);
typedef KL_BOOL (*HFT_XMLElement_GetAttrValueNS_Proc)(HFT_XMLElement element, const char* space, const char* name, HFT_WideString* out);
typedef KL_BOOL (*HFT_XMLElement_GetAttrInteger_Proc)(HFT_XMLElement element, const char* qualifiedName, int32_t* value);
typedef KL_BOOL (*HFT_XMLElement_GetAttrIntegerNS_Proc)(HFT_XMLElement element, const char* space, const char* name, int32_t* value);
typedef KL_BOOL (*HFT_XMLElement_GetAttrFloat_Proc)(HFT_XMLElement element, const char* qualifiedName, float* value);
typedef KL_BOOL (*HFT_XMLElement_GetAttrFloatNS_Proc)(HFT_XMLElement element, const char* space, const char* name, float* value);
typedef int32_t (*HFT_XMLElement_CountChildren_Proc)(HFT_XMLElement element);
typedef int32_t (*HFT_XMLElement_GetChildType_Proc)(HFT_XMLElement element, int32_t index);
typedef void (*HFT_XMLElement_GetContent_Proc)(HFT_XMLElement element, int32_t index, HFT_WideString* out);
typedef HFT_XMLElement (*HFT_XMLElement_GetElement_Proc)(HFT_XMLElement element, int32_t index);
typedef HFT_XMLElement (*HFT_XMLElement_GetElementByTag_Proc)(HFT_XMLElement element, const char* space, const char* tag);
typedef HFT_XMLElement (*HFT_XMLElement_GetElementByTagIndex_Proc)(HFT_XMLElement element, const char* space, const char* tag, int32_t index);
typedef int32_t (*HFT_XMLElement_CountElements_Proc)(HFT_XMLElement element, const char* space, const char* tag);
typedef int32_t (*HFT_XMLElement_FindElement_Proc)(HFT_XMLElement element, HFT_XMLElement child);
typedef void (*HFT_XMLElement_SetTagNS_Proc)(HFT_XMLElement element, const char* prefix, const char* tag);
typedef void (*HFT_XMLElement_SetTag_Proc)(HFT_XMLElement element, const char* qualifiedTag);
typedef void (*HFT_XMLElement_SetAttrValue_Proc)(HFT_XMLElement element, const char* qualifiedName, HFT_WideString value);
typedef void (*HFT_XMLElement_SetAttrInteger_Proc)(HFT_XMLElement element, const char* qualifiedName, int32_t value);
typedef void (*HFT_XMLElement_SetAttrFloat_Proc)(HFT_XMLElement element, const char* qualifiedName, float value);
typedef void (*HFT_XMLElement_RemoveAttr_Proc)(HFT_XMLElement element, const char* qualifiedName);
typedef void (*HFT_XMLElement_AddChildElement_Proc)(HFT_XMLElement element, HFT_XMLElement child);
typedef void (*HFT_XMLElement_AddChildContent_Proc)(HFT_XMLElement element, HFT_WideString text, KL_BOOL cdata);
typedef void (*HFT_XMLElement_InsertChildElement_Proc)(HFT_XMLElement element, int32_t index, HFT_XMLElement child);
typedef void (*HFT_XMLElement_InsertChildContent_Proc)(HFT_XMLElement element, int32_t index, HFT_WideString text, KL_BOOL cdata);
typedef void (*HFT_XMLElement_Empty_Proc)(HFT_XMLElement element);
typedef void (*HFT_XMLElement_RemoveChild_Proc)(HFT_XMLElement element, int32_t index);
typedef void (*HFT_XMLElement_OutputStream_Proc)(HFT_XMLElement element, HFT_ByteString* out);
typedef void (*HFT_XMLElement_OutputStreamToFile_Proc)(HFT_XMLElement element, HFT_FileWrite file);
/* clang-format on */
/* END Host function table entries */

#ifdef __cplusplus
}
#endif

#endif /* APP_HFT_READER_PLUGIN_ABI_H_ */
