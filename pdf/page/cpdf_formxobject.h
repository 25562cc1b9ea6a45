// A form XObject as an object list of its own.
#ifndef PDF_PAGE_CPDF_FORMXOBJECT_H_
#define PDF_PAGE_CPDF_FORMXOBJECT_H_

#include <memory>

#include "base/ckl_matrix.h"
#include "pdf/page/cpdf_pageobjectlist.h"

class CPDF_AllStates;
class CPDF_Type3Char;

class CPDF_FormXObject final : public CPDF_PageObjectList {
 public:
  // Borrowed: the document, the resources of the page it is drawn on (may
  // be null) and the form stream must outlive the form. Its names resolve
  // in its own Resources, else in the page resources.
  CPDF_FormXObject(CPDF_Document* document, CPDF_Dictionary* page_resources, CPDF_Stream* stream);
  ~CPDF_FormXObject() override;

  // Starts parsing with the graphic states, parent matrix and Type 3 record
  // (each may be null), level forms deep.
  void BeginParse(CPDF_AllStates* states, const CKL_Matrix* parent_matrix,
                  CPDF_Type3Char* type3_char, const CPDF_ContentParseFlags* flags, KL_INT32 level);
  // Begins and finishes parsing at once.
  void ParseAll(CPDF_AllStates* states, const CKL_Matrix* parent_matrix, CPDF_Type3Char* type3_char,
                const CPDF_ContentParseFlags* flags, KL_INT32 level);
  // Returns an owned form over the same document, page resources and
  // stream holding a clone of every object, in order. Null when memory runs
  // out.
  std::unique_ptr<CPDF_FormXObject> Clone() const;
  // Takes clones of parsed's objects in place of parsing its own content,
  // for a form whose stream equals parsed's (dictionary and content, in
  // the same document over the same page resources) and whose parse can
  // hold nothing of the stream itself; it is parsed then. False, with
  // nothing changed, when this form has begun parsing or parsed is not
  // parsed, and when memory runs out.
  bool AdoptParse(const CPDF_FormXObject& parsed);

 protected:
  void StartLoader(CPDF_ContentLoader& loader, const CPDF_ContentParseFlags* flags) override;

 private:
  CPDF_AllStates* parse_states_ = nullptr;
  const CKL_Matrix* parse_matrix_ = nullptr;
  CPDF_Type3Char* parse_type3_ = nullptr;
  KL_INT32 parse_level_ = 0;
};

#endif  // PDF_PAGE_CPDF_FORMXOBJECT_H_
