/*
 * Loads the track's JSON files into one Track_content and checks the result against the rules that
 * building a line depends on. Reading and checking are separate steps: read parses the files and
 * hands over a content only when it found no problem, and TrackChecker then tests values, sprite
 * files and the way chunks fit together. Both add to a list of problems and carry on, so one run
 * can report many. check_track_root runs the two in order and stops after a failed read.
 */
#include "game/gameplay/Generator_random_location/Track_content.h"

#include <fmt/format.h>

#include <cmath>
#include <map>
#include <set>

#include "game/content/StrictRead.h"

namespace rh {

namespace fs = std::filesystem;

namespace {

// Not owned: the content passed to install must stay alive as long as it is installed.
const Track_content* g_installed = nullptr;

std::string idx(size_t i) { return "[" + std::to_string(i) + "]"; }

}  // namespace

const std::vector<std::string>& Track_content::chunk_file_names() {
  // The order matters. A file's place in this list is the number of its region type and its index
  // in Regions_bloks, and chunk_sets reports a file whose own type differs.
  static const std::vector<std::string> names = {"forest.json", "mine.json",  "steppe.json",   "city.json",
                                                 "winter.json", "swamp.json", "mountain.json", "desert.json"};
  return names;
}

bool Track_content::read(const fs::path& dir, Track_content& out, std::vector<ContentProblem>& problems) {
  // The caller's list may already hold problems from elsewhere, so success is judged by whether
  // this call added any.
  size_t before = problems.size();
  // Filled locally and moved out at the end, so `out` is untouched by a failed read. A file that
  // fails does not stop the ones after it from being read.
  Track_content c;
  if (auto j = strict::load_json(dir / "generator.json", "track/generator.json", problems))
    strict::read_one(*j, "track/generator.json", c.numbers, problems);
  if (auto j = strict::load_json(dir / "props.json", "track/props.json", problems))
    strict::read_one(*j, "track/props.json", c.props, problems);
  if (auto j = strict::load_json(dir / "parallax.json", "track/parallax.json", problems))
    strict::read_list(*j, "track/parallax.json", c.parallax, problems);
  for (const auto& name : chunk_file_names()) {
    std::string file = "track/chunks/" + name;
    Chunks_region set;
    if (auto j = strict::load_json(dir / "chunks" / name, file, problems)) {
      if (strict::read_one(*j, file, set, problems)) {
        for (size_t i = 0; i < set.chunks.size(); ++i) {
          Chunk_sprite& ch = set.chunks[i];
          // The road is tested first, so a chunk with both a short road and an unknown kind is
          // reported for its road only.
          if (!ch.derive()) {
            if (ch.road.size() < 2)
              problems.push_back({file, "chunks" + idx(i) + ".road", "a road needs at least two points"});
            else
              problems.push_back({file, "chunks" + idx(i) + ".kind",
                                  "\"" + ch.kind + "\" is none of Chunk_sprite, Chunk_shape, Bridge, Tonnel"});
          }
        }
      }
    }
    // Added even when its file failed, which keeps the later sets at the index of their file name.
    c.Regions_bloks.push_back(std::move(set));
  }
  if (problems.size() != before) return false;
  out = std::move(c);
  return true;
}

void Track_content::install(const Track_content* content) { g_installed = content; }
const Track_content* Track_content::installed() { return g_installed; }

namespace {

// Keeps a reference to the content, so it must not outlive it. Each check reports through bad and
// goes on.
struct TrackChecker {
  const Track_content& c;
  fs::path root;
  std::vector<ContentProblem> out;

