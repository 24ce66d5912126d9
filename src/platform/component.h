#pragma once
// Components sit on screen objects and receive the engine's calls:
//   Created   once, when the scene is built (for a node not shown yet: at its first showing)
//   OnEnable  each time the node becomes shown
//   Start     once, before the component's first frame call
//   Update    every frame while shown;  FixedUpdate at every fixed step while shown
//   OnDisable each time the node stops being shown (its routines stop too)
//   OnPause / OnResume / OnQuit for the app as a whole

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/routine.h"

namespace idlefront {

class Engine;
class Node;

// The names among `named` whose pointer is null: the body of a component's `Unwired`.
inline std::vector<std::string_view> Missing(std::initializer_list<std::pair<std::string_view, const void*>> named) {
    std::vector<std::string_view> out;
    for (const auto& [name, p] : named)
        if (!p) out.push_back(name);
    return out;
}

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void Created() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnPause() {}
    virtual void OnResume() {}
    virtual void OnQuit() {}

    // The names of the collaborators this component works with that were left unwired. The
    // scene's test walks every component with it, so a wiring forgotten shows at once.
    virtual std::vector<std::string_view> Unwired() const { return {}; }

    Node& node() const { return *node_; }
    Engine& engine() const { return *engine_; }
    bool IsShown() const;

    // Starts a routine held by the caller (it keeps its place when stopped and started again).
    void StartRoutine(Routine& routine);
    void StopRoutine(Routine& routine);
    // Starts a fresh routine that this component keeps under `name`.
    void StartRoutine(std::string_view name, Routine routine);
    // Stops every routine started under `name`.
    void StopRoutine(std::string_view name);
    void StopAllRoutines();
    bool IsRoutineRunning(std::string_view name) const;

private:
    friend class Node;
    friend class Engine;
    Node* node_ = nullptr;
    Engine* engine_ = nullptr;
    bool created_ = false;
    bool started_ = false;
    bool enabledNow_ = false;  // between OnEnable and OnDisable
    std::vector<Routine> named_;  // routines started by name, owned here
    std::vector<std::weak_ptr<detail::RoutineCore>> attached_;  // every routine started here
};

}  // namespace idlefront
