// The application's plug-in timer and command list: the timer clients
// plug-ins register (a document frame runs a one-shot window timer for a
// client on request) and the command entries of the plug-in command ids,
// each a callback with its user data.
#ifndef APP_OBJECTS_APPLICATION_CREADER_PLUGINTIMERS_H_
#define APP_OBJECTS_APPLICATION_CREADER_PLUGINTIMERS_H_

#include <algorithm>
#include <cstdint>
#include <vector>

class CReader_PluginTimerClient {
 public:
  virtual ~CReader_PluginTimerClient() = default;
  // The timer fired; the three values are 0.
  virtual void OnTimer(intptr_t a, intptr_t b, intptr_t c) = 0;
};

struct Reader_PluginCommandEntry {
  int32_t id = 0;
  void (*callback)(void* user_data) = nullptr;
  void* user_data = nullptr;
};

class CReader_PluginTimerList {
 public:
  // Clients are borrowed; a client must leave the list before it goes.
  void AddClient(CReader_PluginTimerClient* client) {
    if (client && !Contains(client)) clients_.push_back(client);
  }
  void RemoveClient(CReader_PluginTimerClient* client) {
    clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
  }
  bool Contains(const void* client) const {
    return std::find(clients_.begin(), clients_.end(), client) != clients_.end();
  }
  int32_t GetClientCount() const { return static_cast<int32_t>(clients_.size()); }

  void AddCommand(const Reader_PluginCommandEntry& entry) { commands_.push_back(entry); }
  void RemoveCommands(int32_t id) {
    std::erase_if(commands_, [id](const Reader_PluginCommandEntry& e) { return e.id == id; });
  }
  const std::vector<Reader_PluginCommandEntry>& GetCommands() const { return commands_; }

 private:
  std::vector<CReader_PluginTimerClient*> clients_;
  std::vector<Reader_PluginCommandEntry> commands_;
};

#endif  // APP_OBJECTS_APPLICATION_CREADER_PLUGINTIMERS_H_
