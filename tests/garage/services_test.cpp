// The store and its gates, settings, the rating window, language groups, the online gate, and
// the player-record rules the garage relies on.
#include "tests/garage/garage_env.h"

#include "engine/core/random.h"
#include "game/CheatCode.h"
#include "game/LanguageGroup.h"
#include "game/NoInternetWindow.h"
#include "game/Sound/AudioManager.h"
#include "game/TextResizeWithLanguage.h"

namespace garage_test {
namespace {

// Runs each offer through the advert service and checks the placement name, the reward and the
// save. The offers share one player record, so each check relies on the balances the earlier ones
// left.
TEST_F(GarageTest, EachStoreOfferHasItsPlacementAndReward) {
  open_garage();
  auto* s = find<rh::StoreBase>();
  // The silver offer has to use this flag up, so it must be raised before the first case.
  player().AvaibleFreeStore = true;
  // Starting from 2, the different amounts 1, 2 and 3 lead to 3, 4 and 5, so a reward given to the
  // wrong booster would be noticed.
  for (int32_t* c : {&player().SandBusterCount, &player().WaterBusterCount, &player().EngineBusterCount}) *c = 2;
  // Read before any offer runs; the lambdas below compare against these values.
  const float silver = float(player().safeSilver), gold = float(player().safeGold);
  const int blueprints = int(player().safeBlueprint);
  // One row ties a button press to the placement it must ask for and to a check of what was given.
  struct Case {
    std::function<void()> buy;
    const char* placement;
    std::function<bool()> given;
  } cases[] = {
      {[&] { s->onAdsSilver(500); }, "store_ads_silver",
       [&] { return float(player().safeSilver) == silver + 500 && player().FreeStoreAdsUsed && !player().AvaibleFreeStore; }},
      {[&] { s->onAdsGold(10); }, "store_ads_gold", [&] { return float(player().safeGold) == gold + 10; }},
      {[&] { s->onAdsBlueprint(2); }, "store_ads_blueprint", [&] { return int(player().safeBlueprint) == blueprints + 2; }},
      {[&] { s->onAdsEngineBonus(1); }, "store_ads_engine_bonus", [&] { return player().EngineBusterCount == 3; }},
      {[&] { s->onAdsWaterBonus(2); }, "store_ads_water_bonus", [&] { return player().WaterBusterCount == 4; }},
      {[&] { s->onAdsSandBonus(3); }, "store_ads_sand_bonus", [&] { return player().SandBusterCount == 5; }},
      {[&] { s->onAdsCrew(1); }, "freestore_crew",
       [&] { return dm().Crew.Driver.Skins[1].isOpen && dm().Crew.Mechanic.Skins[1].isOpen; }},
      {[&] { s->onAdsTrain(6); }, "freestore_train", [&] { return dm().Trains[6].isOpen; }},
      {[&] { s->OpenGudok(); }, "open_gudok", [&] { return player().AvaibleGudok; }},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.placement);
    // The result is dropped on purpose: the call uses up the saves counted so far, so the check
    // below sees those made by this purchase.
    saves();
    c.buy();
    EXPECT_EQ(placements.back(), c.placement);
    EXPECT_TRUE(c.given());
    EXPECT_GE(saves(), 1);
  }
  // Gold offers: exactly one booster whatever the price; short gold changes nothing.
  player().safeGold = 9.0f;
  // The argument is the price and not the amount. Sand stands at 5 after the advert case, and 9
  // gold against a price of 10 leaves it there.
  s->PayOnGoldSandBonus(10);
  EXPECT_EQ(player().SandBusterCount, 5);
  player().safeGold = 10.0f;
  s->PayOnGoldSandBonus(10);
  EXPECT_EQ(player().SandBusterCount, 6);
  EXPECT_FLOAT_EQ(float(player().safeGold), 0.0f);
  // An advert not watched to the end gives nothing.
  ads_reward = false;
  s->onAdsSilver(500);
  // Still the 500 from the first case, so the unfinished advert added nothing.
  EXPECT_FLOAT_EQ(float(player().safeSilver), silver + 500);
}

// The draw is checked by statistics first, then each rule that removes a card is tried alone, with
// the others put back to a state that allows cards.
TEST_F(GarageTest, OffersDrawByWeightNeverAWeightOfZeroAndFollowTheRuRuleAndHorn) {
  open_garage();
  auto* offers = find<rh::Offers>();
  // The counters and indexes below are written for exactly two offers.
  ASSERT_EQ(offers->offers_list.size(), 2u);
  // Without the horn no card shows at all, so it has to be owned before the draws are counted.
  player().AvaibleGudok = true;
  // Weights are relative: 1 and 3 give chances of 1/4 and 3/4, so about 1000 and 3000 of the 4000
  // draws.
  offers->offers_list[0].percent_show = 1;
  offers->offers_list[1].percent_show = 3;
  // A fixed seed gives the same draws on each run, so the tolerance below cannot fail by chance
  // from time to time.
  eng::random().seed(7);
  int shown[2] = {0, 0};
  for (int i = 0; i < 4000; ++i) {
    offers->redraw();
    // Cards are hidden by scale and not by being switched off, so a scale above one half counts as
    // shown.
    for (int k = 0; k < 2; ++k) shown[k] += offers->offers_list[size_t(k)].Object->local_scale().x > 0.5f ? 1 : 0;
  }
  // The total equals the number of redraws, which is what one card per redraw gives.
  EXPECT_EQ(shown[0] + shown[1], 4000);
  // The tolerance is about three standard deviations of this ratio over 4000 draws, wide enough
  // for a true 1 to 3 draw and far from an even one.
  EXPECT_NEAR(double(shown[1]) / shown[0], 3.0, 0.35);

  offers->offers_list[0].percent_show = 0;
  for (int i = 0; i < 500; ++i) {
    offers->redraw();
    EXPECT_EQ(offers->offers_list[0].Object->local_scale().x, 0.0f);
  }
  // An owned locomotive's card never shows; nor any card without the horn or under the ru rule.
  dm().Trains[7].isOpen = true;
  // The weight goes back to 1, so the first card can be drawn again while the second is ruled out
  // by ownership alone.
  offers->offers_list[0].percent_show = 1;
  for (int i = 0; i < 200; ++i) {
    offers->redraw();
    EXPECT_EQ(offers->offers_list[1].Object->local_scale().x, 0.0f);
  }
  // Undone, so an empty result below can be put down to the horn or the language rule.
  dm().Trains[7].isOpen = false;
  // Redraws before looking, so each call judges the conditions set just before it.
  auto none_shown = [&] {
    offers->redraw();
    return offers->offers_list[0].Object->local_scale().x == 0 && offers->offers_list[1].Object->local_scale().x == 0;
  };
  player().AvaibleGudok = false;
  EXPECT_TRUE(none_shown());
  player().AvaibleGudok = true;
  eng::device::Overrides o;
  // The rule looks at the device language together with the game language. Switching the game to
  // en below lifts it although the device still says Belarusian.
  o.system_language = "Belarusian";
  eng::device::set_overrides(o);
  loc.set_language_code("ru", false);
  EXPECT_TRUE(rh::Offers::ruRule());
  EXPECT_TRUE(none_shown());
  loc.set_language_code("en", false);
  EXPECT_FALSE(none_shown());
}

// Each gate is set up by hand and redrawn directly, so one condition can be changed at a time.
TEST_F(GarageTest, GatesAndBadges) {
  open_garage();
  // The horn gate: with invert and no advert ready it hides; with onlyDataCheck it shows.
  auto* g = world->create_object("Gate")->add_component<rh::Gudok_check>();
  auto* obj = world->create_object("GateObj");
  g->offer_object = obj;
  g->invert = true;
  ads_ready = false;
  g->redraw();
  EXPECT_FALSE(obj->active_self());
  // With this flag the readiness of an advert is left out, so the same gate shows although
  // ads_ready is still false.
  g->onlyDataCheck = true;
  g->redraw();
  EXPECT_TRUE(obj->active_self());
  // The blueprint offer after the second finished mission, only with an advert ready.
  rh::Offer_blueprint* bp = find<rh::Offers>()->blueprint.get();
  ASSERT_TRUE(bp);
  // The mission condition is met from here on, so the two redraws differ in the advert alone.
  player().Offer_blueprint = 2;
  bp->redraw();
  EXPECT_FALSE(bp->offer_object->active_self());
  ads_ready = true;
  bp->redraw();
  EXPECT_TRUE(bp->offer_object->active_self());
  // The tile of an owned locomotive is disabled.
  auto* gate = world->create_object("TileGate")->add_component<rh::CheckOwned>();
  // Id 0 is owned from the start, while 6 is a store locomotive not yet bought; the same component
  // is used for both, so isPayed must also go back to false.
  gate->id = 0;
  gate->redraw();
  EXPECT_TRUE(gate->isPayed);
  gate->id = 6;
  gate->redraw();
  EXPECT_FALSE(gate->isPayed);
  // The store badge shows while a free offer waits.
  auto* notify = world->find_object_of_type<rh::NotifyFree>();
  player().AvaibleFreeStore = true;
  // The badge is not redrawn by hand here; it needs a little running time to notice the changed
  // flag.
  run(0.2);
  EXPECT_TRUE(notify->RoundNotify->active_self());
  EXPECT_EQ(notify->pulse.allCountInt, 0);  // silver is not below 0: no pulse
  player().AvaibleFreeStore = false;
  run(0.2);
  EXPECT_FALSE(notify->RoundNotify->active_self());
}

// Languages are tied to fixed rows over two pages. The test follows a code to its row and page,
// then a row back to a language, including rows that have no table.
TEST_F(GarageTest, SettingsLanguagePagesTableAndUntranslatedRows) {
  open_garage();
  auto* s = find<rh::Settings>();
  // Pretend tables for ja and zh-TW exist (a table added later makes its row live).
  loc.add_language("Japanese", "ja");
  loc.add_language("Chinese (Traditional)", "zh-TW");
  // Pages count from 0 and the counter from 1, so page 1 of two reads "2/2". The toggle is the row
  // number over both pages.
  struct Case {
    const char* code;
    int page, toggle;
    const char* counter;
  } cases[] = {{"ja", 1, 16, "2/2"}, {"zh-TW", 1, 13, "2/2"}, {"en", 0, 0, "1/2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The language is set before OpenSettings(), which picks the page and the toggle from it.
    loc.set_language_code(c.code, false);
    s->OpenSettings();
    EXPECT_EQ(s->curPage, c.page);
    EXPECT_EQ(s->LangPage_t->text, c.counter);
    // Each row is checked, so an earlier language left switched on would fail too.
    for (int i = 0; i < rh::Settings::kLanguages; ++i) EXPECT_EQ(s->languages[size_t(i)]->is_on(), i == c.toggle) << i;
    s->CloseSettings();
  }
  // An unknown code falls back to row 0, English, and not to an invalid index.
  EXPECT_EQ(rh::Settings::rowOfCode("xx"), 0);
  s->setPage(1);
  // With two pages, next from the last one and previous from the first one both wrap around.
  s->nextLangPage();
  EXPECT_EQ(s->curPage, 0);
  s->prevLangPage();
  EXPECT_EQ(s->curPage, 1);

  loc.set_language_code("en", false);
  // A row that cannot be used must leave the current language alone and not clear it.
  s->setLanguage(18);
  EXPECT_EQ(loc.current_language_code(), "en");
  s->setLanguage(2);  // Polish: no table
  EXPECT_EQ(loc.current_language_code(), "en");
  EXPECT_TRUE(log.contains("Польский"));
  EXPECT_TRUE(log.contains("ещё нет перевода"));
  // The rows are redrawn by hand, because the refused choice changed no language and so gave no
  // reason to redraw.
  s->drawLanguageRows();
  EXPECT_FALSE(s->languages[2]->interactable());
  // A row without a table stays visible but is marked and cannot be pressed; row 1, Russian, has a
  // table and can.
  EXPECT_TRUE(s->languages[2]->game_object().find("NotTranslated")->active_self());
  EXPECT_TRUE(s->languages[1]->interactable());

  // Russian redraws the open garage.
  menu().goWorkshop();
  s->setLanguage(1);
  EXPECT_EQ(loc.current_language_code(), "ru");
  EXPECT_EQ(menu().upgrades[1]->Name->text, "Двигатель");
  EXPECT_EQ(world->find("Go_Map")->find("Label")->get_component<eng::Text>()->text, "На карту");
  s->setLanguage(0);
  EXPECT_EQ(menu().upgrades[1]->Name->text, "Engine");
}

// The sliders act at once on the record and the sound, while opening and closing the window handle
// the pause and the save.
TEST_F(GarageTest, SettingsTimeVolumesAndOneSaveOnClose) {
  open_garage();
  auto* s = find<rh::Settings>();
  auto* audio = world->create_object("Audio")->add_component<rh::AudioManager>();
  // The music volume is scaled by this factor: 0.5 * 0.8 gives 0.4 on the audio source, while the
  // record keeps the 0.5 the player chose.
  audio->volumeSounds = 0.8f;
  s->setMusicVolume(0.5f);
  EXPECT_FLOAT_EQ(player().MusicVolume, 0.5f);
  EXPECT_FLOAT_EQ(audio->volume, 0.4f);
  s->setSoundVolume(0.0f);
  // Muted is a real choice and must not be taken for a value that was never set. It is read again
  // after the restart below.
  EXPECT_FLOAT_EQ(player().SoundVolume, 0.0f);  // 0 stays 0

  world->time().time_scale = 1;
  // Uses up the saves made so far, so the count after closing belongs to the window.
  saves();
  s->OpenSettings();
  EXPECT_EQ(world->time().time_scale, 0.0f);
  // The time scale is already 0 at this press. If it were remembered again, CloseSettings() would
  // bring back 0 and the game would stay paused.
  s->OpenSettings();  // a second press while open changes nothing
  EXPECT_EQ(analytics.named("setting_open").size(), 1u);
  s->CloseSettings();
  EXPECT_EQ(world->time().time_scale, 1.0f);
  EXPECT_EQ(saves(), 1);
  restart();
  open_garage();
  EXPECT_FLOAT_EQ(player().SoundVolume, 0.0f);
}

// Two ways in which a cloud load comes to nothing; in both the running game must go on as it was.
TEST_F(GarageTest, CloudTextRefusedKeepsTheGameAndAClosedPickerDropsTheCover) {
  open_garage();
  auto* s = find<rh::Settings>();
  // A refused text: the cover goes, the game stays, nothing is marked as taken from the cloud.
  const float silver = float(player().safeSilver);
  // Lowered first, so a refused load that still set it would show.
  player().isCloudLoad = false;
  EXPECT_FALSE(dm().LoadJson("{not a save"));
  EXPECT_FALSE(player().isCloudLoad);
  EXPECT_FLOAT_EQ(float(player().safeSilver), silver);
  // The picker closed without a choice: the cover goes.
  s->selectSaveGame();
  EXPECT_TRUE(s->WaiterPanel->active_self());
  // The answer comes back over several callbacks and frames, so the queue is worked off both
  // before and after the frames.
  state_test::pump();
  frames(3);
  state_test::pump();
  EXPECT_FALSE(s->WaiterPanel->active_self());
}

// The broken text is stored as a proper saved game, so picking and reading it succeed and the
// refusal has to come from the load.
TEST_F(GarageTest, APickedCloudTextThatIsNoSaveIsRefusedWithAnAlert) {
  open_garage();
  // Signing in takes a few frames, and the saved games can be used only after it.
  frames(5);
  ASSERT_TRUE(service->is_authenticated());
  // The object is never closed, so the text cannot be parsed.
  const std::string broken = "{\"Player\": 12";
  service->open("broken", [&](eng::SavedGameRequestStatus, std::optional<eng::SavedGameMetadata> m) {
    service->commit(*m, "broken", 1, std::vector<uint8_t>(broken.begin(), broken.end()), nullptr);
  });
  frames(3);
  // The picker normally waits for a person; here it answers by itself with the entry of the given
  // name.
  service->behaviour().picker = eng::FolderGamesService::Behaviour::Picker::pick_named;
  service->behaviour().picker_name = "broken";
  player().isCloudLoad = false;
  const float silver = float(player().safeSilver);
  auto* s = find<rh::Settings>();
  s->selectSaveGame();
  // Enough frames for the pick, the read and the refused load to run one after another.
  frames(6);
  EXPECT_FALSE(s->WaiterPanel->active_self());
  EXPECT_FALSE(player().isCloudLoad);
  EXPECT_FLOAT_EQ(float(player().safeSilver), silver);
  EXPECT_TRUE(world->find("AlertPanel") != nullptr);
  // A refused save must not reload the scene or leave the menu.
  EXPECT_EQ(world->active_scene_name(), "Menu");
}

// A pick can arrive before the local load has ended. It has to be held back, as otherwise the
// local data could overwrite it.
TEST_F(GarageTest, ACloudSavePickedBeforeTheGameLoadedIsTakenOnceItHas) {
  open_garage();
  frames(5);
  ASSERT_TRUE(service->is_authenticated());
  // A second data manager supplies the text, so the running game is untouched while the cloud save
  // is made. 4321 is a sum easy to tell from the player's own.
  rh::Data_manager other;
  other.Player.silver = 4321;
  other.isLoad = true;
  // Made with the game's own text format, so it is a save the load accepts.
  const std::string text = eng::saved::to_text(other);
  service->open("cloud", [&](eng::SavedGameRequestStatus, std::optional<eng::SavedGameMetadata> m) {
    service->commit(*m, "cloud", 1, std::vector<uint8_t>(text.begin(), text.end()), nullptr);
  });
  frames(3);
  service->behaviour().picker = eng::FolderGamesService::Behaviour::Picker::pick_named;
  service->behaviour().picker_name = "cloud";
  dm().isLoad = false;  // as if the local load had not finished
  auto* s = find<rh::Settings>();
  s->selectSaveGame();
  frames(6);
  EXPECT_NE(float(player().safeSilver), 4321.0f);  // not before the load
  // The held save is taken inside this event, so the silver is right as soon as raise() returns.
  dm().onLoadDone.raise();
  EXPECT_FLOAT_EQ(float(player().safeSilver), 4321.0f);
  EXPECT_TRUE(player().isCloudLoad);
}

// The window opens at chosen rounds, reports the stars and sends the player to the store page for
// the best rating. ReviewSended then keeps it from asking again.
TEST_F(GarageTest, RatingRoundsStarsAndTheStorePage) {
  open_garage();
  auto* r = find<rh::Review>();
  r->rounds = {3, 10};
  // The count must equal one of the rounds and not just pass it: 4 lies above 3 but opens nothing.
  prefs->set_int("level_start_count", 4);
  r->ShowReviewWindow();
  EXPECT_FALSE(r->isShown());
  prefs->set_int("level_start_count", 3);
  r->ShowReviewWindow();
  EXPECT_TRUE(r->isShown());
  EXPECT_EQ(r->open_reason, "round_3");
  // Showing the window is not yet an answer, so the mark stays at 0.
  EXPECT_EQ(prefs->get_int("ReviewSended", 0), 0);
  r->sendReview();  // no star: the hint, nothing reported
  EXPECT_TRUE(r->NoStarSelect->active_self());
  EXPECT_TRUE(analytics.named("rate_us").empty());
  // Three stars are reported, but no store link is opened.
  r->SetStars(3);
  r->sendReview();
  ASSERT_EQ(analytics.named("rate_us").size(), 1u);
  // Compares the whole text, so the names, the order and the number type of the parameters are all
  // fixed.
  EXPECT_EQ(analytics.named("rate_us")[0].params.dump(), R"({"show_reason":"round_3","rate_result":3})");
  EXPECT_TRUE(eng::recorded_links().empty());
  r->id_trains = {1, 1};
  r->ReviewTrain(1);
  EXPECT_EQ(prefs->get_int("ReviewSended", 0), 2);
  // Five stars open the store page and raise the mark to 3, the state in which both ways of asking
  // stay silent.
  r->SetStars(5);
  r->sendReview();
  EXPECT_EQ(eng::recorded_links().back(), rh::Garage_settings::get().review.StoreURL);
  EXPECT_EQ(prefs->get_int("ReviewSended", 0), 3);
  r->ReviewTrain(1);
  // The round count is still 3, which would open the window, so it is the mark that holds it back.
  r->ShowReviewWindow();
  EXPECT_FALSE(r->isShown());
}

// The device language picks a group when no language is saved. The second part checks that a text
// follows the language event.
TEST_F(GarageTest, LanguageGroupsOnlyOnTheFirstStart) {
  open_garage();
  auto* host = world->create_object("Lang");
  auto* g = host->add_component<rh::LanguageGroup>();
  // Belarusian stands in both groups on purpose, so the result depends on their order.
  g->Groups = {{"Russian", "ru", {"Belarusian"}}, {"English", "en", {"Belarusian", "Russian"}}};
  eng::device::Overrides o;
  o.system_language = "Belarusian";
  eng::device::set_overrides(o);
  // Without a saved language the next choose() acts as on a first start.
  prefs->erase("language");
  EXPECT_TRUE(g->choose());  // the first group wins
  EXPECT_EQ(loc.current_language_code(), "ru");
  loc.set_language_code("en", true);  // the player's choice is remembered...
  EXPECT_FALSE(g->choose());           // ...and never overridden
  EXPECT_EQ(loc.current_language_code(), "en");
  prefs->erase("language");
  // Korean is in no group: choose() reports false and leaves the language as it was.
  o.system_language = "Korean";
  eng::device::set_overrides(o);
  EXPECT_FALSE(g->choose());
  EXPECT_EQ(loc.current_language_code(), "en");

  auto* t = world->create_object("Sized")->add_component<eng::Text>();
  t->best_fit = true;
  auto* resize = t->game_object().add_component<rh::TextResizeWithLanguage>();
  // There is a preset for ru alone, so in English the text keeps its automatic fitting. The ru
  // preset turns fitting off, since a fixed size of 44 would otherwise have no effect.
  resize->m_TextPresets = {{"ru", 44}};
  resize->m_Message = t;
  resize->SetMessageText();
  EXPECT_TRUE(t->best_fit);
  loc.set_language_code("ru", false);  // the language event resizes it
  EXPECT_FALSE(t->best_fit);
  EXPECT_EQ(t->font_size, 44);
}

// While offline the gate keeps two actions, one for the connection and one for closing. The test
// counts both, so a missed or doubled call shows in the sums.
TEST_F(GarageTest, OnlineGateRetriesInRealTimeAndCloseKeepsWhatACallbackSet) {
  open_garage();
  auto* gate = find<rh::NoInternetWindow>();
  eng::device::Overrides o;
  o.reachability = eng::device::Reachability::not_reachable;
  eng::device::set_overrides(o);
  world->time().time_scale = 0;  // the retries run in real time
  int action = 0, closed = 0;
  gate->Execute_if_InternetAvaible([&] { ++action; }, [&] { ++closed; });
  EXPECT_TRUE(gate->window->active_self());
  // The line comes back after 2.5 s, but the next retry decides. At 2.9 s nothing has happened and
  // by 3.1 s the action has run, so the retry falls at about 3 s.
  run(2.5);
  o.reachability = eng::device::Reachability::via_carrier;
  eng::device::set_overrides(o);
  run(0.4);
  EXPECT_EQ(action, 0);
  run(0.2);
  EXPECT_EQ(action, 1);
  // A successful retry also closes the window, so the close action runs along with the main one.
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(gate->window->active_self());

  // Closed by the player: only the close action.
  o.reachability = eng::device::Reachability::not_reachable;
  eng::device::set_overrides(o);
  gate->Execute_if_InternetAvaible([&] { ++action; }, [&] { ++closed; });
  // The action stays at 1: closing by hand gives up the request.
  gate->Close();
  EXPECT_EQ(action, 1);
  EXPECT_EQ(closed, 2);
  // A close action that asks again keeps its new actions.
  gate->Execute_if_InternetAvaible([&] { ++action; }, [&] {
    ++closed;
    gate->Execute_if_InternetAvaible([&] { action += 10; }, [&] { closed += 10; });
  });
  // Close() has to let go of the old actions before it calls the close action. If it cleared them
  // afterwards, it would wipe the new request made inside the call.
  gate->Close();
  // 2 becomes 3 and not 13, so the new close action is kept and has not run.
  EXPECT_EQ(closed, 3);
  EXPECT_TRUE(gate->window->active_self());
  EXPECT_TRUE(bool(gate->onInternet));
  // Online: the action at once, no close action.
  o.reachability = eng::device::Reachability::via_local_area;
  eng::device::set_overrides(o);
  // The new request replaces the waiting one: 1 + 100 gives 101, while the old + 10 is dropped.
  gate->Execute_if_InternetAvaible([&] { action += 100; }, [&] { closed += 100; });
  EXPECT_EQ(action, 101);
}

// The player record is put right on loading, so each wrong value is saved, the game restarted and
// the result read after the garage opens.
TEST_F(GarageTest, BoostersCalendarDaysAndDeveloperRegions) {
  // A new game: the never-set mark becomes 2 once.
  open_garage();
  EXPECT_EQ(player().SandBusterCount, 2);
  EXPECT_EQ(player().EngineBusterCount, 2);
  // A saved game with a broken streak, a negative count and a day beyond the calendar.
  player().CurrentDay = 0;
  player().WaterBusterCount = -5;
  dm().SaveJson(false);
  restart();
  open_garage();
  // A negative count becomes 0 and not 2, because the starting gift belongs to the never-set mark
  // alone.
  EXPECT_EQ(player().WaterBusterCount, 0);
  player().CurrentDay = 40;
  dm().SaveJson(false);
  restart();
  // Cleared so that the message about day 40 must come from this load.
  log.clear();
  open_garage();
  EXPECT_LE(player().CurrentDay, 7);
  EXPECT_TRUE(log.contains("день 40 исправлен"));
  // The developer riches skip regions that do not exist.
  dm().Regions.resize(2);
  // With two regions left, the button still asks for the later ones. Each missing one must be
  // logged and passed over, not used as an index.
  find<rh::Settings>()->DebugButton();
  EXPECT_TRUE(dm().Regions[0].isActive);
  EXPECT_TRUE(log.contains("региона 3 нет"));
}

// Together with the next test this covers both kinds of build; each skips itself in the build it
// is not meant for.
TEST_F(GarageTest, DefaultBuildHasNoDeveloperButtons) {
  open_garage();
  if (eng::developer_build()) GTEST_SKIP() << "developer build";
  // The objects must be absent and not just hidden, so they are looked up by name in the whole
  // world.
  for (const char* name : {"DebugButton", "showMaxDebugger", "DublAds", "openAllinEditor", "DeleteAll", "FPSText",
                           "Dev_ToggleVsync", "Cheat_1", "CanvasDisabler"})
    EXPECT_EQ(world->find(name), nullptr) << name;
}

TEST_F(GarageTest, DeveloperTapCodeGivesTheTestMoney) {
  open_garage();
  if (!eng::developer_build()) GTEST_SKIP() << "player build";
  EXPECT_NE(world->find("FPSText"), nullptr);
  auto* code = find<rh::CheatCode>();
  ASSERT_NE(code, nullptr);
  const float silver = float(player().safeSilver);
  // The three corners in this order make up the code. The sum below is paid once for the whole
  // code, not for each tap.
  for (const char* corner : {"Cheat_1", "Cheat_2", "Cheat_3"}) code->EnterNumCode(world->find(corner));
  EXPECT_FLOAT_EQ(float(player().safeSilver), silver + 50000);
}

}  // namespace
}  // namespace garage_test
