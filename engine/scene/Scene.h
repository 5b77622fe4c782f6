#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

// A named set of root objects that is loaded and unloaded as one. The World owns scenes; the
// start scene is created with the World and lives as long as it.
class Scene {
public:
    const std::string& Name() const { return name_; }
    int Handle() const { return handle_; }
    // False once an unload was asked for; the scene is gone at the end of that frame.
    bool IsLoaded() const { return loaded_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    int RootCount() const;

private:
    friend class World;
    Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}

    std::string name_;
    int handle_;
    bool loaded_ = true;
};

}  // namespace engine
