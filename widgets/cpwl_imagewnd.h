// Image and icon widgets: a form XObject placed in the client rectangle,
// written as content-stream text. The icon widget fits it by an icon-fit
// dictionary; the image widget draws it unscaled at the lower left.
#ifndef WIDGETS_CPWL_IMAGEWND_H_
#define WIDGETS_CPWL_IMAGEWND_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_matrix.h"
#include "widgets/cpwl_wnd.h"

class CPDF_Dictionary;
class CPDF_Stream;

class CPWL_ImageWnd : public CPWL_Wnd {
 public:
  // Empty without a stream or an alias; the alias is written as a PDF name.
  virtual CKL_ByteString GetImageStreamText();
  virtual void GetScale(KL_FLOAT& sx, KL_FLOAT& sy);
  virtual void GetImageShift(KL_FLOAT& x, KL_FLOAT& y);
  virtual CPDF_Stream* GetXObject() const { return stream_; }

  // Borrowed: the caller keeps the stream alive.
  void SetXObject(CPDF_Stream* stream) { stream_ = stream; }
  void SetAlias(const CKL_ByteString& alias) { alias_ = alias; }
  void GetXObjectSize(KL_FLOAT& width, KL_FLOAT& height) const;
  CKL_Matrix GetXObjectMatrix() const;
  // The alias, else the stream's "Name", else empty.
  CKL_ByteString GetAlias() const;

 private:
  CPDF_Stream* stream_ = nullptr;
  CKL_ByteString alias_;
};

class CPWL_IconWnd : public CPWL_ImageWnd {
 public:
  void GetScale(KL_FLOAT& sx, KL_FLOAT& sy) override;
  void GetImageShift(KL_FLOAT& x, KL_FLOAT& y) override;
  virtual CPDF_Dictionary* GetFitDict() const { return fit_dict_; }

  // Borrowed; null means scale always, not proportionally, centred.
  void SetIconFit(CPDF_Dictionary* fit_dict) { fit_dict_ = fit_dict; }
  KL_INT32 GetFitMethod() const;
  bool IsProportionalFit() const;
  void GetFitPosition(KL_FLOAT& x, KL_FLOAT& y) const;

 private:
  CPDF_Dictionary* fit_dict_ = nullptr;
};

#endif  // WIDGETS_CPWL_IMAGEWND_H_
