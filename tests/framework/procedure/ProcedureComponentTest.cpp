/*
 * Drives a procedure state machine through start, change and shutdown, with numbered states that
 * log their callbacks so the order of calls can be compared.
 */
#include "framework/procedure/ProcedureComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace framework {
namespace {

// Shared by all states and tests, so a test that compares it clears it first.
std::vector<std::string> journal;

// N makes each state a distinct type, by which StartProcedure and ChangeProcedure select it.
// State<2> logs as s2.
template <int N>
struct State : ProcedureBase {
    void OnInit(ProcedureComponent&) override { journal.push_back(Name() + ".init"); }
    void OnEnter(ProcedureComponent&) override { journal.push_back(Name() + ".enter"); }
    void OnLeave(ProcedureComponent&, bool shutdown) override {
        journal.push_back(Name() + (shutdown ? ".leave(shutdown)" : ".leave"));
    }
    static std::string Name() { return "s" + std::to_string(N); }
};

TEST(ProcedureComponentTest, StartChangeAndShutdown) {
    journal.clear();
    ProcedureComponent fsm;
    std::vector<std::unique_ptr<ProcedureBase>> states;
    states.push_back(std::make_unique<State<1>>());
    states.push_back(std::make_unique<State<2>>());
    fsm.Initialize(std::move(states));
    fsm.StartProcedure<State<1>>();
    fsm.ChangeProcedure<State<2>>();
    EXPECT_NE(dynamic_cast<State<2>*>(fsm.CurrentProcedure()), nullptr);
    // Only the current state, s2, is left with the shutdown flag. s1 was already left by the
    // change.
    fsm.Shutdown();
    EXPECT_EQ(journal, (std::vector<std::string>{"s1.init", "s2.init", "s1.enter", "s1.leave",
                                                 "s2.enter", "s2.leave(shutdown)"}));
    EXPECT_EQ(fsm.CurrentProcedure(), nullptr);
}

TEST(ProcedureComponentTest, UnknownStatesAreErrors) {
    ProcedureComponent fsm;
    std::vector<std::unique_ptr<ProcedureBase>> states;
    states.push_back(std::make_unique<State<1>>());
    fsm.Initialize(std::move(states));
    // Only State<1> was handed over, so there is no State<3> to start.
    EXPECT_THROW(fsm.StartProcedure<State<3>>(), GameFrameworkException);
    EXPECT_THROW(fsm.Initialize({}), GameFrameworkException);
}

}  // namespace
}  // namespace framework
