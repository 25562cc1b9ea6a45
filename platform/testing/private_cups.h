// A private CUPS scheduler for the printing tests: its own folder under
// /tmp, listening only on a socket there, no browsing, no web interface,
// one policy allowing everything. CUPS_SERVER points at it and HOME at a
// fresh folder (so lpoptions never touches the real one) while it lives;
// the printing library's default backend is made anew over it.
#ifndef PLATFORM_TESTING_PRIVATE_CUPS_H_
#define PLATFORM_TESTING_PRIVATE_CUPS_H_

#include <sys/types.h>
#include <string>

namespace plat::test {

class PrivateCups {
 public:
  PrivateCups();
  ~PrivateCups();
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  // Why the scheduler cannot run here (a missing program or PPD, or no
  // answer within 10 s); empty when it runs.
  const std::string& Skip() const { return skip_; }

  // Adds a queue writing to a file of the folder: with the generic
  // PostScript PPD, or with the generic PDF PPD. Answers the device file's
  // path; empty on failure.
  std::string AddPostScriptQueue(const std::string& name);
  std::string AddPdfQueue(const std::string& name);

  // Runs a command with the scheduler's environment; answers its output.
  std::string Run(const std::string& command, int* status = nullptr) const;
  const std::string& folder() const { return folder_; }

  // The PDF inside a PDF queue's device file (its PJL wrapper stripped:
  // from "%PDF-" to the last "%%EOF").
  static std::string PdfOfDeviceFile(const std::string& path);

 private:
  std::string AddQueue(const std::string& name, const std::string& model_option);

  std::string folder_;
  std::string skip_;
  pid_t pid_ = -1;
  std::string old_home_;
  bool had_home_ = false;
};

}  // namespace plat::test

#endif  // PLATFORM_TESTING_PRIVATE_CUPS_H_
