/*
 * Sends each log line to the registered sinks and, unless a quiet sink is present, to stderr. The
 * sink list and stderr settings share one registry behind a mutex, and each capture sink guards
 * its own lines with a second one.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>

namespace engine::log {
namespace {

struct Registry {
  std::mutex mutex;
  std::vector<Sink*> sinks;
  Level stderr_level = Level::Info;
  bool echo = true;
};

Registry& GetRegistry() {
  // Built on first use, so logging also works from the constructors of other static objects.
  static Registry registry;
  return registry;
}

const char* LevelName(Level level) {
  switch (level) {
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
  }
  return "?";
}

}  // namespace

void Write(Level level, std::string_view text) {
  Registry& r = GetRegistry();
  std::lock_guard lock(r.mutex);
  Line line{level, std::string(text)};
  // Sinks run with the registry locked. A sink's Write must not log or create or destroy a
  // CaptureSink, as the mutex is not recursive.
  for (Sink* sink : r.sinks) sink->Write(line);
  if (r.echo && level >= r.stderr_level) {
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
  }
}

void SetStderrLevel(Level level) {
  Registry& r = GetRegistry();
  std::lock_guard lock(r.mutex);
  r.stderr_level = level;
}

CaptureSink::CaptureSink(bool echo) : echo_(echo) {
  Registry& r = GetRegistry();
  std::lock_guard lock(r.mutex);
  r.sinks.push_back(this);
  if (!echo_) r.echo = false;
}

// Taking the registry lock also waits for a Write in progress on another thread to finish with
// this sink.
CaptureSink::~CaptureSink() {
  Registry& r = GetRegistry();
  std::lock_guard lock(r.mutex);
  r.sinks.erase(std::remove(r.sinks.begin(), r.sinks.end(), this), r.sinks.end());
  if (!echo_) {
    // Echo returns only when no quiet sink remains: with two installed, destroying one leaves
    // stderr off.
    r.echo = std::none_of(r.sinks.begin(), r.sinks.end(),
                          [](Sink* s) { auto* c = dynamic_cast<CaptureSink*>(s); return c && !c->echo_; });
  }
}

void CaptureSink::Write(const Line& line) {
  std::lock_guard lock(mutex_);
  lines_.push_back(line);
}

std::vector<Line> CaptureSink::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool CaptureSink::Contains(std::string_view text) const { return Count(text) > 0; }

int CaptureSink::Count(std::string_view text) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [&](const Line& l) { return l.text.find(text) != std::string::npos; }));
}

void CaptureSink::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace engine::log
