#include "language.h"

#include "platform/messagelanguage.h"

namespace output {

bool japanese() { return platform::japaneseMessages(); }

}  // namespace output
