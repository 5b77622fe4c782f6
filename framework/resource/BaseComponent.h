#pragma once

#include "framework/core/FrameworkModule.h"

namespace framework {

// The framework's base settings. Editor resource mode means assets are read straight from the
// authoring folders instead of from packed content; the desktop host always reads the asset
// folder directly, so the flag only records how the game was started and selects nothing yet.
class BaseComponent : public FrameworkModule {
public:
    // Before every other service: it holds settings the others may read while updating.
    static constexpr int kPriority = -1000;
    int Priority() const override { return kPriority; }

    bool EditorResourceMode() const { return editorResourceMode_; }
    void SetEditorResourceMode(bool value) { editorResourceMode_ = value; }

private:
    bool editorResourceMode_ = false;
};

}  // namespace framework
