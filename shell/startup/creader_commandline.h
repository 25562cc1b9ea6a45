// The start-up passes over the command line: the switches parsed into the
// framework's command-line record, the switches that do their work and end
// the run (printing, registration), the usage text, and the check for a
// running copy that takes this run's arguments instead.
//
// The application class owns one and calls it in start-up order; it holds
// the switch parser, the wide argument vector and the two named mutexes.
// UI thread only.
#ifndef SHELL_STARTUP_CREADER_COMMANDLINE_H_
#define SHELL_STARTUP_CREADER_COMMANDLINE_H_

#include <string>
#include <vector>

#include "platform/system/win_types.h"
#include "shell/startup/creader_switchparser.h"

class FwCommandLineInfo;

class CReader_CommandLine {
 public:
  // The main frame's window class, which a second start looks for.
  static constexpr const char16_t* kMainFrameClass = u"classKelstReader";
  // Owned by a first instance until the end of its start-up.
  static constexpr const char16_t* kStartupMutex = u"WriteRegiter";

  CReader_CommandLine() = default;
  ~CReader_CommandLine();
  CReader_CommandLine(const CReader_CommandLine&) = delete;
  CReader_CommandLine& operator=(const CReader_CommandLine&) = delete;

  // Parses the process's wide argument vector (the layer's command line
  // split by Win32's rules, the program first) and fills info's flags and
  // shell command; "pwd" becomes the command-line password of the run-time
  // state and "help" shows the usage at once.
  void ParseCommandLine(FwCommandLineInfo& info);
  // The same over a given vector (tests and harnesses).
  void ParseArguments(const std::vector<std::u16string>& arguments, FwCommandLineInfo& info);

  // Runs the switches that end the run. Returns 0 when the run must end,
  // 1 to go on. A command-line print that prints nothing, and a
  // registration switch whose registry writes cannot be saved, give the
  // program's exit code 1.
  int ProcessRegistrySwitches(FwCommandLineInfo& info);

  // Returns 1 when the arguments were handed to a running copy (this run
  // must end), 0 when this process becomes the running copy, also when the
  // running copy refused the hand-over or died during it, and when an
  // argument holds the hand-over's separator "|". May wait without
  // limit for another copy's start-up to finish and for its answer.
  int CheckSingleInstance();
  // The end of start-up: lets a waiting second start go on.
  void ReleaseStartupMutex();

  // Dialog 1049 when a main window exists, else the lines on standard
  // output (nothing when it is closed).
  void ShowUsage();
  // Prints the file of "p" or "t" without a window; an empty file shows
  // the usage. False when nothing was printed.
  bool PrintFromCommandLine();

  // The hand-over text: every argument, the program first, followed by
  // "|".
  std::u16string HandOverText() const;

  const CReader_SwitchParser& GetSwitchParser() const { return parser_; }
  // A running copy parses a second start's hand-over into it.
  CReader_SwitchParser& GetSwitchParser() { return parser_; }
  const std::vector<std::u16string>& GetArguments() const { return arguments_; }

 private:
  CReader_SwitchParser parser_;
  std::vector<std::u16string> arguments_;
  bool embedded_ = false;
  HANDLE startup_mutex_ = nullptr;
  HANDLE instance_mutex_ = nullptr;
};

#endif  // SHELL_STARTUP_CREADER_COMMANDLINE_H_
