/*
 * Joins the names of argument kinds with commas, with a readable phrase for an empty list.
 */
#include "platform/net/call_table.h"

namespace engine {

std::string KindList(const std::vector<NetKind>& kinds) {
  std::string out;
  for (NetKind k : kinds) {
    if (!out.empty()) out += ", ";
    out += Name(k);
  }
  return out.empty() ? "no arguments" : out;
}

}  // namespace engine
