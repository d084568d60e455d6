#pragma once
// The layout of a locomotive or car template: data/sprites/trains/<name>.json and
// data/sprites/cars/<name>.json. Sprites, the places of the wheels and coupling points, and the
// physical figures the template builder makes its bodies from (masses, suspension, frictions,
// wear and damage figures). Coordinates are metres from the left end on the rail top, y up.
//
// Read strictly: a member the record lacks, a value of the wrong kind or a figure left out is a
// problem naming the file and the field; read_*_layout then leaves the output untouched.
// docs/content.md explains every figure.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/saved_text.h"
#include "game/content/ContentCheck.h"

namespace rh {

// A wheel joint's spring: frequency in Hz and damping ratio (0..1).
struct Layout_spring {
  float frequency = 4;
  float damping = 0.7f;
  RH_SAVED_FIELDS(frequency, damping)
  bool operator==(const Layout_spring&) const = default;
};

// A rectangle: lower left corner and size, metres.
struct Layout_box {
  float x = 0, y = 0, w = 1, h = 1;
  RH_SAVED_FIELDS(x, y, w, h)
  bool operator==(const Layout_box&) const = default;
};

// The engine's template figures (health, smoke scale, damage rates).
struct Layout_engine {
  float Maxheals = 100;
  float MinimalTemperature = 40;
  float DemagePer100L = 1;
  float damageMaxTempMinus20 = 1;
  float damageMaxTempMinus10 = 3;
  bool useWaterTankInEngel = false;
  RH_SAVED_FIELDS(Maxheals, MinimalTemperature, DemagePer100L, damageMaxTempMinus20, damageMaxTempMinus10,
                  useWaterTankInEngel)
  bool operator==(const Layout_engine&) const = default;
};

struct Train_layout {
  float pixels_per_metre = 32;
  eng::Vec2 size{8, 5};
  eng::AssetRef body;    // the paintable body (tinted by the paint colour)
  eng::AssetRef detail;  // frame, cab details, lamps: fixed colours, drawn over the body
  eng::AssetRef wheel;   // one driven wheel, turned with its body
  eng::AssetRef rod;     // the coupling rod between the crank pins, one rod length per pair
  float wheel_radius = 0.5f;
  float crank = 0.25f;              // crank pin's distance from the wheel centre
  std::vector<eng::Vec2> wheels;    // wheel centres
  eng::Vec2 smoke{1, 4};            // chimney top
  eng::Vec2 lamp{0, 2};             // head lamp
  std::vector<eng::Vec2> sand_jets; // where sand falls on the rail, one per jet
  eng::Vec2 connector_left{0, 1.5f}, connector_right{8, 1.5f};
  eng::Vec2 spawn_point{4, 0};      // the point the run puts on its spawn position
  eng::Vec2 target_cam{4, 3};       // what the follow camera looks at
  // Bodies, in the game's mass units (10 t).
  float body_mass = 4;
  float wheel_mass = 0.3f;
  Layout_spring suspension;
  Layout_box fuel_tank, water_tank, sand_box;  // welded to the body; their mass follows the fill
  // Wheels.
  float wheel_friction = 1;           // the wheel material's own friction (the model sets it live)
  float broken_wheel_friction = 0.2f; // a broken wheel's material
  bool DamagAllWheel = true;          // one pooled health with spare pools
  float MaxSpeed = 100;               // template motor speed the wheels measure slide against
  float LengthRay = 0.1f;             // ground probe below each wheel
  float minDeltaVelocitySpark = 2;    // slide below which a wheel neither sparks nor wears
  Layout_engine engine;

