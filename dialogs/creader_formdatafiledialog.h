// The open or save dialog of form-data files: changing the file type gives
// the file name the type's extension.
#ifndef DIALOGS_CREADER_FORMDATAFILEDIALOG_H_
#define DIALOGS_CREADER_FORMDATAFILEDIALOG_H_

#include <cstdint>
#include <string>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_common_dialogs.h"

class CReader_App;

inline constexpr uint32_t kGlobalWndFDFFilter = 30033;
inline constexpr uint32_t kGlobalWndFormDataFilter = 30038;
inline constexpr uint32_t kGlobalWndXMLDataFilter = 30066;

class CReader_FormDataFileDialog final : public FwFileDialog {
 public:
  // open: 1 open, 0 save; kind: 0 FDF, 1 form data, 2 XML data (others
  // no filter). path: the proposed file name. app may be null.
  CReader_FormDataFileDialog(CReader_App* app, FwWnd* parent, int32_t open,
                             const CKL_WideString& path, int32_t kind);

  // After IDOK: the chosen file's path.
  CKL_WideString GetChosenPath() const;

  // The filter of a kind as the dialog takes it ("label|pattern|...||");
  // a save of kind 1 or 2 drops the first pair. Empty for no filter.
  static CKL_WideString FilterFor(CReader_App* app, int32_t open, int32_t kind);

  // The name the type change makes: when the pattern of filter entry index
  // (from 1; filter as the dialog holds it, "\0"-separated) holds exactly
  // one "*", path with its extension replaced; *shown then is the name and
  // new extension. False (nothing changed) otherwise.
  static bool ApplyTypeChange(const std::u16string& filter, uint32_t index,
                              const std::u16string& path, std::u16string* changed,
                              std::u16string* shown);

 protected:
  void OnTypeChange() override;

 private:
  std::u16string filter_text_;
  std::u16string file_;
};

#endif  // DIALOGS_CREADER_FORMDATAFILEDIALOG_H_
