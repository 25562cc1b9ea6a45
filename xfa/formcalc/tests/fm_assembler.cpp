#include "xfa/formcalc/tests/fm_assembler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>

#include "xfa/formcalc/fm_opcodes.h"

std::u16string U16(const std::string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = text[i];
    if (c < 0x80) {
      out.push_back(c);
    } else if ((c & 0xE0) == 0xC0 && i + 1 < text.size()) {
      out.push_back(((c & 0x1F) << 6) | (text[i + 1] & 0x3F));
      ++i;
    } else if (i + 2 < text.size()) {
      out.push_back(((c & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F));
      i += 2;
    }
  }
  return out;
}

std::string U8(std::u16string_view text) {
  std::string out;
  for (char16_t unit : text) {
    if (unit < 0x80) {
      out.push_back(static_cast<char>(unit));
    } else if (unit < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (unit >> 6)));
      out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (unit >> 12)));
      out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    }
  }
  return out;
}

namespace {

std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> tokens;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == ',') {
      ++i;
    } else if (c == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string::npos) end = line.size();
      tokens.push_back(line.substr(i, end - i + 1));
      i = end + 1;
    } else {
      size_t end = line.find_first_of(" \t,", i);
      if (end == std::string::npos) end = line.size();
      tokens.push_back(line.substr(i, end - i));
      i = end;
    }
  }
  return tokens;
}

int OpcodeOf(const std::string& name) {
  for (int op = 0; op < FM_OPCODE_COUNT; ++op) {
    if (kFM_Opcodes[op].name && name == kFM_Opcodes[op].name) return op;
  }
  return -1;
}

}  // namespace

bool FM_Assemble(const std::string& text, CFormcalc_CodeUnit* unit, std::string* error) {
  struct Fixup {
    size_t word;
    size_t instruction;
    std::string label;
  };
  std::map<std::string, size_t> labels;
  std::vector<Fixup> fixups;
  std::istringstream lines(text);
  std::string line;
  int max_slot = 0;
  auto slot = [&](const std::string& token, uint32_t* word) {
    if (token.size() < 2 || token[0] != 'r') return false;
    int index = std::stoi(token.substr(1));
    max_slot = std::max(max_slot, index);
    *word = static_cast<uint32_t>(index) * FM_SLOT_BYTES;
    return true;
  };
  while (std::getline(lines, line)) {
    std::vector<std::string> tokens = Tokens(line);
    size_t t = 0;
    if (t < tokens.size() && tokens[t][0] == '#') continue;
    while (t < tokens.size() && tokens[t].back() == ':') {
      labels[tokens[t].substr(0, tokens[t].size() - 1)] = unit->words.size();
      ++t;
    }
    uint32_t source_line = 1;
    if (t < tokens.size() && tokens[t][0] == '@') source_line = std::stoul(tokens[t++].substr(1));
    if (t >= tokens.size()) continue;
    const std::string& mnemonic = tokens[t++];
    if (mnemonic == "WORD") {
      for (; t < tokens.size(); ++t) unit->words.push_back(std::stoul(tokens[t]));
      continue;
    }
    int opcode = OpcodeOf(mnemonic);
    if (opcode < 0) {
      *error = "unknown opcode " + mnemonic;
      return false;
    }
    const size_t start = unit->words.size();
    unit->words.push_back(static_cast<uint32_t>(opcode) | (source_line << 16));
    for (FM_Operand operand : kFM_Opcodes[opcode].operands) {
      if (operand == FM_Operand::kNone) break;
      if (t >= tokens.size()) {
        *error = "missing operand in: " + line;
        return false;
      }
      const std::string& token = tokens[t++];
      uint32_t word = 0;
      switch (operand) {
        case FM_Operand::kSlot:
          if (!slot(token, &word)) {
            *error = "bad slot " + token;
            return false;
          }
          unit->words.push_back(word);
          break;
        case FM_Operand::kName: {
          std::u16string name = U16(token);
          size_t index = 0;
          while (index < unit->names.size() && unit->names[index] != name) ++index;
          if (index == unit->names.size()) unit->names.push_back(name);
          unit->words.push_back(static_cast<uint32_t>(index));
          break;
        }
        case FM_Operand::kString:
          unit->strings.emplace_back(U16(token.substr(1, token.size() - 2)));
          unit->words.push_back(static_cast<uint32_t>(unit->strings.size() - 1));
          break;
        case FM_Operand::kObject:
        case FM_Operand::kCount:
          unit->words.push_back(std::stoul(token));
          break;
        case FM_Operand::kDouble: {
          double number = token == "nan"    ? NAN
                          : token == "inf"  ? INFINITY
                          : token == "-inf" ? -INFINITY
                                            : std::stod(token);
          uint64_t bits;
          std::memcpy(&bits, &number, sizeof(bits));
          unit->words.push_back(static_cast<uint32_t>(bits));
          unit->words.push_back(static_cast<uint32_t>(bits >> 32));
          break;
        }
        case FM_Operand::kOffset:
          fixups.push_back({unit->words.size(), start, token});
          unit->words.push_back(0);
          break;
        case FM_Operand::kNone:
          break;
      }
    }
    for (; t < tokens.size(); ++t) {  // the argument slots of calls
      uint32_t word = 0;
      if (!slot(tokens[t], &word)) {
        *error = "bad argument slot " + tokens[t];
        return false;
      }
      unit->words.push_back(word);
    }
  }
  for (const Fixup& fixup : fixups) {
    auto found = labels.find(fixup.label);
    if (found == labels.end()) {
      *error = "unknown label " + fixup.label;
      return false;
    }
    unit->words[fixup.word] =
        static_cast<uint32_t>(static_cast<int32_t>(found->second - fixup.instruction));
  }
  unit->slot_count = max_slot + 1;
  return true;
}

CFormcalc_CodeUnit FM_AssembleOrDie(const std::string& text) {
  CFormcalc_CodeUnit unit;
  std::string error;
  EXPECT_TRUE(FM_Assemble(text, &unit, &error)) << error;
  return unit;
}