  RH_SAVED_FIELDS(pixels_per_metre, size, body, detail, wheel, rod, wheel_radius, crank, wheels, smoke, lamp,
                  sand_jets, connector_left, connector_right, spawn_point, target_cam, body_mass, wheel_mass,
                  suspension, fuel_tank, water_tank, sand_box, wheel_friction, broken_wheel_friction, DamagAllWheel,
                  MaxSpeed, LengthRay, minDeltaVelocitySpark, engine)
  bool operator==(const Train_layout&) const = default;
};

// One pose of a cargo piece in a car: its centre (metres, the car's frame) and its angle.
struct Layout_pose {
  float x = 0, y = 0, angle = 0;
  RH_SAVED_FIELDS(x, y, angle)
  bool operator==(const Layout_pose&) const = default;
};

// The slots of one slot cargo (gripper, liquid and small-bulk cargos) in a car: one pose per
// piece of a full car, ceil(MaxWeightCargoInOneCar / the cargo's weight) of them.
struct Layout_slots {
  int32_t cargo = 0;  // cargo record id
  std::vector<Layout_pose> poses;
  RH_SAVED_FIELDS(cargo, poses)
  bool operator==(const Layout_slots&) const = default;
};

// A door leaf or hatch lid: its sprite, the point it slides or turns about (the car's frame),
// its drawn size and the sprite's pivot on that point (0..1 of the size).
struct Layout_leaf {
  eng::AssetRef sprite;
  eng::Vec2 hinge{0, 0};
  eng::Vec2 size{1, 1};
  eng::Vec2 pivot{0.5f, 0.5f};
  RH_SAVED_FIELDS(sprite, hinge, size, pivot)
  bool operator==(const Layout_leaf&) const = default;
};

// A picture in a box of the car's frame; an empty sprite means none.
struct Layout_picture {
  eng::AssetRef sprite;
  Layout_box box;
  RH_SAVED_FIELDS(sprite, box)
  bool operator==(const Layout_picture&) const = default;
};

// Every template couples at this height above the rail top (metres): the coupling points of a
// locomotive and of a car meet.
inline constexpr float kCouplingHeight = 1.0f;

struct Car_layout {
  float pixels_per_metre = 32;
  eng::Vec2 size{12, 4};
  eng::AssetRef body;
  eng::AssetRef interior;  // drawn behind the cargo (the far wall seen through open doors); "" none
  eng::AssetRef wheel;
  float wheel_radius = 0.45f;
  std::vector<eng::Vec2> wheels;
  Layout_box cargo_area;             // the cargo trigger area (the car's frame)
  std::vector<Layout_slots> slots;   // per slot cargo the car kind carries
  std::vector<Layout_leaf> doors;    // sliding doors (boxcar) or hatch lids (tank, hopper)
  std::vector<Layout_box> load_zones;  // where poured cargo goes in (tank, hopper: 2..4)
  eng::AssetRef load_zone;           // the marker drawn on a shown load zone; "" without zones
  Layout_picture loaded;             // the whole load in one picture, filled from the bottom
  eng::Vec2 connector_left{0, kCouplingHeight}, connector_right{12, kCouplingHeight};
  float empty_mass = 1.5f;  // the empty car's body; equals the table's WeightOneCar
  float wheel_mass = 0.15f;
  Layout_spring suspension;
  Layout_spring coupling;  // the spring joint to the body ahead
  float wheel_friction = 1;
  float LengthRay = 0.1f;

  RH_SAVED_FIELDS(pixels_per_metre, size, body, interior, wheel, wheel_radius, wheels, cargo_area, slots, doors,
                  load_zones, load_zone, loaded, connector_left, connector_right, empty_mass, wheel_mass, suspension, coupling, wheel_friction, LengthRay)
  bool operator==(const Car_layout&) const = default;
};

// The developer rig's track (data/scenes/train_rig.json): the rail's friction, a long flat, then
// for each slope angle a climb and a descent of that angle.
struct Rig_layout {
  float ground_friction = 1;  // the rail material's friction
  float flat_length = 2000;   // metres of flat from the start
  float slope_length = 120;   // metres of each climb and descent
  std::vector<float> slopes;  // degrees
  RH_SAVED_FIELDS(ground_friction, flat_length, slope_length, slopes)
  bool operator==(const Rig_layout&) const = default;
};

// Reads `rel` (a path below `root`, e.g. "sprites/trains/sparrow.json") strictly. False, with
// the problems and `out` unchanged, when the file is missing, not JSON, or any member is
// unknown, of the wrong kind or missing.
bool read_train_layout(const std::filesystem::path& root, const std::string& rel, Train_layout& out,
                       std::vector<ContentProblem>& problems);
bool read_car_layout(const std::filesystem::path& root, const std::string& rel, Car_layout& out,
                     std::vector<ContentProblem>& problems);
bool read_rig_layout(const std::filesystem::path& root, const std::string& rel, Rig_layout& out,
                     std::vector<ContentProblem>& problems);

// The designers' rules on a layout read without problems (ranges the builder and the model can
// use, wheels on the rail, sprites present).
void check_train_layout(const std::filesystem::path& root, const std::string& rel, const Train_layout& l,
                        std::vector<ContentProblem>& problems);
void check_car_layout(const std::filesystem::path& root, const std::string& rel, const Car_layout& l,
                      std::vector<ContentProblem>& problems);
// The rules between a car layout and the pack (game/gameplay/Train/Car_layout_check.cpp): the
// empty mass is the table's WeightOneCar; every slot cargo of the car's kind has its
// ceil(MaxWeightCargoInOneCar / weight) poses inside the cargo area and no other cargo has
// slots; liquid and small-bulk cars have 2..4 load zones and a loaded picture, other kinds none.
// Pieces in a full car of a cargo: ceil(maxWeight / weight); 0 for a weight that is not a
// finite number above 0.
int slot_count(float maxWeight, float weight);
void check_car_layouts_against_pack(const std::filesystem::path& root, const ContentPack& pack,
                                    std::vector<ContentProblem>& problems);
// Reads (strictly, without the range rules) every layout the pack's locomotives and cars name,
// so that the game refuses to start on a layout with a figure missing.
void read_template_layouts(const std::filesystem::path& root, const ContentPack& pack,
                           std::vector<ContentProblem>& problems);
// Reads and checks the layout a template names, by its folder (sprites/trains or sprites/cars).
void check_template_layout(const std::filesystem::path& root, const std::string& rel,
                           std::vector<ContentProblem>& problems);

}  // namespace rh
