/*
 * Checks the table of transitions between game nodes, and the runner that walks it. The table maps
 * a node's class and ID to a function from an outgoing port to the next node, where a null result
 * means that the port is unconnected. The first tests query the table, its key comparer and the
 * node labels directly. The fixture tests start the procedure, call ExitProcedure on the running
 * node and look at which node runs next. RunningNode has to be read again after a switch, because
 * the switch replaces the node.
 */
#include "game/procedure/GameProcedure.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/async/AsyncScheduler.h"
#include "game/boot/GameStartUpInitNode.h"
#include "game/boot/ProcedureFlowMap.h"
#include "game/kernel/GameLogicException.h"
#include "game/level/BeforeStartUpgradePropertiesNode.h"
#include "game/level/ChaseLevelEvaluationNode.h"
#include "game/level/ChaseLevelRacingNode.h"
#include "game/level/LevelFirstLoadNode.h"
#include "game/level/LevelWaitingStartNode.h"
#include "game/level/LoadNextLevelNode.h"
#include "game/level/NormalLevelEvaluationNode.h"
#include "game/level/NormalLevelRacingNode.h"
#include "game/level/TutorialNode.h"
#include "game/level/UnloadChaseLevelNode.h"
#include "game/level/UnloadNormalLevelNode.h"
#include "game/procedure/ProcedureLaunch.h"
#include "tests/game/SpineFixture.h"

