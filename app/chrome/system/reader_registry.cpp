#include "app/chrome/system/reader_registry.h"
