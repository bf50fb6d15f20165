#include "preview.h"

namespace art {

void writePreviews(const std::string& sheetPath, const Pictures& game, const Pictures& embed,
                   Text& text) {
    (void)embed;
    (void)text;
    Image sheet(1200, 800, hex("#6a8a5a"));
    int x = 8, y = 8;
    for (auto& [n, img] : game) {
        Image big = scaleNearest(img, img.w() * 4, img.h() * 4);
        if (x + big.w() > sheet.w()) x = 8, y += 140;
        blit(sheet, big, x, y);
        x += big.w() + 8;
    }
    savePng(sheet, sheetPath);
}

}  // namespace art
