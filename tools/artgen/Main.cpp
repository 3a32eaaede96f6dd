// artgen: draws the default skins and the program's own bitmaps, icons and sounds.
//   artgen skin <folder>...     writes <folder>/skin/image/1024/ and <folder>/skin/image/800/
//   artgen resources <file.cpp> writes the embedded resources as a C++ source
//   artgen lobby <folder>       writes the lobby's head pictures, <folder>/room/facepool.dll
//   artgen platform <folder>    writes the show files of a platform folder (VQShow/, VQMagicAction/, VQADV/)
#include <cstdio>
#include <cstring>

#include "tools/artgen/Output.h"
#include "tools/artgen/ShowFiles.h"

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "skin") == 0) {
    bool ok = true;
    for (int i = 2; i < argc; ++i)
      if (argv[i][0] != '\0') ok &= artgen::WriteSkins(argv[i]);
    return ok ? 0 : 1;
  }
  if (argc == 3 && std::strcmp(argv[1], "platform") == 0) return artgen::WriteShowFiles(argv[2]) ? 0 : 1;
  if (argc == 3 && std::strcmp(argv[1], "lobby") == 0) return artgen::WriteLobby(argv[2], 24) ? 0 : 1;
  if (argc == 3 && std::strcmp(argv[1], "resources") == 0) return artgen::WriteResources(argv[2]) ? 0 : 1;
  std::fprintf(stderr,
               "usage: artgen skin <folder> | artgen resources <file.cpp> | artgen lobby <folder> | "
               "artgen platform <folder>\n");
  return 2;
}
