// railhaul-soundgen: writes the game's sound clips by synthesis (no recordings), the same bytes
// on every run.
//   railhaul-soundgen DIR           writes every clip as DIR/<name>.ogg
//   railhaul-soundgen --check DIR   exit 1 unless every clip in DIR is exactly what it makes
//   railhaul-soundgen --list        the clips, one a line: name, loop or one-shot, what it is
#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "clips.h"

namespace {

constexpr float kQuality = 0.3f;  // Vorbis VBR quality: small files, clean enough for effects

std::vector<unsigned char> make_file(const soundgen::ClipRecipe& r) { return soundgen::encode_ogg(r.make(), kQuality); }

int usage() {
  std::fputs("usage: railhaul-soundgen DIR | --check DIR | --list\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc == 2 && std::string(argv[1]) == "--list") {
    for (const auto& r : soundgen::recipes()) fmt::print("{}\t{}\t{}\n", r.name, r.loop ? "loop" : "one-shot", r.about);
    return 0;
  }
  bool check = argc == 3 && std::string(argv[1]) == "--check";
  if (!check && argc != 2) return usage();
  fs::path dir = argv[argc - 1];
  std::error_code ec;
  if (!check) fs::create_directories(dir, ec);
  int bad = 0;
  for (const auto& r : soundgen::recipes()) {
    std::vector<unsigned char> bytes = make_file(r);
    if (bytes.empty()) {
      fmt::print(stderr, "{}: the encoder refused the clip\n", r.name);
      return 1;
    }
    fs::path file = dir / (r.name + ".ogg");
    if (check) {
      std::ifstream in(file, std::ios::binary);
      std::vector<unsigned char> have((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (have != bytes) {
        fmt::print(stderr, "{}: {}\n", file.string(), in ? "differs from what the generator makes" : "missing");
        ++bad;
      }
      continue;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
      fmt::print(stderr, "{}: could not be written\n", file.string());
      return 1;
    }
    fmt::print("{} ({} bytes)\n", file.string(), bytes.size());
  }
  if (check && bad) fmt::print(stderr, "{} clips differ: run railhaul-soundgen {} to make them again\n", bad, dir.string());
  return bad ? 1 : 0;
}
