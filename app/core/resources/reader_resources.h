// The program's own resource pack (accelerators, the deployment document,
// the version block and what later parts add).
#ifndef APP_CORE_RESOURCES_READER_RESOURCES_H_
#define APP_CORE_RESOURCES_READER_RESOURCES_H_

namespace plat {
class ResourcePack;
}

// Borrowed: lives as long as the program.
const plat::ResourcePack& Reader_ProgramResources();
// Registers the pack for the program module (GetModuleHandleW(nullptr));
// the program's main calls it first thing. Safe to call more than once.
void Reader_RegisterProgramResources();

#endif  // APP_CORE_RESOURCES_READER_RESOURCES_H_
