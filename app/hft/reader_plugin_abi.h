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
#define HFT_ENTRY(server, plugin_data, Category, Op)                         \
  ((HFT_##Category##_##Op##_Proc)(server)->GetEntry(HFT_CATEGORY_##Category, \
                                                    HFT_##Category##_##Op##_Index, (plugin_data)))

/* The handles, callback types and records the entries take, then per
 * category its number, its indexes (HFT_<Category>_<Op>_Index, with
 * HFT_<Category>_Count) and each entry's type (HFT_<Category>_<Op>_Proc).
 * The build writes them from app/hft/hft_entries.txt, the one list of the
 * entries; a row added there is declared here. */
#include "app/hft/reader_plugin_abi_entries.h"

#ifdef __cplusplus
}
#endif

#endif /* APP_HFT_READER_PLUGIN_ABI_H_ */
