// The host of every widget test: repaint, cursor, clipboard, menu and key
// calls are recorded and answered from the test; timers run in a table the
// test ticks; native faces come from the installed fonts, as the
// application's host finds them.
#ifndef WIDGETS_TESTS_PWL_TEST_HOST_H_
#define WIDGETS_TESTS_PWL_TEST_HOST_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pdf/document/cpdf_document.h"
#include "widgets/cpwl_fontresolver.h"
#include "widgets/cpwl_systemhandle.h"
#include "widgets/cpwl_wnd.h"

namespace pwl_test {

class TestHost : public CPWL_SystemHandle {
 public:
  struct MenuItem {
    KL_INT32 command_id = 0;
    CKL_WideString caption;
    bool separator = false;
    bool enabled = true;
  };
  struct Timer {
    KL_INT32 interval_ms = 0;
    PWL_TimerProc proc = nullptr;
  };

  void InvalidateRect(PWL_WindowHandle window, KL_RECT rect) override;
  CKL_WideString GetClipboardText(PWL_WindowHandle window) override;
  bool SetClipboardText(PWL_WindowHandle window, const CKL_WideString& text) override;
  void ClientToScreen(PWL_WindowHandle window, KL_INT32& x, KL_INT32& y) override;
  void ScreenToClient(PWL_WindowHandle window, KL_INT32& x, KL_INT32& y) override;
  void SetCursor(KL_INT32 kind) override;
  PWL_MenuHandle CreatePopupMenu() override;
  bool AppendMenuItem(PWL_MenuHandle menu, KL_INT32 command_id,
                      const CKL_WideString& caption) override;
  bool EnableMenuItem(PWL_MenuHandle menu, KL_INT32 command_id, bool enabled) override;
  KL_INT32 TrackPopupMenu(PWL_MenuHandle menu, KL_INT32 x, KL_INT32 y,
                          PWL_WindowHandle owner) override;
  void DestroyMenu(PWL_MenuHandle menu) override;
  CKL_ByteString GetNativeFaceName(KL_INT32 charset) override;
  bool HasNativeFace(KL_BYTE charset, const CKL_ByteString& face_name) override;
  CPDF_Font* CreatePDFFont(CPDF_Document* document, const CKL_ByteString& face_name,
                           KL_BYTE charset) override;
  KL_INT32 SetTimer(KL_INT32 interval_ms, PWL_TimerProc proc) override;
  void KillTimer(KL_INT32 timer_id) override;
  bool IsShiftKeyDown() override { return shift; }
  bool IsCtrlKeyDown() override { return ctrl; }
  bool IsAltKeyDown() override { return alt; }
  bool IsInsertKeyToggled() override { return insert; }
  SYSTEMTIME GetLocalTime() override { return local_time; }

  // Calls the timer's callback when the id runs.
  void Tick(KL_INT32 timer_id);
  // Calls the library's callback with any id, as a late host message would.
  void TickRaw(KL_INT32 timer_id);
  size_t RunningTimers() const { return timers_.size(); }
  // The id of the last timer started, 0 before any.
  KL_INT32 LastTimerId() const { return next_timer_id_ - 1; }

  // Recorded calls and answers.
  std::vector<KL_RECT> invalidated;
  std::vector<KL_INT32> cursors;
  CKL_WideString clipboard;
  bool clipboard_refuses = false;
  std::map<int, std::vector<MenuItem>> menus;
  KL_INT32 menu_choice = 0;
  KL_INT32 screen_offset_x = 100;
  KL_INT32 screen_offset_y = 200;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool insert = false;
  SYSTEMTIME local_time = {};
  bool refuse_timers = false;
  // Face queries and font creations, in order.
  std::vector<std::string> face_queries;
  std::vector<std::string> created_fonts;

 private:
  std::map<KL_INT32, Timer> timers_;
  KL_INT32 next_timer_id_ = 1;
  int next_menu_ = 1;
};

// The widget tests draw in device space and keep no undo history, so the
// provider answers identity and refuses every undo request.
class NullProvider : public CPWL_Provider {
 public:
  CKL_Matrix GetRootToDeviceMatrix(void*) override { return CKL_Matrix(); }
  CKL_WideString LoadMenuItemText(CPWL_Wnd*, KL_INT32) override { return CKL_WideString(); }
  bool CanUndo(CPWL_EditEngine*) override { return false; }
  bool CanRedo(CPWL_EditEngine*) override { return false; }
  bool Undo(CPWL_EditEngine*) override { return false; }
  bool Redo(CPWL_EditEngine*) override { return false; }
};

// Creates fonts in the document the test made instead of one of the
// resolver's own, so the test can reach the fonts through its document.
class DocumentResolver : public CPWL_FontResolver {
 public:
  DocumentResolver(CPWL_SystemHandle* host, CPDF_Document* document)
      : CPWL_FontResolver(host), document_(document) {}
  CPDF_Document* GetFontDocument() override { return document_; }

 private:
  CPDF_Document* document_;
};

// The empty document and resolver a widget test takes its fonts from. The
// resolver is declared last so it goes before the document it points into.
struct WidgetFonts {
  // False when the document cannot be set up.
  bool Init(CPWL_SystemHandle* host) {
    document = CPDF_Document::ConstructNew();
    if (!document->InitEmpty()) return false;
    resolver = std::make_unique<DocumentResolver>(host, document.get());
    resolver->Setup(nullptr);
    return true;
  }

  std::unique_ptr<CPDF_Document> document;
  std::unique_ptr<DocumentResolver> resolver;
};

// Create parameters with what every widget test passes; the caller adds
// style, size and colours.
inline CPWL_CreateParam WidgetParam(const CKL_FloatRect& rect, CPWL_SystemHandle* host,
                                    CPWL_Provider* provider, WidgetFonts& fonts,
                                    PWL_WindowHandle window) {
  CPWL_CreateParam param;
  param.rect = rect;
  param.system_handle = host;
  param.provider = provider;
  param.font_provider = fonts.resolver.get();
  param.attached_window = window;
  return param;
}

}  // namespace pwl_test

#endif  // WIDGETS_TESTS_PWL_TEST_HOST_H_
