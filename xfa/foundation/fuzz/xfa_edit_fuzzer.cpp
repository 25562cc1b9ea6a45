// libFuzzer target over the text-edit engine: the first bytes give the
// parameters (styles, plate, lines per page, limit, chunk size, alignment),
// the rest is a sequence of operations with their arguments (typing and
// pasting, deleting, removing, replacing, selecting, caret moves and
// clicks, setting text, compacting, laying out, searching, loading pages and
// reading their glyphs and boxes). The undo records the engine hands out
// are kept and fed back to Undo and Redo, whole or with bytes changed or cut
// off. The engine uses DejaVu Sans. The seed corpus is
// xfa/foundation/fuzz/edit_seeds; the test suite replays it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_textcharpos.h"
#include "xfa/foundation/edit/ckl_texteditengine.h"
#include "xfa/foundation/edit/ckl_texteditpage.h"
#include "xfa/foundation/edit/ikl_texteditsink.h"
#include "xfa/foundation/fonts/ckl_textfont.h"

namespace edit_fuzzer_detail {

constexpr size_t kMaxRecords = 64;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

CKL_TextFont* Font() {
  static CKL_TextFont* font = [] {
    if (!KL_GetGraphicsModule()) KL_InitGraphicsEngine();
    return KL_LoadFontFromFile(u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", nullptr);
  }();
  return font;
}

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return pos_ >= size_; }
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  int32_t Small() { return static_cast<int8_t>(Byte()); }
  int32_t Index() { return Byte() | (Byte() << 8); }
  std::u16string Text() {
    static const char16_t kUnits[] = u"ab Z9.'\r\n\t\u05D0\u0628\u0644\u0627\u4E00\u0301\u00AD-";
    std::u16string text;
    const size_t length = Byte() % 24;
    for (size_t i = 0; i < length; ++i) {
      const uint8_t b = Byte();
      text += b < 200 ? kUnits[b % (std::size(kUnits) - 1)] : static_cast<char16_t>(b << 4 | Byte());
    }
    return text;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

class Sink final : public IKL_TextEditEventSink {
 public:
  void OnCaretChanged(CKL_TextEditEngine*, KL_INT32, bool) override {}
  void OnTextChanged(CKL_TextEditEngine*, const KL_TextEditChange&) override {}
  void OnPageCountChanged(CKL_TextEditEngine*) override {}
  void OnSelectionChanged(CKL_TextEditEngine*) override {}
  void OnPageLoad(CKL_TextEditEngine* engine, KL_INT32 page, KL_INT32) override {
    if (CKL_TextEditPage* p = engine->GetPage(page)) p->Load();
  }
  void OnPageUnload(CKL_TextEditEngine* engine, KL_INT32 page, KL_INT32) override {
    if (CKL_TextEditPage* p = engine->GetPage(page)) p->Unload();
  }
  void OnCaretPageChanged(CKL_TextEditEngine*, KL_INT32) override {}
  void OnAddUndoRecord(CKL_TextEditEngine*, const KL_BYTE* record, KL_INT32 size) override {
    if (records.size() >= kMaxRecords) records.erase(records.begin());
    records.emplace_back(record, record + size);
  }
  bool OnValidate(CKL_TextEditEngine*, const CKL_WideString& text) override {
    return refuse_long == 0 || text.GetLength() < refuse_long;
  }

  std::vector<std::vector<uint8_t>> records;
  KL_INT32 refuse_long = 0;
};

void LayOut(CKL_TextEditEngine& engine) {
  engine.BeginLayout();
  while (engine.LayoutStep(nullptr) < 100) {
  }
  engine.FinishLayout();
}

void UsePage(CKL_TextEditEngine& engine, Input& in) {
  if (engine.CountPages() == 0) return;
  CKL_TextEditPage* page = engine.GetPage(in.Byte() % engine.CountPages());
  if (!page->Load()) return;
  const CKL_RectF box = page->GetContentBox();
  std::vector<CKL_TextCharPos> glyphs;
  page->GetGlyphPositions(CKL_RectF{box.left, box.top, box.width, box.height / 2}, glyphs);
  CKL_RectF char_box;
  page->GetCharBox(in.Index() % (page->GetCharCount() + 1), char_box, in.Byte() & 1);
  std::vector<CKL_RectF> boxes;
  page->GetRangeBoxes(in.Small(), in.Small(), boxes);
  bool before = true;
  const CKL_PointF point{static_cast<KL_FLOAT>(in.Small()) * 2, static_cast<KL_FLOAT>(in.Small()) * 2};
  const KL_INT32 hit = page->HitTest(point, before);
  Check(hit >= 0 && hit <= engine.GetTextLength());
  KL_INT32 count = 0;
  page->SelectWord(point, count);
  for (KL_INT32 position = 1; position != 0;) {
    CKL_TextEditTextProvider* provider = nullptr;
    const CKL_TextEditPiece* piece = page->GetNextPiece(position, provider);
    if (!piece) break;
    CKL_WideString text;
    provider->GetPieceText(piece, text);
    provider->GetGlyphRecords(const_cast<CKL_TextEditPiece*>(piece), nullptr, 0, -1);
  }
  page->Unload();
}

}  // namespace edit_fuzzer_detail

int KL_TextEditFuzzOne(const uint8_t* data, size_t size) {
  using namespace edit_fuzzer_detail;
  Input in(data, size);
  Sink sink;
  KL_TextEditParams params;
  params.font = Font();
  params.edit_styles = in.Byte() | (in.Byte() << 8);
  params.layout_styles = in.Byte();
  params.alignment = in.Byte() & 0x33;
  params.plate_width = static_cast<KL_FLOAT>(in.Byte()) + 1;
  params.plate_height = static_cast<KL_FLOAT>(in.Byte()) + 1;
  params.lines_per_page = in.Byte() % 8;
  params.font_size = static_cast<KL_FLOAT>(in.Byte() % 30 + 4);
  params.line_spacing = params.font_size * 1.2f;
  params.paragraph_char = (in.Byte() & 1) ? 0x2029 : 0x000A;
  params.keep_line_end_style = in.Byte() & 1;
  params.event_sink = &sink;
  sink.refuse_long = in.Byte() % 40;
  std::unique_ptr<CKL_TextEditEngine, void (*)(CKL_TextEditEngine*)> engine(
      KL_CreateTextEditEngine(), [](CKL_TextEditEngine* e) { e->Release(); });
  if (!engine) return 0;
  engine->SetTextLimit(in.Byte() % 50);
  engine->SetMaskChar(u'*' + in.Byte() % 4);
  if (const uint8_t chunk = in.Byte() % 16) engine->SetBufferChunkSize(chunk);
  engine->SetParams(params);
  const std::u16string first = in.Text();
  engine->SetText(CKL_WideString(first.data(), static_cast<int>(first.size())));
  LayOut(*engine);

  for (int steps = 0; steps < 400 && !in.empty(); ++steps) {
    const uint8_t op = in.Byte() % 20;
    switch (op) {
      case 0:
      case 1: {
        const std::u16string text = in.Text();
        engine->Insert(0, text.data(), static_cast<KL_INT32>(text.size()));
        break;
      }
      case 2:
        engine->Delete(engine->GetCaretPos() + in.Small() % 3, in.Byte() & 1);
        break;
      case 3:
        engine->Remove(in.Small(), in.Small());
        break;
      case 4: {
        const KL_INT32 start = in.Small();
        const KL_INT32 count = in.Small();
        const std::u16string text = in.Text();
        engine->Replace(start, count, CKL_WideString(text.data(), static_cast<int>(text.size())));
        break;
      }
      case 5:
        engine->AddSelection(in.Small(), in.Small());
        break;
      case 6:
        engine->ClearSelections();
        break;
      case 7:
        engine->MoveCaret(in.Byte() % 16, in.Byte() & 1);
        break;
      case 8:
        engine->SetCaretPos(in.Small(), in.Byte() & 1);
        break;
      case 9:
        engine->MoveCaretToPoint(
            CKL_PointF{static_cast<KL_FLOAT>(in.Small()) * 3, static_cast<KL_FLOAT>(in.Small()) * 3});
        break;
      case 10:
      case 11: {
        if (sink.records.empty()) break;
        const std::vector<uint8_t> record = sink.records[in.Byte() % sink.records.size()];
        if (op == 10) {
          engine->Undo(record.data(), static_cast<KL_INT32>(record.size()));
        } else {
          engine->Redo(record.data(), static_cast<KL_INT32>(record.size()));
        }
        break;
      }
      case 12: {
        // A damaged record: a byte changed or the tail cut off.
        if (sink.records.empty()) break;
        std::vector<uint8_t> record = sink.records[in.Byte() % sink.records.size()];
        if (in.Byte() & 1) {
          record[in.Byte() % record.size()] = in.Byte();
        } else {
          record.resize(in.Byte() % (record.size() + 1));
        }
        if (in.Byte() & 1) {
          engine->Undo(record.data(), static_cast<KL_INT32>(record.size()));
        } else {
          engine->Redo(record.data(), static_cast<KL_INT32>(record.size()));
        }
        break;
      }
      case 13: {
        const std::u16string text = in.Text();
        engine->SetText(CKL_WideString(text.data(), static_cast<int>(text.size())));
        if (in.Byte() & 1) LayOut(*engine);
        break;
      }
      case 14:
        engine->CompactBuffer(nullptr);
        break;
      case 15:
        LayOut(*engine);
        break;
      case 16: {
        const std::u16string pattern = in.Text();
        CKL_FindContext* context = engine->BeginFind(
            CKL_WideString(pattern.data(), static_cast<int>(pattern.size())), in.Small(), in.Byte());
        for (int i = 0; context && i < 8 && engine->FindNext(context) >= 0; ++i) {
        }
        engine->EndFind(context);
        break;
      }
      case 17:
        UsePage(*engine, in);
        break;
      case 18: {
        params.edit_styles ^= 1u << (in.Byte() % 10);
        params.plate_width = static_cast<KL_FLOAT>(in.Byte()) + 1;
        engine->SetParams(params);
        break;
      }
      case 19:
        engine->SetTextLimit(in.Byte() % 50);
        break;
    }
    Check(engine->GetCaretPos() >= 0 && engine->GetCaretPos() <= engine->GetTextLength());
    CKL_WideString text;
    engine->GetText(text);
  }
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_TextEditFuzzOne(data, size);
}
#endif
