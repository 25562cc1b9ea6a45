// The settings sections into which the drawing annotations save their style
// as the tool's defaults. The misspelt names are the ones the tools read.
#ifndef MARKUP_DRAWING_ANNOTS_READER_DRAWINGDEFAULTS_H_
#define MARKUP_DRAWING_ANNOTS_READER_DRAWINGDEFAULTS_H_

#include "base/ckl_widestring.h"

class CReader_MarkupAnnot;

inline constexpr const char16_t* kReaderPolygonSection = u"Annotation\\Polygon";
inline constexpr const char16_t* kReaderCloudySection = u"Annotation\\Cloudy";
inline constexpr const char16_t* kReaderAreaSection = u"Annotaion\\Area";
inline constexpr const char16_t* kReaderPolylineSection = u"Annotation\\Polyline";
inline constexpr const char16_t* kReaderPerimeterSection = u"Annotation\\Perimeter";
inline constexpr const char16_t* kReaderLineSection = u"Annotation\\Line";
inline constexpr const char16_t* kReaderArrowSection = u"Annotation\\Arrow";
inline constexpr const char16_t* kReaderDistanceSection = u"Annotation\\Disatnce";
inline constexpr const char16_t* kReaderInkSection = u"Annotation\\Ink";
inline constexpr const char16_t* kReaderCircleSection = u"Annotation\\Circle";
inline constexpr const char16_t* kReaderSquareSection = u"Annotation\\Square";

// One intent and the section it saves into.
struct Reader_IntentSection {
  const char* intent;
  const char16_t* section;
};

// The section passed in, the family's plain section when that is empty,
// then the section of the annotation's "IT" when it is one of the
// intents (even over the caller's section; only with a core annotation).
CKL_WideString Reader_ChooseDefaultsSection(CReader_MarkupAnnot* annot,
                                            const CKL_WideString& section, const char16_t* plain,
                                            const Reader_IntentSection* intents, int count);

#endif  // MARKUP_DRAWING_ANNOTS_READER_DRAWINGDEFAULTS_H_
