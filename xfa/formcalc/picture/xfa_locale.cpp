#include "xfa/formcalc/picture/xfa_locale.h"

#include <chrono>
#include <mutex>

#include "base/ckl_widestring.h"
#include "base/ckl_xmlelement.h"
#include "platform/system/clock.h"

namespace xfa_locale_detail {

struct BuiltinText {
  const char* name;
  const char* xml;
};

const BuiltinText kBuiltins[kXFA_BuiltinLocaleCount] = {
#include "xfa/formcalc/picture/xfa_builtinlocales.inc"
};

std::u16string ToU16(const CKL_WideString& text) {
  return std::u16string(static_cast<const char16_t*>(text), text.GetLength());
}

std::string ToAscii(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

// The text of an element: its first content child.
std::u16string ContentOf(const CKL_XMLElement* element) {
  if (!element) return {};
  for (KL_INT32 i = 0; i < element->CountChildren(); ++i) {
    if (element->GetChildType(i) == CKL_XMLElement::Content) return ToU16(element->GetContent(i));
  }
  return {};
}

CKL_XMLElement* Child(const CKL_XMLElement* element, const std::string& tag, int index = 0) {
  return element ? element->GetElement("", tag.c_str(), index) : nullptr;
}

CXFA_TimeZoneProvider* g_time_zone = nullptr;

}  // namespace xfa_locale_detail

using namespace xfa_locale_detail;

CXFA_XMLLocale::CXFA_XMLLocale(CKL_XMLElement* element) : element_(element) {}
CXFA_XMLLocale::~CXFA_XMLLocale() { delete element_; }

std::u16string CXFA_XMLLocale::GetName() const { return ToU16(element_->GetAttrString("name")); }

std::u16string CXFA_XMLLocale::GetDescription() const {
  return ToU16(element_->GetAttrString("desc"));
}

std::u16string CXFA_XMLLocale::GetCalendarName() const {
  CKL_XMLElement* calendar = Child(element_, "calendarSymbols");
  return calendar ? ToU16(calendar->GetAttrString("name")) : std::u16string();
}

std::u16string CXFA_XMLLocale::GetCalendarSymbol(const std::u16string& kind, int index,
                                                 bool abbreviated) const {
  CKL_XMLElement* calendar = Child(element_, "calendarSymbols");
  std::string tag = ToAscii(kind);
  // Only the first two blocks of a kind are looked at: full and abbreviated.
  CKL_XMLElement* block = Child(calendar, tag + "Names", 0);
  if (!block) return {};
  int abbr = 0;
  block->GetAttrInteger("abbr", abbr);
  if (abbr != (abbreviated ? 1 : 0)) {
    block = Child(calendar, tag + "Names", 1);
    if (!block) return {};
    abbr = 0;
    block->GetAttrInteger("abbr", abbr);
    if (abbr != (abbreviated ? 1 : 0)) return {};
  }
  if (index < 0) return {};
  return ContentOf(Child(block, tag, index));
}

std::u16string CXFA_XMLLocale::GetPattern(const char* group, const char* tag,
                                          const std::u16string& name) const {
  CKL_XMLElement* parent = Child(element_, group);
  if (!parent) return {};
  KL_INT32 count = parent->CountElements("", tag);
  for (KL_INT32 i = 0; i < count; ++i) {
    CKL_XMLElement* item = parent->GetElement("", tag, i);
    if (ToU16(item->GetAttrString("name")) == name) return ContentOf(item);
  }
  return {};
}

std::u16string CXFA_XMLLocale::GetDatePattern(const std::u16string& style, bool localized) const {
  std::u16string pattern = GetPattern("datePatterns", "datePattern", style);
  if (localized) XFA_LocalizePattern(pattern, GetDateTimeSymbols(), kXFA_DateLocalizeTable);
  return pattern;
}

std::u16string CXFA_XMLLocale::GetTimePattern(const std::u16string& style, bool localized) const {
  std::u16string pattern = GetPattern("timePatterns", "timePattern", style);
  if (localized) XFA_LocalizePattern(pattern, GetDateTimeSymbols(), kXFA_TimeLocalizeTable);
  return pattern;
}

std::u16string CXFA_XMLLocale::GetDateTimeSymbols() const {
  return ContentOf(Child(element_, "dateTimeSymbols"));
}

std::u16string CXFA_XMLLocale::GetNumberPattern(const std::u16string& name) const {
  return GetPattern("numberPatterns", "numberPattern", name);
}

std::u16string CXFA_XMLLocale::GetNumberSymbol(const std::u16string& name) const {
  return GetPattern("numberSymbols", "numberSymbol", name);
}

std::u16string CXFA_XMLLocale::GetCurrencySymbol(const std::u16string& name) const {
  return GetPattern("currencySymbols", "currencySymbol", name);
}

std::u16string XFA_GetBuiltinLocaleName(int index) {
  if (index < 0 || index >= kXFA_BuiltinLocaleCount) return {};
  std::u16string name;
  for (const char* p = kBuiltins[index].name; *p; ++p) name.push_back(static_cast<char16_t>(*p));
  return name;
}

std::unique_ptr<IXFA_Locale> XFA_CreateXMLLocale(const std::string& utf8) {
  CKL_XMLElement* root = CKL_XMLElement::Parse(utf8.data(), utf8.size(), false);
  if (!root) return nullptr;
  return std::make_unique<CXFA_XMLLocale>(root);
}

namespace xfa_locale_detail {

// A built-in locale that reads its stored text when something other than
// its name is first asked: a form without locales of its own gets one that
// most forms never format with.
class BuiltinLocale final : public IXFA_Locale {
 public:
  explicit BuiltinLocale(int index) : index_(index) {}

