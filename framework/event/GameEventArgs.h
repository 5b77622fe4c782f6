#pragma once

#include "framework/core/ReferencePool.h"

namespace framework {

// Base of every event record: a pooled record with the class-wide id of its event type.
class GameEventArgs : public IReference {
public:
    virtual int Id() const = 0;
};

}  // namespace framework
