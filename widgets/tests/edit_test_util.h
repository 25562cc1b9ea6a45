// Helpers of the edit engine tests: a fixed-width layout provider, a
// recording owner and an engine made over them.
#ifndef WIDGETS_TESTS_EDIT_TEST_UTIL_H_
#define WIDGETS_TESTS_EDIT_TEST_UTIL_H_

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pdf/interactive/ipdf_variabletextprovider.h"
#include "widgets/cpwl_editengine.h"

namespace pwl_test {

// Every character 500 thousandths wide, ascent 800, descent -200, one font.
class FixedProvider : public IPDF_VariableTextProvider {
 public:
  KL_INT32 GetCharWidth(KL_INT32, KL_WORD, KL_INT32) override { return 500; }
  KL_INT32 GetTypeAscent(KL_INT32) override { return 800; }
  KL_INT32 GetTypeDescent(KL_INT32) override { return -200; }
  KL_INT32 GetCharFontIndex(KL_WORD, KL_INT32, KL_INT32) override { return 0; }
  KL_BOOL IsLatinChar(KL_WORD) override { return false; }
  KL_INT32 GetDefaultFontIndex() override { return 0; }
};

// Records the notifications; a hook may call back into the engine from
// InvalidateRect.
class RecordingNotify : public CPWL_EditNotify, public CPWL_EditOperationNotify {
 public:
  void SetScrollInfoX(KL_FLOAT, KL_FLOAT, KL_FLOAT, KL_FLOAT, KL_FLOAT small_step,
                      KL_FLOAT) override {
    ++scroll_info_x;
    last_small_step = small_step;
  }
  void SetScrollInfoY(KL_FLOAT, KL_FLOAT, KL_FLOAT, KL_FLOAT, KL_FLOAT, KL_FLOAT) override {}
  void SetScrollPosX(KL_FLOAT) override { ++scroll_pos; }
  void SetScrollPosY(KL_FLOAT) override { ++scroll_pos; }
  void SetCaret(bool visible, const CKL_PointF& head, const CKL_PointF& foot,
                const CPWL_TextPosition& position) override {
    ++carets;
    caret_visible = visible;
    caret_head = head;
    caret_foot = foot;
    caret_position = position;
  }
  void CaretChange(const CPWL_SectionStyle&, const CPWL_WordStyle&) override { ++caret_changes; }
  void ContentChange(const CKL_FloatRect& rect) override {
    ++content_changes;
    content = rect;
  }
  void InvalidateRect(const CKL_FloatRect& rect) override {
    invalidated.push_back(rect);
    if (on_invalidate) on_invalidate();
  }
  void OnInsertChar(const CPWL_TextPosition& caret, const CPWL_TextPosition&) override {
    inserted_at.push_back(caret);
  }
  void OnInsertBreak(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnBackspace(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnDelete(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnClear(const CPWL_TextPosition&, const CPWL_TextPosition&) override { ++clears; }
  void OnInsertText(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnSetText(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnAddUndo(CPWL_EditUndoItem*) override { ++undo_items; }

  void ResetCounts() {
    scroll_info_x = scroll_pos = carets = caret_changes = content_changes = clears = 0;
    undo_items = 0;
    invalidated.clear();
    inserted_at.clear();
  }

  int scroll_info_x = 0;  // one per re-layout
  KL_FLOAT last_small_step = 0;
  int scroll_pos = 0;
  int carets = 0;
  bool caret_visible = false;
  CKL_PointF caret_head;
  CKL_PointF caret_foot;
  CPWL_TextPosition caret_position;
  int caret_changes = 0;
  int content_changes = 0;
  CKL_FloatRect content;
  std::vector<CKL_FloatRect> invalidated;
  std::vector<CPWL_TextPosition> inserted_at;
  int clears = 0;
  int undo_items = 0;
  std::function<void()> on_invalidate;
};

struct EngineDeleter {
  void operator()(CPWL_EditEngine* engine) const { PWL_DeleteEditEngine(engine); }
};
using EnginePtr = std::unique_ptr<CPWL_EditEngine, EngineDeleter>;

struct EngineOptions {
  CKL_FloatRect rect = CKL_FloatRect(0, 100, 0, 100);
  KL_FLOAT font_size = 10;
  bool multi_line = false;
  bool wrap = false;
  bool rich = false;
  bool scroll = false;
  KL_INT32 alignment = 0;
};

// An initialised engine over the provider, reporting to notify (may be null).
inline EnginePtr MakeEngine(IPDF_VariableTextProvider* provider, RecordingNotify* notify,
                            const EngineOptions& options = EngineOptions()) {
  EnginePtr engine(PWL_NewEditEngine());
  engine->SetLayoutProvider(provider);
  engine->SetLayoutRect(options.rect, false);
  engine->SetFontSize(options.font_size, false);
  engine->SetMultiLine(options.multi_line, false);
  engine->SetAutoWrap(options.wrap, false);
  engine->SetRichTextMode(options.rich, false);
  engine->EnableScroll(options.scroll, false);
  engine->SetAlignment(options.alignment, false);
  if (notify) {
    engine->SetNotify(notify);
    engine->SetOperationNotify(notify);
    engine->EnableOperationNotify(true);
  }
  engine->Initialize();
  engine->Paint();
  return engine;
}

inline std::u16string Text(const CKL_WideString& text) {
  return std::u16string(static_cast<const char16_t*>(text), text.GetLength());
}

}  // namespace pwl_test

#endif  // WIDGETS_TESTS_EDIT_TEST_UTIL_H_
