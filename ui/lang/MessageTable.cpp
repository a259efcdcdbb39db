// The message table before loading: every entry holds its placeholder.
#include "ui/lang/MessageTable.h"

namespace mdlVars {

MessageTable::MessageTable() {
    for (int n = 0; n < kMessageCount; ++n) {
        texts_[static_cast<std::size_t>(n)] = "**" + std::to_string(n) + "**";
    }
}

}  // namespace mdlVars
