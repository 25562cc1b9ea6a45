// How the summary document is set up and how each comment is laid out on
// its pages.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/kl_memory.h"
#include "markup/base/creader_defaultappearance.h"
#include "markup/comments/fonts/reader_commentfonts.h"
#include "markup/comments/summary/creader_commentsummary.h"
#include "markup/comments/summary/creader_summaryfontprovider.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/page/cpdf_colorspace.h"
#include "pdf/page/cpdf_contentwriter.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pathobject.h"
#include "pdf/page/cpdf_textobject.h"
#include "widgets/cpwl_editengine.h"
#include "widgets/cpwl_fontresolver.h"

namespace commentsummary_layout {

// Containers nested deeper than this are not copied further: a font's
// resources are never that deep, and it bounds the work a crafted file
// can ask for.
constexpr int kMaxCopyDepth = 64;

struct SummaryEngineRelease {
  void operator()(CPWL_EditEngine* engine) const { PWL_DeleteEditEngine(engine); }
};

void SetBlack(CPDF_PageObject* object) {
  if (CPDF_ColorParams* colours = object->color_state_.New()) {
    colours->SetDefault();
    const KL_FLOAT black[3] = {0, 0, 0};
    CPDF_ColorSpace* space = CPDF_ColorSpace::LoadByName("DeviceRGB");
    colours->SetFill(space, black, 3);
    colours->SetStroke(space, black, 3);
  }
}

struct SummaryWord {
  int32_t font_index = -1;
  uint16_t character = 0;
  float width = 0;
  float height = 0;
};

struct SummaryRun {
  int32_t font_index = -1;
  CKL_ByteString codes;
  float width = 0;
};

// The first "/Name ... Tf" of a content stream; empty without one.
CKL_ByteString FirstTfName(const CKL_ByteString& content) {
  const char* data = content;
  const int length = content.GetLength();
  CKL_ByteString last_name;
  int i = 0;
  auto is_space = [](char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
  };
  auto is_delim = [](char c) { return std::strchr("()<>[]{}/%", c) != nullptr; };
  while (i < length) {
    const char c = data[i];
    if (is_space(c)) {
      ++i;
    } else if (c == '%') {
      while (i < length && data[i] != '\n' && data[i] != '\r') ++i;
    } else if (c == '(') {
      int depth = 0;
      for (; i < length; ++i) {
        if (data[i] == '\\') {
          ++i;
        } else if (data[i] == '(') {
          ++depth;
        } else if (data[i] == ')' && --depth == 0) {
          ++i;
          break;
        }
      }
    } else if (c == '/') {
      const int start = ++i;
      while (i < length && !is_space(data[i]) && !is_delim(data[i])) ++i;
      last_name = CKL_ByteString(data + start, i - start);
    } else if (is_delim(c)) {
      ++i;
    } else {
      const int start = i;
      while (i < length && !is_space(data[i]) && !is_delim(data[i])) ++i;
      if (i - start == 2 && data[start] == 'T' && data[start + 1] == 'f') return last_name;
    }
  }
  return CKL_ByteString();
}

// A copy of the stream's body (raw, still encoded) with an empty dictionary
// but for Length; the caller copies the other entries.
CPDF_Object* NewStreamShell(const CPDF_Stream* stream) {
  CPDF_StreamAccessor raw;
  KL_BYTE* data = nullptr;
  KL_UINT32 size = 0;
  if (raw.Load(stream, true) && raw.GetSize() > 0) {
    size = raw.GetSize();
    data = static_cast<KL_BYTE*>(KL_Alloc(size));
    if (!data) return nullptr;
    std::memcpy(data, raw.GetData(), size);
  }
  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  if (dict) dict->PutInteger("Length", static_cast<KL_INT32>(size));
  return CPDF_Stream::Create(data, size, dict);
}

}  // namespace commentsummary_layout

using namespace commentsummary_layout;

