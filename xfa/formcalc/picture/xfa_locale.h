// Locales of the picture clauses: one locale's names, patterns and symbols
// (IXFA_Locale), the locale read from a parsed XML locale element, the seven
// built-in locales, the provider a form without its own locale set uses,
// the letter translation of localized patterns and the process-wide
// time-zone holder of the time pictures.
#ifndef XFA_FORMCALC_PICTURE_XFA_LOCALE_H_
#define XFA_FORMCALC_PICTURE_XFA_LOCALE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CKL_XMLElement;

// Every lookup of something absent gives the empty text. Names compare
// exactly; of several elements with one name the first wins.
class IXFA_Locale {
 public:
  virtual ~IXFA_Locale() = default;
  virtual std::u16string GetName() const = 0;
  virtual std::u16string GetDescription() const = 0;
  virtual std::u16string GetCalendarName() const = 0;
  // kind: "month", "day", "meridiem" or "era"; index from 0.
  virtual std::u16string GetCalendarSymbol(const std::u16string& kind, int index,
                                           bool abbreviated) const = 0;
  // style: "full", "long", "med" or "short"; localized translates the
  // pattern letters into the locale's own.
  virtual std::u16string GetDatePattern(const std::u16string& style, bool localized) const = 0;
  virtual std::u16string GetTimePattern(const std::u16string& style, bool localized) const = 0;
  virtual std::u16string GetDateTimeSymbols() const = 0;
  virtual std::u16string GetNumberPattern(const std::u16string& name) const = 0;
  virtual std::u16string GetNumberSymbol(const std::u16string& name) const = 0;
  virtual std::u16string GetCurrencySymbol(const std::u16string& name) const = 0;
};

// A locale over a parsed "locale" element, which it owns.
class CXFA_XMLLocale final : public IXFA_Locale {
 public:
  explicit CXFA_XMLLocale(CKL_XMLElement* element);
  ~CXFA_XMLLocale() override;
  CXFA_XMLLocale(const CXFA_XMLLocale&) = delete;
  CXFA_XMLLocale& operator=(const CXFA_XMLLocale&) = delete;

  std::u16string GetName() const override;
  std::u16string GetDescription() const override;
  std::u16string GetCalendarName() const override;
  std::u16string GetCalendarSymbol(const std::u16string& kind, int index,
                                   bool abbreviated) const override;
  std::u16string GetDatePattern(const std::u16string& style, bool localized) const override;
  std::u16string GetTimePattern(const std::u16string& style, bool localized) const override;
  std::u16string GetDateTimeSymbols() const override;
  std::u16string GetNumberPattern(const std::u16string& name) const override;
  std::u16string GetNumberSymbol(const std::u16string& name) const override;
  std::u16string GetCurrencySymbol(const std::u16string& name) const override;

 private:
  std::u16string GetPattern(const char* group, const char* tag, const std::u16string& name) const;
  CKL_XMLElement* element_;
};

// The built-in locales, in the order en_US, en_GB, zh_CN, de_DE, fr_FR,
// es_ES, it_IT.
constexpr int kXFA_BuiltinLocaleCount = 7;
// The name of built-in index; empty out of range.
std::u16string XFA_GetBuiltinLocaleName(int index);
// A new locale made from the stored text of built-in index; null out of
// range or when the text does not parse.
std::unique_ptr<IXFA_Locale> XFA_CreateBuiltinLocale(int index);
// Makes a locale from UTF-8 XML text whose root is a locale element; null
// when it does not parse.
std::unique_ptr<IXFA_Locale> XFA_CreateXMLLocale(const std::string& utf8);

// What the picture clauses and the FormCalc engine ask of a form's locales.
class IXFA_LocaleProvider {
 public:
  virtual ~IXFA_LocaleProvider() = default;
  // Borrowed, valid while the provider lives; null for an unknown name.
  virtual IXFA_Locale* GetLocaleByName(const std::u16string& name) = 0;
  virtual int CountLocales() = 0;
  // Borrowed; null out of range. Index 0 is the default locale.
  virtual IXFA_Locale* GetLocale(int index) = 0;
};

// The choice among the built-ins a provider makes for a name that none of
// its listed locales has: by the first two characters ("en" gives en_GB for
// the country "GB", en_US otherwise). -1 when none fits.
int XFA_ChooseBuiltinLocale(const std::u16string& name);

// The provider of a form without its own locale set: one listed locale, the
// built-in en_US; other built-ins are loaded on request and kept.
class CXFA_BuiltinLocaleProvider final : public IXFA_LocaleProvider {
 public:
  CXFA_BuiltinLocaleProvider();
  ~CXFA_BuiltinLocaleProvider() override;

  IXFA_Locale* GetLocaleByName(const std::u16string& name) override;
  int CountLocales() override;
  IXFA_Locale* GetLocale(int index) override;

 private:
  std::vector<std::unique_ptr<IXFA_Locale>> listed_;
  std::vector<std::unique_ptr<IXFA_Locale>> loaded_;
};

// Translates the pattern letters "A" to "a" by table (entries index
// symbols; 19 keeps the letter). Quotes are removed; a doubled quote leaves
// one. Quoted text is not translated.
void XFA_LocalizePattern(std::u16string& pattern, const std::u16string& symbols,
                         const uint8_t* table);
extern const uint8_t kXFA_DateLocalizeTable[33];
extern const uint8_t kXFA_TimeLocalizeTable[33];

// The local zone's offset, whole hours east of UTC.
class CXFA_TimeZoneProvider {
 public:
  void SetTimeZone(int16_t hours) { hours_ = hours; }
  int16_t GetTimeZone() const { return hours_; }

 private:
  int16_t hours_ = 0;
};

// Makes (or remakes) the process-wide holder from the installed clock's
// zone: its standard offset of the current year, truncated to whole hours.
CXFA_TimeZoneProvider* XFA_CreateTimeZoneProvider();
// The holder, made first when there is none.
CXFA_TimeZoneProvider* XFA_GetTimeZoneProvider();
void XFA_DestroyTimeZoneProvider();

#endif  // XFA_FORMCALC_PICTURE_XFA_LOCALE_H_
