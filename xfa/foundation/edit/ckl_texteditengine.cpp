#include "xfa/foundation/edit/ckl_texteditengine.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "base/ikl_pausecheck.h"
#include "xfa/foundation/base/ckl_stream.h"
#include "xfa/foundation/edit/ckl_texteditbuffer.h"
#include "xfa/foundation/edit/ckl_texteditpage.h"
#include "xfa/foundation/edit/kl_texteditregistry.h"
#include "xfa/foundation/fonts/ckl_textfont.h"
#include "xfa/foundation/text/ckl_plaintextbreak.h"

namespace {

constexpr KL_INT32 kChunkSize = 1024;

}  // namespace

void CKL_TextEditEngine::BreakDeleter::operator()(CKL_PlainTextBreak* engine) const {
  engine->Release();
}

CKL_TextEditEngine* KL_CreateTextEditEngine() {
  CKL_TextEditEngine* engine = new CKL_TextEditEngine;
  if (!engine) return nullptr;
  if (!engine->Init()) {
    delete engine;
    return nullptr;
  }
  return engine;
}

bool CKL_TextEditEngine::Init() {
  buffer_ = CKL_TextEditBuffer::Create(kChunkSize);
  if (!buffer_) return false;
  const char16_t mark = paragraph_mark_;
  if (buffer_->Insert(0, &mark, 1) < 0) return false;
  RebuildParagraphs();
  id_ = KL_RegisterTextEditEngine(this);
  return id_ != 0;
}

CKL_TextEditEngine::~CKL_TextEditEngine() {
  if (id_) KL_UnregisterTextEditEngine(id_);
  pages_.clear();
  paragraphs_.clear();
  if (buffer_) buffer_->Release();
  if (params_.font) params_.font->Release();
}

bool CKL_TextEditEngine::SetParams(const KL_TextEditParams& params) {
  if (!break_) {
    break_.reset(KL_CreatePlainTextBreak(0));
    if (!break_ || !break_->IsValid()) {
      break_.reset();
      return false;
    }
  }
  if (params.font) params.font->Retain();
  if (params_.font) params_.font->Release();
  params_ = params;
  const char16_t old_mark = paragraph_mark_;
  paragraph_mark_ = params.paragraph_char;
  take_line_end_style_ = params.keep_line_end_style == 0;
  // The stored marks follow the new paragraph character.
  if (old_mark != paragraph_mark_) {
    ReleasePages();
    buffer_->ReplaceUnits(old_mark, paragraph_mark_);
    RebuildParagraphs();
  }

  const KL_UINT32 layout = params.layout_styles;
  KL_UINT32 styles = break_->GetLayoutStyles();
  auto copy_bit = [&styles](KL_UINT32 target, bool on) {
    styles = on ? (styles | target) : (styles & ~target);
  };
  copy_bit(1u << 1, layout & (1u << 0));
  copy_bit(1u << 2, layout & (1u << 1));
  copy_bit(1u << 3, layout & (1u << 2));
  copy_bit(1u << 4, layout & (1u << 6));
  copy_bit(1u << 5, layout & (1u << 7));
  copy_bit(1u << 6, layout & (1u << 3));
  copy_bit(1u << 8, layout & (1u << 5));
  copy_bit(1u << 9, !(params.edit_styles & KL_TEXTEDIT_STYLE_MULTILINE));
  copy_bit(1u << 10, layout & (1u << 4));
  break_->SetLayoutStyles(styles);

  KL_INT32 alignment = 0;
  if (params.alignment & KL_TEXTEDIT_ALIGN_JUSTIFIED) {
    alignment = KL_PLAINALIGN_JUSTIFIED;
  } else if (params.alignment & KL_TEXTEDIT_ALIGN_DISTRIBUTED) {
    alignment = KL_PLAINALIGN_DISTRIBUTED;
  }
  if (params.alignment & KL_TEXTEDIT_ALIGN_CENTER) {
    alignment |= KL_PLAINALIGN_CENTER;
  } else if (params.alignment & KL_TEXTEDIT_ALIGN_RIGHT) {
    alignment |= KL_PLAINALIGN_RIGHT;
  }
  break_->SetAlignment(alignment);

  const KL_FLOAT plate = IsVertical() ? params.plate_height : params.plate_width;
  break_->SetLineWidth((params.edit_styles & KL_TEXTEDIT_STYLE_AUTOWRAP) ? plate : 65535.0f);
  lines_per_page_ = std::max(params.lines_per_page, 1);
  if (layout & KL_TEXTEDIT_LAYOUT_COMB)
    break_->SetCombWidth(text_limit_ > 0 ? plate / static_cast<KL_FLOAT>(text_limit_) : plate);
  break_->SetFont(params.font);
  break_->SetFontSize(params.font_size);
  break_->SetTabWidth(params.tab_width, params.tab_mode != 0);
  break_->SetDefaultChar(params.default_char);
  break_->SetParagraphBreakChar(params.paragraph_char);
  break_->SetCharRotation(params.char_rotation);
  break_->SetLineBreakTolerance(params.font_size * 0.2f);
  break_->SetHorizontalScale(params.horizontal_scale);
  break_->SetCharSpace(static_cast<KL_FLOAT>(params.char_spacing));
  layout_valid_ = false;
  return true;
}

