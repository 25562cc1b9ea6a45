#include "markup/comments/summary/creader_commentsummary.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <string>

#include "app/objects/ui/creader_progress.h"
#include "markup/comments/services/reader_commentservices.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/page/cpdf_contentwriter.h"
#include "pdf/page/cpdf_page.h"

namespace commentsummary_detail {

struct SummaryText {
  uint32_t id;
  const char* text;  // used when the module's strings cannot be loaded
};
constexpr SummaryText kPageFormat{22612, "Page: %d"};
constexpr SummaryText kAuthorLabel{22613, "Author: "};
constexpr SummaryText kDateLabel{22614, "Date: "};
constexpr SummaryText kTypeLabel{22615, "Type: "};

struct SummaryTypeName {
  const char* subtype;
  uint32_t id;
  const char* text;
};
constexpr SummaryTypeName kSummaryTypeNames[] = {
    {"Text", 22705, "Note"},           {"FreeText", 22701, "Typewriter"},
    {"Line", 22706, "Line"},           {"Square", 22698, "Rectangle"},
    {"Circle", 22699, "Circle"},       {"Polygon", 22700, "Polygon"},
    {"PolyLine", 22697, "Polyline"},   {"Highlight", 22693, "Highlight"},
    {"Underline", 22692, "Underline"}, {"Squiggly", 22694, "Squiggly"},
    {"StrikeOut", 22695, "Strikeout"}, {"Caret", 22696, "Insert Text"},
    {"Ink", 22702, "Pencil"},          {"FileAttachment", 22703, "File Attachment"},
    {"Stamp", 22708, "Stamp"},         {"Redact", 22742, "Redaction"},
};
constexpr SummaryTypeName kSummaryUnknownType{"", 22704, "Unknow"};

// Unsigned bytes over the common length, then the shorter first.
int CompareSummaryKeys(const CKL_ByteString& a, const CKL_ByteString& b) {
  const int common = std::min(a.GetLength(), b.GetLength());
  const auto* x = reinterpret_cast<const unsigned char*>(static_cast<const char*>(a));
  const auto* y = reinterpret_cast<const unsigned char*>(static_cast<const char*>(b));
  for (int i = 0; i < common; ++i) {
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  }
  return a.GetLength() < b.GetLength() ? -1 : (a.GetLength() > b.GetLength() ? 1 : 0);
}

// label, a blank, text.
CKL_ByteString SummaryJoin(const CKL_ByteString& label, const CKL_ByteString& text) {
  CKL_ByteString out = label;
  out += ' ';
  out += text;
  return out;
}

bool IsSkippedAnnot(const CPDF_Dictionary* annot) {
  const CKL_ByteString subtype = annot->GetString("Subtype");
  if (subtype == "Link" || subtype == "Popup" || subtype == "Widget" || subtype == "Screen")
    return true;
  if (annot->HasKey("State") || annot->HasKey("KelstTag")) return true;
  if (subtype == "StrikeOut" && annot->HasKey("IRT") && annot->GetString("RT") == "Group") {
    const CPDF_Dictionary* target = annot->GetDict("IRT");
    if (target && target->GetString("Type") == "Annot" && target->GetString("Subtype") == "Caret")
      return true;
  }
  return false;
}

CKL_ByteString RawDate(const CPDF_Dictionary* annot) {
  if (annot->HasKey("M")) return annot->GetString("M");
  if (annot->HasKey("CreationDate")) return annot->GetString("CreationDate");
  return CKL_ByteString();
}

CKL_ByteString ReplyDate(const CPDF_Dictionary* annot) {
  CKL_ByteString date = annot->GetString("M");
  if (date.IsEmpty()) date = annot->GetString("CreationDate");
  return date;
}

template <typename Item, typename Less>
void ExchangeSort(std::vector<Item>& list, Less greater) {
  for (size_t i = 0; i < list.size(); ++i) {
    for (size_t j = i + 1; j < list.size(); ++j) {
      if (greater(list[i], list[j])) std::swap(list[i], list[j]);
    }
  }
}

}  // namespace commentsummary_detail

using namespace commentsummary_detail;

