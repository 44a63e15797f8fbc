/*
 * Holds the screen settings as plain values that are checked before they are stored, so a refused
 * call leaves the previous ones in place. Nothing here drives a real screen; only the memory size
 * is asked of the system.
 */
#include "platform/display/display.h"

#include <unistd.h>

#include "platform/core/log.h"

namespace engine {

Display::Display(ScreenSize hardware) : hardware_(hardware), current_(hardware) {}

bool Display::QueryHardwareSize(ScreenSize& size, std::string& error) const {
  if (hardware_.width <= 0 || hardware_.height <= 0) {
    error = fmt::format("the front end reports no panel size ({} x {})", hardware_.width, hardware_.height);
    return false;
  }
  size = hardware_;
  return true;
}

bool Display::SetResolution(int width, int height, bool full_screen) {
  if (width <= 0 || height <= 0) {
    log::Error("Screen resolution {} x {} refused: both sides must be positive", width, height);
    return false;
  }
  current_ = {width, height};
  full_screen_ = full_screen;
  return true;
}

bool Display::SetQualityLevel(int level, bool apply_expensive_changes) {
  (void)apply_expensive_changes;
  if (level < 0 || level >= static_cast<int>(quality_names_.size())) {
    log::Error("Quality level {} refused: levels are 0 to {}", level, quality_names_.size() - 1);
    return false;
  }
  // Stays a valid index, because quality_name() and lod_bias() use it unchecked.
  quality_level_ = level;
  return true;
}

int Display::system_memory_mb() const {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long page_size = ::sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page_size <= 0) return 0;
  // Multiplies in long long, since the byte count can exceed 32 bits: 4194304 pages of 4096 bytes
  // give 16384 MB.
  return static_cast<int>(static_cast<long long>(pages) * page_size / (1024 * 1024));
}

}  // namespace engine