KL_INT32 CKL_TextEditEngine::CountPages() const {
  if (total_lines_ <= 0) return 0;
  return (total_lines_ - 1) / lines_per_page_ + 1;
}

CKL_TextEditPage* CKL_TextEditEngine::GetPage(KL_INT32 index) const {
  if (index < 0 || index >= static_cast<KL_INT32>(pages_.size())) return nullptr;
  return pages_[static_cast<size_t>(index)].get();
}

CKL_TextEditParagraph* CKL_TextEditEngine::GetParagraph(KL_INT32 index) const {
  if (index < 0 || index >= CountParagraphs()) return nullptr;
  return paragraphs_[static_cast<size_t>(index)].get();
}

void CKL_TextEditEngine::SetBufferChunkSize(KL_INT32 chunk_size) {
  if (chunk_size < 1) return;
  ReleasePages();
  selections_.clear();
  if (buffer_->SetChunkSize(chunk_size)) {
    const char16_t mark = paragraph_mark_;
    buffer_->Insert(0, &mark, 1);
    caret_index_ = 0;
  }
  RebuildParagraphs();
}

KL_INT32 CKL_TextEditEngine::GetTextLength() const { return buffer_->GetTextLength() - 1; }

KL_INT32 CKL_TextEditEngine::CompactBuffer(IKL_PauseCheck* pause) {
  return buffer_->Optimize(pause);
}

// Paragraphs and lines

bool CKL_TextEditParagraph::GetLineInfo(KL_INT32 line, KL_INT32& first, KL_INT32& count) const {
  if (load_count_ <= 0 || line < 0 || line >= static_cast<KL_INT32>(line_lengths_.size()))
    return false;
  first = first_;
  for (KL_INT32 i = 0; i < line; ++i) first += line_lengths_[static_cast<size_t>(i)];
  count = line_lengths_[static_cast<size_t>(line)];
  return true;
}

void CKL_TextEditEngine::RebuildParagraphs() {
  paragraphs_.clear();
  layout_valid_ = false;
  CKL_TextEditBufferIterator it(buffer_);
  const KL_INT32 length = buffer_->GetTextLength();
  KL_INT32 start = 0;
  for (KL_INT32 i = 0; i < length; ++i) {
    if (i > 0) it.Next(false);
    if (it.GetChar() == paragraph_mark_ || i == length - 1) {
      paragraphs_.push_back(std::make_unique<CKL_TextEditParagraph>(this, start, i - start + 1));
      start = i + 1;
    }
  }
  // Engine code relies on a paragraph to hold the caret.
  if (paragraphs_.empty())
    paragraphs_.push_back(std::make_unique<CKL_TextEditParagraph>(this, 0, 0));
}

