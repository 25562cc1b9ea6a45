// The command line as a map of switches to their values, filled once at
// start-up and read for the rest of the run.
#ifndef SHELL_STARTUP_CREADER_SWITCHPARSER_H_
#define SHELL_STARTUP_CREADER_SWITCHPARSER_H_

#include <map>
#include <string>
#include <vector>

#include "base/ckl_widestring.h"

// The four questions every switch source answers, with the answers of an
// empty source.
class IReader_SwitchSource {
 public:
  virtual ~IReader_SwitchSource() = default;
  virtual bool HasSwitch(const CKL_WideString& /*name*/) const { return false; }
  virtual CKL_WideString GetValue(const CKL_WideString& /*name*/, int /*index*/,
                                  const CKL_WideString& default_value) const {
    return default_value;
  }
  // False (and an empty value) when the name is absent or the index is not
  // below its value count.
  virtual bool GetValueAt(const CKL_WideString& /*name*/, int /*index*/,
                          CKL_WideString& value) const {
    value.Empty();
    return false;
  }
  virtual int GetValueCount(const CKL_WideString& /*name*/) const { return 0; }
};

class CReader_SwitchParser : public IReader_SwitchSource {
 public:
  // Switch names are compared case-sensitively; "file" holds the arguments
  // before the first switch. Returns the number of distinct names, or -1
  // when a switch name is empty once its prefix characters are removed
  // (the map keeps what came before). argv[0], the program, is skipped.
  int Parse(int argc, const char16_t* const* argv);

  // Longer than one character, starting with '-' or '/', and not a
  // negative number ("-5" is a value).
  static bool IsSwitch(const char16_t* argument);

  bool HasSwitch(const CKL_WideString& name) const override;
  CKL_WideString GetValue(const CKL_WideString& name, int index,
                          const CKL_WideString& default_value) const override;
  bool GetValueAt(const CKL_WideString& name, int index, CKL_WideString& value) const override;
  // -1 when the name is absent.
  int GetValueCount(const CKL_WideString& name) const override;

  // Forgets every switch (values applied once are not applied again).
  void Clear() { switches_.clear(); }

  // Unregistration or browser integration: such a run never hands its
  // arguments to a running copy.
  bool IsSetupRun() const { return setup_run_; }
  void SetSetupRun() { setup_run_ = true; }

  // The map in name order, for tests and diagnostics.
  const std::map<std::u16string, std::vector<std::u16string>>& Switches() const {
    return switches_;
  }

 private:
  const std::vector<std::u16string>* Find(const CKL_WideString& name) const;

  std::map<std::u16string, std::vector<std::u16string>> switches_;
  bool setup_run_ = false;
};

#endif  // SHELL_STARTUP_CREADER_SWITCHPARSER_H_
