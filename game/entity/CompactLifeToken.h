#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace game {

// A LifeToken whose watcher is a plain number, for show callbacks that are made every few
// seconds of play: a closure of `this` and a Ticket is trivially copyable and 16 bytes, so
// std::function keeps it in place instead of on the heap (a weak_ptr watcher is not). Tickets
// are never reused, so a new owner at a freed owner's address does not revive old tickets.
// Main thread only, like the rest of the game logic.
class CompactLifeToken {
public:
    using Ticket = std::uint64_t;

    CompactLifeToken() : ticket_(++LastTicket()) { LiveTickets().push_back(ticket_); }
    // A copied owner gets a token of its own.
    CompactLifeToken(const CompactLifeToken&) : CompactLifeToken() {}
    CompactLifeToken& operator=(const CompactLifeToken&) { return *this; }
    ~CompactLifeToken() {
        std::vector<Ticket>& live = LiveTickets();
        live.erase(std::find(live.begin(), live.end(), ticket_));
    }

    Ticket Watch() const { return ticket_; }
    // True while the token that gave out the ticket exists.
    static bool IsAlive(Ticket ticket) {
        const std::vector<Ticket>& live = LiveTickets();
        return std::find(live.begin(), live.end(), ticket) != live.end();
    }

private:
    static Ticket& LastTicket() {
        static Ticket last = 0;
        return last;
    }
    // A handful of owners at a time, so a search is cheap.
    static std::vector<Ticket>& LiveTickets() {
        static std::vector<Ticket> live;
        return live;
    }

    Ticket ticket_;
};

}  // namespace game
