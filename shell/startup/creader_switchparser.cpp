#include "shell/startup/creader_switchparser.h"

#include <algorithm>
#include <string_view>

namespace {

std::u16string ToKey(const CKL_WideString& name) {
  return std::u16string(static_cast<const char16_t*>(name), static_cast<size_t>(name.GetLength()));
}

}  // namespace

bool CReader_SwitchParser::IsSwitch(const char16_t* argument) {
  if (!argument || !argument[0] || !argument[1]) return false;
  if (argument[0] != u'-' && argument[0] != u'/') return false;
  if (argument[0] == u'/') {
    // Here an absolute path starts with "/" too. No switch name holds "/"
    // or ".", so "/home/u/a.pdf" and "/a.pdf" are files; a run of slashes
    // alone still ends the parsing.
    const std::u16string_view rest(argument + 1);
    const bool only_slashes = rest.find_first_not_of(u'/') == std::u16string_view::npos;
    if (!only_slashes && rest.find_first_of(u"/.") != std::u16string_view::npos) return false;
  }
  return argument[1] < u'0' || argument[1] > u'9';
}

int CReader_SwitchParser::Parse(int argc, const char16_t* const* argv) {
  switches_.clear();
  if (argc < 2 || !argv) return 0;
  std::u16string current = u"file";
  for (int i = 1; i < argc; ++i) {
    const char16_t* argument = argv[i] ? argv[i] : u"";
    if (IsSwitch(argument)) {
      // Every occurrence of the prefix character goes, not just the first:
      // "--x-y" names "xy".
      std::u16string name(argument);
      const char16_t prefix = name[0];
      std::erase(name, prefix);
      if (name.empty()) return -1;
      current = name;
      std::vector<std::u16string> values;
      if (i + 1 < argc && !IsSwitch(argv[i + 1])) {
        const char16_t* value = argv[i + 1] ? argv[i + 1] : u"";
        if (value[0]) values.emplace_back(value);
        ++i;
      }
      // A repeated switch keeps its first entry; the later value is dropped.
      switches_.try_emplace(current, std::move(values));
      continue;
    }
    const std::u16string plain(argument);
    if (current == u"A" && plain.find(u'=') == std::u16string::npos) current = u"file";
    auto it = switches_.find(current);
    if (it != switches_.end()) {
      it->second.push_back(plain);
    } else if (current == u"file") {
      std::vector<std::u16string> values;
      if (!plain.empty()) values.push_back(plain);
      switches_.emplace(current, std::move(values));
    }
  }
  return static_cast<int>(switches_.size());
}

const std::vector<std::u16string>* CReader_SwitchParser::Find(const CKL_WideString& name) const {
  auto it = switches_.find(ToKey(name));
  return it == switches_.end() ? nullptr : &it->second;
}

bool CReader_SwitchParser::HasSwitch(const CKL_WideString& name) const { return Find(name); }

bool CReader_SwitchParser::GetValueAt(const CKL_WideString& name, int index,
                                      CKL_WideString& value) const {
  value.Empty();
  const std::vector<std::u16string>* values = Find(name);
  if (!values || index < 0 || static_cast<size_t>(index) >= values->size()) return false;
  const std::u16string& text = (*values)[static_cast<size_t>(index)];
  value = CKL_WideString(text.c_str(), static_cast<int>(text.size()));
  return true;
}

CKL_WideString CReader_SwitchParser::GetValue(const CKL_WideString& name, int index,
                                              const CKL_WideString& default_value) const {
  CKL_WideString value;
  return GetValueAt(name, index, value) ? value : default_value;
}

int CReader_SwitchParser::GetValueCount(const CKL_WideString& name) const {
  const std::vector<std::u16string>* values = Find(name);
  return values ? static_cast<int>(values->size()) : -1;
}
