// The choice of chat world: one place that turns the command line's choice into a world link,
// so that a new kind of world is one class and one branch here.
#pragma once

#include <memory>
#include <optional>

#include "core/services.h"
#include "link/client_world.h"
#include "link/irc_world.h"
#include "link/practice_world.h"
#include "link/world_link.h"

namespace kq {

struct WorldChoice {
    enum class Kind { Practice, Irc, Client };
    Kind kind = Kind::Practice;
    PracticeOptions practice;
    IrcOptions irc;        // for Kind::Irc
    ClientOptions client;  // for Kind::Client
};

std::unique_ptr<WorldLink> CreateWorld(const WorldChoice& choice, Waiter& waiter, Random& random);

}  // namespace kq
