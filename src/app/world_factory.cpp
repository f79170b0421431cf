/*
 * Builds the world link the choice names; the Practice case breaks out so that it, like any value
 * outside the enum, builds the practice world.
 */
#include "app/world_factory.h"

namespace kq {

std::unique_ptr<WorldLink> CreateWorld(const WorldChoice& choice, Waiter& waiter, Random& random) {
    switch (choice.kind) {
        case WorldChoice::Kind::Irc:
            return std::make_unique<IrcWorld>(choice.irc, waiter);
        case WorldChoice::Kind::Client:
            return std::make_unique<ClientWorld>(choice.client);
        case WorldChoice::Kind::Practice:
            break;
    }
    return std::make_unique<PracticeWorld>(choice.practice, waiter, random);
}

}  // namespace kq
