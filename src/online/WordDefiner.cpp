#include "online/WordDefiner.h"

namespace zuno {

void WordDefiner::DefineWord(std::string) {}

} // namespace zuno
