// uiprobe's form field accessibility commands, asked in process as a screen
// reader asks them: the active page window's client object, its page
// objects and their annotation children.
//
//   accfields       one line per field object of the page objects:
//                   "field NAME role R state 0xS value "V" desc "D"
//                   action HR "TEXT" loc L T W H", then for a combo or list
//                   box one line per option: "option N "NAME" "VALUE"
//                   state 0xS"
//   accdo NAME default | value TEXT | select FLAGS CHILD
//                   accDoDefaultAction, put_accValue or accSelect on the
//                   field object named NAME; prints "accdo: 0xHR"
//
// Exit code 4 without an open document or without the field.
#ifndef BENCH_UIPROBE_ACCESS_H_
#define BENCH_UIPROBE_ACCESS_H_

#include <string>
#include <vector>

class CReader_App;

bool UiProbe_IsAccessCommand(const std::string& word);
// False when cmd is none of the commands above; *rc gets the exit code.
bool UiProbe_AccessCommand(const std::string& cmd, const std::vector<std::string>& words, size_t& i,
                           CReader_App* app, int* rc);

#endif  // BENCH_UIPROBE_ACCESS_H_
