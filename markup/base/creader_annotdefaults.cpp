#include "markup/base/creader_annotdefaults.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/core/config/creader_settingsstore.h"
#include "markup/base/creader_dashpattern.h"
#include "markup/base/creader_markupannot.h"

namespace annotdefaults_detail {

constexpr const char16_t* kBorderTypeNames[] = {u"Solid", u"Dashed",    u"Beveled",
                                                u"Inset", u"Underline", u"Cloudy"};

const char16_t* Str(const CKL_WideString& text) { return static_cast<const char16_t*>(text); }

// As the C library's integer conversion reads a decimal token, clamped to
// 32 bits instead of overflowing.
int32_t ParseInt(const std::u16string& token) {
  std::string bytes;
  for (char16_t ch : token) bytes += ch < 0x80 ? static_cast<char>(ch) : '?';
  errno = 0;
  const long value = std::strtol(bytes.c_str(), nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

int32_t LineEndingOf(CReader_SettingsStore* store, const CKL_WideString& section,
                     const char16_t* key, int32_t default_value) {
  if (!store) return default_value;
  const CKL_WideString text = store->ReadString(Str(section), key, u"");
  if (text.IsEmpty()) return default_value;
  const CKL_ByteString name = text.UTF8Encode();
  if (name == "None") return kLineEndNone;
  const int32_t code = Reader_LineEndingCode(name);
  return code == kLineEndNone ? default_value : code;
}

}  // namespace annotdefaults_detail

using namespace annotdefaults_detail;

CKL_WideString Reader_DashPatternText(const CReader_DashPattern& pattern) {
  CKL_WideString text;
  text.Format(u"%d", pattern.GetPhase());
  for (uint32_t i = 0; i < pattern.GetCount(); ++i) {
    CKL_WideString pair;
    pair.Format(u" %d %d", pattern.GetPair(i).dash, pattern.GetPair(i).gap);
    text += pair;
  }
  return text;
}

void Reader_ParseDashPattern(const CKL_WideString& text, CReader_DashPattern& pattern) {
  std::vector<std::u16string> tokens;
  std::u16string token;
  for (int i = 0; i <= text.GetLength(); ++i) {
    const char16_t ch = i < text.GetLength() ? text[i] : u' ';
    if (ch == u' ') {
      if (!token.empty()) tokens.push_back(token);
      token.clear();
    } else {
      token += ch;
    }
  }
  pattern.Clear();
  if (tokens.empty()) return;
  const uint32_t pairs = static_cast<uint32_t>((tokens.size() - 1) / 2);
  pattern.SetCount(pairs);
  for (uint32_t i = 0; i < pairs; ++i) {
    pattern.GetPair(i).dash = ParseInt(tokens[1 + 2 * i]);
    pattern.GetPair(i).gap = ParseInt(tokens[2 + 2 * i]);
  }
  pattern.SetPhase(pairs ? ParseInt(tokens[0]) : 0);
}

bool CReader_AnnotDefaults::HasSetting(CReader_SettingsStore* store,
                                       const CKL_WideString& section) {
  return GetHasSetting(store, section) != 0;
}

int32_t CReader_AnnotDefaults::GetHasSetting(CReader_SettingsStore* store,
                                             const CKL_WideString& section) {
  return store ? static_cast<int32_t>(store->ReadInt(Str(section), u"HasSetting", 0)) : 0;
}

int32_t CReader_AnnotDefaults::GetThickness(CReader_SettingsStore* store,
                                            const CKL_WideString& section, int32_t default_value) {
  if (!store) return default_value;
  return static_cast<int32_t>(
      store->ReadInt(Str(section), u"Thickness", static_cast<uint32_t>(default_value)));
}

int32_t CReader_AnnotDefaults::GetBorderType(CReader_SettingsStore* store,
                                             const CKL_WideString& section, int32_t default_value) {
  if (!store) return default_value;
  const CKL_WideString text = store->ReadString(Str(section), u"BorderType", u"");
  for (int32_t i = 0; i < 6; ++i)
    if (text == kBorderTypeNames[i]) return i + 1;
  return default_value;
}

void CReader_AnnotDefaults::GetDashPattern(CReader_DashPattern& pattern,
                                           CReader_SettingsStore* store,
                                           const CKL_WideString& section,
                                           const CReader_DashPattern& default_pattern) {
  const CKL_WideString fallback = Reader_DashPatternText(default_pattern);
  const CKL_WideString text =
      store ? store->ReadString(Str(section), u"DashPattern", Str(fallback)) : fallback;
  Reader_ParseDashPattern(text, pattern);
}

int32_t CReader_AnnotDefaults::GetCloudyPattern(CReader_SettingsStore* store,
                                                const CKL_WideString& section,
                                                int32_t default_value) {
  if (!store) return default_value;
  return static_cast<int32_t>(
      store->ReadInt(Str(section), u"CloudyPattern", static_cast<uint32_t>(default_value)));
}

uint32_t CReader_AnnotDefaults::GetColor(CReader_SettingsStore* store,
                                         const CKL_WideString& section, uint32_t default_value) {
  return store ? store->ReadInt(Str(section), u"Color", default_value) : default_value;
}

uint32_t CReader_AnnotDefaults::GetFillColor(CReader_SettingsStore* store,
                                             const CKL_WideString& section,
                                             uint32_t default_value) {
  return store ? store->ReadInt(Str(section), u"FillColor", default_value) : default_value;
}

int32_t CReader_AnnotDefaults::GetLineStarting(CReader_SettingsStore* store,
                                               const CKL_WideString& section,
                                               int32_t default_value) {
  return LineEndingOf(store, section, u"LineStarting", default_value);
}

int32_t CReader_AnnotDefaults::GetLineEnding(CReader_SettingsStore* store,
                                             const CKL_WideString& section, int32_t default_value) {
  return LineEndingOf(store, section, u"LineEnding", default_value);
}

int32_t CReader_AnnotDefaults::GetOpacity(CReader_SettingsStore* store,
                                          const CKL_WideString& section, int32_t default_value) {
  if (!store) return default_value;
  return static_cast<int32_t>(
      store->ReadInt(Str(section), u"Opacity", static_cast<uint32_t>(default_value)));
}

CKL_WideString CReader_AnnotDefaults::GetAuthor(CReader_SettingsStore* store,
                                                const CKL_WideString& section,
                                                const CKL_WideString& default_value) {
  return store ? store->ReadString(Str(section), u"Author", Str(default_value)) : default_value;
}

CKL_WideString CReader_AnnotDefaults::GetSubject(CReader_SettingsStore* store,
                                                 const CKL_WideString& section,
                                                 const CKL_WideString& default_value) {
  return store ? store->ReadString(Str(section), u"Subject", Str(default_value)) : default_value;
}

// The writers of the markup annotation.

bool CReader_MarkupAnnot::SaveThickness(CReader_SettingsStore* store,
                                        const CKL_WideString& section) {
  int32_t width = 1;
  GetBorderWidth(width);
  return store && store->WriteInt(Str(section), u"Thickness", static_cast<uint32_t>(width));
}

bool CReader_MarkupAnnot::SaveBorderType(CReader_SettingsStore* store,
                                         const CKL_WideString& section) {
  int32_t effect = 0;
  GetBorderEffect(effect);
  const char16_t* name = u"Solid";
  if (effect == kBorderEffectCloudy) {
    name = u"Cloudy";
  } else {
    int32_t style = kMarkupBorderSolid;
    GetBorderStyle(style);
    if (style >= kMarkupBorderDashed && style <= kMarkupBorderUnderline)
      name = kBorderTypeNames[style - 1];
  }
  return store && store->WriteString(Str(section), u"BorderType", name);
}

bool CReader_MarkupAnnot::SaveDashPattern(CReader_SettingsStore* store,
                                          const CKL_WideString& section) {
  CReader_DashPattern pattern;
  GetDashPattern(pattern);
  return store &&
         store->WriteString(Str(section), u"DashPattern", Str(Reader_DashPatternText(pattern)));
}

bool CReader_MarkupAnnot::SaveCloudyPattern(CReader_SettingsStore* store,
                                            const CKL_WideString& section) {
  int32_t intensity = 0;
  GetBorderEffectIntensity(intensity);
  return store && store->WriteInt(Str(section), u"CloudyPattern", static_cast<uint32_t>(intensity));
}

bool CReader_MarkupAnnot::SaveColor(CReader_SettingsStore* store, const CKL_WideString& section) {
  uint32_t color = 0;
  GetColor(color);
  return store && store->WriteInt(Str(section), u"Color", color);
}

bool CReader_MarkupAnnot::SaveFillColor(CReader_SettingsStore* store,
                                        const CKL_WideString& section) {
  if (!store) return false;
  uint32_t color = 0;
  int32_t none = 1;
  if (GetInteriorColor(color, none) && !none) {
    return store->WriteInt(Str(section), u"HasSetting", 1) &&
           store->WriteInt(Str(section), u"FillColor", color);
  }
  return store->WriteInt(Str(section), u"HasSetting", 0);
}

bool CReader_MarkupAnnot::SaveLineStarting(CReader_SettingsStore* store,
                                           const CKL_WideString& section) {
  int32_t code = 0;
  GetLineStart(code);
  const CKL_WideString name = CKL_WideString::FromUTF8(Reader_LineEndingName(code));
  return store && store->WriteString(Str(section), u"LineStarting", Str(name));
}

bool CReader_MarkupAnnot::SaveLineEnding(CReader_SettingsStore* store,
                                         const CKL_WideString& section) {
  int32_t code = 0;
  GetLineEnd(code);
  const CKL_WideString name = CKL_WideString::FromUTF8(Reader_LineEndingName(code));
  return store && store->WriteString(Str(section), u"LineEnding", Str(name));
}

bool CReader_MarkupAnnot::SaveOpacity(CReader_SettingsStore* store, const CKL_WideString& section) {
  int32_t opacity = 100;
  GetOpacity(opacity);
  return store && store->WriteInt(Str(section), u"Opacity", static_cast<uint32_t>(opacity));
}

bool CReader_MarkupAnnot::SaveAuthor(CReader_SettingsStore* store, const CKL_WideString& section) {
  CKL_WideString author;
  GetTitle(author);
  return store && store->WriteString(Str(section), u"Author", Str(author));
}

bool CReader_MarkupAnnot::SaveSubject(CReader_SettingsStore* store, const CKL_WideString& section) {
  CKL_WideString subject;
  GetSubject(subject);
  return store && store->WriteString(Str(section), u"Subject", Str(subject));
}