CReader_CommentSummary::CReader_CommentSummary(IReader_App* app, CPDF_Document* source,
                                               int32_t first_page, int32_t last_page)
    : app_(app), source_(source) {
  const int32_t count = source ? source->PageCount() : 0;
  if (first_page == -1 || last_page == -1) {
    first_page = 0;
    last_page = count - 1;
  } else if (first_page < 0) {
    first_page = 0;
  }
  if (last_page > count - 1) last_page = count - 1;
  first_page_ = first_page;
  last_page_ = last_page;
  date_label_ = Text(kDateLabel.id);
  if (date_label_.IsEmpty()) date_label_ = kDateLabel.text;
  page_format_ = Text(kPageFormat.id);
  if (page_format_.IsEmpty()) page_format_ = kPageFormat.text;
  author_label_ = Text(kAuthorLabel.id);
  if (author_label_.IsEmpty()) author_label_ = kAuthorLabel.text;
  type_label_ = Text(kTypeLabel.id);
  if (type_label_.IsEmpty()) type_label_ = kTypeLabel.text;
}

CReader_CommentSummary::~CReader_CommentSummary() {
  items_.clear();
  page_.reset();
  summary_.reset();
}

CKL_ByteString CReader_CommentSummary::Text(uint32_t id) const {
  return CKL_ByteString::FromUnicode(Reader_LoadCommentString(app_, id));
}

void CReader_CommentSummary::CollectComments() {
  title_pending_ = 1;
  if (!source_) return;
  for (int32_t index = first_page_; index <= last_page_; ++index) {
    CPDF_Dictionary* page = source_->PageDictAt(index);
    const CPDF_Array* annots = page ? page->GetArray("Annots") : nullptr;
    if (!annots) continue;
    for (KL_INT32 i = 0; i < annots->GetCount(); ++i) {
      CPDF_Dictionary* annot = annots->GetDict(i);
      if (!annot || IsSkippedAnnot(annot)) continue;
      auto item = std::make_unique<CReader_SummaryItem>();
      item->page_number = index + 1;
      item->annot = annot;
      items_.push_back(std::move(item));
    }
  }
  for (const auto& item : items_) {
    const CPDF_Dictionary* annot = item->annot;
    if (!annot->HasKey("IRT") || annot->GetString("RT") == "Group") continue;
    const CPDF_Dictionary* target = annot->GetDict("IRT");
    if (!target || target == annot) continue;
    for (const auto& other : items_) {
      if (other->annot != target || item->parent) continue;
      // A reply chain that loops back would never end the depth-first
      // walk: a link that closes a loop is not made.
      bool loops = false;
      for (CReader_SummaryItem* up = other.get(); up; up = up->parent) {
        if (up == item.get()) loops = true;
      }
      if (loops) continue;
      item->parent = other.get();
      other->replies.push_back(item.get());
    }
  }
}

void CReader_CommentSummary::SetPageRect(const CKL_FloatRect& rect) {
  page_rect_ = rect;
  page_rect_.Normalize();
}

void CReader_CommentSummary::SetMargins(float left, float top, float right, float bottom) {
  content_ = CKL_FloatRect(page_rect_.left + left, page_rect_.right - right,
                           page_rect_.bottom + bottom, page_rect_.top - top);
  content_.Normalize();
  cursor_ = CKL_FloatRect(content_.left, content_.left, content_.top, content_.top);
}

CKL_ByteString CReader_CommentSummary::ReshapeDate(const CKL_ByteString& raw) {
  if (raw.GetLength() != 23) return raw;
  std::string text(static_cast<const char*>(raw) + 2, 17);
  text.insert(12, ":");
  text.insert(10, ":");
  text.insert(8, " ");
  text.insert(6, "-");
  text.insert(4, "-");
  // By length: a date may hold a NUL, and its key must keep every byte.
  return CKL_ByteString(text.data(), static_cast<int>(text.size()));
}

CKL_ByteString CReader_CommentSummary::GetTypeName(const CPDF_Dictionary* annot) const {
  const CKL_ByteString subtype = annot ? annot->GetString("Subtype") : CKL_ByteString();
  const SummaryTypeName* row = &kSummaryUnknownType;
  for (const SummaryTypeName& name : kSummaryTypeNames) {
    if (subtype == name.subtype) row = &name;
  }
  CKL_ByteString text = Text(row->id);
  return text.IsEmpty() ? CKL_ByteString(row->text) : text;
}

