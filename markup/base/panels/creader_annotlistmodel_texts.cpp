// The model's texts: the subtype table, group keys and captions, date texts
// and the records filled from annotation dictionaries.
#include <charconv>
#include <cstdio>
#include <string>

#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "base/ckl_datetime.h"
#include "markup/base/panels/creader_annotlistmodel.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"

namespace annotlist_texts {

struct TypeName {
  const char* subtype;
  uint32_t text;
};

// The subtypes the list shows; every other subtype is left out.
constexpr TypeName kTypeNames[] = {
    {"Text", 21718},      {"FreeText", 21729},       {"Line", 21724},      {"Square", 21726},
    {"Circle", 21727},    {"Polygon", 21728},        {"PolyLine", 21725},  {"Highlight", 21720},
    {"Underline", 21719}, {"Squiggly", 21721},       {"StrikeOut", 21722}, {"Caret", 21723},
    {"Ink", 21730},       {"FileAttachment", 21731}, {"Stamp", 21732},     {"Redact", 21734},
    {"Unknown", 21735},
};

constexpr uint32_t kCaptionTexts[] = {kAnnotListTextPage,       kAnnotListTextLoading,
                                      kAnnotListTextStatusNone, kAnnotListTextAccepted,
                                      kAnnotListTextRejected,   kAnnotListTextCancelled,
                                      kAnnotListTextCompleted};

constexpr char kDefaultDate[] = "D:00000000000000Z00'00'";
constexpr int kFullDateLength = 23;
constexpr int kDateKeyLength = 10;

bool IsYearFirst(int32_t id) { return id == 49007 || id == 49019 || id == 49033 || id == 49037; }
bool IsDayFirst(int32_t id) { return id == 49014 || id == 49016; }

// The raw date of the Date group: "M", else "CreationDate"; a key whose
// value is no string reads as the all-zero date.
CKL_ByteString RawGroupDate(CPDF_Dictionary* dict) {
  for (const char* key : {"M", "CreationDate"}) {
    if (!dict->HasKey(key)) continue;
    CPDF_Object* value = dict->GetValue(key);
    return value && value->IsString() ? dict->GetString(key) : CKL_ByteString(kDefaultDate);
  }
  return CKL_ByteString();
}

// The number in decimal, zero-padded to width characters (a minus sign
// counted), as "%0*d" writes it. Grouping asks for it for every group at
// every added comment, so it skips the general formatter.
void AppendDecimal(std::u16string& out, int32_t number, int width) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof(digits), number).ptr;
  const char* first = digits;
  int length = static_cast<int>(end - digits);
  if (*first == '-') {
    out += u'-';
    ++first;
    --width;
    --length;
  }
  for (int pad = width - length; pad > 0; --pad) out += u'0';
  for (const char* c = first; c != end; ++c) out += static_cast<char16_t>(*c);
}

CKL_WideString Decimal(int32_t number, int width) {
  std::u16string text;
  AppendDecimal(text, number, width);
  return CKL_WideString(text.data(), static_cast<int>(text.size()));
}

// The text with its first "%d" replaced by the number; a translation is
// never used as a format string.
CKL_WideString WithNumber(const CKL_WideString& text, int32_t number) {
  const int at = text.Find(u"%d");
  if (at < 0) return text;
  const char16_t* units = text;
  std::u16string out(units, at);
  AppendDecimal(out, number, 0);
  out.append(units + at + 2, text.GetLength() - at - 2);
  return CKL_WideString(out.data(), static_cast<int>(out.size()));
}

// The raw PDF date in the interface language's order. Parsing starts from
// the current local time; the fields the text holds replace it. Every
// listed comment has its date written, so the digits are put directly
// rather than through the general formatter.
CKL_WideString FormatDate(CReader_App* app, const CKL_ByteString& raw, bool date_only) {
  const CKL_DateTime date(raw);
  SYSTEMTIME time{};
  date.ToSystemTime(time);
  int32_t active = 0;
  int32_t id = 0;
  if (app) app->GetUILanguage(&active, &id);
  const int hour = time.wHour;
  std::u16string text;
  // Room for the longest form ("65535/12/31 12:59:59 pm") at once, rather
  // than growing past the short buffer twice.
  text.reserve(32);
  auto date_part = [&](int first, int second, int third) {
    AppendDecimal(text, first, 0);
    text += u'/';
    AppendDecimal(text, second, 0);
    text += u'/';
    AppendDecimal(text, third, 0);
  };
  auto time_part = [&](int shown_hour) {
    text += u' ';
    AppendDecimal(text, shown_hour, 2);
    text += u':';
    AppendDecimal(text, time.wMinute, 2);
    text += u':';
    AppendDecimal(text, time.wSecond, 2);
  };
  if (active && IsYearFirst(id)) {
    date_part(time.wYear, time.wMonth, time.wDay);
    if (!date_only) {
      time_part((hour + 11) % 12 + 1);
      text += hour < 12 ? u" am" : u" pm";
    }
  } else if (active && IsDayFirst(id)) {
    date_part(time.wDay, time.wMonth, time.wYear);
    if (!date_only) time_part(hour);
  } else {
    date_part(time.wMonth, time.wDay, time.wYear % 100);
    if (!date_only) time_part(hour);
  }
  return CKL_WideString(text.data(), static_cast<int>(text.size()));
}

}  // namespace annotlist_texts

void CReader_AnnotListModel::FillTypeNames(CReader_ResourcePack* pack) {
  using namespace annotlist_texts;
  type_names_.clear();
  texts_.clear();
  auto load = [&](uint32_t id) {
    return app_ && pack ? app_->LoadStringFrom(pack, id) : CKL_WideString();
  };
  for (const TypeName& entry : kTypeNames) type_names_[entry.subtype] = load(entry.text);
  for (uint32_t id : kCaptionTexts) texts_[id] = load(id);
}

