// Connection and room flow over the in-process hub: events, each exactly once.
#include <gtest/gtest.h>

#include "net_fixture.h"
#include "platform/core/log.h"

namespace engine::testing {
namespace {

using Events = std::vector<std::string>;

// The players join in turn, so each one is told by event only of those who came after it. Those
// already there are found in Players(), which is the same list on all four.
TEST(Room, FourInstancesJoinARoomByName) {
  HubFixture f;
  f.Room(4, "K3ZQ");
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    Peer& p = f[i];
    EXPECT_TRUE(p->InRoom());
    EXPECT_EQ(p->RoomName(), "K3ZQ");
    EXPECT_EQ(p->LocalActor(), i + 1);
    EXPECT_EQ(p->MasterActor(), 1);
    EXPECT_EQ(p->IsMasterClient(), i == 0);
    EXPECT_EQ(p->Players(), (std::vector<Player>{{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}}));
    EXPECT_EQ(p->OtherPlayers().size(), 3u);
    // With the fixture's default latency of zero the client's clock matches the hub's exactly, so
    // no tolerance is needed.
    EXPECT_EQ(p->Time(), f.hub.Time());
  }
  EXPECT_EQ(f[0].events.events,
            (Events{"connected", "joined", "player entered 2 B", "player entered 3 C", "player entered 4 D"}));
  EXPECT_EQ(f[2].events.events, (Events{"connected", "joined", "player entered 4 D"}));
  EXPECT_EQ(f[3].events.events, (Events{"connected", "joined"}));
  EXPECT_EQ(f.hub.PlayerCount(kVersion, "K3ZQ"), 4);
}

// One client makes all three requests in turn, so each failure must bring it back to Connected
// before the next can be made.
TEST(Room, JoinFailuresCarryCodeAndMessage) {
  HubFixture f;
  f.Room(4, "FULL");
  struct Case {
    std::string name;
    std::function<void(NetworkClient&)> request;
    std::string event;
  };
  const std::vector<Case> cases = {
      {"fifth player", [](NetworkClient& c) { c.JoinOrCreateRoom("FULL"); }, "join failed RoomFull"},
      {"no such room", [](NetworkClient& c) { c.JoinRoom("NOPE"); }, "join failed RoomNotFound"},
      {"name taken", [](NetworkClient& c) { c.CreateRoom("FULL"); }, "join failed RoomExists"},
  };
  Peer& e = f.Add("E");
  e->ConnectUsingSettings(kVersion);
  f.Step();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e.events.events.clear();
    c.request(*e.client);
    // The state changes within the request itself, before any frame has run.
    EXPECT_EQ(e->State(), ClientState::Joining);
    // More frames than the answer needs, so that a failure reported twice would be seen.
    f.Step(3);
    ASSERT_EQ(e.events.events.size(), 1u);
    // Compared as a prefix, because the message text follows the code on the same line.
    EXPECT_EQ(e.events.events[0].rfind(c.event, 0), 0u) << e.events.events[0];
    EXPECT_EQ(e->State(), ClientState::Connected);
  }
  // Another game version sees other rooms: its "FULL" is a new, empty one.
  Peer& other = f.Add("Old");
  other->ConnectUsingSettings("test-0");
  f.Step();
  // JoinRoom does not create a room, and the hub finds none of this name under "test-0", so the
  // answer is RoomNotFound where "test-1" would give RoomFull.
  other->JoinRoom("FULL");
  f.Step();
  EXPECT_EQ(other.events.Count("join failed RoomNotFound"), 1);
}

// A refused request returns false at once and raises no event: the list at the end holds only what
// the two accepted requests caused.
TEST(Room, RequestsOutOfTurnAreRefused) {
  log::CaptureSink logs;
  HubFixture f;
  Peer& a = f.Add("A");
  EXPECT_FALSE(a->CreateRoom("X"));  // not connected
  EXPECT_FALSE(a->LeaveRoom());
  a->ConnectUsingSettings(kVersion);
  EXPECT_FALSE(a->ConnectUsingSettings(kVersion));  // already connecting
  f.Step();
  EXPECT_TRUE(a->CreateRoom("X"));
  EXPECT_FALSE(a->JoinRoom("Y"));  // already joining
  f.Step();
  EXPECT_TRUE(a->InRoom());
  EXPECT_EQ(a.events.events, (Events{"connected", "joined"}));
  // Four requests are refused above; at least three of them must log this line.
  EXPECT_GE(logs.Count("Network: cannot"), 3);
}