bool CReader_CommentSummary::CreateDocument() {
  summary_ = CPDF_Document::ConstructNew();
  if (!summary_ || !summary_->InitEmpty()) return false;
  memo_.clear();
  memo_.reserve(10000);
  CPDF_Dictionary* root = summary_->GetRoot();
  CPDF_IndirectObjectTable* table = summary_->GetObjectTable();
  if (!root->GetDict("AcroForm")) root->Put("AcroForm", CPDF_Dictionary::Create());
  CPDF_Dictionary* acroform = root->GetDict("AcroForm");
  // A form dictionary without its field list is damage to readers; the
  // summary has no fields.
  if (acroform && !acroform->GetArray("Fields")) acroform->Put("Fields", CPDF_Array::Create());
  const CPDF_Dictionary* source_root = source_ ? source_->GetRoot() : nullptr;
  const CPDF_Dictionary* source_form = source_root ? source_root->GetDict("AcroForm") : nullptr;
  if (acroform && source_form && source_form->HasKey("DR")) {
    CPDF_Object* copy = CopyObject(source_form->GetRawValue("DR"));
    if (copy && copy->IsReference()) {
      acroform->Put("DR", copy, table);
    } else if (copy) {
      const KL_UINT32 objnum = table->AddObject(copy);
      acroform->PutReference("DR", table, objnum);
    }
  }
  if (acroform && !acroform->GetDict("DR")) acroform->Put("DR", CPDF_Dictionary::Create());
  CPDF_Dictionary* dr = acroform ? acroform->GetDict("DR") : nullptr;
  if (dr && !dr->GetDict("Font")) dr->Put("Font", CPDF_Dictionary::Create());

  // Every font the comments may name is copied now, so that an item finds
  // its copy in the memo.
  auto copy_entries = [this](const CPDF_Dictionary* fonts) {
    if (!fonts) return;
    CKL_ByteString key;
    for (KL_POSITION pos = fonts->FirstPosition(); pos;) {
      CPDF_Object* value = fonts->NextEntry(pos, key);
      CPDF_Object* direct = value ? value->Resolve() : nullptr;
      if (!direct) continue;
      if (direct->GetObjNum() == 0 && direct->AsDictionary()) {
        // A font written inline gets a numbered copy of its own.
        if (memo_.count(direct)) continue;
        CPDF_Object* copy = CopyObject(direct);
        if (!copy) continue;
        summary_->GetObjectTable()->AddObject(copy);
        memo_[direct] = copy;
        continue;
      }
      if (CPDF_Object* copy = CopyObject(value)) copy->Release();
    }
  };
  if (source_) {
    for (KL_INT32 i = 0; i < source_->PageCount(); ++i) {
      const CPDF_Dictionary* page = source_->PageDictAt(i);
      const CPDF_Dictionary* resources = page ? page->GetDict("Resources") : nullptr;
      copy_entries(resources ? resources->GetDict("Font") : nullptr);
    }
  }
  for (const auto& item : items_) {
    const CPDF_Dictionary* ap = item->annot->GetDict("AP");
    const CPDF_Dictionary* normal = ap ? ap->GetDict("N") : nullptr;
    const CPDF_Dictionary* resources = normal ? normal->GetDict("Resources") : nullptr;
    copy_entries(resources ? resources->GetDict("Font") : nullptr);
  }
  if (!default_font_) default_font_ = Reader_AddStandardFont(summary_.get(), "Helvetica");
  if (!charset_font_) {
    const KL_INT32 charset = CPWL_FontResolver::CharsetOfCodePage();
    const CKL_ByteString face = CPWL_FontResolver::DefaultFaceForCharset(charset);
    if (!face.IsEmpty()) charset_font_ = Reader_AddSystemFont(summary_.get(), face, charset);
  }
  return true;
}

// Every copy lives in the summary document. A numbered source object is
// copied once, as a numbered object, and entered in the memo before its
// contents are copied, so that arrays and dictionaries that reach
// themselves through references end at the copy being made and objects
// shared by several fonts are copied once. The result is owned by the
// caller: a new reference for a reference, else a new direct object.
CPDF_Object* CReader_CommentSummary::CopyObject(CPDF_Object* source) {
  return DeepCopyStream(source, 0);
}

