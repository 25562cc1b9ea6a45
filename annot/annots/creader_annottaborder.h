// CReader_AnnotTabOrder: the keyboard order of one page's annotations, as
// the page's "Tabs" entry asks for it: rows ("R"), columns ("C") or the
// page's own annotation order (anything else). Made by the handler
// manager's NewTabOrder; the order is computed once, when it is made.
#ifndef ANNOT_ANNOTS_CREADER_ANNOTTABORDER_H_
#define ANNOT_ANNOTS_CREADER_ANNOTTABORDER_H_

#include <cstdint>
#include <vector>

#include "base/ckl_bytestring.h"

class CReader_Annot;
class CReader_Page;

class CReader_AnnotTabOrder {
 public:
  enum Mode : int32_t { kStructure = 0, kRows = 1, kColumns = 2 };

  // An annotation is left out only when both filters are given and
  // neither its "Subtype" nor its kind name matches. A null page gives an
  // empty order.
  CReader_AnnotTabOrder(CReader_Page* page, const CKL_ByteString& subtype,
                        const CKL_ByteString& kind);
  virtual ~CReader_AnnotTabOrder();
  CReader_AnnotTabOrder(const CReader_AnnotTabOrder&) = delete;
  CReader_AnnotTabOrder& operator=(const CReader_AnnotTabOrder&) = delete;

  // Null when the order is empty.
  virtual CReader_Annot* First();
  virtual CReader_Annot* Last();
  // Null gives First (Last); an annotation outside the order gives null;
  // past the end gives First (Last) with `wrap`, else null.
  virtual CReader_Annot* Next(CReader_Annot* annot, int32_t wrap);
  virtual CReader_Annot* Previous(CReader_Annot* annot, int32_t wrap);
  // Destroys the object.
  virtual void Release();

  int32_t GetMode() const { return mode_; }
  const std::vector<CReader_Annot*>& GetOrder() const { return order_; }

 private:
  bool Accepts(CReader_Annot* annot) const;
  void ComputeRows(const std::vector<CReader_Annot*>& annots);
  void ComputeColumns(const std::vector<CReader_Annot*>& annots);

  CReader_Page* page_;
  CKL_ByteString subtype_;
  CKL_ByteString kind_;
  int32_t mode_ = kStructure;
  std::vector<CReader_Annot*> order_;
};

#endif  // ANNOT_ANNOTS_CREADER_ANNOTTABORDER_H_
