#pragma once
// Single-instance lookup for the one component that is found rather than wired: the first
// shown component of type T in the scene, cached once found. The cache lives with the scene,
// so a second scene (tests build many) never sees the first one's instance.

#include "platform/engine.h"

namespace idlefront {

template <class T>
class Singleton {
public:
    static T* GetInstance(Engine& engine) { return engine.Instance<T>(); }
};

}  // namespace idlefront
