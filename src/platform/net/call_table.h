#pragma once
// Remote-call handlers of a component type: a table from call name to a member function whose
// parameters (after the CallInfo) state the argument kinds it takes. A component that receives
// calls derives from CallReceiver and returns its table:
//
//   class MultiplayerController : public Component, public CallReceiver {
//     const CallTableBase& Calls() const override {
//       static const auto table = CallTable<MultiplayerController>()
//           .Add("SyncWoodsTree", &MultiplayerController::SyncWoodsTree);  // (const CallInfo&, int, int)
//       return table;
//     }
//   };
//
// A call is run only when its arguments match the handler's parameters in number and kind.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/net/net_types.h"
#include "platform/net/net_value.h"

namespace engine {

class Component;
class NetworkView;

struct CallInfo {
  Player sender;       // who sent the call (its name is empty once it has left)
  NetworkView& view;   // the view the call came through; good for the call only
};

class CallTableBase {
 public:
  struct Entry {
    std::vector<NetKind> kinds;
    std::function<void(Component&, const CallInfo&, const NetArgs&)> run;
  };
  const Entry* Find(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
  }

 protected:
  std::map<std::string, Entry, std::less<>> entries_;
};

// "int, float" of a handler's parameter kinds, for log lines.
std::string KindList(const std::vector<NetKind>& kinds);

template <class T>
class CallTable : public CallTableBase {
 public:
  // `method` is a member of T or of one of its bases.
  template <class C, class... A>
    requires std::is_base_of_v<C, T>
  CallTable&& Add(std::string name, void (C::*method)(const CallInfo&, A...)) && {
    Entry e;
    e.kinds = {NetKindOf<std::decay_t<A>>::value...};
    e.run = [method](Component& c, const CallInfo& info, const NetArgs& args) {
      Invoke(static_cast<T&>(c), method, info, args, std::index_sequence_for<A...>{});
    };
    entries_[std::move(name)] = std::move(e);
    return std::move(*this);
  }

 private:
  template <class C, class... A, std::size_t... I>
  static void Invoke(T& target, void (C::*method)(const CallInfo&, A...), const CallInfo& info, const NetArgs& args,
                     std::index_sequence<I...>) {
    (target.*method)(info, std::get<std::decay_t<A>>(args[I])...);
  }
};

class CallReceiver {
 public:
  virtual ~CallReceiver() = default;
  virtual const CallTableBase& Calls() const = 0;
};

// A call argument from a C++ value; only the kinds of NetValue convert (text becomes a string).
template <class V>
NetValue ToNetValue(V&& v) {
  using D = std::decay_t<V>;
  if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*> || std::is_same_v<D, std::string_view>) {
    return NetValue(std::string(v));
  } else {
    static_assert(requires { NetKindOf<D>::value; }, "not a kind a remote call can carry");
    return NetValue(std::in_place_type<D>, std::forward<V>(v));
  }
}

}  // namespace engine
