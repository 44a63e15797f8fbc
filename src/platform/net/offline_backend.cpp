/*
 * Plays the room server inside the process: requests change the connection and room flags and
 * queue events, which Poll hands over in the order they were queued. Answers therefore arrive with
 * the next Poll, not from inside the request. Connect has to come before a room request.
 */
#include "platform/net/offline_backend.h"

#include "platform/core/byte_reader.h"
#include "platform/net/wire.h"

namespace engine {

void OfflineBackend::Connect(std::string_view, std::string_view player_name) {
  player_name_ = std::string(player_name);
  connected_ = true;
  pending_.push_back(backend_event::Connected{});
}

void OfflineBackend::Disconnect() {
  connected_ = false;
  in_room_ = false;
  // Events not yet polled are dropped, so nothing from the old session reaches the next one.
  pending_.clear();
}

void OfflineBackend::OpenRoom(std::string_view name) {
  if (!connected_ || in_room_) {
    pending_.push_back(backend_event::JoinFailed{JoinFailCode::InvalidRequest, "not ready to join a room"});
    return;
  }
  in_room_ = true;
  backend_event::Joined joined;
  joined.room = std::string(name);
  joined.local_actor = kLocalActor;
  joined.master = kLocalActor;
  joined.players.push_back(Player{kLocalActor, player_name_});
  pending_.push_back(std::move(joined));
}

void OfflineBackend::CreateRoom(std::string_view name, const RoomOptions&) { OpenRoom(name); }
void OfflineBackend::JoinRoom(std::string_view name) { OpenRoom(name); }
void OfflineBackend::JoinOrCreateRoom(std::string_view name, const RoomOptions&, std::string_view) { OpenRoom(name); }

void OfflineBackend::LeaveRoom() {
  if (!in_room_) return;
  // Packets queued before this stay in the queue and are delivered ahead of LeftRoom.
  in_room_ = false;
  pending_.push_back(backend_event::LeftRoom{});
}

void OfflineBackend::Send(std::vector<std::uint8_t> packet) {
  if (!in_room_) return;
  ByteReader in(packet);
  auto header = ReadClientPacketHeader(in, nullptr);
  if (!header) return;
  const bool to_self = header->route == Route::All || header->route == Route::Master ||
                       (header->route == Route::Player && header->actor == kLocalActor);
  if (!to_self) return;
  // Reading the header left the reader at the start of the body, so just the body is wrapped
  // again, with actor 1 as its sender.
  pending_.push_back(backend_event::Packet{EncodeServerPacket(kLocalActor, in.Data().subspan(in.Position()))});
}

void OfflineBackend::Poll(double dt, std::vector<BackendEvent>& out) {
  // A zero, negative or NaN step leaves the clock where it is, so time does not run backwards.
  if (dt > 0) time_ += dt;
  while (!pending_.empty()) {
    out.push_back(std::move(pending_.front()));
    pending_.pop_front();
  }
}

}  // namespace engine
