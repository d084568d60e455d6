/*
 * Builds the map's mission board and turns a chosen mission into a route for the run. Missions are
 * generated around the map's current station into a commercial or a non-commercial list, and the
 * missions pointer names the list being shown, so nothing here works before it is set. Choosing a
 * card fills path, Destenations and the optional additional mission, and Go hands them to
 * Stantion_manager. An empty path means that nothing is chosen. Fast travel changes the current
 * station, so it discards the lists and the route.
 */
#include "game/map/UI/Mission_list.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/localization/localization.h"
#include "engine/platform/device_info.h"
#include "engine/services/analytics.h"
#include "game/ADS/AppLovinBase.h"
#include "game/AnimButton.h"
#include "game/BestFitGroup.h"
#include "game/Data_manager/Data_manager.h"
#include "game/SliderAdd.h"
#include "game/Utils.h"
#include "game/inter_scene/Scene_names.h"
#include "game/inter_scene/TD_cheker.h"
#include "game/inter_scene/TransferData.h"
#include "game/map/Camera_controller.h"
#include "game/map/Map_path_drawer.h"
#include "game/map/Map_path_finder.h"
#include "game/map/Stantion.h"
#include "game/map/Stantion_manager.h"
#include "game/map/UI/DrawBank.h"
#include "game/map/UI/Mission_list_item.h"