  std::u16string GetName() const override { return XFA_GetBuiltinLocaleName(index_); }
  std::u16string GetDescription() const override {
    return Ask([](const IXFA_Locale& l) { return l.GetDescription(); });
  }
  std::u16string GetCalendarName() const override {
    return Ask([](const IXFA_Locale& l) { return l.GetCalendarName(); });
  }
  std::u16string GetCalendarSymbol(const std::u16string& kind, int index,
                                   bool abbreviated) const override {
    return Ask([&](const IXFA_Locale& l) { return l.GetCalendarSymbol(kind, index, abbreviated); });
  }
  std::u16string GetDatePattern(const std::u16string& style, bool localized) const override {
    return Ask([&](const IXFA_Locale& l) { return l.GetDatePattern(style, localized); });
  }
  std::u16string GetTimePattern(const std::u16string& style, bool localized) const override {
    return Ask([&](const IXFA_Locale& l) { return l.GetTimePattern(style, localized); });
  }
  std::u16string GetDateTimeSymbols() const override {
    return Ask([](const IXFA_Locale& l) { return l.GetDateTimeSymbols(); });
  }
  std::u16string GetNumberPattern(const std::u16string& name) const override {
    return Ask([&](const IXFA_Locale& l) { return l.GetNumberPattern(name); });
  }
  std::u16string GetNumberSymbol(const std::u16string& name) const override {
    return Ask([&](const IXFA_Locale& l) { return l.GetNumberSymbol(name); });
  }
  std::u16string GetCurrencySymbol(const std::u16string& name) const override {
    return Ask([&](const IXFA_Locale& l) { return l.GetCurrencySymbol(name); });
  }

 private:
  template <typename Question>
  std::u16string Ask(const Question& question) const {
    std::call_once(parsed_once_, [this] { parsed_ = XFA_CreateXMLLocale(kBuiltins[index_].xml); });
    return parsed_ ? question(*parsed_) : std::u16string();
  }

