// Writes the SVG that lays the flag atlas out: one picture per listed country, each pointing at
// that country's 4x3 flag and stretched into its cell, in the cell order the game reads.
//     zuno_flag_atlas_layout OUT.svg CELL_PIXELS
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "online/FlagTable.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUT.svg CELL_PIXELS\n", argv[0]);
        return 2;
    }
    const int cell = std::atoi(argv[2]);
    if (cell < 1 || cell > 1024) {
        std::fprintf(stderr, "%s: the cell size must be 1 to 1024 pixels\n", argv[0]);
        return 2;
    }
    std::ofstream out(argv[1], std::ios::trunc);
    const int side = cell * zuno::FlagTable::Columns;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" << side
        << "\" height=\"" << side << "\" viewBox=\"0 0 " << side << ' ' << side << "\">\n";
    for (std::size_t i = 0; i < zuno::FlagTable::Codes.size(); ++i) {
        const auto at = zuno::FlagTable::CellOfIndex(static_cast<int>(i));
        out << "  <image x=\"" << at.column * cell << "\" y=\"" << at.row * cell << "\" width=\"" << cell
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
