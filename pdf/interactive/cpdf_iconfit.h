// CPDF_IconFit: a handle over an icon-fit dictionary ("IF"): when and how a
// button's icon is scaled and where it sits. Writers over a null dictionary
// make a new one that this handle owns and releases; a widget stores a copy
// of it (CPDF_ApCharacteristics::SetIconFit).
#ifndef PDF_INTERACTIVE_CPDF_ICONFIT_H_
#define PDF_INTERACTIVE_CPDF_ICONFIT_H_

#include "base/kl_types.h"
#include "pdf/document/fwd.h"

class CPDF_IconFit {
 public:
  // Scale method codes.
  enum : int { kAlways = 0, kBigger = 1, kSmaller = 2, kNever = 3 };

  explicit CPDF_IconFit(CPDF_Dictionary* dict = nullptr) : dict_(dict) {}
  ~CPDF_IconFit();
  // A copy shares the dictionary but never owns it (it must not outlive
  // the handle that made it).
  CPDF_IconFit(const CPDF_IconFit& other) : dict_(other.dict_) {}
  CPDF_IconFit& operator=(const CPDF_IconFit& other);

  CPDF_Dictionary* GetDict() const { return dict_; }

  int GetScaleMethod() const;
  void SetScaleMethod(int method);
  bool IsProportionalScale() const;
  void SetProportionalScale(bool proportional);
  void GetIconPosition(KL_FLOAT& x, KL_FLOAT& y) const;
  void SetIconPosition(KL_FLOAT x, KL_FLOAT y);
  bool GetFittingBounds() const;
  void SetFittingBounds(bool full_bounds);

 private:
  // The dictionary, made when there is none. Null when memory runs out.
  CPDF_Dictionary* Writable();
  void ReleaseOwned();

  CPDF_Dictionary* dict_;
  bool owned_ = false;
};

#endif  // PDF_INTERACTIVE_CPDF_ICONFIT_H_