namespace rh {

namespace {

// Ties go to the even number under the default rounding mode: 2.5 gives 2 and 3.5 gives 4. A
// non-finite value passes through unchanged, so the caller's own finite check still sees it.
float roundHalfEven(float v) { return std::isfinite(v) ? float(std::nearbyint(double(v))) : v; }

// A float that is to become a whole number: false when it is not finite or out of range.
bool toInt(double v, int32_t& out) {
  // The range is tested before the cast because converting an out-of-range double to int32_t is
  // undefined. On failure out keeps its old value, which the urgent mission's blueprint reward
  // relies on.
  if (!std::isfinite(v) || v > 2147483647.0 || v < -2147483648.0) return false;
  out = int32_t(v);
  return true;
}

// Station ids are indexes into dm->Stantions; a null manager or an id outside the list gives null,
// so callers test the result instead of the id.
const Stantion_data_sm* record(const Data_manager* dm, int32_t id) {
  return dm && id >= 0 && size_t(id) < dm->Stantions.size() ? &dm->Stantions[size_t(id)] : nullptr;
}

// Gives 0 for a missing station or region; a caller that divides by the count must rule that out
// first.
size_t stationCount(const Stantion* st) {
  const Region* r = st ? st->region.get() : nullptr;
  return r ? r->stantions.size() : 0;
}

}  // namespace

void Mission_list::on_destroy() {}

// ---------------------------------------------------------------- generation

void Mission_list::shuffleList(std::vector<Stantion*>& list) {
  const int n = int(list.size());
  for (int i = n - 1; i >= 1; --i) {
    const int j = eng::Random::Range(0, n);  // the whole list, not only the part up to i
    std::swap(list[size_t(i)], list[size_t(j)]);
  }
}

// Two missions count as the same when both ends match, whatever their cargo, route or reward. The
// address test also covers an element of the list itself.
bool Mission_list::mission_contain(const std::vector<Mission_data_sm>& list, const Mission_data_sm& m) {
  return std::any_of(list.begin(), list.end(), [&](const Mission_data_sm& x) {
    return &x == &m || (x.start == m.start && x.finish == m.finish);
  });
}

void Mission_list::switchMissions() {
  // With GenerateMission off the pointer stays where it was, for example on the tutorial's own_
  // list.
  if (GenerateMission) missions = isComerce ? &ComerceMission : &nonComerceMissions;
  // A list that already has missions is kept, so going back and forth between the two kinds shows
  // the same missions until RefrashMissions clears them.
  if (missions->empty()) generateMissions(6, true);
}

// Tries one start and finish pair and appends the mission to the list if it passes all checks.
// False means the pairs have run out; true means carry on, whether or not a mission was added. The
// caller must pass a fresh m, because the path is appended to it, and non-empty lists with start_i
// in range.
bool Mission_list::generateOne(Mission_data_sm& m, std::vector<Stantion*>& starts, std::vector<Stantion*>& finishes) {
  Stantion_manager* map = sm.get();
  Data_manager* dm = data.get();
  Map_path_finder* finder = Map_Path.get();
  Stantion* cur = map ? map->current_stantion.get() : nullptr;
  const TableVar_data_sm& T = dm->Table;
  const float C = T.MaxWeightCargoInOneCar, K = T.WeightOneCar, M = T.maxStantionProgress;
  const int si = start_i;
  // A mission must not end where it starts. The list is shared by all attempts of one generation,
  // so a station removed here is no longer a finish for later starts either.
  if (auto it = std::find(finishes.begin(), finishes.end(), starts[size_t(si)]); it != finishes.end()) finishes.erase(it);
  const int ei = end_i;
  // The cursors move on before the pair is examined, so an early return below can't make the next
  // attempt repeat it. With 3 finishes and ei at 2, end_i wraps to 0 and start_i goes to the next
  // start.
  end_i = ei + 1;
  if (end_i >= int(finishes.size())) {
    end_i = 0;
    ++start_i;
  }
  if (start_i >= int(starts.size()) || finishes.empty()) return false;  // the attempts end
  m.active = false;
  if (ei >= int(finishes.size())) return true;  // the cursor ran past a shortened list: dropped
  Stantion* start = starts[size_t(si)];
  Stantion* finish = finishes[size_t(ei)];
  m.start = start->id_data;
  m.finish = finish->id_data;
  std::vector<Stantion*> route = finder->FindPath(start, finish);
  if (route.size() < 2) return true;
  const Stantion_data_sm* sRec = record(dm, start->id_data);
  const Stantion_data_sm* fRec = record(dm, finish->id_data);
  if (!sRec || !fRec) return true;
  for (Stantion* s : route) m.path.push_back(s->ref());
  m.employer = sRec->employer;
  m.comerce = isComerce;
  m.StantionToStart = start->StantionToHere;
  // The cargo comes from matching the start's exports against the finish station; an id outside
  // Cargos means the pair has nothing to carry and is dropped.
  const int32_t cargo = fRec->returnCargoTransfer(sRec->id_cargo_export);
  if (cargo < 0 || size_t(cargo) >= dm->Cargos.size()) return true;
  m.id_cargo = cargo;
  const Cargo_data_sm& cg = dm->Cargos[size_t(cargo)];
  const float w = cg.weight;
  const TransferData* td = transferData.get();
  const Train_data_sm* train = dm->GetTrain(td ? td->id_train : -1);
  if (!train) {
    eng::log_error("Миссии: локомотива {} нет, миссия пропущена", td ? td->id_train : -1);
    return true;
  }
  // All three are divisors or part of one below. Written as !(x > 0), the tests also reject NaN.
  if (!(w > 0) || !(C + K > 0) || !(C > 0)) {
    eng::log_error("Миссии: груз {} весом {} не посчитать, миссия пропущена", cargo, w);
    return true;
  }
  const Weight_data_sm W = train->GetWeight();
  // The load is drawn as a number of cars, from half the normal weight up to the maximum, counting
  // a car with its cargo. With normal_weight 800, max_weight 1200, C 60 and K 20, lo is 800 / 80 *
  // 0.5 = 5 and hi is 1200 / 80 = 15.
  float lo = W.normal_weight / (C + K) * 0.5f;
  if (lo < 1) lo = 1;
  const float hi = W.max_weight / (C + K);
  float o = eng::Random::Range(lo, hi);
  float sum = 0;
  // Fills car by car with whole cargo units and sums the filled shares; a last part of 0.3 or less
  // carries nothing. With o 2.5, C 60 and w 25, two full cars take 2 units each (50 / 60) and the
  // half car takes 1 (25 / 60), so sum is about 2.08. The guard ends the loop for an o so large
  // that subtracting 1 no longer changes it.
  for (int guard = 0; o > 0 && guard < 10000; ++guard) {
    const float r = std::min(o, 1.0f);
    if (r > 0.3f) sum += std::floor(r * C / w) * w / C;
    o -= 1;
  }
  m.percent_cargo = sum;
  // The size comes from m.path but the loop runs over route, so the two must have equal length
  // here; that holds because m.path was empty on entry.
  std::vector<const StationPosition*> pts(m.path.size());
  for (size_t i = 0; i < route.size(); ++i) pts[i] = route[i];
  // Map distance is scaled by k_distance_stantion and divided by 1000: a distance of 4 with the
  // default factor of 500 gives 2.
  const float km = Utils::calcDist(pts) * map->k_distance_stantion / 1000.0f;
  if (m.employer < 0 || size_t(m.employer) >= dm->Employers.size()) {
    eng::log_error("Миссии: работодателя {} нет, миссия пропущена", m.employer);
    return true;
  }
  const Employer_data_sm& E = dm->Employers[size_t(m.employer)];
  if (isComerce) {
    m.reward_softmoney = km * E.getK() * m.percent_cargo * T.CargoCostSilver * cg.k_silver;
    m.reward_hardmoney = km * E.getK() * m.percent_cargo * T.CargoCostGold * cg.k_gold;
    m.progress_stantion = 0;
  } else {
    m.reward_reputation = m.percent_cargo * T.CargoCostRep * cg.k_reputation;
    // Cuts the reward so that reputation can't pass the maximum: at 95 of 100, a reward of 10
    // becomes 5.
    if (E.reputation + m.reward_reputation >= T.maxReputation) m.reward_reputation = T.maxReputation - E.reputation;
    if (T.CountBlueprintForKM <= 0) {
      eng::log_error("Миссии: CountBlueprintForKM = {}, миссия пропущена", T.CountBlueprintForKM);
      return true;
    }
    // Blueprints are rounded up, so a started stretch counts in full: 7.2 km at 3 km each is 2.4
    // and pays 3. A result that doesn't fit an int32_t drops the mission.
    if (!toInt(std::ceil(double(km) / double(T.CountBlueprintForKM)), m.reward_blueprint)) return true;
    const float sP = start->progressBuild, fP = finish->progressBuild;
    float total = m.percent_cargo * T.calcRepairStantion(train->getCurrentLevel());
    // The two stations together can't take more than the room they have left, which also
    // guarantees that the split below fits.
    total = std::min(total, 2 * M - (sP + fP));
    total = std::max(total, 0.0f);
    const float half = total * 0.5f, roomS = M - sP, roomF = M - fP;
    // Each station gets half if both have room; otherwise the fuller one is filled to the maximum
    // and the other takes the rest. With M 100, sP 95, fP 40 and total 20, the start has room for
    // 5 rather than 10, so the start gets 5 and the finish 15.
    if (roomS >= half && roomF >= half) {
      m.progress_stantion = m.progress_stantion2 = half;
    } else if (sP > fP) {
      m.progress_stantion = roomS;
      m.progress_stantion2 = total - roomS;
    } else {
      m.progress_stantion = total - roomF;
      m.progress_stantion2 = roomF;
    }
    const size_t n1 = stationCount(start), n2 = stationCount(finish);
    if (n1 == 0 || n2 == 0) {
      eng::log_error("Миссии: в регионе нет станций, миссия пропущена");
      return true;
    }
    // A region's progress is spread over its stations: 5 points for one station in a region of 4
    // add 1.25.
    m.progress_region_start = m.progress_stantion / float(n1);
    m.progress_region_finish = m.progress_stantion2 / float(n2);
    if (std::isnan(m.progress_region_start) || std::isnan(m.progress_region_finish)) return true;
  }
  m.CountStantionInRegion1 = int32_t(stationCount(start));
  m.CountStantionInRegion2 = int32_t(stationCount(finish));
  const size_t n = m.path.size();
  // The regional rate depends on the number of stations on the route, not on their regions: 5 or
  // fewer use the x factors, 6 or more the y factors. The dialog choice below uses the same
  // border.
  if (n > 5) {
    m.inRegion = false;
    m.reward_softmoney *= T.minMaxRegionalSilver.y;
    m.reward_hardmoney *= T.minMaxRegionalGold.y;
  } else {
    m.inRegion = true;
    m.reward_softmoney *= T.minMaxRegionalSilver.x;
    m.reward_hardmoney *= T.minMaxRegionalGold.x;
  }
  m.description = E.getDialog(isComerce, n < 6);
  m.active = true;
  if (std::isnan(m.progress_stantion)) m.progress_stantion = 60;
  if (cur && start->id == cur->id) {
    for (Stantion* s : finder->FindPath(cur, start)) m.path.push_back(s->ref());
    const eng::AssetRef sref = start->ref();
    // Takes the first occurrence of the start out of the path. Otherwise curInside below would
    // find the current station there and reject a mission that begins where the player stands.
    if (auto it = std::find(m.path.begin(), m.path.end(), sref); it != m.path.end()) m.path.erase(it);
  }
  const bool curInside = cur && [&] {
    const eng::AssetRef cref = cur->ref();
    // The last path entry is left out of the search on purpose of the loop bound, so the current
    // station counts as inside only when another stop follows it.
    for (size_t i = 0; i + 1 < m.path.size(); ++i)
      if (m.path[i] == cref) return true;
    return false;
  }();
  // Drops a repeated pair of ends, a mission that finishes at the current station and one whose
  // route passes through it.
  if (mission_contain(*missions, m) || (cur && fRec->id == cur->id) || curInside) {
    m.active = false;
    return true;
  }
  // Rounding comes before the finite check because roundHalfEven leaves NaN and infinity as they
  // are.
  m.reward_softmoney = roundHalfEven(m.reward_softmoney);
  m.reward_hardmoney = roundHalfEven(m.reward_hardmoney);
  m.reward_reputation = roundHalfEven(m.reward_reputation);
  if (!std::isfinite(m.reward_softmoney) || !std::isfinite(m.reward_hardmoney) || !std::isfinite(m.reward_reputation)) {
    eng::log_error("Миссии: награда не число, миссия пропущена");
    m.active = false;
    return true;
  }
  // Within one kind, no two missions on the list may carry the same text.
  if (std::any_of(missions->begin(), missions->end(),
                  [&](const Mission_data_sm& x) { return x.comerce == m.comerce && x.description == m.description; })) {
    m.active = false;
    return true;
  }
  missions->push_back(m);
  return true;
}

// Replaces the current list with up to countMission missions: collects candidates, orders and
// trims them, marks the first as urgent and keeps one that starts at the current station near the
// top. Without a map, data, path finder or current station the list stays empty, so the map must
// have set its current station before this runs.
void Mission_list::generateMissions(int countMission, bool inRegion) {
  start_i = end_i = 0;
  missions->clear();
  Stantion_manager* map = sm.get();
  Data_manager* dm = data.get();
  if (!map || !dm || !Map_Path) return;
  Stantion* cur = map->current_stantion.get();
  if (!cur) return;
  std::vector<Stantion*> starts = map->getStantionForJump(maxJumpStart, inRegion, true, true);
  std::vector<Stantion*> finishes = map->getStantionForJump(maxJumpEnd, inRegion, false, true);
  shuffleList(starts);
  shuffleList(finishes);
  if (starts.empty() || finishes.empty()) return;
  // Many pairs are rejected, so there are 40 attempts per wanted mission, 240 for 6. The loop
  // doesn't stop at countMission, which gives the sorting and trimming below more candidates to
  // choose from.
  for (int attempt = 0; attempt < countMission * 40; ++attempt) {
    Mission_data_sm m;
    if (!generateOne(m, starts, finishes)) break;
  }
  auto& list = *missions;
  auto progressOf = [dm](const Mission_data_sm& m) {
    const Stantion_data_sm* a = record(dm, m.start);
    const Stantion_data_sm* b = record(dm, m.finish);
    return (a ? a->progress : 0.0f) + (b ? b->progress : 0.0f);
  };
  auto byLength = [](const Mission_data_sm& a, const Mission_data_sm& b) { return a.CompareTo(b) < 0; };
  std::stable_sort(list.begin(), list.end(),
                   [&](const Mission_data_sm& a, const Mission_data_sm& b) { return progressOf(a) > progressOf(b); });
  // The second sort must be stable: missions that CompareTo finds equal keep the order of the
  // first sort, with the highest combined station progress ahead.
  std::stable_sort(list.begin(), list.end(), byLength);
  // Copies the first mission that starts at the current station before trimming, so it can be put
  // back if it is cut. The copy is also taken before the urgent bonus is applied.
  std::optional<Mission_data_sm> m2;
  for (const auto& m : list)
    if (m.start == cur->id_data) {
      m2 = m;
      break;
    }
  // Cuts from the middle of the tail, keeping the first countMission - 1 entries and the last one.
  // With 9 missions and a limit of 6, indexes 5 to 7 go and the entry at 8 stays, so the far end
  // of the sort order remains represented.
  auto trim = [&] {
    if (countMission >= 1 && int(list.size()) > countMission)
      list.erase(list.begin() + (countMission - 1), list.begin() + (countMission - 1) + (int(list.size()) - countMission));
  };
  trim();
  std::stable_sort(list.begin(), list.end(), byLength);
  const float M = dm->Table.maxStantionProgress;
  // The urgent mission is made only on a board of at least 3, from the first in sort order.
  if (list.size() >= 3) {
    Mission_data_sm& f = list.front();
    const float F = FireMissionMultiple;
    f.isFire = true;
    int32_t bp = f.reward_blueprint;
    // Blueprints get a further factor of 1.5 and are rounded up: with F 1.5 and 3 blueprints, 6.75
    // becomes 7. If the result doesn't fit, the old reward stays.
    if (toInt(std::ceil(double(F) * double(f.reward_blueprint) * 1.5), bp)) f.reward_blueprint = bp;
    f.reward_hardmoney *= F;
    f.reward_reputation *= F;
    if (f.employer >= 0 && size_t(f.employer) < dm->Employers.size()) {
      // Multiplying by F can push the reward past the cap set in generateOne, so the cap is
      // applied again.
      const float rep = dm->Employers[size_t(f.employer)].reputation;
      if (rep + f.reward_reputation >= dm->Table.maxReputation) f.reward_reputation = dm->Table.maxReputation - rep;
    }
    f.reward_softmoney *= F;
    // The inner max keeps the upper bound from falling below 0, since std::clamp requires ordered
    // bounds.
    f.progress_stantion = std::clamp(f.progress_stantion * F, 0.0f, std::max(M, 0.0f));
    f.progress_stantion2 = std::clamp(f.progress_stantion2 * F, 0.0f, std::max(M, 0.0f));
    // The region shares are derived again from the clamped values; multiplying the old shares by F
    // would ignore the clamp.
    f.progress_region_start = f.CountStantionInRegion1 > 0 ? f.progress_stantion / float(f.CountStantionInRegion1) : 0.0f;
    f.progress_region_finish = f.CountStantionInRegion2 > 0 ? f.progress_stantion2 / float(f.CountStantionInRegion2) : 0.0f;
    f.reward_softmoney = roundHalfEven(f.reward_softmoney);
    f.reward_hardmoney = roundHalfEven(f.reward_hardmoney);
    f.reward_reputation = roundHalfEven(f.reward_reputation);
  }
  if (m2 && !mission_contain(list, *m2)) {
    // Goes in second, behind the urgent mission. The insertion may exceed the limit by one, and
    // the trim then removes the next to last entry: index 5 of 7 when the limit is 6.
    list.insert(list.begin() + std::min<size_t>(1, list.size()), *m2);
    trim();
  } else if (list.size() >= 3) {
    // The mission from the current station survived the trim but may sit low on the board. The
    // search starts at index 2 because the first two places are already near the top.
    for (size_t i = 2; i < list.size(); ++i)
      if (list[i].start == cur->id_data) {
        Mission_data_sm moved = list[i];
        list.erase(list.begin() + long(i));
        list.insert(list.begin() + 1, moved);
        break;
      }
  }
  // When missions points at some other list, the result is copied into the member of its kind so
  // that a later switch finds it.
  if (isComerce) {
    if (&ComerceMission != missions) ComerceMission = list;
  } else if (&nonComerceMissions != missions) {
    nonComerceMissions = list;
  }
}

// ---------------------------------------------------------------- board

void Mission_list::Init(Data_manager& dm) {
  data = &dm;
  if (!TD_Cheker) TD_Cheker = world().find_object_of_type<TD_cheker>();
  transferData = TransferData::Instance;
  if (TD_cheker* k = TD_Cheker.get())
    if (k->transferData) transferData = k->transferData.get();
  // After the tutorial the board opens on the commercial side only if the silver balance is
  // negative. Before that it shows a private copy of tutorial_missions, because the descriptions
  // are filled in here.
  if (eng::prefs().get_int("tutorial_done", 0) == 1) {
    ComerceSwitch(float(dm.Player.safeSilver) < 0);
  } else {
    own_ = tutorial_missions;
    missions = &own_;
    for (auto& m : own_)
      if (m.employer >= 0 && size_t(m.employer) < dm.Employers.size())
        m.description = dm.Employers[size_t(m.employer)].getDialog(false, true);
    DrawMissionsList();
    if (auto* s = scrollRect.get()) s->set_enabled(false);
  }
  // Stays disabled until getDirections has a complete route.
  if (auto* b = startButton.get()) Utils::setInteractable(b, false, false);
}

void Mission_list::ComerceSwitch(bool active) {
  // Must be set before switchMissions, which picks the list by it.
  isComerce = active;
  if (auto* bg = BG_panel.get()) bg->sprite = active ? Comerce_spriteBG : non_comerce_spriteBG;
  if (auto* b = CommerceBTN.get()) b->sprite = active ? Comerce_spriteBTN_on : Comerce_spriteBTN_off;
  if (auto* b = noncommerceBTN.get()) b->sprite = active ? non_comerce_spriteBTN_off : non_comerce_spriteBTN_on;
  if (auto* b = CommerceBTN_icon.get()) b->sprite = active ? Comerce_spriteBTN_icon_on : Comerce_spriteBTN_icon_off;
  if (auto* b = noncommerceBTN_icon.get()) b->sprite = active ? non_comerce_spriteBTN_icon_off : non_comerce_spriteBTN_icon_on;
  if (auto* t = CommerceBTN_text.get()) t->color = active ? OnText : OffText;
  if (auto* t = noncommerceBTN_text.get()) t->color = active ? OffText : OnText;
  switchMissions();
  DrawMissionsList();
}

void Mission_list::inRegionSwitch() {
  if (auto* i = InterRegionalBTN_icon.get()) i->sprite = InterRegionalIcon;
  if (auto* t = InterRegionalBTN_text.get())
    t->text = eng::localization().to_upper(eng::localization().text_or(InterRegional, InterRegional));
  switchMissions();
  DrawMissionsList();
  eng::analytics().report_event("Mission_length_switch");
}

void Mission_list::RefrashMissions() {
  eng::log_info("Tutor: RefrashMissions");
  // The shown list may be neither of the two members, as in the tutorial, so it is cleared as
  // well. With both kinds empty, the next visit to either one generates anew.
  missions->clear();
  ComerceMission.clear();
  nonComerceMissions.clear();
  switchMissions();
  DrawMissionsList();
}

// Rebuilds all cards from the current list. Old cards are destroyed first, and their handles
// dropped, because instMissionPanel numbers new cards by the size of CurrentMissionItemPanel.
void Mission_list::DrawMissionsList(bool) {
  if (auto* a = FastTravelButtonAnim.get()) a->Stop();
  for (auto& h : CurrentMissionItemPanel)
    if (Mission_list_item* c = h.get()) world().destroy(&c->game_object());
  CurrentMissionItemPanel.clear();
  Stantion_manager* map = sm.get();
  Stantion* cur = map ? map->current_stantion.get() : nullptr;
  int startingHere = 0;
  for (const Mission_data_sm& m : *missions) {
    instMissionPanel(m);
    if (cur && !m.path.empty() && m.path.front() == cur->ref()) ++startingHere;
  }
  const size_t n = missions->size();
  if (eng::GameObject* nm = null_mission.get()) {
    nm->set_active(n < 3);
    // The placeholder shows with fewer than 3 missions and is moved behind the cards just created.
    if (n < 3) nm->set_sibling_index(int(nm->parent() ? nm->parent()->child_count() : 0) - 1);
  }
  if (auto* a = FastTravelButtonAnim.get())
    if (n < 3 || (n <= 2 && startingHere == 0)) a->Play();
  if (BestFitGroup* bf = BestFitGroup_.get()) {
    std::vector<eng::Handle<eng::Text>> texts;
    for (auto& h : CurrentMissionItemPanel)
      if (Mission_list_item* c = h.get()) texts.push_back(c->description);
    bf->calc(texts);
  }
  if (auto* l = verticalLayoutGroup.get()) {
    l->set_enabled(false);
    l->set_enabled(true);
    l->force_rebuild();
  }
}

void Mission_list::instMissionPanel(const Mission_data_sm& m) {
  if (!List_item_prefab || !contents) return;
  eng::GameObject* obj = List_item_prefab(contents.get());
  if (!obj) return;
  obj->set_local_position({0, 0, 0});
  Mission_list_item* card = obj->get_component<Mission_list_item>();
  if (!card) {
    world().destroy(obj);
    return;
  }
  // Cards are named by their place on the board (scripts click them by name).
  obj->set_name("Mission_Card_" + std::to_string(CurrentMissionItemPanel.size()));
  setMissionPanel(card, m);
  CurrentMissionItemPanel.emplace_back(card);
}

void Mission_list::setMissionPanel(Mission_list_item* card, const Mission_data_sm& m) {
  if (!card) {
    // Without a card, the dead handles are removed and a new card is made. That call comes back
    // here with a real card, so the recursion is one level deep.
    std::erase_if(CurrentMissionItemPanel, [](const auto& h) { return !h; });
    instMissionPanel(m);
    return;
  }
  if (eng::Button* b = card->button.get()) {
    // Refilling a card would otherwise add a second listener, and one click would run
    // getDirections twice.
    b->on_click.disconnect_all();
    // The listener holds a handle rather than the pointer, so a click that arrives after the card
    // is destroyed does nothing.
    eng::Handle<Mission_list_item> h(card);
    b->on_click.connect([this, h] {
      if (Mission_list_item* c = h.get()) getDirections(c);
    });
  }
  if (Data_manager* dm = data.get()) card->setData(m, *dm, isComerce, verticalLayoutGroup.get());
  card->setDeselected();
}

void Mission_list::clearChilds() {
  if (eng::GameObject* c = contents.get()) Utils::removeAllChildren(c);
}

// References that name no station on the map are skipped, so the result can be shorter than refs
// and its indexes need not match.
std::vector<Stantion*> Mission_list::stationsOf(const std::vector<eng::AssetRef>& refs) const {
  std::vector<Stantion*> out;
  if (Stantion_manager* map = sm.get())
    for (const auto& r : refs)
      if (Stantion* s = map->fromRef(r)) out.push_back(s);
  return out;
}

void Mission_list::dropChoice(const char* why) {
  eng::log_warning("Миссия не выбрана: {}", why);
  missionSelectCancel();
}

// Builds the whole route for a card: from the current station to the mission's start, then on to
// its finish. Any missing station or leg goes through dropChoice, which clears path and disables
// the start button, so a half-built route can't be launched.
void Mission_list::getDirections(Mission_list_item* card) {
  if (!card) return;
  // A locked urgent mission is chosen only once its advert has unlocked it.
  if (card->isFire && card->mission.isLock) {
    eng::log_info("Срочная миссия закрыта: сначала реклама");
    return;
  }
  AMissionStart = nullptr;
  AMissionEnd = nullptr;
  if (Mission_list_item* old = last_Mission_selected.get()) old->setDeselected();
  card->setSelected();
  last_Mission_selected = card;
  Stantion_manager* map = sm.get();
  Map_path_finder* finder = Map_Path.get();
  TransferData* td = transferData.get();
  const Mission_data_sm& m = card->mission;
  if (td) td->Mission_Data = m;
  if (!map || !finder) return;
  Stantion* cur = map->current_stantion.get();
  Stantion* s = map->findStantion(m.start);
  Stantion* f = map->findStantion(m.finish);
  if (!s) eng::log_warning("Начальная станция из задания не найдена {}", m.start);
  if (!f) eng::log_warning("Конечная станция из задания не найдена {}", m.finish);
  if (!s || !f || !cur) {
    // The previous route would stay under the new mission.
    dropChoice("станции задания нет на карте");
    return;
  }
  Destenations.resize(2);
  Destenations[0] = s;
  Destenations[1] = f;
  path.clear();
  const eng::Color color = isComerce ? ComerceColor : NonComerceColor;
  // When the player already stands at the start, the first leg is that single station, which keeps
  // path.back() valid for the second search.
  std::vector<Stantion*> first = cur == s ? std::vector<Stantion*>{s} : finder->FindPath(cur, s);
  if (first.empty()) {
    dropChoice("нет пути до начальной станции");
    return;
  }
  if (Map_path_drawer* d = Drawer.get()) d->Active_path(first, color, isComerce, false, true);
  path = first;
  std::vector<Stantion*> second = finder->FindPath(path.back(), f);
  if (second.empty()) {
    dropChoice("нет пути от начальной до конечной станции");
    return;
  }
  if (Map_path_drawer* d = Drawer.get()) d->Active_path(second, color, isComerce, true, false);
  // Both legs contain the start station, so one copy is removed: A, B, S and S, C, F become A, B,
  // S, C, F.
  path.pop_back();
  path.insert(path.end(), second.begin(), second.end());
  const size_t n = second.size();
  const Data_manager* dm = data.get();
  if (n > 2) {
    for (int tries = 0; tries < 100; ++tries) {
      // Looks for an additional mission's start between the ends of the second leg, at a station
      // that exports something. The upper bound is exclusive: with 6 stations the index is 1 to 3,
      // and with 3 it is 1. If 100 draws find none, both ends stay null and Go2 passes no
      // additional mission.
      const int i = eng::Random::Range(1, std::max(int(n) - 2, 2));
      const Stantion_data_sm* rec = record(dm, second[size_t(i)]->id_data);
      if (!rec || rec->id_cargo_export.empty()) continue;
      AMissionStart = second[size_t(i)];
      AMissionEnd = second[n - 1];
      break;
    }
  }
  cameraLook();
  if (auto* b = startButton.get()) Utils::setInteractable(b, true, false);
}

void Mission_list::missionSelectCancel() {
  AMissionStart = nullptr;
  AMissionEnd = nullptr;
  path.clear();
  if (Map_path_drawer* d = Drawer.get()) {
    d->clearInfoStantion(true);
    d->deactiv_Path();
  }
  if (auto* b = startButton.get()) Utils::setInteractable(b, false, false);
}

void Mission_list::Go() {
  if (!path.empty()) Go2();
}

void Mission_list::Go2() {
  Stantion_manager* map = sm.get();
  if (!map) return;
  // MemoryMB, when set, replaces the device's own figure.
  const int memory = MemoryMB ? MemoryMB() : eng::device::system_memory_mb();
  if (AMissionStart && AMissionEnd && memory >= kMinMemoryForAddMission) {
    map->setAddMission(AMissionStart.get(), AMissionEnd.get());
    ScreenshotPath();
  } else {
    // Passing nulls clears an additional mission left from an earlier choice.
    map->setAddMission(nullptr, nullptr);
  }
  const Data_manager* dm = data.get();
  if (!(dm && dm->isTutorial()))
    eng::prefs().set_int("level_start_count", eng::prefs().get_int("level_start_count", 0) + 1);
  Stantion* start = Destenations.empty() ? nullptr : Destenations[0].get();
  // If the route begins at the mission's start, there is nothing to drive to first. Otherwise the
  // start's id goes along as the pick-up station, and the gameplay scene is loaded in a separate
  // step.
  if (!path.empty() && path.front() == start) {
    map->setPathAndLoad(path);
  } else {
    map->setPath(path, start ? start->id : std::string());
    map->SavePathAndLoad(Scene_names::scene_gameplay);
  }
}

void Mission_list::showMission() {
  if (Camera_controller* c = cam_controller.get()) c->scaleCamera(false);
  if (auto* p = panel.get()) p->set_active(true);
  DrawMissionsList();
}

void Mission_list::hideMission() {
  if (Camera_controller* c = cam_controller.get()) c->scaleCamera(true);
  if (auto* p = panel.get()) p->set_active(false);
  SwitchTeleportPanel(0);
}

bool Mission_list::teleportOpen() const {
  const eng::GameObject* p = TeleportPanel.get();
  return p && p->active_self();
}

void Mission_list::SwitchTeleportPanel(int act) {
  eng::GameObject* p = TeleportPanel.get();
  // -1 toggles the panel, 0 closes it and any other value opens it.
  bool open = act == -1 ? !(p && p->active_self()) : act != 0;
  if (p) p->set_active(open);
  if (!open) {
    if (Map_path_drawer* d = Drawer.get()) d->clearInfoStantion(false);
    return;
  }
  if (auto* a = FastTravelButtonAnim.get()) a->Stop();
  if (auto* t = Cost_text.get()) t->text = std::to_string(FastTravelCost);
  Stantion_manager* map = sm.get();
  Stantion* cur = map ? map->current_stantion.get() : nullptr;
  if (!cur) return;  // no station at all: nothing to show or travel to
  // Opening selects the current station, so setStantion finds no difference and shows the hint
  // instead of the travel buttons. The panel is activated earlier because setStantion returns at
  // once while it is closed.
  map->Select_stantion(cur);
  if (Map_path_drawer* d = Drawer.get()) d->showInfoStantion();
  setStantion(cur->id_data);
}

void Mission_list::setStantion(int id) {
  if (!teleportOpen()) return;
  Data_manager* dm = data.get();
  Stantion_manager* map = sm.get();
  if (!dm || !map) return;
  Stantion* cur = map->current_stantion.get();
  Stantion* sel = map->selected_stantion.get();
  // Travel is offered only when both stations exist and are not the same one; the buttons at the
  // end depend on this too.
  const bool differs = cur && sel && cur != sel;
  for (auto& e : Teleport_info_elements)
    if (e) e->set_active(differs);
  if (auto* p = Teleport_info_panel.get()) p->set_active(differs);
  if (auto* p = Teleport_buttons.get()) p->set_active(differs);
  if (auto* p = Teleport_hint.get()) p->set_active(!differs);
  const Stantion_data_sm* R = record(dm, id);
  if (!R) return;
  const TableVar_data_sm& T = dm->Table;
  auto& loc = eng::localization();
  if (auto* t = Teleport_stantion_name.get()) t->text = loc.to_upper(R->getName());
  if (auto* i = Teleport_fabric_icon.get())
    i->sprite = R->progress >= T.maxStantionProgress ? R->iconBuildNormal.path : R->iconBuildBroken.path;
  if (auto* t = Teleport_fabric_name.get()) t->text = loc.to_upper(R->getFabricName());
  // Rounds to one decimal and drops a zero fraction: 12.34 gives "12.3" and 12.0 gives "12".
  auto oneDecimal = [](float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", std::nearbyint(double(v) * 10.0) / 10.0);
    std::string s = b;
    if (s.size() > 2 && s.ends_with(".0")) s.resize(s.size() - 2);
    return s;
  };
  auto whole = [](float v) { return std::to_string(int64_t(std::isfinite(v) ? std::nearbyint(double(v)) : 0.0)); };
  if (SliderAdd* s = Teleport_fabric_slider.get()) {
    const float p = std::clamp(std::isfinite(R->progress) ? R->progress : 0.0f, 0.0f, T.maxStantionProgress);
    // The label uses the clamped progress, while the slider receives the plain ratio, or 0 when
    // the maximum is not positive.
    s->setData(T.maxStantionProgress > 0 ? R->progress / T.maxStantionProgress : 0.0f,
               oneDecimal(p) + "/" + whole(T.maxStantionProgress), 0, "");
  }
  if (R->employer >= 0 && size_t(R->employer) < dm->Employers.size()) {
    const Employer_data_sm& E = dm->Employers[size_t(R->employer)];
    if (auto* i = Teleport_emplayer_avatar.get()) i->sprite = E.icon.path;
    if (auto* t = Teleport_Emplayer_name.get()) t->text = loc.to_upper(E.getName());
    if (SliderAdd* s = Teleport_Emplayer_slider.get()) {
      const float r = std::clamp(std::isfinite(E.reputation) ? E.reputation : 0.0f, 0.0f, T.maxReputation);
      s->setData(T.maxReputation > 0 ? E.reputation / T.maxReputation : 0.0f, whole(r) + "/" + whole(T.maxReputation), 0, "");
    }
  }
  if (auto* b = GoldButton.get()) b->set_interactable(float(dm->Player.safeGold) >= float(FastTravelCost) && differs);
  if (auto* b = AdsButton.get()) {
    AppLovinBase* ads = AppLovinBase::Instance;
    b->set_interactable(ads && ads->isRewardReady() && differs);
  }
}

// Moves the player to the selected station, for gold unless free is true. The selection is checked
// before payment, and a refused payment leaves everything as it was.
void Mission_list::FastTravel(bool free) {
  Stantion_manager* map = sm.get();
  Data_manager* dm = data.get();
  if (!map || !dm) return;
  Stantion* cur = map->current_stantion.get();
  Stantion* sel = map->selected_stantion.get();
  // Nothing to travel to: no payment, nothing happens.
  if (!sel || sel == cur) {
    eng::log_info("Быстрое перемещение: другая станция не выбрана");
    return;
  }
  if (!free && !dm->Player.getGold(float(FastTravelCost), false)) return;
  map->set_current_stantion(nullptr);
  setStantion(sel->id_data);
  SwitchTeleportPanel(0);
  // New missions are built around the map's current station, so this has to follow
  // set_current_stantion.
  RefrashMissions();
  if (DrawBank* b = DrawBank::Instance) b->setValues();
  dm->SaveJson(true);
  // A route chosen earlier started from the old station and no longer applies.
  missionSelectCancel();
}

void Mission_list::FastTravelAds() {
  AppLovinBase* ads = AppLovinBase::Instance;
  if (!ads) {
    eng::log_warning("Mission_list: нет AppLovinBase, быстрое перемещение за рекламу недоступно");
    return;
  }
  // FastTravel checks the selection again when the callback runs, so a selection that has become
  // invalid by then is ignored.
  ads->ShowRewardAd(*this, [this] { FastTravel(true); }, "fast_travel");
}

// ---------------------------------------------------------------- route view

void Mission_list::cameraLook() {
  if (path.empty()) return;
  // The bounds start inverted so that the first station sets all four. Stations at (2, 5) and (8,
  // 1) give the call 2, 5, 8, 1, with the larger y first.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (Stantion* s : path) {
    eng::Vec3 p = s->mapPosition();
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  if (Camera_controller* c = cam_controller.get()) c->setRectCamera(x0, y1, x1, y0);
}

// Draws the additional mission's part of the route, both ends included, before asking the camera
// for its texture. If the end is unset or doesn't follow the start, the part runs to the end of
// path; without a start on the route nothing is drawn, but the camera is still called.
void Mission_list::ScreenshotPath() {
  std::vector<Stantion*> leg;
  auto it = std::find(path.begin(), path.end(), AMissionStart.get());
  if (AMissionStart && it != path.end()) {
    for (; it != path.end(); ++it) {
      leg.push_back(*it);
      if (AMissionEnd && *it == AMissionEnd.get()) break;
    }
  }
  if (!leg.empty())
    if (Map_path_drawer* d = Drawer.get()) d->Active_path(leg, eng::Color::white(), true, true, true);
  if (Camera_controller* c = cam_controller.get()) c->setTextureRender();
}

void Mission_list::LoadPath() {
  Stantion_manager* map = sm.get();
  TransferData* td = transferData ? transferData.get() : TransferData::Instance;
  // Restores the route from the transfer data only when none is in memory. Stations no longer on
  // the map are skipped, and the first one flagged AMission becomes the additional mission's
  // start. Its end isn't restored, so with AMissionEnd unset ScreenshotPath draws from there to
  // the last station.
  if (path.empty() && map && td) {
    for (const Stantion_data& sd : td->generator_settings.Stantions) {
      Stantion* s = map->findStantion(sd.id_data);
      if (!s) continue;
      path.push_back(s);
      if (sd.AMission && !AMissionStart) AMissionStart = s;
    }
  }
  ScreenshotPath();
}

}  // namespace rh
