#pragma once
// The two windows' shares of the settings record (FormInfo, CtrlDataInfo),
// defined with the record whose layout on disk fixes them.
#include "settings/SettingsRecord.h"
