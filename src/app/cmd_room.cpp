// `farm room`: the room server on the real transport, until SIGINT or SIGTERM (or --seconds).
#include <signal.h>

#include <chrono>
#include <iostream>
#include <string>

#include "app/commands.h"
#include "platform/net/enet_transport.h"

namespace app {
namespace {

struct RoomCommandOptions {
  engine::RoomHostOptions host;
  int port = 0;
  double seconds = 0;  // 0: until stopped
};

// Returns the exit code: 1 when the host cannot be opened, 0 after a stop signal or once --seconds
// have passed.
int RunRoom(const RoomCommandOptions& options) {
  // The stop signals are taken synchronously, between services, so nothing runs in a handler.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  // Blocking comes before the host opens. A signal that arrives from here on stays pending until
  // the loop looks for it; unblocked, its default action would end the process at once, without
  // the closing line.
  sigprocmask(SIG_BLOCK, &stop, nullptr);

  engine::RoomHostOptions host = options.host;
  // The range check on --port keeps the value within 0 to 65535, so the cast loses nothing.
  host.port = static_cast<std::uint16_t>(options.port);
  std::string error;
  auto server = engine::EnetRoomHost::Open(host, &error);
  if (!server) {
    std::cerr << "farm room: " << error << std::endl;
    return 1;
  }
  // Scripts and tests read the port from this line (useful with --port 0).
  std::cout << "farm room: listening on " << host.bind << ":" << server->Port() << std::endl;
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    // The signals and the time limit are looked at once per service, so a stop waits for the
    // running call to return.
    server->Service(5);
    sigset_t pending;
    sigpending(&pending);
    // sigpending only looks: the signal is not taken, and stays pending and blocked after the loop
    // ends.
    if (sigismember(&pending, SIGINT) || sigismember(&pending, SIGTERM)) break;
    if (options.seconds > 0 &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= options.seconds) {
      break;
    }
  }
  std::cout << "farm room: stopped with " << server->server().RoomCount() << " room(s) open" << std::endl;
  return 0;
}

const bool kRegistered = RegisterCommand([](CLI::App& root) {
  // The options write into this struct while parsing and the callback reads it later, after this
  // setup has returned, so the callback shares its ownership.
  auto options = std::make_shared<RoomCommandOptions>();
  CLI::App* room = root.add_subcommand("room", "Run the room server that players of `farm run --connect` join");
  room->add_option("--port", options->port, "UDP port to listen on; 0 takes a free one, printed at start")
      ->required()
      ->check(CLI::Range(0, 65535));
  room->add_option("--bind", options->host.bind, "Address to listen on")->capture_default_str();
  room->add_option("--timeout-ms", options->host.timeout_ms,
                   "A client silent this long has lost its connection (its player waits out its time to live)")
      ->check(CLI::Range(100, 600'000))
      ->capture_default_str();
  room->add_option("--max-connections", options->host.max_connections, "Connections at once")
      ->check(CLI::Range(1, 4095))
      ->capture_default_str();
  room->add_option("--seconds", options->seconds, "Stop after this many seconds (default: at SIGINT or SIGTERM)")
      ->check(CLI::Range(0.0, 1e9));
  room->callback([options] { SetExitCode(RunRoom(*options)); });
});

}  // namespace
}  // namespace app
