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
#ifndef APP_OBJECTS_APPLICATION_READER_PLUGIN_ABI_H_
#define APP_OBJECTS_APPLICATION_READER_PLUGIN_ABI_H_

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

#ifdef __cplusplus
}
#endif

#endif /* APP_OBJECTS_APPLICATION_READER_PLUGIN_ABI_H_ */
