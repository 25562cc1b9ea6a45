// The undo step of a change to the form's calculation order: it keeps the
// order before and after as field dictionaries, which outlive any field
// object of the form, and moves the fields back or forth.
#ifndef FORMS_CREADER_CALCORDERUNDOITEM_H_
#define FORMS_CREADER_CALCORDERUNDOITEM_H_

#include <vector>

#include "annot/undo/creader_undoitem.h"

class CPDF_Dictionary;
class CReader_Document;

class CReader_CalcOrderUndoItem final : public CReader_UndoItem {
 public:
  // The dictionaries are borrowed from the document, which outlives its
  // undo items.
  CReader_CalcOrderUndoItem(CReader_Document* document, std::vector<CPDF_Dictionary*> old_order,
                            std::vector<CPDF_Dictionary*> new_order);

  void Undo() override;
  void Redo() override;
  // The forms string table's "Set Calculate Orders".
  CKL_WideString GetCaption() override;
  void Release() override { delete this; }

  // Moves every field of order that the form still has to its index there.
  static void ApplyOrder(CReader_Document* document, const std::vector<CPDF_Dictionary*>& order);

 private:
  ~CReader_CalcOrderUndoItem() override = default;

  CReader_Document* document_;
  std::vector<CPDF_Dictionary*> old_order_;
  std::vector<CPDF_Dictionary*> new_order_;
};

#endif  // FORMS_CREADER_CALCORDERUNDOITEM_H_
