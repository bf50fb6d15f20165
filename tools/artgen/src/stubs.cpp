/*
 * Supplies the three built-in pictures under their file names, and no GUI pictures.
 */
#include "art.h"
#include "scenery.h"
namespace art {
Pictures guiPictures(Text&) {
    return {};
}
Pictures embeddedPictures(const Pictures&) {
    return {{"backdrop.png", backdrop()}, {"woods.png", woods()}, {"parchment.png", parchment()}};
}
}  // namespace art
