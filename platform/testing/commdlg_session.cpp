#include "platform/testing/commdlg_session.h"