CPDF_Object* CReader_CommentSummary::DeepCopyStream(CPDF_Object* source, int depth) {
  if (!source || !summary_) return CPDF_Null::Create();
  CPDF_IndirectObjectTable* table = summary_->GetObjectTable();
  if (depth > kMaxCopyDepth) return CPDF_Null::Create();
  if (const CPDF_Reference* reference = source->AsReference()) {
    CPDF_Object* target = reference->Resolve();
    if (!target) return CPDF_Null::Create();
    auto found = memo_.find(target);
    if (found != memo_.end()) return CPDF_Reference::Create(table, found->second->GetObjNum());
    CPDF_Object* shell = nullptr;
    if (target->GetType() == CPDF_Object::kStream) {
      shell = NewStreamShell(static_cast<const CPDF_Stream*>(target));
    } else if (target->AsDictionary()) {
      shell = CPDF_Dictionary::Create();
    } else if (target->AsArray()) {
      shell = CPDF_Array::Create();
    }
    if (shell) {
      const KL_UINT32 objnum = table->AddObject(shell);
      memo_[target] = shell;
      if (shell->GetType() == CPDF_Object::kStream) {
        const CPDF_Dictionary* from = static_cast<const CPDF_Stream*>(target)->GetDict();
        CPDF_Dictionary* dict = static_cast<CPDF_Stream*>(shell)->GetDict();
        CKL_ByteString key;
        for (KL_POSITION pos = from ? from->FirstPosition() : nullptr; pos && dict;) {
          CPDF_Object* value = from->NextEntry(pos, key);
          if (key == "Length") continue;
          dict->Put(key, DeepCopyStream(value, depth + 1), table);
        }
      } else if (CPDF_Dictionary* dict = shell->AsDictionary()) {
        const CPDF_Dictionary* from = target->AsDictionary();
        CKL_ByteString key;
        for (KL_POSITION pos = from->FirstPosition(); pos;) {
          CPDF_Object* value = from->NextEntry(pos, key);
          dict->Put(key, DeepCopyStream(value, depth + 1), table);
        }
      } else if (CPDF_Array* array = shell->AsArray()) {
        const CPDF_Array* from = target->AsArray();
        for (KL_INT32 i = 0; i < from->GetCount(); ++i)
          array->Append(DeepCopyStream(from->GetRawValue(i), depth + 1), table);
      }
      return CPDF_Reference::Create(table, objnum);
    }
    CPDF_Object* copy = DeepCopyStream(target, depth + 1);
    if (!copy) return CPDF_Null::Create();
    const KL_UINT32 objnum = table->AddObject(copy);
    memo_[target] = copy;
    return CPDF_Reference::Create(table, objnum);
  }
  if (const CPDF_Dictionary* from = source->AsDictionary()) {
    CPDF_Dictionary* dict = CPDF_Dictionary::Create();
    if (!dict) return nullptr;
    CKL_ByteString key;
    for (KL_POSITION pos = from->FirstPosition(); pos;) {
      CPDF_Object* value = from->NextEntry(pos, key);
      dict->Put(key, DeepCopyStream(value, depth + 1), table);
    }
    return dict;
  }
  if (const CPDF_Array* from = source->AsArray()) {
    CPDF_Array* array = CPDF_Array::Create();
    if (!array) return nullptr;
    for (KL_INT32 i = 0; i < from->GetCount(); ++i)
      array->Append(DeepCopyStream(from->GetRawValue(i), depth + 1), table);
    return array;
  }
  // Streams are numbered objects, reached through references above.
  return source->Clone(false);
}