void CReader_CommentSummary::ComputeKey(CReader_SummaryItem* item, int32_t kind) {
  const CPDF_Dictionary* annot = item->annot;
  switch (kind) {
    case kSortPage: {
      item->sort_key.Format("%010d", item->page_number);
      item->group_label.Format(static_cast<const char*>(page_format_), item->page_number);
      break;
    }
    case kSortAuthor: {
      const CKL_ByteString author = CKL_ByteString::FromUnicode(annot->GetWideText("T"));
      item->sort_key = SummaryJoin(author_label_, author);
      item->group_label = item->sort_key;
      break;
    }
    case kSortType:
      item->sort_key = SummaryJoin(type_label_, GetTypeName(annot));
      item->group_label = item->sort_key;
      break;
    case kSortDate: {
      const CKL_ByteString raw = RawDate(annot);
      if (raw.GetLength() == 23) {
        item->sort_key = ReshapeDate(raw);
        item->group_label = SummaryJoin(date_label_, item->sort_key.Left(10));
      } else {
        item->sort_key = raw;
        item->group_label = SummaryJoin(date_label_, raw);
      }
      break;
    }
    default:
      break;
  }
}

void CReader_CommentSummary::SortReplies(CReader_SummaryItem* item) {
  ExchangeSort(item->replies, [](CReader_SummaryItem* a, CReader_SummaryItem* b) {
    return CompareSummaryKeys(ReplyDate(a->annot), ReplyDate(b->annot)) > 0;
  });
  for (CReader_SummaryItem* reply : item->replies) SortReplies(reply);
}

void CReader_CommentSummary::Sort(int32_t kind, bool ascending) {
  for (const auto& item : items_) ComputeKey(item.get(), kind);
  // The exchange sort over the top-level places only; replies stay where
  // they are in the array.
  std::vector<size_t> places;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (!items_[i]->parent) places.push_back(i);
  }
  for (size_t a = 0; a < places.size(); ++a) {
    for (size_t b = a + 1; b < places.size(); ++b) {
      const int order =
          CompareSummaryKeys(items_[places[a]]->sort_key, items_[places[b]]->sort_key);
      if (ascending ? order > 0 : order < 0) std::swap(items_[places[a]], items_[places[b]]);
    }
  }
  for (const auto& item : items_) {
    if (!item->parent && !item->replies.empty()) SortReplies(item.get());
  }
}

void CReader_CommentSummary::GenerateCurrentContent() {
  if (!page_) return;
  CPDF_ContentWriter writer(page_.get());
  writer.WriteContent();
}

int32_t CReader_CommentSummary::Run(int32_t* /*left_behind*/) {
  summary_.reset();
  page_.reset();
  default_font_ = nullptr;
  charset_font_ = nullptr;
  last_group_label_ = CKL_ByteString();
  cursor_ = CKL_FloatRect(content_.left, content_.left, content_.top, content_.top);
  if (!CreateDocument()) return kNoComments;
  AddPage();
  if (items_.empty()) return kNoComments;
  std::deque<CReader_SummaryItem*> work;
  for (const auto& item : items_) {
    if (!item->parent) work.push_back(item.get());
  }
  const int32_t total = static_cast<int32_t>(items_.size());
  if (progress_) {
    progress_->SetRange(0, 100);
    CKL_WideString text = Reader_LoadCommentString(app_, 22707);
    progress_->SetText(text.IsEmpty() ? CKL_WideString(u"Summarizing comments") : text);
  }
  while (!work.empty()) {
    CReader_SummaryItem* item = work.front();
    work.pop_front();
    WriteItem(item);
    work.insert(work.begin(), item->replies.begin(), item->replies.end());
    if (progress_) {
      const int32_t left = static_cast<int32_t>(work.size());
      progress_->SetPos(static_cast<int32_t>((int64_t{total} - left) * 100 / total));
      progress_->PumpMessages();
      if (progress_->IsCancelled() != 0) return kCancelled;
    }
  }
  GenerateCurrentContent();
  return kWritten;
}

int32_t CReader_CommentSummary::Generate(const CKL_WideString& path, int* errno_out) {
  if (errno_out) *errno_out = 0;
  const int32_t result = Run(nullptr);
  if (result != kWritten) return result;
  CPDF_FileWriter writer(summary_.get());
  errno = 0;
  if (!writer.BeginFile(CKL_WideStringView(path), 0)) {
    if (errno_out) *errno_out = errno ? errno : EIO;
    return kWriteFailed;
  }
  return kWritten;
}

int32_t CReader_CommentSummary::GenerateTo(IKL_FileWrite* output) {
  const int32_t result = Run(nullptr);
  if (result != kWritten) return result;
  CPDF_FileWriter writer(summary_.get());
  return writer.Begin(output, 0) ? kWritten : kWriteFailed;
}
