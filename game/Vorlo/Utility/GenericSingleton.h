#pragma once
// GenericSingleton<T>: the base of a component the game wants exactly once in the running scene,
// reached from anywhere as T::Instance(). Nothing registers itself: the instance is looked up on first
// use and cached; a destroyed cache (its scene was torn down, or the component destroyed) reads empty
// and leads to a new lookup. When the scene holds no active T, one is made on the spot on a hidden,
// unnamed root object that the game never destroys (this engine has no editor, so "hidden" means only
// that: an unnamed object carrying nothing but the service).
//
//   class AudioManager : public Vorlo::Utility::GenericSingleton<AudioManager> { ... };
//   AudioManager::Instance().PlayFX(FXType::Click);

#include <cassert>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace Vorlo::Utility {

namespace detail {
// The class name of a type without namespaces ("Vorlo::Data::VorloDataManager" gives
// "VorloDataManager"), for messages.
std::string SimpleTypeName(const std::type_info& type);
}  // namespace detail

template <class T>
class GenericSingleton : public engine::Component {
public:
    // The one instance of T: the cached one while it lives, else the first active T in the current
    // scene, else a new one on a hidden object (its Awake has run when this returns, unless a
    // template's builder is running, which holds every Awake until it ends). Never empty.
    // More than one active T is a set-up fault of the scene: logged on every lookup that finds it.
    static T& Instance();

    // The cached instance without a lookup; empty before the first Instance() or after it died.
    static T* CachedInstance() { return _instance.get(); }

protected:
    GenericSingleton() = default;

private:
    static inline engine::Ptr<T> _instance;
};

template <class T>
T& GenericSingleton<T>::Instance() {
    if (T* live = _instance.get()) return *live;

    engine::Scene* scene = engine::Scene::Current();
    assert(scene && "GenericSingleton::Instance needs a running scene");

    std::vector<T*> found = scene->template FindObjectsOfType<T>();
    if (!found.empty()) _instance = engine::Ptr<T>(found.front());
    if (found.size() > 1)
        engine::Log::Error("There is more than one " + detail::SimpleTypeName(typeid(T)) + " in the scene.");

    if (!_instance) {
        engine::GameObject& holder = scene->CreateGameObject("");
        _instance = engine::Ptr<T>(&holder.AddComponent<T>());
    }
    return *_instance.get();
}

}  // namespace Vorlo::Utility