void CReader_CommentSummary::AddPage() {
  if (!summary_) return;
  CPDF_Dictionary* dict = summary_->InsertNewPage(summary_->PageCount());
  if (!dict) return;
  dict->PutRect("MediaBox", page_rect_);
  dict->PutRect("CropBox", page_rect_);
  page_.reset();
  page_ = std::make_unique<CPDF_Page>();
  page_->Bind(summary_.get(), dict, false);
  page_->ParseAll(nullptr);
}

CKL_FloatRect CReader_CommentSummary::DrawRule(float x1, float y1, float x2, float y2,
                                               float width) {
  if (page_) {
    auto path = std::make_unique<CPDF_PathObject>();
    if (CKL_PathData* data = path->path_.New()) {
      data->SetPointCount(2);
      data->SetPoint(0, x1, y1, KL_PT_MOVETO);
      data->SetPoint(1, x2, y2, KL_PT_LINETO);
    }
    path->fill_type_ = 1;
    path->stroke_ = true;
    if (CPDF_GraphStateParams* graph = path->graph_state_.New()) graph->line_width_ = width;
    SetBlack(path.get());
    path->general_state_.New();
    path->UpdateBounds();
    page_->InsertBefore(nullptr, path.release());
  }
  return CKL_FloatRect(x1, x2, y1, y2 - width);
}

CKL_ByteString CReader_CommentSummary::EncodeChar(CPWL_FontProvider* provider, int32_t font_index,
                                                  uint16_t character) {
  CKL_ByteString bytes;
  CPDF_Font* font = provider ? provider->FontAt(font_index) : nullptr;
  if (!font) return bytes;
  KL_INT32 code = font->HasUnicodeMapping() ? font->GetCodeForUnicode(character) : -1;
  if (code < 0) code = character;
  font->AppendCodeBytes(bytes, static_cast<KL_DWORD>(code));
  return bytes;
}

CKL_FloatRect CReader_CommentSummary::LayoutText(const CKL_WideString& text, float x, float y,
                                                 CReader_SummaryFontProvider* provider,
                                                 float size) {
  if (!summary_) CreateDocument();
  if (!page_) AddPage();
  const float start_y = y;
  CKL_FloatRect result(x, x, y, start_y);
  std::unique_ptr<CPWL_EditEngine, SummaryEngineRelease> engine(PWL_NewEditEngine());
  if (!engine || !page_) return result;
  engine->SetFontProvider(provider);
  engine->SetLayoutRect(
      CKL_FloatRect(x, std::max(x + 1, content_.right), std::min(content_.bottom, y), y), false);
  engine->SetMultiLine(true, false);
  engine->SetAutoWrap(true, false);
  engine->SetFontSize(size, false);
  engine->Initialize();
  engine->SetText(text, PWL_CHARSET_DEFAULT, nullptr, nullptr);

  std::vector<std::vector<SummaryWord>> lines;
  if (CPWL_EditIterator* iterator = engine->GetIterator()) {
    iterator->MoveToIndex(0);
    bool first = true;
    CPWL_TextPosition previous;
    do {
      const CPWL_TextPosition position = iterator->GetPosition();
      if (first || position.section != previous.section || position.line != previous.line)
        lines.emplace_back();
      first = false;
      previous = position;
      CPWL_WordInfo word;
      if (!iterator->ReadWord(word)) continue;
      SummaryWord entry;
      entry.font_index = word.font_index;
      entry.character = word.character;
      entry.width = word.width;
      entry.height = word.ascent - word.descent;
      lines.back().push_back(entry);
    } while (iterator->StepWord());
  }
  bool broke = false;
  for (const auto& line : lines) {
    float height = 0;
    std::vector<SummaryRun> runs;
    for (const SummaryWord& word : line) {
      height = std::max(height, word.height);
      if (word.character == '\r' || word.character == '\n') continue;
      if (runs.empty() || runs.back().font_index != word.font_index) {
        runs.emplace_back();
        runs.back().font_index = word.font_index;
      }
      runs.back().codes += EncodeChar(provider, word.font_index, word.character);
      runs.back().width += word.width;
    }
    y -= height + spacing_b_;
    if (y - height < content_.bottom) {
      GenerateCurrentContent();
      AddPage();
      x = content_.left;
      y = content_.top;
      broke = true;
    }
    float offset = 0;
    for (const SummaryRun& run : runs) {
      CPDF_Font* font = provider ? provider->FontAt(run.font_index) : nullptr;
      if (font && !run.codes.IsEmpty() && page_) {
        auto object = std::make_unique<CPDF_TextObject>();
        CPDF_TextState state;
        if (CPDF_TextStateParams* params = state.New()) {
          params->font_ = font;
          params->font_size_ = size;
        }
        object->SetTextParams(state);
        object->graph_state_.New();
        SetBlack(object.get());
        object->general_state_.New();
        object->SetSegmentText(&run.codes, nullptr, 1);
        object->MoveTo(x + offset, y);
        page_->InsertBefore(nullptr, object.release());
      }
      offset += run.width;
    }
  }
  if (broke) {
    result = CKL_FloatRect(content_.left, content_.left, y, content_.top);
  } else {
    result = CKL_FloatRect(x, x, y, start_y);
  }
  return result;
}

