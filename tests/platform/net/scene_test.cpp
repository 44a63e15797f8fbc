// The network layer inside real engines: views, remote-call dispatch to component handlers,
// network spawning and destroying, and observed transforms, over the in-process hub.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "scene_fixture.h"

namespace engine::testing {
namespace {

// Four players for each test: game[0] to game[3] are A to D with actor numbers 1 to 4, and A is
// the master. All instances share the process, so `logs` collects the lines of all four, and a
// count of 3 usually means one line from each receiver.
class NetScene : public ::testing::Test {
 protected:
  void SetUp() override { game.Room(4); }
  Game game;
  log::CaptureSink logs;
};

// B sends the same call once for each kind of target, and each instance's record shows whether it
// arrived.
TEST_F(NetScene, ACallReachesExactlyItsTargetsWithTheSenderAndEveryArgumentKind) {
  struct Case {
    Target target;
    ActorNumber to;
    std::vector<bool> reached;  // A, B, C, D
  };
  // B is the sender, so Others leaves out the second entry while All keeps it. Master reaches only
  // A, and Player with actor 4 reaches only D.
  const std::vector<Case> cases = {
      {Target::Others, kNoActor, {true, false, true, true}}, {Target::All, kNoActor, {true, true, true, true}},
      {Target::Master, kNoActor, {true, false, false, false}}, {Target::Player, 4, {false, false, false, true}}};
  const NetArgs everything = {NetValue(7), NetValue(0.5f), NetValue(true), NetValue(std::uint8_t{9}),
                              NetValue(Vector2{1, 2}), NetValue(Vector3{3, 4, 5}), NetValue(Quaternion::Euler(0, 90, 0)),
                              NetValue(std::string("hi")), NetValue(std::vector<int>{1, -1}),
                              NetValue(std::vector<bool>{true, false}), NetValue(std::vector<std::uint8_t>{4, 5}),
                              NetValue(std::vector<Vector2>{{6, 7}})};
  for (const Case& c : cases) {
    SCOPED_TRACE(Name(c.target));
    // Records pile up from case to case, and the size check below expects exactly one call or
    // none.
    for (auto& in : game.instances) in->mc().got.clear();
    ASSERT_TRUE(game[1].mc_view().Rpc("Everything", c.target, everything, c.to));
    game.Step();
    for (int i = 0; i < 4; ++i) {
      const auto& got = game[i].mc().got;
      ASSERT_EQ(got.size(), c.reached[i] ? 1u : 0u) << "instance " << i;
      if (!c.reached[i]) continue;
      EXPECT_EQ(got[0].sender, 2);
      EXPECT_EQ(got[0].sender_name, "B");
      // Both argument lists go into the same made-up call, so the encoded bytes can differ only
      // through the arguments.
      EXPECT_EQ(EncodeMessage(Message{CallMessage{1, "x", got[0].args}}),
                EncodeMessage(Message{CallMessage{1, "x", everything}}));
    }
  }
  EXPECT_FALSE(logs.Contains("dropped"));
}

TEST_F(NetScene, UnknownCallsAndWrongArgumentsAreDroppedWithOneLogLine) {
  NetworkView& view = game[2].mc_view();
  view.Call("NoSuchCall", Target::Others, 1);
  view.Call("Ping", Target::Others, 1.5f);     // wrong kind
  view.Call("Ping", Target::Others, 1, 2);     // wrong count
  view.Call("Ping", Target::Others, "three");  // wrong kind
  game.Step();
  // C sent the calls, so the receivers are A, B and D. No handler may have run with converted or
  // missing arguments.
  for (int i : {0, 1, 3}) EXPECT_TRUE(game[i].mc().got.empty());
  EXPECT_EQ(logs.Count("dropped call 'NoSuchCall' from player 3: nothing on 'MultiplayerController'"), 3);
  EXPECT_EQ(logs.Count("dropped call 'Ping' from player 3: it takes (int), got (float)"), 3);
  EXPECT_EQ(logs.Count("dropped call 'Ping' from player 3: it takes (int), got (int, int)"), 3);
  EXPECT_EQ(logs.Count("dropped call 'Ping' from player 3: it takes (int), got (string)"), 3);
  // The right call still goes through.
  view.Call("Ping", Target::Others, 3);
  game.Step();
  EXPECT_EQ(game[0].mc().got.size(), 1u);
}

TEST_F(NetScene, ACallForAViewThatIsGoneIsDropped) {
  SceneObject* bale = game[0].net->Instantiate("HVXA_Round_Bale_Hay", {}, Quaternion::Identity());
  game.Step();
  NetworkView* view = bale->GetComponent<NetworkView>();
  // Kept by value, because the id is still needed after the view itself has been destroyed.
  const ViewId id = view->view_id();
  // D destroys its copy behind the layer's back; B's call finds nothing there.
  game[3].engine.scene().DestroyImmediate(game[3].One("Bale"));
  // Others means A, C and D here. D has lost its copy and logs one line, while A's copy records
  // the call.
  game[1].net->FindView(id)->Call("Ping", Target::Others, 1);
  game.Step();
  EXPECT_EQ(logs.Count("dropped call 'Ping' from player 2: view " + std::to_string(id) + " no longer exists"), 1);
  EXPECT_EQ(bale->GetComponent<Receiver>()->got.size(), 1u);

  // A handler that destroys its own object: later calls for it are dropped, not crashed on.
  game[1].net->FindView(id)->Call("SelfDestruct", Target::Others);
  game.Step();
  EXPECT_EQ(game[2].All("Bale").size(), 0u);
  EXPECT_FALSE(game[0].net->FindView(id));
}

// Checks ownership from every instance's own side, since IsMine compares with the local player and
// must be true on one of them at a time.
TEST_F(NetScene, OwnershipMovesAndIsMineFollowsOnEveryInstance) {
  auto mine = [&] {
    std::vector<bool> m;
    for (auto& in : game.instances) m.push_back(in->mc_view().IsMine());
    return m;
  };
  EXPECT_TRUE(game[0].mc_view().IsSceneView());
  // Nobody has taken the scene view yet, so it counts as the master's, which is A.
  EXPECT_EQ(mine(), (std::vector<bool>{true, false, false, false}));
  ASSERT_TRUE(game[2].mc_view().TransferToLocalPlayer());
  EXPECT_FALSE(game[2].mc_view().IsMine());  // not before the room has said yes
  game.Step();
  EXPECT_EQ(mine(), (std::vector<bool>{false, false, true, false}));
  for (auto& in : game.instances) EXPECT_EQ(in->mc_view().Owner(), 3);

  SceneObject* tractor = game[1].net->Instantiate("Vehicles/Tractor", {}, Quaternion::Identity());
  game.Step();
  // The loader is the tractor's first child and has its own view, so its ownership can move while
  // the tractor's root view is left alone.
  NetworkView& loader = *tractor->transform().children().at(0)->object().GetComponent<NetworkView>();
  ASSERT_TRUE(loader.TransferToOwnerOf(game[1].mc_view()));
  game.Step();
  // The controller's view belongs to C by now, so the loader's owner becomes 3. Its creator stays
  // 2, because a transfer changes only the owner.
  for (auto& in : game.instances) {
    EXPECT_EQ(in->net->FindView(loader.view_id())->Owner(), 3);
    EXPECT_EQ(in->net->FindView(loader.view_id())->CreatorActor(), 2);
  }
  ASSERT_TRUE(game[2].mc_view().TransferToMaster());
  game.Step();
  EXPECT_EQ(mine(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(NetScene, ASpawnIsSeenEverywhereWithItsCreatorAndByALateJoinerWithItsLatestPose) {
  SceneObject* bale = game[1].net->Instantiate("HVXA_Round_Bale_Hay", {10, 1, 10}, Quaternion::Identity());
  ASSERT_TRUE(bale);
  NetworkView* view = bale->GetComponent<NetworkView>();
  EXPECT_TRUE(view->IsMine());
  EXPECT_FALSE(view->IsSceneView());
  // Checked before any step: the spawner's own copy is built and notified within Instantiate.
  ASSERT_EQ(bale->GetComponent<CreationNotice>()->notices.size(), 1u);
  EXPECT_TRUE(bale->GetComponent<CreationNotice>()->notices[0].local);
  game.Step();
  for (int i : {0, 2, 3}) {
    SCOPED_TRACE(i);
    SceneObject* copy = game[i].One("Bale");
    ASSERT_TRUE(copy);
    const auto& n = copy->GetComponent<CreationNotice>()->notices;
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0].creator, 2);
    EXPECT_EQ(n[0].creator_name, "B");
    EXPECT_FALSE(n[0].local);
    EXPECT_EQ(copy->GetComponent<NetworkView>()->view_id(), view->view_id());
    EXPECT_FALSE(copy->GetComponent<NetworkView>()->IsMine());
    EXPECT_EQ(copy->transform().position(), (Vector3{10, 1, 10}));
  }
  // The owner moves it; then D leaves and E joins.
  bale->transform().SetPositionAndRotation({40, 2, 12}, Quaternion::Euler(0, 30, 0));
  // Ten frames are 0.2 s, longer than the 0.1 s send interval, so the new pose is sent before E
  // exists.
  game.Step(10);
  game[3].client().LeaveRoom();
  game.Step();
  Instance& e = game.Add("E");
  game.Join(e);
  SceneObject* late = e.One("Bale");
  ASSERT_TRUE(late);
  EXPECT_EQ(late->GetComponent<CreationNotice>()->notices.at(0).creator, 2);
  // With the flag the copy takes the received pose directly, so the exact comparison below holds
  // after one step instead of after a period of easing.
  late->GetComponent<NetworkView>()->teleport_only = true;
  game.Step();
  EXPECT_EQ(late->transform().position(), (Vector3{40, 2, 12}));
  EXPECT_TRUE(Quaternion::ApproxEqual(late->transform().rotation(), Quaternion::Euler(0, 30, 0)));
}

TEST_F(NetScene, SpawnsThatCannotBeBuiltAreRefused) {
  EXPECT_FALSE(game[0].net->Instantiate("NoView", {}, Quaternion::Identity()));
  EXPECT_TRUE(logs.Contains("the template has no NetworkView"));
  EXPECT_FALSE(game[0].net->Instantiate("NoSuchTemplate", {}, Quaternion::Identity()));
  // The one object left is the controller. The "NoView" template did create its object, so the
  // refusal must also have removed it.
  EXPECT_EQ(game[0].engine.scene().object_count(), 1u);
  // A template the receiver lacks: logged there, nothing built, the room goes on.
  game[0].engine.templates().Register("OnlyOnA", [](Scene& s) {
    SceneObject* o = s.CreateObject("OnlyOnA");
    o->AddComponent<NetworkView>();
    return o;
  });
  ASSERT_TRUE(game[0].net->Instantiate("OnlyOnA", {}, Quaternion::Identity()));
  game.Step();
  // A built its copy and spawned it; B, C and D each fail to build theirs and log one line.
  EXPECT_EQ(logs.Count("could not build 'OnlyOnA' spawned by player 1"), 3);
}

TEST_F(NetScene, OnlyTheOwnerOrTheMasterDestroys) {
  SceneObject* bale = game[1].net->Instantiate("HVXA_Round_Bale_Hay", {}, Quaternion::Identity());
  game.Step();
  // C is neither the bale's owner, which is B, nor the master, so the request fails on C's side.
  EXPECT_FALSE(game[2].net->Destroy(game[2].One("Bale")));
  // Counted before the next attempt, which is refused as well.
  EXPECT_EQ(logs.Count("refused destroy of view"), 1);
  EXPECT_FALSE(game[2].net->Destroy(game[2].One("MultiplayerController")));  // a scene view
  game.Step();
  for (auto& in : game.instances) EXPECT_EQ(in->All("Bale").size(), 1u);

  // The Ref turns false once the object is destroyed; the raw pointer cannot show that and must
  // not be used after Destroy.
  Ref<SceneObject> ref(bale);
  ASSERT_TRUE(game[1].net->Destroy(bale));
  game.Step();
  EXPECT_FALSE(ref);
  for (auto& in : game.instances) EXPECT_EQ(in->All("Bale").size(), 0u);

  // The master may destroy what another player owns.
  game[3].net->Instantiate("HVXA_Round_Bale_Hay", {}, Quaternion::Identity());
  game.Step();
  ASSERT_TRUE(game[0].net->Destroy(game[0].One("Bale")));
  game.Step();
  for (auto& in : game.instances) EXPECT_EQ(in->All("Bale").size(), 0u);
}

TEST_F(NetScene, ALeavingPlayersCapsuleGoesAndItsOtherObjectsPassToTheMaster) {
  // The last argument ties the capsule to its player's stay in the room. The bale is spawned
  // without it and so outlives B's departure.
  game[1].net->Instantiate("PlayerCapsule", {}, Quaternion::Identity(), true);
  game[1].net->Instantiate("HVXA_Round_Bale_Hay", {}, Quaternion::Identity());
  game.Step();
  EXPECT_EQ(game[0].All("Capsule").size(), 1u);
  game[1].client().Disconnect();
  game.Step();
  for (int i : {0, 2, 3}) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(game[i].All("Capsule").empty());
    SceneObject* bale = game[i].One("Bale");
    ASSERT_TRUE(bale);
    // The master is A with actor number 1. All remaining instances agree on that owner, but only A
    // sees the bale as its own.
    EXPECT_EQ(bale->GetComponent<NetworkView>()->Owner(), 1);
    EXPECT_EQ(bale->GetComponent<NetworkView>()->IsMine(), i == 0);
  }
  // B's own copies went with its room.
  EXPECT_TRUE(game[1].All("Bale").empty());
  EXPECT_TRUE(game[1].All("Capsule").empty());
}

TEST_F(NetScene, AFlaggedCopySnapsAndAnUnflaggedOneConverges) {
  SceneObject* a = game[0].net->Instantiate("HVXA_Round_Bale_Hay", {}, Quaternion::Identity());
  game.Step();
  SceneObject* smooth = game[1].One("Bale");
  SceneObject* snap = game[2].One("Bale");
  // The flag belongs to this copy alone. B's copy keeps the default, so one move of the owner
  // shows both behaviours.
  snap->GetComponent<NetworkView>()->teleport_only = true;

  const Vector3 goal{20, 0, 0};
  a->transform().SetPositionAndRotation(goal, Quaternion::Euler(0, 90, 0));
  game.Step(5);  // the state goes out at the next send tick, 0.1 s
  EXPECT_EQ(snap->transform().position(), goal);
  const float x = smooth->transform().position().x;
  // The wide bounds only show that the copy has left 0 and not jumped to 20; the exact position
  // depends on the smoothing.
  EXPECT_GT(x, 0.5f);
  EXPECT_LT(x, 19.0f);  // on its way, not there
  game.Step(100);
  const ObservedTransform& obs = *smooth->GetComponent<ObservedTransform>();
  // Smoothing may stop short of the goal by up to the dead band, so the component's own limits
  // serve as tolerances here.
  EXPECT_LE(Vector3::Distance(smooth->transform().position(), goal), obs.dead_band);
  EXPECT_LE(Quaternion::Angle(smooth->transform().rotation(), Quaternion::Euler(0, 90, 0)), obs.dead_band_degrees);
  // The owner itself is never moved by the sync.
  EXPECT_EQ(a->transform().position(), goal);
}

TEST_F(NetScene, AFlaggedBodySkipsSmallCorrections) {
  SceneObject* owner = game[0].net->Instantiate("Bodied", {}, Quaternion::Identity());
  game.Step();
  SceneObject* copy = game[1].One("Bodied");
  copy->GetComponent<NetworkView>()->teleport_only = true;
  auto* body = copy->GetComponent<FakeBody>();
  owner->transform().SetPosition({0.03f, 0, 0});
  // Six frames are 0.12 s, more than one send interval, so the untouched body is not just the
  // result of checking too early.
  game.Step(6);
  EXPECT_EQ(body->applied, 0);  // 3 cm: within the body dead band
  EXPECT_EQ(copy->transform().position(), Vector3::Zero());
  owner->transform().SetPosition({1, 0, 0});
  game.Step(6);
  EXPECT_GT(body->applied, 0);
  // One metre is beyond the dead band, and the flagged copy lands exactly on the target instead of
  // easing towards it.
  EXPECT_EQ(copy->transform().position(), (Vector3{1, 0, 0}));
  EXPECT_TRUE(copy->GetComponent<ObservedTransform>()->received().has_body);
  // This is the owner's FakeBody velocity, carried along with the pose; ApplyNetworkPose does not
  // store it on the copy's body.
  EXPECT_EQ(copy->GetComponent<ObservedTransform>()->received().velocity, (Vector3{2, 0, 0}));
}

TEST_F(NetScene, TheMasterLeavingIsOneSwitchOnEachRemainingInstance) {
  struct Counter : NetworkListener {
    int switches = 0;
    void OnMasterSwitched(const Player&) override { ++switches; }
  };
  // Sized once, so the addresses given to AddListener stay valid for the whole test.
  std::vector<Counter> counters(4);
  for (int i = 0; i < 4; ++i) game[i].client().AddListener(&counters[i]);
  game[0].client().LeaveRoom();
  game.Step(5);
  // A left the room before the switch and hears nothing of it. B becomes master and with that gets
  // the scene view.
  EXPECT_EQ(counters[0].switches, 0);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(counters[i].switches, 1);
  EXPECT_TRUE(game[1].mc_view().IsMine());
  // The counters are locals and die before the fixture's clients do, so they must be unregistered
  // here.
  for (int i = 0; i < 4; ++i) game[i].client().RemoveListener(&counters[i]);
}

// Uses no hub and no fixture: the instance has a null backend, and offline mode is switched on
// before a room is created.
TEST(NetSceneOffline, SinglePlayerRunsThroughTheSameLayer) {
  log::CaptureSink logs;
  Instance solo(nullptr, "Solo");
  solo.client().SetOfflineMode(true);
  solo.engine.Step(0.02f);
  solo.client().CreateRoom("Offline");
  SceneObject* bale = solo.net->Instantiate("HVXA_Round_Bale_Hay", {1, 0, 1}, Quaternion::Identity());
  ASSERT_TRUE(bale);
  EXPECT_TRUE(bale->GetComponent<NetworkView>()->IsMine());
  EXPECT_EQ(bale->GetComponent<CreationNotice>()->notices.size(), 1u);
  EXPECT_TRUE(solo.mc_view().IsMine());
  solo.mc_view().Call("Ping", Target::Master, 5);
  // The only player is also the master, so the handler has run by the time Call returns, without a
  // step.
  EXPECT_EQ(solo.mc().got.size(), 1u);  // at once
  // Others is empty in a room of one. The step gives a stray delivery time to show up, and the
  // count must stay at 1.
  solo.mc_view().Call("Ping", Target::Others, 6);
  solo.engine.Step(0.02f);
  EXPECT_EQ(solo.mc().got.size(), 1u);
  EXPECT_TRUE(solo.net->Destroy(bale));
  solo.engine.Step(0.02f);
  EXPECT_TRUE(solo.All("Bale").empty());
  EXPECT_FALSE(logs.Contains("dropped"));
}

}  // namespace
}  // namespace engine::testing