KL_INT32 CKL_TextEditEngine::ParagraphOfChar(KL_INT32 index) const {
  KL_INT32 low = 0;
  KL_INT32 high = CountParagraphs() - 1;
  while (low < high) {
    const KL_INT32 mid = (low + high + 1) / 2;
    if (paragraphs_[static_cast<size_t>(mid)]->first_ <= index) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  return std::max(low, 0);
}

KL_INT32 CKL_TextEditEngine::ParagraphOfLine(KL_INT32 line, KL_INT32& line_in_paragraph) const {
  KL_INT32 total = 0;
  const KL_INT32 count = CountParagraphs();
  for (KL_INT32 i = 0; i < count; ++i) {
    const KL_INT32 lines = std::max(paragraphs_[static_cast<size_t>(i)]->line_count_, 0);
    if (total + lines > line) {
      line_in_paragraph = line - total;
      return i;
    }
    total += lines;
  }
  line_in_paragraph = 0;
  return count ? count - 1 : -1;
}

KL_INT32 CKL_TextEditEngine::CountLines(const CKL_TextEditParagraph& paragraph,
                                        std::vector<KL_INT32>* lengths, bool masked) {
  if (lengths) lengths->clear();
  if (!break_) {
    // Without parameters there is no break engine: a paragraph is a line.
    if (lengths) lengths->push_back(paragraph.length_);
    return 1;
  }
  break_->EndBreak(KL_BREAK_STATUS_PARAGRAPH);
  break_->ClearBreakPieces();
  break_->Reset();
  CKL_TextEditBufferIterator it(buffer_, masked ? mask_char_ : 0);
  it.SetAt(paragraph.first_);
  const KL_INT32 last = paragraph.first_ + paragraph.length_ - 1;
  KL_INT32 lines = 0;
  KL_INT32 counted = 0;
  auto take_line = [&]() {
    ++lines;
    if (lengths) {
      KL_INT32 chars = 0;
      const KL_INT32 pieces = break_->CountBreakPieces();
      for (KL_INT32 p = 0; p < pieces; ++p) chars += break_->GetBreakPiece(p)->char_count;
      lengths->push_back(chars);
      counted += chars;
    }
    break_->ClearBreakPieces();
  };
  for (KL_INT32 i = paragraph.first_; i <= last; ++i) {
    if (i > paragraph.first_) it.Next(false);
    KL_INT32 status = break_->AppendChar(it.GetChar());
    if (i == last) {
      if (status == KL_BREAK_STATUS_LINE) {
        // The mark broke the line before it: the mark ends a line of its
        // own.
        take_line();
        status = break_->EndBreak(KL_BREAK_STATUS_PARAGRAPH);
      } else if (status < KL_BREAK_STATUS_LINE) {
        status = break_->EndBreak(KL_BREAK_STATUS_PARAGRAPH);
      }
    }
    if (status > KL_BREAK_STATUS_PIECE) take_line();
  }
  break_->ClearBreakPieces();
  break_->Reset();
  if (lines == 0) {
    lines = 1;
    if (lengths) lengths->push_back(0);
  }
  // Whatever the break engine kept back belongs to the last line, so that
  // the lines always cover the paragraph.
  if (lengths) lengths->back() += paragraph.length_ - counted;
  return lines;
}

void CKL_TextEditEngine::RecountParagraph(CKL_TextEditParagraph& paragraph) {
  // Lines are counted as they are shown: under the mask in password style,
  // so that pages hold the lines their loads lay out.
  paragraph.line_count_ = CountLines(paragraph, nullptr, IsPassword());
  if (paragraph.load_count_ > 0) CountLines(paragraph, &paragraph.line_lengths_, IsPassword());
}

void CKL_TextEditEngine::LoadParagraph(CKL_TextEditParagraph* paragraph) {
  if (!paragraph) return;
  if (paragraph->load_count_++ > 0) return;
  const KL_INT32 lines = CountLines(*paragraph, &paragraph->line_lengths_, IsPassword());
  // Counting and loading may differ in password style; the counted lines
  // decide the pages.
  if (paragraph->line_count_ < 0) paragraph->line_count_ = lines;
  while (static_cast<KL_INT32>(paragraph->line_lengths_.size()) < paragraph->line_count_)
    paragraph->line_lengths_.push_back(0);
  while (static_cast<KL_INT32>(paragraph->line_lengths_.size()) > paragraph->line_count_) {
    const KL_INT32 tail = paragraph->line_lengths_.back();
    paragraph->line_lengths_.pop_back();
    paragraph->line_lengths_.back() += tail;
  }
}

void CKL_TextEditEngine::UnloadParagraph(CKL_TextEditParagraph* paragraph) {
  if (!paragraph || paragraph->load_count_ <= 0) return;
  if (--paragraph->load_count_ == 0) {
    paragraph->line_lengths_.clear();
    paragraph->line_lengths_.shrink_to_fit();
  }
}

// Pages

void CKL_TextEditEngine::NotifyPageCount() {
  if (params_.event_sink) params_.event_sink->OnPageCountChanged(this);
}

void CKL_TextEditEngine::ResizePages() {
  const KL_INT32 wanted = CountPages();
  if (total_lines_ <= 0) return;
  const KL_INT32 have = static_cast<KL_INT32>(pages_.size());
  if (wanted == have) return;
  if (wanted < have) {
    pages_.resize(static_cast<size_t>(wanted));
  } else {
    for (KL_INT32 i = have; i < wanted; ++i) {
      CKL_TextEditPage* page = new CKL_TextEditPage(this, i);
      if (!page) break;
      pages_.emplace_back(page);
    }
  }
  NotifyPageCount();
}

void CKL_TextEditEngine::ReleasePages() {
  if (pages_.empty()) return;
  pages_.clear();
  NotifyPageCount();
}

void CKL_TextEditEngine::EmptyText() {
  ReleasePages();
  paragraphs_.clear();
  if (!selections_.empty()) ClearSelections();
  buffer_->Clear(false);
  caret_index_ = 0;
  caret_page_ = 0;
  caret_box_ = CKL_RectF();
  anchor_ = -1;
  total_lines_ = 0;
}

// Layout

void CKL_TextEditEngine::BeginLayout() {
  locked_ = true;
  ReleasePages();
  total_lines_ = 0;
  next_paragraph_ = 0;
}

KL_INT32 CKL_TextEditEngine::LayoutStep(IKL_PauseCheck* pause) {
  const KL_INT32 count = CountParagraphs();
  KL_INT32 counted = 0;
  while (next_paragraph_ < count) {
    CKL_TextEditParagraph& paragraph = *paragraphs_[static_cast<size_t>(next_paragraph_++)];
    RecountParagraph(paragraph);
    counted += paragraph.line_count_;
    if (pause && counted > lines_per_page_ && pause->ShouldPause()) {
      total_lines_ += counted;
      return next_paragraph_ * 100 / count;
    }
  }
  total_lines_ += counted;
  return 100;
}

void CKL_TextEditEngine::FinishLayout() {
  ResizePages();
  layout_valid_ = true;
  locked_ = false;
  caret_index_ = std::clamp(caret_index_, 0, GetTextLength());
  if (CountPages() > 0) {
    caret_page_ = std::clamp(caret_page_, 0, CountPages() - 1);
    ComputeCaretBox(caret_index_, true);
  }
}

// Stream loading

void CKL_TextEditEngine::SetTextFromStream(CKL_Stream* stream) {
  EmptyText();
  const KL_INT32 length = stream ? stream->GetLength() : -1;
  if (length > 0 && (text_limit_ <= 0 || text_limit_ >= length)) {
    stream->Seek(KL_SEEK_BEGIN, stream->GetByteOrderMark(nullptr));
    const KL_INT32 block = buffer_->GetChunkSize();
    std::vector<char16_t> units(static_cast<size_t>(block));
    bool carry_cr = false;
    for (;;) {
      bool eof = false;
      const KL_INT32 read = stream->ReadText(units.data(), block, &eof, -1);
      if (read <= 0) break;
      KL_INT32 style = 0;
      const CKL_WideString converted = ConvertLineEnds(units.data(), read, &carry_cr, &style);
      TakeLineEndStyle(style);
      if (buffer_->Insert(buffer_->GetTextLength(), converted, converted.GetLength()) < 0) break;
      if (eof) break;
    }
    // A CR ending the stream stands alone.
    if (carry_cr) TakeLineEndStyle(2);
  }
  const char16_t mark = paragraph_mark_;
  buffer_->Insert(buffer_->GetTextLength(), &mark, 1);
  RebuildParagraphs();
}