TEST(Room, FailedConnectionIsReportedOnce) {
  HubFixture f;
  f.hub.SetAcceptingConnections(false);
  Peer& a = f.Add("A");
  a->ConnectUsingSettings(kVersion);
  // Runs on past the failure to show that the client neither reports it again nor retries by
  // itself.
  f.Step(5);
  EXPECT_EQ(a.events.events, (Events{"connect failed ServerUnreachable"}));
  EXPECT_EQ(a->State(), ClientState::Disconnected);
}

TEST(Room, MasterLeavingSwitchesTheMasterOnceOnEveryOther) {
  HubFixture f;
  f.Room(4);
  for (int i = 0; i < 4; ++i) f[i].events.events.clear();
  f[0]->LeaveRoom();
  f.Step(3);
  EXPECT_EQ(f[0].events.events, (Events{"left room"}));
  EXPECT_EQ(f[0]->State(), ClientState::Connected);
  for (int i = 1; i < 4; ++i) {
    SCOPED_TRACE(i);
    // The order is part of the check: the new master is announced before the old one's departure,
    // so a listener handling the departure already has a master in the room.
    EXPECT_EQ(f[i].events.events, (Events{"master switched 2", "player left 1 A"}));
    EXPECT_EQ(f[i]->MasterActor(), 2);
    EXPECT_EQ(f[i]->Players().size(), 3u);
  }
  EXPECT_TRUE(f[1]->IsMasterClient());
  // Another player leaving switches nothing.
  f[3].events.events.clear();
  // Disconnecting from inside a room counts as leaving it, so the others hear of it within these
  // few frames, with no time to live to wait out.
  f[3]->Disconnect();
  f.Step(3);
  EXPECT_EQ(f[3].events.events, (Events{"left room"}));  // no connection lost for a disconnect
  EXPECT_EQ(f[1].events.Count("master switched"), 1);
  EXPECT_EQ(f[1].events.Count("player left 4 D"), 1);
}

TEST(Room, DroppedConnectionWaitsOutThePlayerTimeToLive) {
  HubFixture f;
  f.Room(3);
  for (int i = 0; i < 3; ++i) f[i].events.events.clear();
  // Cut at the hub and not through the client, so the client learns of it as a timeout.
  f.hub.DropConnection(f[0].hub_id);  // the master
  f.Step();
  EXPECT_EQ(f[0].events.events, (Events{"connection lost Timeout"}));
  EXPECT_EQ(f[0]->State(), ClientState::Disconnected);
  // The master's role moves at once; the player counts as gone only after 15 s.
  EXPECT_EQ(f[1].events.events, (Events{"master switched 2"}));
  // 700 frames of 0.02 s are 14 s; with the Step above that makes 14.02 s since the drop, still
  // short of 15.
  f.Step(50 * 14);
  EXPECT_EQ(f[1].events.Count("player left"), 0);
  // Another 2 s bring the total to 16.02 s, past the limit, and the departure is then reported
  // once.
  f.Step(50 * 2);
  EXPECT_EQ(f[1].events.events, (Events{"master switched 2", "player left 1 A"}));
  EXPECT_EQ(f[2].events.events, (Events{"master switched 2", "player left 1 A"}));
  // A dropped client can connect again later.
  f[0]->ConnectUsingSettings(kVersion);
  f.Step();
  // The list was cleared before the drop, so this counts only the new connection; "connection
  // lost" does not begin with "connected".
  EXPECT_EQ(f[0].events.Count("connected"), 1);
}

// Both players leave by request, so nobody's time to live holds the room open, unlike after a
// dropped connection.
TEST(Room, EmptyRoomClosesAtOnce) {
  HubFixture f;
  f.Room(2, "GONE");
  f[0]->LeaveRoom();
  f[1]->LeaveRoom();
  f.Step();
  EXPECT_EQ(f.hub.RoomCount(), 0);
  f[0]->JoinRoom("GONE");
  f.Step();
  EXPECT_EQ(f[0].events.Count("join failed RoomNotFound"), 1);
}

TEST(Room, LatencyDelaysEverythingInOrder) {
  HubFixture f(0.1);
  Peer& a = f.Add("A");
  a->ConnectUsingSettings(kVersion);
  f.Step(4);  // 0.08 s
  EXPECT_EQ(a->State(), ClientState::Connecting);
  // The fifth frame brings the hub to 0.1 s, when the delay has run out. Connecting costs one such
  // delay and not two.
  f.Step(1);
  EXPECT_EQ(a->State(), ClientState::Connected);
}

