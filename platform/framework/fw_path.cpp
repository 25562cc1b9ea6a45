#include "platform/framework/internal/fw_path.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/system/utf8_text.h"

CKL_WideString FwFullPath(const CKL_WideString& path) {
  std::u16string in(static_cast<const char16_t*>(path), path.GetLength());
  for (char16_t& c : in) {
    if (c == u'\\') c = u'/';
  }
  if (in.empty() || in[0] != u'/') {
    std::string cwd(4096, '\0');
    if (getcwd(cwd.data(), cwd.size())) {
      cwd.resize(cwd.find('\0'));
      // The folder's name is bytes: those that are not UTF-8 are carried,
      // or a relative name would be taken from another folder.
      std::u16string joined = plat::FileNameToUtf16(cwd);
      joined += u'/';
      joined += in;
      in.swap(joined);
    } else {
      in.insert(in.begin(), u'/');
    }
  }
  std::vector<std::u16string> parts;
  size_t start = 0;
  while (start <= in.size()) {
    size_t slash = in.find(u'/', start);
    if (slash == std::u16string::npos) slash = in.size();
    const std::u16string part = in.substr(start, slash - start);
    if (part == u"..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != u".") {
      parts.push_back(part);
    }
    start = slash + 1;
  }
  std::u16string out;
  for (const std::u16string& p : parts) {
    out += u'/';
    out += p;
  }
  if (out.empty()) out.push_back(u'/');
  return CKL_WideString(out.c_str(), static_cast<int>(out.size()));
}

CKL_WideString FwFileNameOf(const CKL_WideString& path) {
  int cut = -1;
  for (int i = 0; i < path.GetLength(); ++i) {
    if (path[i] == u'/' || path[i] == u'\\') cut = i;
  }
  return path.Mid(cut + 1);
}