  void bad(const std::string& file, const std::string& field, const std::string& message) {
    out.push_back({file, field, message});
  }
  void sprite(const std::string& file, const std::string& field, const std::string& path, bool required) {
    // An empty path is a problem only where a sprite is required. The test for ".." looks at the
    // plain text, so a name such as a..b.png is refused as well. Passing an error code makes a
    // failing disk lookup count as a missing file instead of throwing.
    if (path.empty()) {
      if (required) bad(file, field, "no sprite");
      return;
    }
    std::error_code ec;
    if (fs::path(path).is_absolute() || path.find("..") != std::string::npos)
      bad(file, field, "sprite path \"" + path + "\" must stay inside the content folder");
    else if (!fs::is_regular_file(root / path, ec))
      bad(file, field, "sprite file \"" + path + "\" is missing");
  }
  void size(const std::string& file, const std::string& field, eng::Vec2 s) {
    // Written as !(x > 0) so that NaN is refused too, since any comparison with NaN is false.
    // Infinity would pass that test and needs isfinite.
    if (!(s.x > 0) || !(s.y > 0) || !std::isfinite(s.x) || !std::isfinite(s.y))
      bad(file, field, fmt::format("width and height must be above 0 (is {} x {})", s.x, s.y));
  }

  void run() {
    numbers();
    props();
    chunk_sets();
    parallax();
  }

  void numbers() {
    const auto& n = c.numbers;
    const std::string f = "track/generator.json";
    // Here and in the ranges below, max may equal min, which fixes the length to one value.
    if (!(n.MinMax_flat.x > 0) || n.MinMax_flat.y < n.MinMax_flat.x)
      bad(f, "MinMax_flat", "a flat stretch is at least one unit long and max is not below min");
    if (n.max_bridge_dist.x < 0 || n.max_bridge_dist.y < n.max_bridge_dist.x)
      bad(f, "max_bridge_dist", "block counts are not negative and max is not below min");
    if (!(n.max_tonnel_dist.x >= 1) || n.max_tonnel_dist.y < n.max_tonnel_dist.x)
      bad(f, "max_tonnel_dist", "a tunnel has at least one middle block (its switcher) and max is not below min");
    if (!(n.frontStantionDist > 0)) bad(f, "frontStantionDist", "the flat before a station must be above 0");
    if (n.postStantionDist < 0) bad(f, "postStantionDist", "must not be negative");
    if (!(n.minZoneLenght >= 0)) bad(f, "minZoneLenght", "must not be negative");
    // Both limits are tested in one condition: 0 and -0.005 pass, while -0.01 and any positive gap
    // are refused.
    if (!(n.AllBlockDeltaSpawn <= 0 && n.AllBlockDeltaSpawn > -0.01f))
      bad(f, "AllBlockDeltaSpawn", "chunks overlap by less than 0.01 (a value in -0.01..0)");
  }

  void props() {
    const auto& p = c.props;
    const std::string f = "track/props.json";
    auto prop = [&](const char* name, const Track_prop& t) {
      sprite(f, std::string(name) + ".sprite", t.sprite, true);
      size(f, std::string(name) + ".size", t.size);
    };
    prop("Stantion_crane_template", p.Stantion_crane_template);
    prop("Stantion_liquid_template", p.Stantion_liquid_template);
    prop("Stantion_manipulator_template", p.Stantion_manipulator_template);
    prop("Stantion_non_craft_template", p.Stantion_non_craft_template);
    prop("Water_template", p.Water_template);
    prop("WaterSwamp_template", p.WaterSwamp_template);
    prop("SwampWaterTemplate", p.SwampWaterTemplate);
    prop("stopor", p.stopor);
    std::set<std::string> ids;
    auto trig = [&](const char* name, const Tutorial_trigger_template& t) {
      // The four templates share one set of ids because build picks a template by its id, so a
      // repeated id would leave one of them unused. An empty id is reported as missing and never
      // enters the set.
      if (t.id.empty())
        bad(f, std::string(name) + ".id", "a tutorial trigger needs an id");
      else if (!ids.insert(t.id).second)
        bad(f, std::string(name) + ".id", "the id \"" + t.id + "\" is used twice");
      // The picture is optional, but the size is still required because the trigger's sensor is
      // made from it.
      sprite(f, std::string(name) + ".sprite", t.sprite, false);
      size(f, std::string(name) + ".size", t.size);
    };
    trig("stantionTriggerTemplate", p.stantionTriggerTemplate);
    trig("sandTriggerTemplate", p.sandTriggerTemplate);
    trig("addMissionTutorialTemplate", p.addMissionTutorialTemplate);
    trig("TowTutorialTemplate", p.TowTutorialTemplate);
  }