  int index_;
  mutable std::once_flag parsed_once_;
  mutable std::unique_ptr<IXFA_Locale> parsed_;
};

}  // namespace xfa_locale_detail

// Every stored text parses and names its locale as the table does (the
// locale tests read each one).
std::unique_ptr<IXFA_Locale> XFA_CreateBuiltinLocale(int index) {
  if (index < 0 || index >= kXFA_BuiltinLocaleCount) return nullptr;
  return std::make_unique<BuiltinLocale>(index);
}

int XFA_ChooseBuiltinLocale(const std::u16string& name) {
  if (name.size() < 2) return -1;
  std::u16string language = name.substr(0, 2);
  if (language == u"en") {
    std::u16string country = name.size() > 3 ? name.substr(3) : std::u16string();
    return country == u"GB" ? 1 : 0;
  }
  static const char16_t* const kLanguages[] = {u"zh", u"de", u"fr", u"es", u"it"};
  for (int i = 0; i < 5; ++i) {
    if (language == kLanguages[i]) return i + 2;
  }
  return -1;
}

CXFA_BuiltinLocaleProvider::CXFA_BuiltinLocaleProvider() {
  if (auto locale = XFA_CreateBuiltinLocale(0)) listed_.push_back(std::move(locale));
}

CXFA_BuiltinLocaleProvider::~CXFA_BuiltinLocaleProvider() = default;

IXFA_Locale* CXFA_BuiltinLocaleProvider::GetLocaleByName(const std::u16string& name) {
  for (auto& locale : listed_) {
    if (locale->GetName() == name) return locale.get();
  }
  for (auto& locale : loaded_) {
    if (locale->GetName() == name) return locale.get();
  }
  int index = XFA_ChooseBuiltinLocale(name);
  if (index < 0) return nullptr;
  // One copy of each built-in: "de_AT" and "de_CH" share the de_DE loaded
  // for the first, instead of a new copy per request.
  const std::u16string builtin = XFA_GetBuiltinLocaleName(index);
  for (auto& locale : listed_) {
    if (locale->GetName() == builtin) return locale.get();
  }
  for (auto& locale : loaded_) {
    if (locale->GetName() == builtin) return locale.get();
  }
  std::unique_ptr<IXFA_Locale> locale = XFA_CreateBuiltinLocale(index);
  if (!locale) return nullptr;
  loaded_.push_back(std::move(locale));
  return loaded_.back().get();
}

int CXFA_BuiltinLocaleProvider::CountLocales() { return static_cast<int>(listed_.size()); }

IXFA_Locale* CXFA_BuiltinLocaleProvider::GetLocale(int index) {
  if (index < 0 || index >= CountLocales()) return nullptr;
  return listed_[index].get();
}

// Index: letter - 'A', covering "A" to "a". 19: not translated.
const uint8_t kXFA_DateLocalizeTable[33] = {19, 19, 19, 3,  9,  19, 19, 19, 19, 19, 19,
                                            19, 2,  19, 19, 19, 19, 19, 19, 19, 19, 19,
                                            19, 19, 1,  19, 19, 19, 19, 19, 19, 19, 19};
const uint8_t kXFA_TimeLocalizeTable[33] = {14, 19, 19, 3,  9,  19, 19, 15, 19, 19, 19,
                                            19, 6,  19, 19, 19, 19, 19, 7,  19, 19, 19,
                                            19, 19, 1,  17, 19, 19, 19, 19, 19, 19, 19};

void XFA_LocalizePattern(std::u16string& pattern, const std::u16string& symbols,
                         const uint8_t* table) {
  std::u16string out;
  out.reserve(pattern.size());
  bool quoted = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char16_t c = pattern[i];
    if (c == u'\'') {
      if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
        out.push_back(u'\'');
        ++i;
      } else {
        quoted = !quoted;
      }
      continue;
    }
    if (!quoted && c >= u'A' && c <= u'a' && table[c - u'A'] != 19) {
      size_t at = table[c - u'A'];
      c = at < symbols.size() ? symbols[at] : u'\0';
    }
    out.push_back(c);
  }
  pattern = std::move(out);
}

CXFA_TimeZoneProvider* XFA_CreateTimeZoneProvider() {
  if (!g_time_zone) g_time_zone = new CXFA_TimeZoneProvider;
  plat::Clock& clock = plat::CurrentClock();
  auto day = std::chrono::floor<std::chrono::days>(std::chrono::sys_time<std::chrono::milliseconds>(
      std::chrono::milliseconds(clock.UtcNowMs())));
  int year = static_cast<int>(std::chrono::year_month_day(day).year());
  // bias is minutes west of UTC of the standard time; summer time is not counted.
  KL_TimeZoneRecord record = clock.ZoneRecord(year);
  g_time_zone->SetTimeZone(static_cast<int16_t>(-(record.bias * 60) / 3600));
  return g_time_zone;
}

CXFA_TimeZoneProvider* XFA_GetTimeZoneProvider() {
  return g_time_zone ? g_time_zone : XFA_CreateTimeZoneProvider();
}

void XFA_DestroyTimeZoneProvider() {
  delete g_time_zone;
  g_time_zone = nullptr;
}
