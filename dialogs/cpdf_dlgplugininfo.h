// Dialog 2207 "Plug-in": the plug-ins the host loaded, in loading order,
// with the name, load state, version, date and description of the one
// selected. It changes nothing.
#ifndef DIALOGS_CPDF_DLGPLUGININFO_H_
#define DIALOGS_CPDF_DLGPLUGININFO_H_

#include <vector>

#include "base/ckl_widestring.h"
#include "dialogs/creader_textlistbox.h"
#include "platform/framework/fw_dialog.h"

struct CReader_PluginRecord;

// The plug-in list: the flat 22-pixel rows whose selection is always
// filled, every key handled as a list box does.
class CReader_PluginListBox : public CReader_TextListBox {};

// The five texts of one plug-in.
struct CPDF_PluginDetails {
  CKL_WideString name;
  CKL_WideString loaded;
  CKL_WideString version;
  CKL_WideString date;
  CKL_WideString description;
};

class CPDF_DlgPluginInfo : public FwDialog {
 public:
  static constexpr UINT kTemplateId = 2207;
  static constexpr int kList = 1510;
  static constexpr int kNameText = 1488;
  static constexpr int kLoadText = 1511;
  static constexpr int kVersionText = 1513;
  static constexpr int kDateText = 1514;
  static constexpr int kDescriptionEdit = 1182;

  // Borrowed: the records (null entries are skipped) outlive the dialog.
  explicit CPDF_DlgPluginInfo(const std::vector<CReader_PluginRecord*>& plugins,
                              FwWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // The list text of a record: its name, else the module's file name
  // without folder and extension.
  static CKL_WideString EntryText(const CReader_PluginRecord& record);
  static CPDF_PluginDetails GetDetails(const CReader_PluginRecord& record);
  // "a.b.c.d" of the module's version resource, empty without one.
  static CKL_WideString VersionText(const CKL_WideString& module_path);
  // The module file's creation time, local, "%Y/%m/%d %H:%M:%S"; empty when
  // the file cannot be read.
  static CKL_WideString DateText(const CKL_WideString& module_path);

 private:
  void ShowDetails(int index);

  std::vector<CReader_PluginRecord*> plugins_;
  CReader_PluginListBox list_;
};

#endif  // DIALOGS_CPDF_DLGPLUGININFO_H_
