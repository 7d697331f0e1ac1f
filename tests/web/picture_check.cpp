// picture_check [--at X,Y] TABLE.bin PICTURE.png TWIST [X,Y ...]: does the picture show
// the table after these presses, turned by TWIST degrees? The page's tests ask it of
// every screenshot, so that the browser is held to the same model of a press and the
// same projection as the desktop. The picture must be 800 x 800 pixels, one a canvas
// pixel, and hold nothing but the picture's own pure red and pure white: no pixel
// smoothed. With --at, the picture is the 800 x 800 pixels at X,Y of a larger
// screenshot. Prints what differs; exit status 0 when the picture matches, 1 when it
// does not, 2 when it cannot tell.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "design/press_model.h"
#include "tests/harness/png.h"
#include "tests/harness/projection.h"
#include "tests/harness/table_files.h"

int main(int argc, char** argv)
{
    Press corner{0, 0};  // where the picture is in the screenshot
    bool cut = argc > 2 && std::string(argv[1]) == "--at";
    if (cut && !parsePress(argv[2], corner)) {
        std::fprintf(stderr, "picture_check: %s is not a corner X,Y\n", argv[2]);
        return 2;
    }
    if (cut) {
        argv += 2;
        argc -= 2;
    }
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: picture_check [--at X,Y] TABLE.bin PICTURE.png TWIST [X,Y ...]\n");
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
    std::vector<Press> presses;
    for (int i = 4; i < argc; ++i) {
        Press press;
        if (!parsePress(argv[i], press)) {
            std::fprintf(stderr, "picture_check: %s is not a press X,Y\n", argv[i]);
            return 2;
        }
        presses.push_back(press);
    }

    if (cut) {
        if (corner.x < 0 || corner.y < 0 || corner.x + 800 > picture.width ||
            corner.y + 800 > picture.height) {
            std::printf("the screenshot is %d x %d pixels, with no 800 x 800 at %d,%d\n",
                        picture.width, picture.height, corner.x, corner.y);
            return 1;
        }
        Image part;
        part.width = part.height = 800;
        for (int y = 0; y < 800; ++y)
            part.rgb.insert(part.rgb.end(), picture.at(corner.x, corner.y + y),
                            picture.at(corner.x, corner.y + y) + 3 * 800);
        picture = part;
    }
    if (picture.width != 800 || picture.height != 800) {
        std::printf("the picture is %d x %d pixels, not 800 x 800\n", picture.width,
                    picture.height);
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
