// Writes the SVG that lays out a band of rows of the flag atlas: one picture per listed
// country, each pointing at that country's 4x3 flag and stretched into its cell, in the cell
// order the game reads. Bands are drawn side by side and stacked into the whole atlas.
//     zuno_flag_atlas_layout OUT.svg CELL_PIXELS FIRST_ROW ROWS
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "online/FlagTable.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s OUT.svg CELL_PIXELS FIRST_ROW ROWS\n", argv[0]);
        return 2;
    }
    const int cell = std::atoi(argv[2]);
    const int first = std::atoi(argv[3]);
    const int rows = std::atoi(argv[4]);
    if (cell < 1 || cell > 1024 || first < 0 || rows < 1 || first + rows > zuno::FlagTable::Rows) {
        std::fprintf(stderr, "%s: the cell size must be 1 to 1024 pixels and the rows within the atlas\n", argv[0]);
        return 2;
    }
    std::ofstream out(argv[1], std::ios::trunc);
    const int width = cell * zuno::FlagTable::Columns;
    const int height = cell * rows;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" << width
        << "\" height=\"" << height << "\" viewBox=\"0 0 " << width << ' ' << height << "\">\n";
    for (std::size_t i = 0; i < zuno::FlagTable::Codes.size(); ++i) {
        const auto at = zuno::FlagTable::CellOfIndex(static_cast<int>(i));
        if (at.row < first || at.row >= first + rows) continue;
        out << "  <image x=\"" << at.column * cell << "\" y=\"" << (at.row - first) * cell << "\" width=\"" << cell
            << "\" height=\"" << cell << "\" preserveAspectRatio=\"none\" xlink:href=\"4x3/"
            << zuno::FlagTable::Codes[i] << ".svg\"/>\n";
    }
    out << "</svg>\n";
    if (!out.flush()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
