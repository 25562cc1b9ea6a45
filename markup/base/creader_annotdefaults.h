// CReader_AnnotDefaults: the per-tool default settings that annotation tools
// read when they create an annotation. Each tool kind has a section
// "Annotation\<kind>" of the settings store (two sections keep the
// spelling they were stored under: "Annotation\Disatnce" and
// "Annotaion\Area"); the markup annotation's Save* operations write them.
#ifndef MARKUP_BASE_CREADER_ANNOTDEFAULTS_H_
#define MARKUP_BASE_CREADER_ANNOTDEFAULTS_H_

#include <cstdint>

#include "base/ckl_widestring.h"

class CReader_DashPattern;
class CReader_SettingsStore;

// The sections of the tool kinds.
inline constexpr char16_t kDefaultsText[] = u"Annotation\\Text";
inline constexpr char16_t kDefaultsFileAttachment[] = u"Annotation\\FileAttachment";
inline constexpr char16_t kDefaultsLine[] = u"Annotation\\Line";
inline constexpr char16_t kDefaultsArrow[] = u"Annotation\\Arrow";
inline constexpr char16_t kDefaultsPolyline[] = u"Annotation\\Polyline";
inline constexpr char16_t kDefaultsPolygon[] = u"Annotation\\Polygon";
inline constexpr char16_t kDefaultsCloudy[] = u"Annotation\\Cloudy";
inline constexpr char16_t kDefaultsSquare[] = u"Annotation\\Square";
inline constexpr char16_t kDefaultsCircle[] = u"Annotation\\Circle";
inline constexpr char16_t kDefaultsInk[] = u"Annotation\\Ink";
inline constexpr char16_t kDefaultsDistance[] = u"Annotation\\Disatnce";
inline constexpr char16_t kDefaultsPerimeter[] = u"Annotation\\Perimeter";
inline constexpr char16_t kDefaultsArea[] = u"Annotaion\\Area";

// The "BorderType" code of "Cloudy", beyond the border styles 1-5.
inline constexpr int32_t kDefaultsBorderCloudy = 6;

// The "DashPattern" text: the phase, then " dash gap" per pair.
CKL_WideString Reader_DashPatternText(const CReader_DashPattern& pattern);
// The pattern of a "DashPattern" text; a text without pairs gives phase 0.
void Reader_ParseDashPattern(const CKL_WideString& text, CReader_DashPattern& pattern);

// Every reader takes the store (null answers the default), the section and
// the default unless said.
class CReader_AnnotDefaults {
 public:
  static bool HasSetting(CReader_SettingsStore* store, const CKL_WideString& section);
  static int32_t GetHasSetting(CReader_SettingsStore* store, const CKL_WideString& section);
  static int32_t GetThickness(CReader_SettingsStore* store, const CKL_WideString& section,
                              int32_t default_value);
  // 1-5 for the border styles, 6 for "Cloudy", else the default.
  static int32_t GetBorderType(CReader_SettingsStore* store, const CKL_WideString& section,
                               int32_t default_value);
  static void GetDashPattern(CReader_DashPattern& pattern, CReader_SettingsStore* store,
                             const CKL_WideString& section,
                             const CReader_DashPattern& default_pattern);
  static int32_t GetCloudyPattern(CReader_SettingsStore* store, const CKL_WideString& section,
                                  int32_t default_value);
  static uint32_t GetColor(CReader_SettingsStore* store, const CKL_WideString& section,
                           uint32_t default_value);
  static uint32_t GetFillColor(CReader_SettingsStore* store, const CKL_WideString& section,
                               uint32_t default_value);
  // A line-ending code 0-9, else the default.
  static int32_t GetLineStarting(CReader_SettingsStore* store, const CKL_WideString& section,
                                 int32_t default_value);
  static int32_t GetLineEnding(CReader_SettingsStore* store, const CKL_WideString& section,
                               int32_t default_value);
  static int32_t GetOpacity(CReader_SettingsStore* store, const CKL_WideString& section,
                            int32_t default_value);
  static CKL_WideString GetAuthor(CReader_SettingsStore* store, const CKL_WideString& section,
                                  const CKL_WideString& default_value);
  static CKL_WideString GetSubject(CReader_SettingsStore* store, const CKL_WideString& section,
                                   const CKL_WideString& default_value);
};

#endif  // MARKUP_BASE_CREADER_ANNOTDEFAULTS_H_
