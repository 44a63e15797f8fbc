#pragma once
// One logger for the whole game. The game's fixed log lines ("Error Saving Weather", ...) are
// behaviour, so tests install a CaptureSink and read them back.
#include <fmt/format.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

enum class Level { Info, Warning, Error };

struct Line {
  Level level;
  std::string text;
};

class Sink {
 public:
  virtual ~Sink() = default;
  virtual void Write(const Line& line) = 0;
};

// Writes one line to every installed sink (stderr when none is installed). Thread-safe.
void Write(Level level, std::string_view text);

// Lines below this level are dropped by the default stderr sink (capture sinks see everything).
void SetStderrLevel(Level level);

template <class... A>
void Info(fmt::format_string<A...> f, A&&... a) { Write(Level::Info, fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void Warning(fmt::format_string<A...> f, A&&... a) { Write(Level::Warning, fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void Error(fmt::format_string<A...> f, A&&... a) { Write(Level::Error, fmt::format(f, std::forward<A>(a)...)); }

// Collects every line written while it lives (and, unless `echo` is set, keeps them off stderr).
class CaptureSink final : public Sink {
 public:
  explicit CaptureSink(bool echo = false);
  ~CaptureSink() override;
  CaptureSink(const CaptureSink&) = delete;
  CaptureSink& operator=(const CaptureSink&) = delete;

  void Write(const Line& line) override;
  std::vector<Line> Lines() const;
  // True when some line contains `text`.
  bool Contains(std::string_view text) const;
  // Number of lines that contain `text`.
  int Count(std::string_view text) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  bool echo_;
};

}  // namespace engine::log