  void chunk_sets() {
    const auto& names = Track_content::chunk_file_names();
    // Tunnel variations: the end block comes from the new region's set, so every set carries every one.
    std::set<int> tunnel_variations;
    // Collected over all the sets before any one is checked, since a set can lack a variation that
    // appears only in a later file.
    for (const auto& set : c.Regions_bloks)
      for (const auto& ch : set.chunks)
        if (ch.chunk_kind == Chunk_kind::Tonnel) tunnel_variations.insert(ch.variation);
    for (size_t r = 0; r < c.Regions_bloks.size() && r < names.size(); ++r) {
      const std::string f = "track/chunks/" + names[r];
      const Chunks_region& set = c.Regions_bloks[r];
      if (int(set.type) != int(r)) bad(f, "type", fmt::format("this file holds the set of region type {}", r));
      chunk_set(f, set, tunnel_variations);
    }
  }

  void chunk_set(const std::string& f, const Chunks_region& set, const std::set<int>& tunnel_variations) {
    int flats = 0;
    // Bridge and tunnel blocks are counted apart during the loop and tested for gaps once the
    // whole set has been seen.
    std::map<std::pair<int, int>, int> bridge_blocks, tunnel_blocks;  // (variation, type) -> count
    for (size_t i = 0; i < set.chunks.size(); ++i) {
      const Chunk_sprite& ch = set.chunks[i];
      std::string at = "chunks" + idx(i);
      if (!(ch.width > 0)) bad(f, at + ".road", "the chunk's width must be above 0");
      // Each x must be greater than the one before, so two points at the same x are refused too.
      // One report per chunk is enough, hence the break.
      for (size_t k = 1; k < ch.road.size(); ++k)
        if (!(ch.road[k].x > ch.road[k - 1].x)) {
          bad(f, at + ".road" + idx(k), "road points run left to right");
          break;
        }
      if (!ch.road.empty()) {
        eng::Vec2 in = ch.road.front(), outp = ch.road.back();
        // Both coordinates of each end may differ from the road by at most 0.01.
        if (std::fabs(ch.inputPoint.x - in.x) > 0.01f || std::fabs(ch.inputPoint.y - in.y) > 0.01f)
          bad(f, at + ".road", "the entry point is not the road's first point (centre the road on x 0)");
        if (std::fabs(ch.outputPoint.x - outp.x) > 0.01f || std::fabs(ch.outputPoint.y - outp.y) > 0.01f)
          bad(f, at + ".road", "the exit point is not the road's last point (centre the road on x 0)");
      }
      // Works from the chunk's size and not from ascentAngle, which the other slope rules use. A
      // rise of 4 over a width of 20 is 11.3 degrees and passes; a rise of 5 over 20 is 14 degrees
      // and is refused.
      float geometric = std::atan2(std::fabs(ch.height), ch.width) * eng::kRad2Deg;
      if (geometric > 12.0f) bad(f, at, fmt::format("slope of {:.1f} degrees is steeper than 12", geometric));
      if (!(ch.chance >= 0)) bad(f, at + ".chance", "a weight is not negative");
      for (size_t k = 0; k < ch.speedRange.size(); ++k) {
        float s = ch.speedRange[k];
        // A negative entry is a relative limit: -34 passes and -35 does not. NaN slips past this
        // comparison and is caught by the next line.
        if (s < 0 && s <= -35) bad(f, at + ".speedRange" + idx(k), "a relative limit stays below 35 km/h");
        if (!std::isfinite(s)) bad(f, at + ".speedRange" + idx(k), "not a number");
      }
      // The need for a limit falls on plain chunks and on the first block of a bridge; other
      // bridge blocks and tunnel blocks may leave the list empty.
      bool needs_speed = ch.plain() || (ch.chunk_kind == Chunk_kind::Bridge && ch.block_type() == Block_type::Start);
      if (needs_speed && ch.speedRange.empty())
        bad(f, at + ".speedRange", "empty: the chunk's zone would get a limit of 0 km/h");
      if (ch.plain()) {
        // Flat means strictly between -0.5 and 0.5 degrees. The slope tests use the same border,
        // so a chunk at exactly 0.5 counts as a slope.
        if (ch.ascentAngle > -0.5f && ch.ascentAngle < 0.5f) ++flats;
        // A Chunk_shape is drawn from its ground fill and may go without a picture; a Chunk_sprite
        // must have the picture.
        if (ch.chunk_kind == Chunk_kind::Chunk_shape) sprite(f, at + ".ground", ch.ground, true);
        sprite(f, at + ".sprite", ch.sprite, ch.chunk_kind == Chunk_kind::Chunk_sprite);
        for (size_t k = 0; k < ch.smoke_triggers.size(); ++k)
          bad(f, at + ".smoke_triggers" + idx(k), "smoke triggers belong at tunnel mouths");
      } else {
        sprite(f, at + ".sprite", ch.sprite, true);
        size(f, at + ".sprite_size", ch.sprite_size);
        if (ch.Type_block < 0 || ch.Type_block > 2) bad(f, at + ".Type_block", "Start 0, Block 1 or End 2");
        auto& blocks = ch.chunk_kind == Chunk_kind::Bridge ? bridge_blocks : tunnel_blocks;
        // A block with a Type_block outside 0..2 is counted as well, but variations looks up only
        // those three types, so it cannot fill a gap.
        ++blocks[{ch.variation, ch.Type_block}];
        if (ch.chunk_kind == Chunk_kind::Tonnel && ch.block_type() == Block_type::Block && !ch.trigger_Switcher)
          bad(f, at + ".trigger_Switcher", "every tunnel middle block carries the region switcher");
        if (ch.chunk_kind == Chunk_kind::Tonnel && ch.block_type() == Block_type::Start && ch.smoke_triggers.empty())
          bad(f, at + ".smoke_triggers", "a tunnel mouth needs its smoke trigger");
      }
      if (std::fabs(ch.ascentAngle) >= 0.5f && ch.chunk_kind == Chunk_kind::Chunk_shape && ch.slow_zones.size() != 2)
        bad(f, at + ".slow_zones", "a slope carries two slope areas, its start and its end");
    }
    if (flats < 2) bad(f, "chunks", fmt::format("{} flat chunk(s): a set needs at least 2", flats));
    slope_pairs(f, set);
    variations(f, "Bridge", bridge_blocks, {});
    variations(f, "Tonnel", tunnel_blocks, tunnel_variations);
  }

