// Engines with DejaVu Sans for the edit tests, and small helpers.
#ifndef XFA_FOUNDATION_EDIT_TESTS_EDIT_TEST_SUPPORT_H_
#define XFA_FOUNDATION_EDIT_TESTS_EDIT_TEST_SUPPORT_H_

#include <memory>
#include <string>

#include "xfa/foundation/edit/ckl_texteditengine.h"
#include "xfa/foundation/edit/tests/recording_sink.h"
#include "xfa/foundation/fonts/ckl_textfont.h"
#include "xfa/foundation/fonts/tests/engine_for_tests.h"

struct KL_TextEditEngineDeleter {
  void operator()(CKL_TextEditEngine* engine) const { engine->Release(); }
};
using EnginePtr = std::unique_ptr<CKL_TextEditEngine, KL_TextEditEngineDeleter>;

// The shared test font, or null when DejaVu Sans is not installed.
inline CKL_TextFont* EditTestFont() {
  static CKL_TextFont* font = [] {
    KL_EnsureGraphicsEngineForTests();
    return KL_LoadFontFromFile(u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", nullptr);
  }();
  return font;
}

inline std::u16string U16(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}

inline std::u16string TextOf(const CKL_TextEditEngine& engine) {
  CKL_WideString text;
  engine.GetText(text);
  return std::u16string(static_cast<const char16_t*>(text), text.GetLength());
}

// Parameters of a typical field: 10-point DejaVu Sans on 12-point lines.
inline KL_TextEditParams EditTestParams(TextEditRecordingSink* sink, KL_UINT32 edit_styles,
                                        KL_FLOAT plate_width = 200, KL_INT32 lines_per_page = 20) {
  KL_TextEditParams params;
  params.plate_width = plate_width;
  params.plate_height = 12.0f * static_cast<KL_FLOAT>(lines_per_page);
  params.lines_per_page = lines_per_page;
  params.edit_styles = edit_styles;
  params.font = EditTestFont();
  params.font_size = 10;
  params.line_spacing = 12;
  params.paragraph_char = 0x000A;
  params.event_sink = sink;
  return params;
}

// Runs the whole layout as the widget does after setting text.
inline void LayOut(CKL_TextEditEngine& engine) {
  engine.BeginLayout();
  while (engine.LayoutStep(nullptr) < 100) {
  }
  engine.FinishLayout();
}

inline EnginePtr MakeEngine(const KL_TextEditParams& params, const std::u16string& text) {
  EnginePtr engine(KL_CreateTextEditEngine());
  engine->SetParams(params);
  engine->SetText(CKL_WideString(text.data(), static_cast<int>(text.size())));
  LayOut(*engine);
  return engine;
}

inline KL_INT32 Type(CKL_TextEditEngine& engine, const std::u16string& text) {
  return engine.Insert(0, text.data(), static_cast<KL_INT32>(text.size()));
}

#endif  // XFA_FOUNDATION_EDIT_TESTS_EDIT_TEST_SUPPORT_H_
