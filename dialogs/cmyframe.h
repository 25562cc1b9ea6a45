// CMyFrame: the "True Type Font" popup frame of the glyph viewer, holding
// the glyph view and its OK and Cancel buttons; and
// Reader_ShowTrueTypeGlyphs, which shows an embedded TrueType program's
// glyphs in it and runs it modally.
#ifndef DIALOGS_CMYFRAME_H_
#define DIALOGS_CMYFRAME_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "dialogs/creader_glyphview.h"
#include "platform/framework/fw_wnd.h"

class CMyFrame : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  static constexpr const char16_t* kClassName = u"CMyFrame";
  static constexpr const char16_t* kTitle = u"True Type Font";
  static constexpr UINT kViewId = 100;
  static constexpr int32_t kButtonWidth = 90;
  static constexpr int32_t kButtonHeight = 30;

  CMyFrame() = default;
  ~CMyFrame() override;

  // The overlapped popup of `size` centred on the screen, owned by `owner`,
  // with the view (laid out by the caller beforehand) and the buttons.
  BOOL CreateFrame(HWND owner, SIZE size);
  CReader_GlyphView& View() { return view_; }
  // -1 while running, 1 for OK, 0 for Cancel or a closed frame.
  int32_t Result() const { return result_; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnClose() override;
  void OnSize(UINT type, int cx, int cy) override;

 private:
  void Finish(int32_t result);

  CReader_GlyphView view_;
  HWND ok_ = nullptr;
  HWND cancel_ = nullptr;
  int32_t result_ = -1;
};

// Shows the glyphs of a TrueType program (`length` bytes) and waits for OK
// or Cancel. Returns 1 when the user confirmed (or the loop ended on a quit
// message, which is posted again), with `labels` holding four bytes per
// laid-out glyph; 0 otherwise. A program that does not begin with version
// 0x00010000 shows nothing; a font whose tables cannot be read shows
// "Sorry, Fail to get the font!". `labels` may be null.
int32_t Reader_ShowTrueTypeGlyphs(HWND owner, const uint8_t* program, size_t length,
                                  std::vector<uint8_t>* labels, int32_t* entry_count);

#endif  // DIALOGS_CMYFRAME_H_