namespace game {
namespace {

// The dynamic type of a node; typeid gets a plain reference so it evaluates nothing.
const std::type_info& RuntimeType(const ProcedureNodeBase& node) {
    return typeid(node);
}

// Gives every node class a factory with one common signature, so that a plain function pointer can
// stand in the transition table. The node keeps the ID it was constructed with, which the table
// lookup below depends on.
template <typename T>
std::unique_ptr<ProcedureNodeBase> Node() {
    return std::make_unique<T>();
}

// One expected step: the node built by from, left through port, should give a node of class to
// with ID toId. When to is null, toId is not checked.
struct Transition {
    std::unique_ptr<ProcedureNodeBase> (*from)();
    int port;
    const std::type_info* to;  // nullptr: unconnected
    int toId;
};

// The rows start from 12 different classes, so together with the size check they account for the
// whole map. The graph loops: LoadNextLevelNode leads back to TutorialNode with ID 8, so the
// start-up and first-load nodes are passed once. A node added to the flow needs a row here and a
// new size.
TEST(ProcedureFlowMapTest, EveryConnectedPortAndItsUnconnectedNeighbours) {
    const Transition table[] = {
        {&Node<GameStartUpInitNode>, 0, &typeid(LevelFirstLoadNode), 1},
        {&Node<LevelFirstLoadNode>, 0, &typeid(TutorialNode), 8},
        {&Node<TutorialNode>, 0, &typeid(BeforeStartUpgradePropertiesNode), 7},
        {&Node<BeforeStartUpgradePropertiesNode>, 0, &typeid(LevelWaitingStartNode), 2},
        {&Node<LevelWaitingStartNode>, 0, &typeid(NormalLevelRacingNode), 3},
        {&Node<LevelWaitingStartNode>, 1, &typeid(ChaseLevelRacingNode), 9},
        {&Node<LevelWaitingStartNode>, 2, nullptr, 0},
        {&Node<NormalLevelRacingNode>, 0, &typeid(NormalLevelEvaluationNode), 4},
        {&Node<NormalLevelEvaluationNode>, 0, &typeid(UnloadNormalLevelNode), 5},
        {&Node<UnloadNormalLevelNode>, 0, &typeid(LoadNextLevelNode), 6},
        {&Node<ChaseLevelRacingNode>, 0, &typeid(ChaseLevelEvaluationNode), 10},
        {&Node<ChaseLevelEvaluationNode>, 0, &typeid(UnloadChaseLevelNode), 12},
        {&Node<UnloadChaseLevelNode>, 0, &typeid(LoadNextLevelNode), 6},
        {&Node<LoadNextLevelNode>, 0, &typeid(TutorialNode), 8},
        {&Node<LoadNextLevelNode>, 1, nullptr, 0},
        {&Node<TutorialNode>, 1, nullptr, 0},
    };
    const auto& map = ProcedureFlowMap::FlowMap();
    EXPECT_EQ(map.size(), 12u);
    for (const Transition& t : table) {
        auto node = t.from();
        // The lookup uses the ID of a freshly built node, so this also checks that a class's own
        // default ID agrees with the ID in its key.
        auto entry = map.find(FlowMapKey{RuntimeType(*node), node->ID()});
        // Has to be fatal, because the next line dereferences the iterator.
        ASSERT_NE(entry, map.end()) << RuntimeType(*node).name();
        auto next = entry->second(t.port);
        if (t.to == nullptr) {
            EXPECT_EQ(next, nullptr);
        } else {
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(RuntimeType(*next), *t.to);
            EXPECT_EQ(next->ID(), t.toId);
        }
    }
    auto entrance = ProcedureFlowMap::GetEntranceNode();
    EXPECT_EQ(RuntimeType(*entrance), typeid(GameStartUpInitNode));
    EXPECT_EQ(entrance->ID(), 0);
}

TEST(ProcedureFlowMapTest, KeysCompareByClassAndId) {
    // One object serves as both equality and hash: called with two keys it compares them, called
    // with one it returns the hash. Equal keys must give equal hashes, so class and ID take part
    // in both.
    FlowMapKeyComparer comparer;
    const FlowMapKey a{typeid(TutorialNode), 8};
    EXPECT_TRUE(comparer(a, FlowMapKey{typeid(TutorialNode), 8}));
    EXPECT_FALSE(comparer(a, FlowMapKey{typeid(TutorialNode), 7}));
    EXPECT_FALSE(comparer(a, FlowMapKey{typeid(LoadNextLevelNode), 8}));
    // The expected hash is computed here rather than written as a number, since type_index hash
    // codes may differ from one run of the program to the next.
    EXPECT_EQ(comparer(a), (std::type_index(typeid(TutorialNode)).hash_code() * 397) ^ 8u);
}

TEST(ProcedureGraphAnnotationsTest, NamesAndPortsAreTheDesignersLabels) {
    EXPECT_EQ(LevelWaitingStartNode::GraphNode().nodeName, "关卡开始");
    EXPECT_EQ(LevelWaitingStartNode::GraphNode().nodeDescription, "直接开始本局游戏");
    // Two labelled ports, 0 and 1, agree with the flow table, where port 2 of this node is
    // unconnected. The check is fatal because the next line indexes the second port.
    ASSERT_EQ(LevelWaitingStartNode::FlowOutPorts().size(), 2u);
    EXPECT_EQ(LevelWaitingStartNode::FlowOutPorts()[1].portName, "追击关卡开始");
    EXPECT_EQ(NormalLevelRacingNode::GraphNode().nodeMenuPath, "普通关卡/普通关卡进行中");
    EXPECT_EQ(UnloadChaseLevelNode::FlowOutPorts()[0].portName, "完成");
    EXPECT_TRUE(TutorialNode::GraphNode().hasFlowIn);
    // The label's entrance flag is false even for the node that GetEntranceNode returns, so the
    // flag cannot be used to find where the flow starts.
    EXPECT_FALSE(GameStartUpInitNode::GraphNode().isEntrance);
}

class GameProcedureTest : public testing::SpineFixture {};

TEST_F(GameProcedureTest, LaunchStateEntersTheEntranceNodeAtOnce) {
    EXPECT_EQ(GameProcedure::RunningNode(), nullptr);
    auto* fsm = Framework::ProcedureComponent();
    ASSERT_EQ(fsm, nullptr);  // handles are fetched before the first frame
    RunFrame();
    fsm = Framework::ProcedureComponent();
    ASSERT_NE(fsm, nullptr);
    std::vector<std::unique_ptr<framework::ProcedureBase>> states;
    states.push_back(std::make_unique<ProcedureLaunch>());
    // The state machine takes over the list of states, and a state must be in that list before it
    // is started by type.
    fsm->Initialize(std::move(states));
    fsm->StartProcedure<ProcedureLaunch>();
    // No frame runs between StartProcedure and this check, so the entrance node has to be entered
    // inside the call itself.
    ASSERT_NE(GameProcedure::RunningNode(), nullptr);
    EXPECT_EQ(RuntimeType(*GameProcedure::RunningNode()), typeid(GameStartUpInitNode));
}

TEST_F(GameProcedureTest, WaitingNodePortsLeadToTheRacingNodesAndPortTwoIsAnError) {
    procedure->StartProcedure();
    const int path[] = {0, 0, 0, 0};  // start-up, first load, tutorial, upgrades
    for (int port : path) {
        // The running node is fetched anew in each pass, because an exit replaces it. Four exits
        // through port 0 go from GameStartUpInitNode by way of LevelFirstLoadNode, TutorialNode
        // and BeforeStartUpgradePropertiesNode to LevelWaitingStartNode.
        GameProcedure::RunningNode()->ExitProcedure(port);
    }
    ProcedureNodeBase* waiting = GameProcedure::RunningNode();
    ASSERT_EQ(typeid(*waiting), typeid(LevelWaitingStartNode));
    EXPECT_FALSE(GameProcedure::IsRacingNodeRunning());
    try {
        waiting->ExitProcedure(2);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "流程game::LevelWaitingStartNode的2号流程切换口,没有连接任何流程");
    }
    // The same pointer shows that a refused exit leaves the old node in place, so it can still be
    // left through a connected port.
    EXPECT_EQ(GameProcedure::RunningNode(), waiting);
    // No level is loaded, so the chase node entered here finds no target cars and says so.
    EXPECT_THROW(waiting->ExitProcedure(1), GameLogicException);
    // The switch happens before the new node's entry code throws, so the exception does not bring
    // the waiting node back.
    EXPECT_EQ(RuntimeType(*GameProcedure::RunningNode()), typeid(ChaseLevelRacingNode));
    EXPECT_EQ(GameProcedure::RunningNode()->ID(), 9);
    EXPECT_TRUE(GameProcedure::IsRacingNodeRunning());
    RunFrame();  // the left nodes are freed now, not under their own ExitProcedure
}

// Two nodes of a graph that is not the game's, to show the runner walks whatever it is given.
struct CalmNode : ProcedureNodeBase {};
// IsRacingNodeRunning follows this override and not a list of known classes. CalmNode leaves it
// alone and counts as not racing.
struct RaceNode : ProcedureNodeBase {
    bool IsRacingNode() const override { return true; }
};

TEST_F(GameProcedureTest, TheRunnerWalksTheFlowItIsGiven) {
    // The flow is handed the address of this map, and the fixture is torn down after the test body
    // has ended, so the map is static to outlive both.
    static const ProcedureFlow::Map map = {
        {FlowMapKey{typeid(CalmNode), 0},
         [](std::int32_t port) -> std::unique_ptr<ProcedureNodeBase> {
             if (port != 1) {
                 return nullptr;
             }
             auto node = std::make_unique<RaceNode>();
             // The table has no entry for RaceNode with ID 3, which makes it a dead end for the
             // last exit below.
             node->SetID(3);
             return node;
         }},
    };
    GameProcedure::SetFlow(ProcedureFlow{&map, [] { return Node<CalmNode>(); }});
    procedure->StartProcedure();
    ASSERT_EQ(RuntimeType(*GameProcedure::RunningNode()), typeid(CalmNode));
    EXPECT_FALSE(GameProcedure::IsRacingNodeRunning());
    // An entry that returns null for a port throws, whereas a node without an entry just stays,
    // with no exception. The two cases must stay distinct.
    EXPECT_THROW(GameProcedure::RunningNode()->ExitProcedure(0), std::runtime_error);
    GameProcedure::RunningNode()->ExitProcedure(1);
    EXPECT_EQ(RuntimeType(*GameProcedure::RunningNode()), typeid(RaceNode));
    EXPECT_EQ(GameProcedure::RunningNode()->ID(), 3);
    EXPECT_TRUE(GameProcedure::IsRacingNodeRunning());
    // A node the table does not hold stays where it is.
    GameProcedure::RunningNode()->ExitProcedure(0);
    EXPECT_EQ(RuntimeType(*GameProcedure::RunningNode()), typeid(RaceNode));
    RunFrame();
}

TEST_F(GameProcedureTest, WithoutAFlowThereIsNoEntranceAndNoRacingNode) {
    // An empty flow fails at the start with logic_error, while an unconnected port met later gives
    // runtime_error. Neither type derives from the other, so a handler for one does not catch the
    // other.
    GameProcedure::SetFlow(ProcedureFlow{});
    EXPECT_THROW(procedure->StartProcedure(), std::logic_error);
    EXPECT_EQ(GameProcedure::RunningNode(), nullptr);
    EXPECT_FALSE(GameProcedure::IsRacingNodeRunning());
}

TEST_F(GameProcedureTest, ANodeWithAForeignIdIsNotInTheTable) {
    procedure->StartProcedure();
    ProcedureNodeBase* node = GameProcedure::RunningNode();
    // The entrance node is in the table under ID 0. With ID 5 its class still matches but the key
    // does not, so the exit finds no entry and does nothing.
    node->SetID(5);
    node->ExitProcedure(0);
    EXPECT_EQ(GameProcedure::RunningNode(), node);
}

TEST_F(GameProcedureTest, RunningNodeIsNullOnceTheRunnerIsGone) {
    procedure->StartProcedure();
    EXPECT_NE(GameProcedure::RunningNode(), nullptr);
    engine::GameObject::Destroy(spine);
    // The frame after Destroy comes before the checks, which then expect both accessors to return
    // null rather than a pointer to the destroyed runner.
    RunFrame();
    EXPECT_EQ(GameProcedure::Current(), nullptr);
    EXPECT_EQ(GameProcedure::RunningNode(), nullptr);
}

}  // namespace
}  // namespace game
