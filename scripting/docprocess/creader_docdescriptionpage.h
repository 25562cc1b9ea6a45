// The Description page of the document properties: the file path, the six
// text entries of the document information, the dates, the PDF version of
// the file header, the current page's size and the page count. Apply writes
// changed texts, marks the document changed and pushes one undo item.
#ifndef SCRIPTING_DOCPROCESS_CREADER_DOCDESCRIPTIONPAGE_H_
#define SCRIPTING_DOCPROCESS_CREADER_DOCDESCRIPTIONPAGE_H_

#include <cstdint>

#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "scripting/docprocess/creader_docpropertypage.h"
#include "scripting/docprocess/creader_docvalueundo.h"

class CKL_DateTime;
class CPDF_Dictionary;
class CPDF_Document;
class CReader_App;
class CReader_Document;

enum DocDescriptionPageId : uint32_t {
  kDescriptionPage = 20704,
  kDescriptionTitle = 20707,
  kDescriptionSubject = 20709,
  kDescriptionAuthor = 20711,
  kDescriptionCreator = 20713,
  kDescriptionProducer = 20715,
  kDescriptionKeywords = 20717,
  kDescriptionCreated = 20719,
  kDescriptionModified = 20721,
  kDescriptionVersion = 20723,
  kDescriptionPageSize = 20725,
  kDescriptionPageCount = 20727,
  kDescriptionMore = 20728,
  kDescriptionPath = 20756,
};

// Author, Creator, Producer, Title, Subject, Keywords.
struct CReader_DocInfoTexts {
  static constexpr int kCount = 6;
  static const char* const kKeys[kCount];
  static const int kEdits[kCount];
  CKL_WideString texts[kCount];
  bool operator==(const CReader_DocInfoTexts& other) const {
    for (int i = 0; i < kCount; ++i)
      if (texts[i] != other.texts[i]) return false;
    return true;
  }
};

class CReader_DocDescriptionPage : public CReader_DocPropertyPage {
 public:
  static const FwCmdMap kCommandMap;
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }

  // Borrowed: the application outlives the page.
  explicit CReader_DocDescriptionPage(CReader_App* app);
  ~CReader_DocDescriptionPage() override;

  void Apply();
  void OnMore();

  // All empty without an Info dictionary.
  static void ReadInfoTexts(CReader_Document* document, CReader_DocInfoTexts& out);
  // Nothing without an Info dictionary.
  static void WriteInfoTexts(CReader_Document* document, const CReader_DocInfoTexts& texts);
  // Box kind 0 crop, 1 art, 2 trim, 3 bleed, 4 media; {left, right, bottom,
  // top} in user units.
  static CKL_FloatRect GetPageBox(CPDF_Dictionary* page, int kind, CPDF_Document* document);
  // The date as the interface language shows it; created selects the
  // Created form of the untranslated interface.
  static CKL_WideString FormatDate(const CKL_DateTime& date, int32_t active, int32_t language,
                                   bool created);
  // "[W * H unit]" of a size in points for the interface language.
  CKL_WideString FormatPageSize(float width, float height) const;

 protected:
  BOOL OnInitDialog() override;
};

// Undoes an applied description by writing the texts before it back.
using CReader_DocDescriptionUndoItem =
    CReader_DocValueUndoItem<CReader_DocInfoTexts, &CReader_DocDescriptionPage::WriteInfoTexts>;

#endif  // SCRIPTING_DOCPROCESS_CREADER_DOCDESCRIPTIONPAGE_H_