CKL_ByteString CReader_CommentSummary::GetAPFontName(CPDF_Dictionary* annot) {
  const CPDF_Dictionary* ap = annot ? annot->GetDict("AP") : nullptr;
  const CPDF_Stream* normal = ap ? ap->GetStream("N") : nullptr;
  if (!normal) return CKL_ByteString();
  CPDF_StreamAccessor content;
  if (!content.Load(normal) || !content.GetData()) return CKL_ByteString();
  return FirstTfName(CKL_ByteString(content.GetData(), static_cast<int>(content.GetSize())));
}

CKL_ByteString CReader_CommentSummary::GetDAFontName(CPDF_Dictionary* annot) {
  if (!annot || !annot->HasKey("DA")) return CKL_ByteString();
  CKL_ByteString name;
  float size = 0;
  CReader_DefaultAppearance(annot->GetString("DA")).GetFont(name, size);
  return name;
}

CPDF_Font* CReader_CommentSummary::FindSourceFont(CPDF_Dictionary* annot,
                                                  const CKL_ByteString& name) {
  if (!annot || name.IsEmpty() || !source_) return nullptr;
  auto font_dict_of = [](const CPDF_Dictionary* holder) -> CPDF_Dictionary* {
    const CPDF_Dictionary* resources = holder ? holder->GetDict("Resources") : nullptr;
    return resources ? resources->GetDict("Font") : nullptr;
  };
  const CPDF_Dictionary* ap = annot->GetDict("AP");
  const CPDF_Dictionary* source_root = source_->GetRoot();
  const CPDF_Dictionary* form = source_root ? source_root->GetDict("AcroForm") : nullptr;
  const CPDF_Dictionary* dr = form ? form->GetDict("DR") : nullptr;
  const CPDF_Dictionary* places[] = {
      font_dict_of(ap ? ap->GetDict("N") : nullptr),
      font_dict_of(annot->GetDict("P")),
      dr ? dr->GetDict("Font") : nullptr,
  };
  for (const CPDF_Dictionary* fonts : places) {
    CPDF_Dictionary* font = fonts ? fonts->GetDict(name) : nullptr;
    if (font) return source_->GetFontForDict(font);
  }
  return nullptr;
}

CPDF_Font* CReader_CommentSummary::MapFont(CPDF_Font* source_font) {
  if (!source_font || !summary_) return nullptr;
  auto found = memo_.find(source_font->GetFontDict());
  if (found == memo_.end()) return nullptr;
  CPDF_Dictionary* copy = found->second->AsDictionary();
  return copy ? summary_->GetFontForDict(copy) : nullptr;
}

