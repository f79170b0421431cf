#include "app/world_factory.h"

namespace kq {

World CreateWorld(const WorldChoice& choice, Waiter& waiter, Random& random) {
    World world;
    switch (choice.kind) {
        case WorldChoice::Kind::Irc:
            world.link = std::make_unique<IrcWorld>(choice.irc, waiter);
            break;
        case WorldChoice::Kind::Client: {
            auto client = std::make_unique<ClientWorld>(choice.client);
            world.client = client.get();
            world.link = std::move(client);
            break;
        }
        case WorldChoice::Kind::Practice: {
            auto practice = std::make_unique<PracticeWorld>(choice.practice, waiter, random);
            world.practice = practice.get();
            world.link = std::move(practice);
            break;
        }
    }
    return world;
}

}  // namespace kq