// A client built without a backend can do nothing online, but offline mode gives it a room of its
// own in which it is actor 1 and the master. State changes at once, while events wait for the next
// Service.
TEST(Offline, ConnectsAtOnceAndRunsALocalRoom) {
  RecordingSink sink;
  RecordingListener events;
  NetworkClient c;  // no online backend at all
  c.SetSink(&sink);
  c.AddListener(&events);
  c.SetPlayerName("Solo");
  EXPECT_FALSE(c.ConnectUsingSettings(kVersion));
  c.SetOfflineMode(true);
  EXPECT_TRUE(c.IsConnected());
  EXPECT_TRUE(events.events.empty());  // delivered between frames
  c.Service(0.02);
  EXPECT_EQ(events.events, (Events{"connected"}));
  ASSERT_TRUE(c.CreateRoom("Offline"));
  EXPECT_TRUE(c.InRoom());
  EXPECT_EQ(c.RoomName(), "Offline");
  EXPECT_EQ(c.LocalActor(), 1);
  EXPECT_TRUE(c.IsMasterClient());
  EXPECT_EQ(c.Players(), (std::vector<Player>{{1, "Solo"}}));
  c.Service(0.02);
  // A second frame, to show that "joined" is not raised again.
  c.Service(0.02);
  EXPECT_EQ(events.events, (Events{"connected", "joined"}));
  // Three Service calls of 0.02 s so far; the sum is of rounded values, hence the tolerance.
  EXPECT_NEAR(c.Time(), 0.06, 1e-9);

  // To the master runs here at once; to the others goes nowhere; to all runs here once.
  c.RegisterSceneView(3);
  EXPECT_TRUE(c.SendCall(Target::Master, 3, "ClientPurchaseFuelFertSeed", {NetValue(12.5f)}));
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_EQ(sink.calls[0].sender, 1);
  EXPECT_EQ(std::get<float>(sink.calls[0].call.args[0]), 12.5f);
  // Succeeds although nobody else is there to receive it.
  EXPECT_TRUE(c.SendCall(Target::Others, 3, "SyncWoodsTree", {NetValue(1), NetValue(4)}));
  EXPECT_TRUE(c.SendCall(Target::All, 3, "Hello", {}));
  EXPECT_TRUE(c.SendCall(Target::Player, 3, "Me", {}, 1));
  c.Service(0.02);
  // Master, All and Player 1 each ran once here and Others added nothing. Counting after a Service
  // also shows that the call to all does not come back a second time.
  ASSERT_EQ(sink.calls.size(), 3u);
  EXPECT_EQ(sink.calls[1].call.name, "Hello");
  EXPECT_EQ(sink.calls[2].call.name, "Me");

  // Spawning, ownership and destroying work alone too.
  auto spawn = c.Spawn("HVXA_Round_Bale_Hay", {1, 2, 3}, Quaternion::Identity(), 1, false);
  ASSERT_TRUE(spawn);
  EXPECT_EQ(spawn->views, (std::vector<ViewId>{FirstViewIdOf(1)}));
  EXPECT_TRUE(c.IsMine(spawn->views[0]));
  // Nobody has taken view 3 yet, so it falls to the master, who is this player.
  EXPECT_TRUE(c.IsMine(3));
  // The master acted for the scene view already: taking it changes who owns it, not who acts.
  EXPECT_TRUE(c.TransferOwnership(3, 1));
  c.Service(0.02);
  EXPECT_EQ(c.Views().Find(3)->owner, 1);
  EXPECT_TRUE(sink.owner_changes.empty());
  EXPECT_TRUE(c.Destroy(spawn->views[0]));
  // The view is gone as soon as Destroy returns, with no Service in between.
  EXPECT_FALSE(c.Views().Find(spawn->views[0]));

  // Switching offline mode off leaves the room quietly.
  c.SetOfflineMode(false);
  c.Service(0.02);
  EXPECT_EQ(events.events, (Events{"connected", "joined", "left room"}));
  EXPECT_EQ(c.State(), ClientState::Disconnected);
  c.RemoveListener(&events);
}

TEST(Offline, SwitchingFromAnOnlineSessionRaisesNoConnectionLoss) {
  HubFixture f;
  f.Room(2);
  f[1].events.events.clear();
  f[1]->SetOfflineMode(true);
  f.Step();
  // The room is left before the offline connection is announced, both within one frame.
  EXPECT_EQ(f[1].events.events, (Events{"left room", "connected"}));
  f[1]->CreateRoom("Offline");
  f.Step();
  EXPECT_EQ(f[1].events.Count("joined"), 1);
  // To the other player the switch is an ordinary departure, seen within two frames and not after
  // the 15 s of a dropped connection.
  EXPECT_EQ(f[0].events.Count("player left 2 B"), 1);
}

}  // namespace
}  // namespace engine::testing