namespace commentsummary_layout {

CKL_WideString SummaryFileTitle(const CKL_WideString& path) {
  const std::u16string text(static_cast<const char16_t*>(path),
                            static_cast<size_t>(path.GetLength()));
  const size_t slash = text.find_last_of(u"/\\");
  std::u16string name = slash == std::u16string::npos ? text : text.substr(slash + 1);
  const size_t dot = name.find_last_of(u'.');
  if (dot != std::u16string::npos) name.resize(dot);
  return CKL_WideString(name.c_str(), static_cast<int>(name.size()));
}

}  // namespace commentsummary_layout

void CReader_CommentSummary::WriteItem(CReader_SummaryItem* item) {
  if (!item || !item->annot) return;
  CPDF_Dictionary* annot = item->annot;
  int depth = 0;
  for (CReader_SummaryItem* up = item->parent; up; up = up->parent) ++depth;
  const float fs = font_size_;
  cursor_.left = content_.left + 15.0f * static_cast<float>(depth);

  CPDF_Font* ap_font = MapFont(FindSourceFont(annot, GetAPFontName(annot)));
  CPDF_Font* da_font = MapFont(FindSourceFont(annot, GetDAFontName(annot)));
  CReader_SummaryFontProvider contents_fonts(summary_.get(), ap_font, da_font, default_font_,
                                             charset_font_);
  CReader_SummaryFontProvider header_fonts(summary_.get(), default_font_, da_font, charset_font_,
                                           ap_font);

  auto heading_rule = [this, fs] {
    const float y = cursor_.bottom - (fs + 4) * 0.2f;
    cursor_ = DrawRule(content_.left, y, content_.right, y, 1.5f);
    cursor_.bottom = y - spacing_b_ - 2;
  };
  if (title_pending_) {
    title_pending_ = 0;
    const CPDF_Dictionary* info = source_ ? source_->GetInfo() : nullptr;
    CKL_WideString title = info ? info->GetWideText("Title") : CKL_WideString();
    if (title.IsEmpty()) title = SummaryFileTitle(source_path_);
    cursor_ = LayoutText(title, content_.left, cursor_.bottom, &header_fonts, fs + 5);
    heading_rule();
  }
  if (!item->parent && item->group_label != last_group_label_) {
    cursor_ = LayoutText(CKL_WideString::FromLocal(item->group_label), content_.left,
                         cursor_.bottom, &header_fonts, fs + 4);
    heading_rule();
    last_group_label_ = item->group_label;
  }

  CKL_ByteString header;
  header.Format(static_cast<const char*>(page_format_), item->page_number);
  header += "   ";
  header += author_label_;
  header += CKL_ByteString::FromUnicode(annot->GetWideText("T"));
  header += "   ";
  CKL_ByteString subject_label = Text(22646);
  header += subject_label.IsEmpty() ? CKL_ByteString("Subject: ") : subject_label;
  header += CKL_ByteString::FromUnicode(annot->GetWideText("Subj"));
  CKL_ByteString date;
  if (annot->HasKey("M")) {
    date = annot->GetString("M");
  } else if (annot->HasKey("CreationDate")) {
    date = annot->GetString("CreationDate");
  }
  date = ReshapeDate(date);
  if (!date.IsEmpty()) {
    header += "     ";
    header += date_label_;
    header += date;
  }
  cursor_ = LayoutText(CKL_WideString::FromLocal(header), cursor_.left, cursor_.bottom,
                       &header_fonts, fs - 2);
  const float rule_y = cursor_.bottom - fs * 0.2f;
  cursor_ = DrawRule(cursor_.left, rule_y, content_.right, rule_y, 0.4f);
  cursor_.bottom = rule_y - spacing_a_ * 0.5f;

  const CKL_WideString contents = annot->GetWideText("Contents");
  if (!contents.IsEmpty()) {
    cursor_.bottom += spacing_a_ * 0.25f;
    const CKL_FloatRect block =
        LayoutText(contents, cursor_.left, cursor_.bottom, &contents_fonts, fs);
    cursor_ = block;
    cursor_.bottom = block.bottom - spacing_a_;
  }
}