  // Matches rises with falls among the plain chunks. The angles must cancel to within 0.5 degrees
  // and the heights to within 0.01: 3.2 degrees and 1.1 high pairs with -3 degrees and -1.105.
  // Several slopes may share one partner.
  void slope_pairs(const std::string& f, const Chunks_region& set) {
    bool gentle = false;
    int rises = 0;
    for (size_t i = 0; i < set.chunks.size(); ++i) {
      const Chunk_sprite& up = set.chunks[i];
      if (!up.plain() || up.ascentAngle < 0.5f) continue;
      ++rises;
      bool partner = false;
      for (const auto& down : set.chunks)
        if (down.plain() && std::fabs(down.ascentAngle + up.ascentAngle) <= 0.5f &&
            std::fabs(down.height + up.height) <= 0.01f)
          partner = true;
      if (!partner)
        bad(f, "chunks" + idx(i),
            fmt::format("the rising slope of {:.2f} degrees has no falling partner of the same angle and height",
                        up.ascentAngle));
      // Only a rise that has a partner counts as the gentle slope the set needs.
      if (partner && up.ascentAngle < 2) gentle = true;
    }
    // The first pass starts from rises and cannot see a fall that has none, so the falls get a
    // pass of their own.
    for (size_t i = 0; i < set.chunks.size(); ++i) {
      const Chunk_sprite& down = set.chunks[i];
      if (!down.plain() || down.ascentAngle > -0.5f) continue;
      bool partner = false;
      for (const auto& up : set.chunks)
        if (up.plain() && std::fabs(down.ascentAngle + up.ascentAngle) <= 0.5f &&
            std::fabs(down.height + up.height) <= 0.01f)
          partner = true;
      if (!partner)
        bad(f, "chunks" + idx(i),
            fmt::format("the falling slope of {:.2f} degrees has no rising partner", down.ascentAngle));
    }
    // The missing gentle slope is reported only when there are rises, so a set without hills gets
    // a single message.
    if (rises == 0) bad(f, "chunks", "no slope pairs: the set cannot build hills");
    else if (!gentle) bad(f, "chunks", "no slope pair under 2 degrees (the first slope after a downhill needs one)");
  }

