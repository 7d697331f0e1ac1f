// picture_check [--at X,Y] TABLE.bin PICTURE.png TWIST [X,Y | PRESSES.txt ...]: does the picture show
// the table after these presses, turned by TWIST degrees? The page's tests ask it of
// every screenshot, so that the browser is held to the same model of a press and the
// same projection as the desktop. The picture must be 800 x 800 pixels, one a canvas
// pixel, and hold nothing but the picture's own pure red and pure white: no pixel
// smoothed. With --at, the picture is the 800 x 800 pixels at X,Y of a larger
// screenshot. Prints what differs; exit status 0 when the picture matches, 1 when it
// does not, 2 when it cannot tell.
//
// picture_check --presses X,Y | PRESSES.txt ...: prints the presses, "X,Y" a line, as the
// desktop's tests and tools read them; the page's tests take the solution from it.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/window.h"
#include "design/press_model.h"
#include "tests/harness/png.h"
#include "tests/harness/projection.h"
#include "tests/harness/table_files.h"

int main(int argc, char** argv)
{
    std::vector<Press> presses;
    std::string why;
    if (argc > 1 && std::string(argv[1]) == "--presses") {
        if (!readPressArguments(argv + 2, argc - 2, presses, why)) {
            std::fprintf(stderr, "picture_check: %s\n", why.c_str());
            return 2;
        }
        for (Press p : presses)
            std::printf("%d,%d\n", p.x, p.y);
        return 0;
    }
    std::vector<Press> corner;  // where the picture is in the screenshot
    const bool cut = argc > 2 && std::string(argv[1]) == "--at";
    if (cut && (!readPressArguments(argv + 2, 1, corner, why) || corner.size() != 1)) {
        std::fprintf(stderr, "picture_check: %s is not a corner X,Y\n", argv[2]);
        return 2;
    }
    if (cut) {
        argv += 2;
        argc -= 2;
    }
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: picture_check [--at X,Y] TABLE.bin PICTURE.png TWIST "
                     "[X,Y | PRESSES.txt ...]\n"
                     "       picture_check --presses X,Y | PRESSES.txt ...\n");
        return 2;
    }
    std::vector<float> table = readTable(argv[1]);
    Image picture;
    if (table.empty() || table.size() % 3 != 0) {
        std::fprintf(stderr, "picture_check: %s is not a table\n", argv[1]);
        return 2;
    }
    if (!readPng(argv[2], picture)) {
        std::fprintf(stderr, "picture_check: cannot read %s\n", argv[2]);
        return 2;
    }
    char* end = nullptr;
    double twist = std::strtod(argv[3], &end);
    if (*end != '\0') {
        std::fprintf(stderr, "picture_check: %s is not a twist in degrees\n", argv[3]);
        return 2;
    }
    if (!readPressArguments(argv + 4, argc - 4, presses, why)) {
        std::fprintf(stderr, "picture_check: %s\n", why.c_str());
        return 2;
    }

    if (cut) {
        const Press at = corner[0];
        if (at.x < 0 || at.y < 0 || at.x + windowWidth > picture.width ||
            at.y + windowHeight > picture.height) {
            std::printf("the screenshot is %d x %d pixels, with no %d x %d at %d,%d\n",
                        picture.width, picture.height, windowWidth, windowHeight, at.x, at.y);
            return 1;
        }
        Image part;
        part.width = windowWidth;
        part.height = windowHeight;
        for (int y = 0; y < windowHeight; ++y)
            part.rgb.insert(part.rgb.end(), picture.at(at.x, at.y + y),
                            picture.at(at.x, at.y + y) + 3 * windowWidth);
        picture = part;
    }
    if (picture.width != windowWidth || picture.height != windowHeight) {
        std::printf("the picture is %d x %d pixels, not %d x %d\n", picture.width, picture.height,
                    windowWidth, windowHeight);
        return 1;
    }
    int blended = 0;  // neither pure red nor pure white
    for (std::size_t i = 0; i < picture.rgb.size(); i += 3) {
        const unsigned char* p = &picture.rgb[i];
        if (!(p[0] == 255 && ((p[1] == 0 && p[2] == 0) || (p[1] == 255 && p[2] == 255))))
            ++blended;
    }
    if (blended != 0) {
        std::printf("%d pixels are neither pure red nor pure white\n", blended);
        return 1;
    }

    const int side = gridSideOf(table.size() / 3);
    playPresses(reinterpret_cast<float(*)[3]>(table.data()), presses, side);
    Mismatch mismatch = compareWithProjection(picture, table.data(), side * side, twist);
    if (mismatch.none()) {
        std::printf("matches: %d pure red pixels away from the points\n", mismatch.redPixels);
        return 0;
    }
    std::printf("%d point centres not white, %d pixels away from the points not red: %s\n",
                mismatch.darkCentres, mismatch.strayPixels, mismatch.firstFaults.c_str());
    return 1;
}
