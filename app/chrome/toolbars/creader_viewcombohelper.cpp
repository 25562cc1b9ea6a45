#include "app/chrome/toolbars/creader_viewcombohelper.h"

#include <string>

CKL_WideString CReader_ViewComboHelper::FormatPageOfCount(int32_t index, int32_t count) {
  const std::string text =
      std::to_string(static_cast<int64_t>(index) + 1) + " / " + std::to_string(count);
  return CKL_WideString::FromUTF8(text.c_str());
}
