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

/* Application events (20/21). Each callback is named after the event it
 * receives; the shutdown callback is the last one a listener gets. The
 * view-mode callback alone receives no user data. */
typedef struct Reader_PluginAppEventRecord {
  uint32_t size;
  void* user_data;
  Reader_PluginVoidProc on_ui_language_changed;
  Reader_PluginValueProc on_activate_app;
  Reader_PluginVoidProc on_app_shutdown;
  /* The missing add-on's name, zero-terminated. */
  void (*on_add_on_missing)(void* user_data, const char* name);
  /* The previous and the new tool. */
  void (*on_current_tool_changed)(void* user_data, void* previous, void* current);
  Reader_PluginVoidProc on_before_show_main_window;
  Reader_PluginVoidProc on_enter_full_screen;
  Reader_PluginVoidProc on_exit_full_screen;
  Reader_PluginVoidProc on_reset_toolbars;
  Reader_PluginVoidProc on_startup_done;
  /* The path of the file being opened, zero-terminated UTF-16. */
  void (*on_opening_file)(void* user_data, const uint16_t* path);
  void (*on_view_mode_changed)(intptr_t text_view_mode);
} Reader_PluginAppEventRecord;

/* An undo step (20/37): undone and redone by the document's undo manager,
 * which drops it without telling the plug-in. */
typedef struct Reader_PluginUndoRecord {
  uint32_t size;
  void* user_data;
  Reader_PluginVoidProc undo;
  Reader_PluginVoidProc redo;
} Reader_PluginUndoRecord;

/* A page of the task pane (20/63). Texts are zero-terminated: the name in
 * bytes, the others UTF-16; the host copies them. create_window receives
 * the parent window and answers the page's window (the plug-in's). */
typedef struct Reader_PluginTaskPaneRecord {
  uint32_t size;
  void* user_data;
  const char* (*get_name)(void* user_data);
  const uint16_t* (*get_caption)(void* user_data);
  const uint16_t* (*get_title)(void* user_data);
  const uint16_t* (*get_tooltip)(void* user_data);
  void* (*create_window)(void* user_data, void* parent);
  int32_t (*query1)(void* user_data);
  int32_t (*query2)(void* user_data);
  /* The page is about to show in the pane window. */
  intptr_t (*on_notify)(void* user_data, void* pane);
  Reader_PluginVoidProc release;
} Reader_PluginTaskPaneRecord;

/* Owner drawing of a menu's entries (28/10). No user data: each callback
 * receives the entry's command identifier first. */
typedef struct Reader_PluginMenuDrawRecord {
  uint32_t size;
  void (*measure)(int32_t command_id, int32_t* width, int32_t* height);
  /* The entry's rectangle as left, top, right, bottom. */
  int32_t (*draw)(int32_t command_id, void* dc, int32_t left, int32_t top, int32_t right,
                  int32_t bottom);
  void (*notify)(int32_t command_id);
} Reader_PluginMenuDrawRecord;

/* An extended handler (20/60): what each value means is the holder's. The
 * host answers 1 for an unset x2 and 0 for the others; x5 answers a
 * zero-terminated text the host copies, and both x5 and x6 fill six
 * 32-bit values. */
typedef struct Reader_PluginExtendedRecord {
  uint32_t size;
  void* user_data;
  intptr_t (*x1)(void* user_data, intptr_t value);
  intptr_t (*x2)(void* user_data, intptr_t v1, intptr_t v2, intptr_t v3, intptr_t v4, intptr_t v5,
                 intptr_t v6, intptr_t v7, intptr_t v8, intptr_t v9, intptr_t v10, intptr_t v11,
                 intptr_t v12, intptr_t v13);
  intptr_t (*x3)(void* user_data, intptr_t value1, intptr_t value2);
  intptr_t (*x4)(void* user_data, intptr_t value1, intptr_t value2);
  const char* (*x5)(void* user_data, intptr_t v1, intptr_t v2, intptr_t v3, intptr_t v4,
                    intptr_t v5, intptr_t v6, intptr_t v7, intptr_t v8, intptr_t v9, intptr_t v10,
                    intptr_t v11, intptr_t v12, int32_t* out);
  intptr_t (*x6)(void* user_data, intptr_t v1, intptr_t v2, intptr_t v3, intptr_t v4, intptr_t v5,
                 intptr_t v6, intptr_t v7, intptr_t v8, intptr_t v9, intptr_t v10, int32_t* out);
} Reader_PluginExtendedRecord;

/* A listener (20/74), owned by the application's listener holder. */
typedef struct Reader_PluginListenerRecord {
  uint32_t size;
  void* user_data;
  Reader_PluginVoidProc y1;
  Reader_PluginVoidProc y2;
  Reader_PluginValueProc y3;
  Reader_PluginVoidProc y4;
  Reader_PluginVoidProc y5;
  int32_t (*y6)(void* user_data);
  Reader_PluginVoidProc y7;
  Reader_PluginValueProc y8;
  int32_t (*y9)(void* user_data, intptr_t value);
} Reader_PluginListenerRecord;

/* A plug-in view's close question (20/57): non-zero lets the view close. */
typedef struct Reader_PluginViewRecord {
  uint32_t size;
  void* user_data;
  int32_t (*on_close)(void* user_data, void* view_window);
} Reader_PluginViewRecord;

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
typedef struct HFT_BitmapRec* HFT_Bitmap;
typedef struct HFT_RC4Context {
  int32_t i;
  int32_t j;
  int32_t table[256];
} HFT_RC4Context;
typedef struct HFT_SHA256Context {
  uint32_t lengthLow;
  uint32_t lengthHigh;
  uint32_t state[8];
  uint8_t block[64];
} HFT_SHA256Context;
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
typedef struct HFT_PDFPageRec* HFT_PDFPage;
typedef struct HFT_PDFFormXObjectRec* HFT_PDFFormXObject;
typedef struct HFT_PDFParseOptionsRec* HFT_PDFParseOptions;
typedef struct HFT_PDFPageObjectRec* HFT_PDFPageObject;
typedef struct HFT_PDFPathRec* HFT_PDFPath;
typedef struct HFT_PDFClipPathRec* HFT_PDFClipPath;
typedef struct HFT_PDFColorStateRec* HFT_PDFColorState;
typedef struct HFT_PDFTextStateRec* HFT_PDFTextState;
typedef struct HFT_PDFGeneralStateRec* HFT_PDFGeneralState;
typedef struct HFT_PDFGraphStateRec* HFT_PDFGraphState;
typedef struct HFT_PDFColorRec* HFT_PDFColor;
typedef struct HFT_PDFAllStatesRec* HFT_PDFAllStates;
typedef struct HFT_PDFType3CharRec* HFT_PDFType3Char;
typedef struct HFT_PDFPageRenderCacheRec* HFT_PDFPageRenderCache;
typedef struct HFT_PDFContentMarkRec* HFT_PDFContentMark;
typedef struct HFT_PDFContentMarkItemRec* HFT_PDFContentMarkItem;
typedef struct HFT_PathPoint {
  float x, y;
  int32_t flag;
} HFT_PathPoint;
typedef struct HFT_CharInfo {
  uint32_t code;
  float x, y;
} HFT_CharInfo;
typedef struct HFT_PDFParseContext {
  uint32_t flags;
  int32_t dictStart, dictEnd, dataStart, dataEnd;
} HFT_PDFParseContext;
typedef struct HFT_RenderOptionsRec* HFT_RenderOptions;
typedef struct HFT_OCContextRec* HFT_OCContext;
typedef struct HFT_RenderContextRec* HFT_RenderContext;
typedef struct HFT_RenderLayerRec* HFT_RenderLayer;
typedef struct HFT_BackgroundPainterRec* HFT_BackgroundPainter;
typedef struct HFT_ProgressiveRendererRec* HFT_ProgressiveRenderer;
typedef struct HFT_RenderDeviceRec* HFT_RenderDevice;
typedef void* HFT_HDC;
typedef struct HFT_OCContextRecord {
  int32_t size;
  KL_BOOL (*IsVisible)(HFT_PDFDictionary group);
  void* reserved;
} HFT_OCContextRecord;
typedef struct HFT_BackgroundPainterRecord {
  int32_t size;
  void (*Paint)(HFT_RenderDevice device, float a, float b, float c, float d, float e, float f);
} HFT_BackgroundPainterRecord;
typedef struct HFT_SubstFontRec* HFT_SubstFont;
typedef struct HFT_FontFaceRec* HFT_FontFace;
typedef struct HFT_PDFFunctionRec* HFT_PDFFunction;
typedef struct HFT_MeshStreamRec* HFT_MeshStream;
typedef struct HFT_MeshVertex {
  float x, y, r, g, b;
} HFT_MeshVertex;
typedef struct HFT_ObjectArchiveWriterRec* HFT_ObjectArchiveWriter;
typedef struct HFT_ObjectArchiveReaderRec* HFT_ObjectArchiveReader;
typedef struct HFT_PageArchiveWriterRec* HFT_PageArchiveWriter;
typedef struct HFT_PageArchiveReaderRec* HFT_PageArchiveReader;
typedef struct HFT_PageTextFindRec* HFT_PageTextFind;
typedef struct HFT_TextPageRec* HFT_TextPage;
typedef struct HFT_TextPageFindRec* HFT_TextPageFind;
typedef struct HFT_LinkExtractRec* HFT_LinkExtract;
typedef struct HFT_TextCharInfo {
  uint16_t unicode;
  uint16_t reserved;
  int32_t kind;
  float fontSize;
  float originX, originY;
  float box[4];
  uint32_t textObject;
  float matrix[6];
} HFT_TextCharInfo;
typedef struct HFT_PDFNameTreeRec* HFT_PDFNameTree;
typedef struct HFT_PDFBookmarkRec* HFT_PDFBookmark;
typedef struct HFT_PDFDestRec* HFT_PDFDest;
typedef struct HFT_PDFLinkRec* HFT_PDFLink;
typedef struct HFT_PDFOCContextRec* HFT_PDFOCContext;
typedef struct HFT_PDFOCGroupRec* HFT_PDFOCGroup;
typedef struct HFT_PDFOCGroupSetRec* HFT_PDFOCGroupSet;
typedef struct HFT_PDFOCNotifyRec* HFT_PDFOCNotify;
typedef struct HFT_PDFOCPropertiesRec* HFT_PDFOCProperties;
typedef struct HFT_PDFActionRec* HFT_PDFAction;
typedef struct HFT_PDFWinLaunchParamsRec* HFT_PDFWinLaunchParams;
typedef struct HFT_PDFActionFieldsRec* HFT_PDFActionFields;
typedef struct HFT_PDFAdditionalActionRec* HFT_PDFAdditionalAction;
typedef struct HFT_PDFDocJSActionsRec* HFT_PDFDocJSActions;
typedef struct HFT_PDFFileSpecRec* HFT_PDFFileSpec;
typedef struct HFT_PDFMediaPlayerRec* HFT_PDFMediaPlayer;
typedef struct HFT_PDFRenditionRec* HFT_PDFRendition;
typedef void (*HFT_PDFOCNotifyProc)(HFT_PDFDocument document, HFT_PDFOCGroup group, KL_BOOL visible);
typedef struct HFT_PDFAnnotationRec* HFT_PDFAnnotation;
typedef struct HFT_PDFAnnotListRec* HFT_PDFAnnotList;
typedef struct HFT_PDFDefaultAppearanceRec* HFT_PDFDefaultAppearance;
typedef struct HFT_PDFIconFitRec* HFT_PDFIconFit;
typedef struct HFT_PDFInteractiveFormRec* HFT_PDFInteractiveForm;
typedef struct HFT_PDFFormFieldRec* HFT_PDFFormField;
typedef struct HFT_PDFFormControlRec* HFT_PDFFormControl;
typedef struct HFT_PDFFormNotifyRec* HFT_PDFFormNotify;
typedef struct HFT_FormNotifyRecord {
  int32_t size;
  void* clientData;
  int32_t (*BeforeValueChange)(void* clientData, HFT_PDFFormField field, HFT_WideString value);
  int32_t (*AfterValueChange)(void* clientData, HFT_PDFFormField field);
  int32_t (*BeforeSelectionChange)(void* clientData, HFT_PDFFormField field, HFT_WideString value);
  int32_t (*AfterSelectionChange)(void* clientData, HFT_PDFFormField field);
  int32_t (*AfterCheckedStatusChange)(void* clientData, HFT_PDFFormField field, const uint8_t* status, int32_t count);
  int32_t (*BeforeFormReset)(void* clientData, HFT_PDFInteractiveForm form);
  int32_t (*AfterFormReset)(void* clientData, HFT_PDFInteractiveForm form);
  int32_t (*BeforeFormImportData)(void* clientData, HFT_PDFInteractiveForm form);
  int32_t (*AfterFormImportData)(void* clientData, HFT_PDFInteractiveForm form);
} HFT_FormNotifyRecord;
typedef struct HFT_PDFFileWriterRec* HFT_PDFFileWriter;
typedef struct HFT_PDFWrapperWriterRec* HFT_PDFWrapperWriter;
typedef struct HFT_ObjectCipherRecord {
  int32_t size;
  void* clientData;
  void* (*Setup)(void* clientData, HFT_PDFDictionary encryptDict, void* handlerContext);
  uint32_t (*PlainSizeBound)(void* clientData, void* context, uint32_t size);
  void* (*BeginDecrypt)(void* clientData, void* context, uint32_t objnum, uint32_t generation);
  KL_BOOL (*DecryptChunk)(void* clientData, void* decryptContext, const uint8_t* data, uint32_t size, HFT_BinaryBuf out);
  KL_BOOL (*EndDecrypt)(void* clientData, void* decryptContext, HFT_BinaryBuf out);
  uint32_t (*CipherSizeBound)(void* clientData, void* context, uint32_t objnum, uint32_t generation, const uint8_t* data, uint32_t size);
  KL_BOOL (*Encrypt)(void* clientData, void* context, uint32_t objnum, uint32_t generation, const uint8_t* data, uint32_t size, uint8_t* out, uint32_t* outSize);
  void (*Close)(void* clientData, void* context);
} HFT_ObjectCipherRecord;
typedef struct HFT_SecurityHandlerRecord {
  int32_t size;
  void* clientData;
  void* (*Open)(void* clientData, const char* password, HFT_PDFDictionary encryptDict, HFT_PDFDocument document);
  int32_t (*GetLastError)(void* clientData);
  uint32_t (*GetPermissions)(void* clientData, void* context);
  KL_BOOL (*IsOwner)(void* clientData, void* context);
  KL_BOOL (*GetCipherParams)(void* clientData, void* context, int32_t* cipher, const uint8_t** key, int32_t* keyLength);
  void* reserved;
  void (*Close)(void* clientData, void* context);
  void* (*GetCipher)(void* clientData, void* context, int32_t* kind);
} HFT_SecurityHandlerRecord;
typedef struct HFT_ToolRec* HFT_Tool;
typedef struct HFT_ToolbarRec* HFT_Toolbar;
typedef struct HFT_MenuBarRec* HFT_MenuBar;
typedef struct HFT_ReaderDocumentRec* HFT_ReaderDocument;
typedef struct HFT_Point32 {
  int32_t x, y;
} HFT_Point32;
typedef void (*HFT_NamedCallback)(void* user, void* value);
typedef double (*HFT_TitleLookup)(const char16_t* documentPath, char16_t* buffer, intptr_t capacity);
typedef struct HFT_LocalizationRec* HFT_Localization;
typedef struct HFT_ProgressRec* HFT_Progress;
typedef struct HFT_MessageBarRec* HFT_MessageBar;
typedef struct HFT_MessageBoxCheck {
  const char16_t* text;
  uint32_t flags;
  int32_t state;
} HFT_MessageBoxCheck;
typedef struct HFT_ToolButtonRec* HFT_ToolButton;
typedef struct HFT_MenuRec* HFT_Menu;
typedef int32_t (*HFT_ToolButtonEnableProc)(void* clientData);
typedef void (*HFT_ToolButtonExecuteProc)(void* clientData);
typedef struct HFT_MenuItemRec* HFT_MenuItem;
typedef int32_t (*HFT_MenuItemProc)(void* userData);
typedef struct HFT_MenuItemRecord {
  int32_t size;
  const char* name;
  const char16_t* title;
  int32_t value;
  KL_BOOL separator;
  HFT_Menu subMenu;
} HFT_MenuItemRecord;
typedef struct HFT_DocViewRec* HFT_DocView;
typedef struct HFT_PageViewRec* HFT_PageView;
typedef struct HFT_TextSelectionRec* HFT_TextSelection;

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

/* Category 1, Matrix: 16 entries. */
#define HFT_CATEGORY_Matrix 1
enum HFT_Matrix_Indexes {
  HFT_Matrix_IsScaled_Index = 0,
  HFT_Matrix_Is90Rotated_Index = 1,
  HFT_Matrix_GetReverse_Index = 2,
  HFT_Matrix_TransformPoint_Index = 3,
  HFT_Matrix_TransformRect_Index = 4,
  HFT_Matrix_Concat_Index = 5,
  HFT_Matrix_Translate_Index = 6,
  HFT_Matrix_TranslateInt_Index = 7,
  HFT_Matrix_Scale_Index = 8,
  HFT_Matrix_ConcatInverse_Index = 9,
  HFT_Matrix_MatchRect_Index = 10,
  HFT_Matrix_GetUnitRect_Index = 11,
  HFT_Matrix_GetUnitArea_Index = 12,
  HFT_Matrix_GetXUnit_Index = 13,
  HFT_Matrix_GetYUnit_Index = 14,
  HFT_Matrix_TransformDistance_Index = 15,
  HFT_Matrix_Count = 16
};
typedef KL_BOOL (*HFT_Matrix_IsScaled_Proc)(HFT_Matrix matrix);
typedef KL_BOOL (*HFT_Matrix_Is90Rotated_Proc)(HFT_Matrix matrix);
typedef HFT_Matrix (*HFT_Matrix_GetReverse_Proc)(HFT_Matrix matrix);
typedef void (*HFT_Matrix_TransformPoint_Proc)(HFT_Matrix matrix, float x, float y, float* outX, float* outY);
typedef HFT_FloatRect (*HFT_Matrix_TransformRect_Proc)(HFT_Matrix matrix, HFT_FloatRect rect);
typedef HFT_Matrix (*HFT_Matrix_Concat_Proc)(HFT_Matrix m1, HFT_Matrix m2);
typedef HFT_Matrix (*HFT_Matrix_Translate_Proc)(HFT_Matrix matrix, float x, float y);
typedef HFT_Matrix (*HFT_Matrix_TranslateInt_Proc)(HFT_Matrix matrix, int32_t x, int32_t y);
typedef HFT_Matrix (*HFT_Matrix_Scale_Proc)(HFT_Matrix matrix, float sx, float sy);
typedef HFT_Matrix (*HFT_Matrix_ConcatInverse_Proc)(HFT_Matrix m1, HFT_Matrix m2);
typedef HFT_Matrix (*HFT_Matrix_MatchRect_Proc)(HFT_FloatRect dest, HFT_FloatRect src);
typedef HFT_FloatRect (*HFT_Matrix_GetUnitRect_Proc)(HFT_Matrix matrix);
typedef float (*HFT_Matrix_GetUnitArea_Proc)(HFT_Matrix matrix);
typedef float (*HFT_Matrix_GetXUnit_Proc)(HFT_Matrix matrix);
typedef float (*HFT_Matrix_GetYUnit_Proc)(HFT_Matrix matrix);
typedef float (*HFT_Matrix_TransformDistance_Proc)(HFT_Matrix matrix, float distance);

/* Category 2, Bitmap: 43 entries. */
#define HFT_CATEGORY_Bitmap 2
enum HFT_Bitmap_Indexes {
  HFT_Bitmap_New_Index = 0,
  HFT_Bitmap_Create_Index = 1,
  HFT_Bitmap_Release_Index = 2,
  HFT_Bitmap_GetWidth_Index = 3,
  HFT_Bitmap_GetHeight_Index = 4,
  HFT_Bitmap_GetFormat_Index = 5,
  HFT_Bitmap_GetPitch_Index = 6,
  HFT_Bitmap_GetPalette_Index = 7,
  HFT_Bitmap_GetBuffer_Index = 8,
  HFT_Bitmap_GetScanline_Index = 9,
  HFT_Bitmap_DownSampleScanline_Index = 10,
  HFT_Bitmap_TakeOver_Index = 11,
  HFT_Bitmap_ConvertFormat_Index = 12,
  HFT_Bitmap_Clear_Index = 13,
  HFT_Bitmap_GetPixel_Index = 14,
  HFT_Bitmap_SetPixel_Index = 15,
  HFT_Bitmap_LoadChannel_Index = 16,
  HFT_Bitmap_FillChannel_Index = 17,
  HFT_Bitmap_MultiplyAlpha_Index = 18,
  HFT_Bitmap_MultiplyAlphaByMask_Index = 19,
  HFT_Bitmap_TransferBitmap_Index = 20,
  HFT_Bitmap_CompositeMask_Index = 21,
  HFT_Bitmap_CompositeBitmap_Index = 22,
  HFT_Bitmap_CompositeRect_Index = 23,
  HFT_Bitmap_GammaAdjust_Index = 24,
  HFT_Bitmap_ConvertColorScale_Index = 25,
  HFT_Bitmap_DitherFS_Index = 26,
  HFT_Bitmap_GetBPP_Index = 27,
  HFT_Bitmap_IsAlphaMask_Index = 28,
  HFT_Bitmap_HasAlpha_Index = 29,
  HFT_Bitmap_IsOpaque_Index = 30,
  HFT_Bitmap_GetPaletteSize_Index = 31,
  HFT_Bitmap_GetPaletteArgb_Index = 32,
  HFT_Bitmap_SetPaletteEntry_Index = 33,
  HFT_Bitmap_Clone_Index = 34,
  HFT_Bitmap_CloneConvert_Index = 35,
  HFT_Bitmap_CloneAlphaMask_Index = 36,
  HFT_Bitmap_StretchTo_Index = 37,
  HFT_Bitmap_TransformTo_Index = 38,
  HFT_Bitmap_SwapXY_Index = 39,
  HFT_Bitmap_FlipImage_Index = 40,
  HFT_Bitmap_LoadFromFile_Index = 41,
  HFT_Bitmap_LoadFromStream_Index = 42,
  HFT_Bitmap_Count = 43
};
typedef HFT_Bitmap (*HFT_Bitmap_New_Proc)(void);
typedef KL_BOOL (*HFT_Bitmap_Create_Proc)(HFT_Bitmap bitmap, int32_t width, int32_t height, int32_t format, uint8_t* buffer, int32_t pitch);
typedef void (*HFT_Bitmap_Release_Proc)(HFT_Bitmap bitmap);
typedef int32_t (*HFT_Bitmap_GetWidth_Proc)(HFT_Bitmap bitmap);
typedef int32_t (*HFT_Bitmap_GetHeight_Proc)(HFT_Bitmap bitmap);
typedef int32_t (*HFT_Bitmap_GetFormat_Proc)(HFT_Bitmap bitmap);
typedef int32_t (*HFT_Bitmap_GetPitch_Proc)(HFT_Bitmap bitmap);
typedef const uint32_t* (*HFT_Bitmap_GetPalette_Proc)(HFT_Bitmap bitmap);
typedef uint8_t* (*HFT_Bitmap_GetBuffer_Proc)(HFT_Bitmap bitmap);
typedef const uint8_t* (*HFT_Bitmap_GetScanline_Proc)(HFT_Bitmap bitmap, int32_t line);
typedef void (*HFT_Bitmap_DownSampleScanline_Proc)(HFT_Bitmap bitmap, int32_t line, uint8_t* destScan, int32_t destBpp, int32_t destWidth, KL_BOOL flipX, int32_t clipLeft, int32_t clipWidth);
typedef void (*HFT_Bitmap_TakeOver_Proc)(HFT_Bitmap bitmap, HFT_Bitmap other);
typedef KL_BOOL (*HFT_Bitmap_ConvertFormat_Proc)(HFT_Bitmap bitmap, int32_t format);
typedef void (*HFT_Bitmap_Clear_Proc)(HFT_Bitmap bitmap, uint32_t argb);
typedef uint32_t (*HFT_Bitmap_GetPixel_Proc)(HFT_Bitmap bitmap, int32_t x, int32_t y);
typedef void (*HFT_Bitmap_SetPixel_Proc)(HFT_Bitmap bitmap, int32_t x, int32_t y, uint32_t argb);
typedef KL_BOOL (*HFT_Bitmap_LoadChannel_Proc)(HFT_Bitmap bitmap, int32_t destChannel, HFT_Bitmap source, int32_t srcChannel);
typedef KL_BOOL (*HFT_Bitmap_FillChannel_Proc)(HFT_Bitmap bitmap, int32_t channel, int32_t value);
typedef KL_BOOL (*HFT_Bitmap_MultiplyAlpha_Proc)(HFT_Bitmap bitmap, int32_t alpha);
typedef KL_BOOL (*HFT_Bitmap_MultiplyAlphaByMask_Proc)(HFT_Bitmap bitmap, HFT_Bitmap mask);
typedef KL_BOOL (*HFT_Bitmap_TransferBitmap_Proc)(HFT_Bitmap bitmap, int32_t destLeft, int32_t destTop, int32_t width, int32_t height, HFT_Bitmap source, int32_t srcLeft, int32_t srcTop);
typedef KL_BOOL (*HFT_Bitmap_CompositeMask_Proc)(HFT_Bitmap bitmap, int32_t destLeft, int32_t destTop, int32_t width, int32_t height, HFT_Bitmap mask, uint32_t argb, int32_t srcLeft, int32_t srcTop);
typedef KL_BOOL (*HFT_Bitmap_CompositeBitmap_Proc)(HFT_Bitmap bitmap, int32_t destLeft, int32_t destTop, int32_t width, int32_t height, HFT_Bitmap source, int32_t srcLeft, int32_t srcTop, int32_t blendMode);
typedef KL_BOOL (*HFT_Bitmap_CompositeRect_Proc)(HFT_Bitmap bitmap, int32_t left, int32_t top, int32_t width, int32_t height, uint32_t argb);
typedef KL_BOOL (*HFT_Bitmap_GammaAdjust_Proc)(HFT_Bitmap bitmap, KL_BOOL brighten);
typedef KL_BOOL (*HFT_Bitmap_ConvertColorScale_Proc)(HFT_Bitmap bitmap, uint32_t foreColor, uint32_t backColor);
typedef KL_BOOL (*HFT_Bitmap_DitherFS_Proc)(HFT_Bitmap bitmap, const uint32_t* palette, int32_t count, const HFT_IntRect* clip);
typedef int32_t (*HFT_Bitmap_GetBPP_Proc)(HFT_Bitmap bitmap);
typedef KL_BOOL (*HFT_Bitmap_IsAlphaMask_Proc)(HFT_Bitmap bitmap);
typedef KL_BOOL (*HFT_Bitmap_HasAlpha_Proc)(HFT_Bitmap bitmap);
typedef KL_BOOL (*HFT_Bitmap_IsOpaque_Proc)(HFT_Bitmap bitmap);
typedef int32_t (*HFT_Bitmap_GetPaletteSize_Proc)(HFT_Bitmap bitmap);
typedef uint32_t (*HFT_Bitmap_GetPaletteArgb_Proc)(HFT_Bitmap bitmap, int32_t index);
typedef void (*HFT_Bitmap_SetPaletteEntry_Proc)(HFT_Bitmap bitmap, int32_t index, uint32_t argb);
typedef HFT_Bitmap (*HFT_Bitmap_Clone_Proc)(HFT_Bitmap bitmap, const HFT_IntRect* clip);
typedef HFT_Bitmap (*HFT_Bitmap_CloneConvert_Proc)(HFT_Bitmap bitmap, int32_t format, const HFT_IntRect* clip);
typedef HFT_Bitmap (*HFT_Bitmap_CloneAlphaMask_Proc)(HFT_Bitmap bitmap, const HFT_IntRect* clip);
typedef HFT_Bitmap (*HFT_Bitmap_StretchTo_Proc)(HFT_Bitmap bitmap, int32_t width, int32_t height, int32_t flags, const HFT_IntRect* clip);
typedef HFT_Bitmap (*HFT_Bitmap_TransformTo_Proc)(HFT_Bitmap bitmap, const HFT_Matrix* matrix, int32_t* outLeft, int32_t* outTop, int32_t flags, const HFT_IntRect* clip);
typedef HFT_Bitmap (*HFT_Bitmap_SwapXY_Proc)(HFT_Bitmap bitmap, KL_BOOL flipX, KL_BOOL flipY, const HFT_IntRect* clip);
typedef HFT_Bitmap (*HFT_Bitmap_FlipImage_Proc)(HFT_Bitmap bitmap, KL_BOOL flipX, KL_BOOL flipY);
typedef HFT_Bitmap (*HFT_Bitmap_LoadFromFile_Proc)(const char16_t* path);
typedef HFT_Bitmap (*HFT_Bitmap_LoadFromStream_Proc)(HFT_FileRead file);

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

/* Category 19, Tool: 3 entries. */
#define HFT_CATEGORY_Tool 19
enum HFT_Tool_Indexes {
  HFT_Tool_New_Index = 0,
  HFT_Tool_Destroy_Index = 1,
  HFT_Tool_GetName_Index = 2,
  HFT_Tool_Count = 3
};
typedef HFT_Tool (*HFT_Tool_New_Proc)(const char* name, const Reader_PluginToolRecord* record);
typedef void (*HFT_Tool_Destroy_Proc)(HFT_Tool tool);
typedef void (*HFT_Tool_GetName_Proc)(HFT_Tool tool, HFT_ByteString* out);

/* Category 20, App: 91 entries. */
#define HFT_CATEGORY_App 20
enum HFT_App_Indexes {
  HFT_App_GetName_Index = 0,
  HFT_App_GetVersion_Index = 1,
  HFT_App_GetTitle_Index = 2,
  HFT_App_GetUserDataFolder_Index = 3,
  HFT_App_CanClose_Index = 4,
  HFT_App_GetToolbarCount_Index = 5,
  HFT_App_GetToolbar_Index = 6,
  HFT_App_FindToolbar_Index = 7,
  HFT_App_GetMenuBar_Index = 8,
  HFT_App_ShowMenuBar_Index = 9,
  HFT_App_RegisterTool_Index = 10,
  HFT_App_FindTool_Index = 11,
  HFT_App_GetToolCount_Index = 12,
  HFT_App_GetTool_Index = 13,
  HFT_App_SetCurrentTool_Index = 14,
  HFT_App_GetCurrentTool_Index = 15,
  HFT_App_RegisterPreferencesCallbacks_Index = 16,
  HFT_App_AddPreferencesPage_Index = 17,
  HFT_App_RegisterPropertiesCallbacks_Index = 18,
  HFT_App_AddTabSheetPage_Index = 19,
  HFT_App_RegisterPanelCallbacks_Index = 20,
  HFT_App_RegisterAppEventHandler_Index = 21,
  HFT_App_GetDocumentCount_Index = 22,
  HFT_App_GetDocument_Index = 23,
  HFT_App_GetActiveDocument_Index = 24,
  HFT_App_ActivateDocument_Index = 25,
  HFT_App_RegisterDocEventCallbacks_Index = 26,
  HFT_App_IsFullScreen_Index = 27,
  HFT_App_EnterFullScreen_Index = 28,
  HFT_App_LeaveFullScreen_Index = 29,
  HFT_App_GetCursorPos_Index = 30,
  HFT_App_IsMainFrameEnabled_Index = 31,
  HFT_App_RegisterSecurityHandler_Index = 32,
  HFT_App_UnregisterSecurityHandler_Index = 33,
  HFT_App_SignData_Index = 34,
  HFT_App_RegisterViewCallbacks_Index = 35,
  HFT_App_GetMainFrameWnd_Index = 36,
  HFT_App_AddUndoStep_Index = 37,
  HFT_App_RegisterPageViewCallbacks_Index = 38,
  HFT_App_AddNamedCallback_Index = 39,
  HFT_App_RegisterInputHandler_Index = 40,
  HFT_App_UnregisterInputHandler_Index = 41,
  HFT_App_RegisterNamedHandler_Index = 42,
  HFT_App_UnregisterNamedHandler_Index = 43,
  HFT_App_GetSettingsLocation_Index = 44,
  HFT_App_WriteSettingInt_Index = 45,
  HFT_App_WriteSettingBinary_Index = 46,
  HFT_App_WriteSettingString_Index = 47,
  HFT_App_GetSettingInt_Index = 48,
  HFT_App_GetSettingBinary_Index = 49,
  HFT_App_GetSettingString_Index = 50,
  HFT_App_GetSettingCount_Index = 51,
  HFT_App_GetSettingName_Index = 52,
  HFT_App_DeleteSettingSection_Index = 53,
  HFT_App_DeleteSetting_Index = 54,
  HFT_App_GetGraphicsModule_Index = 55,
  HFT_App_GetPDFModuleRegistry_Index = 56,
  HFT_App_OpenPluginView_Index = 57,
  HFT_App_AddFileType_Index = 58,
  HFT_App_IsEmbedded_Index = 59,
  HFT_App_RegisterExtendedCallbacks_Index = 60,
  HFT_App_IsTabbedToolbarMode_Index = 61,
  HFT_App_GetTabbedToolbar_Index = 62,
  HFT_App_AddTaskPanePage_Index = 63,
  HFT_App_ShowTaskPanePage_Index = 64,
  HFT_App_HasSwitch_Index = 65,
  HFT_App_GetSwitchValueOr_Index = 66,
  HFT_App_GetSwitchValue_Index = 67,
  HFT_App_GetSwitchValueCount_Index = 68,
  HFT_App_AddMessageFilter_Index = 69,
  HFT_App_AddFileTypeEx_Index = 70,
  HFT_App_GetRecentFiles_Index = 71,
  HFT_App_AddRecentFile_Index = 72,
  HFT_App_ClearRecentFiles_Index = 73,
  HFT_App_RegisterListenerCallbacks_Index = 74,
  HFT_App_ShowDocumentProperties_Index = 75,
  HFT_App_GetTabSheetPageCount_Index = 76,
  HFT_App_Reserved77_Index = 77,
  HFT_App_GetAccount_Index = 78,
  HFT_App_LogIn_Index = 79,
  HFT_App_SetPluginMainWnd_Index = 80,
  HFT_App_Reserved81_Index = 81,
  HFT_App_Reserved82_Index = 82,
  HFT_App_GetProxySettings_Index = 83,
  HFT_App_SetTitleLookup_Index = 84,
  HFT_App_Reserved85_Index = 85,
  HFT_App_Reserved86_Index = 86,
  HFT_App_Log_Index = 87,
  HFT_App_RenderBookCover_Index = 88,
  HFT_App_BuildServiceQuery_Index = 89,
  HFT_App_IsEbookOpen_Index = 90,
  HFT_App_Count = 91
};
typedef void (*HFT_App_GetName_Proc)(HFT_ByteString* out);
typedef void (*HFT_App_GetVersion_Proc)(HFT_WideString* out);
typedef KL_BOOL (*HFT_App_GetTitle_Proc)(HFT_WideString* out);
typedef KL_BOOL (*HFT_App_GetUserDataFolder_Proc)(HFT_WideString* out);
typedef KL_BOOL (*HFT_App_CanClose_Proc)(void);
typedef int32_t (*HFT_App_GetToolbarCount_Proc)(void);
typedef HFT_Toolbar (*HFT_App_GetToolbar_Proc)(int32_t index);
typedef HFT_Toolbar (*HFT_App_FindToolbar_Proc)(const char* name);
typedef HFT_MenuBar (*HFT_App_GetMenuBar_Proc)(void);
typedef KL_BOOL (*HFT_App_ShowMenuBar_Proc)(KL_BOOL show);
typedef KL_BOOL (*HFT_App_RegisterTool_Proc)(HFT_Tool tool);
typedef HFT_Tool (*HFT_App_FindTool_Proc)(const char* name);
typedef int32_t (*HFT_App_GetToolCount_Proc)(void);
typedef HFT_Tool (*HFT_App_GetTool_Proc)(int32_t index);
typedef KL_BOOL (*HFT_App_SetCurrentTool_Proc)(HFT_Tool tool, void* data);
typedef HFT_Tool (*HFT_App_GetCurrentTool_Proc)(void);
typedef KL_BOOL (*HFT_App_RegisterPreferencesCallbacks_Proc)(const Reader_PluginDialogRecord* record);
typedef KL_BOOL (*HFT_App_AddPreferencesPage_Proc)(void* dialog, void* page, const char16_t* title);
typedef KL_BOOL (*HFT_App_RegisterPropertiesCallbacks_Proc)(const Reader_PluginDialogRecord* record);
typedef KL_BOOL (*HFT_App_AddTabSheetPage_Proc)(void* tabSheet, void* page, const char16_t* title);
typedef KL_BOOL (*HFT_App_RegisterPanelCallbacks_Proc)(const Reader_PluginDocPanelRecord* record);
typedef KL_BOOL (*HFT_App_RegisterAppEventHandler_Proc)(const Reader_PluginAppEventRecord* record);
typedef int32_t (*HFT_App_GetDocumentCount_Proc)(void);
typedef HFT_ReaderDocument (*HFT_App_GetDocument_Proc)(int32_t index);
typedef HFT_ReaderDocument (*HFT_App_GetActiveDocument_Proc)(void);
typedef KL_BOOL (*HFT_App_ActivateDocument_Proc)(HFT_ReaderDocument document);
typedef KL_BOOL (*HFT_App_RegisterDocEventCallbacks_Proc)(const Reader_PluginDocEventRecord* record);
typedef KL_BOOL (*HFT_App_IsFullScreen_Proc)(void);
typedef KL_BOOL (*HFT_App_EnterFullScreen_Proc)(void);
typedef KL_BOOL (*HFT_App_LeaveFullScreen_Proc)(void);
typedef HFT_Point32 (*HFT_App_GetCursorPos_Proc)(void);
typedef KL_BOOL (*HFT_App_IsMainFrameEnabled_Proc)(void);
typedef void (*HFT_App_RegisterSecurityHandler_Proc)(const char* filterName, const HFT_SecurityHandlerRecord* handler);
typedef void (*HFT_App_UnregisterSecurityHandler_Proc)(const char* filterName);
typedef void (*HFT_App_SignData_Proc)(void* output, const void* input);
typedef KL_BOOL (*HFT_App_RegisterViewCallbacks_Proc)(const Reader_PluginDocSourceRecord* record);
typedef void* (*HFT_App_GetMainFrameWnd_Proc)(void);
typedef void (*HFT_App_AddUndoStep_Proc)(const char16_t* caption, HFT_ReaderDocument document, int32_t key, const Reader_PluginUndoRecord* record);
typedef KL_BOOL (*HFT_App_RegisterPageViewCallbacks_Proc)(const Reader_PluginPageViewRecord* record);
typedef KL_BOOL (*HFT_App_AddNamedCallback_Proc)(const char* name, HFT_NamedCallback callback, void* user);
typedef KL_BOOL (*HFT_App_RegisterInputHandler_Proc)(const Reader_PluginSelectionRecord* record);
typedef KL_BOOL (*HFT_App_UnregisterInputHandler_Proc)(const Reader_PluginSelectionRecord* record);
typedef KL_BOOL (*HFT_App_RegisterNamedHandler_Proc)(const Reader_PluginCaptureRecord* record);
typedef KL_BOOL (*HFT_App_UnregisterNamedHandler_Proc)(const Reader_PluginCaptureRecord* record);
typedef void (*HFT_App_GetSettingsLocation_Proc)(HFT_WideString* out);
typedef KL_BOOL (*HFT_App_WriteSettingInt_Proc)(const char16_t* section, const char16_t* key, int32_t value);
typedef KL_BOOL (*HFT_App_WriteSettingBinary_Proc)(const char16_t* section, const char16_t* key, const uint8_t* data, uint32_t length);
typedef KL_BOOL (*HFT_App_WriteSettingString_Proc)(const char16_t* section, const char16_t* key, const char16_t* value);
typedef int32_t (*HFT_App_GetSettingInt_Proc)(const char16_t* section, const char16_t* key);
typedef KL_BOOL (*HFT_App_GetSettingBinary_Proc)(const char16_t* section, const char16_t* key, uint8_t** data, uint32_t* length);
typedef KL_BOOL (*HFT_App_GetSettingString_Proc)(const char16_t* section, const char16_t* key, HFT_WideString* out);
typedef int32_t (*HFT_App_GetSettingCount_Proc)(const char16_t* section);
typedef KL_BOOL (*HFT_App_GetSettingName_Proc)(const char16_t* section, int32_t index, HFT_WideString* out);
typedef void (*HFT_App_DeleteSettingSection_Proc)(const char16_t* section);
typedef void (*HFT_App_DeleteSetting_Proc)(const char16_t* section, const char16_t* key);
typedef void* (*HFT_App_GetGraphicsModule_Proc)(void);
typedef void* (*HFT_App_GetPDFModuleRegistry_Proc)(void);
typedef void* (*HFT_App_OpenPluginView_Proc)(HFT_WideString title, int32_t show, const Reader_PluginViewRecord* record);
typedef void (*HFT_App_AddFileType_Proc)(HFT_WideString spec);
typedef KL_BOOL (*HFT_App_IsEmbedded_Proc)(void);
typedef KL_BOOL (*HFT_App_RegisterExtendedCallbacks_Proc)(const Reader_PluginExtendedRecord* record);
typedef KL_BOOL (*HFT_App_IsTabbedToolbarMode_Proc)(void);
typedef void* (*HFT_App_GetTabbedToolbar_Proc)(void);
typedef KL_BOOL (*HFT_App_AddTaskPanePage_Proc)(const Reader_PluginTaskPaneRecord* record);
typedef KL_BOOL (*HFT_App_ShowTaskPanePage_Proc)(const char* name, KL_BOOL show);
typedef KL_BOOL (*HFT_App_HasSwitch_Proc)(const char16_t* name);
typedef void (*HFT_App_GetSwitchValueOr_Proc)(const char16_t* name, int32_t index, const char16_t* fallback, HFT_WideString* out);
typedef void (*HFT_App_GetSwitchValue_Proc)(const char16_t* name, int32_t index, HFT_WideString* out);
typedef int32_t (*HFT_App_GetSwitchValueCount_Proc)(const char16_t* name);
typedef KL_BOOL (*HFT_App_AddMessageFilter_Proc)(const Reader_PluginMessageFilterRecord* record);
typedef KL_BOOL (*HFT_App_AddFileTypeEx_Proc)(HFT_WideString spec, const char16_t* text4, int32_t value5, int32_t value6);
typedef void (*HFT_App_GetRecentFiles_Proc)(HFT_WideStringArray files);
typedef void (*HFT_App_AddRecentFile_Proc)(const char16_t* path);
typedef void (*HFT_App_ClearRecentFiles_Proc)(void);
typedef KL_BOOL (*HFT_App_RegisterListenerCallbacks_Proc)(const Reader_PluginListenerRecord* record);
typedef void (*HFT_App_ShowDocumentProperties_Proc)(const char* pageName);
typedef int32_t (*HFT_App_GetTabSheetPageCount_Proc)(void* window);
typedef KL_BOOL (*HFT_App_GetAccount_Proc)(HFT_WideString* userName, HFT_WideString* token);
typedef KL_BOOL (*HFT_App_LogIn_Proc)(KL_BOOL relogin);
typedef KL_BOOL (*HFT_App_SetPluginMainWnd_Proc)(void* window);
typedef KL_BOOL (*HFT_App_GetProxySettings_Proc)(HFT_ByteString* server, HFT_ByteString* user, HFT_ByteString* password);
typedef KL_BOOL (*HFT_App_SetTitleLookup_Proc)(HFT_TitleLookup callback);
typedef void (*HFT_App_Log_Proc)(const char16_t* message);
typedef KL_BOOL (*HFT_App_RenderBookCover_Proc)(const char16_t* bookPath, const char16_t* coverPath);
typedef void (*HFT_App_BuildServiceQuery_Proc)(HFT_WideString* out, const char16_t* action, const char16_t* returnType);
typedef KL_BOOL (*HFT_App_IsEbookOpen_Proc)(const char16_t* path);

/* Category 21, Localization: 7 entries. */
#define HFT_CATEGORY_Localization 21
enum HFT_Localization_Indexes {
  HFT_Localization_New_Index = 0,
  HFT_Localization_Destroy_Index = 1,
  HFT_Localization_SetLanguage_Index = 2,
  HFT_Localization_GetLanguage_Index = 3,
  HFT_Localization_TranslateMenu_Index = 4,
  HFT_Localization_TranslateDialog_Index = 5,
  HFT_Localization_LoadString_Index = 6,
  HFT_Localization_Count = 7
};
typedef HFT_Localization (*HFT_Localization_New_Proc)(void* module);
typedef void (*HFT_Localization_Destroy_Proc)(HFT_Localization localization);
typedef void (*HFT_Localization_SetLanguage_Proc)(HFT_Localization localization, int32_t languageId);
typedef int32_t (*HFT_Localization_GetLanguage_Proc)(void);
typedef void (*HFT_Localization_TranslateMenu_Proc)(HFT_Localization localization, void* menu, const char16_t* idOrName);
typedef void (*HFT_Localization_TranslateDialog_Proc)(HFT_Localization localization, void* window, const char16_t* idOrName);
typedef uint32_t (*HFT_Localization_LoadString_Proc)(HFT_Localization localization, int32_t id, char16_t* buffer, uint32_t bufferBytes);

/* Category 22, Progress: 8 entries. */
#define HFT_CATEGORY_Progress 22
enum HFT_Progress_Indexes {
  HFT_Progress_New_Index = 0,
  HFT_Progress_SetText_Index = 1,
  HFT_Progress_SetRange_Index = 2,
  HFT_Progress_SetPos_Index = 3,
  HFT_Progress_PumpMessages_Index = 4,
  HFT_Progress_IsCancelled_Index = 5,
  HFT_Progress_GetPos_Index = 6,
  HFT_Progress_Destroy_Index = 7,
  HFT_Progress_Count = 8
};
typedef HFT_Progress (*HFT_Progress_New_Proc)(void* owner);
typedef void (*HFT_Progress_SetText_Proc)(HFT_Progress progress, const char16_t* text);
typedef int32_t (*HFT_Progress_SetRange_Proc)(HFT_Progress progress, int32_t low, int32_t high);
typedef int32_t (*HFT_Progress_SetPos_Proc)(HFT_Progress progress, int32_t position);
typedef void (*HFT_Progress_PumpMessages_Proc)(HFT_Progress progress);
typedef KL_BOOL (*HFT_Progress_IsCancelled_Proc)(HFT_Progress progress);
typedef int32_t (*HFT_Progress_GetPos_Proc)(HFT_Progress progress);
typedef void (*HFT_Progress_Destroy_Proc)(HFT_Progress progress);

/* Category 23, ToolButton: 17 entries. */
#define HFT_CATEGORY_ToolButton 23
enum HFT_ToolButton_Indexes {
  HFT_ToolButton_New_Index = 0,
  HFT_ToolButton_Destroy_Index = 1,
  HFT_ToolButton_GetName_Index = 2,
  HFT_ToolButton_GetLabel_Index = 3,
  HFT_ToolButton_SetLabel_Index = 4,
  HFT_ToolButton_SetTooltip_Index = 5,
  HFT_ToolButton_SetImage_Index = 6,
  HFT_ToolButton_GetImage_Index = 7,
  HFT_ToolButton_IsVisible_Index = 8,
  HFT_ToolButton_SetState_Index = 9,
  HFT_ToolButton_SetEnableProc_Index = 10,
  HFT_ToolButton_SetExecuteProc_Index = 11,
  HFT_ToolButton_SetMenu_Index = 12,
  HFT_ToolButton_SetClientData_Index = 13,
  HFT_ToolButton_GetClientData_Index = 14,
  HFT_ToolButton_Execute_Index = 15,
  HFT_ToolButton_SetHandler_Index = 16,
  HFT_ToolButton_Count = 17
};
typedef HFT_ToolButton (*HFT_ToolButton_New_Proc)(const char* name, HFT_Bitmap image);
typedef KL_BOOL (*HFT_ToolButton_Destroy_Proc)(HFT_ToolButton button);
typedef KL_BOOL (*HFT_ToolButton_GetName_Proc)(HFT_ToolButton button, HFT_ByteString* out);
typedef KL_BOOL (*HFT_ToolButton_GetLabel_Proc)(HFT_ToolButton button, HFT_WideString* out);
typedef KL_BOOL (*HFT_ToolButton_SetLabel_Proc)(HFT_ToolButton button, const char16_t* label);
typedef KL_BOOL (*HFT_ToolButton_SetTooltip_Proc)(HFT_ToolButton button, const char16_t* tooltip);
typedef KL_BOOL (*HFT_ToolButton_SetImage_Proc)(HFT_ToolButton button, HFT_Bitmap bitmap, HFT_Bitmap smallBitmap);
typedef HFT_Bitmap (*HFT_ToolButton_GetImage_Proc)(HFT_ToolButton button);
typedef KL_BOOL (*HFT_ToolButton_IsVisible_Proc)(HFT_ToolButton button);
typedef KL_BOOL (*HFT_ToolButton_SetState_Proc)(HFT_ToolButton button, int32_t value);
typedef KL_BOOL (*HFT_ToolButton_SetEnableProc_Proc)(HFT_ToolButton button, HFT_ToolButtonEnableProc proc);
typedef KL_BOOL (*HFT_ToolButton_SetExecuteProc_Proc)(HFT_ToolButton button, HFT_ToolButtonExecuteProc proc);
typedef KL_BOOL (*HFT_ToolButton_SetMenu_Proc)(HFT_ToolButton button, HFT_Menu menu);
typedef KL_BOOL (*HFT_ToolButton_SetClientData_Proc)(HFT_ToolButton button, void* data);
typedef void* (*HFT_ToolButton_GetClientData_Proc)(HFT_ToolButton button);
typedef intptr_t (*HFT_ToolButton_Execute_Proc)(HFT_ToolButton button);
typedef KL_BOOL (*HFT_ToolButton_SetHandler_Proc)(HFT_ToolButton button, HFT_Toolbar toolbar);

/* Category 24, Toolbar: 19 entries. */
#define HFT_CATEGORY_Toolbar 24
enum HFT_Toolbar_Indexes {
  HFT_Toolbar_New_Index = 0,
  HFT_Toolbar_NewTabbed_Index = 1,
  HFT_Toolbar_Destroy_Index = 2,
  HFT_Toolbar_GetName_Index = 3,
  HFT_Toolbar_GetButtonCount_Index = 4,
  HFT_Toolbar_GetButton_Index = 5,
  HFT_Toolbar_GetTitle_Index = 6,
  HFT_Toolbar_SetTitle_Index = 7,
  HFT_Toolbar_FindButton_Index = 8,
  HFT_Toolbar_AddButton_Index = 9,
  HFT_Toolbar_InsertButton_Index = 10,
  HFT_Toolbar_Show_Index = 11,
  HFT_Toolbar_Hide_Index = 12,
  HFT_Toolbar_HideButton_Index = 13,
  HFT_Toolbar_ShowButton_Index = 14,
  HFT_Toolbar_RemoveButton_Index = 15,
  HFT_Toolbar_Redraw_Index = 16,
  HFT_Toolbar_GetBarWnd_Index = 17,
  HFT_Toolbar_SetText2_Index = 18,
  HFT_Toolbar_Count = 19
};
typedef HFT_Toolbar (*HFT_Toolbar_New_Proc)(const char* name, const char16_t* title);
typedef HFT_Toolbar (*HFT_Toolbar_NewTabbed_Proc)(const char* name, const char16_t* title);
typedef void (*HFT_Toolbar_Destroy_Proc)(HFT_Toolbar toolbar);
typedef KL_BOOL (*HFT_Toolbar_GetName_Proc)(HFT_Toolbar toolbar, HFT_ByteString* out);
typedef int32_t (*HFT_Toolbar_GetButtonCount_Proc)(HFT_Toolbar toolbar);
typedef HFT_ToolButton (*HFT_Toolbar_GetButton_Proc)(HFT_Toolbar toolbar, int32_t index);
typedef KL_BOOL (*HFT_Toolbar_GetTitle_Proc)(HFT_Toolbar toolbar, HFT_WideString* out);
typedef void (*HFT_Toolbar_SetTitle_Proc)(HFT_Toolbar toolbar, const char16_t* title);
typedef HFT_ToolButton (*HFT_Toolbar_FindButton_Proc)(HFT_Toolbar toolbar, const char* name);
typedef KL_BOOL (*HFT_Toolbar_AddButton_Proc)(HFT_Toolbar toolbar, HFT_ToolButton button);
typedef KL_BOOL (*HFT_Toolbar_InsertButton_Proc)(HFT_Toolbar toolbar, HFT_ToolButton button, int32_t index);
typedef KL_BOOL (*HFT_Toolbar_Show_Proc)(HFT_Toolbar toolbar);
typedef KL_BOOL (*HFT_Toolbar_Hide_Proc)(HFT_Toolbar toolbar);
typedef KL_BOOL (*HFT_Toolbar_HideButton_Proc)(HFT_Toolbar toolbar, HFT_ToolButton button);
typedef KL_BOOL (*HFT_Toolbar_ShowButton_Proc)(HFT_Toolbar toolbar, HFT_ToolButton button);
typedef int32_t (*HFT_Toolbar_RemoveButton_Proc)(HFT_Toolbar toolbar, HFT_ToolButton button);
typedef void (*HFT_Toolbar_Redraw_Proc)(HFT_Toolbar toolbar);
typedef void* (*HFT_Toolbar_GetBarWnd_Proc)(HFT_Toolbar toolbar);
typedef void (*HFT_Toolbar_SetText2_Proc)(HFT_Toolbar toolbar, const char16_t* text);

/* Category 25, MessageBar: 12 entries. */
#define HFT_CATEGORY_MessageBar 25
enum HFT_MessageBar_Indexes {
  HFT_MessageBar_New_Index = 0,
  HFT_MessageBar_Destroy_Index = 1,
  HFT_MessageBar_Show_Index = 2,
  HFT_MessageBar_IsVisible_Index = 3,
  HFT_MessageBar_SetText_Index = 4,
  HFT_MessageBar_SetImage_Index = 5,
  HFT_MessageBar_SetButton_Index = 6,
  HFT_MessageBar_SetValue_Index = 7,
  HFT_MessageBar_SetButtonToolTip_Index = 8,
  HFT_MessageBar_EnableButton_Index = 9,
  HFT_MessageBar_SetButtonPressed_Index = 10,
  HFT_MessageBar_SetValue2_Index = 11,
  HFT_MessageBar_Count = 12
};
typedef HFT_MessageBar (*HFT_MessageBar_New_Proc)(int32_t style, void* frame, int32_t iconKind);
typedef void (*HFT_MessageBar_Destroy_Proc)(HFT_MessageBar bar);
typedef KL_BOOL (*HFT_MessageBar_Show_Proc)(HFT_MessageBar bar, KL_BOOL show);
typedef KL_BOOL (*HFT_MessageBar_IsVisible_Proc)(HFT_MessageBar bar);
typedef void (*HFT_MessageBar_SetText_Proc)(HFT_MessageBar bar, HFT_WideString* text, int32_t alignment);
typedef void (*HFT_MessageBar_SetImage_Proc)(HFT_MessageBar bar, HFT_Bitmap bitmap, int32_t alignment, KL_BOOL value3);
typedef void (*HFT_MessageBar_SetButton_Proc)(HFT_MessageBar bar, HFT_WideString* label, int32_t alignment);
typedef void (*HFT_MessageBar_SetValue_Proc)(HFT_MessageBar bar, int32_t value);
typedef void (*HFT_MessageBar_SetButtonToolTip_Proc)(HFT_MessageBar bar, HFT_WideString* text);
typedef void (*HFT_MessageBar_EnableButton_Proc)(HFT_MessageBar bar, KL_BOOL enable);
typedef void (*HFT_MessageBar_SetButtonPressed_Proc)(HFT_MessageBar bar, KL_BOOL pressed);
typedef void (*HFT_MessageBar_SetValue2_Proc)(HFT_MessageBar bar, int32_t value);

/* Category 26, ReaderDocument: 51 entries. */
#define HFT_CATEGORY_ReaderDocument 26
enum HFT_ReaderDocument_Indexes {
  HFT_ReaderDocument_Open_Index = 0,
  HFT_ReaderDocument_FindByPath_Index = 1,
  HFT_ReaderDocument_FindByPDFDocument_Index = 2,
  HFT_ReaderDocument_Close_Index = 3,
  HFT_ReaderDocument_GetPDFDocument_Index = 4,
  HFT_ReaderDocument_SetWriteEncryption_Index = 5,
  HFT_ReaderDocument_ClearSaveCallback_Index = 6,
  HFT_ReaderDocument_SaveAs_Index = 7,
  HFT_ReaderDocument_SetModified_Index = 8,
  HFT_ReaderDocument_IsModified_Index = 9,
  HFT_ReaderDocument_ClearModified_Index = 10,
  HFT_ReaderDocument_BeginInsertPages_Index = 11,
  HFT_ReaderDocument_EndInsertPages_Index = 12,
  HFT_ReaderDocument_BeginDeletePages_Index = 13,
  HFT_ReaderDocument_EndDeletePages_Index = 14,
  HFT_ReaderDocument_BeginChangePage_Index = 15,
  HFT_ReaderDocument_EndChangePage_Index = 16,
  HFT_ReaderDocument_BeginChangePage2_Index = 17,
  HFT_ReaderDocument_EndChangePage2_Index = 18,
  HFT_ReaderDocument_Print_Index = 19,
  HFT_ReaderDocument_PrintPages_Index = 20,
  HFT_ReaderDocument_ShowPrintSetup_Index = 21,
  HFT_ReaderDocument_GetViewCount_Index = 22,
  HFT_ReaderDocument_GetView_Index = 23,
  HFT_ReaderDocument_GetValue_Index = 24,
  HFT_ReaderDocument_GetViewMode_Index = 25,
  HFT_ReaderDocument_SetViewMode_Index = 26,
  HFT_ReaderDocument_GetPath_Index = 27,
  HFT_ReaderDocument_SetSelection_Index = 28,
  HFT_ReaderDocument_SelectionOperation1_Index = 29,
  HFT_ReaderDocument_SelectionOperation2_Index = 30,
  HFT_ReaderDocument_GetSelection_Index = 31,
  HFT_ReaderDocument_GetSelectionHandler_Index = 32,
  HFT_ReaderDocument_ClearSelection_Index = 33,
  HFT_ReaderDocument_Deselect_Index = 34,
  HFT_ReaderDocument_SelectionOperation3_Index = 35,
  HFT_ReaderDocument_SelectionOperation4_Index = 36,
  HFT_ReaderDocument_SetFocus_Index = 37,
  HFT_ReaderDocument_GetFocus_Index = 38,
  HFT_ReaderDocument_GetFocusHandler_Index = 39,
  HFT_ReaderDocument_ClearFocus_Index = 40,
  HFT_ReaderDocument_SetPrivateData_Index = 41,
  HFT_ReaderDocument_GetFileValue_Index = 42,
  HFT_ReaderDocument_GetFileWriter_Index = 43,
  HFT_ReaderDocument_Print2_Index = 44,
  HFT_ReaderDocument_GetTextSelection_Index = 45,
  HFT_ReaderDocument_GetKind_Index = 46,
  HFT_ReaderDocument_SaveTo_Index = 47,
  HFT_ReaderDocument_Operation1_Index = 48,
  HFT_ReaderDocument_Operation2_Index = 49,
  HFT_ReaderDocument_Operation3_Index = 50,
  HFT_ReaderDocument_Count = 51
};
typedef HFT_ReaderDocument (*HFT_ReaderDocument_Open_Proc)(const char16_t* path, const char* password);
typedef HFT_ReaderDocument (*HFT_ReaderDocument_FindByPath_Proc)(int32_t value, const char* path);
typedef HFT_ReaderDocument (*HFT_ReaderDocument_FindByPDFDocument_Proc)(HFT_PDFDocument document);
typedef KL_BOOL (*HFT_ReaderDocument_Close_Proc)(HFT_ReaderDocument document, int32_t value);
typedef HFT_PDFDocument (*HFT_ReaderDocument_GetPDFDocument_Proc)(HFT_ReaderDocument document);
typedef void (*HFT_ReaderDocument_SetWriteEncryption_Proc)(HFT_ReaderDocument document, HFT_PDFDictionary encryptDict, const HFT_ObjectCipherRecord* cipher, void* context, int32_t value);
typedef int32_t (*HFT_ReaderDocument_ClearSaveCallback_Proc)(HFT_ReaderDocument document);
typedef void (*HFT_ReaderDocument_SaveAs_Proc)(HFT_ReaderDocument document);
typedef void (*HFT_ReaderDocument_SetModified_Proc)(HFT_ReaderDocument document);
typedef KL_BOOL (*HFT_ReaderDocument_IsModified_Proc)(HFT_ReaderDocument document);
typedef void (*HFT_ReaderDocument_ClearModified_Proc)(HFT_ReaderDocument document);
typedef KL_BOOL (*HFT_ReaderDocument_BeginInsertPages_Proc)(HFT_ReaderDocument document, int32_t index, int32_t count);
typedef KL_BOOL (*HFT_ReaderDocument_EndInsertPages_Proc)(HFT_ReaderDocument document, int32_t index, int32_t count);
typedef KL_BOOL (*HFT_ReaderDocument_BeginDeletePages_Proc)(HFT_ReaderDocument document, int32_t index, int32_t count);
typedef KL_BOOL (*HFT_ReaderDocument_EndDeletePages_Proc)(HFT_ReaderDocument document, int32_t index, int32_t count);
typedef KL_BOOL (*HFT_ReaderDocument_BeginChangePage_Proc)(HFT_ReaderDocument document, int32_t page);
typedef KL_BOOL (*HFT_ReaderDocument_EndChangePage_Proc)(HFT_ReaderDocument document, int32_t page);
typedef KL_BOOL (*HFT_ReaderDocument_BeginChangePage2_Proc)(HFT_ReaderDocument document, int32_t page);
typedef KL_BOOL (*HFT_ReaderDocument_EndChangePage2_Proc)(HFT_ReaderDocument document, int32_t page);
typedef void (*HFT_ReaderDocument_Print_Proc)(HFT_ReaderDocument document);
typedef void (*HFT_ReaderDocument_PrintPages_Proc)(HFT_ReaderDocument document, int32_t first, int32_t last);
typedef void (*HFT_ReaderDocument_ShowPrintSetup_Proc)(HFT_ReaderDocument document);
typedef int32_t (*HFT_ReaderDocument_GetViewCount_Proc)(HFT_ReaderDocument document);
typedef HFT_DocView (*HFT_ReaderDocument_GetView_Proc)(HFT_ReaderDocument document, int32_t index);
typedef int32_t (*HFT_ReaderDocument_GetValue_Proc)(HFT_ReaderDocument document);
typedef int32_t (*HFT_ReaderDocument_GetViewMode_Proc)(HFT_ReaderDocument document);
typedef void (*HFT_ReaderDocument_SetViewMode_Proc)(HFT_ReaderDocument document, int32_t value);
typedef void (*HFT_ReaderDocument_GetPath_Proc)(HFT_ReaderDocument document, HFT_WideString* out);
typedef int32_t (*HFT_ReaderDocument_SetSelection_Proc)(HFT_ReaderDocument document, void* object, const char* handlerName, int32_t value);
typedef int32_t (*HFT_ReaderDocument_SelectionOperation1_Proc)(HFT_ReaderDocument document, void* object, int32_t value);
typedef int32_t (*HFT_ReaderDocument_SelectionOperation2_Proc)(HFT_ReaderDocument document, void* object, int32_t value);
typedef void* (*HFT_ReaderDocument_GetSelection_Proc)(HFT_ReaderDocument document);
typedef const char* (*HFT_ReaderDocument_GetSelectionHandler_Proc)(HFT_ReaderDocument document);
typedef int32_t (*HFT_ReaderDocument_ClearSelection_Proc)(HFT_ReaderDocument document);
typedef int32_t (*HFT_ReaderDocument_Deselect_Proc)(HFT_ReaderDocument document);
typedef int32_t (*HFT_ReaderDocument_SelectionOperation3_Proc)(HFT_ReaderDocument document);
typedef int32_t (*HFT_ReaderDocument_SelectionOperation4_Proc)(HFT_ReaderDocument document);
typedef int32_t (*HFT_ReaderDocument_SetFocus_Proc)(HFT_ReaderDocument document, void* object, const char* handlerName, int32_t value);
typedef void* (*HFT_ReaderDocument_GetFocus_Proc)(HFT_ReaderDocument document);
typedef const char* (*HFT_ReaderDocument_GetFocusHandler_Proc)(HFT_ReaderDocument document);
typedef int32_t (*HFT_ReaderDocument_ClearFocus_Proc)(HFT_ReaderDocument document);
typedef void (*HFT_ReaderDocument_SetPrivateData_Proc)(HFT_ReaderDocument document, const char* key, int32_t value);
typedef int32_t (*HFT_ReaderDocument_GetFileValue_Proc)(HFT_ReaderDocument document);
typedef void* (*HFT_ReaderDocument_GetFileWriter_Proc)(HFT_ReaderDocument document);
typedef void (*HFT_ReaderDocument_Print2_Proc)(HFT_ReaderDocument document);
typedef HFT_TextSelection (*HFT_ReaderDocument_GetTextSelection_Proc)(HFT_ReaderDocument document);
typedef int32_t (*HFT_ReaderDocument_GetKind_Proc)(HFT_ReaderDocument document);
typedef int32_t (*HFT_ReaderDocument_SaveTo_Proc)(HFT_ReaderDocument document, const char16_t* path, int32_t value, void* handle);
typedef int32_t (*HFT_ReaderDocument_Operation1_Proc)(HFT_ReaderDocument document);
typedef int32_t (*HFT_ReaderDocument_Operation2_Proc)(HFT_ReaderDocument document);
typedef int32_t (*HFT_ReaderDocument_Operation3_Proc)(HFT_ReaderDocument document);

/* Category 27, MenuBar: 6 entries. */
#define HFT_CATEGORY_MenuBar 27
enum HFT_MenuBar_Indexes {
  HFT_MenuBar_GetCount_Index = 0,
  HFT_MenuBar_GetMenu_Index = 1,
  HFT_MenuBar_FindMenu_Index = 2,
  HFT_MenuBar_InsertMenu_Index = 3,
  HFT_MenuBar_IndexOfMenu_Index = 4,
  HFT_MenuBar_RemoveMenu_Index = 5,
  HFT_MenuBar_Count = 6
};
typedef int32_t (*HFT_MenuBar_GetCount_Proc)(HFT_MenuBar bar);
typedef HFT_Menu (*HFT_MenuBar_GetMenu_Proc)(HFT_MenuBar bar, int32_t index);
typedef HFT_Menu (*HFT_MenuBar_FindMenu_Proc)(HFT_MenuBar bar, const char* name);
typedef KL_BOOL (*HFT_MenuBar_InsertMenu_Proc)(HFT_MenuBar bar, HFT_Menu menu, const char16_t* title, const char* name, int32_t position);
typedef int32_t (*HFT_MenuBar_IndexOfMenu_Proc)(HFT_MenuBar bar, HFT_Menu menu);
typedef KL_BOOL (*HFT_MenuBar_RemoveMenu_Proc)(HFT_MenuBar bar, HFT_Menu menu);

/* Category 28, Menu: 12 entries. */
#define HFT_CATEGORY_Menu 28
enum HFT_Menu_Indexes {
  HFT_Menu_New_Index = 0,
  HFT_Menu_Destroy_Index = 1,
  HFT_Menu_GetOwner_Index = 2,
  HFT_Menu_GetItem_Index = 3,
  HFT_Menu_FindItem_Index = 4,
  HFT_Menu_GetCount_Index = 5,
  HFT_Menu_InsertItem_Index = 6,
  HFT_Menu_RemoveItem_Index = 7,
  HFT_Menu_FindItemByCommand_Index = 8,
  HFT_Menu_Release_Index = 9,
  HFT_Menu_SetDrawHandler_Index = 10,
  HFT_Menu_TrackPopup_Index = 11,
  HFT_Menu_Count = 12
};
typedef HFT_Menu (*HFT_Menu_New_Proc)(void);
typedef void (*HFT_Menu_Destroy_Proc)(HFT_Menu menu);
typedef HFT_MenuItem (*HFT_Menu_GetOwner_Proc)(HFT_Menu menu);
typedef HFT_MenuItem (*HFT_Menu_GetItem_Proc)(HFT_Menu menu, int32_t index);
typedef HFT_MenuItem (*HFT_Menu_FindItem_Proc)(HFT_Menu menu, const char* name);
typedef int32_t (*HFT_Menu_GetCount_Proc)(HFT_Menu menu);
typedef KL_BOOL (*HFT_Menu_InsertItem_Proc)(HFT_Menu menu, HFT_MenuItem item, int32_t position);
typedef KL_BOOL (*HFT_Menu_RemoveItem_Proc)(HFT_Menu menu, HFT_MenuItem item);
typedef HFT_MenuItem (*HFT_Menu_FindItemByCommand_Proc)(HFT_Menu menu, uint32_t command);
typedef void (*HFT_Menu_Release_Proc)(HFT_Menu menu);
typedef void* (*HFT_Menu_SetDrawHandler_Proc)(HFT_Menu menu, const Reader_PluginMenuDrawRecord* record);
typedef HFT_MenuItem (*HFT_Menu_TrackPopup_Proc)(HFT_Menu menu, int32_t x, int32_t y);

/* Category 29, MenuItem: 22 entries. */
#define HFT_CATEGORY_MenuItem 29
enum HFT_MenuItem_Indexes {
  HFT_MenuItem_New_Index = 0,
  HFT_MenuItem_Destroy_Index = 1,
  HFT_MenuItem_GetSubMenu_Index = 2,
  HFT_MenuItem_SetSubMenu_Index = 3,
  HFT_MenuItem_GetMenu_Index = 4,
  HFT_MenuItem_GetValue_Index = 5,
  HFT_MenuItem_SetIcon_Index = 6,
  HFT_MenuItem_GetTitle_Index = 7,
  HFT_MenuItem_SetTitle_Index = 8,
  HFT_MenuItem_GetName_Index = 9,
  HFT_MenuItem_SetTooltip_Index = 10,
  HFT_MenuItem_IsLocked_Index = 11,
  HFT_MenuItem_IsSeparator_Index = 12,
  HFT_MenuItem_SetExecuteProc_Index = 13,
  HFT_MenuItem_SetComputeEnabledProc_Index = 14,
  HFT_MenuItem_SetComputeMarkedProc_Index = 15,
  HFT_MenuItem_Execute_Index = 16,
  HFT_MenuItem_IsEnabled_Index = 17,
  HFT_MenuItem_IsMarked_Index = 18,
  HFT_MenuItem_GetUserData_Index = 19,
  HFT_MenuItem_SetUserData_Index = 20,
  HFT_MenuItem_SetShortcut_Index = 21,
  HFT_MenuItem_Count = 22
};
typedef HFT_MenuItem (*HFT_MenuItem_New_Proc)(const HFT_MenuItemRecord* record);
typedef void (*HFT_MenuItem_Destroy_Proc)(HFT_MenuItem item);
typedef HFT_Menu (*HFT_MenuItem_GetSubMenu_Proc)(HFT_MenuItem item);
typedef KL_BOOL (*HFT_MenuItem_SetSubMenu_Proc)(HFT_MenuItem item, HFT_Menu menu);
typedef HFT_Menu (*HFT_MenuItem_GetMenu_Proc)(HFT_MenuItem item);
typedef int32_t (*HFT_MenuItem_GetValue_Proc)(HFT_MenuItem item);
typedef KL_BOOL (*HFT_MenuItem_SetIcon_Proc)(HFT_MenuItem item, HFT_Bitmap bitmap);
typedef KL_BOOL (*HFT_MenuItem_GetTitle_Proc)(HFT_MenuItem item, HFT_WideString* out);
typedef KL_BOOL (*HFT_MenuItem_SetTitle_Proc)(HFT_MenuItem item, const char16_t* title);
typedef KL_BOOL (*HFT_MenuItem_GetName_Proc)(HFT_MenuItem item, HFT_ByteString* out);
typedef KL_BOOL (*HFT_MenuItem_SetTooltip_Proc)(HFT_MenuItem item, const char16_t* tooltip);
typedef KL_BOOL (*HFT_MenuItem_IsLocked_Proc)(HFT_MenuItem item);
typedef KL_BOOL (*HFT_MenuItem_IsSeparator_Proc)(HFT_MenuItem item);
typedef KL_BOOL (*HFT_MenuItem_SetExecuteProc_Proc)(HFT_MenuItem item, HFT_MenuItemProc proc);
typedef KL_BOOL (*HFT_MenuItem_SetComputeEnabledProc_Proc)(HFT_MenuItem item, HFT_MenuItemProc proc);
typedef KL_BOOL (*HFT_MenuItem_SetComputeMarkedProc_Proc)(HFT_MenuItem item, HFT_MenuItemProc proc);
typedef int32_t (*HFT_MenuItem_Execute_Proc)(HFT_MenuItem item);
typedef int32_t (*HFT_MenuItem_IsEnabled_Proc)(HFT_MenuItem item);
typedef int32_t (*HFT_MenuItem_IsMarked_Proc)(HFT_MenuItem item);
typedef void* (*HFT_MenuItem_GetUserData_Proc)(HFT_MenuItem item);
typedef KL_BOOL (*HFT_MenuItem_SetUserData_Proc)(HFT_MenuItem item, void* data);
typedef KL_BOOL (*HFT_MenuItem_SetShortcut_Proc)(HFT_MenuItem item, int32_t a, int32_t b, int32_t c, int32_t d);

/* Category 30, WindowUtility: 5 entries. */
#define HFT_CATEGORY_WindowUtility 30
enum HFT_WindowUtility_Indexes {
  HFT_WindowUtility_LoadCursor_Index = 0,
  HFT_WindowUtility_GetCursor_Index = 1,
  HFT_WindowUtility_SetCursor_Index = 2,
  HFT_WindowUtility_MessageBox_Index = 3,
  HFT_WindowUtility_ThemeDialog_Index = 4,
  HFT_WindowUtility_Count = 5
};
typedef void* (*HFT_WindowUtility_LoadCursor_Proc)(int32_t kind);
typedef void* (*HFT_WindowUtility_GetCursor_Proc)(void);
typedef void* (*HFT_WindowUtility_SetCursor_Proc)(void* cursor);
typedef int32_t (*HFT_WindowUtility_MessageBox_Proc)(const char16_t* text, int32_t flags, const char16_t* caption, HFT_MessageBoxCheck* check, void* owner);
typedef int32_t (*HFT_WindowUtility_ThemeDialog_Proc)(void* dialog);

/* Category 31, DocView: 32 entries. */
#define HFT_CATEGORY_DocView 31
enum HFT_DocView_Indexes {
  HFT_DocView_GetDocument_Index = 0,
  HFT_DocView_GetPageCount_Index = 1,
  HFT_DocView_GetPageView_Index = 2,
  HFT_DocView_GetPageViewAt_Index = 3,
  HFT_DocView_GetVisiblePageCount_Index = 4,
  HFT_DocView_GetVisiblePageView_Index = 5,
  HFT_DocView_ShowPage_Index = 6,
  HFT_DocView_GoToPage_Index = 7,
  HFT_DocView_ZoomToRect_Index = 8,
  HFT_DocView_GetCurrentPageView_Index = 9,
  HFT_DocView_GetCurrentPage_Index = 10,
  HFT_DocView_SetZoomValue_Index = 11,
  HFT_DocView_GetLayoutMode_Index = 12,
  HFT_DocView_SetLayoutMode_Index = 13,
  HFT_DocView_GetZoom_Index = 14,
  HFT_DocView_GetZoomKind_Index = 15,
  HFT_DocView_SetZoom_Index = 16,
  HFT_DocView_GoBack_Index = 17,
  HFT_DocView_GoForward_Index = 18,
  HFT_DocView_Reserved_Index = 19,
  HFT_DocView_SetValue_Index = 20,
  HFT_DocView_DeviceToPagePoint_Index = 21,
  HFT_DocView_GetScrollPosition_Index = 22,
  HFT_DocView_Invalidate_Index = 23,
  HFT_DocView_InvalidateRect_Index = 24,
  HFT_DocView_FillRect_Index = 25,
  HFT_DocView_TrackPopupMenu_Index = 26,
  HFT_DocView_GetDC_Index = 27,
  HFT_DocView_ReleaseDC_Index = 28,
  HFT_DocView_GetValue2_Index = 29,
  HFT_DocView_CaptureBitmap_Index = 30,
  HFT_DocView_GetValue3_Index = 31,
  HFT_DocView_Count = 32
};
typedef HFT_ReaderDocument (*HFT_DocView_GetDocument_Proc)(HFT_DocView view);
typedef int32_t (*HFT_DocView_GetPageCount_Proc)(HFT_DocView view);
typedef HFT_PageView (*HFT_DocView_GetPageView_Proc)(HFT_DocView view, int32_t index);
typedef HFT_PageView (*HFT_DocView_GetPageViewAt_Proc)(HFT_DocView view, int32_t x, int32_t y);
typedef int32_t (*HFT_DocView_GetVisiblePageCount_Proc)(HFT_DocView view);
typedef HFT_PageView (*HFT_DocView_GetVisiblePageView_Proc)(HFT_DocView view, int32_t n);
typedef KL_BOOL (*HFT_DocView_ShowPage_Proc)(HFT_DocView view, int32_t index);
typedef KL_BOOL (*HFT_DocView_GoToPage_Proc)(HFT_DocView view, int32_t page, int32_t x, int32_t y);
typedef KL_BOOL (*HFT_DocView_ZoomToRect_Proc)(HFT_DocView view, int32_t page, int32_t a, int32_t b, int32_t c, int32_t d);
typedef HFT_PageView (*HFT_DocView_GetCurrentPageView_Proc)(HFT_DocView view);
typedef int32_t (*HFT_DocView_GetCurrentPage_Proc)(HFT_DocView view);
typedef void (*HFT_DocView_SetZoomValue_Proc)(HFT_DocView view, int32_t value);
typedef int32_t (*HFT_DocView_GetLayoutMode_Proc)(HFT_DocView view);
typedef int32_t (*HFT_DocView_SetLayoutMode_Proc)(HFT_DocView view, int32_t mode);
typedef float (*HFT_DocView_GetZoom_Proc)(HFT_DocView view);
typedef int32_t (*HFT_DocView_GetZoomKind_Proc)(HFT_DocView view);
typedef int32_t (*HFT_DocView_SetZoom_Proc)(HFT_DocView view, int32_t kind, float factor);
typedef int32_t (*HFT_DocView_GoBack_Proc)(HFT_DocView view);
typedef int32_t (*HFT_DocView_GoForward_Proc)(HFT_DocView view);
typedef void (*HFT_DocView_Reserved_Proc)(HFT_DocView view);
typedef int32_t (*HFT_DocView_SetValue_Proc)(HFT_DocView view, const int32_t* value);
typedef HFT_Point32 (*HFT_DocView_DeviceToPagePoint_Proc)(HFT_DocView view, int32_t x, int32_t y);
typedef void (*HFT_DocView_GetScrollPosition_Proc)(HFT_DocView view, int32_t* x, int32_t* y);
typedef void (*HFT_DocView_Invalidate_Proc)(HFT_DocView view);
typedef void (*HFT_DocView_InvalidateRect_Proc)(HFT_DocView view, int32_t left, int32_t top, int32_t right, int32_t bottom);
typedef void (*HFT_DocView_FillRect_Proc)(HFT_DocView view, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t color, KL_BOOL translucent);
typedef void (*HFT_DocView_TrackPopupMenu_Proc)(HFT_DocView view, int32_t x, int32_t y, void* menu);
typedef void* (*HFT_DocView_GetDC_Proc)(HFT_DocView view);
typedef KL_BOOL (*HFT_DocView_ReleaseDC_Proc)(HFT_DocView view, void* record);
typedef int32_t (*HFT_DocView_GetValue2_Proc)(HFT_DocView view);
typedef HFT_Bitmap (*HFT_DocView_CaptureBitmap_Proc)(HFT_DocView view);
typedef int32_t (*HFT_DocView_GetValue3_Proc)(HFT_DocView view);

/* Category 32, PageView: 15 entries. */
#define HFT_CATEGORY_PageView 32
enum HFT_PageView_Indexes {
  HFT_PageView_GetDocument_Index = 0,
  HFT_PageView_GetValue_Index = 1,
  HFT_PageView_GetPDFPage_Index = 2,
  HFT_PageView_GetPageIndex_Index = 3,
  HFT_PageView_IsReserved_Index = 4,
  HFT_PageView_GetMatrix_Index = 5,
  HFT_PageView_DeviceToPage_Index = 6,
  HFT_PageView_DeviceRectToPage_Index = 7,
  HFT_PageView_PageToDevice_Index = 8,
  HFT_PageView_PageRectToDevice_Index = 9,
  HFT_PageView_GetLayout_Index = 10,
  HFT_PageView_GetPageRect_Index = 11,
  HFT_PageView_GetDeviceRect_Index = 12,
  HFT_PageView_Notify_Index = 13,
  HFT_PageView_GetWindow_Index = 14,
  HFT_PageView_Count = 15
};
typedef HFT_ReaderDocument (*HFT_PageView_GetDocument_Proc)(HFT_PageView pageView);
typedef int32_t (*HFT_PageView_GetValue_Proc)(HFT_PageView pageView);
typedef HFT_PDFPage (*HFT_PageView_GetPDFPage_Proc)(HFT_PageView pageView);
typedef int32_t (*HFT_PageView_GetPageIndex_Proc)(HFT_PageView pageView);
typedef KL_BOOL (*HFT_PageView_IsReserved_Proc)(HFT_PageView pageView);
typedef HFT_Matrix (*HFT_PageView_GetMatrix_Proc)(HFT_PageView pageView);
typedef void (*HFT_PageView_DeviceToPage_Proc)(HFT_PageView pageView, int32_t x, int32_t y, float* px, float* py);
typedef int32_t (*HFT_PageView_DeviceRectToPage_Proc)(HFT_PageView pageView, HFT_IntRect rect, HFT_FloatRect* out);
typedef int32_t (*HFT_PageView_PageToDevice_Proc)(HFT_PageView pageView, HFT_Point point, int32_t* x, int32_t* y);
typedef void (*HFT_PageView_PageRectToDevice_Proc)(HFT_PageView pageView, HFT_FloatRect rect, HFT_IntRect* out);
typedef void* (*HFT_PageView_GetLayout_Proc)(HFT_PageView pageView);
typedef HFT_IntRect (*HFT_PageView_GetPageRect_Proc)(HFT_PageView pageView);
typedef HFT_IntRect (*HFT_PageView_GetDeviceRect_Proc)(HFT_PageView pageView);
typedef void (*HFT_PageView_Notify_Proc)(HFT_PageView pageView, int32_t value);
typedef void* (*HFT_PageView_GetWindow_Proc)(HFT_PageView pageView);

/* Category 33, TextSelection: 13 entries. */
#define HFT_CATEGORY_TextSelection 33
enum HFT_TextSelection_Indexes {
  HFT_TextSelection_New_Index = 0,
  HFT_TextSelection_Release_Index = 1,
  HFT_TextSelection_GetText_Index = 2,
  HFT_TextSelection_SetValue_Index = 3,
  HFT_TextSelection_Refresh_Index = 4,
  HFT_TextSelection_Begin_Index = 5,
  HFT_TextSelection_Extend_Index = 6,
  HFT_TextSelection_SelectWord_Index = 7,
  HFT_TextSelection_End_Index = 8,
  HFT_TextSelection_ShowMenu_Index = 9,
  HFT_TextSelection_IsSelecting_Index = 10,
  HFT_TextSelection_HasSelection_Index = 11,
  HFT_TextSelection_GetRects_Index = 12,
  HFT_TextSelection_Count = 13
};
typedef HFT_TextSelection (*HFT_TextSelection_New_Proc)(HFT_ReaderDocument document);
typedef void (*HFT_TextSelection_Release_Proc)(HFT_TextSelection selection);
typedef KL_BOOL (*HFT_TextSelection_GetText_Proc)(HFT_TextSelection selection, HFT_WideString* out);
typedef int32_t (*HFT_TextSelection_SetValue_Proc)(HFT_TextSelection selection, int32_t a, void* rect);
typedef void (*HFT_TextSelection_Refresh_Proc)(HFT_TextSelection selection);
typedef void (*HFT_TextSelection_Begin_Proc)(HFT_TextSelection selection, HFT_PageView pageView, int32_t x, int32_t y);
typedef void (*HFT_TextSelection_Extend_Proc)(HFT_TextSelection selection, HFT_PageView pageView, int32_t x, int32_t y);
typedef void (*HFT_TextSelection_SelectWord_Proc)(HFT_TextSelection selection, HFT_PageView pageView, int32_t x, int32_t y);
typedef int32_t (*HFT_TextSelection_End_Proc)(HFT_TextSelection selection, HFT_PageView pageView, int32_t x, int32_t y);
typedef void (*HFT_TextSelection_ShowMenu_Proc)(HFT_TextSelection selection, HFT_PageView pageView, void* window, int32_t value);
typedef KL_BOOL (*HFT_TextSelection_IsSelecting_Proc)(HFT_TextSelection selection, int32_t a, int32_t b, int32_t c);
typedef KL_BOOL (*HFT_TextSelection_HasSelection_Proc)(HFT_TextSelection selection);
typedef KL_BOOL (*HFT_TextSelection_GetRects_Proc)(HFT_TextSelection selection, int32_t page, HFT_FloatRect* rects, int32_t* count);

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

/* Category 35, PDFNameTree: 11 entries. */
#define HFT_CATEGORY_PDFNameTree 35
enum HFT_PDFNameTree_Indexes {
  HFT_PDFNameTree_New_Index = 0,
  HFT_PDFNameTree_NewFromDocument_Index = 1,
  HFT_PDFNameTree_Destroy_Index = 2,
  HFT_PDFNameTree_LookupValueByIndex_Index = 3,
  HFT_PDFNameTree_LookupValue_Index = 4,
  HFT_PDFNameTree_LookupNamedDest_Index = 5,
  HFT_PDFNameTree_SetValue_Index = 6,
  HFT_PDFNameTree_GetIndex_Index = 7,
  HFT_PDFNameTree_Remove_Index = 8,
  HFT_PDFNameTree_GetCount_Index = 9,
  HFT_PDFNameTree_GetRoot_Index = 10,
  HFT_PDFNameTree_Count = 11
};
typedef HFT_PDFNameTree (*HFT_PDFNameTree_New_Proc)(HFT_PDFDictionary root);
typedef HFT_PDFNameTree (*HFT_PDFNameTree_NewFromDocument_Proc)(HFT_PDFDocument document, const char* category);
typedef void (*HFT_PDFNameTree_Destroy_Proc)(HFT_PDFNameTree tree);
typedef HFT_PDFObject (*HFT_PDFNameTree_LookupValueByIndex_Proc)(HFT_PDFNameTree tree, int32_t index, HFT_WideString* name);
typedef HFT_PDFObject (*HFT_PDFNameTree_LookupValue_Proc)(HFT_PDFNameTree tree, const char16_t* name);
typedef HFT_PDFArray (*HFT_PDFNameTree_LookupNamedDest_Proc)(HFT_PDFNameTree tree, HFT_PDFDocument document, const char* name);
typedef int32_t (*HFT_PDFNameTree_SetValue_Proc)(HFT_PDFNameTree tree, HFT_PDFDocument document, const char* category, const char16_t* name, HFT_PDFObject value);
typedef int32_t (*HFT_PDFNameTree_GetIndex_Proc)(HFT_PDFNameTree tree, const char16_t* name);
typedef KL_BOOL (*HFT_PDFNameTree_Remove_Proc)(HFT_PDFNameTree tree, int32_t index, const char16_t* name);
typedef int32_t (*HFT_PDFNameTree_GetCount_Proc)(HFT_PDFNameTree tree);
typedef HFT_PDFDictionary (*HFT_PDFNameTree_GetRoot_Proc)(HFT_PDFNameTree tree);

/* Category 36, PDFBookmark: 11 entries. */
#define HFT_CATEGORY_PDFBookmark 36
enum HFT_PDFBookmark_Indexes {
  HFT_PDFBookmark_New_Index = 0,
  HFT_PDFBookmark_Destroy_Index = 1,
  HFT_PDFBookmark_IsValid_Index = 2,
  HFT_PDFBookmark_GetColorRef_Index = 3,
  HFT_PDFBookmark_GetFontStyle_Index = 4,
  HFT_PDFBookmark_GetTitle_Index = 5,
  HFT_PDFBookmark_GetDest_Index = 6,
  HFT_PDFBookmark_GetAction_Index = 7,
  HFT_PDFBookmark_GetDict_Index = 8,
  HFT_PDFBookmark_GetFirstChild_Index = 9,
  HFT_PDFBookmark_GetNextSibling_Index = 10,
  HFT_PDFBookmark_Count = 11
};
typedef HFT_PDFBookmark (*HFT_PDFBookmark_New_Proc)(HFT_PDFDictionary dict);
typedef void (*HFT_PDFBookmark_Destroy_Proc)(HFT_PDFBookmark bookmark);
typedef KL_BOOL (*HFT_PDFBookmark_IsValid_Proc)(HFT_PDFBookmark bookmark);
typedef uint32_t (*HFT_PDFBookmark_GetColorRef_Proc)(HFT_PDFBookmark bookmark);
typedef int32_t (*HFT_PDFBookmark_GetFontStyle_Proc)(HFT_PDFBookmark bookmark);
typedef void (*HFT_PDFBookmark_GetTitle_Proc)(HFT_PDFBookmark bookmark, HFT_WideString* title);
typedef void (*HFT_PDFBookmark_GetDest_Proc)(HFT_PDFBookmark bookmark, HFT_PDFDocument document, HFT_PDFDest* dest);
typedef void (*HFT_PDFBookmark_GetAction_Proc)(HFT_PDFBookmark bookmark, HFT_PDFAction* action);
typedef HFT_PDFDictionary (*HFT_PDFBookmark_GetDict_Proc)(HFT_PDFBookmark bookmark);
typedef KL_BOOL (*HFT_PDFBookmark_GetFirstChild_Proc)(HFT_PDFDocument document, HFT_PDFBookmark parent, HFT_PDFBookmark* child);
typedef KL_BOOL (*HFT_PDFBookmark_GetNextSibling_Proc)(HFT_PDFDocument document, HFT_PDFBookmark bookmark, HFT_PDFBookmark* next);

/* Category 37, PDFDest: 8 entries. */
#define HFT_CATEGORY_PDFDest 37
enum HFT_PDFDest_Indexes {
  HFT_PDFDest_New_Index = 0,
  HFT_PDFDest_Destroy_Index = 1,
  HFT_PDFDest_GetName_Index = 2,
  HFT_PDFDest_GetPageIndex_Index = 3,
  HFT_PDFDest_GetPageObjNum_Index = 4,
  HFT_PDFDest_GetZoomMode_Index = 5,
  HFT_PDFDest_GetParam_Index = 6,
  HFT_PDFDest_Copy_Index = 7,
  HFT_PDFDest_Count = 8
};
typedef HFT_PDFDest (*HFT_PDFDest_New_Proc)(HFT_PDFObject object);
typedef void (*HFT_PDFDest_Destroy_Proc)(HFT_PDFDest dest);
typedef void (*HFT_PDFDest_GetName_Proc)(HFT_PDFDest dest, HFT_ByteString* name);
typedef int32_t (*HFT_PDFDest_GetPageIndex_Proc)(HFT_PDFDocument document, HFT_PDFDest dest);
typedef uint32_t (*HFT_PDFDest_GetPageObjNum_Proc)(HFT_PDFDest* dest);
typedef int32_t (*HFT_PDFDest_GetZoomMode_Proc)(HFT_PDFDest dest);
typedef float (*HFT_PDFDest_GetParam_Proc)(HFT_PDFDest dest, int32_t index);
typedef void (*HFT_PDFDest_Copy_Proc)(HFT_PDFDest source, HFT_PDFDest target);

/* Category 38, PDFOCContext: 7 entries. */
#define HFT_CATEGORY_PDFOCContext 38
enum HFT_PDFOCContext_Indexes {
  HFT_PDFOCContext_New_Index = 0,
  HFT_PDFOCContext_Destroy_Index = 1,
  HFT_PDFOCContext_GetDocument_Index = 2,
  HFT_PDFOCContext_GetUsageType_Index = 3,
  HFT_PDFOCContext_CheckOCGVisible_Index = 4,
  HFT_PDFOCContext_ResetOCContext_Index = 5,
  HFT_PDFOCContext_SetOCGState_Index = 6,
  HFT_PDFOCContext_Count = 7
};
typedef HFT_PDFOCContext (*HFT_PDFOCContext_New_Proc)(HFT_PDFDocument document, int32_t usage);
typedef void (*HFT_PDFOCContext_Destroy_Proc)(HFT_PDFOCContext context);
typedef HFT_PDFDocument (*HFT_PDFOCContext_GetDocument_Proc)(HFT_PDFOCContext context);
typedef int32_t (*HFT_PDFOCContext_GetUsageType_Proc)(HFT_PDFOCContext context);
typedef KL_BOOL (*HFT_PDFOCContext_CheckOCGVisible_Proc)(HFT_PDFOCContext context, HFT_PDFDictionary dict);
typedef void (*HFT_PDFOCContext_ResetOCContext_Proc)(HFT_PDFOCContext context);
typedef void (*HFT_PDFOCContext_SetOCGState_Proc)(HFT_PDFOCContext context, HFT_PDFDictionary group, KL_BOOL visible, KL_BOOL notify);

/* Category 39, PDFOCGroup: 14 entries. */
#define HFT_CATEGORY_PDFOCGroup 39
enum HFT_PDFOCGroup_Indexes {
  HFT_PDFOCGroup_New_Index = 0,
  HFT_PDFOCGroup_Destroy_Index = 1,
  HFT_PDFOCGroup_GetName_Index = 2,
  HFT_PDFOCGroup_SetName_Index = 3,
  HFT_PDFOCGroup_HasIntent_Index = 4,
  HFT_PDFOCGroup_GetCreatorInfo_Index = 5,
  HFT_PDFOCGroup_GetLanguageInfo_Index = 6,
  HFT_PDFOCGroup_GetExportState_Index = 7,
  HFT_PDFOCGroup_GetZoomRange_Index = 8,
  HFT_PDFOCGroup_GetPrintInfo_Index = 9,
  HFT_PDFOCGroup_GetViewState_Index = 10,
  HFT_PDFOCGroup_GetUserInfo_Index = 11,
  HFT_PDFOCGroup_GetPageElementType_Index = 12,
  HFT_PDFOCGroup_GetDict_Index = 13,
  HFT_PDFOCGroup_Count = 14
};
typedef HFT_PDFOCGroup (*HFT_PDFOCGroup_New_Proc)(HFT_PDFDictionary dict);
typedef void (*HFT_PDFOCGroup_Destroy_Proc)(HFT_PDFOCGroup group);
typedef KL_BOOL (*HFT_PDFOCGroup_GetName_Proc)(HFT_PDFOCGroup group, HFT_WideString* name);
typedef void (*HFT_PDFOCGroup_SetName_Proc)(HFT_PDFOCGroup group, const char16_t* name);
typedef KL_BOOL (*HFT_PDFOCGroup_HasIntent_Proc)(HFT_PDFOCGroup group, const char* intent);
typedef KL_BOOL (*HFT_PDFOCGroup_GetCreatorInfo_Proc)(HFT_PDFOCGroup group, HFT_WideString* creator, HFT_ByteString* subtype);
typedef KL_BOOL (*HFT_PDFOCGroup_GetLanguageInfo_Proc)(HFT_PDFOCGroup group, HFT_WideString* language, KL_BOOL* preferred);
typedef KL_BOOL (*HFT_PDFOCGroup_GetExportState_Proc)(HFT_PDFOCGroup group);
typedef KL_BOOL (*HFT_PDFOCGroup_GetZoomRange_Proc)(HFT_PDFOCGroup group, float* min, float* max);
typedef KL_BOOL (*HFT_PDFOCGroup_GetPrintInfo_Proc)(HFT_PDFOCGroup group, HFT_ByteString* subtype, KL_BOOL* printState);
typedef KL_BOOL (*HFT_PDFOCGroup_GetViewState_Proc)(HFT_PDFOCGroup group);
typedef KL_BOOL (*HFT_PDFOCGroup_GetUserInfo_Proc)(HFT_PDFOCGroup group, HFT_ByteString* type, HFT_WideStringArray* names);
typedef KL_BOOL (*HFT_PDFOCGroup_GetPageElementType_Proc)(HFT_PDFOCGroup group, HFT_ByteString* subtype);
typedef HFT_PDFDictionary (*HFT_PDFOCGroup_GetDict_Proc)(HFT_PDFOCGroup group);

/* Category 40, PDFOCGroupSet: 8 entries. */
#define HFT_CATEGORY_PDFOCGroupSet 40
enum HFT_PDFOCGroupSet_Indexes {
  HFT_PDFOCGroupSet_New_Index = 0,
  HFT_PDFOCGroupSet_Destroy_Index = 1,
  HFT_PDFOCGroupSet_CountElements_Index = 2,
  HFT_PDFOCGroupSet_IsSubGroupSet_Index = 3,
  HFT_PDFOCGroupSet_GetGroup_Index = 4,
  HFT_PDFOCGroupSet_GetSubGroupSet_Index = 5,
  HFT_PDFOCGroupSet_FindGroup_Index = 6,
  HFT_PDFOCGroupSet_GetLabel_Index = 7,
  HFT_PDFOCGroupSet_Count = 8
};
typedef HFT_PDFOCGroupSet (*HFT_PDFOCGroupSet_New_Proc)(HFT_PDFObject object);
typedef void (*HFT_PDFOCGroupSet_Destroy_Proc)(HFT_PDFOCGroupSet set);
typedef int32_t (*HFT_PDFOCGroupSet_CountElements_Proc)(HFT_PDFOCGroupSet set);
typedef KL_BOOL (*HFT_PDFOCGroupSet_IsSubGroupSet_Proc)(HFT_PDFOCGroupSet set, int32_t position);
typedef void (*HFT_PDFOCGroupSet_GetGroup_Proc)(HFT_PDFOCGroupSet set, int32_t index, HFT_PDFOCGroup* group);
typedef void (*HFT_PDFOCGroupSet_GetSubGroupSet_Proc)(HFT_PDFOCGroupSet set, int32_t index, HFT_PDFOCGroupSet* subSet);
typedef int32_t (*HFT_PDFOCGroupSet_FindGroup_Proc)(HFT_PDFOCGroupSet set, HFT_PDFDictionary group);
typedef KL_BOOL (*HFT_PDFOCGroupSet_GetLabel_Proc)(HFT_PDFOCGroupSet set, HFT_WideString* label);

/* Category 41, PDFOCNotify: 2 entries. */
#define HFT_CATEGORY_PDFOCNotify 41
enum HFT_PDFOCNotify_Indexes {
  HFT_PDFOCNotify_New_Index = 0,
  HFT_PDFOCNotify_Destroy_Index = 1,
  HFT_PDFOCNotify_Count = 2
};
typedef HFT_PDFOCNotify (*HFT_PDFOCNotify_New_Proc)(HFT_PDFOCNotifyProc callback);
typedef void (*HFT_PDFOCNotify_Destroy_Proc)(HFT_PDFOCNotify notify);

/* Category 42, PDFOCProperties: 12 entries. */
#define HFT_CATEGORY_PDFOCProperties 42
enum HFT_PDFOCProperties_Indexes {
  HFT_PDFOCProperties_New_Index = 0,
  HFT_PDFOCProperties_Destroy_Index = 1,
  HFT_PDFOCProperties_GetDocument_Index = 2,
  HFT_PDFOCProperties_GetOCGroups_Index = 3,
  HFT_PDFOCProperties_IsOCGroup_Index = 4,
  HFT_PDFOCProperties_GetOCGroupPages_Index = 5,
  HFT_PDFOCProperties_IsOCGInPage_Index = 6,
  HFT_PDFOCProperties_GetOrder_Index = 7,
  HFT_PDFOCProperties_CountConfigs_Index = 8,
  HFT_PDFOCProperties_GetConfig_Index = 9,
  HFT_PDFOCProperties_AddOCNotify_Index = 10,
  HFT_PDFOCProperties_RemoveOCNotify_Index = 11,
  HFT_PDFOCProperties_Count = 12
};
typedef HFT_PDFOCProperties (*HFT_PDFOCProperties_New_Proc)(HFT_PDFDocument document);
typedef void (*HFT_PDFOCProperties_Destroy_Proc)(HFT_PDFOCProperties properties);
typedef HFT_PDFDocument (*HFT_PDFOCProperties_GetDocument_Proc)(HFT_PDFOCProperties properties);
typedef int32_t (*HFT_PDFOCProperties_GetOCGroups_Proc)(HFT_PDFOCProperties properties, HFT_PtrArray* groups, int32_t pageIndex);
typedef KL_BOOL (*HFT_PDFOCProperties_IsOCGroup_Proc)(HFT_PDFOCProperties properties, HFT_PDFDictionary group);
typedef int32_t (*HFT_PDFOCProperties_GetOCGroupPages_Proc)(HFT_PDFOCProperties properties, HFT_PDFDictionary group, HFT_PtrArray* pages);
typedef KL_BOOL (*HFT_PDFOCProperties_IsOCGInPage_Proc)(HFT_PDFOCProperties properties, HFT_PDFDictionary page, HFT_PDFDictionary group);
typedef void (*HFT_PDFOCProperties_GetOrder_Proc)(HFT_PDFOCProperties properties, HFT_PDFOCGroupSet* order);
typedef int32_t (*HFT_PDFOCProperties_CountConfigs_Proc)(HFT_PDFOCProperties properties);
typedef HFT_PDFDictionary (*HFT_PDFOCProperties_GetConfig_Proc)(HFT_PDFOCProperties properties, int32_t index);
typedef void (*HFT_PDFOCProperties_AddOCNotify_Proc)(int32_t unused, HFT_PDFOCNotify notify);
typedef void (*HFT_PDFOCProperties_RemoveOCNotify_Proc)(int32_t unused, HFT_PDFOCNotify notify);

/* Category 43, PDFWinLaunchParams: 11 entries. */
#define HFT_CATEGORY_PDFWinLaunchParams 43
enum HFT_PDFWinLaunchParams_Indexes {
  HFT_PDFWinLaunchParams_New_Index = 0,
  HFT_PDFWinLaunchParams_Destroy_Index = 1,
  HFT_PDFWinLaunchParams_GetFileName_Index = 2,
  HFT_PDFWinLaunchParams_SetFileName_Index = 3,
  HFT_PDFWinLaunchParams_GetDefaultDir_Index = 4,
  HFT_PDFWinLaunchParams_SetDefaultDir_Index = 5,
  HFT_PDFWinLaunchParams_GetOperation_Index = 6,
  HFT_PDFWinLaunchParams_SetOperation_Index = 7,
  HFT_PDFWinLaunchParams_GetParameter_Index = 8,
  HFT_PDFWinLaunchParams_SetParameter_Index = 9,
  HFT_PDFWinLaunchParams_GetDict_Index = 10,
  HFT_PDFWinLaunchParams_Count = 11
};
typedef HFT_PDFWinLaunchParams (*HFT_PDFWinLaunchParams_New_Proc)(HFT_PDFDictionary dict);
typedef void (*HFT_PDFWinLaunchParams_Destroy_Proc)(HFT_PDFWinLaunchParams params);
typedef void (*HFT_PDFWinLaunchParams_GetFileName_Proc)(HFT_PDFWinLaunchParams params, HFT_ByteString* out);
typedef void (*HFT_PDFWinLaunchParams_SetFileName_Proc)(HFT_PDFWinLaunchParams params, const char* text);
typedef void (*HFT_PDFWinLaunchParams_GetDefaultDir_Proc)(HFT_PDFWinLaunchParams params, HFT_ByteString* out);
typedef void (*HFT_PDFWinLaunchParams_SetDefaultDir_Proc)(HFT_PDFWinLaunchParams params, const char* text);
typedef void (*HFT_PDFWinLaunchParams_GetOperation_Proc)(HFT_PDFWinLaunchParams params, HFT_ByteString* out);
typedef void (*HFT_PDFWinLaunchParams_SetOperation_Proc)(HFT_PDFWinLaunchParams params, const char* text);
typedef void (*HFT_PDFWinLaunchParams_GetParameter_Proc)(HFT_PDFWinLaunchParams params, HFT_ByteString* out);
typedef void (*HFT_PDFWinLaunchParams_SetParameter_Proc)(HFT_PDFWinLaunchParams params, const char* text);
typedef HFT_PDFDictionary (*HFT_PDFWinLaunchParams_GetDict_Proc)(HFT_PDFWinLaunchParams params);

/* Category 44, PDFActionFields: 8 entries. */
#define HFT_CATEGORY_PDFActionFields 44
enum HFT_PDFActionFields_Indexes {
  HFT_PDFActionFields_New_Index = 0,
  HFT_PDFActionFields_Destroy_Index = 1,
  HFT_PDFActionFields_GetFieldsCount_Index = 2,
  HFT_PDFActionFields_GetAllFields_Index = 3,
  HFT_PDFActionFields_GetField_Index = 4,
  HFT_PDFActionFields_InsertField_Index = 5,
  HFT_PDFActionFields_RemoveField_Index = 6,
  HFT_PDFActionFields_GetAction_Index = 7,
  HFT_PDFActionFields_Count = 8
};
typedef HFT_PDFActionFields (*HFT_PDFActionFields_New_Proc)(HFT_PDFAction action);
typedef void (*HFT_PDFActionFields_Destroy_Proc)(HFT_PDFActionFields fields);
typedef int32_t (*HFT_PDFActionFields_GetFieldsCount_Proc)(HFT_PDFActionFields fields);
typedef void (*HFT_PDFActionFields_GetAllFields_Proc)(HFT_PDFActionFields fields, HFT_PtrArray* out);
typedef HFT_PDFObject (*HFT_PDFActionFields_GetField_Proc)(HFT_PDFActionFields fields, int32_t index);
typedef void (*HFT_PDFActionFields_InsertField_Proc)(HFT_PDFActionFields fields, int32_t index, HFT_PDFObject field);
typedef void (*HFT_PDFActionFields_RemoveField_Proc)(HFT_PDFActionFields fields, int32_t index);
typedef HFT_PDFAction (*HFT_PDFActionFields_GetAction_Proc)(HFT_PDFActionFields fields);

/* Category 45, PDFAction: 54 entries. */
#define HFT_CATEGORY_PDFAction 45
enum HFT_PDFAction_Indexes {
  HFT_PDFAction_New_Index = 0,
  HFT_PDFAction_NewOfType_Index = 1,
  HFT_PDFAction_NewByName_Index = 2,
  HFT_PDFAction_Destroy_Index = 3,
  HFT_PDFAction_GetTypeName_Index = 4,
  HFT_PDFAction_GetType_Index = 5,
  HFT_PDFAction_GetDest_Index = 6,
  HFT_PDFAction_SetDest_Index = 7,
  HFT_PDFAction_GetFilePath_Index = 8,
  HFT_PDFAction_SetFilePath_Index = 9,
  HFT_PDFAction_GetNewWindow_Index = 10,
  HFT_PDFAction_SetNewWindow_Index = 11,
  HFT_PDFAction_GetWinLaunchParams_Index = 12,
  HFT_PDFAction_SetWinLaunchParams_Index = 13,
  HFT_PDFAction_GetURI_Index = 14,
  HFT_PDFAction_SetURI_Index = 15,
  HFT_PDFAction_GetMouseMap_Index = 16,
  HFT_PDFAction_SetMouseMap_Index = 17,
  HFT_PDFAction_AssignHolder_Index = 18,
  HFT_PDFAction_GetHideState_Index = 19,
  HFT_PDFAction_SetHideState_Index = 20,
  HFT_PDFAction_GetNamedAction_Index = 21,
  HFT_PDFAction_SetNamedAction_Index = 22,
  HFT_PDFAction_GetFlags_Index = 23,
  HFT_PDFAction_SetFlags_Index = 24,
  HFT_PDFAction_GetJavaScript_Index = 25,
  HFT_PDFAction_SetJavaScriptBytes_Index = 26,
  HFT_PDFAction_SetJavaScript_Index = 27,
  HFT_PDFAction_CountRenditions_Index = 28,
  HFT_PDFAction_GetRendition_Index = 29,
  HFT_PDFAction_InsertRendition_Index = 30,
  HFT_PDFAction_RemoveRendition_Index = 31,
  HFT_PDFAction_GetAnnot_Index = 32,
  HFT_PDFAction_SetAnnot_Index = 33,
  HFT_PDFAction_GetOperationType_Index = 34,
  HFT_PDFAction_SetOperationType_Index = 35,
  HFT_PDFAction_GetSoundStream_Index = 36,
  HFT_PDFAction_GetVolume_Index = 37,
  HFT_PDFAction_IsSynchronous_Index = 38,
  HFT_PDFAction_IsRepeat_Index = 39,
  HFT_PDFAction_IsMixPlay_Index = 40,
  HFT_PDFAction_CountOCGStates_Index = 41,
  HFT_PDFAction_GetOCGStates_Index = 42,
  HFT_PDFAction_InsertOCGStates_Index = 43,
  HFT_PDFAction_ReplaceOCGStates_Index = 44,
  HFT_PDFAction_RemoveOCGStates_Index = 45,
  HFT_PDFAction_IsPreserveRB_Index = 46,
  HFT_PDFAction_SetPreserveRB_Index = 47,
  HFT_PDFAction_CountSubActions_Index = 48,
  HFT_PDFAction_GetSubAction_Index = 49,
  HFT_PDFAction_InsertSubAction_Index = 50,
  HFT_PDFAction_RemoveSubAction_Index = 51,
  HFT_PDFAction_RemoveAllSubActions_Index = 52,
  HFT_PDFAction_GetDict_Index = 53,
  HFT_PDFAction_Count = 54
};
typedef HFT_PDFAction (*HFT_PDFAction_New_Proc)(HFT_PDFDictionary dict);
typedef HFT_PDFAction (*HFT_PDFAction_NewOfType_Proc)(HFT_PDFDocument document, int32_t type);
typedef HFT_PDFAction (*HFT_PDFAction_NewByName_Proc)(HFT_PDFDocument document, const char* typeName);
typedef void (*HFT_PDFAction_Destroy_Proc)(HFT_PDFAction action);
typedef void (*HFT_PDFAction_GetTypeName_Proc)(HFT_PDFAction action, HFT_ByteString* name);
typedef int32_t (*HFT_PDFAction_GetType_Proc)(HFT_PDFAction action);
typedef void (*HFT_PDFAction_GetDest_Proc)(HFT_PDFAction action, HFT_PDFDocument document, HFT_PDFDest* dest);
typedef void (*HFT_PDFAction_SetDest_Proc)(HFT_PDFAction action, HFT_PDFObject dest);
typedef void (*HFT_PDFAction_GetFilePath_Proc)(HFT_PDFAction action, HFT_WideString* path);
typedef void (*HFT_PDFAction_SetFilePath_Proc)(HFT_PDFAction action, const char16_t* path, KL_BOOL isURL);
typedef KL_BOOL (*HFT_PDFAction_GetNewWindow_Proc)(HFT_PDFAction action);
typedef void (*HFT_PDFAction_SetNewWindow_Proc)(HFT_PDFAction action, KL_BOOL newWindow);
typedef void (*HFT_PDFAction_GetWinLaunchParams_Proc)(HFT_PDFAction action, HFT_PDFWinLaunchParams* params);
typedef void (*HFT_PDFAction_SetWinLaunchParams_Proc)(HFT_PDFAction action, HFT_PDFWinLaunchParams params);
typedef void (*HFT_PDFAction_GetURI_Proc)(HFT_PDFAction action, HFT_PDFDocument document, HFT_ByteString* uri);
typedef void (*HFT_PDFAction_SetURI_Proc)(HFT_PDFAction action, const char* uri);
typedef KL_BOOL (*HFT_PDFAction_GetMouseMap_Proc)(HFT_PDFAction action);
typedef void (*HFT_PDFAction_SetMouseMap_Proc)(HFT_PDFAction action, KL_BOOL isMap);
typedef void (*HFT_PDFAction_AssignHolder_Proc)(void* pointer, HFT_PDFAction* holder);
typedef KL_BOOL (*HFT_PDFAction_GetHideState_Proc)(HFT_PDFAction action);
typedef void (*HFT_PDFAction_SetHideState_Proc)(HFT_PDFAction action, KL_BOOL hide);
typedef void (*HFT_PDFAction_GetNamedAction_Proc)(HFT_PDFAction action, HFT_ByteString* name);
typedef void (*HFT_PDFAction_SetNamedAction_Proc)(HFT_PDFAction action, const char* name);
typedef int32_t (*HFT_PDFAction_GetFlags_Proc)(HFT_PDFAction action);
typedef void (*HFT_PDFAction_SetFlags_Proc)(HFT_PDFAction action, int32_t flags);
typedef void (*HFT_PDFAction_GetJavaScript_Proc)(HFT_PDFAction action, HFT_WideString* script);
typedef void (*HFT_PDFAction_SetJavaScriptBytes_Proc)(HFT_PDFAction action, HFT_PDFDocument document, const char* script);
typedef void (*HFT_PDFAction_SetJavaScript_Proc)(HFT_PDFAction action, HFT_PDFDocument document, const char16_t* script);
typedef int32_t (*HFT_PDFAction_CountRenditions_Proc)(HFT_PDFAction action);
typedef void (*HFT_PDFAction_GetRendition_Proc)(HFT_PDFAction action, int32_t index, HFT_PDFRendition* rendition);
typedef int32_t (*HFT_PDFAction_InsertRendition_Proc)(HFT_PDFAction action, HFT_PDFDocument document, HFT_PDFDictionary rendition, int32_t index);
typedef void (*HFT_PDFAction_RemoveRendition_Proc)(HFT_PDFAction action, HFT_PDFDictionary rendition);
typedef HFT_PDFDictionary (*HFT_PDFAction_GetAnnot_Proc)(HFT_PDFAction action);
typedef void (*HFT_PDFAction_SetAnnot_Proc)(HFT_PDFAction action, HFT_PDFDocument document, HFT_PDFDictionary annot);
typedef int32_t (*HFT_PDFAction_GetOperationType_Proc)(HFT_PDFAction action);
typedef void (*HFT_PDFAction_SetOperationType_Proc)(HFT_PDFAction action, int32_t operation);
typedef HFT_PDFStream (*HFT_PDFAction_GetSoundStream_Proc)(HFT_PDFAction action);
typedef float (*HFT_PDFAction_GetVolume_Proc)(HFT_PDFAction action);
typedef KL_BOOL (*HFT_PDFAction_IsSynchronous_Proc)(HFT_PDFAction action);
typedef KL_BOOL (*HFT_PDFAction_IsRepeat_Proc)(HFT_PDFAction action);
typedef KL_BOOL (*HFT_PDFAction_IsMixPlay_Proc)(HFT_PDFAction action);
typedef int32_t (*HFT_PDFAction_CountOCGStates_Proc)(HFT_PDFAction action);
typedef KL_BOOL (*HFT_PDFAction_GetOCGStates_Proc)(HFT_PDFAction action, int32_t n, int32_t* state, HFT_PtrArray* groups);
typedef int32_t (*HFT_PDFAction_InsertOCGStates_Proc)(HFT_PDFAction action, HFT_PDFDocument document, int32_t n, int32_t state, HFT_PtrArray groups);
typedef KL_BOOL (*HFT_PDFAction_ReplaceOCGStates_Proc)(HFT_PDFAction action, HFT_PDFDocument document, int32_t n, HFT_PtrArray groups);
typedef void (*HFT_PDFAction_RemoveOCGStates_Proc)(HFT_PDFAction action, int32_t n);
typedef KL_BOOL (*HFT_PDFAction_IsPreserveRB_Proc)(HFT_PDFAction action);
typedef void (*HFT_PDFAction_SetPreserveRB_Proc)(HFT_PDFAction action, KL_BOOL preserve);
typedef int32_t (*HFT_PDFAction_CountSubActions_Proc)(HFT_PDFAction action);
typedef void (*HFT_PDFAction_GetSubAction_Proc)(HFT_PDFAction action, int32_t index, HFT_PDFAction* sub);
typedef void (*HFT_PDFAction_InsertSubAction_Proc)(HFT_PDFAction action, int32_t index, HFT_PDFDocument document, HFT_PDFAction* sub);
typedef void (*HFT_PDFAction_RemoveSubAction_Proc)(HFT_PDFAction action, int32_t index);
typedef void (*HFT_PDFAction_RemoveAllSubActions_Proc)(HFT_PDFAction action);
typedef HFT_PDFDictionary (*HFT_PDFAction_GetDict_Proc)(HFT_PDFAction action);

/* Category 46, PDFAdditionalAction: 8 entries. */
#define HFT_CATEGORY_PDFAdditionalAction 46
enum HFT_PDFAdditionalAction_Indexes {
  HFT_PDFAdditionalAction_New_Index = 0,
  HFT_PDFAdditionalAction_Destroy_Index = 1,
  HFT_PDFAdditionalAction_ActionExist_Index = 2,
  HFT_PDFAdditionalAction_GetAction_Index = 3,
  HFT_PDFAdditionalAction_SetAction_Index = 4,
  HFT_PDFAdditionalAction_RemoveAction_Index = 5,
  HFT_PDFAdditionalAction_GetStartPosition_Index = 6,
  HFT_PDFAdditionalAction_GetNextAction_Index = 7,
  HFT_PDFAdditionalAction_Count = 8
};
typedef HFT_PDFAdditionalAction (*HFT_PDFAdditionalAction_New_Proc)(HFT_PDFDictionary dict);
typedef void (*HFT_PDFAdditionalAction_Destroy_Proc)(HFT_PDFAdditionalAction aa);
typedef KL_BOOL (*HFT_PDFAdditionalAction_ActionExist_Proc)(HFT_PDFAdditionalAction aa, int32_t trigger);
typedef void (*HFT_PDFAdditionalAction_GetAction_Proc)(HFT_PDFAdditionalAction aa, int32_t trigger, HFT_PDFAction* action);
typedef void (*HFT_PDFAdditionalAction_SetAction_Proc)(HFT_PDFAdditionalAction aa, HFT_PDFDocument document, int32_t trigger, HFT_PDFAction action);
typedef void (*HFT_PDFAdditionalAction_RemoveAction_Proc)(HFT_PDFAdditionalAction aa, int32_t trigger);
typedef HFT_Position (*HFT_PDFAdditionalAction_GetStartPosition_Proc)(HFT_PDFAdditionalAction aa);
typedef void (*HFT_PDFAdditionalAction_GetNextAction_Proc)(HFT_PDFAdditionalAction aa, HFT_Position* position, int32_t* trigger, HFT_PDFAction* action);

/* Category 47, PDFDocJSActions: 9 entries. */
#define HFT_CATEGORY_PDFDocJSActions 47
enum HFT_PDFDocJSActions_Indexes {
  HFT_PDFDocJSActions_New_Index = 0,
  HFT_PDFDocJSActions_Destroy_Index = 1,
  HFT_PDFDocJSActions_CountJSActions_Index = 2,
  HFT_PDFDocJSActions_GetJSAction_Index = 3,
  HFT_PDFDocJSActions_GetJSActionByName_Index = 4,
  HFT_PDFDocJSActions_SetJSAction_Index = 5,
  HFT_PDFDocJSActions_FindJSAction_Index = 6,
  HFT_PDFDocJSActions_RemoveJSAction_Index = 7,
  HFT_PDFDocJSActions_GetDocument_Index = 8,
  HFT_PDFDocJSActions_Count = 9
};
typedef HFT_PDFDocJSActions (*HFT_PDFDocJSActions_New_Proc)(HFT_PDFDocument document);
typedef void (*HFT_PDFDocJSActions_Destroy_Proc)(HFT_PDFDocJSActions scripts);
typedef int32_t (*HFT_PDFDocJSActions_CountJSActions_Proc)(HFT_PDFDocJSActions scripts);
typedef void (*HFT_PDFDocJSActions_GetJSAction_Proc)(HFT_PDFDocJSActions scripts, int32_t index, HFT_WideString* name, HFT_PDFAction* action);
typedef void (*HFT_PDFDocJSActions_GetJSActionByName_Proc)(HFT_PDFDocJSActions scripts, const char16_t* name, HFT_PDFAction* action);
typedef int32_t (*HFT_PDFDocJSActions_SetJSAction_Proc)(HFT_PDFDocJSActions scripts, const char16_t* name, HFT_PDFAction action);
typedef int32_t (*HFT_PDFDocJSActions_FindJSAction_Proc)(HFT_PDFDocJSActions scripts, const char16_t* name);
typedef KL_BOOL (*HFT_PDFDocJSActions_RemoveJSAction_Proc)(HFT_PDFDocJSActions scripts, int32_t index);
typedef HFT_PDFDocument (*HFT_PDFDocJSActions_GetDocument_Proc)(HFT_PDFDocJSActions scripts);

/* Category 48, PDFFileSpec: 8 entries. */
#define HFT_CATEGORY_PDFFileSpec 48
enum HFT_PDFFileSpec_Indexes {
  HFT_PDFFileSpec_New_Index = 0,
  HFT_PDFFileSpec_NewFromObject_Index = 1,
  HFT_PDFFileSpec_Destroy_Index = 2,
  HFT_PDFFileSpec_IsURL_Index = 3,
  HFT_PDFFileSpec_GetFileName_Index = 4,
  HFT_PDFFileSpec_GetFileStream_Index = 5,
  HFT_PDFFileSpec_SetFileName_Index = 6,
  HFT_PDFFileSpec_SetEmbeddedFile_Index = 7,
  HFT_PDFFileSpec_Count = 8
};
typedef HFT_PDFFileSpec (*HFT_PDFFileSpec_New_Proc)(void);
typedef HFT_PDFFileSpec (*HFT_PDFFileSpec_NewFromObject_Proc)(HFT_PDFObject object);
typedef void (*HFT_PDFFileSpec_Destroy_Proc)(HFT_PDFFileSpec spec);
typedef KL_BOOL (*HFT_PDFFileSpec_IsURL_Proc)(HFT_PDFFileSpec spec);
typedef KL_BOOL (*HFT_PDFFileSpec_GetFileName_Proc)(HFT_PDFFileSpec spec, HFT_WideString* name);
typedef HFT_PDFStream (*HFT_PDFFileSpec_GetFileStream_Proc)(HFT_PDFFileSpec spec);
typedef void (*HFT_PDFFileSpec_SetFileName_Proc)(HFT_PDFFileSpec spec, const char16_t* name, KL_BOOL isURL);
typedef void (*HFT_PDFFileSpec_SetEmbeddedFile_Proc)(HFT_PDFFileSpec spec, HFT_PDFDocument document, HFT_FileRead file, const char16_t* path);

/* Category 49, PDFMediaPlayer: 7 entries. */
#define HFT_CATEGORY_PDFMediaPlayer 49
enum HFT_PDFMediaPlayer_Indexes {
  HFT_PDFMediaPlayer_New_Index = 0,
  HFT_PDFMediaPlayer_NewFromDict_Index = 1,
  HFT_PDFMediaPlayer_Destroy_Index = 2,
  HFT_PDFMediaPlayer_GetSoftwareURI_Index = 3,
  HFT_PDFMediaPlayer_SetSoftwareURI_Index = 4,
  HFT_PDFMediaPlayer_GetOSArray_Index = 5,
  HFT_PDFMediaPlayer_SetOSArray_Index = 6,
  HFT_PDFMediaPlayer_Count = 7
};
typedef HFT_PDFMediaPlayer (*HFT_PDFMediaPlayer_New_Proc)(void);
typedef HFT_PDFMediaPlayer (*HFT_PDFMediaPlayer_NewFromDict_Proc)(HFT_PDFDictionary dict);
typedef void (*HFT_PDFMediaPlayer_Destroy_Proc)(HFT_PDFMediaPlayer player);
typedef void (*HFT_PDFMediaPlayer_GetSoftwareURI_Proc)(HFT_PDFMediaPlayer player, HFT_ByteString* uri);
typedef void (*HFT_PDFMediaPlayer_SetSoftwareURI_Proc)(HFT_PDFMediaPlayer player, const char* uri);
typedef int32_t (*HFT_PDFMediaPlayer_GetOSArray_Proc)(HFT_PDFMediaPlayer player, HFT_ByteStringArray* systems);
typedef void (*HFT_PDFMediaPlayer_SetOSArray_Proc)(HFT_PDFMediaPlayer player, HFT_ByteStringArray systems);

/* Category 50, PDFRendition: 58 entries. */
#define HFT_CATEGORY_PDFRendition 50
enum HFT_PDFRendition_Indexes {
  HFT_PDFRendition_New_Index = 0,
  HFT_PDFRendition_NewFromDict_Index = 1,
  HFT_PDFRendition_Destroy_Index = 2,
  HFT_PDFRendition_HasMediaClip_Index = 3,
  HFT_PDFRendition_GetRenditionName_Index = 4,
  HFT_PDFRendition_SetRenditionName_Index = 5,
  HFT_PDFRendition_GetMediaClipName_Index = 6,
  HFT_PDFRendition_SetMediaClipName_Index = 7,
  HFT_PDFRendition_GetMediaClipFile_Index = 8,
  HFT_PDFRendition_SetMediaClipFile_Index = 9,
  HFT_PDFRendition_GetMediaClipContentType_Index = 10,
  HFT_PDFRendition_SetMediaClipContentType_Index = 11,
  HFT_PDFRendition_GetPermission_Index = 12,
  HFT_PDFRendition_SetPermission_Index = 13,
  HFT_PDFRendition_GetMediaClipAltTexts_Index = 14,
  HFT_PDFRendition_SetMediaClipAltTexts_Index = 15,
  HFT_PDFRendition_GetMediaBaseURL_Index = 16,
  HFT_PDFRendition_SetMediaBaseURL_Index = 17,
  HFT_PDFRendition_CountMediaPlayers_Index = 18,
  HFT_PDFRendition_GetMediaPlayer_Index = 19,
  HFT_PDFRendition_AddMediaPlayer_Index = 20,
  HFT_PDFRendition_RemoveMediaPlayer_Index = 21,
  HFT_PDFRendition_GetVolume_Index = 22,
  HFT_PDFRendition_SetVolume_Index = 23,
  HFT_PDFRendition_IsControlBarVisible_Index = 24,
  HFT_PDFRendition_SetControlBarVisible_Index = 25,
  HFT_PDFRendition_GetFitStyle_Index = 26,
  HFT_PDFRendition_SetFitStyle_Index = 27,
  HFT_PDFRendition_GetDuration_Index = 28,
  HFT_PDFRendition_SetDuration_Index = 29,
  HFT_PDFRendition_IsAutoPlay_Index = 30,
  HFT_PDFRendition_SetAutoPlay_Index = 31,
  HFT_PDFRendition_GetRepeatCount_Index = 32,
  HFT_PDFRendition_SetRepeatCount_Index = 33,
  HFT_PDFRendition_GetWindowType_Index = 34,
  HFT_PDFRendition_SetWindowType_Index = 35,
  HFT_PDFRendition_GetBackgroundColor_Index = 36,
  HFT_PDFRendition_SetBackgroundColor_Index = 37,
  HFT_PDFRendition_GetOpacity_Index = 38,
  HFT_PDFRendition_SetOpacity_Index = 39,
  HFT_PDFRendition_GetMonitor_Index = 40,
  HFT_PDFRendition_SetMonitor_Index = 41,
  HFT_PDFRendition_GetFloatingWindowSize_Index = 42,
  HFT_PDFRendition_SetFloatingWindowSize_Index = 43,
  HFT_PDFRendition_GetFloatingWindowRelativeType_Index = 44,
  HFT_PDFRendition_SetFloatingWindowRelativeType_Index = 45,
  HFT_PDFRendition_GetFloatingWindowPosition_Index = 46,
  HFT_PDFRendition_SetFloatingWindowPosition_Index = 47,
  HFT_PDFRendition_GetFloatingWindowOffscreen_Index = 48,
  HFT_PDFRendition_SetFloatingWindowOffscreen_Index = 49,
  HFT_PDFRendition_HasFloatingWindowTitleBar_Index = 50,
  HFT_PDFRendition_SetFloatingWindowTitleBar_Index = 51,
  HFT_PDFRendition_HasFloatingWindowCloseButton_Index = 52,
  HFT_PDFRendition_SetFloatingWindowCloseButton_Index = 53,
  HFT_PDFRendition_GetFloatingWindowResizeType_Index = 54,
  HFT_PDFRendition_SetFloatingWindowResizeType_Index = 55,
  HFT_PDFRendition_GetFloatingWindowTitle_Index = 56,
  HFT_PDFRendition_SetFloatingWindowTitle_Index = 57,
  HFT_PDFRendition_Count = 58
};
typedef HFT_PDFRendition (*HFT_PDFRendition_New_Proc)(void);
typedef HFT_PDFRendition (*HFT_PDFRendition_NewFromDict_Proc)(HFT_PDFDictionary dict);
typedef void (*HFT_PDFRendition_Destroy_Proc)(HFT_PDFRendition rendition);
typedef KL_BOOL (*HFT_PDFRendition_HasMediaClip_Proc)(HFT_PDFRendition rendition);
typedef void (*HFT_PDFRendition_GetRenditionName_Proc)(HFT_PDFRendition rendition, HFT_WideString* name);
typedef void (*HFT_PDFRendition_SetRenditionName_Proc)(HFT_PDFRendition rendition, const char16_t* name);
typedef void (*HFT_PDFRendition_GetMediaClipName_Proc)(HFT_PDFRendition rendition, HFT_WideString* name);
typedef void (*HFT_PDFRendition_SetMediaClipName_Proc)(HFT_PDFRendition rendition, const char16_t* name);
typedef HFT_PDFObject (*HFT_PDFRendition_GetMediaClipFile_Proc)(HFT_PDFRendition rendition, HFT_PDFFileSpec* spec);
typedef KL_BOOL (*HFT_PDFRendition_SetMediaClipFile_Proc)(HFT_PDFRendition rendition, HFT_PDFDocument document, HFT_PDFFileSpec spec);
typedef void (*HFT_PDFRendition_GetMediaClipContentType_Proc)(HFT_PDFRendition rendition, HFT_ByteString* type);
typedef void (*HFT_PDFRendition_SetMediaClipContentType_Proc)(HFT_PDFRendition rendition, const char* type);
typedef int32_t (*HFT_PDFRendition_GetPermission_Proc)(HFT_PDFRendition rendition);
typedef void (*HFT_PDFRendition_SetPermission_Proc)(HFT_PDFRendition rendition, int32_t code);
typedef KL_BOOL (*HFT_PDFRendition_GetMediaClipAltTexts_Proc)(HFT_PDFRendition rendition, HFT_WideStringArray* texts);
typedef KL_BOOL (*HFT_PDFRendition_SetMediaClipAltTexts_Proc)(HFT_PDFRendition rendition, HFT_WideStringArray texts);
typedef void (*HFT_PDFRendition_GetMediaBaseURL_Proc)(HFT_PDFRendition rendition, HFT_ByteString* url);
typedef void (*HFT_PDFRendition_SetMediaBaseURL_Proc)(HFT_PDFRendition rendition, const char* url, KL_BOOL bestEffort);
typedef int32_t (*HFT_PDFRendition_CountMediaPlayers_Proc)(HFT_PDFRendition rendition, int32_t listType);
typedef void (*HFT_PDFRendition_GetMediaPlayer_Proc)(HFT_PDFRendition rendition, int32_t listType, int32_t index, HFT_PDFMediaPlayer* player);
typedef int32_t (*HFT_PDFRendition_AddMediaPlayer_Proc)(HFT_PDFRendition rendition, int32_t listType, HFT_PDFMediaPlayer player);
typedef void (*HFT_PDFRendition_RemoveMediaPlayer_Proc)(HFT_PDFRendition rendition, int32_t listType, HFT_PDFMediaPlayer player);
typedef int32_t (*HFT_PDFRendition_GetVolume_Proc)(HFT_PDFRendition rendition);
typedef void (*HFT_PDFRendition_SetVolume_Proc)(HFT_PDFRendition rendition, int32_t volume, KL_BOOL bestEffort);
typedef KL_BOOL (*HFT_PDFRendition_IsControlBarVisible_Proc)(HFT_PDFRendition rendition);
typedef void (*HFT_PDFRendition_SetControlBarVisible_Proc)(HFT_PDFRendition rendition, KL_BOOL visible, KL_BOOL bestEffort);
typedef int32_t (*HFT_PDFRendition_GetFitStyle_Proc)(HFT_PDFRendition rendition);
typedef void (*HFT_PDFRendition_SetFitStyle_Proc)(HFT_PDFRendition rendition, int32_t fit, KL_BOOL bestEffort);
typedef int32_t (*HFT_PDFRendition_GetDuration_Proc)(HFT_PDFRendition rendition);
typedef void (*HFT_PDFRendition_SetDuration_Proc)(HFT_PDFRendition rendition, int32_t duration, KL_BOOL bestEffort);
typedef KL_BOOL (*HFT_PDFRendition_IsAutoPlay_Proc)(HFT_PDFRendition rendition);
typedef void (*HFT_PDFRendition_SetAutoPlay_Proc)(HFT_PDFRendition rendition, KL_BOOL autoPlay, KL_BOOL bestEffort);
typedef int32_t (*HFT_PDFRendition_GetRepeatCount_Proc)(HFT_PDFRendition rendition);
typedef void (*HFT_PDFRendition_SetRepeatCount_Proc)(HFT_PDFRendition rendition, int32_t count, KL_BOOL bestEffort);
typedef int32_t (*HFT_PDFRendition_GetWindowType_Proc)(HFT_PDFRendition rendition);
typedef void (*HFT_PDFRendition_SetWindowType_Proc)(HFT_PDFRendition rendition, int32_t type, KL_BOOL bestEffort);
typedef uint32_t (*HFT_PDFRendition_GetBackgroundColor_Proc)(HFT_PDFRendition rendition);
typedef void (*HFT_PDFRendition_SetBackgroundColor_Proc)(HFT_PDFRendition rendition, uint32_t color, KL_BOOL bestEffort);
typedef float (*HFT_PDFRendition_GetOpacity_Proc)(HFT_PDFRendition rendition);
typedef void (*HFT_PDFRendition_SetOpacity_Proc)(HFT_PDFRendition rendition, float opacity, KL_BOOL bestEffort);
typedef int32_t (*HFT_PDFRendition_GetMonitor_Proc)(HFT_PDFRendition rendition);
typedef void (*HFT_PDFRendition_SetMonitor_Proc)(HFT_PDFRendition rendition, int32_t monitor, KL_BOOL bestEffort);
typedef KL_BOOL (*HFT_PDFRendition_GetFloatingWindowSize_Proc)(HFT_PDFRendition rendition, int32_t* width, int32_t* height);
typedef void (*HFT_PDFRendition_SetFloatingWindowSize_Proc)(HFT_PDFRendition rendition, int32_t width, int32_t height, KL_BOOL bestEffort);
typedef int32_t (*HFT_PDFRendition_GetFloatingWindowRelativeType_Proc)(HFT_PDFRendition rendition);
typedef void (*HFT_PDFRendition_SetFloatingWindowRelativeType_Proc)(HFT_PDFRendition rendition, int32_t type, KL_BOOL bestEffort);
typedef int32_t (*HFT_PDFRendition_GetFloatingWindowPosition_Proc)(HFT_PDFRendition rendition);
typedef void (*HFT_PDFRendition_SetFloatingWindowPosition_Proc)(HFT_PDFRendition rendition, int32_t position, KL_BOOL bestEffort);
typedef int32_t (*HFT_PDFRendition_GetFloatingWindowOffscreen_Proc)(HFT_PDFRendition rendition);
typedef void (*HFT_PDFRendition_SetFloatingWindowOffscreen_Proc)(HFT_PDFRendition rendition, int32_t offscreen, KL_BOOL bestEffort);
typedef KL_BOOL (*HFT_PDFRendition_HasFloatingWindowTitleBar_Proc)(HFT_PDFRendition rendition);
typedef void (*HFT_PDFRendition_SetFloatingWindowTitleBar_Proc)(HFT_PDFRendition rendition, KL_BOOL titleBar, KL_BOOL bestEffort);
typedef KL_BOOL (*HFT_PDFRendition_HasFloatingWindowCloseButton_Proc)(HFT_PDFRendition rendition);
typedef void (*HFT_PDFRendition_SetFloatingWindowCloseButton_Proc)(HFT_PDFRendition rendition, KL_BOOL closeButton, KL_BOOL bestEffort);
typedef int32_t (*HFT_PDFRendition_GetFloatingWindowResizeType_Proc)(HFT_PDFRendition rendition);
typedef void (*HFT_PDFRendition_SetFloatingWindowResizeType_Proc)(HFT_PDFRendition rendition, int32_t type, KL_BOOL bestEffort);
typedef void (*HFT_PDFRendition_GetFloatingWindowTitle_Proc)(HFT_PDFRendition rendition, HFT_WideStringArray* titles);
typedef KL_BOOL (*HFT_PDFRendition_SetFloatingWindowTitle_Proc)(HFT_PDFRendition rendition, HFT_WideStringArray titles, KL_BOOL bestEffort);

/* Category 51, PDFLink: 8 entries. */
#define HFT_CATEGORY_PDFLink 51
enum HFT_PDFLink_Indexes {
  HFT_PDFLink_New_Index = 0,
  HFT_PDFLink_Destroy_Index = 1,
  HFT_PDFLink_GetLinkAtPoint_Index = 2,
  HFT_PDFLink_CountLinks_Index = 3,
  HFT_PDFLink_GetLink_Index = 4,
  HFT_PDFLink_GetRect_Index = 5,
  HFT_PDFLink_GetDest_Index = 6,
  HFT_PDFLink_GetAction_Index = 7,
  HFT_PDFLink_Count = 8
};
typedef HFT_PDFLink (*HFT_PDFLink_New_Proc)(HFT_PDFDictionary dict);
typedef void (*HFT_PDFLink_Destroy_Proc)(HFT_PDFLink link);
typedef void (*HFT_PDFLink_GetLinkAtPoint_Proc)(HFT_PDFDocument document, HFT_PDFPage page, float x, float y, HFT_PDFLink* link);
typedef int32_t (*HFT_PDFLink_CountLinks_Proc)(HFT_PDFDocument document, HFT_PDFPage page);
typedef void (*HFT_PDFLink_GetLink_Proc)(HFT_PDFDocument document, HFT_PDFPage page, int32_t index, HFT_PDFLink* link);
typedef HFT_FloatRect (*HFT_PDFLink_GetRect_Proc)(HFT_PDFLink link);
typedef void (*HFT_PDFLink_GetDest_Proc)(HFT_PDFLink link, HFT_PDFDocument document, HFT_PDFDest* dest);
typedef void (*HFT_PDFLink_GetAction_Proc)(HFT_PDFLink link, HFT_PDFAction* action);

/* Category 52, PDFAnnotation: 13 entries. */
#define HFT_CATEGORY_PDFAnnotation 52
enum HFT_PDFAnnotation_Indexes {
  HFT_PDFAnnotation_New_Index = 0,
  HFT_PDFAnnotation_Destroy_Index = 1,
  HFT_PDFAnnotation_GetDict_Index = 2,
  HFT_PDFAnnotation_GetSubtype_Index = 3,
  HFT_PDFAnnotation_GetFlags_Index = 4,
  HFT_PDFAnnotation_GetRect_Index = 5,
  HFT_PDFAnnotation_DrawAppearance_Index = 6,
  HFT_PDFAnnotation_DrawInContext_Index = 7,
  HFT_PDFAnnotation_ClearCachedAP_Index = 8,
  HFT_PDFAnnotation_DrawBorder_Index = 9,
  HFT_PDFAnnotation_CountIRTNotes_Index = 10,
  HFT_PDFAnnotation_GetIRTNote_Index = 11,
  HFT_PDFAnnotation_GetAPForm_Index = 12,
  HFT_PDFAnnotation_Count = 13
};
typedef HFT_PDFAnnotation (*HFT_PDFAnnotation_New_Proc)(HFT_PDFDictionary dict);
typedef void (*HFT_PDFAnnotation_Destroy_Proc)(HFT_PDFAnnotation annot);
typedef HFT_PDFDictionary (*HFT_PDFAnnotation_GetDict_Proc)(HFT_PDFAnnotation annot);
typedef void (*HFT_PDFAnnotation_GetSubtype_Proc)(HFT_PDFAnnotation annot, HFT_ByteString* subtype);
typedef int32_t (*HFT_PDFAnnotation_GetFlags_Proc)(HFT_PDFAnnotation annot);
typedef HFT_FloatRect (*HFT_PDFAnnotation_GetRect_Proc)(HFT_PDFAnnotation annot);
typedef KL_BOOL (*HFT_PDFAnnotation_DrawAppearance_Proc)(HFT_PDFAnnotation annot, HFT_PDFPage page, HFT_RenderDevice device, HFT_Matrix matrix, int32_t mode, HFT_RenderOptions options);
typedef KL_BOOL (*HFT_PDFAnnotation_DrawInContext_Proc)(HFT_PDFAnnotation annot, HFT_PDFPage page, HFT_RenderContext context, HFT_Matrix matrix, int32_t mode);
typedef void (*HFT_PDFAnnotation_ClearCachedAP_Proc)(HFT_PDFAnnotation annot);
typedef void (*HFT_PDFAnnotation_DrawBorder_Proc)(HFT_PDFAnnotation annot, HFT_RenderDevice device, HFT_Matrix matrix, HFT_RenderOptions options);
typedef int32_t (*HFT_PDFAnnotation_CountIRTNotes_Proc)(HFT_PDFAnnotation annot);
typedef HFT_PDFAnnotation (*HFT_PDFAnnotation_GetIRTNote_Proc)(HFT_PDFAnnotation annot, int32_t index);
typedef HFT_PDFFormXObject (*HFT_PDFAnnotation_GetAPForm_Proc)(HFT_PDFAnnotation annot, HFT_PDFPage page, int32_t mode);

/* Category 53, PDFAnnotList: 17 entries. */
#define HFT_CATEGORY_PDFAnnotList 53
enum HFT_PDFAnnotList_Indexes {
  HFT_PDFAnnotList_New_Index = 0,
  HFT_PDFAnnotList_Destroy_Index = 1,
  HFT_PDFAnnotList_DisplayAnnots_Index = 2,
  HFT_PDFAnnotList_DisplayAnnotsInContext_Index = 3,
  HFT_PDFAnnotList_GetAt_Index = 4,
  HFT_PDFAnnotList_GetCount_Index = 5,
  HFT_PDFAnnotList_GetIndex_Index = 6,
  HFT_PDFAnnotList_RemoveAll_Index = 7,
  HFT_PDFAnnotList_ReplaceAt_Index = 8,
  HFT_PDFAnnotList_InsertAt_Index = 9,
  HFT_PDFAnnotList_RemoveAt_Index = 10,
  HFT_PDFAnnotList_DetachAt_Index = 11,
  HFT_PDFAnnotList_MoveToFirst_Index = 12,
  HFT_PDFAnnotList_MoveToLast_Index = 13,
  HFT_PDFAnnotList_MoveTo_Index = 14,
  HFT_PDFAnnotList_Refresh_Index = 15,
  HFT_PDFAnnotList_GetDocument_Index = 16,
  HFT_PDFAnnotList_Count = 17
};
typedef HFT_PDFAnnotList (*HFT_PDFAnnotList_New_Proc)(HFT_PDFPage page);
typedef void (*HFT_PDFAnnotList_Destroy_Proc)(HFT_PDFAnnotList list);
typedef KL_BOOL (*HFT_PDFAnnotList_DisplayAnnots_Proc)(HFT_PDFAnnotList list, HFT_PDFPage page, HFT_RenderDevice device, HFT_Matrix matrix, KL_BOOL showWidgets, HFT_RenderOptions options);
typedef KL_BOOL (*HFT_PDFAnnotList_DisplayAnnotsInContext_Proc)(HFT_PDFAnnotList list, HFT_PDFPage page, HFT_RenderContext context, KL_BOOL printing, HFT_Matrix matrix, KL_BOOL widgetsToo, HFT_RenderOptions options);
typedef HFT_PDFAnnotation (*HFT_PDFAnnotList_GetAt_Proc)(HFT_PDFAnnotList list, int32_t index);
typedef int32_t (*HFT_PDFAnnotList_GetCount_Proc)(HFT_PDFAnnotList list);
typedef int32_t (*HFT_PDFAnnotList_GetIndex_Proc)(HFT_PDFAnnotList list, HFT_PDFAnnotation annot);
typedef void (*HFT_PDFAnnotList_RemoveAll_Proc)(HFT_PDFAnnotList list);
typedef void (*HFT_PDFAnnotList_ReplaceAt_Proc)(HFT_PDFAnnotList list, int32_t index, HFT_PDFAnnotation annot);
typedef void (*HFT_PDFAnnotList_InsertAt_Proc)(HFT_PDFAnnotList list, int32_t index, HFT_PDFAnnotation annot);
typedef void (*HFT_PDFAnnotList_RemoveAt_Proc)(HFT_PDFAnnotList list, int32_t index);
typedef KL_BOOL (*HFT_PDFAnnotList_DetachAt_Proc)(HFT_PDFAnnotList list, int32_t index);
typedef void (*HFT_PDFAnnotList_MoveToFirst_Proc)(HFT_PDFAnnotList list, int32_t index);
typedef void (*HFT_PDFAnnotList_MoveToLast_Proc)(HFT_PDFAnnotList list, int32_t index);
typedef void (*HFT_PDFAnnotList_MoveTo_Proc)(HFT_PDFAnnotList list, HFT_PDFAnnotation annot, int32_t index);
typedef void (*HFT_PDFAnnotList_Refresh_Proc)(HFT_PDFAnnotList list);
typedef HFT_PDFDocument (*HFT_PDFAnnotList_GetDocument_Proc)(HFT_PDFAnnotList list);

/* Category 54, PDFDefaultAppearance: 15 entries. */
#define HFT_CATEGORY_PDFDefaultAppearance 54
enum HFT_PDFDefaultAppearance_Indexes {
  HFT_PDFDefaultAppearance_New_Index = 0,
  HFT_PDFDefaultAppearance_Destroy_Index = 1,
  HFT_PDFDefaultAppearance_HasFont_Index = 2,
  HFT_PDFDefaultAppearance_GetFontString_Index = 3,
  HFT_PDFDefaultAppearance_GetFont_Index = 4,
  HFT_PDFDefaultAppearance_SetFont_Index = 5,
  HFT_PDFDefaultAppearance_HasColor_Index = 6,
  HFT_PDFDefaultAppearance_GetColorString_Index = 7,
  HFT_PDFDefaultAppearance_GetColorComponents_Index = 8,
  HFT_PDFDefaultAppearance_GetColor_Index = 9,
  HFT_PDFDefaultAppearance_SetColor_Index = 10,
  HFT_PDFDefaultAppearance_HasTextMatrix_Index = 11,
  HFT_PDFDefaultAppearance_GetTextMatrixString_Index = 12,
  HFT_PDFDefaultAppearance_GetTextMatrix_Index = 13,
  HFT_PDFDefaultAppearance_SetTextMatrix_Index = 14,
  HFT_PDFDefaultAppearance_Count = 15
};
typedef HFT_PDFDefaultAppearance (*HFT_PDFDefaultAppearance_New_Proc)(const char* text);
typedef void (*HFT_PDFDefaultAppearance_Destroy_Proc)(HFT_PDFDefaultAppearance da);
typedef KL_BOOL (*HFT_PDFDefaultAppearance_HasFont_Proc)(HFT_PDFDefaultAppearance da);
typedef void (*HFT_PDFDefaultAppearance_GetFontString_Proc)(HFT_PDFDefaultAppearance da, HFT_ByteString* out);
typedef void (*HFT_PDFDefaultAppearance_GetFont_Proc)(HFT_PDFDefaultAppearance da, HFT_ByteString* name, float* size);
typedef void (*HFT_PDFDefaultAppearance_SetFont_Proc)(HFT_PDFDefaultAppearance da, const char* name, float size);
typedef KL_BOOL (*HFT_PDFDefaultAppearance_HasColor_Proc)(HFT_PDFDefaultAppearance da, KL_BOOL stroking);
typedef void (*HFT_PDFDefaultAppearance_GetColorString_Proc)(HFT_PDFDefaultAppearance da, KL_BOOL stroking, HFT_ByteString* out);
typedef void (*HFT_PDFDefaultAppearance_GetColorComponents_Proc)(HFT_PDFDefaultAppearance da, int32_t* type, float* components, KL_BOOL stroking);
typedef void (*HFT_PDFDefaultAppearance_GetColor_Proc)(HFT_PDFDefaultAppearance da, uint32_t* argb, int32_t* type, KL_BOOL stroking);
typedef void (*HFT_PDFDefaultAppearance_SetColor_Proc)(HFT_PDFDefaultAppearance da, uint32_t argb, int32_t type, KL_BOOL stroking);
typedef KL_BOOL (*HFT_PDFDefaultAppearance_HasTextMatrix_Proc)(HFT_PDFDefaultAppearance da);
typedef void (*HFT_PDFDefaultAppearance_GetTextMatrixString_Proc)(HFT_PDFDefaultAppearance da, HFT_ByteString* out);
typedef HFT_Matrix (*HFT_PDFDefaultAppearance_GetTextMatrix_Proc)(HFT_PDFDefaultAppearance da);
typedef void (*HFT_PDFDefaultAppearance_SetTextMatrix_Proc)(HFT_PDFDefaultAppearance da, float a, float b, float c, float d, float e, float f);

/* Category 55, PDFFormNotify: 2 entries. */
#define HFT_CATEGORY_PDFFormNotify 55
enum HFT_PDFFormNotify_Indexes {
  HFT_PDFFormNotify_New_Index = 0,
  HFT_PDFFormNotify_Destroy_Index = 1,
  HFT_PDFFormNotify_Count = 2
};
typedef HFT_PDFFormNotify (*HFT_PDFFormNotify_New_Proc)(const HFT_FormNotifyRecord* record);
typedef void (*HFT_PDFFormNotify_Destroy_Proc)(HFT_PDFFormNotify notify);

/* Category 56, PDFInteractiveForm: 81 entries. */
#define HFT_CATEGORY_PDFInteractiveForm 56
enum HFT_PDFInteractiveForm_Indexes {
  HFT_PDFInteractiveForm_New_Index = 0,
  HFT_PDFInteractiveForm_Destroy_Index = 1,
  HFT_PDFInteractiveForm_EnableUpdateAP_Index = 2,
  HFT_PDFInteractiveForm_IsUpdateAPEnabled_Index = 3,
  HFT_PDFInteractiveForm_GenerateNewResourceName_Index = 4,
  HFT_PDFInteractiveForm_AddSystemDefaultFont_Index = 5,
  HFT_PDFInteractiveForm_AddSystemFont_Index = 6,
  HFT_PDFInteractiveForm_AddSystemFontW_Index = 7,
  HFT_PDFInteractiveForm_AddStandardFont_Index = 8,
  HFT_PDFInteractiveForm_GetNativeFontName_Index = 9,
  HFT_PDFInteractiveForm_GetSystemNativeFontName_Index = 10,
  HFT_PDFInteractiveForm_AddNativeFont_Index = 11,
  HFT_PDFInteractiveForm_AddSystemNativeFont_Index = 12,
  HFT_PDFInteractiveForm_ValidateFieldName_Index = 13,
  HFT_PDFInteractiveForm_ValidateFieldNameForField_Index = 14,
  HFT_PDFInteractiveForm_ValidateFieldNameForControl_Index = 15,
  HFT_PDFInteractiveForm_NewField_Index = 16,
  HFT_PDFInteractiveForm_NewControl_Index = 17,
  HFT_PDFInteractiveForm_CountFields_Index = 18,
  HFT_PDFInteractiveForm_GetField_Index = 19,
  HFT_PDFInteractiveForm_GetAllFieldNames_Index = 20,
  HFT_PDFInteractiveForm_IsValidFormField_Index = 21,
  HFT_PDFInteractiveForm_GetFieldByDict_Index = 22,
  HFT_PDFInteractiveForm_CountControls_Index = 23,
  HFT_PDFInteractiveForm_GetControl_Index = 24,
  HFT_PDFInteractiveForm_IsValidFormControl_Index = 25,
  HFT_PDFInteractiveForm_CountPageControls_Index = 26,
  HFT_PDFInteractiveForm_GetPageControl_Index = 27,
  HFT_PDFInteractiveForm_GetControlAtPoint_Index = 28,
  HFT_PDFInteractiveForm_GetControlByDict_Index = 29,
  HFT_PDFInteractiveForm_RenameFieldByName_Index = 30,
  HFT_PDFInteractiveForm_RenameField_Index = 31,
  HFT_PDFInteractiveForm_RenameControl_Index = 32,
  HFT_PDFInteractiveForm_DeleteFieldByName_Index = 33,
  HFT_PDFInteractiveForm_DeleteField_Index = 34,
  HFT_PDFInteractiveForm_DeleteControl_Index = 35,
  HFT_PDFInteractiveForm_CountInternalFields_Index = 36,
  HFT_PDFInteractiveForm_GetInternalField_Index = 37,
  HFT_PDFInteractiveForm_GetDocument_Index = 38,
  HFT_PDFInteractiveForm_GetFormDict_Index = 39,
  HFT_PDFInteractiveForm_NeedAppearances_Index = 40,
  HFT_PDFInteractiveForm_SetNeedAppearances_Index = 41,
  HFT_PDFInteractiveForm_CountFieldsInCalculationOrder_Index = 42,
  HFT_PDFInteractiveForm_GetFieldInCalculationOrder_Index = 43,
  HFT_PDFInteractiveForm_FindFieldInCalculationOrder_Index = 44,
  HFT_PDFInteractiveForm_InsertFieldInCalculationOrder_Index = 45,
  HFT_PDFInteractiveForm_MoveFieldInCalculationOrder_Index = 46,
  HFT_PDFInteractiveForm_RemoveFieldInCalculationOrder_Index = 47,
  HFT_PDFInteractiveForm_CountFormFonts_Index = 48,
  HFT_PDFInteractiveForm_GetFormFont_Index = 49,
  HFT_PDFInteractiveForm_GetFormFontByName_Index = 50,
  HFT_PDFInteractiveForm_GetFormFontByBaseName_Index = 51,
  HFT_PDFInteractiveForm_GetNativeFormFont_Index = 52,
  HFT_PDFInteractiveForm_GetSystemNativeFormFont_Index = 53,
  HFT_PDFInteractiveForm_FindFormFont_Index = 54,
  HFT_PDFInteractiveForm_FindFormFontByName_Index = 55,
  HFT_PDFInteractiveForm_FindFormFontByNameW_Index = 56,
  HFT_PDFInteractiveForm_AddFormFont_Index = 57,
  HFT_PDFInteractiveForm_AddNativeFormFont_Index = 58,
  HFT_PDFInteractiveForm_AddSystemNativeFormFont_Index = 59,
  HFT_PDFInteractiveForm_RemoveFormFont_Index = 60,
  HFT_PDFInteractiveForm_RemoveFormFontByName_Index = 61,
  HFT_PDFInteractiveForm_GetDefaultAppearance_Index = 62,
  HFT_PDFInteractiveForm_SetDefaultAppearance_Index = 63,
  HFT_PDFInteractiveForm_GetDefaultFormFont_Index = 64,
  HFT_PDFInteractiveForm_SetDefaultFormFont_Index = 65,
  HFT_PDFInteractiveForm_GetFormAlignment_Index = 66,
  HFT_PDFInteractiveForm_SetFormAlignment_Index = 67,
  HFT_PDFInteractiveForm_CheckRequiredFields_Index = 68,
  HFT_PDFInteractiveForm_ExportToFDF_Index = 69,
  HFT_PDFInteractiveForm_ExportFieldsToFDF_Index = 70,
  HFT_PDFInteractiveForm_ImportFromFDF_Index = 71,
  HFT_PDFInteractiveForm_ResetFields_Index = 72,
  HFT_PDFInteractiveForm_ResetForm_Index = 73,
  HFT_PDFInteractiveForm_ReloadForm_Index = 74,
  HFT_PDFInteractiveForm_GetFormNotify_Index = 75,
  HFT_PDFInteractiveForm_SetFormNotify_Index = 76,
  HFT_PDFInteractiveForm_GetPageWithWidget_Index = 77,
  HFT_PDFInteractiveForm_IsUpdated_Index = 78,
  HFT_PDFInteractiveForm_ClearUpdated_Index = 79,
  HFT_PDFInteractiveForm_FixPageFields_Index = 80,
  HFT_PDFInteractiveForm_Count = 81
};
typedef HFT_PDFInteractiveForm (*HFT_PDFInteractiveForm_New_Proc)(HFT_PDFDocument document, KL_BOOL generateAP);
typedef void (*HFT_PDFInteractiveForm_Destroy_Proc)(HFT_PDFInteractiveForm form);
typedef void (*HFT_PDFInteractiveForm_EnableUpdateAP_Proc)(KL_BOOL on);
typedef KL_BOOL (*HFT_PDFInteractiveForm_IsUpdateAPEnabled_Proc)(void);
typedef void (*HFT_PDFInteractiveForm_GenerateNewResourceName_Proc)(HFT_PDFDictionary resources, const char* category, int32_t length, const char* prefix, HFT_ByteString* name);
typedef HFT_PDFFont (*HFT_PDFInteractiveForm_AddSystemDefaultFont_Proc)(HFT_PDFDocument document);
typedef HFT_PDFFont (*HFT_PDFInteractiveForm_AddSystemFont_Proc)(HFT_PDFDocument document, const char* faceName, int32_t charset);
typedef HFT_PDFFont (*HFT_PDFInteractiveForm_AddSystemFontW_Proc)(HFT_PDFDocument document, const char16_t* faceName, int32_t charset);
typedef HFT_PDFFont (*HFT_PDFInteractiveForm_AddStandardFont_Proc)(HFT_PDFDocument document, const char* name);
typedef void (*HFT_PDFInteractiveForm_GetNativeFontName_Proc)(int32_t charset, HFT_ByteString* name);
typedef void (*HFT_PDFInteractiveForm_GetSystemNativeFontName_Proc)(HFT_ByteString* name);
typedef HFT_PDFFont (*HFT_PDFInteractiveForm_AddNativeFont_Proc)(int32_t charset, HFT_PDFDocument document);
typedef HFT_PDFFont (*HFT_PDFInteractiveForm_AddSystemNativeFont_Proc)(HFT_PDFDocument document);
typedef KL_BOOL (*HFT_PDFInteractiveForm_ValidateFieldName_Proc)(HFT_PDFInteractiveForm form, HFT_WideString* name, int32_t type);
typedef KL_BOOL (*HFT_PDFInteractiveForm_ValidateFieldNameForField_Proc)(HFT_PDFInteractiveForm form, HFT_PDFFormField field, HFT_WideString* name);
typedef KL_BOOL (*HFT_PDFInteractiveForm_ValidateFieldNameForControl_Proc)(HFT_PDFInteractiveForm form, HFT_PDFFormControl control, HFT_WideString* name);
typedef HFT_PDFFormField (*HFT_PDFInteractiveForm_NewField_Proc)(HFT_PDFInteractiveForm form, HFT_WideString* name, int32_t type);
typedef HFT_PDFFormControl (*HFT_PDFInteractiveForm_NewControl_Proc)(HFT_PDFInteractiveForm form, HFT_WideString* name, int32_t type);
typedef int32_t (*HFT_PDFInteractiveForm_CountFields_Proc)(HFT_PDFInteractiveForm form, const char16_t* fullName);
typedef HFT_PDFFormField (*HFT_PDFInteractiveForm_GetField_Proc)(HFT_PDFInteractiveForm form, int32_t index, const char16_t* fullName);
typedef KL_BOOL (*HFT_PDFInteractiveForm_GetAllFieldNames_Proc)(HFT_PDFInteractiveForm form, HFT_WideStringArray* names);
typedef KL_BOOL (*HFT_PDFInteractiveForm_IsValidFormField_Proc)(HFT_PDFInteractiveForm form, HFT_PDFFormField field);
typedef HFT_PDFFormField (*HFT_PDFInteractiveForm_GetFieldByDict_Proc)(HFT_PDFInteractiveForm form, HFT_PDFDictionary dict);
typedef int32_t (*HFT_PDFInteractiveForm_CountControls_Proc)(HFT_PDFInteractiveForm form, const char16_t* fullName);
typedef HFT_PDFFormControl (*HFT_PDFInteractiveForm_GetControl_Proc)(HFT_PDFInteractiveForm form, int32_t index, const char16_t* fullName);
typedef KL_BOOL (*HFT_PDFInteractiveForm_IsValidFormControl_Proc)(HFT_PDFInteractiveForm form, HFT_PDFFormControl control);
typedef int32_t (*HFT_PDFInteractiveForm_CountPageControls_Proc)(HFT_PDFInteractiveForm form, void* page);
typedef HFT_PDFFormControl (*HFT_PDFInteractiveForm_GetPageControl_Proc)(HFT_PDFInteractiveForm form, void* page, int32_t index);
typedef HFT_PDFFormControl (*HFT_PDFInteractiveForm_GetControlAtPoint_Proc)(HFT_PDFInteractiveForm form, void* page, float x, float y);
typedef HFT_PDFFormControl (*HFT_PDFInteractiveForm_GetControlByDict_Proc)(HFT_PDFInteractiveForm form, HFT_PDFDictionary widget);
typedef int32_t (*HFT_PDFInteractiveForm_RenameFieldByName_Proc)(HFT_PDFInteractiveForm form, const char16_t* fullName, HFT_WideString* newName);
typedef int32_t (*HFT_PDFInteractiveForm_RenameField_Proc)(HFT_PDFInteractiveForm form, HFT_PDFFormField field, HFT_WideString* newName);
typedef int32_t (*HFT_PDFInteractiveForm_RenameControl_Proc)(HFT_PDFInteractiveForm form, HFT_PDFFormControl control, HFT_WideString* newName);
typedef void (*HFT_PDFInteractiveForm_DeleteFieldByName_Proc)(HFT_PDFInteractiveForm form, const char16_t* fullName);
typedef void (*HFT_PDFInteractiveForm_DeleteField_Proc)(HFT_PDFInteractiveForm form, HFT_PDFFormField field);
typedef void (*HFT_PDFInteractiveForm_DeleteControl_Proc)(HFT_PDFInteractiveForm form, HFT_PDFFormControl control);
typedef int32_t (*HFT_PDFInteractiveForm_CountInternalFields_Proc)(HFT_PDFInteractiveForm form, const char16_t* fullName);
typedef HFT_PDFDictionary (*HFT_PDFInteractiveForm_GetInternalField_Proc)(HFT_PDFInteractiveForm form, int32_t index, const char16_t* fullName);
typedef HFT_PDFDocument (*HFT_PDFInteractiveForm_GetDocument_Proc)(HFT_PDFInteractiveForm form);
typedef HFT_PDFDictionary (*HFT_PDFInteractiveForm_GetFormDict_Proc)(HFT_PDFInteractiveForm form);
typedef KL_BOOL (*HFT_PDFInteractiveForm_NeedAppearances_Proc)(HFT_PDFInteractiveForm form);
typedef void (*HFT_PDFInteractiveForm_SetNeedAppearances_Proc)(HFT_PDFInteractiveForm form, KL_BOOL need);
typedef int32_t (*HFT_PDFInteractiveForm_CountFieldsInCalculationOrder_Proc)(HFT_PDFInteractiveForm form);
typedef HFT_PDFFormField (*HFT_PDFInteractiveForm_GetFieldInCalculationOrder_Proc)(HFT_PDFInteractiveForm form, int32_t index);
typedef int32_t (*HFT_PDFInteractiveForm_FindFieldInCalculationOrder_Proc)(HFT_PDFInteractiveForm form, HFT_PDFFormField field);
typedef int32_t (*HFT_PDFInteractiveForm_InsertFieldInCalculationOrder_Proc)(HFT_PDFInteractiveForm form, HFT_PDFFormField field, int32_t index);
typedef int32_t (*HFT_PDFInteractiveForm_MoveFieldInCalculationOrder_Proc)(HFT_PDFInteractiveForm form, HFT_PDFFormField field, int32_t index);
typedef void (*HFT_PDFInteractiveForm_RemoveFieldInCalculationOrder_Proc)(HFT_PDFInteractiveForm form, HFT_PDFFormField field);
typedef int32_t (*HFT_PDFInteractiveForm_CountFormFonts_Proc)(HFT_PDFInteractiveForm form);
typedef HFT_PDFFont (*HFT_PDFInteractiveForm_GetFormFont_Proc)(HFT_PDFInteractiveForm form, int32_t index, HFT_ByteString* name);
typedef HFT_PDFFont (*HFT_PDFInteractiveForm_GetFormFontByName_Proc)(HFT_PDFInteractiveForm form, const char* name);
typedef HFT_PDFFont (*HFT_PDFInteractiveForm_GetFormFontByBaseName_Proc)(HFT_PDFInteractiveForm form, const char* baseName, HFT_ByteString* name);
typedef HFT_PDFFont (*HFT_PDFInteractiveForm_GetNativeFormFont_Proc)(HFT_PDFInteractiveForm form, int32_t charset, HFT_ByteString* name);
typedef HFT_PDFFont (*HFT_PDFInteractiveForm_GetSystemNativeFormFont_Proc)(HFT_PDFInteractiveForm form, HFT_ByteString* name);
typedef KL_BOOL (*HFT_PDFInteractiveForm_FindFormFont_Proc)(HFT_PDFInteractiveForm form, HFT_PDFFont font, HFT_ByteString* name);
typedef KL_BOOL (*HFT_PDFInteractiveForm_FindFormFontByName_Proc)(HFT_PDFInteractiveForm form, const char* baseName, HFT_PDFFont* font, HFT_ByteString* name);
typedef KL_BOOL (*HFT_PDFInteractiveForm_FindFormFontByNameW_Proc)(HFT_PDFInteractiveForm form, const char16_t* baseName, HFT_PDFFont* font, HFT_ByteString* name);
typedef void (*HFT_PDFInteractiveForm_AddFormFont_Proc)(HFT_PDFInteractiveForm form, HFT_PDFFont font, HFT_ByteString* name);
typedef HFT_PDFFont (*HFT_PDFInteractiveForm_AddNativeFormFont_Proc)(HFT_PDFInteractiveForm form, int32_t charset, HFT_ByteString* name);
typedef HFT_PDFFont (*HFT_PDFInteractiveForm_AddSystemNativeFormFont_Proc)(HFT_PDFInteractiveForm form, HFT_ByteString* name);
typedef void (*HFT_PDFInteractiveForm_RemoveFormFont_Proc)(HFT_PDFInteractiveForm form, HFT_PDFFont font);
typedef void (*HFT_PDFInteractiveForm_RemoveFormFontByName_Proc)(HFT_PDFInteractiveForm form, const char* name);
typedef void (*HFT_PDFInteractiveForm_GetDefaultAppearance_Proc)(HFT_PDFInteractiveForm form, HFT_ByteString* da);
typedef void (*HFT_PDFInteractiveForm_SetDefaultAppearance_Proc)(HFT_PDFInteractiveForm form, HFT_PDFDefaultAppearance da);
typedef HFT_PDFFont (*HFT_PDFInteractiveForm_GetDefaultFormFont_Proc)(HFT_PDFInteractiveForm form);
typedef void (*HFT_PDFInteractiveForm_SetDefaultFormFont_Proc)(HFT_PDFInteractiveForm form, HFT_PDFFont font);
typedef int32_t (*HFT_PDFInteractiveForm_GetFormAlignment_Proc)(HFT_PDFInteractiveForm form);
typedef void (*HFT_PDFInteractiveForm_SetFormAlignment_Proc)(HFT_PDFInteractiveForm form, int32_t alignment);
typedef HFT_PDFFormField (*HFT_PDFInteractiveForm_CheckRequiredFields_Proc)(HFT_PDFInteractiveForm form, HFT_PtrArray fields, KL_BOOL include);
typedef HFT_FDFDocument (*HFT_PDFInteractiveForm_ExportToFDF_Proc)(HFT_PDFInteractiveForm form, const char16_t* pdfPath);
typedef HFT_FDFDocument (*HFT_PDFInteractiveForm_ExportFieldsToFDF_Proc)(HFT_PDFInteractiveForm form, const char16_t* pdfPath, HFT_PtrArray fields, KL_BOOL include);
typedef KL_BOOL (*HFT_PDFInteractiveForm_ImportFromFDF_Proc)(HFT_PDFInteractiveForm form, HFT_FDFDocument fdf, KL_BOOL notify);
typedef KL_BOOL (*HFT_PDFInteractiveForm_ResetFields_Proc)(HFT_PDFInteractiveForm form, HFT_PtrArray fields, KL_BOOL include, KL_BOOL notify);
typedef KL_BOOL (*HFT_PDFInteractiveForm_ResetForm_Proc)(HFT_PDFInteractiveForm form, KL_BOOL notify);
typedef void (*HFT_PDFInteractiveForm_ReloadForm_Proc)(HFT_PDFInteractiveForm form);
typedef HFT_PDFFormNotify (*HFT_PDFInteractiveForm_GetFormNotify_Proc)(HFT_PDFInteractiveForm form);
typedef void (*HFT_PDFInteractiveForm_SetFormNotify_Proc)(HFT_PDFInteractiveForm form, HFT_PDFFormNotify notify);
typedef int32_t (*HFT_PDFInteractiveForm_GetPageWithWidget_Proc)(HFT_PDFInteractiveForm form, int32_t current, KL_BOOL next);
typedef KL_BOOL (*HFT_PDFInteractiveForm_IsUpdated_Proc)(HFT_PDFInteractiveForm form);
typedef void (*HFT_PDFInteractiveForm_ClearUpdated_Proc)(HFT_PDFInteractiveForm form);
typedef void (*HFT_PDFInteractiveForm_FixPageFields_Proc)(HFT_PDFInteractiveForm form, void* page);

/* Category 57, PDFFormField: 61 entries. */
#define HFT_CATEGORY_PDFFormField 57
enum HFT_PDFFormField_Indexes {
  HFT_PDFFormField_GetFullName_Index = 0,
  HFT_PDFFormField_GetType_Index = 1,
  HFT_PDFFormField_GetFlags_Index = 2,
  HFT_PDFFormField_GetInteractiveForm_Index = 3,
  HFT_PDFFormField_GetFieldDict_Index = 4,
  HFT_PDFFormField_ResetField_Index = 5,
  HFT_PDFFormField_CountControls_Index = 6,
  HFT_PDFFormField_GetControl_Index = 7,
  HFT_PDFFormField_GetControlIndex_Index = 8,
  HFT_PDFFormField_GetFieldType_Index = 9,
  HFT_PDFFormField_GetAdditionalAction_Index = 10,
  HFT_PDFFormField_SetAdditionalAction_Index = 11,
  HFT_PDFFormField_GetAlternateName_Index = 12,
  HFT_PDFFormField_SetAlternateNameBytes_Index = 13,
  HFT_PDFFormField_SetAlternateName_Index = 14,
  HFT_PDFFormField_GetMappingName_Index = 15,
  HFT_PDFFormField_SetMappingNameBytes_Index = 16,
  HFT_PDFFormField_SetMappingName_Index = 17,
  HFT_PDFFormField_GetFieldFlags_Index = 18,
  HFT_PDFFormField_SetFieldFlags_Index = 19,
  HFT_PDFFormField_GetDefaultStyle_Index = 20,
  HFT_PDFFormField_SetDefaultStyle_Index = 21,
  HFT_PDFFormField_GetRichTextString_Index = 22,
  HFT_PDFFormField_SetRichTextStringBytes_Index = 23,
  HFT_PDFFormField_SetRichTextString_Index = 24,
  HFT_PDFFormField_GetValue_Index = 25,
  HFT_PDFFormField_GetDefaultValue_Index = 26,
  HFT_PDFFormField_SetValue_Index = 27,
  HFT_PDFFormField_SetDefaultValue_Index = 28,
  HFT_PDFFormField_GetMaxLen_Index = 29,
  HFT_PDFFormField_SetMaxLen_Index = 30,
  HFT_PDFFormField_CountSelectedItems_Index = 31,
  HFT_PDFFormField_GetSelectedIndex_Index = 32,
  HFT_PDFFormField_ClearSelection_Index = 33,
  HFT_PDFFormField_IsItemSelected_Index = 34,
  HFT_PDFFormField_SetItemSelection_Index = 35,
  HFT_PDFFormField_IsItemDefaultSelected_Index = 36,
  HFT_PDFFormField_SetItemDefaultSelection_Index = 37,
  HFT_PDFFormField_GetDefaultSelectedItem_Index = 38,
  HFT_PDFFormField_CountOptions_Index = 39,
  HFT_PDFFormField_GetOptionLabel_Index = 40,
  HFT_PDFFormField_GetOptionValue_Index = 41,
  HFT_PDFFormField_InsertOption_Index = 42,
  HFT_PDFFormField_FindOption_Index = 43,
  HFT_PDFFormField_FindOptionValue_Index = 44,
  HFT_PDFFormField_SetOptionValue_Index = 45,
  HFT_PDFFormField_SetOptionLabel_Index = 46,
  HFT_PDFFormField_DeleteOption_Index = 47,
  HFT_PDFFormField_ClearOptions_Index = 48,
  HFT_PDFFormField_CheckControl_Index = 49,
  HFT_PDFFormField_DefaultCheckControl_Index = 50,
  HFT_PDFFormField_RefreshCheckExportValues_Index = 51,
  HFT_PDFFormField_GetTopVisibleIndex_Index = 52,
  HFT_PDFFormField_SetTopVisibleIndex_Index = 53,
  HFT_PDFFormField_CountSelectedOptions_Index = 54,
  HFT_PDFFormField_GetSelectedOptionIndex_Index = 55,
  HFT_PDFFormField_IsOptionSelected_Index = 56,
  HFT_PDFFormField_SelectOption_Index = 57,
  HFT_PDFFormField_ClearSelectedOptions_Index = 58,
  HFT_PDFFormField_GetFontSize_Index = 59,
  HFT_PDFFormField_GetFont_Index = 60,
  HFT_PDFFormField_Count = 61
};
typedef void (*HFT_PDFFormField_GetFullName_Proc)(HFT_PDFFormField field, HFT_WideString* name);
typedef int32_t (*HFT_PDFFormField_GetType_Proc)(HFT_PDFFormField field);
typedef int32_t (*HFT_PDFFormField_GetFlags_Proc)(HFT_PDFFormField field);
typedef HFT_PDFInteractiveForm (*HFT_PDFFormField_GetInteractiveForm_Proc)(HFT_PDFFormField field);
typedef HFT_PDFDictionary (*HFT_PDFFormField_GetFieldDict_Proc)(HFT_PDFFormField field);
typedef KL_BOOL (*HFT_PDFFormField_ResetField_Proc)(HFT_PDFFormField field, KL_BOOL notify);
typedef int32_t (*HFT_PDFFormField_CountControls_Proc)(HFT_PDFFormField field);
typedef HFT_PDFFormControl (*HFT_PDFFormField_GetControl_Proc)(HFT_PDFFormField field, int32_t index);
typedef int32_t (*HFT_PDFFormField_GetControlIndex_Proc)(HFT_PDFFormField field, HFT_PDFFormControl control);
typedef int32_t (*HFT_PDFFormField_GetFieldType_Proc)(HFT_PDFFormField field);
typedef void (*HFT_PDFFormField_GetAdditionalAction_Proc)(HFT_PDFFormField field, HFT_PDFAdditionalAction* actions);
typedef void (*HFT_PDFFormField_SetAdditionalAction_Proc)(HFT_PDFFormField field, HFT_PDFAdditionalAction actions);
typedef void (*HFT_PDFFormField_GetAlternateName_Proc)(HFT_PDFFormField field, HFT_WideString* name);
typedef void (*HFT_PDFFormField_SetAlternateNameBytes_Proc)(HFT_PDFFormField field, const char* bytes);
typedef void (*HFT_PDFFormField_SetAlternateName_Proc)(HFT_PDFFormField field, const char16_t* name);
typedef void (*HFT_PDFFormField_GetMappingName_Proc)(HFT_PDFFormField field, HFT_WideString* name);
typedef void (*HFT_PDFFormField_SetMappingNameBytes_Proc)(HFT_PDFFormField field, const char* bytes);
typedef void (*HFT_PDFFormField_SetMappingName_Proc)(HFT_PDFFormField field, const char16_t* name);
typedef uint32_t (*HFT_PDFFormField_GetFieldFlags_Proc)(HFT_PDFFormField field);
typedef void (*HFT_PDFFormField_SetFieldFlags_Proc)(HFT_PDFFormField field, uint32_t flags);
typedef void (*HFT_PDFFormField_GetDefaultStyle_Proc)(HFT_PDFFormField field, HFT_ByteString* style);
typedef void (*HFT_PDFFormField_SetDefaultStyle_Proc)(HFT_PDFFormField field, const char* style);
typedef void (*HFT_PDFFormField_GetRichTextString_Proc)(HFT_PDFFormField field, HFT_WideString* text);
typedef void (*HFT_PDFFormField_SetRichTextStringBytes_Proc)(HFT_PDFFormField field, const char* bytes);
typedef void (*HFT_PDFFormField_SetRichTextString_Proc)(HFT_PDFFormField field, const char16_t* text);
typedef void (*HFT_PDFFormField_GetValue_Proc)(HFT_PDFFormField field, HFT_WideString* value);
typedef void (*HFT_PDFFormField_GetDefaultValue_Proc)(HFT_PDFFormField field, HFT_WideString* value);
typedef KL_BOOL (*HFT_PDFFormField_SetValue_Proc)(HFT_PDFFormField field, const char16_t* value, KL_BOOL notify);
typedef KL_BOOL (*HFT_PDFFormField_SetDefaultValue_Proc)(HFT_PDFFormField field, const char16_t* value);
typedef int32_t (*HFT_PDFFormField_GetMaxLen_Proc)(HFT_PDFFormField field);
typedef void (*HFT_PDFFormField_SetMaxLen_Proc)(HFT_PDFFormField field, int32_t maxLen);
typedef int32_t (*HFT_PDFFormField_CountSelectedItems_Proc)(HFT_PDFFormField field);
typedef int32_t (*HFT_PDFFormField_GetSelectedIndex_Proc)(HFT_PDFFormField field, int32_t n);
typedef KL_BOOL (*HFT_PDFFormField_ClearSelection_Proc)(HFT_PDFFormField field, KL_BOOL notify);
typedef KL_BOOL (*HFT_PDFFormField_IsItemSelected_Proc)(HFT_PDFFormField field, int32_t index);
typedef KL_BOOL (*HFT_PDFFormField_SetItemSelection_Proc)(HFT_PDFFormField field, int32_t index, KL_BOOL selected, KL_BOOL notify);
typedef KL_BOOL (*HFT_PDFFormField_IsItemDefaultSelected_Proc)(HFT_PDFFormField field, int32_t index);
typedef void (*HFT_PDFFormField_SetItemDefaultSelection_Proc)(HFT_PDFFormField field, int32_t index, KL_BOOL selected);
typedef int32_t (*HFT_PDFFormField_GetDefaultSelectedItem_Proc)(HFT_PDFFormField field);
typedef int32_t (*HFT_PDFFormField_CountOptions_Proc)(HFT_PDFFormField field);
typedef void (*HFT_PDFFormField_GetOptionLabel_Proc)(HFT_PDFFormField field, int32_t index, HFT_WideString* label);
typedef void (*HFT_PDFFormField_GetOptionValue_Proc)(HFT_PDFFormField field, int32_t index, HFT_WideString* value);
typedef int32_t (*HFT_PDFFormField_InsertOption_Proc)(HFT_PDFFormField field, const char16_t* label, int32_t index, KL_BOOL notify);
typedef int32_t (*HFT_PDFFormField_FindOption_Proc)(HFT_PDFFormField field, const char16_t* value);
typedef int32_t (*HFT_PDFFormField_FindOptionValue_Proc)(HFT_PDFFormField field, const char16_t* value, int32_t start);
typedef KL_BOOL (*HFT_PDFFormField_SetOptionValue_Proc)(HFT_PDFFormField field, int32_t index, const char16_t* value, KL_BOOL notify);
typedef void (*HFT_PDFFormField_SetOptionLabel_Proc)(HFT_PDFFormField field, int32_t index, const char16_t* label, KL_BOOL notify);
typedef KL_BOOL (*HFT_PDFFormField_DeleteOption_Proc)(HFT_PDFFormField field, int32_t index, KL_BOOL notify);
typedef KL_BOOL (*HFT_PDFFormField_ClearOptions_Proc)(HFT_PDFFormField field, KL_BOOL notify);
typedef KL_BOOL (*HFT_PDFFormField_CheckControl_Proc)(HFT_PDFFormField field, int32_t index, KL_BOOL on, KL_BOOL notify);
typedef KL_BOOL (*HFT_PDFFormField_DefaultCheckControl_Proc)(HFT_PDFFormField field, int32_t index, KL_BOOL on);
typedef void (*HFT_PDFFormField_RefreshCheckExportValues_Proc)(HFT_PDFFormField field, KL_BOOL notify);
typedef int32_t (*HFT_PDFFormField_GetTopVisibleIndex_Proc)(HFT_PDFFormField field);
typedef void (*HFT_PDFFormField_SetTopVisibleIndex_Proc)(HFT_PDFFormField field, int32_t index);
typedef int32_t (*HFT_PDFFormField_CountSelectedOptions_Proc)(HFT_PDFFormField field);
typedef int32_t (*HFT_PDFFormField_GetSelectedOptionIndex_Proc)(HFT_PDFFormField field, int32_t n);
typedef KL_BOOL (*HFT_PDFFormField_IsOptionSelected_Proc)(HFT_PDFFormField field, int32_t index);
typedef KL_BOOL (*HFT_PDFFormField_SelectOption_Proc)(HFT_PDFFormField field, int32_t index, KL_BOOL selected, KL_BOOL notify);
typedef KL_BOOL (*HFT_PDFFormField_ClearSelectedOptions_Proc)(HFT_PDFFormField field, KL_BOOL notify);
typedef float (*HFT_PDFFormField_GetFontSize_Proc)(HFT_PDFFormField field);
typedef HFT_PDFFont (*HFT_PDFFormField_GetFont_Proc)(HFT_PDFFormField field);

/* Category 58, PDFIconFit: 10 entries. */
#define HFT_CATEGORY_PDFIconFit 58
enum HFT_PDFIconFit_Indexes {
  HFT_PDFIconFit_New_Index = 0,
  HFT_PDFIconFit_Destroy_Index = 1,
  HFT_PDFIconFit_GetScaleMethod_Index = 2,
  HFT_PDFIconFit_SetScaleMethod_Index = 3,
  HFT_PDFIconFit_IsProportionalScale_Index = 4,
  HFT_PDFIconFit_SetProportionalScale_Index = 5,
  HFT_PDFIconFit_GetIconPosition_Index = 6,
  HFT_PDFIconFit_SetIconPosition_Index = 7,
  HFT_PDFIconFit_GetFittingBounds_Index = 8,
  HFT_PDFIconFit_SetFittingBounds_Index = 9,
  HFT_PDFIconFit_Count = 10
};
typedef HFT_PDFIconFit (*HFT_PDFIconFit_New_Proc)(HFT_PDFDictionary dict);
typedef void (*HFT_PDFIconFit_Destroy_Proc)(HFT_PDFIconFit fit);
typedef int32_t (*HFT_PDFIconFit_GetScaleMethod_Proc)(HFT_PDFIconFit fit);
typedef void (*HFT_PDFIconFit_SetScaleMethod_Proc)(HFT_PDFIconFit fit, int32_t method);
typedef KL_BOOL (*HFT_PDFIconFit_IsProportionalScale_Proc)(HFT_PDFIconFit fit);
typedef void (*HFT_PDFIconFit_SetProportionalScale_Proc)(HFT_PDFIconFit fit, KL_BOOL proportional);
typedef void (*HFT_PDFIconFit_GetIconPosition_Proc)(HFT_PDFIconFit fit, float* x, float* y);
typedef void (*HFT_PDFIconFit_SetIconPosition_Proc)(HFT_PDFIconFit fit, float x, float y);
typedef KL_BOOL (*HFT_PDFIconFit_GetFittingBounds_Proc)(HFT_PDFIconFit fit);
typedef void (*HFT_PDFIconFit_SetFittingBounds_Proc)(HFT_PDFIconFit fit, KL_BOOL fullBounds);

/* Category 59, PDFFormControl: 54 entries. */
#define HFT_CATEGORY_PDFFormControl 59
enum HFT_PDFFormControl_Indexes {
  HFT_PDFFormControl_GetType_Index = 0,
  HFT_PDFFormControl_GetInteractiveForm_Index = 1,
  HFT_PDFFormControl_GetField_Index = 2,
  HFT_PDFFormControl_GetWidget_Index = 3,
  HFT_PDFFormControl_GetRect_Index = 4,
  HFT_PDFFormControl_DrawControl_Index = 5,
  HFT_PDFFormControl_GetOnStateName_Index = 6,
  HFT_PDFFormControl_GetExportValue_Index = 7,
  HFT_PDFFormControl_SetExportValue_Index = 8,
  HFT_PDFFormControl_IsChecked_Index = 9,
  HFT_PDFFormControl_IsDefaultChecked_Index = 10,
  HFT_PDFFormControl_GetHighlightingMode_Index = 11,
  HFT_PDFFormControl_SetHighlightingMode_Index = 12,
  HFT_PDFFormControl_HasMKEntry_Index = 13,
  HFT_PDFFormControl_RemoveMKEntry_Index = 14,
  HFT_PDFFormControl_GetRotation_Index = 15,
  HFT_PDFFormControl_SetRotation_Index = 16,
  HFT_PDFFormControl_GetBorderColor_Index = 17,
  HFT_PDFFormControl_GetOriginalBorderColorComponent_Index = 18,
  HFT_PDFFormControl_GetOriginalBorderColor_Index = 19,
  HFT_PDFFormControl_SetBorderColor_Index = 20,
  HFT_PDFFormControl_GetBackgroundColor_Index = 21,
  HFT_PDFFormControl_GetOriginalBackgroundColorComponent_Index = 22,
  HFT_PDFFormControl_GetOriginalBackgroundColor_Index = 23,
  HFT_PDFFormControl_SetBackgroundColor_Index = 24,
  HFT_PDFFormControl_GetNormalCaption_Index = 25,
  HFT_PDFFormControl_SetNormalCaptionBytes_Index = 26,
  HFT_PDFFormControl_SetNormalCaption_Index = 27,
  HFT_PDFFormControl_GetRolloverCaption_Index = 28,
  HFT_PDFFormControl_SetRolloverCaptionBytes_Index = 29,
  HFT_PDFFormControl_SetRolloverCaption_Index = 30,
  HFT_PDFFormControl_GetDownCaption_Index = 31,
  HFT_PDFFormControl_SetDownCaptionBytes_Index = 32,
  HFT_PDFFormControl_SetDownCaption_Index = 33,
  HFT_PDFFormControl_GetNormalIcon_Index = 34,
  HFT_PDFFormControl_SetNormalIcon_Index = 35,
  HFT_PDFFormControl_GetRolloverIcon_Index = 36,
  HFT_PDFFormControl_SetRolloverIcon_Index = 37,
  HFT_PDFFormControl_GetDownIcon_Index = 38,
  HFT_PDFFormControl_SetDownIcon_Index = 39,
  HFT_PDFFormControl_GetIconFit_Index = 40,
  HFT_PDFFormControl_SetIconFit_Index = 41,
  HFT_PDFFormControl_GetTextPosition_Index = 42,
  HFT_PDFFormControl_SetTextPosition_Index = 43,
  HFT_PDFFormControl_GetAction_Index = 44,
  HFT_PDFFormControl_SetAction_Index = 45,
  HFT_PDFFormControl_GetAdditionalAction_Index = 46,
  HFT_PDFFormControl_SetAdditionalAction_Index = 47,
  HFT_PDFFormControl_GetDefaultAppearance_Index = 48,
  HFT_PDFFormControl_SetDefaultAppearance_Index = 49,
  HFT_PDFFormControl_GetDefaultControlFont_Index = 50,
  HFT_PDFFormControl_SetDefaultControlFont_Index = 51,
  HFT_PDFFormControl_GetControlAlignment_Index = 52,
  HFT_PDFFormControl_SetControlAlignment_Index = 53,
  HFT_PDFFormControl_Count = 54
};
typedef int32_t (*HFT_PDFFormControl_GetType_Proc)(HFT_PDFFormControl control);
typedef HFT_PDFInteractiveForm (*HFT_PDFFormControl_GetInteractiveForm_Proc)(HFT_PDFFormControl control);
typedef HFT_PDFFormField (*HFT_PDFFormControl_GetField_Proc)(HFT_PDFFormControl control);
typedef HFT_PDFDictionary (*HFT_PDFFormControl_GetWidget_Proc)(HFT_PDFFormControl control);
typedef void (*HFT_PDFFormControl_GetRect_Proc)(HFT_PDFFormControl control, float* rect);
typedef void (*HFT_PDFFormControl_DrawControl_Proc)(HFT_PDFFormControl control, HFT_RenderDevice device, HFT_Matrix matrix, HFT_PDFPage page, int32_t mode);
typedef void (*HFT_PDFFormControl_GetOnStateName_Proc)(HFT_PDFFormControl control, HFT_ByteString* name);
typedef void (*HFT_PDFFormControl_GetExportValue_Proc)(HFT_PDFFormControl control, HFT_WideString* value);
typedef void (*HFT_PDFFormControl_SetExportValue_Proc)(HFT_PDFFormControl control, const char16_t* value, KL_BOOL notify);
typedef KL_BOOL (*HFT_PDFFormControl_IsChecked_Proc)(HFT_PDFFormControl control);
typedef KL_BOOL (*HFT_PDFFormControl_IsDefaultChecked_Proc)(HFT_PDFFormControl control);
typedef int32_t (*HFT_PDFFormControl_GetHighlightingMode_Proc)(HFT_PDFFormControl control);
typedef void (*HFT_PDFFormControl_SetHighlightingMode_Proc)(HFT_PDFFormControl control, int32_t mode);
typedef KL_BOOL (*HFT_PDFFormControl_HasMKEntry_Proc)(HFT_PDFFormControl control, const char* key);
typedef void (*HFT_PDFFormControl_RemoveMKEntry_Proc)(HFT_PDFFormControl control, const char* key);
typedef int32_t (*HFT_PDFFormControl_GetRotation_Proc)(HFT_PDFFormControl control);
typedef void (*HFT_PDFFormControl_SetRotation_Proc)(HFT_PDFFormControl control, int32_t degrees);
typedef uint32_t (*HFT_PDFFormControl_GetBorderColor_Proc)(HFT_PDFFormControl control, int32_t* type);
typedef float (*HFT_PDFFormControl_GetOriginalBorderColorComponent_Proc)(HFT_PDFFormControl control, int32_t index);
typedef void (*HFT_PDFFormControl_GetOriginalBorderColor_Proc)(HFT_PDFFormControl control, int32_t* type, float* components);
typedef void (*HFT_PDFFormControl_SetBorderColor_Proc)(HFT_PDFFormControl control, int32_t type, uint32_t argb);
typedef uint32_t (*HFT_PDFFormControl_GetBackgroundColor_Proc)(HFT_PDFFormControl control, int32_t* type);
typedef float (*HFT_PDFFormControl_GetOriginalBackgroundColorComponent_Proc)(HFT_PDFFormControl control, int32_t index);
typedef void (*HFT_PDFFormControl_GetOriginalBackgroundColor_Proc)(HFT_PDFFormControl control, int32_t* type, float* components);
typedef void (*HFT_PDFFormControl_SetBackgroundColor_Proc)(HFT_PDFFormControl control, int32_t type, uint32_t argb);
typedef void (*HFT_PDFFormControl_GetNormalCaption_Proc)(HFT_PDFFormControl control, HFT_WideString* caption);
typedef void (*HFT_PDFFormControl_SetNormalCaptionBytes_Proc)(HFT_PDFFormControl control, const char* bytes);
typedef void (*HFT_PDFFormControl_SetNormalCaption_Proc)(HFT_PDFFormControl control, const char16_t* text);
typedef void (*HFT_PDFFormControl_GetRolloverCaption_Proc)(HFT_PDFFormControl control, HFT_WideString* caption);
typedef void (*HFT_PDFFormControl_SetRolloverCaptionBytes_Proc)(HFT_PDFFormControl control, const char* bytes);
typedef void (*HFT_PDFFormControl_SetRolloverCaption_Proc)(HFT_PDFFormControl control, const char16_t* text);
typedef void (*HFT_PDFFormControl_GetDownCaption_Proc)(HFT_PDFFormControl control, HFT_WideString* caption);
typedef void (*HFT_PDFFormControl_SetDownCaptionBytes_Proc)(HFT_PDFFormControl control, const char* bytes);
typedef void (*HFT_PDFFormControl_SetDownCaption_Proc)(HFT_PDFFormControl control, const char16_t* text);
typedef HFT_PDFStream (*HFT_PDFFormControl_GetNormalIcon_Proc)(HFT_PDFFormControl control);
typedef void (*HFT_PDFFormControl_SetNormalIcon_Proc)(HFT_PDFFormControl control, HFT_PDFStream icon);
typedef HFT_PDFStream (*HFT_PDFFormControl_GetRolloverIcon_Proc)(HFT_PDFFormControl control);
typedef void (*HFT_PDFFormControl_SetRolloverIcon_Proc)(HFT_PDFFormControl control, HFT_PDFStream icon);
typedef HFT_PDFStream (*HFT_PDFFormControl_GetDownIcon_Proc)(HFT_PDFFormControl control);
typedef void (*HFT_PDFFormControl_SetDownIcon_Proc)(HFT_PDFFormControl control, HFT_PDFStream icon);
typedef void (*HFT_PDFFormControl_GetIconFit_Proc)(HFT_PDFFormControl control, HFT_PDFIconFit* fit);
typedef void (*HFT_PDFFormControl_SetIconFit_Proc)(HFT_PDFFormControl control, HFT_PDFIconFit fit);
typedef int32_t (*HFT_PDFFormControl_GetTextPosition_Proc)(HFT_PDFFormControl control);
typedef void (*HFT_PDFFormControl_SetTextPosition_Proc)(HFT_PDFFormControl control, int32_t position);
typedef void (*HFT_PDFFormControl_GetAction_Proc)(HFT_PDFFormControl control, HFT_PDFAction* action);
typedef void (*HFT_PDFFormControl_SetAction_Proc)(HFT_PDFFormControl control, HFT_PDFAction action);
typedef void (*HFT_PDFFormControl_GetAdditionalAction_Proc)(HFT_PDFFormControl control, HFT_PDFAdditionalAction* actions);
typedef void (*HFT_PDFFormControl_SetAdditionalAction_Proc)(HFT_PDFFormControl control, HFT_PDFAdditionalAction actions);
typedef void (*HFT_PDFFormControl_GetDefaultAppearance_Proc)(HFT_PDFFormControl control, HFT_ByteString* da);
typedef void (*HFT_PDFFormControl_SetDefaultAppearance_Proc)(HFT_PDFFormControl control, HFT_PDFDefaultAppearance da);
typedef HFT_PDFFont (*HFT_PDFFormControl_GetDefaultControlFont_Proc)(HFT_PDFFormControl control);
typedef void (*HFT_PDFFormControl_SetDefaultControlFont_Proc)(HFT_PDFFormControl control, HFT_PDFFont font);
typedef int32_t (*HFT_PDFFormControl_GetControlAlignment_Proc)(HFT_PDFFormControl control);
typedef void (*HFT_PDFFormControl_SetControlAlignment_Proc)(HFT_PDFFormControl control, int32_t alignment);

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

/* Category 73, PDFPage: 41 entries. */
#define HFT_CATEGORY_PDFPage 73
enum HFT_PDFPage_Indexes {
  HFT_PDFPage_New_Index = 0,
  HFT_PDFPage_Destroy_Index = 1,
  HFT_PDFPage_ContinueParse_Index = 2,
  HFT_PDFPage_GetParseState_Index = 3,
  HFT_PDFPage_IsParsed_Index = 4,
  HFT_PDFPage_EstimateParseProgress_Index = 5,
  HFT_PDFPage_GetFirstObjectPosition_Index = 6,
  HFT_PDFPage_GetLastObjectPosition_Index = 7,
  HFT_PDFPage_GetNextObject_Index = 8,
  HFT_PDFPage_GetPrevObject_Index = 9,
  HFT_PDFPage_GetObjectAtPosition_Index = 10,
  HFT_PDFPage_CountObjects_Index = 11,
  HFT_PDFPage_GetObjectIndex_Index = 12,
  HFT_PDFPage_GetObjectByIndex_Index = 13,
  HFT_PDFPage_ReplaceObject_Index = 14,
  HFT_PDFPage_InsertObject_Index = 15,
  HFT_PDFPage_RemoveObject_Index = 16,
  HFT_PDFPage_MoveObject_Index = 17,
  HFT_PDFPage_DumpObjects_Index = 18,
  HFT_PDFPage_Transform_Index = 19,
  HFT_PDFPage_NeedsAlpha_Index = 20,
  HFT_PDFPage_CalcObjectsBBox_Index = 21,
  HFT_PDFPage_GetDict_Index = 22,
  HFT_PDFPage_GetDocument_Index = 23,
  HFT_PDFPage_AddResource_Index = 24,
  HFT_PDFPage_GetColorSpaceResourceName_Index = 25,
  HFT_PDFPage_GetFontResourceName_Index = 26,
  HFT_PDFPage_Load_Index = 27,
  HFT_PDFPage_StartParse_Index = 28,
  HFT_PDFPage_ParseContent_Index = 29,
  HFT_PDFPage_GetDisplayMatrix_Index = 30,
  HFT_PDFPage_GetWidth_Index = 31,
  HFT_PDFPage_GetHeight_Index = 32,
  HFT_PDFPage_GetBBox_Index = 33,
  HFT_PDFPage_GetPageMatrix_Index = 34,
  HFT_PDFPage_GetInheritableAttribute_Index = 35,
  HFT_PDFPage_GetRenderCache_Index = 36,
  HFT_PDFPage_ClearRenderCache_Index = 37,
  HFT_PDFPage_GenerateContent_Index = 38,
  HFT_PDFPage_ExtractTextBytes_Index = 39,
  HFT_PDFPage_ExtractText_Index = 40,
  HFT_PDFPage_Count = 41
};
typedef HFT_PDFPage (*HFT_PDFPage_New_Proc)(void);
typedef void (*HFT_PDFPage_Destroy_Proc)(HFT_PDFPage page);
typedef void (*HFT_PDFPage_ContinueParse_Proc)(HFT_PDFPage page, HFT_PauseHandler pause);
typedef int32_t (*HFT_PDFPage_GetParseState_Proc)(HFT_PDFPage page);
typedef KL_BOOL (*HFT_PDFPage_IsParsed_Proc)(HFT_PDFPage page);
typedef int32_t (*HFT_PDFPage_EstimateParseProgress_Proc)(HFT_PDFPage page);
typedef HFT_Position (*HFT_PDFPage_GetFirstObjectPosition_Proc)(HFT_PDFPage page);
typedef HFT_Position (*HFT_PDFPage_GetLastObjectPosition_Proc)(HFT_PDFPage page);
typedef HFT_PDFPageObject (*HFT_PDFPage_GetNextObject_Proc)(HFT_PDFPage page, HFT_Position* position);
typedef HFT_PDFPageObject (*HFT_PDFPage_GetPrevObject_Proc)(HFT_PDFPage page, HFT_Position* position);
typedef HFT_PDFPageObject (*HFT_PDFPage_GetObjectAtPosition_Proc)(HFT_PDFPage page, HFT_Position position);
typedef int32_t (*HFT_PDFPage_CountObjects_Proc)(HFT_PDFPage page);
typedef int32_t (*HFT_PDFPage_GetObjectIndex_Proc)(HFT_PDFPage page, HFT_PDFPageObject object);
typedef HFT_PDFPageObject (*HFT_PDFPage_GetObjectByIndex_Proc)(HFT_PDFPage page, int32_t index);
typedef void (*HFT_PDFPage_ReplaceObject_Proc)(HFT_PDFPage page, HFT_Position position, HFT_PDFPageObject object);
typedef void (*HFT_PDFPage_InsertObject_Proc)(HFT_PDFPage page, HFT_Position position, HFT_PDFPageObject object);
typedef void (*HFT_PDFPage_RemoveObject_Proc)(HFT_PDFPage page, HFT_Position position);
typedef void (*HFT_PDFPage_MoveObject_Proc)(HFT_PDFPage page, HFT_Position position, HFT_Position target);
typedef int32_t (*HFT_PDFPage_DumpObjects_Proc)(HFT_PDFPage page, const char* path);
typedef void (*HFT_PDFPage_Transform_Proc)(HFT_PDFPage page, HFT_Matrix matrix);
typedef KL_BOOL (*HFT_PDFPage_NeedsAlpha_Proc)(HFT_PDFPage page);
typedef HFT_FloatRect (*HFT_PDFPage_CalcObjectsBBox_Proc)(HFT_PDFPage page);
typedef HFT_PDFDictionary (*HFT_PDFPage_GetDict_Proc)(HFT_PDFPage page);
typedef HFT_PDFDocument (*HFT_PDFPage_GetDocument_Proc)(HFT_PDFPage page);
typedef void (*HFT_PDFPage_AddResource_Proc)(HFT_PDFPage page, HFT_PDFObject object, HFT_PDFDocument source, const char* category, HFT_PDFObject* stored, HFT_ByteString* name);
typedef void (*HFT_PDFPage_GetColorSpaceResourceName_Proc)(HFT_PDFPage page, HFT_PDFColorSpace space, HFT_ByteString* name);
typedef void (*HFT_PDFPage_GetFontResourceName_Proc)(HFT_PDFPage page, HFT_PDFFont font, HFT_ByteString* name);
typedef void (*HFT_PDFPage_Load_Proc)(HFT_PDFPage page, HFT_PDFDocument document, HFT_PDFDictionary pageDict, KL_BOOL renderCache);
typedef void (*HFT_PDFPage_StartParse_Proc)(HFT_PDFPage page, HFT_PDFParseOptions options);
typedef void (*HFT_PDFPage_ParseContent_Proc)(HFT_PDFPage page, HFT_PDFParseOptions options);
typedef HFT_Matrix (*HFT_PDFPage_GetDisplayMatrix_Proc)(HFT_PDFPage page, int32_t x, int32_t y, int32_t width, int32_t height, int32_t rotate);
typedef float (*HFT_PDFPage_GetWidth_Proc)(HFT_PDFPage page);
typedef float (*HFT_PDFPage_GetHeight_Proc)(HFT_PDFPage page);
typedef HFT_FloatRect (*HFT_PDFPage_GetBBox_Proc)(HFT_PDFPage page);
typedef HFT_Matrix (*HFT_PDFPage_GetPageMatrix_Proc)(HFT_PDFPage page);
typedef HFT_PDFObject (*HFT_PDFPage_GetInheritableAttribute_Proc)(HFT_PDFPage page, const char* key);
typedef HFT_PDFPageRenderCache (*HFT_PDFPage_GetRenderCache_Proc)(HFT_PDFPage page);
typedef void (*HFT_PDFPage_ClearRenderCache_Proc)(HFT_PDFPage page);
typedef void (*HFT_PDFPage_GenerateContent_Proc)(HFT_PDFPage page);
typedef void (*HFT_PDFPage_ExtractTextBytes_Proc)(HFT_ByteStringArray* lines, HFT_PDFDocument document, HFT_PDFDictionary pageDict, int32_t lineWidth, int32_t flags);
typedef void (*HFT_PDFPage_ExtractText_Proc)(HFT_WideStringArray* lines, HFT_PDFDocument document, HFT_PDFDictionary pageDict, int32_t lineWidth, int32_t flags);

/* Category 74, ParseOptions: 6 entries. */
#define HFT_CATEGORY_ParseOptions 74
enum HFT_ParseOptions_Indexes {
  HFT_ParseOptions_New_Index = 0,
  HFT_ParseOptions_Destroy_Index = 1,
  HFT_ParseOptions_SetTextOnly_Index = 2,
  HFT_ParseOptions_SetMarkedContent_Index = 3,
  HFT_ParseOptions_SetKeepForms_Index = 4,
  HFT_ParseOptions_SetFourth_Index = 5,
  HFT_ParseOptions_Count = 6
};
typedef HFT_PDFParseOptions (*HFT_ParseOptions_New_Proc)(int32_t textOnly, int32_t markedContent, int32_t keepForms, int32_t fourth);
typedef void (*HFT_ParseOptions_Destroy_Proc)(HFT_PDFParseOptions options);
typedef void (*HFT_ParseOptions_SetTextOnly_Proc)(HFT_PDFParseOptions options, int32_t value);
typedef void (*HFT_ParseOptions_SetMarkedContent_Proc)(HFT_PDFParseOptions options, int32_t value);
typedef void (*HFT_ParseOptions_SetKeepForms_Proc)(HFT_PDFParseOptions options, int32_t value);
typedef void (*HFT_ParseOptions_SetFourth_Proc)(HFT_PDFParseOptions options, int32_t value);

/* Category 75, FormXObject: 32 entries. */
#define HFT_CATEGORY_FormXObject 75
enum HFT_FormXObject_Indexes {
  HFT_FormXObject_New_Index = 0,
  HFT_FormXObject_Destroy_Index = 1,
  HFT_FormXObject_ContinueParse_Index = 2,
  HFT_FormXObject_GetParseState_Index = 3,
  HFT_FormXObject_IsParsed_Index = 4,
  HFT_FormXObject_EstimateParseProgress_Index = 5,
  HFT_FormXObject_GetFirstObjectPosition_Index = 6,
  HFT_FormXObject_GetLastObjectPosition_Index = 7,
  HFT_FormXObject_GetNextObject_Index = 8,
  HFT_FormXObject_GetPrevObject_Index = 9,
  HFT_FormXObject_GetObjectAtPosition_Index = 10,
  HFT_FormXObject_CountObjects_Index = 11,
  HFT_FormXObject_GetObjectIndex_Index = 12,
  HFT_FormXObject_GetObjectByIndex_Index = 13,
  HFT_FormXObject_ReplaceObject_Index = 14,
  HFT_FormXObject_InsertObject_Index = 15,
  HFT_FormXObject_RemoveObject_Index = 16,
  HFT_FormXObject_MoveObject_Index = 17,
  HFT_FormXObject_DumpObjects_Index = 18,
  HFT_FormXObject_Transform_Index = 19,
  HFT_FormXObject_NeedsAlpha_Index = 20,
  HFT_FormXObject_CalcObjectsBBox_Index = 21,
  HFT_FormXObject_GetDict_Index = 22,
  HFT_FormXObject_GetDocument_Index = 23,
  HFT_FormXObject_AddResource_Index = 24,
  HFT_FormXObject_GetColorSpaceResourceName_Index = 25,
  HFT_FormXObject_GetFontResourceName_Index = 26,
  HFT_FormXObject_GetStream_Index = 27,
  HFT_FormXObject_StartParse_Index = 28,
  HFT_FormXObject_ParseContent_Index = 29,
  HFT_FormXObject_Clone_Index = 30,
  HFT_FormXObject_GenerateContent_Index = 31,
  HFT_FormXObject_Count = 32
};
typedef HFT_PDFFormXObject (*HFT_FormXObject_New_Proc)(HFT_PDFDocument document, HFT_PDFDictionary pageResources, HFT_PDFStream stream);
typedef void (*HFT_FormXObject_Destroy_Proc)(HFT_PDFFormXObject form);
typedef void (*HFT_FormXObject_ContinueParse_Proc)(HFT_PDFFormXObject form, HFT_PauseHandler pause);
typedef int32_t (*HFT_FormXObject_GetParseState_Proc)(HFT_PDFFormXObject form);
typedef KL_BOOL (*HFT_FormXObject_IsParsed_Proc)(HFT_PDFFormXObject form);
typedef int32_t (*HFT_FormXObject_EstimateParseProgress_Proc)(HFT_PDFFormXObject form);
typedef HFT_Position (*HFT_FormXObject_GetFirstObjectPosition_Proc)(HFT_PDFFormXObject form);
typedef HFT_Position (*HFT_FormXObject_GetLastObjectPosition_Proc)(HFT_PDFFormXObject form);
typedef HFT_PDFPageObject (*HFT_FormXObject_GetNextObject_Proc)(HFT_PDFFormXObject form, HFT_Position* position);
typedef HFT_PDFPageObject (*HFT_FormXObject_GetPrevObject_Proc)(HFT_PDFFormXObject form, HFT_Position* position);
typedef HFT_PDFPageObject (*HFT_FormXObject_GetObjectAtPosition_Proc)(HFT_PDFFormXObject form, HFT_Position position);
typedef int32_t (*HFT_FormXObject_CountObjects_Proc)(HFT_PDFFormXObject form);
typedef int32_t (*HFT_FormXObject_GetObjectIndex_Proc)(HFT_PDFFormXObject form, HFT_PDFPageObject object);
typedef HFT_PDFPageObject (*HFT_FormXObject_GetObjectByIndex_Proc)(HFT_PDFFormXObject form, int32_t index);
typedef void (*HFT_FormXObject_ReplaceObject_Proc)(HFT_PDFFormXObject form, HFT_Position position, HFT_PDFPageObject object);
typedef void (*HFT_FormXObject_InsertObject_Proc)(HFT_PDFFormXObject form, HFT_Position position, HFT_PDFPageObject object);
typedef void (*HFT_FormXObject_RemoveObject_Proc)(HFT_PDFFormXObject form, HFT_Position position);
typedef void (*HFT_FormXObject_MoveObject_Proc)(HFT_PDFFormXObject form, HFT_Position position, HFT_Position target);
typedef int32_t (*HFT_FormXObject_DumpObjects_Proc)(HFT_PDFFormXObject form, const char* path);
typedef void (*HFT_FormXObject_Transform_Proc)(HFT_PDFFormXObject form, HFT_Matrix matrix);
typedef KL_BOOL (*HFT_FormXObject_NeedsAlpha_Proc)(HFT_PDFFormXObject form);
typedef HFT_FloatRect (*HFT_FormXObject_CalcObjectsBBox_Proc)(HFT_PDFFormXObject form);
typedef HFT_PDFDictionary (*HFT_FormXObject_GetDict_Proc)(HFT_PDFFormXObject form);
typedef HFT_PDFDocument (*HFT_FormXObject_GetDocument_Proc)(HFT_PDFFormXObject form);
typedef void (*HFT_FormXObject_AddResource_Proc)(HFT_PDFFormXObject form, HFT_PDFObject object, HFT_PDFDocument source, const char* category, HFT_PDFObject* stored, HFT_ByteString* name);
typedef void (*HFT_FormXObject_GetColorSpaceResourceName_Proc)(HFT_PDFFormXObject form, HFT_PDFColorSpace space, HFT_ByteString* name);
typedef void (*HFT_FormXObject_GetFontResourceName_Proc)(HFT_PDFFormXObject form, HFT_PDFFont font, HFT_ByteString* name);
typedef HFT_PDFStream (*HFT_FormXObject_GetStream_Proc)(HFT_PDFFormXObject form);
typedef void (*HFT_FormXObject_StartParse_Proc)(HFT_PDFFormXObject form, HFT_PDFAllStates states, const HFT_Matrix* matrix, HFT_PDFType3Char type3Char, HFT_PDFParseOptions options);
typedef void (*HFT_FormXObject_ParseContent_Proc)(HFT_PDFFormXObject form, HFT_PDFAllStates states, const HFT_Matrix* matrix, HFT_PDFType3Char type3Char, HFT_PDFParseOptions options);
typedef HFT_PDFFormXObject (*HFT_FormXObject_Clone_Proc)(HFT_PDFFormXObject form);
typedef void (*HFT_FormXObject_GenerateContent_Proc)(HFT_PDFFormXObject form);

/* Category 76, Path: 15 entries. */
#define HFT_CATEGORY_Path 76
enum HFT_Path_Indexes {
  HFT_Path_New_Index = 0,
  HFT_Path_Destroy_Index = 1,
  HFT_Path_CountPoints_Index = 2,
  HFT_Path_GetFlag_Index = 3,
  HFT_Path_GetPointX_Index = 4,
  HFT_Path_GetPointY_Index = 5,
  HFT_Path_GetPoint_Index = 6,
  HFT_Path_GetBBox_Index = 7,
  HFT_Path_GetStrokedBBox_Index = 8,
  HFT_Path_Transform_Index = 9,
  HFT_Path_Append_Index = 10,
  HFT_Path_AppendRect_Index = 11,
  HFT_Path_IsRect_Index = 12,
  HFT_Path_SetPointCount_Index = 13,
  HFT_Path_SetPoint_Index = 14,
  HFT_Path_Count = 15
};
typedef HFT_PDFPath (*HFT_Path_New_Proc)(void);
typedef void (*HFT_Path_Destroy_Proc)(HFT_PDFPath path);
typedef int32_t (*HFT_Path_CountPoints_Proc)(HFT_PDFPath path);
typedef int32_t (*HFT_Path_GetFlag_Proc)(HFT_PDFPath path, int32_t index);
typedef float (*HFT_Path_GetPointX_Proc)(HFT_PDFPath path, int32_t index);
typedef float (*HFT_Path_GetPointY_Proc)(HFT_PDFPath path, int32_t index);
typedef HFT_PathPoint (*HFT_Path_GetPoint_Proc)(HFT_PDFPath path, int32_t index);
typedef HFT_FloatRect (*HFT_Path_GetBBox_Proc)(HFT_PDFPath path);
typedef HFT_FloatRect (*HFT_Path_GetStrokedBBox_Proc)(HFT_PDFPath path, float lineWidth, float miterLimit);
typedef void (*HFT_Path_Transform_Proc)(HFT_PDFPath path, HFT_Matrix matrix);
typedef void (*HFT_Path_Append_Proc)(HFT_PDFPath path, HFT_PDFPath source, const HFT_Matrix* matrix);
typedef void (*HFT_Path_AppendRect_Proc)(HFT_PDFPath path, float left, float bottom, float right, float top);
typedef KL_BOOL (*HFT_Path_IsRect_Proc)(HFT_PDFPath path);
typedef void (*HFT_Path_SetPointCount_Proc)(HFT_PDFPath path, int32_t count);
typedef void (*HFT_Path_SetPoint_Proc)(HFT_PDFPath path, int32_t index, float x, float y, int32_t flag);

/* Category 77, ClipPath: 14 entries. */
#define HFT_CATEGORY_ClipPath 77
enum HFT_ClipPath_Indexes {
  HFT_ClipPath_New_Index = 0,
  HFT_ClipPath_Destroy_Index = 1,
  HFT_ClipPath_AppendPath_Index = 2,
  HFT_ClipPath_RemovePath_Index = 3,
  HFT_ClipPath_CountPaths_Index = 4,
  HFT_ClipPath_Transform_Index = 5,
  HFT_ClipPath_GetPath_Index = 6,
  HFT_ClipPath_GetFillType_Index = 7,
  HFT_ClipPath_CountTexts_Index = 8,
  HFT_ClipPath_GetBBox_Index = 9,
  HFT_ClipPath_GetText_Index = 10,
  HFT_ClipPath_AppendTexts_Index = 11,
  HFT_ClipPath_SetCount_Index = 12,
  HFT_ClipPath_IsNull_Index = 13,
  HFT_ClipPath_Count = 14
};
typedef HFT_PDFClipPath (*HFT_ClipPath_New_Proc)(void);
typedef void (*HFT_ClipPath_Destroy_Proc)(HFT_PDFClipPath clipPath);
typedef void (*HFT_ClipPath_AppendPath_Proc)(HFT_PDFClipPath clipPath, HFT_PDFPath path, int32_t fillType, KL_BOOL merge);
typedef void (*HFT_ClipPath_RemovePath_Proc)(HFT_PDFClipPath clipPath, int32_t index);
typedef int32_t (*HFT_ClipPath_CountPaths_Proc)(HFT_PDFClipPath clipPath);
typedef int32_t (*HFT_ClipPath_Transform_Proc)(HFT_PDFClipPath clipPath, HFT_Matrix matrix);
typedef void (*HFT_ClipPath_GetPath_Proc)(HFT_PDFClipPath clipPath, int32_t index, HFT_PDFPath* path);
typedef int32_t (*HFT_ClipPath_GetFillType_Proc)(HFT_PDFClipPath clipPath, int32_t index);
typedef int32_t (*HFT_ClipPath_CountTexts_Proc)(HFT_PDFClipPath clipPath);
typedef HFT_FloatRect (*HFT_ClipPath_GetBBox_Proc)(HFT_PDFClipPath clipPath);
typedef HFT_PDFPageObject (*HFT_ClipPath_GetText_Proc)(HFT_PDFClipPath clipPath, int32_t index);
typedef void (*HFT_ClipPath_AppendTexts_Proc)(HFT_PDFClipPath clipPath, HFT_PDFPageObject* texts, int32_t count);
typedef void (*HFT_ClipPath_SetCount_Proc)(HFT_PDFClipPath clipPath, int32_t paths, int32_t texts);
typedef KL_BOOL (*HFT_ClipPath_IsNull_Proc)(HFT_PDFClipPath clipPath);

/* Category 78, ColorState: 9 entries. */
#define HFT_CATEGORY_ColorState 78
enum HFT_ColorState_Indexes {
  HFT_ColorState_New_Index = 0,
  HFT_ColorState_Destroy_Index = 1,
  HFT_ColorState_GetFillColor_Index = 2,
  HFT_ColorState_GetStrokeColor_Index = 3,
  HFT_ColorState_SetFillColor_Index = 4,
  HFT_ColorState_SetStrokeColor_Index = 5,
  HFT_ColorState_SetFillPattern_Index = 6,
  HFT_ColorState_SetStrokePattern_Index = 7,
  HFT_ColorState_IsNull_Index = 8,
  HFT_ColorState_Count = 9
};
typedef HFT_PDFColorState (*HFT_ColorState_New_Proc)(void);
typedef void (*HFT_ColorState_Destroy_Proc)(HFT_PDFColorState state);
typedef HFT_PDFColor (*HFT_ColorState_GetFillColor_Proc)(HFT_PDFColorState state);
typedef HFT_PDFColor (*HFT_ColorState_GetStrokeColor_Proc)(HFT_PDFColorState state);
typedef int32_t (*HFT_ColorState_SetFillColor_Proc)(HFT_PDFColorState state, HFT_PDFColorSpace space, const float* values, int32_t count);
typedef int32_t (*HFT_ColorState_SetStrokeColor_Proc)(HFT_PDFColorState state, HFT_PDFColorSpace space, const float* values, int32_t count);
typedef int32_t (*HFT_ColorState_SetFillPattern_Proc)(HFT_PDFColorState state, HFT_PDFPattern pattern, const float* values, int32_t count);
typedef int32_t (*HFT_ColorState_SetStrokePattern_Proc)(HFT_PDFColorState state, HFT_PDFPattern pattern, const float* values, int32_t count);
typedef KL_BOOL (*HFT_ColorState_IsNull_Proc)(HFT_PDFColorState state);

/* Category 79, TextState: 21 entries. */
#define HFT_CATEGORY_TextState 79
enum HFT_TextState_Indexes {
  HFT_TextState_New_Index = 0,
  HFT_TextState_Destroy_Index = 1,
  HFT_TextState_GetFont_Index = 2,
  HFT_TextState_SetFont_Index = 3,
  HFT_TextState_GetFontSize_Index = 4,
  HFT_TextState_GetMatrix_Index = 5,
  HFT_TextState_GetFontSizeV_Index = 6,
  HFT_TextState_GetFontSizeH_Index = 7,
  HFT_TextState_GetBaselineAngle_Index = 8,
  HFT_TextState_GetShearAngle_Index = 9,
  HFT_TextState_SetFontSize_Index = 10,
  HFT_TextState_SetCharSpace_Index = 11,
  HFT_TextState_SetWordSpace_Index = 12,
  HFT_TextState_SetMatrix_Index = 13,
  HFT_TextState_SetRenderMode_Index = 14,
  HFT_TextState_SetCTM_Index = 15,
  HFT_TextState_GetRenderMode_Index = 16,
  HFT_TextState_GetCTM_Index = 17,
  HFT_TextState_GetCharSpace_Index = 18,
  HFT_TextState_GetWordSpace_Index = 19,
  HFT_TextState_IsNull_Index = 20,
  HFT_TextState_Count = 21
};
typedef HFT_PDFTextState (*HFT_TextState_New_Proc)(void);
typedef void (*HFT_TextState_Destroy_Proc)(HFT_PDFTextState state);
typedef HFT_PDFFont (*HFT_TextState_GetFont_Proc)(HFT_PDFTextState state);
typedef void (*HFT_TextState_SetFont_Proc)(HFT_PDFTextState state, HFT_PDFFont font);
typedef float (*HFT_TextState_GetFontSize_Proc)(HFT_PDFTextState state);
typedef float* (*HFT_TextState_GetMatrix_Proc)(HFT_PDFTextState state);
typedef float (*HFT_TextState_GetFontSizeV_Proc)(HFT_PDFTextState state);
typedef float (*HFT_TextState_GetFontSizeH_Proc)(HFT_PDFTextState state);
typedef float (*HFT_TextState_GetBaselineAngle_Proc)(HFT_PDFTextState state);
typedef float (*HFT_TextState_GetShearAngle_Proc)(HFT_PDFTextState state);
typedef void (*HFT_TextState_SetFontSize_Proc)(HFT_PDFTextState state, float size);
typedef void (*HFT_TextState_SetCharSpace_Proc)(HFT_PDFTextState state, float value);
typedef void (*HFT_TextState_SetWordSpace_Proc)(HFT_PDFTextState state, float value);
typedef void (*HFT_TextState_SetMatrix_Proc)(HFT_PDFTextState state, const float* matrix);
typedef void (*HFT_TextState_SetRenderMode_Proc)(HFT_PDFTextState state, int32_t mode);
typedef void (*HFT_TextState_SetCTM_Proc)(HFT_PDFTextState state, const float* ctm);
typedef int32_t (*HFT_TextState_GetRenderMode_Proc)(HFT_PDFTextState state);
typedef void (*HFT_TextState_GetCTM_Proc)(HFT_PDFTextState state, float* ctm);
typedef float (*HFT_TextState_GetCharSpace_Proc)(HFT_PDFTextState state);
typedef float (*HFT_TextState_GetWordSpace_Proc)(HFT_PDFTextState state);
typedef KL_BOOL (*HFT_TextState_IsNull_Proc)(HFT_PDFTextState state);

/* Category 80, GeneralState: 12 entries. */
#define HFT_CATEGORY_GeneralState 80
enum HFT_GeneralState_Indexes {
  HFT_GeneralState_New_Index = 0,
  HFT_GeneralState_Destroy_Index = 1,
  HFT_GeneralState_SetRenderingIntent_Index = 2,
  HFT_GeneralState_GetBlendType_Index = 3,
  HFT_GeneralState_GetAlpha_Index = 4,
  HFT_GeneralState_SetBlendModeName_Index = 5,
  HFT_GeneralState_SetBlendType_Index = 6,
  HFT_GeneralState_SetSoftMask_Index = 7,
  HFT_GeneralState_SetSoftMaskMatrix_Index = 8,
  HFT_GeneralState_SetStrokeAlpha_Index = 9,
  HFT_GeneralState_SetFillAlpha_Index = 10,
  HFT_GeneralState_IsNull_Index = 11,
  HFT_GeneralState_Count = 12
};
typedef HFT_PDFGeneralState (*HFT_GeneralState_New_Proc)(void);
typedef void (*HFT_GeneralState_Destroy_Proc)(HFT_PDFGeneralState state);
typedef void (*HFT_GeneralState_SetRenderingIntent_Proc)(HFT_PDFGeneralState state, const char* name);
typedef int32_t (*HFT_GeneralState_GetBlendType_Proc)(HFT_PDFGeneralState state);
typedef int32_t (*HFT_GeneralState_GetAlpha_Proc)(HFT_PDFGeneralState state, KL_BOOL stroke);
typedef void (*HFT_GeneralState_SetBlendModeName_Proc)(HFT_PDFGeneralState state, const char* name);
typedef void (*HFT_GeneralState_SetBlendType_Proc)(HFT_PDFGeneralState state, int32_t type);
typedef void (*HFT_GeneralState_SetSoftMask_Proc)(HFT_PDFGeneralState state, HFT_PDFObject softMask);
typedef void (*HFT_GeneralState_SetSoftMaskMatrix_Proc)(HFT_PDFGeneralState state, const float* matrix);
typedef void (*HFT_GeneralState_SetStrokeAlpha_Proc)(HFT_PDFGeneralState state, float alpha);
typedef void (*HFT_GeneralState_SetFillAlpha_Proc)(HFT_PDFGeneralState state, float alpha);
typedef KL_BOOL (*HFT_GeneralState_IsNull_Proc)(HFT_PDFGeneralState state);

/* Category 81, GraphState: 16 entries. */
#define HFT_CATEGORY_GraphState 81
enum HFT_GraphState_Indexes {
  HFT_GraphState_New_Index = 0,
  HFT_GraphState_Destroy_Index = 1,
  HFT_GraphState_SetDashCount_Index = 2,
  HFT_GraphState_GetDashCount_Index = 3,
  HFT_GraphState_GetDashArray_Index = 4,
  HFT_GraphState_GetDashPhase_Index = 5,
  HFT_GraphState_SetDashPhase_Index = 6,
  HFT_GraphState_GetLineCap_Index = 7,
  HFT_GraphState_SetLineCap_Index = 8,
  HFT_GraphState_GetLineJoin_Index = 9,
  HFT_GraphState_SetLineJoin_Index = 10,
  HFT_GraphState_GetMiterLimit_Index = 11,
  HFT_GraphState_SetMiterLimit_Index = 12,
  HFT_GraphState_GetLineWidth_Index = 13,
  HFT_GraphState_SetLineWidth_Index = 14,
  HFT_GraphState_IsNull_Index = 15,
  HFT_GraphState_Count = 16
};
typedef HFT_PDFGraphState (*HFT_GraphState_New_Proc)(void);
typedef void (*HFT_GraphState_Destroy_Proc)(HFT_PDFGraphState state);
typedef void (*HFT_GraphState_SetDashCount_Proc)(HFT_PDFGraphState state, int32_t count);
typedef int32_t (*HFT_GraphState_GetDashCount_Proc)(HFT_PDFGraphState state);
typedef float* (*HFT_GraphState_GetDashArray_Proc)(HFT_PDFGraphState state);
typedef float (*HFT_GraphState_GetDashPhase_Proc)(HFT_PDFGraphState state);
typedef void (*HFT_GraphState_SetDashPhase_Proc)(HFT_PDFGraphState state, float phase);
typedef int32_t (*HFT_GraphState_GetLineCap_Proc)(HFT_PDFGraphState state);
typedef void (*HFT_GraphState_SetLineCap_Proc)(HFT_PDFGraphState state, int32_t cap);
typedef int32_t (*HFT_GraphState_GetLineJoin_Proc)(HFT_PDFGraphState state);
typedef void (*HFT_GraphState_SetLineJoin_Proc)(HFT_PDFGraphState state, int32_t join);
typedef float (*HFT_GraphState_GetMiterLimit_Proc)(HFT_PDFGraphState state);
typedef void (*HFT_GraphState_SetMiterLimit_Proc)(HFT_PDFGraphState state, float limit);
typedef float (*HFT_GraphState_GetLineWidth_Proc)(HFT_PDFGraphState state);
typedef void (*HFT_GraphState_SetLineWidth_Proc)(HFT_PDFGraphState state, float width);
typedef KL_BOOL (*HFT_GraphState_IsNull_Proc)(HFT_PDFGraphState state);

/* Category 82, PageObject: 23 entries. */
#define HFT_CATEGORY_PageObject 82
enum HFT_PageObject_Indexes {
  HFT_PageObject_New_Index = 0,
  HFT_PageObject_Destroy_Index = 1,
  HFT_PageObject_Clone_Index = 2,
  HFT_PageObject_CopyFrom_Index = 3,
  HFT_PageObject_RemoveClipPath_Index = 4,
  HFT_PageObject_AppendClipPath_Index = 5,
  HFT_PageObject_CopyClipPath_Index = 6,
  HFT_PageObject_TransformClipPath_Index = 7,
  HFT_PageObject_SetColorState_Index = 8,
  HFT_PageObject_GetDeviceBBox_Index = 9,
  HFT_PageObject_GetBBox_Index = 10,
  HFT_PageObject_GetType_Index = 11,
  HFT_PageObject_GetClipPath_Index = 12,
  HFT_PageObject_GetGraphState_Index = 13,
  HFT_PageObject_GetColorState_Index = 14,
  HFT_PageObject_GetTextState_Index = 15,
  HFT_PageObject_GetGeneralState_Index = 16,
  HFT_PageObject_GetContentMark_Index = 17,
  HFT_PageObject_SetDefaultColors_Index = 18,
  HFT_PageObject_CopyStates_Index = 19,
  HFT_PageObject_SetGraphState_Index = 20,
  HFT_PageObject_SetTextState_Index = 21,
  HFT_PageObject_SetGeneralState_Index = 22,
  HFT_PageObject_Count = 23
};
typedef HFT_PDFPageObject (*HFT_PageObject_New_Proc)(int32_t type);
typedef void (*HFT_PageObject_Destroy_Proc)(HFT_PDFPageObject object);
typedef HFT_PDFPageObject (*HFT_PageObject_Clone_Proc)(HFT_PDFPageObject object);
typedef void (*HFT_PageObject_CopyFrom_Proc)(HFT_PDFPageObject object, HFT_PDFPageObject source);
typedef void (*HFT_PageObject_RemoveClipPath_Proc)(HFT_PDFPageObject object);
typedef void (*HFT_PageObject_AppendClipPath_Proc)(HFT_PDFPageObject object, HFT_PDFPath path, int32_t fillType, KL_BOOL merge);
typedef void (*HFT_PageObject_CopyClipPath_Proc)(HFT_PDFPageObject object, HFT_PDFPageObject source);
typedef void (*HFT_PageObject_TransformClipPath_Proc)(HFT_PDFPageObject object, HFT_Matrix matrix);
typedef void (*HFT_PageObject_SetColorState_Proc)(HFT_PDFPageObject object, HFT_PDFColorState state);
typedef HFT_IntRect (*HFT_PageObject_GetDeviceBBox_Proc)(HFT_PDFPageObject object, const HFT_Matrix* matrix);
typedef HFT_FloatRect (*HFT_PageObject_GetBBox_Proc)(HFT_PDFPageObject object);
typedef int32_t (*HFT_PageObject_GetType_Proc)(HFT_PDFPageObject object);
typedef HFT_PDFClipPath (*HFT_PageObject_GetClipPath_Proc)(HFT_PDFPageObject object);
typedef HFT_PDFGraphState (*HFT_PageObject_GetGraphState_Proc)(HFT_PDFPageObject object);
typedef HFT_PDFColorState (*HFT_PageObject_GetColorState_Proc)(HFT_PDFPageObject object);
typedef HFT_PDFTextState (*HFT_PageObject_GetTextState_Proc)(HFT_PDFPageObject object);
typedef HFT_PDFGeneralState (*HFT_PageObject_GetGeneralState_Proc)(HFT_PDFPageObject object);
typedef HFT_PDFContentMark (*HFT_PageObject_GetContentMark_Proc)(HFT_PDFPageObject object);
typedef void (*HFT_PageObject_SetDefaultColors_Proc)(HFT_PDFPageObject object);
typedef void (*HFT_PageObject_CopyStates_Proc)(HFT_PDFPageObject object, HFT_PDFPageObject source);
typedef void (*HFT_PageObject_SetGraphState_Proc)(HFT_PDFPageObject object, HFT_PDFGraphState state);
typedef void (*HFT_PageObject_SetTextState_Proc)(HFT_PDFPageObject object, HFT_PDFTextState state);
typedef void (*HFT_PageObject_SetGeneralState_Proc)(HFT_PDFPageObject object, HFT_PDFGeneralState state);

/* Category 83, TextObject: 22 entries. */
#define HFT_CATEGORY_TextObject 83
enum HFT_TextObject_Indexes {
  HFT_TextObject_New_Index = 0,
  HFT_TextObject_Destroy_Index = 1,
  HFT_TextObject_CountItems_Index = 2,
  HFT_TextObject_GetCharInfo_Index = 3,
  HFT_TextObject_CountChars_Index = 4,
  HFT_TextObject_GetNthChar_Index = 5,
  HFT_TextObject_GetPosX_Index = 6,
  HFT_TextObject_GetPosY_Index = 7,
  HFT_TextObject_GetTextMatrix_Index = 8,
  HFT_TextObject_GetFont_Index = 9,
  HFT_TextObject_GetFontSize_Index = 10,
  HFT_TextObject_Reset_Index = 11,
  HFT_TextObject_SetText_Index = 12,
  HFT_TextObject_SetSegments_Index = 13,
  HFT_TextObject_SetCodesAndKernings_Index = 14,
  HFT_TextObject_MoveTo_Index = 15,
  HFT_TextObject_SetTextState_Index = 16,
  HFT_TextObject_Transform_Index = 17,
  HFT_TextObject_GetCharPositions_Index = 18,
  HFT_TextObject_SetData_Index = 19,
  HFT_TextObject_GetData_Index = 20,
  HFT_TextObject_RecalcPositions_Index = 21,
  HFT_TextObject_Count = 22
};
typedef HFT_PDFPageObject (*HFT_TextObject_New_Proc)(void);
typedef void (*HFT_TextObject_Destroy_Proc)(HFT_PDFPageObject object);
typedef int32_t (*HFT_TextObject_CountItems_Proc)(HFT_PDFPageObject object);
typedef HFT_CharInfo (*HFT_TextObject_GetCharInfo_Proc)(HFT_PDFPageObject object, int32_t index);
typedef int32_t (*HFT_TextObject_CountChars_Proc)(HFT_PDFPageObject object);
typedef void (*HFT_TextObject_GetNthChar_Proc)(HFT_PDFPageObject object, int32_t n, uint32_t* code, float* kerning);
typedef float (*HFT_TextObject_GetPosX_Proc)(HFT_PDFPageObject object);
typedef float (*HFT_TextObject_GetPosY_Proc)(HFT_PDFPageObject object);
typedef void (*HFT_TextObject_GetTextMatrix_Proc)(HFT_PDFPageObject object, HFT_Matrix* matrix);
typedef HFT_PDFFont (*HFT_TextObject_GetFont_Proc)(HFT_PDFPageObject object);
typedef float (*HFT_TextObject_GetFontSize_Proc)(HFT_PDFPageObject object);
typedef void (*HFT_TextObject_Reset_Proc)(HFT_PDFPageObject object);
typedef void (*HFT_TextObject_SetText_Proc)(HFT_PDFPageObject object, HFT_ByteString text);
typedef void (*HFT_TextObject_SetSegments_Proc)(HFT_PDFPageObject object, const HFT_ByteString* segments, const float* kernings, int32_t count);
typedef void (*HFT_TextObject_SetCodesAndKernings_Proc)(HFT_PDFPageObject object, int32_t count, const uint32_t* codes, const float* kernings);
typedef void (*HFT_TextObject_MoveTo_Proc)(HFT_PDFPageObject object, float x, float y);
typedef void (*HFT_TextObject_SetTextState_Proc)(HFT_PDFPageObject object, HFT_PDFTextState state);
typedef void (*HFT_TextObject_Transform_Proc)(HFT_PDFPageObject object, HFT_Matrix matrix);
typedef void (*HFT_TextObject_GetCharPositions_Proc)(HFT_PDFPageObject object, float* positions);
typedef void (*HFT_TextObject_SetData_Proc)(HFT_PDFPageObject object, int32_t count, const uint32_t* codes, const float* positions, float x, float y);
typedef void (*HFT_TextObject_GetData_Proc)(HFT_PDFPageObject object, int32_t* count, uintptr_t* codes, float** positions);
typedef void (*HFT_TextObject_RecalcPositions_Proc)(HFT_PDFPageObject object);

/* Category 84, PathObject: 12 entries. */
#define HFT_CATEGORY_PathObject 84
enum HFT_PathObject_Indexes {
  HFT_PathObject_New_Index = 0,
  HFT_PathObject_Destroy_Index = 1,
  HFT_PathObject_Transform_Index = 2,
  HFT_PathObject_SetGraphState_Index = 3,
  HFT_PathObject_UpdateBounds_Index = 4,
  HFT_PathObject_GetMatrix_Index = 5,
  HFT_PathObject_SetMatrix_Index = 6,
  HFT_PathObject_GetPath_Index = 7,
  HFT_PathObject_GetStroke_Index = 8,
  HFT_PathObject_SetStroke_Index = 9,
  HFT_PathObject_GetFillType_Index = 10,
  HFT_PathObject_SetFillType_Index = 11,
  HFT_PathObject_Count = 12
};
typedef HFT_PDFPageObject (*HFT_PathObject_New_Proc)(void);
typedef void (*HFT_PathObject_Destroy_Proc)(HFT_PDFPageObject object);
typedef void (*HFT_PathObject_Transform_Proc)(HFT_PDFPageObject object, HFT_Matrix matrix);
typedef void (*HFT_PathObject_SetGraphState_Proc)(HFT_PDFPageObject object, HFT_PDFGraphState state);
typedef void (*HFT_PathObject_UpdateBounds_Proc)(HFT_PDFPageObject object);
typedef void (*HFT_PathObject_GetMatrix_Proc)(HFT_PDFPageObject object, HFT_Matrix* matrix);
typedef void (*HFT_PathObject_SetMatrix_Proc)(HFT_PDFPageObject object, const HFT_Matrix* matrix);
typedef HFT_PDFPath (*HFT_PathObject_GetPath_Proc)(HFT_PDFPageObject object);
typedef KL_BOOL (*HFT_PathObject_GetStroke_Proc)(HFT_PDFPageObject object);
typedef void (*HFT_PathObject_SetStroke_Proc)(HFT_PDFPageObject object, KL_BOOL stroke);
typedef int32_t (*HFT_PathObject_GetFillType_Proc)(HFT_PDFPageObject object);
typedef void (*HFT_PathObject_SetFillType_Proc)(HFT_PDFPageObject object, int32_t fillType);

/* Category 85, ImageObject: 8 entries. */
#define HFT_CATEGORY_ImageObject 85
enum HFT_ImageObject_Indexes {
  HFT_ImageObject_New_Index = 0,
  HFT_ImageObject_Destroy_Index = 1,
  HFT_ImageObject_Transform_Index = 2,
  HFT_ImageObject_UpdateBounds_Index = 3,
  HFT_ImageObject_GetMatrix_Index = 4,
  HFT_ImageObject_SetMatrix_Index = 5,
  HFT_ImageObject_GetImage_Index = 6,
  HFT_ImageObject_SetImage_Index = 7,
  HFT_ImageObject_Count = 8
};
typedef HFT_PDFPageObject (*HFT_ImageObject_New_Proc)(void);
typedef void (*HFT_ImageObject_Destroy_Proc)(HFT_PDFPageObject object);
typedef void (*HFT_ImageObject_Transform_Proc)(HFT_PDFPageObject object, HFT_Matrix matrix);
typedef void (*HFT_ImageObject_UpdateBounds_Proc)(HFT_PDFPageObject object);
typedef void (*HFT_ImageObject_GetMatrix_Proc)(HFT_PDFPageObject object, HFT_Matrix* matrix);
typedef void (*HFT_ImageObject_SetMatrix_Proc)(HFT_PDFPageObject object, const HFT_Matrix* matrix);
typedef HFT_PDFImage (*HFT_ImageObject_GetImage_Proc)(HFT_PDFPageObject object);
typedef void (*HFT_ImageObject_SetImage_Proc)(HFT_PDFPageObject object, HFT_PDFImage image);

/* Category 86, ShadingObject: 10 entries. */
#define HFT_CATEGORY_ShadingObject 86
enum HFT_ShadingObject_Indexes {
  HFT_ShadingObject_New_Index = 0,
  HFT_ShadingObject_Destroy_Index = 1,
  HFT_ShadingObject_Transform_Index = 2,
  HFT_ShadingObject_UpdateBounds_Index = 3,
  HFT_ShadingObject_GetMatrix_Index = 4,
  HFT_ShadingObject_SetMatrix_Index = 5,
  HFT_ShadingObject_GetSpare_Index = 6,
  HFT_ShadingObject_SetSpare_Index = 7,
  HFT_ShadingObject_GetShading_Index = 8,
  HFT_ShadingObject_SetShading_Index = 9,
  HFT_ShadingObject_Count = 10
};
typedef HFT_PDFPageObject (*HFT_ShadingObject_New_Proc)(void);
typedef void (*HFT_ShadingObject_Destroy_Proc)(HFT_PDFPageObject object);
typedef void (*HFT_ShadingObject_Transform_Proc)(HFT_PDFPageObject object, HFT_Matrix matrix);
typedef void (*HFT_ShadingObject_UpdateBounds_Proc)(HFT_PDFPageObject object);
typedef void (*HFT_ShadingObject_GetMatrix_Proc)(HFT_PDFPageObject object, HFT_Matrix* matrix);
typedef void (*HFT_ShadingObject_SetMatrix_Proc)(HFT_PDFPageObject object, const HFT_Matrix* matrix);
typedef int32_t (*HFT_ShadingObject_GetSpare_Proc)(HFT_PDFPageObject object);
typedef void (*HFT_ShadingObject_SetSpare_Proc)(HFT_PDFPageObject object, int32_t value);
typedef HFT_PDFPattern (*HFT_ShadingObject_GetShading_Proc)(HFT_PDFPageObject object);
typedef void (*HFT_ShadingObject_SetShading_Proc)(HFT_PDFPageObject object, HFT_PDFPattern shading);

/* Category 87, FormObject: 8 entries. */
#define HFT_CATEGORY_FormObject 87
enum HFT_FormObject_Indexes {
  HFT_FormObject_New_Index = 0,
  HFT_FormObject_Destroy_Index = 1,
  HFT_FormObject_Transform_Index = 2,
  HFT_FormObject_UpdateBounds_Index = 3,
  HFT_FormObject_GetMatrix_Index = 4,
  HFT_FormObject_SetMatrix_Index = 5,
  HFT_FormObject_GetForm_Index = 6,
  HFT_FormObject_SetForm_Index = 7,
  HFT_FormObject_Count = 8
};
typedef HFT_PDFPageObject (*HFT_FormObject_New_Proc)(void);
typedef void (*HFT_FormObject_Destroy_Proc)(HFT_PDFPageObject object);
typedef void (*HFT_FormObject_Transform_Proc)(HFT_PDFPageObject object, HFT_Matrix matrix);
typedef void (*HFT_FormObject_UpdateBounds_Proc)(HFT_PDFPageObject object);
typedef void (*HFT_FormObject_GetMatrix_Proc)(HFT_PDFPageObject object, HFT_Matrix* matrix);
typedef void (*HFT_FormObject_SetMatrix_Proc)(HFT_PDFPageObject object, const HFT_Matrix* matrix);
typedef HFT_PDFFormXObject (*HFT_FormObject_GetForm_Proc)(HFT_PDFPageObject object);
typedef void (*HFT_FormObject_SetForm_Proc)(HFT_PDFPageObject object, HFT_PDFFormXObject form);

/* Category 88, InlineImagesObject: 7 entries. */
#define HFT_CATEGORY_InlineImagesObject 88
enum HFT_InlineImagesObject_Indexes {
  HFT_InlineImagesObject_New_Index = 0,
  HFT_InlineImagesObject_Destroy_Index = 1,
  HFT_InlineImagesObject_Transform_Index = 2,
  HFT_InlineImagesObject_CountMatrices_Index = 3,
  HFT_InlineImagesObject_GetMatrix_Index = 4,
  HFT_InlineImagesObject_GetImage_Index = 5,
  HFT_InlineImagesObject_SetImage_Index = 6,
  HFT_InlineImagesObject_Count = 7
};
typedef HFT_PDFPageObject (*HFT_InlineImagesObject_New_Proc)(void);
typedef void (*HFT_InlineImagesObject_Destroy_Proc)(HFT_PDFPageObject object);
typedef void (*HFT_InlineImagesObject_Transform_Proc)(HFT_PDFPageObject object, HFT_Matrix matrix);
typedef int32_t (*HFT_InlineImagesObject_CountMatrices_Proc)(HFT_PDFPageObject object);
typedef HFT_Matrix (*HFT_InlineImagesObject_GetMatrix_Proc)(HFT_PDFPageObject object, int32_t index);
typedef HFT_PDFImage (*HFT_InlineImagesObject_GetImage_Proc)(HFT_PDFPageObject object);
typedef void (*HFT_InlineImagesObject_SetImage_Proc)(HFT_PDFPageObject object, HFT_PDFImage image);

/* Category 89, ContentMarkItem: 7 entries. */
#define HFT_CATEGORY_ContentMarkItem 89
enum HFT_ContentMarkItem_Indexes {
  HFT_ContentMarkItem_New_Index = 0,
  HFT_ContentMarkItem_Destroy_Index = 1,
  HFT_ContentMarkItem_GetName_Index = 2,
  HFT_ContentMarkItem_GetParamType_Index = 3,
  HFT_ContentMarkItem_GetParam_Index = 4,
  HFT_ContentMarkItem_SetName_Index = 5,
  HFT_ContentMarkItem_SetParam_Index = 6,
  HFT_ContentMarkItem_Count = 7
};
typedef HFT_PDFContentMarkItem (*HFT_ContentMarkItem_New_Proc)(void);
typedef void (*HFT_ContentMarkItem_Destroy_Proc)(HFT_PDFContentMarkItem item);
typedef const char* (*HFT_ContentMarkItem_GetName_Proc)(HFT_PDFContentMarkItem item);
typedef int32_t (*HFT_ContentMarkItem_GetParamType_Proc)(HFT_PDFContentMarkItem item);
typedef HFT_PDFDictionary (*HFT_ContentMarkItem_GetParam_Proc)(HFT_PDFContentMarkItem item);
typedef void (*HFT_ContentMarkItem_SetName_Proc)(HFT_PDFContentMarkItem item, const char* name);
typedef void (*HFT_ContentMarkItem_SetParam_Proc)(HFT_PDFContentMarkItem item, int32_t type, HFT_PDFDictionary param);

/* Category 90, ContentMark: 11 entries. */
#define HFT_CATEGORY_ContentMark 90
enum HFT_ContentMark_Indexes {
  HFT_ContentMark_New_Index = 0,
  HFT_ContentMark_Destroy_Index = 1,
  HFT_ContentMark_GetMCID_Index = 2,
  HFT_ContentMark_HasMark_Index = 3,
  HFT_ContentMark_LookupMark_Index = 4,
  HFT_ContentMark_CountItems_Index = 5,
  HFT_ContentMark_GetItem_Index = 6,
  HFT_ContentMark_AddItem_Index = 7,
  HFT_ContentMark_DeleteItem_Index = 8,
  HFT_ContentMark_DeleteLastItem_Index = 9,
  HFT_ContentMark_IsNull_Index = 10,
  HFT_ContentMark_Count = 11
};
typedef HFT_PDFContentMark (*HFT_ContentMark_New_Proc)(void);
typedef void (*HFT_ContentMark_Destroy_Proc)(HFT_PDFContentMark mark);
typedef int32_t (*HFT_ContentMark_GetMCID_Proc)(HFT_PDFContentMark mark);
typedef KL_BOOL (*HFT_ContentMark_HasMark_Proc)(HFT_PDFContentMark mark, const char* name);
typedef KL_BOOL (*HFT_ContentMark_LookupMark_Proc)(HFT_PDFContentMark mark, const char* name, HFT_PDFDictionary* param);
typedef int32_t (*HFT_ContentMark_CountItems_Proc)(HFT_PDFContentMark mark);
typedef HFT_PDFContentMarkItem (*HFT_ContentMark_GetItem_Proc)(HFT_PDFContentMark mark, int32_t index);
typedef void (*HFT_ContentMark_AddItem_Proc)(HFT_PDFContentMark mark, const char* name, HFT_PDFDictionary param, KL_BOOL copy);
typedef void (*HFT_ContentMark_DeleteItem_Proc)(HFT_PDFContentMark mark, const char* name);
typedef void (*HFT_ContentMark_DeleteLastItem_Proc)(HFT_PDFContentMark mark);
typedef KL_BOOL (*HFT_ContentMark_IsNull_Proc)(HFT_PDFContentMark mark);

/* Category 91, Parser: 40 entries. */
#define HFT_CATEGORY_Parser 91
enum HFT_Parser_Indexes {
  HFT_Parser_New_Index = 0,
  HFT_Parser_Destroy_Index = 1,
  HFT_Parser_OpenFile_Index = 2,
  HFT_Parser_OpenFileW_Index = 3,
  HFT_Parser_OpenMemory_Index = 4,
  HFT_Parser_Open_Index = 5,
  HFT_Parser_Close_Index = 6,
  HFT_Parser_GetPermissions_Index = 7,
  HFT_Parser_IsOwner_Index = 8,
  HFT_Parser_SetPassword_Index = 9,
  HFT_Parser_GetPassword_Index = 10,
  HFT_Parser_GetTrailer_Index = 11,
  HFT_Parser_GetLastXrefOffset_Index = 12,
  HFT_Parser_GetDocument_Index = 13,
  HFT_Parser_CountTrailers_Index = 14,
  HFT_Parser_GetTrailerAt_Index = 15,
  HFT_Parser_GetRootObjNum_Index = 16,
  HFT_Parser_GetInfoObjNum_Index = 17,
  HFT_Parser_GetIDArray_Index = 18,
  HFT_Parser_GetEncryptDict_Index = 19,
  HFT_Parser_ParseIndirectObject_Index = 20,
  HFT_Parser_GetLastObjNum_Index = 21,
  HFT_Parser_IsFormStream_Index = 22,
  HFT_Parser_RefreshStreamOffset_Index = 23,
  HFT_Parser_FreeEntry_Index = 24,
  HFT_Parser_GetRevisionEnds_Index = 25,
  HFT_Parser_GetObjectOffset_Index = 26,
  HFT_Parser_GetObjectSize_Index = 27,
  HFT_Parser_GetObjectGeneration_Index = 28,
  HFT_Parser_GetIndirectBinary_Index = 29,
  HFT_Parser_GetStreamInfo_Index = 30,
  HFT_Parser_ParseObjectsInRange_Index = 31,
  HFT_Parser_GetSyntaxValue_Index = 32,
  HFT_Parser_SetSyntaxValue_Index = 33,
  HFT_Parser_GetFileReader_Index = 34,
  HFT_Parser_GetFileVersion_Index = 35,
  HFT_Parser_IsXrefStream_Index = 36,
  HFT_Parser_ParseIndirectObjectAt_Index = 37,
  HFT_Parser_OpenLinearized_Index = 38,
  HFT_Parser_GetFirstPageNum_Index = 39,
  HFT_Parser_Count = 40
};
typedef HFT_PDFParser (*HFT_Parser_New_Proc)(void);
typedef void (*HFT_Parser_Destroy_Proc)(HFT_PDFParser parser);
typedef int32_t (*HFT_Parser_OpenFile_Proc)(HFT_PDFParser parser, const char* path, HFT_PDFDocument document);
typedef int32_t (*HFT_Parser_OpenFileW_Proc)(HFT_PDFParser parser, const char16_t* path, HFT_PDFDocument document);
typedef int32_t (*HFT_Parser_OpenMemory_Proc)(HFT_PDFParser parser, const void* data, int32_t size, HFT_PDFDocument document);
typedef int32_t (*HFT_Parser_Open_Proc)(HFT_PDFParser parser, HFT_FileRead reader, HFT_PDFDocument document, KL_BOOL takeOver);
typedef void (*HFT_Parser_Close_Proc)(HFT_PDFParser parser, KL_BOOL keepDocument);
typedef uint32_t (*HFT_Parser_GetPermissions_Proc)(HFT_PDFParser parser);
typedef KL_BOOL (*HFT_Parser_IsOwner_Proc)(HFT_PDFParser parser);
typedef void (*HFT_Parser_SetPassword_Proc)(HFT_PDFParser parser, const char* password);
typedef void (*HFT_Parser_GetPassword_Proc)(HFT_PDFParser parser, HFT_ByteString* password);
typedef HFT_PDFDictionary (*HFT_Parser_GetTrailer_Proc)(HFT_PDFParser parser);
typedef int32_t (*HFT_Parser_GetLastXrefOffset_Proc)(HFT_PDFParser parser);
typedef HFT_PDFDocument (*HFT_Parser_GetDocument_Proc)(HFT_PDFParser parser);
typedef int32_t (*HFT_Parser_CountTrailers_Proc)(HFT_PDFParser parser);
typedef HFT_PDFDictionary (*HFT_Parser_GetTrailerAt_Proc)(HFT_PDFParser parser, int32_t index);
typedef int32_t (*HFT_Parser_GetRootObjNum_Proc)(HFT_PDFParser parser);
typedef int32_t (*HFT_Parser_GetInfoObjNum_Proc)(HFT_PDFParser parser);
typedef HFT_PDFArray (*HFT_Parser_GetIDArray_Proc)(HFT_PDFParser parser);
typedef HFT_PDFDictionary (*HFT_Parser_GetEncryptDict_Proc)(HFT_PDFParser parser);
typedef HFT_PDFObject (*HFT_Parser_ParseIndirectObject_Proc)(HFT_PDFParser parser, HFT_PDFDocument document, int32_t objNum, const HFT_PDFParseContext* context);
typedef int32_t (*HFT_Parser_GetLastObjNum_Proc)(HFT_PDFParser parser);
typedef KL_BOOL (*HFT_Parser_IsFormStream_Proc)(HFT_PDFParser parser, int32_t objNum, KL_BOOL* isForm);
typedef int32_t (*HFT_Parser_RefreshStreamOffset_Proc)(HFT_PDFParser parser, HFT_PDFStream stream);
typedef void (*HFT_Parser_FreeEntry_Proc)(HFT_PDFParser parser, int32_t objNum);
typedef void (*HFT_Parser_GetRevisionEnds_Proc)(HFT_PDFParser parser, HFT_DWordArray* offsets);
typedef int32_t (*HFT_Parser_GetObjectOffset_Proc)(HFT_PDFParser parser, int32_t objNum);
typedef int32_t (*HFT_Parser_GetObjectSize_Proc)(HFT_PDFParser parser, int32_t objNum);
typedef int32_t (*HFT_Parser_GetObjectGeneration_Proc)(HFT_PDFParser parser, int32_t objNum);
typedef void (*HFT_Parser_GetIndirectBinary_Proc)(HFT_PDFParser parser, int32_t objNum, HFT_BinaryBuf buffer);
typedef KL_BOOL (*HFT_Parser_GetStreamInfo_Proc)(HFT_PDFParser parser, int32_t objNum, int32_t* dictStart, int32_t* dictEnd, int32_t* dataStart, int32_t* dataEnd);
typedef int32_t (*HFT_Parser_ParseObjectsInRange_Proc)(HFT_PDFParser parser, HFT_PDFDocument document, HFT_DWordArray* objNums, int32_t offset, int32_t length, const HFT_PDFParseContext* context);
typedef int32_t (*HFT_Parser_GetSyntaxValue_Proc)(HFT_PDFParser parser);
typedef void (*HFT_Parser_SetSyntaxValue_Proc)(HFT_PDFParser parser, int32_t value);
typedef HFT_FileRead (*HFT_Parser_GetFileReader_Proc)(HFT_PDFParser parser);
typedef int32_t (*HFT_Parser_GetFileVersion_Proc)(HFT_PDFParser parser);
typedef KL_BOOL (*HFT_Parser_IsXrefStream_Proc)(HFT_PDFParser parser);
typedef HFT_PDFObject (*HFT_Parser_ParseIndirectObjectAt_Proc)(HFT_PDFParser parser, HFT_PDFDocument document, int32_t offset, int32_t objNum, const HFT_PDFParseContext* context);
typedef int32_t (*HFT_Parser_OpenLinearized_Proc)(HFT_PDFParser parser, HFT_FileRead reader, HFT_PDFDocument document);
typedef int32_t (*HFT_Parser_GetFirstPageNum_Proc)(HFT_PDFParser parser);

/* Category 92, RenderOptions: 16 entries. */
#define HFT_CATEGORY_RenderOptions 92
enum HFT_RenderOptions_Indexes {
  HFT_RenderOptions_New_Index = 0,
  HFT_RenderOptions_Destroy_Index = 1,
  HFT_RenderOptions_GetColorMode_Index = 2,
  HFT_RenderOptions_SetColorMode_Index = 3,
  HFT_RenderOptions_GetBackColor_Index = 4,
  HFT_RenderOptions_SetBackColor_Index = 5,
  HFT_RenderOptions_GetForeColor_Index = 6,
  HFT_RenderOptions_SetForeColor_Index = 7,
  HFT_RenderOptions_GetFlags_Index = 8,
  HFT_RenderOptions_SetFlags_Index = 9,
  HFT_RenderOptions_GetSetting_Index = 10,
  HFT_RenderOptions_SetSetting_Index = 11,
  HFT_RenderOptions_SetOCContext_Index = 12,
  HFT_RenderOptions_TranslateColor_Index = 13,
  HFT_RenderOptions_NewOCContext_Index = 14,
  HFT_RenderOptions_DestroyOCContext_Index = 15,
  HFT_RenderOptions_Count = 16
};
typedef HFT_RenderOptions (*HFT_RenderOptions_New_Proc)(void);
typedef void (*HFT_RenderOptions_Destroy_Proc)(HFT_RenderOptions options);
typedef int32_t (*HFT_RenderOptions_GetColorMode_Proc)(HFT_RenderOptions options);
typedef void (*HFT_RenderOptions_SetColorMode_Proc)(HFT_RenderOptions options, int32_t mode);
typedef uint32_t (*HFT_RenderOptions_GetBackColor_Proc)(HFT_RenderOptions options);
typedef void (*HFT_RenderOptions_SetBackColor_Proc)(HFT_RenderOptions options, uint32_t color);
typedef uint32_t (*HFT_RenderOptions_GetForeColor_Proc)(HFT_RenderOptions options);
typedef void (*HFT_RenderOptions_SetForeColor_Proc)(HFT_RenderOptions options, uint32_t color);
typedef uint32_t (*HFT_RenderOptions_GetFlags_Proc)(HFT_RenderOptions options);
typedef void (*HFT_RenderOptions_SetFlags_Proc)(HFT_RenderOptions options, uint32_t flags);
typedef int32_t (*HFT_RenderOptions_GetSetting_Proc)(HFT_RenderOptions options);
typedef void (*HFT_RenderOptions_SetSetting_Proc)(HFT_RenderOptions options, int32_t value);
typedef void (*HFT_RenderOptions_SetOCContext_Proc)(HFT_RenderOptions options, HFT_OCContext context);
typedef uint32_t (*HFT_RenderOptions_TranslateColor_Proc)(HFT_RenderOptions options, uint32_t argb);
typedef HFT_OCContext (*HFT_RenderOptions_NewOCContext_Proc)(const HFT_OCContextRecord* record);
typedef void (*HFT_RenderOptions_DestroyOCContext_Proc)(HFT_OCContext context);

/* Category 93, RenderContext: 15 entries. */
#define HFT_CATEGORY_RenderContext 93
enum HFT_RenderContext_Indexes {
  HFT_RenderContext_NewForPage_Index = 0,
  HFT_RenderContext_NewForDocument_Index = 1,
  HFT_RenderContext_Destroy_Index = 2,
  HFT_RenderContext_DrawContentString_Index = 3,
  HFT_RenderContext_AddPage_Index = 4,
  HFT_RenderContext_AddForm_Index = 5,
  HFT_RenderContext_SetBackground_Index = 6,
  HFT_RenderContext_NewBackgroundPainter_Index = 7,
  HFT_RenderContext_DestroyBackgroundPainter_Index = 8,
  HFT_RenderContext_Render_Index = 9,
  HFT_RenderContext_RenderLayer_Index = 10,
  HFT_RenderContext_RenderLayerEx_Index = 11,
  HFT_RenderContext_RenderQuick_Index = 12,
  HFT_RenderContext_RenderObjectToBitmap_Index = 13,
  HFT_RenderContext_GetRenderCache_Index = 14,
  HFT_RenderContext_Count = 15
};
typedef HFT_RenderContext (*HFT_RenderContext_NewForPage_Proc)(HFT_PDFPage page, int32_t flag);
typedef HFT_RenderContext (*HFT_RenderContext_NewForDocument_Proc)(HFT_PDFDocument document, HFT_PDFPageRenderCache cache, HFT_PDFDictionary pageResources, int32_t flag);
typedef void (*HFT_RenderContext_Destroy_Proc)(HFT_RenderContext context);
typedef void (*HFT_RenderContext_DrawContentString_Proc)(HFT_RenderContext context, HFT_RenderDevice* device, const char* content, int32_t length, HFT_Matrix matrix);
typedef HFT_RenderLayer (*HFT_RenderContext_AddPage_Proc)(HFT_RenderContext context, HFT_PDFPage list, HFT_Matrix matrix);
typedef HFT_RenderLayer (*HFT_RenderContext_AddForm_Proc)(HFT_RenderContext context, HFT_PDFFormXObject list, HFT_Matrix matrix);
typedef void (*HFT_RenderContext_SetBackground_Proc)(HFT_RenderContext context, HFT_BackgroundPainter painter);
typedef HFT_BackgroundPainter (*HFT_RenderContext_NewBackgroundPainter_Proc)(const HFT_BackgroundPainterRecord* record);
typedef void (*HFT_RenderContext_DestroyBackgroundPainter_Proc)(HFT_BackgroundPainter painter);
typedef int32_t (*HFT_RenderContext_Render_Proc)(HFT_RenderContext context, HFT_RenderDevice device, HFT_RenderOptions options, const HFT_Matrix* matrix);
typedef int32_t (*HFT_RenderContext_RenderLayer_Proc)(HFT_RenderContext context, HFT_RenderDevice* device, HFT_PDFPage list, const HFT_Matrix* matrix, HFT_RenderOptions options);
typedef int32_t (*HFT_RenderContext_RenderLayerEx_Proc)(HFT_RenderContext context, HFT_RenderDevice* device, HFT_PDFPage list, const HFT_Matrix* matrix, HFT_RenderOptions options);
typedef void (*HFT_RenderContext_RenderQuick_Proc)(HFT_RenderContext context, HFT_RenderDevice* device);
typedef void (*HFT_RenderContext_RenderObjectToBitmap_Proc)(HFT_RenderContext context, HFT_Bitmap* bitmap, HFT_PDFPageObject object, HFT_RenderOptions options, const HFT_Matrix* matrix);
typedef HFT_PDFPageRenderCache (*HFT_RenderContext_GetRenderCache_Proc)(HFT_RenderContext context);

/* Category 94, ProgressiveRenderer: 6 entries. */
#define HFT_CATEGORY_ProgressiveRenderer 94
enum HFT_ProgressiveRenderer_Indexes {
  HFT_ProgressiveRenderer_New_Index = 0,
  HFT_ProgressiveRenderer_Destroy_Index = 1,
  HFT_ProgressiveRenderer_Start_Index = 2,
  HFT_ProgressiveRenderer_Continue_Index = 3,
  HFT_ProgressiveRenderer_EstimateProgress_Index = 4,
  HFT_ProgressiveRenderer_Clear_Index = 5,
  HFT_ProgressiveRenderer_Count = 6
};
typedef HFT_ProgressiveRenderer (*HFT_ProgressiveRenderer_New_Proc)(void);
typedef void (*HFT_ProgressiveRenderer_Destroy_Proc)(HFT_ProgressiveRenderer renderer);
typedef void (*HFT_ProgressiveRenderer_Start_Proc)(HFT_ProgressiveRenderer renderer, HFT_RenderContext context, HFT_RenderDevice* device, HFT_RenderOptions options, HFT_PauseHandler pause);
typedef void (*HFT_ProgressiveRenderer_Continue_Proc)(HFT_ProgressiveRenderer renderer, HFT_PauseHandler pause);
typedef int32_t (*HFT_ProgressiveRenderer_EstimateProgress_Proc)(HFT_ProgressiveRenderer renderer);
typedef void (*HFT_ProgressiveRenderer_Clear_Proc)(HFT_ProgressiveRenderer renderer);

/* Category 95, RenderDevice: 30 entries. */
#define HFT_CATEGORY_RenderDevice 95
enum HFT_RenderDevice_Indexes {
  HFT_RenderDevice_New_Index = 0,
  HFT_RenderDevice_Destroy_Index = 1,
  HFT_RenderDevice_StartRendering_Index = 2,
  HFT_RenderDevice_EndRendering_Index = 3,
  HFT_RenderDevice_SaveState_Index = 4,
  HFT_RenderDevice_RestoreState_Index = 5,
  HFT_RenderDevice_GetWidth_Index = 6,
  HFT_RenderDevice_GetHeight_Index = 7,
  HFT_RenderDevice_GetBPP_Index = 8,
  HFT_RenderDevice_GetRenderCaps_Index = 9,
  HFT_RenderDevice_GetDeviceCaps_Index = 10,
  HFT_RenderDevice_GetBitmap_Index = 11,
  HFT_RenderDevice_SetBitmap_Index = 12,
  HFT_RenderDevice_SetPixel_Index = 13,
  HFT_RenderDevice_SetClipRect_Index = 14,
  HFT_RenderDevice_CreateCompatibleBitmap_Index = 15,
  HFT_RenderDevice_FillRect_Index = 16,
  HFT_RenderDevice_DrawCosmeticLine_Index = 17,
  HFT_RenderDevice_GetDIBits_Index = 18,
  HFT_RenderDevice_SetDIBits_Index = 19,
  HFT_RenderDevice_StretchDIBits_Index = 20,
  HFT_RenderDevice_SetBitMask_Index = 21,
  HFT_RenderDevice_StretchBitMask_Index = 22,
  HFT_RenderDevice_Reserved23_Index = 23,
  HFT_RenderDevice_DrawTextInBox_Index = 24,
  HFT_RenderDevice_DrawTextString_Index = 25,
  HFT_RenderDevice_DrawTextPath_Index = 26,
  HFT_RenderDevice_DrawNormalText_Index = 27,
  HFT_RenderDevice_Reserved28_Index = 28,
  HFT_RenderDevice_DrawPath_Index = 29,
  HFT_RenderDevice_Count = 30
};
typedef HFT_RenderDevice (*HFT_RenderDevice_New_Proc)(void);
typedef void (*HFT_RenderDevice_Destroy_Proc)(HFT_RenderDevice device);
typedef int32_t (*HFT_RenderDevice_StartRendering_Proc)(HFT_RenderDevice device);
typedef int32_t (*HFT_RenderDevice_EndRendering_Proc)(HFT_RenderDevice device);
typedef int32_t (*HFT_RenderDevice_SaveState_Proc)(HFT_RenderDevice device);
typedef int32_t (*HFT_RenderDevice_RestoreState_Proc)(HFT_RenderDevice device, KL_BOOL keep);
typedef int32_t (*HFT_RenderDevice_GetWidth_Proc)(HFT_RenderDevice device);
typedef int32_t (*HFT_RenderDevice_GetHeight_Proc)(HFT_RenderDevice device);
typedef int32_t (*HFT_RenderDevice_GetBPP_Proc)(HFT_RenderDevice device);
typedef int32_t (*HFT_RenderDevice_GetRenderCaps_Proc)(HFT_RenderDevice device);
typedef int32_t (*HFT_RenderDevice_GetDeviceCaps_Proc)(HFT_RenderDevice device, int32_t id);
typedef HFT_Bitmap (*HFT_RenderDevice_GetBitmap_Proc)(HFT_RenderDevice device);
typedef void (*HFT_RenderDevice_SetBitmap_Proc)(HFT_RenderDevice device, HFT_Bitmap bitmap);
typedef KL_BOOL (*HFT_RenderDevice_SetPixel_Proc)(HFT_RenderDevice device, int32_t x, int32_t y, uint32_t argb);
typedef KL_BOOL (*HFT_RenderDevice_SetClipRect_Proc)(HFT_RenderDevice device, int32_t left, int32_t top, int32_t right, int32_t bottom);
typedef KL_BOOL (*HFT_RenderDevice_CreateCompatibleBitmap_Proc)(HFT_RenderDevice device, HFT_Bitmap* bitmap, int32_t width, int32_t height);
typedef KL_BOOL (*HFT_RenderDevice_FillRect_Proc)(HFT_RenderDevice device, const HFT_IntRect* rect, uint32_t argb);
typedef KL_BOOL (*HFT_RenderDevice_DrawCosmeticLine_Proc)(HFT_RenderDevice device, float x1, float y1, float x2, float y2, uint32_t argb);
typedef KL_BOOL (*HFT_RenderDevice_GetDIBits_Proc)(HFT_RenderDevice device, HFT_Bitmap bitmap, int32_t left, int32_t top);
typedef KL_BOOL (*HFT_RenderDevice_SetDIBits_Proc)(HFT_RenderDevice device, HFT_Bitmap bitmap, int32_t left, int32_t top, int32_t blendType);
typedef KL_BOOL (*HFT_RenderDevice_StretchDIBits_Proc)(HFT_RenderDevice device, HFT_Bitmap bitmap, int32_t left, int32_t top, int32_t width, int32_t height, uint32_t flags);
typedef KL_BOOL (*HFT_RenderDevice_SetBitMask_Proc)(HFT_RenderDevice device, HFT_Bitmap mask, int32_t left, int32_t top, uint32_t argb);
typedef KL_BOOL (*HFT_RenderDevice_StretchBitMask_Proc)(HFT_RenderDevice device, HFT_Bitmap mask, int32_t left, int32_t top, int32_t width, int32_t height, uint32_t argb, uint32_t flags);
typedef int32_t (*HFT_RenderDevice_Reserved23_Proc)(void);
typedef void (*HFT_RenderDevice_DrawTextInBox_Proc)(HFT_RenderDevice device, int32_t x, int32_t y, HFT_PDFFont font, int32_t height, const char* text, uint32_t argb);
typedef void (*HFT_RenderDevice_DrawTextString_Proc)(HFT_RenderDevice device, float x, float y, HFT_PDFFont font, float size, HFT_Matrix matrix, const char* text, uint32_t fillArgb, uint32_t strokeArgb, HFT_PDFGraphState* graphState, HFT_RenderOptions options);
typedef KL_BOOL (*HFT_RenderDevice_DrawTextPath_Proc)(HFT_RenderDevice device, int32_t count, const uint32_t* codes, const float* positions, HFT_PDFFont font, float size, HFT_Matrix textMatrix, HFT_Matrix userMatrix, HFT_PDFGraphState* graphState, uint32_t fillArgb, uint32_t strokeArgb, HFT_PDFPath* path);
typedef KL_BOOL (*HFT_RenderDevice_DrawNormalText_Proc)(HFT_RenderDevice device, int32_t count, const uint32_t* codes, const float* positions, HFT_PDFFont font, float size, HFT_Matrix matrix, uint32_t fillArgb, HFT_RenderOptions options);
typedef int32_t (*HFT_RenderDevice_Reserved28_Proc)(void);
typedef KL_BOOL (*HFT_RenderDevice_DrawPath_Proc)(HFT_RenderDevice device, HFT_PDFPath* path, HFT_Matrix matrix, HFT_PDFGraphState* graphState, uint32_t fillArgb, uint32_t strokeArgb, int32_t fillMode);

/* Category 96, BitmapDevice: 4 entries. */
#define HFT_CATEGORY_BitmapDevice 96
enum HFT_BitmapDevice_Indexes {
  HFT_BitmapDevice_New_Index = 0,
  HFT_BitmapDevice_Create_Index = 1,
  HFT_BitmapDevice_Destroy_Index = 2,
  HFT_BitmapDevice_Attach_Index = 3,
  HFT_BitmapDevice_Count = 4
};
typedef HFT_RenderDevice (*HFT_BitmapDevice_New_Proc)(void);
typedef KL_BOOL (*HFT_BitmapDevice_Create_Proc)(HFT_RenderDevice device, int32_t width, int32_t height, int32_t format, int32_t ditherBits);
typedef void (*HFT_BitmapDevice_Destroy_Proc)(HFT_RenderDevice device);
typedef KL_BOOL (*HFT_BitmapDevice_Attach_Proc)(HFT_RenderDevice device, HFT_Bitmap bitmap, int32_t ditherBits);

/* Category 97, WindowsDevice: 2 entries. */
#define HFT_CATEGORY_WindowsDevice 97
enum HFT_WindowsDevice_Indexes {
  HFT_WindowsDevice_New_Index = 0,
  HFT_WindowsDevice_Destroy_Index = 1,
  HFT_WindowsDevice_Count = 2
};
typedef HFT_RenderDevice (*HFT_WindowsDevice_New_Proc)(HFT_HDC dc);
typedef void (*HFT_WindowsDevice_Destroy_Proc)(HFT_RenderDevice device);

/* Category 98, PageRenderCache: 7 entries. */
#define HFT_CATEGORY_PageRenderCache 98
enum HFT_PageRenderCache_Indexes {
  HFT_PageRenderCache_New_Index = 0,
  HFT_PageRenderCache_Destroy_Index = 1,
  HFT_PageRenderCache_Clear_Index = 2,
  HFT_PageRenderCache_ClearImageData_Index = 3,
  HFT_PageRenderCache_Reserved4_Index = 4,
  HFT_PageRenderCache_GetCachedBitmap_Index = 5,
  HFT_PageRenderCache_ResetBitmap_Index = 6,
  HFT_PageRenderCache_Count = 7
};
typedef HFT_PDFPageRenderCache (*HFT_PageRenderCache_New_Proc)(HFT_PDFPage page);
typedef void (*HFT_PageRenderCache_Destroy_Proc)(HFT_PDFPageRenderCache cache);
typedef void (*HFT_PageRenderCache_Clear_Proc)(HFT_PDFPageRenderCache cache);
typedef void (*HFT_PageRenderCache_ClearImageData_Proc)(HFT_PDFPageRenderCache cache);
typedef int32_t (*HFT_PageRenderCache_Reserved4_Proc)(void);
typedef KL_BOOL (*HFT_PageRenderCache_GetCachedBitmap_Proc)(HFT_PDFPageRenderCache cache, HFT_PDFStream stream, HFT_Bitmap* bitmap, HFT_Bitmap* mask, int32_t flags);
typedef void (*HFT_PageRenderCache_ResetBitmap_Proc)(HFT_PDFPageRenderCache cache, HFT_PDFStream stream, HFT_Bitmap bitmap);

/* Category 99, Font: 40 entries. */
#define HFT_CATEGORY_Font 99
enum HFT_Font_Indexes {
  HFT_Font_Load_Index = 0,
  HFT_Font_Destroy_Index = 1,
  HFT_Font_GetStandardFont_Index = 2,
  HFT_Font_GetFontType_Index = 3,
  HFT_Font_GetFontTypeName_Index = 4,
  HFT_Font_GetBaseFont_Index = 5,
  HFT_Font_GetSubstFont_Index = 6,
  HFT_Font_GetFlags_Index = 7,
  HFT_Font_AsType1Font_Index = 8,
  HFT_Font_AsTrueTypeFont_Index = 9,
  HFT_Font_AsCIDFont_Index = 10,
  HFT_Font_AsType3Font_Index = 11,
  HFT_Font_IsEmbedded_Index = 12,
  HFT_Font_IsUnicodeCompatible_Index = 13,
  HFT_Font_GetFontFile_Index = 14,
  HFT_Font_GetFontDict_Index = 15,
  HFT_Font_IsStandardFont_Index = 16,
  HFT_Font_GetFace_Index = 17,
  HFT_Font_GetNextChar_Index = 18,
  HFT_Font_CountChars_Index = 19,
  HFT_Font_AppendChar_Index = 20,
  HFT_Font_GetCharSize_Index = 21,
  HFT_Font_GlyphFromCharCode_Index = 22,
  HFT_Font_UnicodeFromCharCode_Index = 23,
  HFT_Font_CharCodeFromUnicode_Index = 24,
  HFT_Font_HasGlyph_Index = 25,
  HFT_Font_GetCharMap_Index = 26,
  HFT_Font_EncodeString_Index = 27,
  HFT_Font_DecodeString_Index = 28,
  HFT_Font_Reserved29_Index = 29,
  HFT_Font_GetFontBBox_Index = 30,
  HFT_Font_GetAscent_Index = 31,
  HFT_Font_GetDescent_Index = 32,
  HFT_Font_GetItalicAngle_Index = 33,
  HFT_Font_MeasureString_Index = 34,
  HFT_Font_GetCharWidth_Index = 35,
  HFT_Font_GetCharTypeWidth_Index = 36,
  HFT_Font_GetCharBBox_Index = 37,
  HFT_Font_GetDocument_Index = 38,
  HFT_Font_GetGlyphPath_Index = 39,
  HFT_Font_Count = 40
};
typedef HFT_PDFFont (*HFT_Font_Load_Proc)(HFT_PDFDocument document, HFT_PDFDictionary fontDict);
typedef void (*HFT_Font_Destroy_Proc)(HFT_PDFFont font);
typedef HFT_PDFFont (*HFT_Font_GetStandardFont_Proc)(const char* name);
typedef int32_t (*HFT_Font_GetFontType_Proc)(HFT_PDFFont font);
typedef void (*HFT_Font_GetFontTypeName_Proc)(HFT_PDFFont font, HFT_ByteString* name);
typedef void (*HFT_Font_GetBaseFont_Proc)(HFT_PDFFont font, HFT_ByteString* name);
typedef HFT_SubstFont (*HFT_Font_GetSubstFont_Proc)(HFT_PDFFont font);
typedef int32_t (*HFT_Font_GetFlags_Proc)(HFT_PDFFont font);
typedef HFT_PDFFont (*HFT_Font_AsType1Font_Proc)(HFT_PDFFont font);
typedef HFT_PDFFont (*HFT_Font_AsTrueTypeFont_Proc)(HFT_PDFFont font);
typedef HFT_PDFFont (*HFT_Font_AsCIDFont_Proc)(HFT_PDFFont font);
typedef HFT_PDFFont (*HFT_Font_AsType3Font_Proc)(HFT_PDFFont font);
typedef KL_BOOL (*HFT_Font_IsEmbedded_Proc)(HFT_PDFFont font);
typedef KL_BOOL (*HFT_Font_IsUnicodeCompatible_Proc)(HFT_PDFFont font);
typedef HFT_PDFStream (*HFT_Font_GetFontFile_Proc)(HFT_PDFFont font);
typedef HFT_PDFDictionary (*HFT_Font_GetFontDict_Proc)(HFT_PDFFont font);
typedef KL_BOOL (*HFT_Font_IsStandardFont_Proc)(HFT_PDFFont font);
typedef HFT_FontFace (*HFT_Font_GetFace_Proc)(HFT_PDFFont font);
typedef int32_t (*HFT_Font_GetNextChar_Proc)(HFT_PDFFont font, HFT_ByteString string, int32_t* position);
typedef int32_t (*HFT_Font_CountChars_Proc)(HFT_PDFFont font, const char* string, int32_t length);
typedef int32_t (*HFT_Font_AppendChar_Proc)(HFT_PDFFont font, char* buffer, int32_t code);
typedef int32_t (*HFT_Font_GetCharSize_Proc)(HFT_PDFFont font, int32_t code);
typedef int32_t (*HFT_Font_GlyphFromCharCode_Proc)(HFT_PDFFont font, int32_t code);
typedef void (*HFT_Font_UnicodeFromCharCode_Proc)(HFT_PDFFont font, int32_t code, HFT_WideString* text);
typedef int32_t (*HFT_Font_CharCodeFromUnicode_Proc)(HFT_PDFFont font, char16_t unicode);
typedef KL_BOOL (*HFT_Font_HasGlyph_Proc)(HFT_PDFFont font, int32_t code);
typedef HFT_CharMap (*HFT_Font_GetCharMap_Proc)(HFT_PDFFont font);
typedef void (*HFT_Font_EncodeString_Proc)(HFT_PDFFont font, const char16_t* text, HFT_ByteString* out);
typedef void (*HFT_Font_DecodeString_Proc)(HFT_PDFFont font, const char* text, HFT_WideString* out);
typedef int32_t (*HFT_Font_Reserved29_Proc)(void);
typedef HFT_IntRect (*HFT_Font_GetFontBBox_Proc)(HFT_PDFFont font);
typedef int32_t (*HFT_Font_GetAscent_Proc)(HFT_PDFFont font);
typedef int32_t (*HFT_Font_GetDescent_Proc)(HFT_PDFFont font);
typedef int32_t (*HFT_Font_GetItalicAngle_Proc)(HFT_PDFFont font);
typedef int32_t (*HFT_Font_MeasureString_Proc)(HFT_PDFFont font, const char* string, int32_t length);
typedef int32_t (*HFT_Font_GetCharWidth_Proc)(HFT_PDFFont font, int32_t code);
typedef int32_t (*HFT_Font_GetCharTypeWidth_Proc)(HFT_PDFFont font, int32_t code);
typedef HFT_IntRect (*HFT_Font_GetCharBBox_Proc)(HFT_PDFFont font, int32_t code);
typedef HFT_PDFDocument (*HFT_Font_GetDocument_Proc)(HFT_PDFFont font);
typedef HFT_PDFPath (*HFT_Font_GetGlyphPath_Proc)(HFT_PDFFont font, int32_t code, int32_t destWidth);

/* Category 100, FontEncoding: 9 entries. */
#define HFT_CATEGORY_FontEncoding 100
enum HFT_FontEncoding_Indexes {
  HFT_FontEncoding_New_Index = 0,
  HFT_FontEncoding_NewPredefined_Index = 1,
  HFT_FontEncoding_Destroy_Index = 2,
  HFT_FontEncoding_Reserved3_Index = 3,
  HFT_FontEncoding_IsSame_Index = 4,
  HFT_FontEncoding_GetUnicode_Index = 5,
  HFT_FontEncoding_GetCharCode_Index = 6,
  HFT_FontEncoding_SetUnicode_Index = 7,
  HFT_FontEncoding_CreateObject_Index = 8,
  HFT_FontEncoding_Count = 9
};
typedef uint16_t* (*HFT_FontEncoding_New_Proc)(void);
typedef uint16_t* (*HFT_FontEncoding_NewPredefined_Proc)(int32_t number);
typedef void (*HFT_FontEncoding_Destroy_Proc)(uint16_t* table);
typedef void (*HFT_FontEncoding_Reserved3_Proc)(void);
typedef KL_BOOL (*HFT_FontEncoding_IsSame_Proc)(const uint16_t* table, const uint16_t* other);
typedef int32_t (*HFT_FontEncoding_GetUnicode_Proc)(const uint16_t* table, int32_t code);
typedef int32_t (*HFT_FontEncoding_GetCharCode_Proc)(const uint16_t* table, int32_t unicode);
typedef void (*HFT_FontEncoding_SetUnicode_Proc)(uint16_t* table, int32_t code, int32_t unicode);
typedef HFT_PDFObject (*HFT_FontEncoding_CreateObject_Proc)(const uint16_t* table);

/* Category 101, Type1Font: 8 entries. */
#define HFT_CATEGORY_Type1Font 101
enum HFT_Type1Font_Indexes {
  HFT_Type1Font_New_Index = 0,
  HFT_Type1Font_Destroy_Index = 1,
  HFT_Type1Font_GetEncodingTable_Index = 2,
  HFT_Type1Font_GetCharWidth_Index = 3,
  HFT_Type1Font_GetCharBBox_Index = 4,
  HFT_Type1Font_GlyphFromCharCode_Index = 5,
  HFT_Type1Font_IsUnicodeCompatible_Index = 6,
  HFT_Type1Font_GetStandardFontIndex_Index = 7,
  HFT_Type1Font_Count = 8
};
typedef HFT_PDFFont (*HFT_Type1Font_New_Proc)(void);
typedef void (*HFT_Type1Font_Destroy_Proc)(HFT_PDFFont font);
typedef uint16_t* (*HFT_Type1Font_GetEncodingTable_Proc)(HFT_PDFFont font);
typedef int32_t (*HFT_Type1Font_GetCharWidth_Proc)(HFT_PDFFont font, int32_t code);
typedef HFT_IntRect (*HFT_Type1Font_GetCharBBox_Proc)(HFT_PDFFont font, int32_t code);
typedef int32_t (*HFT_Type1Font_GlyphFromCharCode_Proc)(HFT_PDFFont font, int32_t code);
typedef KL_BOOL (*HFT_Type1Font_IsUnicodeCompatible_Proc)(HFT_PDFFont font);
typedef int32_t (*HFT_Type1Font_GetStandardFontIndex_Proc)(HFT_PDFFont font);

/* Category 102, TrueTypeFont: 7 entries. */
#define HFT_CATEGORY_TrueTypeFont 102
enum HFT_TrueTypeFont_Indexes {
  HFT_TrueTypeFont_New_Index = 0,
  HFT_TrueTypeFont_Destroy_Index = 1,
  HFT_TrueTypeFont_GetEncodingTable_Index = 2,
  HFT_TrueTypeFont_GetCharWidth_Index = 3,
  HFT_TrueTypeFont_GetCharBBox_Index = 4,
  HFT_TrueTypeFont_GlyphFromCharCode_Index = 5,
  HFT_TrueTypeFont_IsUnicodeCompatible_Index = 6,
  HFT_TrueTypeFont_Count = 7
};
typedef HFT_PDFFont (*HFT_TrueTypeFont_New_Proc)(void);
typedef void (*HFT_TrueTypeFont_Destroy_Proc)(HFT_PDFFont font);
typedef uint16_t* (*HFT_TrueTypeFont_GetEncodingTable_Proc)(HFT_PDFFont font);
typedef int32_t (*HFT_TrueTypeFont_GetCharWidth_Proc)(HFT_PDFFont font, int32_t code);
typedef HFT_IntRect (*HFT_TrueTypeFont_GetCharBBox_Proc)(HFT_PDFFont font, int32_t code);
typedef int32_t (*HFT_TrueTypeFont_GlyphFromCharCode_Proc)(HFT_PDFFont font, int32_t code);
typedef KL_BOOL (*HFT_TrueTypeFont_IsUnicodeCompatible_Proc)(HFT_PDFFont font);

/* Category 103, Type3Char: 9 entries. */
#define HFT_CATEGORY_Type3Char 103
enum HFT_Type3Char_Indexes {
  HFT_Type3Char_New_Index = 0,
  HFT_Type3Char_Destroy_Index = 1,
  HFT_Type3Char_IsColored_Index = 2,
  HFT_Type3Char_NeedsPageResources_Index = 3,
  HFT_Type3Char_GetForm_Index = 4,
  HFT_Type3Char_GetImageMatrix_Index = 5,
  HFT_Type3Char_GetBitmap_Index = 6,
  HFT_Type3Char_GetWidth_Index = 7,
  HFT_Type3Char_GetBBox_Index = 8,
  HFT_Type3Char_Count = 9
};
typedef HFT_PDFType3Char (*HFT_Type3Char_New_Proc)(void);
typedef void (*HFT_Type3Char_Destroy_Proc)(HFT_PDFType3Char character);
typedef KL_BOOL (*HFT_Type3Char_IsColored_Proc)(HFT_PDFType3Char character);
typedef KL_BOOL (*HFT_Type3Char_NeedsPageResources_Proc)(HFT_PDFType3Char character);
typedef HFT_PDFFormXObject (*HFT_Type3Char_GetForm_Proc)(HFT_PDFType3Char character);
typedef HFT_Matrix (*HFT_Type3Char_GetImageMatrix_Proc)(HFT_PDFType3Char character);
typedef HFT_Bitmap (*HFT_Type3Char_GetBitmap_Proc)(HFT_PDFType3Char character);
typedef int32_t (*HFT_Type3Char_GetWidth_Proc)(HFT_PDFType3Char character);
typedef HFT_IntRect (*HFT_Type3Char_GetBBox_Proc)(HFT_PDFType3Char character);

/* Category 104, Type3Font: 11 entries. */
#define HFT_CATEGORY_Type3Font 104
enum HFT_Type3Font_Indexes {
  HFT_Type3Font_New_Index = 0,
  HFT_Type3Font_Destroy_Index = 1,
  HFT_Type3Font_GetEncodingTable_Index = 2,
  HFT_Type3Font_GetCharWidth_Index = 3,
  HFT_Type3Font_GetCharBBox_Index = 4,
  HFT_Type3Font_GlyphFromCharCode_Index = 5,
  HFT_Type3Font_IsUnicodeCompatible_Index = 6,
  HFT_Type3Font_SetPageResources_Index = 7,
  HFT_Type3Font_LoadChar_Index = 8,
  HFT_Type3Font_GetCharTypeWidth_Index = 9,
  HFT_Type3Font_GetFontMatrix_Index = 10,
  HFT_Type3Font_Count = 11
};
typedef HFT_PDFFont (*HFT_Type3Font_New_Proc)(void);
typedef void (*HFT_Type3Font_Destroy_Proc)(HFT_PDFFont font);
typedef uint16_t* (*HFT_Type3Font_GetEncodingTable_Proc)(HFT_PDFFont font);
typedef int32_t (*HFT_Type3Font_GetCharWidth_Proc)(HFT_PDFFont font, int32_t code);
typedef HFT_IntRect (*HFT_Type3Font_GetCharBBox_Proc)(HFT_PDFFont font, int32_t code);
typedef int32_t (*HFT_Type3Font_GlyphFromCharCode_Proc)(HFT_PDFFont font, int32_t code);
typedef KL_BOOL (*HFT_Type3Font_IsUnicodeCompatible_Proc)(HFT_PDFFont font);
typedef void (*HFT_Type3Font_SetPageResources_Proc)(HFT_PDFFont font, HFT_PDFDictionary resources);
typedef HFT_PDFType3Char (*HFT_Type3Font_LoadChar_Proc)(HFT_PDFFont font, int32_t code);
typedef int32_t (*HFT_Type3Font_GetCharTypeWidth_Proc)(HFT_PDFFont font, int32_t code);
typedef HFT_Matrix (*HFT_Type3Font_GetFontMatrix_Proc)(HFT_PDFFont font);

/* Category 105, CIDFont: 18 entries. */
#define HFT_CATEGORY_CIDFont 105
enum HFT_CIDFont_Indexes {
  HFT_CIDFont_New_Index = 0,
  HFT_CIDFont_Destroy_Index = 1,
  HFT_CIDFont_GetCharWidth_Index = 2,
  HFT_CIDFont_GetCharBBox_Index = 3,
  HFT_CIDFont_GlyphFromCharCode_Index = 4,
  HFT_CIDFont_IsUnicodeCompatible_Index = 5,
  HFT_CIDFont_GetNextChar_Index = 6,
  HFT_CIDFont_CountChars_Index = 7,
  HFT_CIDFont_AppendChar_Index = 8,
  HFT_CIDFont_GetCharSize_Index = 9,
  HFT_CIDFont_LoadGB_Index = 10,
  HFT_CIDFont_CIDFromCharCode_Index = 11,
  HFT_CIDFont_IsTrueTypeBased_Index = 12,
  HFT_CIDFont_GetCharset_Index = 13,
  HFT_CIDFont_GetCIDTransform_Index = 14,
  HFT_CIDFont_IsVertWriting_Index = 15,
  HFT_CIDFont_GetVertWidth_Index = 16,
  HFT_CIDFont_GetVertOrigin_Index = 17,
  HFT_CIDFont_Count = 18
};
typedef HFT_PDFFont (*HFT_CIDFont_New_Proc)(void);
typedef void (*HFT_CIDFont_Destroy_Proc)(HFT_PDFFont font);
typedef int32_t (*HFT_CIDFont_GetCharWidth_Proc)(HFT_PDFFont font, int32_t code);
typedef HFT_IntRect (*HFT_CIDFont_GetCharBBox_Proc)(HFT_PDFFont font, int32_t code);
typedef int32_t (*HFT_CIDFont_GlyphFromCharCode_Proc)(HFT_PDFFont font, int32_t code);
typedef KL_BOOL (*HFT_CIDFont_IsUnicodeCompatible_Proc)(HFT_PDFFont font);
typedef int32_t (*HFT_CIDFont_GetNextChar_Proc)(HFT_PDFFont font, HFT_ByteString string, int32_t* position);
typedef int32_t (*HFT_CIDFont_CountChars_Proc)(HFT_PDFFont font, const char* string, int32_t length);
typedef int32_t (*HFT_CIDFont_AppendChar_Proc)(HFT_PDFFont font, char* buffer, int32_t code);
typedef int32_t (*HFT_CIDFont_GetCharSize_Proc)(HFT_PDFFont font, int32_t code);
typedef KL_BOOL (*HFT_CIDFont_LoadGB_Proc)(HFT_PDFFont font);
typedef int32_t (*HFT_CIDFont_CIDFromCharCode_Proc)(HFT_PDFFont font, int32_t code);
typedef KL_BOOL (*HFT_CIDFont_IsTrueTypeBased_Proc)(HFT_PDFFont font);
typedef int32_t (*HFT_CIDFont_GetCharset_Proc)(HFT_PDFFont font);
typedef const uint8_t* (*HFT_CIDFont_GetCIDTransform_Proc)(HFT_PDFFont font, int32_t cid);
typedef KL_BOOL (*HFT_CIDFont_IsVertWriting_Proc)(HFT_PDFFont font);
typedef int32_t (*HFT_CIDFont_GetVertWidth_Proc)(HFT_PDFFont font, int32_t cid);
typedef void (*HFT_CIDFont_GetVertOrigin_Proc)(HFT_PDFFont font, int32_t cid, int16_t* vx, int16_t* vy);

/* Category 106, FontSpare: 1 entries. */
#define HFT_CATEGORY_FontSpare 106
enum HFT_FontSpare_Indexes {
  HFT_FontSpare_Reserved0_Index = 0,
  HFT_FontSpare_Count = 1
};
typedef int32_t (*HFT_FontSpare_Reserved0_Proc)(void);

/* Category 107, ColorSpace: 18 entries. */
#define HFT_CATEGORY_ColorSpace 107
enum HFT_ColorSpace_Indexes {
  HFT_ColorSpace_GetStock_Index = 0,
  HFT_ColorSpace_Load_Index = 1,
  HFT_ColorSpace_Release_Index = 2,
  HFT_ColorSpace_GetBufSize_Index = 3,
  HFT_ColorSpace_CreateBuf_Index = 4,
  HFT_ColorSpace_GetDefaultColor_Index = 5,
  HFT_ColorSpace_CountComponents_Index = 6,
  HFT_ColorSpace_GetFamily_Index = 7,
  HFT_ColorSpace_GetDefaultValue_Index = 8,
  HFT_ColorSpace_IsSRGB_Index = 9,
  HFT_ColorSpace_GetRGB_Index = 10,
  HFT_ColorSpace_SetRGB_Index = 11,
  HFT_ColorSpace_GetCMYK_Index = 12,
  HFT_ColorSpace_SetCMYK_Index = 13,
  HFT_ColorSpace_TranslateImageLine_Index = 14,
  HFT_ColorSpace_GetArray_Index = 15,
  HFT_ColorSpace_GetMaxIndex_Index = 16,
  HFT_ColorSpace_GetBaseSpace_Index = 17,
  HFT_ColorSpace_Count = 18
};
typedef HFT_PDFColorSpace (*HFT_ColorSpace_GetStock_Proc)(int32_t family);
typedef HFT_PDFColorSpace (*HFT_ColorSpace_Load_Proc)(HFT_PDFDocument document, HFT_PDFObject object);
typedef void (*HFT_ColorSpace_Release_Proc)(HFT_PDFColorSpace space);
typedef int32_t (*HFT_ColorSpace_GetBufSize_Proc)(HFT_PDFColorSpace space);
typedef float* (*HFT_ColorSpace_CreateBuf_Proc)(HFT_PDFColorSpace space);
typedef void (*HFT_ColorSpace_GetDefaultColor_Proc)(HFT_PDFColorSpace space, float* buffer);
typedef int32_t (*HFT_ColorSpace_CountComponents_Proc)(HFT_PDFColorSpace space);
typedef int32_t (*HFT_ColorSpace_GetFamily_Proc)(HFT_PDFColorSpace space);
typedef void (*HFT_ColorSpace_GetDefaultValue_Proc)(HFT_PDFColorSpace space, int32_t index, float* value, float* min, float* max);
typedef KL_BOOL (*HFT_ColorSpace_IsSRGB_Proc)(HFT_PDFColorSpace space);
typedef KL_BOOL (*HFT_ColorSpace_GetRGB_Proc)(HFT_PDFColorSpace space, const float* buffer, float* r, float* g, float* b);
typedef KL_BOOL (*HFT_ColorSpace_SetRGB_Proc)(HFT_PDFColorSpace space, float* buffer, float r, float g, float b);
typedef KL_BOOL (*HFT_ColorSpace_GetCMYK_Proc)(HFT_PDFColorSpace space, const float* buffer, float* c, float* m, float* y, float* k);
typedef KL_BOOL (*HFT_ColorSpace_SetCMYK_Proc)(HFT_PDFColorSpace space, float* buffer, float c, float m, float y, float k);
typedef void (*HFT_ColorSpace_TranslateImageLine_Proc)(HFT_PDFColorSpace space, uint8_t* dest, const uint8_t* source, int32_t pixels, int32_t width, int32_t height);
typedef HFT_PDFArray (*HFT_ColorSpace_GetArray_Proc)(HFT_PDFColorSpace space);
typedef int32_t (*HFT_ColorSpace_GetMaxIndex_Proc)(HFT_PDFColorSpace space);
typedef HFT_PDFColorSpace (*HFT_ColorSpace_GetBaseSpace_Proc)(HFT_PDFColorSpace space);

/* Category 108, Color: 15 entries. */
#define HFT_CATEGORY_Color 108
enum HFT_Color_Indexes {
  HFT_Color_New_Index = 0,
  HFT_Color_Destroy_Index = 1,
  HFT_Color_IsNull_Index = 2,
  HFT_Color_IsEqual_Index = 3,
  HFT_Color_IsPattern_Index = 4,
  HFT_Color_Copy_Index = 5,
  HFT_Color_SetColorSpace_Index = 6,
  HFT_Color_GetColorSpace_Index = 7,
  HFT_Color_SetValue_Index = 8,
  HFT_Color_SetPatternValue_Index = 9,
  HFT_Color_GetRGB_Index = 10,
  HFT_Color_GetPattern_Index = 11,
  HFT_Color_GetPatternColorSpace_Index = 12,
  HFT_Color_GetPatternValues_Index = 13,
  HFT_Color_GetBuffer_Index = 14,
  HFT_Color_Count = 15
};
typedef HFT_PDFColor (*HFT_Color_New_Proc)(void);
typedef void (*HFT_Color_Destroy_Proc)(HFT_PDFColor color);
typedef KL_BOOL (*HFT_Color_IsNull_Proc)(HFT_PDFColor color);
typedef KL_BOOL (*HFT_Color_IsEqual_Proc)(HFT_PDFColor color, HFT_PDFColor other);
typedef KL_BOOL (*HFT_Color_IsPattern_Proc)(HFT_PDFColor color);
typedef void (*HFT_Color_Copy_Proc)(HFT_PDFColor color, HFT_PDFColor source);
typedef void (*HFT_Color_SetColorSpace_Proc)(HFT_PDFColor color, HFT_PDFColorSpace space);
typedef HFT_PDFColorSpace (*HFT_Color_GetColorSpace_Proc)(HFT_PDFColor color);
typedef void (*HFT_Color_SetValue_Proc)(HFT_PDFColor color, const float* values);
typedef void (*HFT_Color_SetPatternValue_Proc)(HFT_PDFColor color, HFT_PDFPattern pattern, const float* values, int32_t count);
typedef KL_BOOL (*HFT_Color_GetRGB_Proc)(HFT_PDFColor color, int32_t* r, int32_t* g, int32_t* b);
typedef HFT_PDFPattern (*HFT_Color_GetPattern_Proc)(HFT_PDFColor color);
typedef HFT_PDFColorSpace (*HFT_Color_GetPatternColorSpace_Proc)(HFT_PDFColor color);
typedef const float* (*HFT_Color_GetPatternValues_Proc)(HFT_PDFColor color);
typedef const float* (*HFT_Color_GetBuffer_Proc)(HFT_PDFColor color);

/* Category 109, Pattern: 5 entries. */
#define HFT_CATEGORY_Pattern 109
enum HFT_Pattern_Indexes {
  HFT_Pattern_Destroy_Index = 0,
  HFT_Pattern_GetObject_Index = 1,
  HFT_Pattern_GetType_Index = 2,
  HFT_Pattern_GetMatrix_Index = 3,
  HFT_Pattern_GetDocument_Index = 4,
  HFT_Pattern_Count = 5
};
typedef void (*HFT_Pattern_Destroy_Proc)(HFT_PDFPattern pattern);
typedef HFT_PDFObject (*HFT_Pattern_GetObject_Proc)(HFT_PDFPattern pattern);
typedef int32_t (*HFT_Pattern_GetType_Proc)(HFT_PDFPattern pattern);
typedef HFT_Matrix (*HFT_Pattern_GetMatrix_Proc)(HFT_PDFPattern pattern);
typedef HFT_PDFDocument (*HFT_Pattern_GetDocument_Proc)(HFT_PDFPattern pattern);

/* Category 110, TilingPattern: 12 entries. */
#define HFT_CATEGORY_TilingPattern 110
enum HFT_TilingPattern_Indexes {
  HFT_TilingPattern_New_Index = 0,
  HFT_TilingPattern_Destroy_Index = 1,
  HFT_TilingPattern_GetObject_Index = 2,
  HFT_TilingPattern_GetType_Index = 3,
  HFT_TilingPattern_GetMatrix_Index = 4,
  HFT_TilingPattern_GetDocument_Index = 5,
  HFT_TilingPattern_Load_Index = 6,
  HFT_TilingPattern_IsColored_Index = 7,
  HFT_TilingPattern_GetBBox_Index = 8,
  HFT_TilingPattern_GetXStep_Index = 9,
  HFT_TilingPattern_GetYStep_Index = 10,
  HFT_TilingPattern_GetForm_Index = 11,
  HFT_TilingPattern_Count = 12
};
typedef HFT_PDFPattern (*HFT_TilingPattern_New_Proc)(HFT_PDFDocument document, HFT_PDFStream stream);
typedef void (*HFT_TilingPattern_Destroy_Proc)(HFT_PDFPattern pattern);
typedef HFT_PDFStream (*HFT_TilingPattern_GetObject_Proc)(HFT_PDFPattern pattern);
typedef int32_t (*HFT_TilingPattern_GetType_Proc)(HFT_PDFPattern pattern);
typedef HFT_Matrix (*HFT_TilingPattern_GetMatrix_Proc)(HFT_PDFPattern pattern);
typedef HFT_PDFDocument (*HFT_TilingPattern_GetDocument_Proc)(HFT_PDFPattern pattern);
typedef KL_BOOL (*HFT_TilingPattern_Load_Proc)(HFT_PDFPattern pattern);
typedef KL_BOOL (*HFT_TilingPattern_IsColored_Proc)(HFT_PDFPattern pattern);
typedef HFT_FloatRect (*HFT_TilingPattern_GetBBox_Proc)(HFT_PDFPattern pattern);
typedef float (*HFT_TilingPattern_GetXStep_Proc)(HFT_PDFPattern pattern);
typedef float (*HFT_TilingPattern_GetYStep_Proc)(HFT_PDFPattern pattern);
typedef HFT_PDFFormXObject (*HFT_TilingPattern_GetForm_Proc)(HFT_PDFPattern pattern);

/* Category 111, ShadingPattern: 12 entries. */
#define HFT_CATEGORY_ShadingPattern 111
enum HFT_ShadingPattern_Indexes {
  HFT_ShadingPattern_New_Index = 0,
  HFT_ShadingPattern_Destroy_Index = 1,
  HFT_ShadingPattern_GetObject_Index = 2,
  HFT_ShadingPattern_GetType_Index = 3,
  HFT_ShadingPattern_GetMatrix_Index = 4,
  HFT_ShadingPattern_GetDocument_Index = 5,
  HFT_ShadingPattern_Load_Index = 6,
  HFT_ShadingPattern_IsValid_Index = 7,
  HFT_ShadingPattern_GetColorSpace_Index = 8,
  HFT_ShadingPattern_GetFunction_Index = 9,
  HFT_ShadingPattern_CountFunctions_Index = 10,
  HFT_ShadingPattern_SetColorSpace_Index = 11,
  HFT_ShadingPattern_Count = 12
};
typedef HFT_PDFPattern (*HFT_ShadingPattern_New_Proc)(HFT_PDFDocument document, HFT_PDFObject object, KL_BOOL shading);
typedef void (*HFT_ShadingPattern_Destroy_Proc)(HFT_PDFPattern pattern);
typedef HFT_PDFObject (*HFT_ShadingPattern_GetObject_Proc)(HFT_PDFPattern pattern);
typedef int32_t (*HFT_ShadingPattern_GetType_Proc)(HFT_PDFPattern pattern);
typedef HFT_Matrix (*HFT_ShadingPattern_GetMatrix_Proc)(HFT_PDFPattern pattern);
typedef HFT_PDFDocument (*HFT_ShadingPattern_GetDocument_Proc)(HFT_PDFPattern pattern);
typedef KL_BOOL (*HFT_ShadingPattern_Load_Proc)(HFT_PDFPattern pattern);
typedef KL_BOOL (*HFT_ShadingPattern_IsValid_Proc)(HFT_PDFPattern pattern);
typedef HFT_PDFColorSpace (*HFT_ShadingPattern_GetColorSpace_Proc)(HFT_PDFPattern pattern);
typedef HFT_PDFFunction (*HFT_ShadingPattern_GetFunction_Proc)(HFT_PDFPattern pattern, int32_t index);
typedef int32_t (*HFT_ShadingPattern_CountFunctions_Proc)(HFT_PDFPattern pattern);
typedef void (*HFT_ShadingPattern_SetColorSpace_Proc)(HFT_PDFPattern pattern, HFT_PDFColorSpace space);

/* Category 112, MeshStream: 7 entries. */
#define HFT_CATEGORY_MeshStream 112
enum HFT_MeshStream_Indexes {
  HFT_MeshStream_New_Index = 0,
  HFT_MeshStream_Destroy_Index = 1,
  HFT_MeshStream_GetFlag_Index = 2,
  HFT_MeshStream_GetCoords_Index = 3,
  HFT_MeshStream_GetColor_Index = 4,
  HFT_MeshStream_GetVertex_Index = 5,
  HFT_MeshStream_GetVertexRow_Index = 6,
  HFT_MeshStream_Count = 7
};
typedef HFT_MeshStream (*HFT_MeshStream_New_Proc)(HFT_PDFStream stream, const HFT_PDFFunction* functions, int32_t count, HFT_PDFColorSpace space);
typedef void (*HFT_MeshStream_Destroy_Proc)(HFT_MeshStream reader);
typedef int32_t (*HFT_MeshStream_GetFlag_Proc)(HFT_MeshStream reader);
typedef void (*HFT_MeshStream_GetCoords_Proc)(HFT_MeshStream reader, float* x, float* y);
typedef KL_BOOL (*HFT_MeshStream_GetColor_Proc)(HFT_MeshStream reader, float* r, float* g, float* b);
typedef int32_t (*HFT_MeshStream_GetVertex_Proc)(HFT_MeshStream reader, HFT_MeshVertex* vertex, HFT_Matrix matrix);
typedef KL_BOOL (*HFT_MeshStream_GetVertexRow_Proc)(HFT_MeshStream reader, HFT_MeshVertex* vertices, int32_t count, HFT_Matrix matrix);

/* Category 113, Image: 16 entries. */
#define HFT_CATEGORY_Image 113
enum HFT_Image_Indexes {
  HFT_Image_New_Index = 0,
  HFT_Image_Destroy_Index = 1,
  HFT_Image_LoadStream_Index = 2,
  HFT_Image_Clone_Index = 3,
  HFT_Image_GetStream_Index = 4,
  HFT_Image_GetDict_Index = 5,
  HFT_Image_GetOC_Index = 6,
  HFT_Image_GetDocument_Index = 7,
  HFT_Image_GetHeight_Index = 8,
  HFT_Image_GetWidth_Index = 9,
  HFT_Image_IsMask_Index = 10,
  HFT_Image_IsInterpolate_Index = 11,
  HFT_Image_LoadBitmapSource_Index = 12,
  HFT_Image_SetFromBitmap_Index = 13,
  HFT_Image_SetJpegData_Index = 14,
  HFT_Image_ResetCachedBitmap_Index = 15,
  HFT_Image_Count = 16
};
typedef HFT_PDFImage (*HFT_Image_New_Proc)(HFT_PDFDocument document);
typedef void (*HFT_Image_Destroy_Proc)(HFT_PDFImage image);
typedef KL_BOOL (*HFT_Image_LoadStream_Proc)(HFT_PDFImage image, HFT_PDFStream stream);
typedef HFT_PDFImage (*HFT_Image_Clone_Proc)(HFT_PDFImage image);
typedef HFT_PDFStream (*HFT_Image_GetStream_Proc)(HFT_PDFImage image);
typedef HFT_PDFDictionary (*HFT_Image_GetDict_Proc)(HFT_PDFImage image);
typedef HFT_PDFDictionary (*HFT_Image_GetOC_Proc)(HFT_PDFImage image);
typedef HFT_PDFDocument (*HFT_Image_GetDocument_Proc)(HFT_PDFImage image);
typedef int32_t (*HFT_Image_GetHeight_Proc)(HFT_PDFImage image);
typedef int32_t (*HFT_Image_GetWidth_Proc)(HFT_PDFImage image);
typedef KL_BOOL (*HFT_Image_IsMask_Proc)(HFT_PDFImage image);
typedef KL_BOOL (*HFT_Image_IsInterpolate_Proc)(HFT_PDFImage image);
typedef HFT_Bitmap (*HFT_Image_LoadBitmapSource_Proc)(HFT_PDFImage image, HFT_Bitmap* mask, uint32_t* matte);
typedef KL_BOOL (*HFT_Image_SetFromBitmap_Proc)(HFT_PDFImage image, HFT_Bitmap bitmap, int32_t flags);
typedef void (*HFT_Image_SetJpegData_Proc)(HFT_PDFImage image, const void* data, int32_t size);
typedef void (*HFT_Image_ResetCachedBitmap_Proc)(HFT_PDFImage image, HFT_PDFPage page, HFT_Bitmap bitmap);

/* Category 114, ObjectArchiveWriter: 5 entries. */
#define HFT_CATEGORY_ObjectArchiveWriter 114
enum HFT_ObjectArchiveWriter_Indexes {
  HFT_ObjectArchiveWriter_New_Index = 0,
  HFT_ObjectArchiveWriter_Destroy_Index = 1,
  HFT_ObjectArchiveWriter_WriteObject_Index = 2,
  HFT_ObjectArchiveWriter_GetSize_Index = 3,
  HFT_ObjectArchiveWriter_GetData_Index = 4,
  HFT_ObjectArchiveWriter_Count = 5
};
typedef HFT_ObjectArchiveWriter (*HFT_ObjectArchiveWriter_New_Proc)(void);
typedef void (*HFT_ObjectArchiveWriter_Destroy_Proc)(HFT_ObjectArchiveWriter writer);
typedef HFT_ObjectArchiveWriter (*HFT_ObjectArchiveWriter_WriteObject_Proc)(HFT_ObjectArchiveWriter writer, HFT_PDFObject object);
typedef int32_t (*HFT_ObjectArchiveWriter_GetSize_Proc)(HFT_ObjectArchiveWriter writer);
typedef const uint8_t* (*HFT_ObjectArchiveWriter_GetData_Proc)(HFT_ObjectArchiveWriter writer);

/* Category 115, ObjectArchiveReader: 5 entries. */
#define HFT_CATEGORY_ObjectArchiveReader 115
enum HFT_ObjectArchiveReader_Indexes {
  HFT_ObjectArchiveReader_New_Index = 0,
  HFT_ObjectArchiveReader_Destroy_Index = 1,
  HFT_ObjectArchiveReader_ReadObject_Index = 2,
  HFT_ObjectArchiveReader_IsEOF_Index = 3,
  HFT_ObjectArchiveReader_Read_Index = 4,
  HFT_ObjectArchiveReader_Count = 5
};
typedef HFT_ObjectArchiveReader (*HFT_ObjectArchiveReader_New_Proc)(const void* data, int32_t size);
typedef void (*HFT_ObjectArchiveReader_Destroy_Proc)(HFT_ObjectArchiveReader reader);
typedef HFT_ObjectArchiveReader (*HFT_ObjectArchiveReader_ReadObject_Proc)(HFT_ObjectArchiveReader reader, HFT_PDFObject* object);
typedef KL_BOOL (*HFT_ObjectArchiveReader_IsEOF_Proc)(HFT_ObjectArchiveReader reader);
typedef KL_BOOL (*HFT_ObjectArchiveReader_Read_Proc)(HFT_ObjectArchiveReader reader, void* dest, uint32_t size);

/* Category 116, PageArchiveWriter: 8 entries. */
#define HFT_CATEGORY_PageArchiveWriter 116
enum HFT_PageArchiveWriter_Indexes {
  HFT_PageArchiveWriter_New_Index = 0,
  HFT_PageArchiveWriter_Destroy_Index = 1,
  HFT_PageArchiveWriter_WritePageObject_Index = 2,
  HFT_PageArchiveWriter_WriteClipPath_Index = 3,
  HFT_PageArchiveWriter_WriteGraphState_Index = 4,
  HFT_PageArchiveWriter_WriteTextState_Index = 5,
  HFT_PageArchiveWriter_WriteColorState_Index = 6,
  HFT_PageArchiveWriter_WriteGeneralState_Index = 7,
  HFT_PageArchiveWriter_Count = 8
};
typedef HFT_PageArchiveWriter (*HFT_PageArchiveWriter_New_Proc)(HFT_PDFDocument document);
typedef void (*HFT_PageArchiveWriter_Destroy_Proc)(HFT_PageArchiveWriter writer);
typedef HFT_PageArchiveWriter (*HFT_PageArchiveWriter_WritePageObject_Proc)(HFT_PageArchiveWriter writer, HFT_PDFPageObject object);
typedef HFT_PageArchiveWriter (*HFT_PageArchiveWriter_WriteClipPath_Proc)(HFT_PageArchiveWriter writer, HFT_PDFClipPath* state);
typedef HFT_PageArchiveWriter (*HFT_PageArchiveWriter_WriteGraphState_Proc)(HFT_PageArchiveWriter writer, HFT_PDFGraphState* state);
typedef HFT_PageArchiveWriter (*HFT_PageArchiveWriter_WriteTextState_Proc)(HFT_PageArchiveWriter writer, HFT_PDFTextState* state);
typedef HFT_PageArchiveWriter (*HFT_PageArchiveWriter_WriteColorState_Proc)(HFT_PageArchiveWriter writer, HFT_PDFColorState* state);
typedef HFT_PageArchiveWriter (*HFT_PageArchiveWriter_WriteGeneralState_Proc)(HFT_PageArchiveWriter writer, HFT_PDFGeneralState* state);

/* Category 117, PageArchiveReader: 8 entries. */
#define HFT_CATEGORY_PageArchiveReader 117
enum HFT_PageArchiveReader_Indexes {
  HFT_PageArchiveReader_New_Index = 0,
  HFT_PageArchiveReader_Destroy_Index = 1,
  HFT_PageArchiveReader_ReadPageObject_Index = 2,
  HFT_PageArchiveReader_ReadClipPath_Index = 3,
  HFT_PageArchiveReader_ReadGraphState_Index = 4,
  HFT_PageArchiveReader_ReadTextState_Index = 5,
  HFT_PageArchiveReader_ReadColorState_Index = 6,
  HFT_PageArchiveReader_ReadGeneralState_Index = 7,
  HFT_PageArchiveReader_Count = 8
};
typedef HFT_PageArchiveReader (*HFT_PageArchiveReader_New_Proc)(HFT_PDFPage page, const void* data, int32_t size);
typedef void (*HFT_PageArchiveReader_Destroy_Proc)(HFT_PageArchiveReader reader);
typedef HFT_PageArchiveReader (*HFT_PageArchiveReader_ReadPageObject_Proc)(HFT_PageArchiveReader reader, HFT_PDFPageObject* object);
typedef HFT_PageArchiveReader (*HFT_PageArchiveReader_ReadClipPath_Proc)(HFT_PageArchiveReader reader, HFT_PDFClipPath* state);
typedef HFT_PageArchiveReader (*HFT_PageArchiveReader_ReadGraphState_Proc)(HFT_PageArchiveReader reader, HFT_PDFGraphState* state);
typedef HFT_PageArchiveReader (*HFT_PageArchiveReader_ReadTextState_Proc)(HFT_PageArchiveReader reader, HFT_PDFTextState* state);
typedef HFT_PageArchiveReader (*HFT_PageArchiveReader_ReadColorState_Proc)(HFT_PageArchiveReader reader, HFT_PDFColorState* state);
typedef HFT_PageArchiveReader (*HFT_PageArchiveReader_ReadGeneralState_Proc)(HFT_PageArchiveReader reader, HFT_PDFGeneralState* state);

/* Category 118, FileWriter: 12 entries. */
#define HFT_CATEGORY_FileWriter 118
enum HFT_FileWriter_Indexes {
  HFT_FileWriter_New_Index = 0,
  HFT_FileWriter_Destroy_Index = 1,
  HFT_FileWriter_SetCompressStreams_Index = 2,
  HFT_FileWriter_SetPasswordEncryption_Index = 3,
  HFT_FileWriter_RecomputeAES256Entries_Index = 4,
  HFT_FileWriter_UseEncryption_Index = 5,
  HFT_FileWriter_RemoveEncryption_Index = 6,
  HFT_FileWriter_SaveToWidePath_Index = 7,
  HFT_FileWriter_SaveToPath_Index = 8,
  HFT_FileWriter_SaveToStream_Index = 9,
  HFT_FileWriter_GetObjectOffset_Index = 10,
  HFT_FileWriter_GetObjectSize_Index = 11,
  HFT_FileWriter_Count = 12
};
typedef HFT_PDFFileWriter (*HFT_FileWriter_New_Proc)(HFT_PDFDocument document);
typedef void (*HFT_FileWriter_Destroy_Proc)(HFT_PDFFileWriter writer);
typedef void (*HFT_FileWriter_SetCompressStreams_Proc)(HFT_PDFFileWriter writer, KL_BOOL compress);
typedef int32_t (*HFT_FileWriter_SetPasswordEncryption_Proc)(HFT_PDFFileWriter writer, int32_t permissions, const uint8_t* userPassword, int32_t userLength, const uint8_t* ownerPassword, int32_t ownerLength, int32_t cipher, int32_t keyLength, KL_BOOL encryptMetadata);
typedef void (*HFT_FileWriter_RecomputeAES256Entries_Proc)(HFT_PDFFileWriter writer, KL_BOOL changePermissions, int32_t permissions, KL_BOOL encryptMetadata, KL_BOOL changeUser, const uint8_t* userPassword, int32_t userLength, KL_BOOL changeOwner, const uint8_t* ownerPassword, int32_t ownerLength);
typedef void (*HFT_FileWriter_UseEncryption_Proc)(HFT_PDFFileWriter writer, HFT_PDFDictionary encryptDict, const HFT_ObjectCipherRecord* cipher, KL_BOOL encryptMetadata);
typedef int32_t (*HFT_FileWriter_RemoveEncryption_Proc)(HFT_PDFFileWriter writer);
typedef KL_BOOL (*HFT_FileWriter_SaveToWidePath_Proc)(HFT_PDFFileWriter writer, const char16_t* path, uint32_t flags);
typedef KL_BOOL (*HFT_FileWriter_SaveToPath_Proc)(HFT_PDFFileWriter writer, const char* path, uint32_t flags);
typedef KL_BOOL (*HFT_FileWriter_SaveToStream_Proc)(HFT_PDFFileWriter writer, HFT_FileWrite* file, uint32_t flags);
typedef int32_t (*HFT_FileWriter_GetObjectOffset_Proc)(HFT_PDFFileWriter writer, int32_t objnum);
typedef int32_t (*HFT_FileWriter_GetObjectSize_Proc)(HFT_PDFFileWriter writer, int32_t objnum);

/* Category 119, PageTextFind: 10 entries. */
#define HFT_CATEGORY_PageTextFind 119
enum HFT_PageTextFind_Indexes {
  HFT_PageTextFind_New_Index = 0,
  HFT_PageTextFind_Destroy_Index = 1,
  HFT_PageTextFind_GetStatus_Index = 2,
  HFT_PageTextFind_Start_Index = 3,
  HFT_PageTextFind_Continue_Index = 4,
  HFT_PageTextFind_FindNext_Index = 5,
  HFT_PageTextFind_FindPrev_Index = 6,
  HFT_PageTextFind_CountRects_Index = 7,
  HFT_PageTextFind_GetRect_Index = 8,
  HFT_PageTextFind_GetMatchStart_Index = 9,
  HFT_PageTextFind_Count = 10
};
typedef HFT_PageTextFind (*HFT_PageTextFind_New_Proc)(void);
typedef void (*HFT_PageTextFind_Destroy_Proc)(HFT_PageTextFind finder);
typedef int32_t (*HFT_PageTextFind_GetStatus_Proc)(HFT_PageTextFind finder);
typedef void (*HFT_PageTextFind_Start_Proc)(HFT_PageTextFind finder, HFT_PDFPage page, const char16_t* text, int32_t start, int32_t flags, HFT_PauseHandler pause);
typedef void (*HFT_PageTextFind_Continue_Proc)(HFT_PageTextFind finder);
typedef void (*HFT_PageTextFind_FindNext_Proc)(HFT_PageTextFind finder);
typedef void (*HFT_PageTextFind_FindPrev_Proc)(HFT_PageTextFind finder);
typedef int32_t (*HFT_PageTextFind_CountRects_Proc)(HFT_PageTextFind finder);
typedef HFT_FloatRect (*HFT_PageTextFind_GetRect_Proc)(HFT_PageTextFind finder, int32_t index);
typedef int32_t (*HFT_PageTextFind_GetMatchStart_Proc)(HFT_PageTextFind finder);

/* Category 120, TextPage: 17 entries. */
#define HFT_CATEGORY_TextPage 120
enum HFT_TextPage_Indexes {
  HFT_TextPage_New_Index = 0,
  HFT_TextPage_Destroy_Index = 1,
  HFT_TextPage_Parse_Index = 2,
  HFT_TextPage_IsParsed_Index = 3,
  HFT_TextPage_CountChars_Index = 4,
  HFT_TextPage_GetCharInfo_Index = 5,
  HFT_TextPage_GetRectArray_Index = 6,
  HFT_TextPage_GetIndexAtPos_Index = 7,
  HFT_TextPage_GetIndexByDirection_Index = 8,
  HFT_TextPage_GetTextByRect_Index = 9,
  HFT_TextPage_GetRectsByRect_Index = 10,
  HFT_TextPage_CountRects_Index = 11,
  HFT_TextPage_GetRect_Index = 12,
  HFT_TextPage_CountBoundedSegments_Index = 13,
  HFT_TextPage_GetBoundedSegment_Index = 14,
  HFT_TextPage_GetWordBreak_Index = 15,
  HFT_TextPage_GetPageText_Index = 16,
  HFT_TextPage_Count = 17
};
typedef HFT_TextPage (*HFT_TextPage_New_Proc)(HFT_PDFPage page, int32_t direction);
typedef void (*HFT_TextPage_Destroy_Proc)(HFT_TextPage textPage);
typedef KL_BOOL (*HFT_TextPage_Parse_Proc)(HFT_TextPage textPage);
typedef KL_BOOL (*HFT_TextPage_IsParsed_Proc)(HFT_TextPage textPage);
typedef int32_t (*HFT_TextPage_CountChars_Proc)(HFT_TextPage textPage);
typedef void (*HFT_TextPage_GetCharInfo_Proc)(HFT_TextPage textPage, int32_t index, HFT_TextCharInfo* info);
typedef void (*HFT_TextPage_GetRectArray_Proc)(HFT_TextPage textPage, int32_t start, int32_t count, HFT_FloatRectArray* rects);
typedef int32_t (*HFT_TextPage_GetIndexAtPos_Proc)(HFT_TextPage textPage, float x, float y, float xTolerance, float yTolerance);
typedef int32_t (*HFT_TextPage_GetIndexByDirection_Proc)(HFT_TextPage textPage, int32_t index, int32_t direction);
typedef void (*HFT_TextPage_GetTextByRect_Proc)(HFT_TextPage textPage, HFT_FloatRect rect, HFT_WideString* text);
typedef void (*HFT_TextPage_GetRectsByRect_Proc)(HFT_TextPage textPage, HFT_FloatRect rect, HFT_FloatRectArray* rects);
typedef int32_t (*HFT_TextPage_CountRects_Proc)(HFT_TextPage textPage, int32_t start, int32_t count);
typedef HFT_FloatRect (*HFT_TextPage_GetRect_Proc)(HFT_TextPage textPage, int32_t index);
typedef int32_t (*HFT_TextPage_CountBoundedSegments_Proc)(HFT_TextPage textPage, float left, float top, float right, float bottom);
typedef void (*HFT_TextPage_GetBoundedSegment_Proc)(HFT_TextPage textPage, int32_t index, int32_t* start, int32_t* count);
typedef int32_t (*HFT_TextPage_GetWordBreak_Proc)(HFT_TextPage textPage, int32_t index, int32_t direction);
typedef void (*HFT_TextPage_GetPageText_Proc)(HFT_TextPage textPage, int32_t start, int32_t count, HFT_WideString* text);

/* Category 121, TextPageFind: 8 entries. */
#define HFT_CATEGORY_TextPageFind 121
enum HFT_TextPageFind_Indexes {
  HFT_TextPageFind_New_Index = 0,
  HFT_TextPageFind_Destroy_Index = 1,
  HFT_TextPageFind_FindFirst_Index = 2,
  HFT_TextPageFind_FindNext_Index = 3,
  HFT_TextPageFind_FindPrev_Index = 4,
  HFT_TextPageFind_GetRectArray_Index = 5,
  HFT_TextPageFind_GetMatchStart_Index = 6,
  HFT_TextPageFind_GetMatchCount_Index = 7,
  HFT_TextPageFind_Count = 8
};
typedef HFT_TextPageFind (*HFT_TextPageFind_New_Proc)(HFT_TextPage textPage);
typedef void (*HFT_TextPageFind_Destroy_Proc)(HFT_TextPageFind finder);
typedef KL_BOOL (*HFT_TextPageFind_FindFirst_Proc)(HFT_TextPageFind finder, const char16_t* text, int32_t flags, int32_t start);
typedef KL_BOOL (*HFT_TextPageFind_FindNext_Proc)(HFT_TextPageFind finder);
typedef KL_BOOL (*HFT_TextPageFind_FindPrev_Proc)(HFT_TextPageFind finder);
typedef KL_BOOL (*HFT_TextPageFind_GetRectArray_Proc)(HFT_TextPageFind finder, HFT_FloatRectArray* rects);
typedef int32_t (*HFT_TextPageFind_GetMatchStart_Proc)(HFT_TextPageFind finder);
typedef int32_t (*HFT_TextPageFind_GetMatchCount_Proc)(HFT_TextPageFind finder);

/* Category 122, LinkExtract: 6 entries. */
#define HFT_CATEGORY_LinkExtract 122
enum HFT_LinkExtract_Indexes {
  HFT_LinkExtract_New_Index = 0,
  HFT_LinkExtract_Destroy_Index = 1,
  HFT_LinkExtract_ExtractLinks_Index = 2,
  HFT_LinkExtract_CountLinks_Index = 3,
  HFT_LinkExtract_GetURL_Index = 4,
  HFT_LinkExtract_GetRects_Index = 5,
  HFT_LinkExtract_Count = 6
};
typedef HFT_LinkExtract (*HFT_LinkExtract_New_Proc)(void);
typedef void (*HFT_LinkExtract_Destroy_Proc)(HFT_LinkExtract extractor);
typedef KL_BOOL (*HFT_LinkExtract_ExtractLinks_Proc)(HFT_LinkExtract extractor, HFT_TextPage textPage);
typedef int32_t (*HFT_LinkExtract_CountLinks_Proc)(HFT_LinkExtract extractor);
typedef void (*HFT_LinkExtract_GetURL_Proc)(HFT_LinkExtract extractor, int32_t index, HFT_WideString* url);
typedef void (*HFT_LinkExtract_GetRects_Proc)(HFT_LinkExtract extractor, int32_t index, HFT_FloatRectArray* rects);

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

/* Category 142, Crypto: 8 entries. */
#define HFT_CATEGORY_Crypto 142
enum HFT_Crypto_Indexes {
  HFT_Crypto_CryptRC4_Index = 0,
  HFT_Crypto_InitRC4_Index = 1,
  HFT_Crypto_ProcessRC4_Index = 2,
  HFT_Crypto_StartSHA256_Index = 3,
  HFT_Crypto_UpdateSHA256_Index = 4,
  HFT_Crypto_FinishSHA256_Index = 5,
  HFT_Crypto_Reserved6_Index = 6,
  HFT_Crypto_DigestMD5_Index = 7,
  HFT_Crypto_Count = 8
};
typedef void (*HFT_Crypto_CryptRC4_Proc)(void* data, int32_t length, const void* key, int32_t keyLength);
typedef void (*HFT_Crypto_InitRC4_Proc)(HFT_RC4Context* context, const void* key, int32_t keyLength);
typedef void (*HFT_Crypto_ProcessRC4_Proc)(HFT_RC4Context* context, void* data, int32_t length);
typedef void (*HFT_Crypto_StartSHA256_Proc)(HFT_SHA256Context* context);
typedef void (*HFT_Crypto_UpdateSHA256_Proc)(HFT_SHA256Context* context, const void* data, uint32_t length);
typedef uint8_t* (*HFT_Crypto_FinishSHA256_Proc)(HFT_SHA256Context* context, uint8_t* digest);
typedef int32_t (*HFT_Crypto_DigestMD5_Proc)(const void* data, int32_t length, HFT_ByteString out);

/* Category 143, RSA: 11 entries. */
#define HFT_CATEGORY_RSA 143
enum HFT_RSA_Indexes {
  HFT_RSA_DeriveKeyPair_Index = 0,
  HFT_RSA_EncryptRaw_Index = 1,
  HFT_RSA_DecryptRaw_Index = 2,
  HFT_RSA_SignSHA1_Index = 3,
  HFT_RSA_VerifySHA1_Index = 4,
  HFT_RSA_Reserved5_Index = 5,
  HFT_RSA_Reserved6_Index = 6,
  HFT_RSA_Reserved7_Index = 7,
  HFT_RSA_CheckKeyBlob_Index = 8,
  HFT_RSA_ReturnZero_Index = 9,
  HFT_RSA_Reserved10_Index = 10,
  HFT_RSA_Count = 11
};
typedef void (*HFT_RSA_DeriveKeyPair_Proc)(int32_t bits, const char* seed, const char* extra, HFT_ByteString publicKey, HFT_ByteString privateKey);
typedef void (*HFT_RSA_EncryptRaw_Proc)(HFT_ByteString data, HFT_ByteString publicKey, HFT_ByteString out);
typedef void (*HFT_RSA_DecryptRaw_Proc)(HFT_ByteString data, HFT_ByteString privateKey, HFT_ByteString out);
typedef void (*HFT_RSA_SignSHA1_Proc)(HFT_ByteString data, HFT_ByteString privateKey, HFT_ByteString out);
typedef int32_t (*HFT_RSA_VerifySHA1_Proc)(HFT_ByteString data, HFT_ByteString signature, HFT_ByteString publicKey);
typedef int32_t (*HFT_RSA_CheckKeyBlob_Proc)(HFT_ByteString key, int32_t bits, int32_t isPublic, int32_t* error);
typedef int32_t (*HFT_RSA_ReturnZero_Proc)(void);

/* Category 144, WrapperWriter: 4 entries. */
#define HFT_CATEGORY_WrapperWriter 144
enum HFT_WrapperWriter_Indexes {
  HFT_WrapperWriter_New_Index = 0,
  HFT_WrapperWriter_Destroy_Index = 1,
  HFT_WrapperWriter_SetWrapperInfo_Index = 2,
  HFT_WrapperWriter_SaveToStream_Index = 3,
  HFT_WrapperWriter_Count = 4
};
typedef HFT_PDFWrapperWriter (*HFT_WrapperWriter_New_Proc)(HFT_PDFDocument document, int32_t wrapperOffset);
typedef void (*HFT_WrapperWriter_Destroy_Proc)(HFT_PDFWrapperWriter writer);
typedef void (*HFT_WrapperWriter_SetWrapperInfo_Proc)(HFT_PDFWrapperWriter writer, const char* type, int32_t version, const char* application, const char* uri, const char* description);
typedef int32_t (*HFT_WrapperWriter_SaveToStream_Proc)(HFT_PDFWrapperWriter writer, HFT_FileWrite* file);

/* Category 145, ViewExtension: 5 entries. */
#define HFT_CATEGORY_ViewExtension 145
enum HFT_ViewExtension_Indexes {
  HFT_ViewExtension_Operation0_Index = 0,
  HFT_ViewExtension_Operation1_Index = 1,
  HFT_ViewExtension_GetRect_Index = 2,
  HFT_ViewExtension_Operation3_Index = 3,
  HFT_ViewExtension_Operation4_Index = 4,
  HFT_ViewExtension_Count = 5
};
typedef int32_t (*HFT_ViewExtension_Operation0_Proc)(void* handle);
typedef int32_t (*HFT_ViewExtension_Operation1_Proc)(void* handle);
typedef HFT_IntRect (*HFT_ViewExtension_GetRect_Proc)(void* handle, int32_t index);
typedef int32_t (*HFT_ViewExtension_Operation3_Proc)(void* handle, int32_t a, int32_t b);
typedef int32_t (*HFT_ViewExtension_Operation4_Proc)(void* handle, int32_t a);
/* clang-format on */
/* END Host function table entries */

#ifdef __cplusplus
}
#endif

#endif /* APP_HFT_READER_PLUGIN_ABI_H_ */
