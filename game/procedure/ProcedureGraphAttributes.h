#pragma once

#include <span>
#include <string_view>
#include <typeinfo>

namespace game {

// Annotations under which the flow graph is drawn for designers. Nothing reads them while the
// game runs; they are data so that tools and tests can.
struct ProcedureGraphNodeAttribute {
    std::string_view nodeName;
    std::string_view nodeMenuPath;
    std::string_view nodeDescription;
    bool hasFlowIn = true;
    bool isEntrance = false;
};

struct NodeFlowOutPortAttribute {
    int portId;
    std::string_view portName;
    std::string_view description;
};

// Data ports exist for the graph editor; no node uses them yet.
struct NodeInputPortAttribute {
    int priority;
    std::string_view portName;
    std::string_view description;
};

struct NodeOutputPortAttribute {
    int portId;
    const std::type_info* outputType;
    std::string_view portName;
    std::string_view description;
};

}  // namespace game
