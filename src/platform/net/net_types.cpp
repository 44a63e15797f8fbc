/*
 * Turns the enums of the room service into fixed text, one overload per enum. The views point at
 * string literals, so they stay valid for the whole run and need no copy.
 */
#include "platform/net/net_types.h"

namespace engine {

std::string_view Name(Target t) {
  switch (t) {
    case Target::Others: return "Others";
    case Target::All: return "All";
    case Target::Master: return "Master";
    case Target::Player: return "Player";
  }
  // Reached only by a number cast to Target that matches no enumerator, such as 7.
  return "?";
}

std::string_view Name(ClientState s) {
  switch (s) {
    case ClientState::Disconnected: return "Disconnected";
    case ClientState::Connecting: return "Connecting";
    case ClientState::Connected: return "Connected";
    case ClientState::Joining: return "Joining";
    case ClientState::InRoom: return "InRoom";
    case ClientState::Leaving: return "Leaving";
  }
  return "?";
}

std::string_view Name(ConnectFailCause c) {
  switch (c) {
    case ConnectFailCause::ServerUnreachable: return "ServerUnreachable";
    case ConnectFailCause::VersionRejected: return "VersionRejected";
    case ConnectFailCause::ServerFull: return "ServerFull";
  }
  return "?";
}

std::string_view Name(DisconnectCause c) {
  switch (c) {
    case DisconnectCause::Timeout: return "Timeout";
    case DisconnectCause::ServerClosed: return "ServerClosed";
  }
  return "?";
}

// These codes start at 1, unlike the enums above, so a zero value gives "?" and not the first
// name.
std::string_view Name(JoinFailCode c) {
  switch (c) {
    case JoinFailCode::RoomNotFound: return "RoomNotFound";
    case JoinFailCode::RoomFull: return "RoomFull";
    case JoinFailCode::RoomExists: return "RoomExists";
    case JoinFailCode::InvalidRequest: return "InvalidRequest";
  }
  return "?";
}

}  // namespace engine
