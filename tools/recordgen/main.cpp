// tavelo-record MOVES.txt OUT.gor: makes a game record file from a move list (see RecordMaker.h).
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/recordgen/RecordMaker.h"

// Reads the whole move list into memory, has it turned into a record and writes that out, stopping
// at the first step that fails. A wrong argument count returns 2; a failed read, parse or write
// returns 1 with the reason on stderr.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tavelo-record MOVES.txt OUT.gor\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  GameRecord record;
  std::string error;
  if (!MakeRecordFromMoveList(text.str(), &record, &error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (!WriteRecordFile(record, argv[2])) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("%s: %zu moves\n", argv[2], record.m_Moves.size());
  return 0;
}
