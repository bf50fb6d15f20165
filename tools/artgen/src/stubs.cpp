#include "art.h"
namespace art {
Pictures bonusPictures() {
    return {};
}
Pictures guiPictures(Text&) {
    return {};
}
Pictures embeddedPictures(const Pictures&) {
    return {};
}
}  // namespace art