  void variations(const std::string& f, const char* what, const std::map<std::pair<int, int>, int>& blocks,
                  const std::set<int>& required) {
    // Joins the variations the set must have with those it does have, then asks for Start, Block
    // and End of each. Bridges pass no required ones, so they answer only for their own. A tunnel
    // variation used in another set is reported here as three missing blocks.
    std::set<int> vars = required;
    for (const auto& [key, n] : blocks) vars.insert(key.first);
    if (vars.empty()) bad(f, "chunks", fmt::format("no {} blocks", what));
    for (int v : vars)
      for (int t = 0; t < 3; ++t)
        if (!blocks.count({v, t}))
          bad(f, "chunks",
              fmt::format("{} variation {} has no {} block", what, v, t == 0 ? "Start" : t == 1 ? "Block" : "End"));
  }

  void parallax() {
    const std::string f = "track/parallax.json";
    std::set<int> seen;
    for (size_t s = 0; s < c.parallax.size(); ++s) {
      const Prlx_set& set = c.parallax[s];
      std::string at = idx(s);
      // build stops at the first set of a type, so a second one would never be shown.
      if (!seen.insert(int(set.region_Type)).second) bad(f, at + ".region_Type", "a region type has one set");
      if (set.layers.empty()) bad(f, at + ".layers", "a set needs at least one tree layer");
      if (set.CountLayers < 0) bad(f, at + ".CountLayers", "must not be negative");
      // Checks the near and the background rows by the same rules. The background list may be
      // empty, while `layers` may not.
      auto layer_list = [&](const std::vector<Prlx_layer>& list, const std::string& name) {
        for (size_t l = 0; l < list.size(); ++l) {
          const Prlx_layer& layer = list[l];
          std::string la = at + "." + name + idx(l);
          if (layer.pieces.empty()) bad(f, la + ".pieces", "a layer needs at least one piece");
          if (layer.FillAllLength) bad(f, la + ".FillAllLength", "rows recycle by countBlocks");
          if (layer.countBlocks < 1) bad(f, la + ".countBlocks", "must be above 0");
          // The range is tested in the negated form, so NaN is refused as well.
          if (!(layer.paralaxSpeed >= 0 && layer.paralaxSpeed < 1)) bad(f, la + ".paralaxSpeed", "within 0..1 (1 excluded)");
          for (size_t p = 0; p < layer.pieces.size(); ++p) {
            const Prlx_piece& piece = layer.pieces[p];
            std::string pa = la + ".pieces" + idx(p);
            sprite(f, pa + ".sprite", piece.sprite, true);
            size(f, pa + ".size", piece.size);
            for (size_t t = 0; t < piece.trees.size(); ++t) {
              sprite(f, pa + ".trees" + idx(t) + ".sprite", piece.trees[t].sprite, true);
              size(f, pa + ".trees" + idx(t) + ".size", piece.trees[t].size);
            }
          }
        }
      };
      layer_list(set.layers, "layers");
      layer_list(set.layers_bg, "layers_bg");
    }
    // The eight types are the ones chunk_file_names lists. The gap belongs to the file as a whole,
    // so no field is named.
    for (int r = 0; r < 8; ++r)
      if (!seen.count(r)) bad(f, "", fmt::format("no scenery set for region type {}", r));
  }
};

}  // namespace

std::vector<ContentProblem> check_track_content(const Track_content& content, const fs::path& root) {
  TrackChecker c{content, root, {}};
  c.run();
  // `out` is a member and would be copied by a plain return, hence the explicit move.
  return std::move(c.out);
}

std::vector<ContentProblem> check_track_root(const fs::path& root) {
  std::vector<ContentProblem> problems;
  Track_content content;
  // The rules are not run on content that failed to load, since its gaps would show up again as
  // rule problems. Sprite paths are resolved from `root`, not from the track folder.
  if (!Track_content::read(root / "track", content, problems)) return problems;
  return check_track_content(content, root);
}

}  // namespace rh
