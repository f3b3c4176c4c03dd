#pragma once

// Handlers that Qt or a control calls from the event loop must not let an exception escape into it: these
// run a handler and hand what it throws to the error sink instead, as one report.

#include "platform/error_sink.h"

#include <QObject>

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

template <typename Handler>
void RunGuarded(Handler&& handler) {
  try {
    std::forward<Handler>(handler)();
  } catch (...) {
    ReportCurrentException();
  }
}

// The same, with a step that puts the caller's state right before the report: a report may show a message
// box, whose event loop must not find a flag left set by the handler that failed.
template <typename Handler, typename OnFailure>
void RunGuarded(Handler&& handler, OnFailure&& onFailure) {
  try {
    std::forward<Handler>(handler)();
  } catch (...) {
    std::forward<OnFailure>(onFailure)();
    ReportCurrentException();
  }
}

namespace guarded_detail {

template <typename Handler, typename Args, std::size_t... I>
constexpr bool TakesFirst(std::index_sequence<I...>) {
  return std::is_invocable_v<Handler&, std::tuple_element_t<I, Args>...>;
}

// Calls the handler with as many of the leading arguments as it takes, as Qt calls a slot.
template <std::size_t N, typename Handler, typename Args>
void CallWithLeading(Handler& handler, Args& args) {
  if constexpr (TakesFirst<Handler, Args>(std::make_index_sequence<N>{})) {
    [&]<std::size_t... I>(std::index_sequence<I...>) { handler(std::get<I>(args)...); }(std::make_index_sequence<N>{});
  } else {
    static_assert(N > 0, "the handler must take the signal's leading arguments");
    if constexpr (N > 0) CallWithLeading<N - 1>(handler, args);
  }
}

}  // namespace guarded_detail

// QObject::connect for a lambda, with every call of it guarded. Like a slot, the lambda takes the signal's
// leading arguments, any number of them. The connection ends with context, as Qt's own does.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection ConnectGuarded(const Sender* sender, Signal signal, const QObject* context, Handler handler,
                                       Qt::ConnectionType type = Qt::AutoConnection) {
  return QObject::connect(
      sender, signal, context,
      [handler = std::move(handler)](auto&&... args) mutable {
        auto all = std::forward_as_tuple(args...);
        RunGuarded([&] { guarded_detail::CallWithLeading<sizeof...(args)>(handler, all); });
      },
      type);
}
