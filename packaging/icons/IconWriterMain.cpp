// Writes the application icon drawn from the link icon's geometry: `pelk-icon-writer OUTPUT.svg`.
#include "core/link/LinkArtwork.h"
#include "core/link/LinkIconSvg.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.svg\n", argc > 0 ? argv[0] : "pelk-icon-writer");
        return 2;
    }
    try {
        // Scalable application icons are drawn on a 128-unit canvas.
        const std::string svg = pelk::LinkIconSvg::write(pelk::LinkArtwork::icon(128, true));
        const std::filesystem::path output = argv[1];
        // Write beside the target and rename, so an interrupted build never leaves half an icon.
        const std::filesystem::path partial = output.string() + ".partial";
        {
            std::ofstream out(partial, std::ios::binary | std::ios::trunc);
            out << svg;
            out.close();
            if (!out) throw std::runtime_error("cannot write " + partial.string());
        }
        std::filesystem::rename(partial, output);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pelk-icon-writer: %s\n", e.what());
        return 1;
    }
    return 0;
}
