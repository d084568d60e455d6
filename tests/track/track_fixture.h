#pragma once
// Shared pieces of the track tests: the shipped track content and content pack, and a small
// hand-made chunk set whose every length is known.
#include <filesystem>
#include <string>
#include <vector>

#include "game/content/ContentPack.h"
#include "game/gameplay/Generator_random_location/Track_content.h"
#include "game/gameplay/Generator_random_location/Track_planner.h"

namespace track_test {

inline std::filesystem::path data_dir() { return std::filesystem::path(RAILHAUL_SOURCE_DIR) / "data"; }

inline const rh::Track_content& shipped() {
  static rh::Track_content c = [] {
    rh::Track_content out;
    std::vector<rh::ContentProblem> problems;
    rh::Track_content::read(data_dir() / "track", out, problems);
    return out;
  }();
  return c;
}

inline const rh::ContentPack& pack() {
  static rh::ContentPack p = [] {
    rh::ContentPack out;
    std::vector<std::string> problems;
    rh::ContentPack::read(data_dir() / "content", out, problems);
    return out;
  }();
  return p;
}

inline std::vector<rh::Stantion_type> station_types() {
  std::vector<rh::Stantion_type> t;
  for (const auto& s : pack().Stantions) t.push_back(s.type);
  return t;
}

inline rh::Chunk_sprite chunk(const char* kind, float width, float rise, std::vector<float> speed = {50}) {
  rh::Chunk_sprite c;
  c.name = kind;
  c.kind = kind;
  c.road = {{-width / 2, 0}, {width / 2, rise}};
  c.speedRange = std::move(speed);
  c.derive();
  return c;
}

inline rh::Chunk_sprite block(const char* kind, int type, float width, int variation = 0, bool switcher = false) {
  rh::Chunk_sprite c = chunk(kind, width, 0);
  c.Type_block = type;
  c.variation = variation;
  c.trigger_Switcher = switcher;
  c.reverb.present = true;
  c.derive();
  return c;
}

// One set per region type, all alike: a flat of 10, a 1-degree and a 5-degree pair, a bridge of
// 4 + n x 6 + 4 and a tunnel of 5 + n x 8 + 5. Props 1 unit wide.
inline rh::Track_content tiny() {
  rh::Track_content c;
  c.numbers.MinMax_flat = {40, 40};
  c.numbers.max_bridge_dist = {2, 2};
  c.numbers.max_tonnel_dist = {1, 1};
  c.numbers.Barrier_percents = {{rh::BarrierType::Flat, 100}};
  for (int r = 0; r < 8; ++r) {
    rh::Chunks_region set;
    set.type = rh::Region_type(r);
    float h1 = 20 * std::tan(1.0f * 3.14159265f / 180), h5 = 20 * std::tan(5.0f * 3.14159265f / 180);
    set.chunks = {chunk("Chunk_shape", 10, 0),  chunk("Chunk_shape", 20, h1), chunk("Chunk_shape", 20, -h1),
                  chunk("Chunk_shape", 20, h5), chunk("Chunk_shape", 20, -h5), block("Bridge", 0, 4),
                  block("Bridge", 1, 6),        block("Bridge", 2, 4),        block("Tonnel", 0, 5),
                  block("Tonnel", 1, 8, 0, true), block("Tonnel", 2, 5)};
    c.Regions_bloks.push_back(set);
    rh::Prlx_set p;
    p.region_Type = rh::Region_type(r);
    rh::Prlx_layer l;
    rh::Prlx_piece piece;
    piece.size = {10, 2};
    l.pieces = {piece};
    p.layers = {l};
    c.parallax.push_back(p);
  }
  for (rh::Track_prop* p : {&c.props.Stantion_crane_template, &c.props.Stantion_liquid_template,
                            &c.props.Stantion_manipulator_template, &c.props.Stantion_non_craft_template,
                            &c.props.Water_template, &c.props.WaterSwamp_template, &c.props.SwampWaterTemplate,
                            &c.props.stopor}) {
    p->sprite = "x.svg";
    p->size = {1, 1};
  }
  c.props.stantionTriggerTemplate.id = "station";
  c.props.sandTriggerTemplate.id = "sand";
  c.props.addMissionTutorialTemplate.id = "add";
  c.props.TowTutorialTemplate.id = "tow";
  return c;
}

// A route of stations with the given leg lengths, all crane stations (record 2 of the pack),
// in region sections of the given types switching after the given station nums.
inline rh::Generator_settings route(std::vector<float> legs, std::vector<std::pair<int, rh::Region_type>> sections = {
                                                                 {0, rh::Region_type::Forest}}) {
  rh::Generator_settings g;
  for (size_t i = 0; i < legs.size(); ++i) {
    rh::Stantion_data s;
    s.id = "s" + std::to_string(i);
    s.id_data = 2;
    s.num = int(i);
    s.dist = legs[i];
    g.Stantions.push_back(s);
  }
  for (auto [num, type] : sections) {
    rh::Gen_set_region_container c;
    c.id_stantion_switch_region = num;
    c.type = type;
    c.max_height = 10;
    c.Barrier_percents = {{rh::BarrierType::Flat, 100}};
    g.Region_Containers.push_back(c);
  }
  return g;
}

inline rh::Track_inputs inputs(const rh::Track_content& content, rh::Generator_settings r, bool tutorial = false) {
  rh::Track_inputs in;
  in.route = std::move(r);
  in.station_types = station_types();
  in.content = &content;
  in.MaxSpeedKMH = 80;
  in.isTutorial = tutorial;
  return in;
}

}  // namespace track_test