CKL_WideString CReader_AnnotListModel::GetText(uint32_t id) const {
  auto it = texts_.find(id);
  return it == texts_.end() ? CKL_WideString() : it->second;
}

const CKL_WideString* CReader_AnnotListModel::FindTypeName(const CKL_ByteString& subtype) const {
  auto it = type_names_.find(std::string(static_cast<const char*>(subtype), subtype.GetLength()));
  return it == type_names_.end() ? nullptr : &it->second;
}

int32_t Reader_AnnotReviewStateCode(const CKL_ByteString& state) {
  if (state == "Accepted") return kAnnotReviewAccepted;
  if (state == "Rejected") return kAnnotReviewRejected;
  if (state == "Cancelled") return kAnnotReviewCancelled;
  if (state == "Completed") return kAnnotReviewCompleted;
  return kAnnotReviewNone;
}

int32_t Reader_AnnotGroupModeId(int32_t mode) {
  switch (mode) {
    case kAnnotListByPage:
      return kAnnotGroupPage;
    case kAnnotListByType:
      return kAnnotGroupType;
    case kAnnotListByAuthor:
      return kAnnotGroupAuthor;
    case kAnnotListByDate:
      return kAnnotGroupDate;
    case kAnnotListByStatus:
      return kAnnotGroupStatus;
    case kAnnotGroupPage:
    case kAnnotGroupType:
    case kAnnotGroupAuthor:
    case kAnnotGroupDate:
    case kAnnotGroupStatus:
      return mode;
    default:
      return 0;
  }
}

CKL_WideString CReader_AnnotListModel::DateText(CPDF_Dictionary* dict, bool date_only) const {
  CKL_ByteString raw;
  if (dict) {
    if (dict->HasKey("M"))
      raw = dict->GetString("M");
    else if (dict->HasKey("CreationDate"))
      raw = dict->GetString("CreationDate");
  }
  return annotlist_texts::FormatDate(app_, raw, date_only);
}

CKL_WideString CReader_AnnotListModel::GroupText(CPDF_Dictionary* dict, int32_t page_index,
                                                 int32_t mode, int32_t caption,
                                                 int32_t review_state) const {
  using namespace annotlist_texts;
  if (!dict) return CKL_WideString();
  switch (Reader_AnnotGroupModeId(mode)) {
    case kAnnotGroupPage: {
      if (caption) return WithNumber(GetText(kAnnotListTextPage), page_index + 1);
      return Decimal(page_index, 10);
    }
    case kAnnotGroupType: {
      if (const CKL_WideString* name = FindTypeName(dict->GetString("Subtype"))) return *name;
      if (const CKL_WideString* unknown = FindTypeName("Unknown")) return *unknown;
      return CKL_WideString(u"Unknown");
    }
    case kAnnotGroupAuthor:
      return dict->GetWideText("T");
    case kAnnotGroupDate: {
      const CKL_ByteString raw = RawGroupDate(dict);
      if (raw.GetLength() != kFullDateLength) return CKL_WideString();
      if (!caption) return CKL_WideString::FromUTF8(static_cast<const char*>(raw), kDateKeyLength);
      return FormatDate(app_, raw, true);
    }
    case kAnnotGroupStatus: {
      if (!caption) {
        switch (review_state) {
          case kAnnotReviewAccepted:
            return CKL_WideString(u"1");
          case kAnnotReviewCompleted:
            return CKL_WideString(u"2");
          case kAnnotReviewCancelled:
            return CKL_WideString(u"3");
          case kAnnotReviewRejected:
            return CKL_WideString(u"4");
          default:
            return CKL_WideString(u"5");
        }
      }
      switch (review_state) {
        case kAnnotReviewAccepted:
          return GetText(kAnnotListTextAccepted);
        case kAnnotReviewRejected:
          return GetText(kAnnotListTextRejected);
        case kAnnotReviewCancelled:
          return GetText(kAnnotListTextCancelled);
        case kAnnotReviewCompleted:
          return GetText(kAnnotListTextCompleted);
        default:
          return GetText(kAnnotListTextStatusNone);
      }
    }
    default:
      return CKL_WideString();
  }
}

int32_t CReader_AnnotListModel::CompareAnnots(CReader_AnnotListRecord* a,
                                              CReader_AnnotListRecord* b, int32_t mode,
                                              int32_t by_caption) const {
  if (!a || !b) return 0;
  const CKL_WideString first = GroupText(a->dict, a->page_index, mode, by_caption, a->review_state);
  const CKL_WideString second =
      GroupText(b->dict, b->page_index, mode, by_caption, b->review_state);
  return first.Compare(second);
}

void CReader_AnnotListModel::FillRecord(CReader_AnnotListNode* node, CPDF_Dictionary* dict,
                                        int32_t page_index, CPDF_Document* document) {
  if (!node) return;
  CReader_AnnotListRecord* record = node->EnsureRecord();
  node->rect = RECT{};
  node->layout_width = 0;
  record->document = document;
  record->page_index = page_index;
  record->dict = dict;
  record->author = dict ? dict->GetWideText("T") : CKL_WideString();
  record->date_text = DateText(dict, false);
  record->subtype = dict ? dict->GetWideText("Subtype") : CKL_WideString();
  record->contents = dict ? dict->GetWideText("Contents") : CKL_WideString();
  record->subject = dict ? dict->GetWideText("Subj") : CKL_WideString();
  record->ResetDrawingCache();
}
